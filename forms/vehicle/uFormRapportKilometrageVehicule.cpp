/*
 * Prints a vehicle's mileage report, or its anomalies variant, from the vehicle's own readings or
 * from the vehicles its drivers entered by hand. Initialise must come first, as it gives the
 * vehicle, the control and the period. Imprime then clears the rows of the last run, has Rapport
 * compute the result, writes the new rows and hands the project to the report services.
 * SourceChange keeps the list of manual vehicles in step with the chosen source.
 */
#include "forms/vehicle/uFormRapportKilometrageVehicule.h"

#include "ui_uFormRapportKilometrageVehicule.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include "display/controls/zemQtSupport.h"
#include "forms/record/core/uFicheControlable.h"
#include "forms/vehicle/uRapportsVehicule.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/report/uReportProject.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemLectureManager.h"

namespace karvelon {

namespace {

// The slot-0 list of a loaded holder; nullptr.
const TEventList* ListeSlot0(TControlable& titulaire) {
    const TzemLectureManager* manager = ManagerLectures(titulaire);
    return manager != nullptr && manager->GetEventListCount() > 0 ? &manager->GetEventList(0) : nullptr;
}

}  // namespace

TFormRapportKilometrageVehicule::TFormRapportKilometrageVehicule(QWidget* owner)
    : TFormAncetre(owner), ui_(std::make_unique<Ui::TFormRapportKilometrageVehicule>()) {
    ui_->setupUi(this);
    setWindowTitle(QStringLiteral("Rapport kilométrage véhicule"));
    ui_->RadioGroupSource->SetItems({QStringLiteral("Véhicule courant"), QStringLiteral("Saisie manuelle du véhicule")});
    ui_->RadioGroupSource->ConstruireBoutons();
    ui_->RadioGroupSource->SetItemIndex(VehiculeCourant);
    // Connected after the initial choice, so the list's first state comes from the explicit
    // SourceChange at the end.
    connect(ui_->RadioGroupSource, &TLocalizerRadioGroup::Click, this, [this] { SourceChange(); });
    connect(ui_->BitBtnEdition, &QPushButton::clicked, this,
            [this] { SignaleEchecRapport([this] { BitBtnEditionClick(); }); });
    connect(ui_->BitBtnEditionAnomalies, &QPushButton::clicked, this,
            [this] { SignaleEchecRapport([this] { BitBtnEditionAnomaliesClick(); }); });
    SourceChange();
}

TFormRapportKilometrageVehicule::~TFormRapportKilometrageVehicule() = default;

// Keeps the addresses only: both objects must outlive the dialog's use of them. The period runs
// over whole days, fin_ being the midnight that closes the last one: an end of 6 March 10:00 gives
// 7 March 00:00.
void TFormRapportKilometrageVehicule::Initialise(TVehicule& vehicule, TControle& controle) {
    vehicule_ = &vehicule;
    controle_ = &controle;
    debut_ = DateOf(controle.GetDebutPeriodeControle());
    fin_ = DateOf(controle.GetFinPeriodeControleCalc()) + 1;
}

// Any index other than the manual one, no choice included, counts as the current vehicle.
TFormRapportKilometrageVehicule::TSource TFormRapportKilometrageVehicule::Source() const {
    return ui_->RadioGroupSource->ItemIndex() == SaisieManuelle ? SaisieManuelle : VehiculeCourant;
}

void TFormRapportKilometrageVehicule::SetSource(TSource source) {
    ui_->RadioGroupSource->SetItemIndex(source);
    SourceChange();
}

std::vector<std::string> TFormRapportKilometrageVehicule::VehiculesManuels() const {
    std::vector<std::string> lignes;
    for (int i = 0; i < ui_->ListBoxVehicules->count(); ++i)
        lignes.push_back(ui_->ListBoxVehicules->item(i)->text().toStdString());
    return lignes;
}

// Returning to the current vehicle only disables the list; its lines stay.
void TFormRapportKilometrageVehicule::SourceChange() {
    const bool manuelle = Source() == SaisieManuelle;
    ui_->ListBoxVehicules->setEnabled(manuelle);
    if (!manuelle)
        return;
    std::vector<std::string> lignes = VehiculesManuels();
    // The existing lines go in with the new ones, and only what was added past them is shown: with
    // 2 lines before and 3 after, index 2 alone is appended. Existing lines and the user's choice
    // are left untouched.
    const std::size_t avant = lignes.size();
    for (const TConducteurManuel& conducteur : ConducteursManuels())
        AjouteVehiculesManuels(lignes, conducteur.Usages);
    for (std::size_t i = avant; i < lignes.size(); ++i)
        ui_->ListBoxVehicules->addItem(ToQString(lignes[i]));
}

// Gives one entry per driver, even one without a slot-0 list, whose Usages stay empty. The result
// is therefore empty only without a control or without drivers, which Rapport relies on.
std::vector<TConducteurManuel> TFormRapportKilometrageVehicule::ConducteursManuels() const {
    std::vector<TConducteurManuel> conducteurs;
    if (controle_ == nullptr)
        return conducteurs;
    for (TConducteur* conducteur : controle_->GetrConducteur()) {
        // Must come before ListeSlot0, which looks only at readings already loaded.
        RemplitLectures(*conducteur);
        TConducteurManuel& manuel = conducteurs.emplace_back();
        manuel.Nom = conducteur->GetNom();
        manuel.Prenom = conducteur->GetPrenom();
        if (const TEventList* liste = ListeSlot0(*conducteur))
            manuel.Usages = UsagesManuels(*liste, debut_, fin_);
    }
    return conducteurs;
}

// Two ways to say there is nothing to print: nullopt when no line is chosen, or a result with base
// left empty. The vehicle must be set, which Imprime checks. The VIN is filled for the current
// vehicle only.
std::optional<TRapportKilometrage> TFormRapportKilometrageVehicule::Rapport(bool anomalies, std::string& base,
                                                                            std::string& vin) const {
    if (Source() == VehiculeCourant) {
        base = vehicule_->GetImmatriculation();
        vin = vehicule_->GetVIN();
        const TEventList* liste = ListeSlot0(*vehicule_);
        // No readings is still a report, computed on empty lists, so the total row is printed.
        if (liste == nullptr)
            return KilometrageSessions({}, {}, anomalies);
        return KilometrageSessions(SessionsCarte(*liste, debut_, fin_), ActivitesVehicule(*liste), anomalies);
    }
    const QListWidgetItem* ligne = ui_->ListBoxVehicules->currentItem();
    if (ligne == nullptr)
        return std::nullopt;
    const std::string vehicule = ligne->text().toStdString();
    const std::vector<TConducteurManuel> conducteurs = ConducteursManuels();
    // Without drivers base stays empty, and Imprime stops there although a result is returned.
    if (!conducteurs.empty())
        base = vehicule;
    return KilometrageManuel(conducteurs, vehicule, anomalies);
}

void TFormRapportKilometrageVehicule::Imprime(bool anomalies) {
    IServicesRapports* services = GetServicesRapports();
    if (vehicule_ == nullptr || services == nullptr)
        return;
    // Done before anything can stop the run, so one that prints nothing leaves no rows from an
    // earlier one. The rows made below stay in the model until the next run.
    SupprimeLignesKilometrage(vehicule_->Space());
    std::string base;
    std::string vin;
    const std::optional<TRapportKilometrage> rapport = Rapport(anomalies, base, vin);
    // A registration of blanks only, such as " ", counts as empty here.
    if (!rapport || SansBlancsDebut(base).empty())
        return;
    const TLibelles libelles = LibellesRapportVehicule();
    CreeLignesKilometrage(vehicule_->Space(), *rapport, libelles("LabelSTotal"));
    TSourceRapportVehicule source = SourceRapportVehicule(*vehicule_);
    // Replaces the vehicle's own identity with the one the report is about: in manual mode, the
    // chosen line and an empty VIN.
    source.Immatriculation = base;
    source.VIN = vin;
    const TParametresRapport parametres =
        ParametresRapportKilometrage(source, anomalies, {rapport->SommeEcarts, rapport->TotalConduiteSC, rapport->TotalNbConduiteSC},
                                     GetTextesFormes().Liste("ListBoxColRKV"), libelles);
    const char* titre = anomalies ? "TitreRapportRKVA" : "TitreRapportRKV";
    // The title is looked up among the parameters just built, under a key that depends on the
    // variant; a missing one gives an empty title.
    ImprimeRapportVehicule(services->Projet(anomalies ? "RKVA_SWI_EUR" : "RKV_SWI_EUR"), parametres,
                           parametres.Valeur(titre).value_or(std::string()), base);
}

}  // namespace karvelon
