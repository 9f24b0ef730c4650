#pragma once
// Forms shown modally. The program's runner makes the form a window-modal top-level window (over
// its owner's window) with its own event loop, ended when the form closes or is destroyed. Tests
// install their own runner, which drives the form and returns, so no test waits in an event loop.
#include <memory>
#include <string>

#include "shell/forms/uFormAncetreDetail.h"
#include "shell/forms/uRegistreFormes.h"

class QWidget;

namespace karvelon {

class TFormAncetre;

using TResultatModal = TFormAncetreDetail::TResultat;

class IExecuteurModal {
public:
    virtual ~IExecuteurModal();
    // Shows the form until it closes; its ResultatModal.
    virtual TResultatModal Execute(TFormAncetre& forme) = 0;
};

// The installed runner, else the program's.
IExecuteurModal& GetExecuteurModal();
// Not owned; nullptr restores the program's.
void SetExecuteurModal(IExecuteurModal* executeur);

// The detail ancestor's Resultat(); Aucun for another form.
TResultatModal ResultatModal(const TFormAncetre& forme);

// The registered form of that class when it implements the interface (interface then points into
// it); nullptr otherwise.
template <class Interface>
std::unique_ptr<TFormAncetre> CreeFormeInterface(const std::string& classe, QWidget* owner, Interface*& interface) {
    std::unique_ptr<TFormAncetre> forme(CreeForme(classe, owner));
    interface = dynamic_cast<Interface*>(forme.get());
    if (interface == nullptr) forme.reset();
    return forme;
}

// Runs the form through the installed runner; the caller keeps it (and reads it afterwards).
TResultatModal MontreModal(TFormAncetre& forme);
// Makes the registered form as owner's child, runs it and frees it; Aucun when the class is not
// registered.
TResultatModal MontreModal(const std::string& classe, QWidget* owner);

}  // namespace karvelon
