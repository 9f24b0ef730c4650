#pragma once
// The root of the main program's windows that show or edit model objects: each one is in the
// list of open forms from its construction to its destruction, so a change of rights reaches all
// of them; it answers the main window's key forwarding and its questions before a form is
// replaced, prints itself, takes the current language when first shown, and is told once it has
// been shown.
#include <QtWidgets/QWidget>

#include <functional>
#include <string>
#include <vector>

#include "shell/core/uGestionGlobal.h"

namespace karvelon {

class TFormAncetre : public QWidget, public IFormeCourante {
    Q_OBJECT

public:
    explicit TFormAncetre(QWidget* owner = nullptr);
    ~TFormAncetre() override;

    // Shows or hides commands by the user's rights; nothing here.
    virtual void UpdateRights() {}
    // The key the main window forwards to the embedded form; nothing here.
    virtual void AncetreKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift);
    void AppelleAncetreKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift) { AncetreKeyDown(sender, key, shift); }
    // Switches between consultation (true) and editing. False while the form is being
    // destroyed; descendants call it first and stop on false.
    virtual bool SetModeConsultation(bool consultation);
    // Whether the input may be accepted (asked before the main window replaces the form).
    virtual bool SaisieValide() { return true; }
    // What "Valider" does first: the focused bound editor of the form writes its pending value as
    // leaving it would (without the leaving step's message), then EcritChampsNonLies.
    void EcritSaisies();
    // Prints the form with the title above it.
    virtual void ImprimeFormulaire(const std::string& titre);

    // The form's class name without namespace ("TFormControle"), from the most derived meta-object:
    // every form class declares Q_OBJECT. The main window tells its embedded forms apart by it and
    // the language files name the form's section by it.
    std::string NomClasseForme() const;

    // The open forms, in creation order (not owned).
    static const std::vector<TFormAncetre*>& ListeFormsAncetre();

protected:
    // Called once after each showing, from the event loop (the main window and the control,
    // company, vehicle and driver forms answer it); nothing here.
    virtual void ApresAffichage() {}
    // Writes the form's fields that no model binding writes (called by EcritSaisies); nothing here.
    virtual void EcritChampsNonLies() {}
    void showEvent(QShowEvent* event) override;
    bool EnDestruction() const { return enDestruction_; }

private:
    bool enDestruction_ = false;
    bool traduite_ = false;  // the current language applied at the first showing
};

// Message 1041: each form, once shown, asks the main window for its rights update through a queued
// call (dropped when the form is gone first). The main window installs its answer; empty: none.
void SetReponseMajDroits(std::function<void()> reponse);

// UpdateRights on every open form; a form whose UpdateRights raises leaves the list and the walk
// goes on with the next one.
void MajDroitsFormulaires();

}  // namespace karvelon
