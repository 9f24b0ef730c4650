/*
 * Binds eight edits of the driver's annex to field names and passes them with the OK button to the
 * ancestor's Lie, which is the only link this class makes between widgets and data.
 */
#include "forms/dialogs/uFormConducteurAnnexe.h"

#include "ui_uFormConducteurAnnexe.h"

namespace karvelon {

TFormConducteurAnnexe::TFormConducteurAnnexe(QWidget* owner)
    : TFormAnnexe(owner), ui_(std::make_unique<Ui::TFormConducteurAnnexe>()) {
    ui_->setupUi(this);
    // Lie needs the widgets, so setupUi must come first. A field name is a plain string: the
    // compiler catches no mistake in its spelling.
    Lie({{ui_->EditAdresse1, "torvacndloca"},
         {ui_->EditAdresse2, "torvacndadre"},
         {ui_->EditComplement, "torvacndcmpl"},
         {ui_->EditCodePostal, "torvacndcodp"},
         {ui_->EditCommune, "torvacndcomu"},
         {ui_->EditDatePermis, "datepermis"},
         {ui_->EditEmail, "Email"},
         {ui_->EditTelephone, "Telephone"}},
        *ui_->BitBtnOK);
    ui_->EditDatePermis->SetSaisieDate(true);
    ui_->EditDatePermis->SetSaisieHeure(false);
    ui_->EditDatePermis->SetReadOnly(false);
}

TFormConducteurAnnexe::~TFormConducteurAnnexe() = default;

}  // namespace karvelon
