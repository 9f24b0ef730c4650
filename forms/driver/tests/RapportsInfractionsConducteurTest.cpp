// The driver form's infringement reports, modification list and bulletin over recording report
// services and the main window's real report connections.
#include <gtest/gtest.h>

#include <QtWidgets/QPushButton>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/driver/tests/ConducteurFixture.h"
#include "forms/report/testing/ServicesRapportsEnregistres.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/report/uReportProject.h"

namespace karvelon::test_RapportsInfractionsConducteurTest {
namespace {

// Stands in for the main window: it hands back a folder chosen by the fixture and, instead of
// opening documents, keeps their paths in order so that a test can compare them.
class TFenetreFactice final : public IFenetrePrincipale {
public:
    std::string RepertoireExecutable() const override { return repertoire; }
    void OuvreDocument(const std::filesystem::path& document) override { ouverts.push_back(document); }
    std::string repertoire;
    std::vector<std::filesystem::path> ouverts;
};

class RapportsInfractionsConducteurTest : public karvelon::testing::ConducteurTest {
protected:
    RapportsInfractionsConducteurTest() {
        // The path ends in a slash, and appending a file name to it as a filesystem path adds no
        // second one, so the paths built in the tests compare equal.
        fenetre.repertoire = temp.Path() + "exe/";
        std::filesystem::create_directories(fenetre.repertoire);
        SetFenetrePrincipale(&fenetre);
        SetServicesRapports(&services);
        // The lambda captures the fixture and reads `controle` at each call, so the report code
        // gets the control of that moment.
        SetControleCourant([this] { return controle; });
    }
    ~RapportsInfractionsConducteurTest() override {
        // The form belongs to the base fixture, which is destroyed after `fenetre` and `services`;
        // dropping it here lets it close while both are still alive and registered.
        forme.reset();
        SetServicesRapports(nullptr);
        SetFenetrePrincipale(nullptr);
    }
    // The start is 8:00 on the given day of March 2024, so the day alone decides the order.
    // `retenue` goes into the flag that edition 2 filters on.
    static void Infraction(TConducteur& conducteur, const std::string& intitule, int jour, bool retenue) {
        TInfraction& infraction = conducteur.GetrInfraction().AddNew();
        infraction.SetIntitule(intitule);
        infraction.SetDebut(EncodeDateTime(2024, 3, jour, 8, 0));
        infraction.SetFlagOk(retenue);
    }
    // The titles the report list of infringements reads now.
    std::string Lues() {
        TListeRapport& liste = *services.connexions->Liste("RvBoldConnectionInfraction");
        liste.Rafraichit();
        // Titles in these tests are single letters, so the joined string shows both content and
        // order: "bca" means b, then c, then a.
        std::string titres;
        for (int i = 0; i < liste.Count(); ++i)
            titres += static_cast<TInfraction*>(liste.At(i))->GetIntitule();
        return titres;
    }
    // The title of the driver the single-driver connection reads.
    std::string ConducteurUnique() {
        TListeRapport& liste = *services.connexions->Liste("RvBoldConnectionConducteurUnique");
        liste.Rafraichit();
        // Zero or several drivers give an empty string, so a connection that isn't narrowed to one
        // driver fails the comparison instead of passing on its first entry.
        return liste.Count() == 1 ? static_cast<TConducteur*>(liste.At(0))->GetNom() : "";
    }

