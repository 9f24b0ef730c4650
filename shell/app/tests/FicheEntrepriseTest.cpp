// The company sheet printed from the company form through the program's runner to a PDF: the
// form's captions beside the company's values, the activity texts gone when the activity type
// goes with each vehicle.
#include <gtest/gtest.h>

#include <QtWidgets/QPushButton>

#include <filesystem>
#include <optional>
#include <string>

#include "display/testing/GuiTest.h"
#include "forms/Editions/uEditions.h"
#include "forms/company/uFormEntreprise.h"
#include "forms/report/gui/uFormChoixNomFichierRapport.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/main/tests/DossiersProgramme.h"
#include "shell/main/uCadreMain.h"
#include "shell/main/uFormMain.h"
#include "shell/main/uListeControlesMain.h"
#include "shell/main/uProgrammePrincipal.h"
#include "shell/main/uRapportsMain.h"
#include "shell/report/testing/PdfOutils.h"
#include "shell/report/uFormPrevisualisation.h"

namespace karvelon::test_FicheEntrepriseTest {
namespace {

struct TApercuMuet final : IPrevisualisation {
    void Montre(const TRendu&, const TOptionsPrevisualisation&) override {}
};
struct TChoixPdf final : IChoixNomFichierRapport {
    // The proposed prefix, suffix and folder are ignored: the PDF goes to chemin and the metadata
    // path is the same name with ".xml" added.
    std::optional<TChoixFichierRapport> Choisit(const std::string&, const std::string&, const std::string&) override {
        return TChoixFichierRapport{chemin, chemin + ".xml", false};
    }
    std::string chemin;
};

class FicheEntrepriseTest : public karvelon::testing::GuiTest {
protected:
    FicheEntrepriseTest() {
        EnregistreEditions();
        EnregistreFormesRapport();
        EnregistreFormesEntreprise();
        Stocke();
        TOptionsDemarrage options;
        options.RepertoireExecutable = temp.File("exe/");
        programme = std::make_unique<TProgramme>(std::move(options));
        programme->FormMain().show();
        ProcessEvents();
    }
    // The window is closed and its pending events are run while the program still exists; only
    // then is the program destroyed and the global state reset.
    ~FicheEntrepriseTest() override {
        SetChoixNomFichierRapport(nullptr);
        programme->FormMain().close();
        ProcessEvents();
        programme.reset();
        GestionGlobal().Reinitialise();
    }
    void Stocke() {
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.File("exe/");
        TDataModulePersistance module(config);
        module.DataModuleCreate();
        module.SetControleFile("E.XML");
        module.Controle().Activate();
        TControle& controle = module.Controle().Create<TControle>();
        controle.SetNumeroBDC("B-500");
        // A new control may already hold a company. One is created only when there is none, so the
        // reference taken below is valid in both cases.
        if (controle.GetrEntreprise() == nullptr)
            controle.SetrEntreprise(&module.Controle().Create<TEntreprise>());
        TEntreprise& e = *controle.GetrEntreprise();
        e.SetRaisonSociale("TRANSPORTS MARTIN");
        e.SetNumeroSIREN("732829320");
        e.SetDirigeantNom("LEROY");
        e.SetLicenceComNumero("2020-11-1234567");
        e.SetTypeActivite(1);
        // This driver entry stands for the company itself: it is flagged isEntreprise and repeats
        // the company's name after a leading space.
        TConducteur& pseudo = controle.GetrConducteur().AddNew();
        pseudo.SetNom(" TRANSPORTS MARTIN");
        pseudo.SetisEntreprise(true);
        module.SaveControle();
        module.Controle().Deactivate();
    }
    // The sheet printed from the embedded company form, saved as a PDF; its text.
    std::string Imprime(const std::string& pdf) {
        // The action embeds the form in the main window's frame. If the current form is of another
        // type, the empty text returned makes the caption checks fail.
        programme->FormMain().Cadre().Execute(TActionMenu::Entreprise);
        ProcessEvents();
        auto* forme = dynamic_cast<TFormEntreprise*>(programme->FormMain().Cadre().FormeCourante());
        if (forme == nullptr)
            return {};
        TApercuMuet apercu;
        TChoixPdf choix;
        choix.chemin = pdf;
        SetChoixNomFichierRapport(&choix);
        SetEcrivainMetadonneesRapport(nullptr);
        programme->FormMain().Rapports().SetPrevisualisation(&apercu);
        // The answer must be queued before the click, because the click runs the whole print,
        // question included, before it returns.
        dialogs.Answer(mrYes);  // saved
        forme->findChild<QPushButton*>("BitBtnImprimerFEntreprise")->click();
        TakeMessages();
        programme->FormMain().Rapports().SetPrevisualisation(nullptr);
        SetChoixNomFichierRapport(nullptr);
        return karvelon::testing::PdfTexte(pdf);
    }

    karvelon::testing::DossiersProgramme dossiers;
    karvelon::testing::TempFolder& temp = dossiers.temp;
    ConfigPaysGuard configPays;
    std::unique_ptr<TProgramme> programme;
};

TEST_F(FicheEntrepriseTest, TheSheetPrintsTheCaptionsAndValuesAndTheActivityOnlyWithoutTheVehiclesOwn) {
    ASSERT_TRUE(programme->FormMain().ListeControles().SelectionneFichier("E.XML"));
    // The pass without the parameter comes first and must show the activity texts, so their
    // absence in the second pass is due to the parameter and not to missing data.
    for (const bool parVehicule : {false, true}) {
        SCOPED_TRACE(parVehicule);
        ChargeFichierParams(temp.WriteFile(
            "params.ini", std::string("[PARAMS]\nCP_RaveReportMode=2\nCP_ActivityTypeForEachVehicle=") + (parVehicule ? "1" : "0") + "\n"));
        // Each pass has its own file name, so the second cannot read the PDF left by the first.
        const std::string texte = Imprime(temp.File(parVehicule ? "travail/fiche2.pdf" : "travail/fiche1.pdf"));
        for (const char* attendu : {"Fiche Entreprise", "B-500", "Identité", "Raison sociale", "TRANSPORTS MARTIN", "N° SIREN",
                                    "732829320", "Licence communautaire", "2020-11-1234567", "Contact", "Responsable légal",
                                    "LEROY", "Attestataire", "Documents"})
            EXPECT_NE(texte.find(attendu), std::string::npos) << attendu << "\n" << texte;
        // The comparison works both ways: with parVehicule false each text must be found, with
        // true each must be absent.
        for (const char* activite : {"Type d'activité", "Voyageurs", "Mode de fonctionnement"})
            EXPECT_EQ(texte.find(activite) != std::string::npos, !parVehicule) << activite << "\n" << texte;
    }
}

}  // namespace
}  // namespace karvelon::test_FicheEntrepriseTest
