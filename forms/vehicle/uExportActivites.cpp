/*
 * Turns activities selected on a vehicle into a new reading of a driver picked in a dialog.
 * ExporteActivitesConducteur lends copies of the events to the manual-entry source, Analyse has
 * that source fill a TzemLecture, and Stocke saves it as a TLecture and recalculates the driver.
 * The source belongs to the shared import object, so what it is lent must be taken back on every
 * way out. The driver's existing readings are loaded before the analysis, which is given them too.
 */
#include "forms/vehicle/uExportActivites.h"

#include <QtCore/QScopeGuard>

#include <exception>
#include <memory>

#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemQtSupport.h"
#include "forms/dialogs/uFormChoixConducteur.h"
#include "forms/record/core/uFicheControlable.h"
#include "forms/vehicle/core/uLecturesVehicule.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "model/persistence/uDataModulePersistance.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uImportControle.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemCopyLectureProps.h"
#include "tacho/sources/zemSourceSaisieManuelle.h"

namespace karvelon {

namespace {

// The vehicle nation the manual source writes for the vehicle used.
constexpr std::uint8_t kNationVehicule = 0x11;

// The analysis of the manual source into the reading; false on a failure, also raised.
bool Analyse(TImportControle& import, TzemLecture& lecture) {
    TDateTime reference = EncodeDate(1980, 1, 1);
    try {
        return import.Analyse().FillLecture(import.SourceSaisieManuelle(), lecture, reference, 0, false);
    } catch (const std::exception&) {
        return false;
    }
}

// Takes over the analysed reading and returns its model counterpart. Everything read from the
// first, the property copy included, comes before it is moved into the link's list beside the
// second.
TLecture& Stocke(TImportControle& import, TConducteur& conducteur, std::unique_ptr<TzemLecture> lecture) {
    lecture->SetSourceType("IR");
    TLecture& bold = GetDataModulePersistanceGlobal()->Controle().Create<TLecture>();
    CopyLecturePropsToBold(*lecture, bold);
    std::string donnees;
    import.SourceSaisieManuelle().GetDataBase64(donnees);
    bold.SetDataBinary(donnees);
    conducteur.GetrLecture().Add(&bold);
    TLinkZemBold& lien = conducteur.GetrLinkZemBold();
    lien.LiensLectures().Add(std::move(lecture), &bold);
    conducteur.Remplissage(&import.Analyse());
    // The regulation in force is global state: it is set to this driver's before the infractions
    // are calculated.
    SetReglementationEnVigueur(ReglementationApplicable(conducteur.GetReglementation()));
    // The recalculation covers a period derived from the new reading's own activity dates, not the
    // driver's whole history.
    const TPeriodeDecoupage periode = PeriodeDecoupageExport(bold.GetactivityStartDate(), bold.GetactivityEndDate());
    lien.InfractionSource().CalculDecoupage(periode.Debut, periode.Fin);
    return bold;
}

}  // namespace

TLecture* ExporteActivitesConducteur(QWidget* owner, const TVehicule& vehicule, TEventList& selection) {
    TImportControle* import = GetImportControle();
    if (import == nullptr || GetDataModulePersistanceGlobal() == nullptr)
        return nullptr;
    // The source adds a vehicle used to its list, which must own its events: copies, never the
    // vehicle's own.
    TEventList copies(true);
    copies.AddEventsFrom(selection, true, false);
    TzemSourceSaisieManuelle& source = import->SourceSaisieManuelle();
    source.EventListExterne = &copies;
    source.VehicleNationExterne = kNationVehicule;
    source.VehicleNumberExterne = vehicule.GetImmatriculation();
    // Declared after the copies, so it runs before they are destroyed: the source never keeps a
    // pointer to a dead list, whether the export succeeds, is cancelled or throws.
    const auto remet = qScopeGuard([&source] {
        source.EventListExterne = nullptr;
        source.SetactiviteesExistantes(nullptr);
    });
    auto lecture = std::make_unique<TzemLecture>();

    TFormChoixConducteur choix(owner, [](TConducteur& nouveau) { TImportControle::InitConducteurControle(&nouveau); });
    // Cancelling leaves here before any reading is created in the model.
    if (MontreModal(choix) != TFormAncetreDetail::Valide)
        return nullptr;
    TConducteur* conducteur = choix.GetConducteurChoisi();
    if (conducteur == nullptr)
        return nullptr;
    // The driver becomes the current one before the analysis, and remains so if it fails.
    GestionGlobal().SetConducteurCourant(conducteur);
    RemplitLectures(*conducteur);
    // Set only after the driver's readings are loaded; the guard above takes it back.
    source.SetactiviteesExistantes(&conducteur->GetrLinkZemBold().LectureManager());
    if (!Analyse(*import, *lecture)) {
        ZemShowMessage(ToQString(TFormLocalisationConst::GetSErreur()));
        return nullptr;
    }
    return &Stocke(*import, *conducteur, std::move(lecture));
}

}  // namespace karvelon
