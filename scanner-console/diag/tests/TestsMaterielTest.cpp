/*
 * Exercises the hardware checks of the diagnostic program against the simulated scanner: keys and
 * signals, the origin search, the live detector view and the automatic clock check. A test opens
 * the bench with a scenario, queues its keys, and only then calls the check, which runs until a
 * queued key ends it or its own work is done. What happened is read back from three places: the
 * scripted screen, the bytes written to the ports and the log of library calls. Most tests loop
 * over a table of cases and open the bench anew for each one.
 */
#include "scanner-console/diag/TestsMateriel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "scanner-console/diag/tests/BancFixture.h"
#include "scanner-tools/testing/DiscPainter.h"

namespace karvelon::testing::test_TestsMateriel {
namespace {

using console::ToucheCaractere;
using console::ToucheEtendue;
using diag::TVue;

// ---- Key and signal test ----

// The marks of the key test's nine rows: keys 1 to 6, origin, clock top, disc signal.
std::string Marques(const ConsoleScript& ecran) {
    // An inactive row yields a blank, so the place in the string tells which row is marked.
    std::string marques;
    for (int ligne = 5; ligne <= 13; ++ligne)
        marques += ecran.Text(46, ligne, 1);
    return marques;
}

class KeyTest : public BancDiag {};

TEST_F(KeyTest, MarksEachActiveKeyAndSignal) {
    struct Case {
        const char* scenario;
        bool horloge;
        const char* marques;
    };
    // In the last case 0x04 is bit 2, hence key 3 and its mark C; position 5 lies on the origin
    // mark, and the disc signal adds the D. The first two cases differ in the clock option alone:
    // with it set, an absent clock is no longer marked.
    const Case cases[] = {
        {"clock = absent\nposition = 500", false, "       X "},
        {"clock = absent\nposition = 500", true, "         "},
        {"clock = stuck\nposition = 500\nkeys = 0x3F", false, "XXCTDR T "},
        {"clock = absent\nposition = 5\nkeys = 0x04\ndisc-present = yes", false, "  C   XXD"},
    };
    for (const Case& c : cases) {
        Ouvre(c.scenario, c.horloge);
        // The number given to Push is how many key checks come back empty before the key arrives,
        // so the test loop runs a few rounds before Escape.
        ecran.Push(ToucheCaractere(console::kEchap), 2);
        diag::TestTouches(banc);
        EXPECT_EQ(Marques(ecran), c.marques) << c.scenario << " H=" << c.horloge;
        EXPECT_EQ(ecran.Line(1).find("TEST   DES  TOUCHES") != std::string::npos, true);
    }
}

TEST_F(KeyTest, TheClockIsDrawnAsARunningTrace) {
    Ouvre("clock-half-period = 1\nposition = 500");
    // Six empty key checks give six samples. With a half period of 1 the level flips at each one,
    // and the two columns after them stay blank.
    ecran.Push(ToucheCaractere(console::kEchap), 6);
    diag::TestTouches(banc);
    EXPECT_EQ(ecran.Text(3, 18, 8), "_▀_▀_▀  ");
}

TEST_F(KeyTest, KeyboardKeysDriveTheOutputs) {
    struct Case {
        std::string keys;
        std::vector<int> port0;  // the key reads' bytes left out
        std::vector<int> port2;
        long long delay;         // clock readings
    };
    // Keys 1 to 8 set one bit of port 2 and clear it again: 3 gives 1 << 2 = 0x04, 8 gives 1 << 7
    // = 0x80. The letters write one byte to port 0, and x has no effect.
    const Case cases[] = {
        {"r", {0x44}, {}, 300},
        {"V", {0x84}, {}, 300},
        {"m", {0xC4}, {}, 300},
        {"3", {}, {0x04, 0x00}, 25},
        {"8", {}, {0x80, 0x00}, 25},
        {"x", {}, {}, 0},
    };
    for (const Case& c : cases) {
        Ouvre("clock = absent\nposition = 500");
        for (char key : c.keys)
            ecran.PushChar(key, 1);
        // The digit keys ask for a duration, answered here with 25; it comes back as the delay of
        // 25 clock readings.
        ecran.PushText(c.keys[0] >= '1' && c.keys[0] <= '8' ? "25\r" : "");
        ecran.Push(ToucheCaractere(console::kEchap), 1);
        // The delay is measured as the number of times the clock was read, so the test does not
        // depend on real time.
        const long long avant = temps_horloge.Lectures();
        diag::TestTouches(banc);
        std::vector<int> port0;
        for (int valeur : Ecritures(0))
            if (valeur != 0x14 && valeur != 0x04 && valeur != 0x3F)
                port0.push_back(valeur);
        // The lamp's bytes, then the resting bytes written at Escape.
        std::vector<int> port2 = Ecritures(2);
        // Has to stop the test here, because back and pop_back below need at least one element.
        ASSERT_FALSE(port2.empty()) << c.keys;
        EXPECT_EQ(port2.back(), 0x0C) << c.keys;
        EXPECT_EQ(Ecritures(0).back(), 0x3F) << c.keys;
        port2.pop_back();
        EXPECT_EQ(port2, c.port2) << c.keys;
        EXPECT_EQ(port0, c.port0) << c.keys;
        EXPECT_EQ(temps_horloge.Lectures() - avant, c.delay) << c.keys;
    }
    EXPECT_TRUE(EcranContient("TEST   DES  TOUCHES"));
}

TEST_F(KeyTest, OnTheCardLinkEscapeWritesTheCardsRestingBytes) {
    OuvreCarte();
    // Forgets what opening the link wrote, so that the two writes of Escape stand alone.
    carte.writes.clear();
    ecran.Push(ToucheCaractere(console::kEchap), 1);
    diag::TestTouches(banc);
    EXPECT_EQ(carte.writes, (std::vector<std::pair<int, int>>{{0x302, 0xF7}, {0x301, 0xFF}}));
    EXPECT_EQ(ecran.Line(13), "");  // no disc signal row on the card link
}

// ---- Motor and origin ----

class OriginTest : public BancDiag {};

TEST_F(OriginTest, SearchResultsBothWays) {
    struct Case {
        const char* scenario;
        int arriere;
        int avant;
    };
    const Case cases[] = {
        {"origin = 100 20\nposition = 500", 64, 0},    // found both ways
        {"origin = 100 20\nposition = 110", 0, 0},     // starting on the mark
        {"origin = 0 0\nposition = 500", 1164, 1164},  // no mark: never changes, step limit
        {"power = off", 100, 1100},                    // the signal reads clear throughout
    };
    for (const Case& c : cases) {
        Ouvre(c.scenario);
        // The order matters: the forward search starts where the backward one stopped. In the
        // first case that is on the mark at minute 100, so it returns 0, as when starting on the
        // mark at 110.
        EXPECT_EQ(diag::RechercheOrigine(banc, false), c.arriere) << c.scenario;
        EXPECT_EQ(diag::RechercheOrigine(banc, true), c.avant) << c.scenario;
    }
}

TEST_F(OriginTest, TheBackwardSearchDrivesTheMotorAndThePorts) {
    Ouvre("origin = 100 20\nposition = 500");
    diag::RechercheOrigine(banc, false);
    // Backwards 90 steps, then forwards to the mark (minute 100): 1130 steps.
    EXPECT_EQ(bench.CallsOf("lumo7MoteurNegatifN").size(), 90u);
    EXPECT_EQ(bench.CallsOf("lumo7MoteurPositifN").size(), 1130u);
    EXPECT_EQ(Ecritures(0).front(), 0x14);
    EXPECT_EQ(Ecritures(2), (std::vector<int>{0x04, 0x0C}));
}

TEST_F(OriginTest, AKeyEndsTheSteppingLoop) {
    Ouvre("origin = 0 0\nposition = 500");
    // The key comes after ten empty checks and is used up by the search. The result is 1000 less
    // than the 1164 of the same scenario when it runs to the step limit.
    ecran.PushChar('x', 10);
    EXPECT_EQ(diag::RechercheOrigine(banc, false), 164);  // stopped by the key, never changed
    EXPECT_EQ(ecran.KeysLeft(), 0u);
}

TEST_F(OriginTest, VerdictScreens) {
    struct Case {
        const char* scenario;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"origin = 100 20\nposition = 500",
         {"**********", "RECHERCHE DE L'ORIGINE CORRECTE", "**********", "", "***** ATTENTION *****",
          "Si la came n'est pas dans la position verticale, le lecteur a bien",
          "trouvé l'origine mais pas au bon endroit. Dans ce cas, il faut procéder",
          "au nettoyage de la partie inférieure de la came."}},
        {"origin = 0 0\nposition = 500",
         {"***** ATTENTION *****", "Le détecteur ne voit pas la came tourner ou le lecteur n'est pas branché",
          "  En marche arrière : Il est en face d'une zone blanche",
          "  En marche avant : Il est en face d'une zone blanche", "Le problème peut venir :",
          "   - du moteur qui ne tourne pas", "   - du détecteur qui est recouvert de poussière ou qui a bougé",
          "   - de la face inférieure de la came qui a besoin d'être nettoyée"}},
        {"power = off",
         {"***** ATTENTION *****", "Le détecteur ne voit pas la came tourner ou le lecteur n'est pas branché",
          "  En marche arrière : Il est en face d'une zone noire",
          "  En marche avant : Il est en face d'une zone noire", "Le problème peut venir :"}},
    };
    for (const Case& c : cases) {
        Ouvre(c.scenario);
        // The verdict stays on the screen until a key is pressed, so one must be queued or the
        // call would find none.
        ecran.PushWaited(ToucheCaractere(' '));
        diag::TestOrigine(banc);
        // The verdict starts on row 9 with two blanks before each text; an empty string stands for
        // an empty row. The third case lists just the start of its screen.
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(ecran.Line(9 + static_cast<int>(i)), c.lines[i].empty() ? "" : "  " + c.lines[i]) << c.scenario;
        EXPECT_EQ(ecran.Line(25), "Appuyez sur une touche du clavier ...");
        EXPECT_EQ(Ecritures(0).back(), 0x3F);
        EXPECT_EQ(Ecritures(2).back(), 0x0C);
        EXPECT_EQ(ecran.Delays(), (std::vector<int>{2, 1000, 2}));
        // A new console for the next case, since the recorded delays would otherwise add up over
        // the cases.
        ecran = ConsoleScript();
    }
}

TEST_F(OriginTest, TheStepLimitIsShown) {
    Ouvre("origin = 0 0\nposition = 500");
    ecran.PushWaited(ToucheCaractere(' '));
    diag::TestOrigine(banc);
    // 1440 steps are one full turn, a step being a minute of the 24 hours.
    EXPECT_TRUE(EcranContient("Limite de 1440 pas dépassée"));
}

// ---- Detector view ----

TEST(DetectorPlan, SkipCountsOfTheViews) {
    // The six leading skip counts are the same in all these views; the view and the link change
    // what follows.
    const std::vector<int> debut = {50, 12, 12, 12, 12, 23};
    struct Case {
        TVue vue;
        bool carte;
        int pair;
        int impair;
    };
    for (const Case& c : {Case{TVue::Cellules24, false, 2, 3}, Case{TVue::Cellules24, true, 4, 3},
                          Case{TVue::Cellules60, false, 2, 3}, Case{TVue::Cellules60, true, 4, 3},
                          Case{TVue::Contigues24, false, 1, 1}, Case{TVue::Contigues24, true, 1, 1}}) {
        // From index 6 on, two counts alternate between even and odd places up to the 60th. On the
        // card link the even count is 4 instead of 2, while the contiguous view has 1 in both
        // places on either link.
        const std::vector<int> plan = diag::PlanVue(c.vue, 50, 35, 60, c.carte);
        ASSERT_EQ(plan.size(), 60u);
        EXPECT_EQ(std::vector<int>(plan.begin(), plan.begin() + 6), debut);
        EXPECT_EQ(plan[6], c.pair);
        EXPECT_EQ(plan[7], c.impair);
        EXPECT_EQ(plan[58], c.pair);
        EXPECT_EQ(plan[59], c.impair);
    }
    // The focus view takes the three phases unchanged as its plan.
    EXPECT_EQ(diag::PlanVue(TVue::MiseAuPoint, 50, 35, 60, false), (std::vector<int>{50, 35, 60}));
    EXPECT_EQ(diag::PlanVue(TVue::Cellules24, 1, 1, 1, false)[5], 0);  // never a negative skip
}

class DetectorView : public BancDiag {
protected:
    void SetUp() override {
        // The disc image must exist before a scenario names disc.pgm, so it is written here and
        // the tests open the bench afterwards. The painted values differ from one another, so a
        // reading of the wrong cell or minute shows up.
        DiscPainter painter(DiscLayout{}, DiscLevels{40, 200, 0, 1});
        painter.Set(0, 50, 123);  // the first kilometre cell at minute 0
        painter.Set(0, 51, 7);
        painter.Set(1, 50, 99);
        bench.WriteDisc(painter);
        // The first phase is 50, which makes the first cell of the plan pixel 50, the one painted
        // with 123 at minute 0.
        jeu.Lecture.X = "   50";
        jeu.Lecture.Y = "   35";
        jeu.Lecture.Z = "   60";
    }
    void Run(const std::vector<console::TTouche>& touches, bool ccd = false) {
        // One empty check before each key gives two rounds of the view per key, and two more
        // before Escape. The counts expected in the tests below rest on this.
        for (const console::TTouche& t : touches)
            ecran.Push(t, 1);
        ecran.Push(ToucheCaractere(console::kEchap), 1);
        diag::VueDetecteur(banc, jeu, ccd);
        EXPECT_EQ(ecran.KeysLeft(), 0u);
    }
    std::vector<std::string> Lectures() const { return bench.CallsOf("lumo7LireDisque"); }

