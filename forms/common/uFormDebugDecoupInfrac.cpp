/*
 * Shows the rest options of the workstation together with the choices of a cutting run. The
 * constructor copies the options into the widgets, OptionsDecoupage reads the run's choices
 * straight from them, and Accepte alone writes the rest options back.
 */
#include "forms/common/uFormDebugDecoupInfrac.h"

#include "ui_uFormDebugDecoupInfrac.h"

#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uPosteSession.h"

namespace karvelon {

TFormDebugDecoupInfrac::TFormDebugDecoupInfrac(QWidget* owner)
    : TFormAncetreDetail(owner), ui_(std::make_unique<Ui::TFormDebugDecoupInfrac>()) {
    ui_->setupUi(&Contenu());
    setWindowTitle(QStringLiteral("FormDebugDecoupInfrac"));
    ui_->RadioButtonAutomatique->setChecked(true);
    if (const TPoste* poste = Poste()) {
        // The value 2 means checked and any other means unchecked. Accepte writes 2 or 1, so a
        // stored 0 becomes 1 once the dialog is accepted.
        ui_->CheckBoxRepos8H->setChecked(poste->GetOPTIONSREPOS8H() == 2);
        ui_->CheckBoxRepos45H->setChecked(poste->GetOPTIONSREPOS45H() == 2);
        ui_->SpinEditRepos8H->setValue(poste->GetOPTIONSREPOS8HVALUE());
        ui_->SpinEditRepos45H->setValue(poste->GetOPTIONSREPOS45HVALUE());
    }
}

// Defined here because the unique_ptr needs the complete Ui type, which the header only declares.
TFormDebugDecoupInfrac::~TFormDebugDecoupInfrac() = default;

TPoste* TFormDebugDecoupInfrac::Poste() const {
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    // Null without a persistence module: the dialog then opens with the form's own values and
    // accepting it stores nothing.
    return module != nullptr ? &GetPoste(module->Reference()) : nullptr;
}

TOptionsDecoupage TFormDebugDecoupInfrac::OptionsDecoupage() const {
    TOptionsDecoupage options;
    options.Exportation = ui_->CheckBoxExportation->isChecked();
    options.Recalcul = ui_->CheckBoxRecalcul->isChecked();
    // Automatic is what remains when neither country is chosen.
    options.Module = ui_->RadioButtonFrance->isChecked()  ? TModuleDecoupage::France
                     : ui_->RadioButtonSuisse->isChecked() ? TModuleDecoupage::Suisse
                                                           : TModuleDecoupage::Automatique;
    return options;
}

void TFormDebugDecoupInfrac::Accepte() {
    TPoste* poste = Poste();
    if (poste == nullptr)
        return;
    poste->SetOPTIONSREPOS8H(ui_->CheckBoxRepos8H->isChecked() ? 2 : 1);
    poste->SetOPTIONSREPOS45H(ui_->CheckBoxRepos45H->isChecked() ? 2 : 1);
    poste->SetOPTIONSREPOS8HVALUE(ui_->SpinEditRepos8H->value());
    poste->SetOPTIONSREPOS45HVALUE(ui_->SpinEditRepos45H->value());
}

}  // namespace karvelon
