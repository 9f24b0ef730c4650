// The control form's rules without widgets: the button and field states as a table, the buttons
// the rights show, the writing of picked dates, and the backup tool's start and wait.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "forms/control/uControleRegles.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/zemDates.h"

namespace karvelon::test_ControleReglesTest {
namespace {

// Fields not named here keep their defaults, so each test sets only the inputs it varies on top of
// these three.
TEntreeEtatControles Entree(bool consultation, bool ouvert, bool listeVide = false) {
    TEntreeEtatControles e;
    e.Consultation = consultation;
    e.Ouvert = ouvert;
    e.ListeVide = listeVide;
    return e;
}

// The life-cycle column: Créer, Supprimer, Modifier, Valider, Annuler, Ouvrir, Archiver, Cloturer.
std::vector<bool> Colonne(const TEtatControles& s) {
    // The order has to match the 1 and 0 columns of the case table below, because the vectors are
    // compared position by position.
    return {s.Creer, s.Supprimer, s.Modifier, s.Valider, s.Annuler, s.Ouvrir, s.Archiver, s.Cloturer};
}

// One row of expectations. The single rapports value stands for all five report buttons, which
// must agree, and nom is printed on failure to identify the row.
struct TCasEtat {
    const char* nom;
    TEntreeEtatControles entree;
    std::vector<bool> colonne;
    bool rapports;
    bool grilleActive;
    bool grilleVisible;
    bool enEdition;
};

TEST(EtatControles, TheFourStatesAndTheEmptyList) {
    // Consultation and Ouvert together give the four states. The empty list differs from the row
    // after it by losing Supprimer, Ouvrir and Archiver. In the last row those last two stay on
    // while a new control is edited, and the grid is visible but inactive.
    const TCasEtat cas[] = {
        {"empty list: only Créer", Entree(true, false, true), {1, 0, 0, 0, 0, 0, 0, 0}, false, true, true, false},
        {"no control open", Entree(true, false), {1, 1, 0, 0, 0, 1, 1, 0}, false, true, true, false},
        {"open, read-only", Entree(true, true), {0, 0, 1, 0, 0, 0, 0, 1}, true, false, false, false},
        {"editing an open control", Entree(false, true), {0, 0, 0, 1, 1, 0, 0, 0}, true, false, false, true},
        {"editing a new control", Entree(false, false), {0, 0, 0, 1, 1, 1, 1, 0}, false, false, true, true},
    };
    for (const TCasEtat& c : cas) {
        const TEtatControles s = EtatControles(c.entree);
        EXPECT_EQ(Colonne(s), c.colonne) << c.nom;
        for (bool rapport : {s.MDCT, s.Bulletin, s.Resume, s.Images, s.TableauResume}) EXPECT_EQ(rapport, c.rapports) << c.nom;
        EXPECT_EQ(s.GrilleActive, c.grilleActive) << c.nom;
        EXPECT_EQ(s.GrilleVisible, c.grilleVisible) << c.nom;
        EXPECT_EQ(s.EnEdition, c.enEdition) << c.nom;
        // The description and the fields follow Consultation alone, whether or not a control is
        // open, whereas the version is read-only in every row.
        EXPECT_EQ(s.DescriptionLectureSeule, c.entree.Consultation) << c.nom;
        EXPECT_EQ(s.ChampsLectureSeule, c.entree.Consultation) << c.nom;
        EXPECT_TRUE(s.VersionLectureSeule) << c.nom;
    }
}

// Consultation makes the number read-only whatever the lock says. While editing, a locked number
// opens up only when the rights mode is on and the level is 4.
TEST(EtatControles, TheLockedNumberFollowsConsultationOnlyForASetLevel4User) {
    struct TCas {
        const char* nom;
        bool verrouille;
        bool modeDroits;
        int niveau;
        bool consultation;
        bool lectureSeule;
    };
    // The third row has level 4 with the rights mode off and stays read-only, which shows that the
    // level alone does not lift the lock.
    const TCas cas[] = {
        {"not locked, editing", false, false, 0, false, false},
        {"not locked, consultation", false, false, 0, true, true},
        {"locked, editing", true, false, 4, false, true},
        {"locked, SET level 3, editing", true, true, 3, false, true},
        {"locked, SET level 4, editing", true, true, 4, false, false},
        {"locked, SET level 4, consultation", true, true, 4, true, true},
    };
    for (const TCas& c : cas) {
        TEntreeEtatControles e = Entree(c.consultation, true);
        e.NumeroVerrouille = c.verrouille;
        e.ModeDroits = c.modeDroits;
        e.NiveauUtilisateur = c.niveau;
        EXPECT_EQ(EtatControles(e).NumeroLectureSeule, c.lectureSeule) << c.nom;
    }
}

TEST(EtatControles, TheCompanyTabShowsForAnOpenOfficeOrCompanyControl) {
    struct TCas {
        bool courant;
        bool ouvert;
        int lieuType;
        // Three outcomes are told apart: shown, hidden, and no value when there is no current
        // control.
        std::optional<bool> onglet;
    };
    // The last row has place type 1, which would show the tab, but the control is not open, so the
    // tab is hidden.
    const TCas cas[] = {{false, true, 0, std::nullopt}, {true, true, 0, true}, {true, true, 1, true},
                        {true, true, 2, false},         {true, true, 3, false}, {true, false, 1, false}};
    for (const TCas& c : cas) {
        TEntreeEtatControles e = Entree(true, c.ouvert);
        e.ControleCourant = c.courant;
        e.LieuType = c.lieuType;
        EXPECT_EQ(EtatControles(e).OngletEntrepriseVisible, c.onglet) << c.courant << c.ouvert << c.lieuType;
    }
}

TEST(EtatControles, ExactlyOneOfTheRoadTypeComboAndItsDisplayEditShows) {
    for (bool consultation : {true, false}) {
        const TEtatControles s = EtatControles(Entree(consultation, true));
        EXPECT_NE(s.ComboTypeVoieVisible, s.EditTypeVoieVisible);
        EXPECT_EQ(s.ComboTypeVoieVisible, !consultation);
        EXPECT_EQ(s.EditTypeVoieLectureSeule, consultation);
    }
}

// Runs all four combinations: the combo needs both editing and a chosen controller, while the
// group depends on editing alone.
TEST(EtatControles, TheControllerComboShowsWhileEditingWithAChosenItem) {
    for (bool consultation : {true, false})
        for (bool choisi : {true, false}) {
            TEntreeEtatControles e = Entree(consultation, true);
            e.ControleurChoisi = choisi;
            const TEtatControles s = EtatControles(e);
            EXPECT_EQ(s.ComboControleurVisible, !consultation && choisi);
            EXPECT_EQ(s.GroupeControleursActif, !consultation);
        }
}

TEST(VisibiliteDroits, RightsZeroOneTwoAndFourShowTheirButtonsInTheSetMode) {
    struct TCas {
        TDroit droit;
        // A pointer to member lets one loop body check a different button for each right.
        bool TVisibiliteDroits::*bouton;
    };
    for (const TCas& c : {TCas{DroitCreerControle, &TVisibiliteDroits::Creer},
                          TCas{DroitSupprimerControle, &TVisibiliteDroits::Supprimer},
                          TCas{DroitFiches, &TVisibiliteDroits::Modifier},
                          TCas{DroitImpression, &TVisibiliteDroits::Rapports}}) {
        // A fresh input for each case, so a right granted in one pass cannot make the next one
        // succeed.
        TEntreeDroits e;
        e.ModeDroits = true;
        EXPECT_FALSE(VisibiliteDroits(e).*c.bouton) << c.droit;
        e.Droits[c.droit] = true;
        EXPECT_TRUE(VisibiliteDroits(e).*c.bouton) << c.droit;
        e.ModeDroits = false;
        // The rights are cleared again so that the button can show only because the rights mode is
        // off.
        e.Droits = {};
        EXPECT_TRUE(VisibiliteDroits(e).*c.bouton) << c.droit;
    }
}

TEST(VisibiliteDroits, BulgarianOrEdition2HidesTheImagesButtonAndNarrowsResume) {
    // Each condition is tried without the other, so each must hide the images button by itself.
    for (auto [bgr, edition2] : {std::pair{true, false}, std::pair{false, true}}) {
        TEntreeDroits e;
        e.LangueBGR = bgr;
        e.Edition2 = edition2;
        const TVisibiliteDroits v = VisibiliteDroits(e);
        EXPECT_FALSE(v.Images);
        EXPECT_EQ(v.LargeurResume, 90);
    }
    const TVisibiliteDroits v = VisibiliteDroits({});
    EXPECT_TRUE(v.Images);
    // With the images button showing, no width is given, unlike BoutonsRapports, which returns 64
    // in that case.
    EXPECT_FALSE(v.LargeurResume);
}

TEST(DatesControle, ADateKeepsTheTimeOfDayAndATimeKeepsTheDay) {
    const TDateTime avant = EncodeDateTime(2024, 3, 5, 14, 30);
    const TDateTime choisie = EncodeDateTime(2024, 3, 9, 8, 0);
    // The flag decides whether the old time survives: true gives 9 March at 14:30, false gives 9
    // March at midnight.
    EXPECT_DOUBLE_EQ(NouvelleDateControle(avant, choisie, true), EncodeDateTime(2024, 3, 9, 14, 30));
    EXPECT_DOUBLE_EQ(NouvelleDateControle(avant, choisie, false), EncodeDate(2024, 3, 9));
    EXPECT_DOUBLE_EQ(NouvelleHeureControle(avant, choisie), EncodeDateTime(2024, 3, 5, 8, 0));
    EXPECT_DOUBLE_EQ(JourSeul(choisie), EncodeDate(2024, 3, 9));
    // A date is a count of days with the time as its fraction, so 08:00 is a third of a day.
    // Taking the fraction from a large day number loses some precision, hence the tolerance.
    EXPECT_NEAR(HeureSeule(choisie), 8.0 / 24, 1e-9);
}

// A tool that writes its arguments and the folder to a file and sleeps.
std::string Outil(karvelon::testing::TempFolder& temp, const std::string& nom, const std::string& sommeil) {
    // The script writes the argument count, then one argument per line. It finds its own folder
    // through $0, so the result does not depend on the working directory, and it writes before
    // sleeping. The mode set afterwards is needed for the file to be run as a program.
    const std::string chemin = temp.WriteFile(
        "exe/" + nom, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\nsleep " + sommeil + "\n");
    ::chmod(chemin.c_str(), 0755);
    return chemin;
}

TEST(LanceSauvegarde, StartsTheToolWithTheFileNameAloneAndWaitsForItsEnd) {
    karvelon::testing::TempFolder temp;
    // The name is the "Karvelon" passed below followed by "BACKUP"; a tool under another name
    // would not be found.
    Outil(temp, "KarvelonBACKUP", "1");
    int pompes = 0;
    const auto debut = std::chrono::steady_clock::now();
    // The folder in the path need not exist, since the tool is only given the last part of it.
    EXPECT_TRUE(LanceSauvegarde(temp.File("exe"), "Karvelon", "/some/folder/Pyx1A.XML", [&] { ++pompes; }));
    // The tool sleeps for one second; the limit of 900 ms leaves some slack and still fails if the
    // call returns without waiting.
    EXPECT_GE(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(900));
    // The callback must run during the wait, but how often depends on timing, so no exact count is
    // expected.
    EXPECT_GT(pompes, 0);
    // The leading 1 is the argument count, which proves that the name arrives as a single argument
    // without its folder.
    EXPECT_EQ(temp.ReadFile("exe/args.txt"), "1\nPyx1A.XML\n");
}

TEST(LanceSauvegarde, AMissingToolReturnsAtOnce) {
    karvelon::testing::TempFolder temp;
    int pompes = 0;
    // Nothing was written to the folder, so the start fails, and the count below checks that the
    // wait was never entered.
    EXPECT_FALSE(LanceSauvegarde(temp.File("exe"), "Karvelon", "Pyx1A.XML", [&] { ++pompes; }));
    EXPECT_EQ(pompes, 0);
}

}  // namespace
}  // namespace karvelon::test_ControleReglesTest
