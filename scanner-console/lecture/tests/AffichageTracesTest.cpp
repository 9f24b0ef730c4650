/*
 * Tests the trace display through scripted keys and the pictures it draws. The fixture gives the
 * display a scripted console and a factory whose window writes a PGM picture into a temporary
 * folder. That window copies its picture whenever a key is read, so a test can look at each moment
 * of a stage. Prepare comes first, and the keys are queued before Montre, which returns once one
 * of them ends the stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "scanner-console/lecture/AffichageTraces.h"
#include "scanner-console/testing/ConsoleScript.h"

namespace karvelon::lecture {
namespace {

using console::ToucheCaractere;
using console::ToucheEtendue;
namespace scan = console::scan;

// The file window, with the picture as it stood at each key read.
class FenetreVue : public TFenetrePgm {
public:
    using TFenetrePgm::TFenetrePgm;
    // One entry per key read, taken before the key acts: vues[0] is the first drawing and vues[n]
    // shows the effect of n keys.
    std::vector<std::string> vues;

    console::TTouche LitTouche() override {
        vues.push_back(Pgm());
        return TFenetrePgm::LitTouche();
    }
};

// The grey at a point of a picture file of the window.
int Gris(const std::string& pgm, int x, int y) {
    const std::string entete = "P5\n640 320\n255\n";
    // One byte per point, row after row, behind the header. The cast keeps greys above 127
    // positive where char is signed.
    return static_cast<unsigned char>(pgm.at(entete.size() + static_cast<std::size_t>(y * kLargeurFenetre + x)));
}

class Affichage : public ::testing::Test {
protected:
    karvelon::testing::TempFolder folder;
    testing::ConsoleScript console;
    // Not owned: the window belongs to the unique_ptr handed to the display, and this stays null
    // until the factory first runs.
    FenetreVue* fenetre = nullptr;
    int ouvertures = 0;
    TAffichageTraces affichage{console, [this](const std::string& dossier) {
                                   ++ouvertures;
                                   // The name is simply appended, so the folder given to Prepare
                                   // has to end with a separator.
                                   auto vue = std::make_unique<FenetreVue>(console, dossier + "QXTRACE.PGM",
                                                                           kLargeurFenetre, kHauteurFenetre);
                                   fenetre = vue.get();
                                   return vue;
                               }};
    TTablesLecture tables{false};

    void Keys(const std::vector<console::TTouche>& keys) {
        for (const console::TTouche& key : keys)
            console.PushWaited(key);
    }
};

TEST_F(Affichage, PaletteGreysAndTheirSteps) {
    affichage.Prepare(folder.Path(), false, -1);
    Keys({ToucheCaractere('x')});
    affichage.Montre(TEtapeAffichage::Lecture, tables);
    for (int j = 0; j < 16; ++j)
        EXPECT_EQ(fenetre->Gris(j), 16 * j) << j;
    // The step starts at 16 and each of these keys moves it by 1: 16 + 3 - 1 = 18. The q then ends
    // the stage.
    Keys({ToucheCaractere('+'), ToucheCaractere('+'), ToucheCaractere('+'), ToucheCaractere('-'),
          ToucheCaractere('q')});
    affichage.Montre(TEtapeAffichage::Seuillage, tables);
    EXPECT_EQ(affichage.PasPalette(), 18);
    EXPECT_EQ(fenetre->Gris(2), 36);
    EXPECT_EQ(fenetre->Gris(15), 255);  // 270, at most white
    EXPECT_EQ(ouvertures, 1);           // kept open between the stages
    EXPECT_EQ(fenetre->Indice(8, 10), 0);  // the window cleared by the last key
}

TEST_F(Affichage, ThreeStripsAndTheTimeScale) {
    tables.Activite.At(1, 0) = 255;     // sensor 1, column 1
    tables.Activite.At(481, 23) = 100;  // sensor 24, column 481: strip 2
    tables.Activite.At(1440, 5) = 40;
    tables.Km.At(2, 1) = 160;           // kilometre pixel 1
    tables.QuatreS.At(3, 3) = 255;      // 4S pixel 4
    affichage.Prepare(folder.Path(), true, -1);
    Keys({ToucheCaractere('x')});
    affichage.Montre(TEtapeAffichage::Lecture, tables);
    ASSERT_EQ(fenetre->vues.size(), 1u);
    const std::string& vue = fenetre->vues[0];
    struct Point {
        int x;
        int y;
        int gris;
    };
    // Column c stands at x = 8 + (c - 1) % 480, and the strips start at rows 10, 110 and 210. The
    // entry is 15 - value / 16 in whole numbers and the grey 16 times that: 100 gives 15 - 6 = 9,
    // grey 144.
    const Point points[] = {
        {8, 10, 0},                 // 255: entry 0
        {9, 10, 240},               // 0: entry 15
        {8, 110 + 23, 16 * 9},      // 100: entry 9
        {487, 215, 16 * 13},        // 40: entry 13
        {9, 36, 16 * 5},            // 160
        {10, 44, 0},                // 4S pixel 4, two rows below the kilometre rows
        {8, 100, 240},              // the scale line
        {68, 103, 240},             // a tick at 60 columns
        {23, 102, 240},             // a dot at 15
        {23, 103, 0},
        {487, 300, 240},
        {488, 300, 0},
        {8, 34, 0},                 // between the traces
    };
    for (const Point& p : points)
        EXPECT_EQ(Gris(vue, p.x, p.y), p.gris) << p.x << "," << p.y;
    EXPECT_EQ(folder.ReadFile("QXTRACE.PGM").size(), vue.size());
}

TEST_F(Affichage, TheCursorWrapsAndShowsItsColumn) {
    tables.Activite.At(1440, 0) = 200;
    tables.Activite.At(1426, 0) = 100;
    affichage.Prepare(folder.Path(), false, -1);
    // The cursor starts on 1 and Ctrl moves it by 15: 1440, 1, 16, 1, then 1 - 15 wraps to 1426,
    // then 1427 and 1426 again. The x ends the stage, so eight keys give eight views.
    Keys({ToucheEtendue(scan::kGauche), ToucheEtendue(scan::kDroite), ToucheEtendue(scan::kCtrlDroite),
          ToucheEtendue(scan::kCtrlGauche), ToucheEtendue(scan::kCtrlGauche), ToucheEtendue(scan::kDroite),
          ToucheEtendue(scan::kGauche), ToucheCaractere('x')});
    affichage.Montre(TEtapeAffichage::Lecture, tables);
    EXPECT_EQ(affichage.Curseur(), 1426);
    ASSERT_EQ(fenetre->vues.size(), 8u);
    // After the first key the cursor stands on 1440: a profile of 200 / 2 on sensor 1's row.
    EXPECT_EQ(Gris(fenetre->vues[1], 500 + 100, 10), 240);
    EXPECT_EQ(Gris(fenetre->vues[1], 500 + 101, 10), 0);
    EXPECT_EQ(Gris(fenetre->vues[1], 487, 210 + kLigneEchelle + 6), 240);  // its mark
    EXPECT_EQ(Gris(fenetre->vues[0], 487, 210 + kLigneEchelle + 6), 0);
    EXPECT_EQ(Gris(fenetre->vues[2], 500 + 1, 10), 0);  // column 1: nothing
    EXPECT_EQ(Gris(fenetre->vues[7], 500 + 50, 10), 240);
}

TEST_F(Affichage, TheDisplayThresholdReducesTheFullResolutionTraces) {
    TTablesLecture completes(true);
    completes.Trace1->At(1, 0) = 100;
    completes.Trace1->At(1, 1) = 30;
    completes.Trace2->At(1, 19) = 51;
    struct Case {
        int seuil;
        int pixel1;
        int pixel2;
        int trace2;
    };
    // A threshold of -1 shows the values as read; the others turn what lies above them into 255
    // and the rest into 0, so 51 passes 50 and 30 does not. Trace 2 follows the 20 rows of trace
    // 1, which puts its byte 19 on row 39.
    for (const Case& c : {Case{-1, 100, 30, 51}, Case{50, 255, 0, 255}, Case{0, 255, 255, 255}}) {
        affichage.Prepare(folder.Path(), false, c.seuil);
        EXPECT_EQ(affichage.Valeur(completes, kLigneKm, 1), c.pixel1) << c.seuil;
        EXPECT_EQ(affichage.Valeur(completes, kLigneKm + 1, 1), c.pixel2) << c.seuil;
        EXPECT_EQ(affichage.Valeur(completes, kLigneKm + 39, 1), c.trace2) << c.seuil;
    }
    EXPECT_EQ(affichage.Valeur(completes, kLigneKm + 40, 1), -1);  // no 4S trace
}

TEST_F(Affichage, EscapeDuringTheDrawingEndsTheStage) {
    affichage.Prepare(folder.Path(), false, -1);
    // Push stands for a key already typed while the drawing goes on, PushWaited for one that comes
    // only when the display waits.
    console.Push(ToucheCaractere(console::kEchap));
    affichage.Montre(TEtapeAffichage::Lecture, tables);
    EXPECT_EQ(fenetre->vues.size(), 1u);  // Escape read, no key waited for
    EXPECT_EQ(console.KeysLeft(), 0u);
    // Another key typed while drawing is the first key after it.
    console.Push(ToucheEtendue(scan::kDroite));
    Keys({ToucheCaractere('x')});
    affichage.Montre(TEtapeAffichage::Lecture, tables);
    EXPECT_EQ(affichage.Curseur(), 2);
    EXPECT_EQ(fenetre->vues.size(), 3u);
    EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(Affichage, AWindowThatCannotBeOpenedSkipsTheDisplay) {
    affichage.Prepare(folder.File("missing") + "/", false, -1);
    // This Enter answers the error message. Nothing is queued for the second stage, which
    // therefore must not read a key.
    console.PushText("\r");
    affichage.Montre(TEtapeAffichage::Lecture, tables);
    EXPECT_EQ(console.Line(24), "Erreur d'initialisation du graphique");
    EXPECT_EQ(console.KeysLeft(), 0u);
    affichage.Montre(TEtapeAffichage::Seuillage, tables);  // asks nothing more
    affichage.Ferme();
    EXPECT_TRUE(fenetre->vues.empty());
}

}  // namespace
}  // namespace karvelon::lecture
