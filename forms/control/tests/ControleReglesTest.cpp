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

TEntreeEtatControles Entree(bool consultation, bool ouvert, bool listeVide = false) {
    TEntreeEtatControles e;
    e.Consultation = consultation;
    e.Ouvert = ouvert;
    e.ListeVide = listeVide;
    return e;
}

// The life-cycle column: Créer, Supprimer, Modifier, Valider, Annuler, Ouvrir, Archiver, Cloturer.
std::vector<bool> Colonne(const TEtatControles& s) {
    return {s.Creer, s.Supprimer, s.Modifier, s.Valider, s.Annuler, s.Ouvrir, s.Archiver, s.Cloturer};
}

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
        EXPECT_EQ(s.DescriptionLectureSeule, c.entree.Consultation) << c.nom;
        EXPECT_EQ(s.ChampsLectureSeule, c.entree.Consultation) << c.nom;
        EXPECT_TRUE(s.VersionLectureSeule) << c.nom;
    }
}

TEST(EtatControles, TheLockedNumberFollowsConsultationOnlyForASetLevel4User) {
    struct TCas {
        const char* nom;
        bool verrouille;
        bool modeDroits;
        int niveau;
        bool consultation;
        bool lectureSeule;
    };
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
        std::optional<bool> onglet;
    };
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
        bool TVisibiliteDroits::*bouton;
    };
    for (const TCas& c : {TCas{DroitCreerControle, &TVisibiliteDroits::Creer},
                          TCas{DroitSupprimerControle, &TVisibiliteDroits::Supprimer},
                          TCas{DroitFiches, &TVisibiliteDroits::Modifier},
                          TCas{DroitImpression, &TVisibiliteDroits::Rapports}}) {
        TEntreeDroits e;
        e.ModeDroits = true;
        EXPECT_FALSE(VisibiliteDroits(e).*c.bouton) << c.droit;
        e.Droits[c.droit] = true;
        EXPECT_TRUE(VisibiliteDroits(e).*c.bouton) << c.droit;
        e.ModeDroits = false;
        e.Droits = {};
        EXPECT_TRUE(VisibiliteDroits(e).*c.bouton) << c.droit;
    }
}

TEST(VisibiliteDroits, BulgarianOrEdition2HidesTheImagesButtonAndNarrowsResume) {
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
    EXPECT_FALSE(v.LargeurResume);
}

TEST(DatesControle, ADateKeepsTheTimeOfDayAndATimeKeepsTheDay) {
    const TDateTime avant = EncodeDateTime(2024, 3, 5, 14, 30);
    const TDateTime choisie = EncodeDateTime(2024, 3, 9, 8, 0);
    EXPECT_DOUBLE_EQ(NouvelleDateControle(avant, choisie, true), EncodeDateTime(2024, 3, 9, 14, 30));
    EXPECT_DOUBLE_EQ(NouvelleDateControle(avant, choisie, false), EncodeDate(2024, 3, 9));
    EXPECT_DOUBLE_EQ(NouvelleHeureControle(avant, choisie), EncodeDateTime(2024, 3, 5, 8, 0));
    EXPECT_DOUBLE_EQ(JourSeul(choisie), EncodeDate(2024, 3, 9));
    EXPECT_NEAR(HeureSeule(choisie), 8.0 / 24, 1e-9);
}

TEST(AvertissementDate, EachLeavingWarnsOnItsOwnCase) {
    const TDateTime controle = EncodeDateTime(2024, 5, 14, 9, 0);
    const TDateTime avant = EncodeDate(2024, 5, 1);
    const TDateTime apres = EncodeDate(2024, 5, 20);
    struct TCas {
        const char* nom;
        TDateQuittee quittee;
        bool route;
        TDateTime debut;
        TDateTime fin;
        std::optional<std::string> texte;
    };
    const TCas cas[] = {
        {"control date before the period start", TDateQuittee::DateControle, true, apres, apres,
         "LabelS_ControlDateMustBeUpperToStartOfPeriod"},
        {"control date after the start", TDateQuittee::DateControle, false, avant, avant, std::nullopt},
        {"road: start after the control date", TDateQuittee::DebutPeriode, true, apres, avant,
         "LabelS_StartOfPeriodMustBeLowerThanControlDate"},
        {"road: the end is not looked at", TDateQuittee::DebutPeriode, true, avant, EncodeDate(2024, 4, 1), std::nullopt},
        {"office: start after the end", TDateQuittee::DebutPeriode, false, apres, avant,
         "LabelS_StartDateOfPeriodMustBeLowerThanEndDateOfPeriod"},
        {"office: the control date is not looked at", TDateQuittee::DebutPeriode, false, apres, apres, std::nullopt},
        {"end before the start", TDateQuittee::FinPeriode, false, apres, avant,
         "LabelS_EndDateOfPeriodMustBeUpperToStartDateOfPeriod"},
        {"end on the start", TDateQuittee::FinPeriode, false, avant, avant, std::nullopt},
    };
    for (const TCas& c : cas)
        EXPECT_EQ(AvertissementDate(c.quittee, c.route, controle, c.debut, c.fin), c.texte) << c.nom;
}