    TFenetreFactice fenetre;
    // The names are report parameters; the tests read several of them back from the `Parametres`
    // of a recorded run.
    karvelon::testing::TServicesRapportsEnregistres services{
        racine, {"TitreRapportRIC", "TitreRapportRMC", "DebutLocal", "FinLocal", "Modif", "CorpsControle"}};
};

TEST_F(RapportsInfractionsConducteurTest, TheReportReadsTheDriversInfringementsNewestFirstWithPicturesOnlyDuringTheRun) {
    TConducteur& albert = Conducteur("ALBERT");
    Conducteur("BRUNO");
    // Three orders are kept apart on purpose by the days 10, 12, 11: as added "abc", by ascending
    // start "acb", newest first "bca". None can be mistaken for another.
    Infraction(albert, "a", 10, true);
    Infraction(albert, "b", 12, false);
    Infraction(albert, "c", 11, true);
    TFormConducteur& f = Forme();
    f.BoldListHandle().SetCurrentElement(&albert);
    GestionGlobal().SetConducteurCourant(&albert);
    bool graphique = false;
    std::string pendant;
    // This runs inside the print call, so it captures the state a report would read, before the
    // form puts the picture flag and the list order back.
    services.pendant = [&] {
        graphique = controle->GetRapportAvecGraphique();
        pendant = Lues();
    };
    // On the second turn the service throws in the middle of the run. The flag and the order must
    // be restored on that path as well as after a normal return.
    for (const bool leve : {false, true}) {
        services.leve = leve;
        // Cleared for each turn so that the size of 2 and the indexes 0 and 1 below speak of this
        // turn only: first the run without pictures, then the one with them.
        services.runs.clear();
        for (const bool avecGraphique : {false, true}) {
            if (leve)
                EXPECT_THROW(f.ImprimeRapportInfractions(avecGraphique), std::runtime_error);
            else
                f.ImprimeRapportInfractions(avecGraphique);
            EXPECT_EQ(graphique, avecGraphique) << leve;
            EXPECT_FALSE(controle->GetRapportAvecGraphique()) << leve;
            EXPECT_EQ(pendant, "bca") << leve;  // the sort button hidden: the start, newest first
            EXPECT_EQ(Lues(), "acb") << leve;  // the list's own order back
        }
        // A fatal check, because the next lines index into the runs and would read past the end of
        // a shorter list.
        ASSERT_EQ(services.runs.size(), 2u);
        EXPECT_EQ(services.runs[0].Projet, "RIC_ALL_EUR");
        EXPECT_EQ(services.runs[1].Projet, "RIC_ALL_EUR_IMAGES");
        EXPECT_EQ(services.runs[1].Type, "Rapport d'infractions conducteur");
        EXPECT_EQ(services.runs[1].Conducteur, "ALBERT Jean");
        EXPECT_EQ(services.runs[1].Parametres["TitreRapportRIC"], "Rapport d'infractions conducteur");
    }
}

TEST_F(RapportsInfractionsConducteurTest, TheOrderFollowsAVisibleSortButtonAndEdition2KeepsTheKeptOnes) {
    TConducteur& albert = Conducteur("ALBERT");
    Infraction(albert, "a", 10, true);
    Infraction(albert, "b", 12, false);
    Infraction(albert, "c", 11, true);
    std::string pendant;
    services.pendant = [&] { pendant = Lues(); };
    TFormConducteur& f = Forme();
    // Making the button explicitly visible is what separates this test from the previous one: the
    // report now follows the chosen sort mode instead of newest first.
    f.findChild<QPushButton*>("BitBtnTriGravite")->setVisible(true);
    f.SetTriInfractions(1);
    f.ImprimeRapportInfractions(false);
    // With mode 1 the starts come out as a (10), c (11), b (12), the reverse of the order expected
    // when the button is hidden.
    EXPECT_EQ(pendant, "acb");
    Edition(2);
    f.ImprimeRapportInfractions(false);
    // b was added with its flag off, so "acb" shrinks to "ac"; the order of the remaining ones
    // does not change.
    EXPECT_EQ(pendant, "ac");
    EXPECT_EQ(services.runs.back().Projet, "RIC_SWI_EUR");
    // Edition 0 is put back last. The checks above are non-fatal, so a failed one doesn't keep the
    // test from getting here.
    Edition(0);
}

TEST_F(RapportsInfractionsConducteurTest, StartAndEndTitlesInUtcWithTheWorkstationsShiftAndTheVehicleHiddenForOfficeAndCompany) {
    TConducteur& albert = Conducteur("ALBERT");
    Reglages("CP_HideDataVehicleInReportInCaseOfCompanyControl=1\n");
    TFormConducteur& f = Forme();
    f.BoldListHandle().SetCurrentElement(&albert);
    // One number drives two independent conditions: odd values switch the shift on, values below 2
    // hide the vehicle. So 0 is hidden without shift, 1 hidden with it, 2 shown without, 3 shown
    // with it.
    for (const int lieuType : {0, 1, 2, 3}) {
        controle->SetLieuType(lieuType);
        GetPoste().SetEnableDecalage(lieuType % 2);
        f.ImprimeRapportInfractions(false);
        f.BitBtnReportModificationsClick();
        const std::string utc = lieuType % 2 == 1 ? " (UTC)" : "";
        // The runs are not cleared between turns, so the two just made are taken from the end: the
        // infringement report, then the modification list. Both must carry the same titles and
        // mask.
        for (const auto* run : {&services.runs[services.runs.size() - 2], &services.runs.back()}) {
            EXPECT_EQ(run->Parametres.at("DebutLocal"), "Début" + utc) << run->Projet << lieuType;
            EXPECT_EQ(run->Parametres.at("FinLocal"), "Fin" + utc) << run->Projet << lieuType;
            EXPECT_EQ(run->Masques.at("DataText14"), lieuType < 2) << run->Projet << lieuType;
        }
    }
    EXPECT_EQ(services.runs.back().Projet, "RMC_ALL");
    EXPECT_EQ(services.runs.back().Type, "Liste des modifications");
    // The last turn used place type 3, which is odd, hence the "(UTC)" suffix here too.
    EXPECT_EQ(services.runs.back().Parametres["Modif"], "Modification (UTC)");
}

TEST_F(RapportsInfractionsConducteurTest, TheModificationListWalksToTheDriverAmongTheDriversThatAreNotCompanyDrivers) {
    TConducteur& entreprise = Conducteur("AAA");
    entreprise.SetisEntreprise(true);
    Conducteur("BRUNO");
    TConducteur& claude = Conducteur("CLAUDE");
    TFormConducteur& f = Forme();
    f.BoldListHandle().SetCurrentElement(&claude);
    // Names are only ever appended, so "CLAUDE" alone proves three things: the company driver is
    // absent, BRUNO is not read, and the callback ran once.
    std::string lu;
    services.pendant = [&] {
        TListeRapport& liste = *services.connexions->Liste("RvBoldConnectionConducteursIsEntrepriseFalse");
        liste.Rafraichit();
        for (int i = 0; i < liste.Count(); ++i)
            lu += static_cast<TConducteur*>(liste.At(i))->GetNom();
    };
    f.BitBtnReportModificationsClick();
    EXPECT_EQ(lu, "CLAUDE");
}

TEST_F(RapportsInfractionsConducteurTest, TheSingleDriverConnectionFollowsTheDriverOnlyWithTheSetting) {
    Conducteur("ALBERT");
    TConducteur& bruno = Conducteur("BRUNO");
    for (const bool courant : {false, true}) {
        Reglages(courant ? "CP_BulletinSurConducteurCourant=1\n" : "CP_BulletinSurConducteurCourant=0\n");
        TFormConducteur& f = Forme();
        f.BoldListHandle().SetCurrentElement(&bruno);
        ProcessEvents();
        // BRUNO is the form's current driver in both turns, so reading ALBERT with the setting off
        // shows that the selection is ignored then.
        EXPECT_EQ(ConducteurUnique(), courant ? "BRUNO" : "ALBERT") << courant;
        // The form is dropped before the settings change, so the next turn builds a new one under
        // the new value.
        forme.reset();
    }
}

TEST_F(RapportsInfractionsConducteurTest, TheBulletinThenItsSecondPageInTheDriversLanguageOnYes) {
    Reglages("CP_RSF_DeuxiemePage=1\n");
    SetLocalizerExt("FRA");
    TConducteur& albert = Conducteur("ALBERT");
    const std::filesystem::path exe(fenetre.repertoire);
    // Only the French and German pages are written. The English one is expected below without
    // existing, so the window is asked to open it with no check that it is there.
    std::ofstream(exe / "RSF2_FR.pdf") << "%PDF";
    std::ofstream(exe / "RSF2_DE.pdf") << "%PDF";
    TFormConducteur& f = Forme();
    f.BoldListHandle().SetCurrentElement(&albert);
    struct Cas {
        const char* preferee;
        int reponse;
        std::vector<std::filesystem::path> ouverts;
    };
    // An empty preference follows the "FRA" set above, and "de" gives the upper-case DE name.
    // "../" is no language, so it must lead to the EN name and not become part of the path.
    const Cas cas[] = {{"", mrYes, {exe / "RSF2_FR.pdf"}}, {"de", mrYes, {exe / "RSF2_DE.pdf"}},
                       {"../", mrYes, {exe / "RSF2_EN.pdf"}}, {"", mrNo, {}}};
    for (const Cas& k : cas) {
        fenetre.ouverts.clear();
        albert.SetDCPreferredLanguage(k.preferee);
        dialogs.Answer(k.reponse);
        f.BitBtn7Click();
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Voulez vous afficher la deuxième page du rapport ?"});
        EXPECT_EQ(fenetre.ouverts, k.ouverts) << k.preferee << " " << k.reponse;
    }
    // Four bulletins for four turns, the one answered No included: the answer decides only on the
    // second page.
    EXPECT_EQ(services.bulletins, 4);
    Reglages("CP_RSF_DeuxiemePage=0\n");
    // No answer is prepared here, since with the setting off no question may come; the bulletin
    // itself is still made, which brings the count to 5.
    f.BitBtn7Click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    EXPECT_EQ(services.bulletins, 5);
}

}  // namespace
}  // namespace karvelon::test_RapportsInfractionsConducteurTest
