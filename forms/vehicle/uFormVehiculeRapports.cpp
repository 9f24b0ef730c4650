// The vehicle form's reports: the activity report of the current vehicle and the mileage dialog.
#include <QtWidgets/QPushButton>

#include "forms/record/core/uFicheControlable.h"
#include "forms/report/uCatalogueRapport.h"
#include "forms/vehicle/core/uRapportActiviteVehicule.h"
#include "forms/vehicle/uFormRapportKilometrageVehicule.h"
#include "forms/vehicle/uFormVehicule.h"
#include "forms/vehicle/uRapportsVehicule.h"
#include "model/control/BusinessClassesControle.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/report/uReportProject.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemLectureManager.h"
#include "ui_uFormVehicule.h"

namespace karvelon {

namespace {

// The activities of a slot of the vehicle's merged readings; none when it has no such list.
std::vector<TActiviteVehicule> ActivitesSlot(TVehicule& vehicule, int slot) {
    // The slot must be below the number of lists: with a single list, slot 0 is read and slot 1
    // gives an empty result instead of an access past the end.
    const TzemLectureManager* manager = ManagerLectures(vehicule);
    if (manager == nullptr || manager->GetEventListCount() <= slot)
        return {};
    return ActivitesVehicule(manager->GetEventList(slot));
}

}  // namespace

// Both clicks run inside SignaleEchecRapport, so a failing report is dealt with in one place and
// the handlers need no error code of their own.
void TFormVehicule::LieRapports() {
    connect(ui_->BitBtnActivites, &QPushButton::clicked, this,
            [this] { SignaleEchecRapport([this] { BitBtnActivitesClick(); }); });
    connect(ui_->BitBtnKilometrages, &QPushButton::clicked, this,
            [this] { SignaleEchecRapport([this] { BitBtnKilometragesClick(); }); });
}

// Builds the report from slots 0 and 1 over the control's period, and prints it only if there is
// something to report. A missing vehicle, control or report service ends the click without a
// message.
void TFormVehicule::BitBtnActivitesClick() {
    TVehicule* vehicule = GetVehicule();
    const TControle* controle = Controle();
    IServicesRapports* services = GetServicesRapports();
    if (vehicule == nullptr || controle == nullptr || services == nullptr)
        return;
    const std::optional<TRapportActiviteVehicule> rapport =
        ConstruitRapportActiviteVehicule(ActivitesSlot(*vehicule, 0), ActivitesSlot(*vehicule, 1),
                                         controle->GetDebutPeriodeControle(), controle->GetFinPeriodeControleCalc());
    if (!rapport)
        return;
    // The lines and the current vehicle are put in place before printing, as the report draws on
    // them. The connections may be absent, and printing then goes on without them.
    CreeLignesRapportActiviteVehicule(*vehicule, *rapport);
    if (TConnexionsRapportMain* connexions = ConnexionsRapportMain())
        connexions->Vehicule().SetValue(vehicule);
    const TParametresRapport parametres = ParametresRapportActiviteVehicule(
        SourceRapportVehicule(*vehicule), GetTextesFormes().Liste("ListBoxColRAV"), LibellesRapportVehicule());
    // A title missing from the parameters becomes an empty text.
    ImprimeRapportVehicule(services->Projet("RAV_SWI_EUR"), parametres,
                           parametres.Valeur("TitreRapportRAV").value_or(std::string()), vehicule->GetImmatriculation());
}

// The dialog is filled before it is shown, and is destroyed when this call returns.
void TFormVehicule::BitBtnKilometragesClick() {
    TVehicule* vehicule = GetVehicule();
    TControle* controle = Controle();
    if (vehicule == nullptr || controle == nullptr)
        return;
    TFormRapportKilometrageVehicule dialogue(this);
    dialogue.Initialise(*vehicule, *controle);
    MontreModal(dialogue);
}

}  // namespace karvelon
