// The vehicle form's report buttons and the mileage dialog, over report services that keep the
// runs asked of them.
#include <gtest/gtest.h>

#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/Editions/uEditions.h"
#include "forms/vehicle/uFormRapportKilometrageVehicule.h"
#include "forms/report/testing/ServicesRapportsVides.h"
#include "forms/vehicle/uFormVehicule.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/report/uReportProject.h"

namespace karvelon::test_RapportsVehicule {
namespace {

// A run asked of the services: the project, its title, its file-name base and two parameters.
struct TRun {
    // Copied from the project and the request as the run comes in, so a test can compare them once
    // the click has returned: Projet is the layout's code, Titre the request's TypeRapport, Base
    // its Immatriculation.
    std::string Projet;
    std::string Titre;
    std::string Base;
    std::string IDVehicule;
    std::string TotalEcartKm;
};

// Registers itself as the report services for as long as it lives and clears the registration on
// destruction. What is registered is its own address, hence no copies.
class TServicesRapports final : public karvelon::testing::TServicesRapportsVides {
public:
    TServicesRapports() { SetServicesRapports(this); }
    ~TServicesRapports() override { SetServicesRapports(nullptr); }
    TServicesRapports(const TServicesRapports&) = delete;
    TServicesRapports& operator=(const TServicesRapports&) = delete;

    // Keeps the run instead of printing it. Each run must also ask for a maximised preview,
    // whichever test made it.
    void ImprimeRapport(TReportProject& projet, const TDemandeRapport& demande) override {
        runs.push_back({projet.Layout().Code, demande.TypeRapport, demande.Immatriculation, projet.Param("IDVehicule"),
                        projet.Param("TotalEcartKm")});
        EXPECT_TRUE(demande.PrevisualisationMaximisee);
    }

    std::vector<TRun> runs;
};

// Runs the mileage dialog through a step of the test's.
class TExecuteur final : public IExecuteurModal {
public:
    // Must be made before the button that opens the dialog is clicked, since the constructor is
    // what registers it.
    explicit TExecuteur(std::function<void(TFormRapportKilometrageVehicule&)> etape) : etape_(std::move(etape)) {
        SetExecuteurModal(this);
    }
    ~TExecuteur() override { SetExecuteurModal(nullptr); }
    // Stands in for the modal loop: the step acts on the dialog, then the dialog's own result is
    // returned. A form of another class makes the reference cast throw std::bad_cast, which fails
    // the test.
    TResultatModal Execute(TFormAncetre& forme) override {
        ++montres;
        etape_(dynamic_cast<TFormRapportKilometrageVehicule&>(forme));
        return ResultatModal(forme);
    }
    int montres = 0;

private:
    std::function<void(TFormRapportKilometrageVehicule&)> etape_;
};

// A control from 4 to 6 March 2024 with one vehicle and no readings, the root of the form under
// test.
class RapportsVehiculeTest : public testing::FormesTest {
protected:
    RapportsVehiculeTest() {
        EnregistreEditions();
        InstallLinkZemBold();
        controle = &module->Controle().Create<TControle>();
        controle->SetLieuType(3);
        controle->SetDebutPeriodeControle(EncodeDate(2024, 3, 4));
        controle->SetControleDate(EncodeDateTime(2024, 3, 6, 10, 0));
        racine.SetValue(controle);
        vehicule = &controle->GetrVehicule().AddNew();
        // The leading blanks are deliberate: the tests expect the reports to carry "AB-123-CD"
        // without them.
        vehicule->SetImmatriculation("  AB-123-CD");
    }
    // The form goes first, while the model and the link factory are still in place; only then is
    // the factory emptied for the next test.
    ~RapportsVehiculeTest() override {
        forme.reset();
        SetControlableLinkFactory({});
    }
    // Each call builds a new form and drops the one before, so a test calls it once and then goes
    // through the member. The root changes but the role path is the form's own.
    TFormVehicule& Forme() {
        forme = std::make_unique<TFormVehicule>(nullptr);
        forme->BoldListHandle().SetRoot(&racine, forme->BoldListHandle().RolePath());
        ShowActive(*forme);
        ProcessEvents();
        return *forme;
    }
    // The dialog's button clicked in the step.
    static void Clic(TFormRapportKilometrageVehicule& dialogue, const char* bouton) {
        // The name must be that of a push button in the dialog, as the pointer found is used
        // directly. The click is synchronous: the report has run, or declined to, on return.
        dialogue.findChild<QPushButton*>(bouton)->click();
    }
    // Counts the rows of both reports over the whole model, the total row included.
    std::size_t Lignes() const {
        return module->Controle().AllInstances<TRapportKilometrageVehicule>().size() +
               module->Controle().AllInstances<TRapportKilometrageVehiculeEcart>().size();
    }

