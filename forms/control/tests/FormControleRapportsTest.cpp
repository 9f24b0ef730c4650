// The control form's report buttons over recording report services: the runs they ask for, the
// summary tables without a driver, the report list of infringements given back after the company
// report, and the bulletin's second page.
#include <gtest/gtest.h>

#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/control/uFormControle.h"
#include "forms/report/uCatalogueRapport.h"
#include "forms/report/testing/ServicesRapportsEnregistres.h"
#include "forms/reference/tests/ReferenceFixture.h"
#include "shell/core/uEdition.h"
#include "shell/core/uOutilsControle.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/report/uReportProject.h"

namespace karvelon::test_FormControleRapportsTest {
namespace {

// The main window as the report code sees it: a program folder the test can fill, the handle of
// the current control, and a list of the documents it was asked to open, in order, none of which
// is really opened.
class TFenetreFactice final : public IFenetrePrincipale {
public:
    std::string RepertoireExecutable() const override { return repertoire; }
    void OuvreDocument(const std::filesystem::path& document) override { ouverts.push_back(document); }
    TModelReferenceHandle* HandleControle() override { return &controle; }
    std::string repertoire;
    std::vector<std::filesystem::path> ouverts;
    TModelReferenceHandle controle;
};

class FormControleRapportsTest : public karvelon::testing::ReferenceTest {
protected:
    // The handle is given the current control and the program folder is created before the window
    // and the services are registered, so a form made later finds them ready.
    FormControleRapportsTest() {
        fenetre.repertoire = temp.Path() + "exe/";
        std::filesystem::create_directories(fenetre.repertoire);
        fenetre.controle.SetValue(&GetControle());
        SetFenetrePrincipale(&fenetre);
        SetServicesRapports(&services);
    }
    // Both globals point at members of the fixture and are cleared before those are destroyed.
    ~FormControleRapportsTest() override {
        SetServicesRapports(nullptr);
        SetFenetrePrincipale(nullptr);
    }
    // The buttons' actions need the form, not its showing.
    static std::unique_ptr<TFormControle> Forme() { return std::make_unique<TFormControle>(); }
    // A driver with an infringement kept or not, starting that day.
    static void Infraction(TConducteur& conducteur, const std::string& intitule, int jour, bool retenue) {
        TInfraction& infraction = conducteur.GetrInfraction().AddNew();
        infraction.SetIntitule(intitule);
        infraction.SetDebut(EncodeDate(2024, 3, jour));
        infraction.SetFlagOk(retenue);
    }

