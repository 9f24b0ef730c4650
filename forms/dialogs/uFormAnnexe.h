#pragma once
// "Informations annexes ...": edits bound to one object of the control model through a reference
// handle; they write straight into the model. "OK" closes.
#include <initializer_list>
#include <utility>

#include "model/framework/zemModelHandles.h"
#include "shell/forms/uFormAncetre.h"

class QPushButton;

namespace karvelon {

class TLocalizerBoldCustomEdit;
class TModelObject;

class TFormAnnexe : public TFormAncetre {
    Q_OBJECT
public:
    TModelReferenceHandle& BoldReferenceHandle1() { return objet_; }
    void SetObjet(TModelObject* objet) { objet_.SetValue(objet); }

protected:
    explicit TFormAnnexe(QWidget* owner);
    using TLien = std::pair<TLocalizerBoldCustomEdit*, const char*>;
    // Binds each edit to its member of the object; the button closes the dialog.
    void Lie(std::initializer_list<TLien> liens, QPushButton& fermer);

private:
    TModelReferenceHandle objet_;
};

}  // namespace karvelon