    diag::TJeuDiag jeu;
};

TEST_F(DetectorView, ReadsTheCellsOfThePlanWithTheLibrary) {
    Ouvre("disc = disc.pgm\nposition = 0");
    Run({});
    const std::vector<std::string> lectures = Lectures();
    ASSERT_EQ(lectures.size(), 2u);  // one a round, two rounds
    // Each pair is a skip count and a number of pixels to read: skip 50 and read 1, skip 12 and
    // read 1, and so on. The search is tied to position 0, so the call has to begin with this
    // text.
    EXPECT_EQ(lectures[0].rfind("lumo7LireDisque(60, [50,1 12,1 12,1 12,1 12,1 23,1 2,1 3,1 ", 0), 0u) << lectures[0];
    EXPECT_NE(lectures[0].find("], 161, 256) = 0"), std::string::npos) << lectures[0];
    EXPECT_EQ(Texte(1, 5, 4), " 123");
    EXPECT_TRUE(EcranContient("Affichage numérique et graphiques de 24 cellules"));
    EXPECT_TRUE(EcranContient("Position du disque : 00:00"));
    EXPECT_TRUE(EcranContient("Phases kms / activité / 4S : 50 / 35 / 60"));
    // At Escape: the resting bytes.
    EXPECT_EQ(Ecritures(0).back(), 0x3F);
    EXPECT_EQ(Ecritures(2).back(), 0x0C);
}

TEST_F(DetectorView, ReadingsPerRoundFollowStarAndSlash) {
    struct Case {
        std::vector<console::TTouche> touches;
        std::size_t lectures;  // two rounds before each key and before Escape
    };
    // The star adds one reading to each round and the slash takes one away. In the third case the
    // rounds run at 1, 2, 3 and 2 readings, two rounds each, 16 in all.
    const Case cases[] = {
        {{}, 1 + 1},
        {{ToucheCaractere('*')}, 1 + 1 + 2 + 2},
        {{ToucheCaractere('*'), ToucheCaractere('*'), ToucheCaractere('/')}, 1 + 1 + 2 + 2 + 3 + 3 + 2 + 2},
        {{ToucheCaractere('/')}, 1 + 1 + 1 + 1},  // never below one
    };
    for (const Case& c : cases) {
        Ouvre("disc = disc.pgm");
        Run(c.touches);
        EXPECT_EQ(Lectures().size(), c.lectures);
    }
}

TEST_F(DetectorView, PhaseKeysNeverGoBelowOne) {
    struct Case {
        const char* depart;  // X Y Z
        std::string touches;
        const char* phases;
    };
    // Keys 7, 8 and 9 raise X, Y and Z by one, and 1, 2 and 3 lower them. "1123" takes X down
    // twice, to 48, and the others once; in the last case the second 1 finds X at 1 and leaves it
    // there.
    const Case cases[] = {
        {"50 35 60", "789", "51 36 61"},
        {"50 35 60", "1123", "48 34 59"},
        {"1 1 1", "123", "1 1 1"},
        {"2 1 1", "11", "1 1 1"},
    };
    for (const Case& c : cases) {
        Ouvre("disc = disc.pgm");
        std::istringstream depart(c.depart);
        // The set outlives the loop and the view writes the phases back into it, so each case must
        // store its own starting values.
        depart >> jeu.Lecture.X >> jeu.Lecture.Y >> jeu.Lecture.Z;
        std::vector<console::TTouche> touches;
        for (char t : c.touches)
            touches.push_back(ToucheCaractere(t));
        Run(touches);
        EXPECT_EQ(jeu.Lecture.X + " " + jeu.Lecture.Y + " " + jeu.Lecture.Z, c.phases) << c.touches;
    }
}

TEST_F(DetectorView, TheFocusViewReadsThePortsDirectly) {
    Ouvre("disc = disc.pgm\nposition = 0");
    // F3 arrives after two rounds in the first view, which explains the two library readings
    // counted below.
    Run({ToucheEtendue(console::scan::kF1 + 2)});
    EXPECT_TRUE(EcranContient("Affichage des données d'aide à la mise au point optique"));
    EXPECT_EQ(Texte(1, 5, 8), " 123   7");  // pixels 50 and 51: 40 from the first skip count
    EXPECT_EQ(Lectures().size(), 2u);      // the rounds before F3 only
}

TEST_F(DetectorView, TheCardLinkReadsEveryCellDirectly) {
    OuvreCarte();
    // F4 selects the view of 60 cells. On this link the cells are read without any call of the
    // library's disc reading.
    Run({ToucheEtendue(console::scan::kF1 + 3)});
    EXPECT_TRUE(EcranContient("Affichage numérique et graphiques de 60 cellules"));
    EXPECT_TRUE(Lectures().empty());
    EXPECT_EQ(Texte(1, 5, 8), " 255 255");  // the empty bus
}

TEST_F(DetectorView, CcdCounterMotorAndMark) {
    Ouvre("disc = disc.pgm\nposition = 0\nccd-wait = 7");
    Run({ToucheCaractere('t'), ToucheCaractere(' '), ToucheCaractere('B')});
    EXPECT_EQ(Texte(65, 23, 8), "CCD    7");
    // Two rounds a key: the motor turns from the fifth round, the mark is taken after the sixth.
    EXPECT_EQ(bench.CallsOf("lumo7MoteurPositifN").size(), 4u);
    // Two of the four motor steps are done when B takes the mark, hence 00:02; the two rounds
    // before Escape bring the disc to 00:04.
    EXPECT_EQ(Texte(65, 25, 14), "Marque à 00:02");
    EXPECT_TRUE(EcranContient("Position du disque : 00:04"));
}

TEST_F(DetectorView, TheSpaceBarStartsAndStopsTheMotor) {
    Ouvre("disc = disc.pgm");
    Run({ToucheCaractere(' '), ToucheCaractere(' ')});
    EXPECT_EQ(bench.CallsOf("lumo7MoteurPositifN").size(), 2u);  // the two rounds between the keys
}

TEST_F(DetectorView, TheCcdCounterShowsFromTheStartWithT) {
    Ouvre("disc = disc.pgm\nccd-wait = 3");
    // Passing true shows the counter without pressing t.
    Run({}, true);
    EXPECT_EQ(Texte(65, 23, 8), "CCD    3");
}

TEST_F(DetectorView, ArrowsShowAndHideTheStatusLine) {
    Ouvre("disc = disc.pgm");
    // The status line is on the screen from the start, as the first view test shows; the down
    // arrow removes it.
    Run({ToucheEtendue(console::scan::kBas)});
    EXPECT_FALSE(EcranContient("Phases kms"));
}

// ---- Automatic diagnostic ----

class Diagnostic : public BancDiag {
protected:
    Diagnostic() {
        jeu.Lecture.X = "50";
        jeu.Lecture.Y = "35";
        jeu.Lecture.Z = "60";
    }
    void Run() {
        // The check ends on a screen that waits for a key, so a single one is enough.
        ecran.PushWaited(ToucheCaractere(' '));
        diag::DiagnosticAutomatique(banc, jeu);
    }
    diag::TJeuDiag jeu;
};

TEST_F(Diagnostic, AWorkingClockGivesBothValuesAndTheVerdict) {
    struct Case {
        long long unite;
        long long pas;  // clock readings a hundredth once calibrated
        const char* periode;
        const char* tempsPas;
        const char* verdict;
        int couleur;
        bool tropLent;
    };
    // One reading per hundredth of a second makes a step last 10.0 ms; with a unit of 100 it lasts
    // a hundred times longer, 1000.0 ms, and the message that this PC is too slow is added. The
    // very large count in the first case rounds the step down to 0.0.
    const Case cases[] = {
        {1, 1000000000, "  0.0", "  0.0", "Le fonctionnement de LUMO SEPT est possible avec ce PC", console::kVertClair,
         false},
        {1, 1, "  0.0", " 10.0", "L'horloge du LUMO SEPT doit être modifiée ou ce PC accéléré...", console::kRougeClair,
         false},
        {100, 1, "  0.0", "1000.0", "L'horloge du LUMO SEPT doit être modifiée ou ce PC accéléré...",
         console::kRougeClair, true},
    };
    for (const Case& c : cases) {
        Ouvre("position = 500\nclock-half-period = 2", true, c.unite);
        temps_horloge.Rythme(c.pas);
        Run();
        EXPECT_EQ(ecran.Line(13), std::string("  La période entre les tops d'horloge LUMO SEPT est :") + c.periode + " ms");
        EXPECT_EQ(ecran.Line(14), std::string("  Le temps nécessaire à la lecture d'un pas est de    :") + c.tempsPas + " ms");
        EXPECT_EQ(ecran.Line(16), std::string("  ") + c.verdict);
        EXPECT_EQ(ecran.Cellule(3, 16).Texte, c.couleur);
        EXPECT_EQ(EcranContient("Ce PC ne peut fonctionner avec LUMO SEPT ou doit être accéléré..."), c.tropLent);
        EXPECT_TRUE(EcranContient("Contrôle de l'horloge LUMO SEPT terminé"));
        EXPECT_EQ(ecran.Line(7), "  PHASE 1.....");
        EXPECT_EQ(ecran.Line(8), "  PHASE 2.....");
        const std::vector<std::string> lectures = bench.CallsOf("lumo7LireDisque");
        // The step time is taken over 1000 disc readings. Each has 30 cells, half the number of
        // the detector view, but starts with the same skip counts.
        ASSERT_EQ(lectures.size(), 1000u);
        EXPECT_EQ(lectures[0].rfind("lumo7LireDisque(30, [50,1 12,1 12,1 12,1 12,1 23,1 2,1 3,1", 0), 0u) << lectures[0];
        ecran = ConsoleScript();
    }
}

TEST_F(Diagnostic, AClockAbsentOrStuckIsNotSeen) {
    // 100000 key bytes read: the port calls stay out of the log.
    for (const std::string scenario : {"clock = absent", "clock = stuck"}) {
        Ouvre(scenario + "\nlog-ports = no", true);
        Run();
        EXPECT_EQ(ecran.Line(13), "  Le programme ne voit pas l'horloge du LUMO SEPT") << scenario;
        EXPECT_EQ(ecran.Line(14), "  Vérifiez les connexions et qu'il y a bien un DISQUE en place") << scenario;
        // Without a clock the check stops after its first phase and never reads the disc.
        EXPECT_TRUE(bench.CallsOf("lumo7LireDisque").empty());
        EXPECT_EQ(ecran.Line(8), "");  // no phase 2
        ecran = ConsoleScript();
    }
}

TEST_F(Diagnostic, OnTheCardLinkTheCheckTextNamesThePower) {
    OuvreCarte();
    Run();
    EXPECT_EQ(ecran.Line(13), "  Le programme ne voit pas l'horloge du LUMO SEPT");
    // The first line is the same as with the library, but the advice differs: here it names the
    // power instead of the disc.
    EXPECT_EQ(ecran.Line(14), "  Vérifiez les connexions et que l'appareil est sous tension");
}

}  // namespace
}  // namespace karvelon::testing::test_TestsMateriel