TEST(ObservationsMemo, TheKeyRules) {
    using enum TReponseTouche;
    struct TCas {
        const char* nom;
        int ligne;
        int longueurLigne;
        int longueurTexte;
        TToucheMemo touche;
        bool limite80;
        TReponseTouche reponse;
    };
    const TCas cas[] = {
        {"Enter on the third line", 2, 10, 40, TToucheMemo::Entree, false, Accepte},
        {"Enter on the fourth line", 3, 10, 40, TToucheMemo::Entree, false, Refuse},
        {"a character on the fourth line", 3, 10, 40, TToucheMemo::Caractere, false, Accepte},
        {"a character on a fifth line", 4, 0, 40, TToucheMemo::Caractere, false, Refuse},
        {"a character on a line of 100", 0, 100, 100, TToucheMemo::Caractere, false, Refuse},
        {"Enter on a line of 100", 0, 100, 100, TToucheMemo::Entree, false, Accepte},
        {"the memo full at 400", 1, 50, 400, TToucheMemo::Caractere, false, Refuse},
        {"without the setting, 80 is no limit", 0, 80, 80, TToucheMemo::Caractere, false, Accepte},
        {"with it, a character at 80 breaks the line", 0, 80, 80, TToucheMemo::Caractere, true, RetourLigne},
        {"but not on the fourth line", 3, 80, 300, TToucheMemo::Caractere, true, Refuse},
        {"Backspace passes", 4, 100, 400, TToucheMemo::Retour, true, Accepte},
        {"moves pass", 4, 100, 400, TToucheMemo::Autre, false, Accepte},
    };
    for (const TCas& c : cas)
        EXPECT_EQ(ToucheObservations(c.ligne, c.longueurLigne, c.longueurTexte, c.touche, c.limite80), c.reponse) << c.nom;
}

TEST(ObservationsMemo, EveryKindOfBreakReadsAsOneAndACrLfTextComesBackUnchanged) {
    EXPECT_EQ(LignesObservations("a\nb\r\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(LignesObservations(""), std::vector<std::string>{""});
    for (const std::string texte : {"un\r\ndeux\r\n\r\ntrois", "seul", "fin\r\n"})
        EXPECT_EQ(TexteObservations(LignesObservations(texte)), texte);
    EXPECT_EQ(TexteObservations(LignesObservations("a\nb")), "a\r\nb");
}

// A tool that writes its arguments and the folder to a file and sleeps.
std::string Outil(karvelon::testing::TempFolder& temp, const std::string& nom, const std::string& sommeil) {
    const std::string chemin = temp.WriteFile(
        "exe/" + nom, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\nsleep " + sommeil + "\n");
    ::chmod(chemin.c_str(), 0755);
    return chemin;
}

TEST(LanceSauvegarde, StartsTheToolWithTheFileNameAloneAndWaitsForItsEnd) {
    karvelon::testing::TempFolder temp;
    Outil(temp, "KarvelonBACKUP", "1");
    int pompes = 0;
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_TRUE(LanceSauvegarde(temp.File("exe"), "Karvelon", "/some/folder/Pyx1A.XML", [&] { ++pompes; }));
    EXPECT_GE(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(900));
    EXPECT_GT(pompes, 0);
    EXPECT_EQ(temp.ReadFile("exe/args.txt"), "1\nPyx1A.XML\n");
}

TEST(LanceSauvegarde, AMissingToolReturnsAtOnce) {
    karvelon::testing::TempFolder temp;
    int pompes = 0;
    EXPECT_FALSE(LanceSauvegarde(temp.File("exe"), "Karvelon", "Pyx1A.XML", [&] { ++pompes; }));
    EXPECT_EQ(pompes, 0);
}

}  // namespace
}  // namespace karvelon::test_ControleReglesTest