    TServicesRapports services;
    TControle* controle = nullptr;
    TVehicule* vehicule = nullptr;
    TModelReferenceHandle racine;
    std::unique_ptr<TFormVehicule> forme;
};

// Two clicks give two runs but one set of weeks and days.
TEST_F(RapportsVehiculeTest, ActivitesPrintsTheWeeksOfTheVehicleUnderItsRegistration) {
    Forme().BitBtnActivitesClick();
    forme->BitBtnActivitesClick();
    ASSERT_EQ(services.runs.size(), 2u);
    EXPECT_EQ(services.runs[0].Projet, "RAV_SWI_EUR");
    EXPECT_EQ(services.runs[0].Titre, "Rapport d'activités véhicules");
    EXPECT_EQ(services.runs[0].Base, "AB-123-CD");
    EXPECT_EQ(services.runs[0].IDVehicule, "AB-123-CD");
    // Monday 4 to Wednesday 6 March without activity: its week and the one after, made once.
    EXPECT_EQ(vehicule->GetrSemaine().Count(), 2);
    // One row a day for 4, 5 and 6 March: the second click leaves 3, not 6.
    EXPECT_EQ(module->Controle().AllInstances<TRapportActiviteVehiculeJour>().size(), 3u);
}

// Three clicks, two runs: the last finds a blank registration, deletes the old rows and stops
// before making new ones.
TEST_F(RapportsVehiculeTest, TheCurrentVehicleSourcePrintsBothReportsAndNothingWithoutARegistration) {
    TExecuteur executeur([&](TFormRapportKilometrageVehicule& dialogue) {
        EXPECT_EQ(dialogue.Source(), TFormRapportKilometrageVehicule::VehiculeCourant);
        Clic(dialogue, "BitBtnEdition");
        EXPECT_EQ(Lignes(), 1u);  // the total row alone
        Clic(dialogue, "BitBtnEditionAnomalies");
        // A single blank rather than an empty text: it must count as no registration once leading
        // blanks are removed.
        vehicule->SetImmatriculation(" ");
        Clic(dialogue, "BitBtnEdition");
    });
    Forme().BitBtnKilometragesClick();
    EXPECT_EQ(executeur.montres, 1);
    ASSERT_EQ(services.runs.size(), 2u);
    EXPECT_EQ(services.runs[0].Projet, "RKV_SWI_EUR");
    EXPECT_EQ(services.runs[0].Titre, "Rapport kilomètrages véhicules");
    EXPECT_EQ(services.runs[0].Base, "AB-123-CD");
    // The total of the gaps reaches the anomalies report alone; the plain one reads back an empty
    // parameter, while a report without sessions gives "0" below.
    EXPECT_EQ(services.runs[0].TotalEcartKm, "");
    EXPECT_EQ(services.runs[1].Projet, "RKVA_SWI_EUR");
    EXPECT_EQ(services.runs[1].Titre, "Rapport anomalies kilomètrages véhicules");
    EXPECT_EQ(services.runs[1].TotalEcartKm, "0");
    // The run that printed nothing still removed the rows of the one before.
    EXPECT_EQ(Lignes(), 0u);
}

// Of three clicks only the last prints: the first has no line chosen, the second a line but no
// driver in the control.
TEST_F(RapportsVehiculeTest, TheManualSourceNeedsAChosenVehicleAndDrivers) {
    TExecuteur executeur([&](TFormRapportKilometrageVehicule& dialogue) {
        dialogue.SetSource(TFormRapportKilometrageVehicule::SaisieManuelle);
        auto& liste = *dialogue.findChild<QListWidget*>("ListBoxVehicules");
        EXPECT_TRUE(liste.isEnabled());
        EXPECT_EQ(liste.count(), 0);
        Clic(dialogue, "BitBtnEdition");  // no line chosen
        // Added by hand because no driver has entered a vehicle. Without a chosen line the report
        // would stop before looking at the drivers.
        liste.addItem(QStringLiteral("F___AB123CD"));
        liste.setCurrentRow(0);
        Clic(dialogue, "BitBtnEdition");  // no driver
        // A driver without any reading is enough for the report to print; it need not have used
        // the chosen vehicle.
        controle->GetrConducteur().AddNew().SetNom("DUPONT");
        Clic(dialogue, "BitBtnEditionAnomalies");
        dialogue.SetSource(TFormRapportKilometrageVehicule::VehiculeCourant);
        EXPECT_FALSE(liste.isEnabled());
    });
    Forme().BitBtnKilometragesClick();
    ASSERT_EQ(services.runs.size(), 1u);
    EXPECT_EQ(services.runs[0].Projet, "RKVA_SWI_EUR");
    EXPECT_EQ(services.runs[0].Base, "F___AB123CD");
    EXPECT_EQ(services.runs[0].IDVehicule, "F___AB123CD");
}

}  // namespace
}  // namespace karvelon::test_RapportsVehicule
