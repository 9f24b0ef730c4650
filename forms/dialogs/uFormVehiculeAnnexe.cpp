/*
 * Binds four edits for the vehicle's seats and weights to field names and passes them with the OK
 * button to the ancestor's Lie, once setupUi has created them.
 */
#include "forms/dialogs/uFormVehiculeAnnexe.h"

#include "ui_uFormVehiculeAnnexe.h"

namespace karvelon {

TFormVehiculeAnnexe::TFormVehiculeAnnexe(QWidget* owner)
    : TFormAnnexe(owner), ui_(std::make_unique<Ui::TFormVehiculeAnnexe>()) {
    ui_->setupUi(this);
    Lie({{ui_->EditNombrePlaces, "torvavehctrplac"},
         {ui_->EditPoidsVide, "torvavehctrpoidvide"},
         {ui_->EditPTAC, "torvavehctrptac"},
         {ui_->EditPTRA, "torvavehctrptra"}},
        *ui_->BitBtnOK);
}

TFormVehiculeAnnexe::~TFormVehiculeAnnexe() = default;

}  // namespace karvelon
