/*
 * Builds the vehicle unit's result form on the shared one: setupUi must create the widgets before
 * Initialise receives them, in the exact field order of TPieces. The base then drives the pages
 * and the choice of holder, while this class adds the slot switch, which redraws the week, and
 * rechecks at activation whether the list choice can be offered.
 */
#include "forms/readings/uFormLectureVU.h"

#include "ui_uFormLectureVU.h"

#include "model/control/BusinessClassesControle.h"


namespace karvelon {

TFormLectureVU::TFormLectureVU(QWidget* owner) : TFormLectureResultatDe(owner), ui_(std::make_unique<Ui::TFormLectureVU>()) {
    ui_->setupUi(this);
    setWindowTitle(QString::fromUtf8("Lecture des données d'un VU"));
    Initialise({ui_->PageControlVU, ui_->zemIdentCaract1B1, ui_->zemIdentCaract1B2, ui_->zemListes1BEventFault,
                ui_->zemListes1BList, ui_->BoldEditDebut, ui_->BoldEditFin, ui_->BoldEditJours,
                ui_->ActiviteSemaineSource, ui_->TabSheetAnomalies, ui_->zemListesAnomaliesDetectees1,
                ui_->RadioButtonNouveauVehicule, ui_->RadioButtonAffecterAuVehicule, ui_->BoldComboBoxVehicule,
                ui_->BitBtnValider, ui_->BitBtnAnnuler});
    // toggled comes on checking and on unchecking alike, so following this one button covers both
    // directions of the switch.
    connect(ui_->RadioButtonSlotConducteur, &QRadioButton::toggled, this, [this] { SlotChange(); });
}

TFormLectureVU::~TFormLectureVU() = default;

TVehicule* TFormLectureVU::VehiculeChoisi() const { return dynamic_cast<TVehicule*>(ElementChoisi()); }

void TFormLectureVU::SlotChange() {
    // The index is set before the refresh, so that the week is redrawn with the new slot.
    zemEventBaseSource().IndexEventsSelected = ui_->RadioButtonSlotConvoyeur->isChecked() ? 1 : 0;
    ui_->ActiviteSemaineSource->RefreshConteneurs();
}

void TFormLectureVU::changeEvent(QEvent* event) {
    TFormLectureResultat::changeEvent(event);
    // ActivationChange also comes when the window loses activation; isActiveWindow keeps the gain
    // alone.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        const TModelListHandle* vehicules = ui_->BoldComboBoxVehicule->BoldListHandle();
        const bool liste = vehicules != nullptr && vehicules->Count() > 0;
        ui_->RadioButtonAffecterAuVehicule->setEnabled(liste);
        ui_->BoldComboBoxVehicule->setEnabled(liste);
    }
}

}  // namespace karvelon