    TFenetreFactice fenetre;
    // Declared after the window because it is built on the window's control handle; swapping the
    // two members would use the handle before it exists.
    karvelon::testing::TServicesRapportsEnregistres services{
        fenetre.controle, {"TitreRapportRIE", "DebutLocal", "Ligne0", "DataTextAutre", "DataTextTotal",
                           "TitreRapportREntreprise", "NS1", "NP", "Titre1", "BGR_CTRL22", "CorpsControle"}};
};

TEST_F(FormControleRapportsTest, TheCompanyReportReadsTheKeptInfringementsByStartThenGivesTheListBack) {
    TConducteur& conducteur = GetControle().GetrConducteur().AddNew();
    // Stored out of order on purpose, on days 9, 2 and 4. The report must leave out day 2, which
    // isn't kept, and sort the others by start: "precoce" (4), then "tardive" (9).
    Infraction(conducteur, "tardive", 9, true);
    Infraction(conducteur, "non retenue", 2, false);
    Infraction(conducteur, "precoce", 4, true);
    TListeRapport& liste = *services.connexions->Liste("RvBoldConnectionInfraction");
    services.connexions->Liste("RvBoldConnectionConducteurs")->Rafraichit();
    // Refreshes the list before reading it, so each call gives the names under the filter and
    // order in force at that moment. It is used before, during and after the run.
    const auto intitules = [&] {
        liste.Rafraichit();
        std::vector<std::string> noms;
        for (int i = 0; i < liste.Count(); ++i) noms.push_back(static_cast<TInfraction*>(liste.At(i))->GetIntitule());
        return noms;
    };
    const std::vector<std::string> avant = intitules();
    ASSERT_EQ(avant.size(), 3u);
    auto forme = Forme();
    std::vector<std::string> pendant;
    // Called from within the report run, the one moment when the report's filter and order can be
    // seen.
    services.pendant = [&] { pendant = intitules(); };
    // The second pass makes the service throw in the middle of the run. The list must be restored
    // on that path as well, so the same checks follow both passes.
    for (const bool leve : {false, true}) {
        services.leve = leve;
        services.runs.clear();
        const auto imprime = [&] { forme->ImprimeResumeInfractions(true); };
        if (leve)
            EXPECT_THROW(imprime(), std::runtime_error);
        else
            imprime();
        ASSERT_EQ(services.runs.size(), 1u);
        EXPECT_EQ(services.runs[0].Projet, "RIE_ALL_EUR");  // no gravity date reached
        EXPECT_EQ(services.runs[0].Type, "Rapport d'infractions entreprise");
        EXPECT_EQ(services.runs[0].Parametres["TitreRapportRIE"], "Rapport d'infractions entreprise");
        EXPECT_EQ(pendant, (std::vector<std::string>{"precoce", "tardive"})) << leve;
        EXPECT_EQ(intitules(), avant) << leve;  // order and filter as they were
        EXPECT_FALSE(GetControle().GetRapportAvecGraphique()) << leve;
    }
}

TEST_F(FormControleRapportsTest, TheImagesReportButtonSaysWhatItPrints) {
    auto forme = Forme();
    auto* images = forme->findChild<QPushButton*>("BitBtnImages");
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(images->toolTip().toStdString(), "Rapport d'infractions contenant les graphiques");
    EXPECT_TRUE(images->text().isEmpty());  // a glyph fits beside "Résumé"
    EXPECT_FALSE(images->icon().isNull());
}

TEST_F(FormControleRapportsTest, TheSummaryTablesNeedADriverThenRunInOrderWithTheirTitles) {
    auto forme = Forme();
    dialogs.Answer(mrOk);
    forme->BitBtnTableauResumeClick();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Conducteur inexistant"});
    EXPECT_TRUE(services.runs.empty());
    // Without a driver the button stops at its message: no report project is asked for and nothing
    // runs.
    EXPECT_TRUE(services.projets.empty());

    GetControle().GetrConducteur().AddNew();
    forme->BitBtnTableauResumeClick();
    ASSERT_EQ(services.runs.size(), 3u);
    // One click gives three runs in this order. The letter A, B or C is in the run's type; the
    // title parameter inside the report is the same for the three.
    const std::pair<const char*, const char*> attendus[] = {{"RInfracEntreprise", "Rapport d'infractions - A"},
                                                           {"RInfracEntreprise_D19aH19", "Rapport d'infractions - B"},
                                                           {"RInfEntreprise_I1aL8", "Rapport d'infractions - C"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(services.runs[i].Projet, attendus[i].first);
        EXPECT_EQ(services.runs[i].Type, attendus[i].second);
        EXPECT_EQ(services.runs[i].Parametres["TitreRapportREntreprise"], "Rapport d'infractions");
    }
    EXPECT_EQ(services.runs[0].Parametres["DataTextAutre"], "Autres");
    // The total's label is blank in the first table and filled in the third.
    EXPECT_EQ(services.runs[0].Parametres["DataTextTotal"], "");
    EXPECT_EQ(services.runs[2].Parametres["DataTextTotal"], "Total");
}

TEST_F(FormControleRapportsTest, TheSecondPageOfTheBulletinInTheLanguageElseEnglishOnlyOnYes) {
    Pays("CP_RSF_DeuxiemePage=1\n");
    SetLocalizerExt("FRA");
    auto forme = Forme();
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the first click.
    std::ofstream(fenetre.repertoire + "rsf2_fr.pdf") << "%PDF";
    struct Cas {
        int reponse;
        bool francais;
        std::vector<std::filesystem::path> ouverts;
    };
    const std::filesystem::path exe(fenetre.repertoire);
    // The order counts: the second case removes the French file and nothing puts it back. That
    // makes the English name the one opened on "yes"; in the third case the "no" alone is enough
    // to open nothing.
    const Cas cas[] = {{mrYes, true, {exe / "rsf2_fr.pdf"}}, {mrYes, false, {exe / "RSF2_EN.pdf"}}, {mrNo, true, {}}};
    for (const Cas& k : cas) {
        fenetre.ouverts.clear();
        if (!k.francais) std::filesystem::remove(exe / "rsf2_fr.pdf");
        dialogs.Answer(k.reponse);
        forme->BitBtnBulletinClick();
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Voulez vous afficher la deuxième page du rapport ?"});
        EXPECT_EQ(fenetre.ouverts, k.ouverts) << k.reponse << " " << k.francais;
    }
    // The bulletin itself was printed at each click, whatever the answer about its second page.
    EXPECT_EQ(services.bulletins, 3);
}

TEST_F(FormControleRapportsTest, TheDangerousGoodsSheetByEdition) {
    GetPoste().SetFDCNom("BRIGADE");
    GetControle().SetControleur_Prenom("Paul");
    GetControle().SetControleur_Nom("MARTIN");
    auto forme = Forme();
    forme->BitBtnMDCTClick();
    ASSERT_EQ(services.runs.size(), 1u);
    EXPECT_EQ(services.runs[0].Projet, "MDCT_FR");
    EXPECT_EQ(services.runs[0].Type, "Bulletin de contrôle des marchandises dangereuses");
    EXPECT_EQ(services.runs[0].Parametres["Ligne0"], "Bulletin de contrôle n°");
    EXPECT_EQ(services.runs[0].Parametres["NS1"], "BRIGADE");
    // First name, a space, then the surname, joined from two separate fields of the control.
    EXPECT_EQ(services.runs[0].Parametres["NP"], "Paul MARTIN");

    // The fields of the vehicle and the control are enabled first, in either edition.
    TConnexionsRapportMain& connexions = *services.connexions;
    const char* const noms[] = {"RvBoldConnectionVehicule", "RvBoldConnectionControle"};
    // Called with false, it disables every field of both connections and returns how many there
    // are; called with true, it changes nothing and counts those still disabled.
    const auto champs = [&](bool actif) {
        int n = 0;
        for (const char* nom : noms)
            for (const auto& champ : connexions.ConnexionBold(nom)->BoldFieldDefs()) {
                if (!actif) champ->Enabled = false;
                n += champ->Enabled ? 0 : 1;
            }
        return n;
    };
    // std::pair deduces const char* for both parts whatever the length of the texts, so the two
    // entries have one type and can share the list.
    for (const auto& [programme, projet] : {std::pair{"TORVA", "MDCT_FR"}, std::pair{"TORVA-B", "MD_BGR"}}) {
        SetNomProgramme(programme);
        // Also proves that there are fields to enable; with none, the zero expected after the
        // click would mean nothing.
        ASSERT_GT(champs(false), 0);
        services.runs.clear();
        forme->BitBtnMDCTClick();
        ASSERT_EQ(services.runs.size(), 1u);
        EXPECT_EQ(services.runs[0].Projet, projet);
        EXPECT_EQ(champs(true), 0) << projet;
    }
    // The program's name is global state, so it is put back to empty for the tests that follow.
    SetNomProgramme("");
}

}  // namespace
}  // namespace karvelon::test_FormControleRapportsTest
