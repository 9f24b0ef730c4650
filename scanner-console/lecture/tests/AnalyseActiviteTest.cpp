/*
 * Tests how the activity trace, 24 sensors by 1440 columns, becomes periods. The steps are a
 * threshold giving 0 or 255, a first pass that measures bands and yields a reference start, a
 * second pass that follows the band near that reference, the typical width, the class of each
 * column, and the periods made from the classes. The steps share one TTablesLecture, so a test can
 * begin at any of them by filling its table by hand. Columns and sensors count from 1, bytes from
 * 0.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scanner-console/lecture/AnalyseActivite.h"

namespace karvelon::lecture {
namespace {

using console::TPeriodeActivite;
using TColonne = std::array<std::uint8_t, kCapteurs>;

// A column with the sensors first to last (1 to 24) of each run marked.
TColonne Capteurs(const std::vector<std::pair<int, int>>& bandes) {
    TColonne colonne{};
    for (const auto& [premier, dernier] : bandes)
        for (int capteur = premier; capteur <= dernier; ++capteur)
            colonne[static_cast<std::size_t>(capteur - 1)] = 255;
    return colonne;
}

// '_' means no disc type. D and T keep the defaults of the struct, on which the class limits in
// the period test depend.
TParametresAnalyse Parametres(char u = '_', int p = 0, int s = 2) {
    TParametresAnalyse parametres;
    parametres.U = u;
    parametres.P = p;
    parametres.S = s;
    return parametres;
}

TEST(MesureBande, ColumnCases) {
    struct Case {
        std::string what;
        std::vector<std::pair<int, int>> marques;
        int depart;
        TModeMesure mode;
        TCritereBande critere;
        TBande attendue;
    };
    // The values are the reference start, its tolerance, E and the narrowest width, then whether
    // one clear sensor may be bridged. 12 with a tolerance of 24 accepts a band wherever it
    // starts; 6 with 3 stops after sensor 9.
    const TCritereBande recherche{12, 24, 0, 3, true, 0};
    const TCritereBande rechercheSansPont{12, 24, 0, 3, false, 0};
    const TCritereBande suivi{6, 3, 0, 3, false, 0};
    // Only the previous width differs below: 10 allows widening across a gap, 5 is under the 6
    // needed for it, and 12 fails for lack of marks above the gap.
    TCritereBande apresLarge = suivi;
    apresLarge.LargeurPrecedente = 10;
    TCritereBande apresEtroite = suivi;
    apresEtroite.LargeurPrecedente = 5;
    TCritereBande apresTresLarge = suivi;
    apresTresLarge.LargeurPrecedente = 12;
    // Each case expects the first sensor and the width, or {} for no band. Sensors 4 to 14 across
    // the clear 9 give {4, 11}; marks on 20 to 24 give {20, 3}, because the band ends at 22.
    const Case cases[] = {
        {"band touching sensor 1, pass 1", {{1, 8}}, 1, TModeMesure::Recherche, recherche, {}},
        {"band touching sensor 1, pass 2", {{1, 8}}, 1, TModeMesure::Suivi, suivi, {}},
        {"one clear sensor bridged", {{4, 8}, {10, 14}}, 1, TModeMesure::Recherche, recherche, {4, 11}},
        {"two bands without bridge: the first", {{4, 8}, {10, 14}}, 1, TModeMesure::Recherche, rechercheSansPont,
         {4, 5}},
        {"two bands without bridge: the wider", {{4, 6}, {8, 14}}, 1, TModeMesure::Recherche, rechercheSansPont,
         {8, 7}},
        {"two clear sensors are not bridged", {{4, 6}, {9, 15}}, 1, TModeMesure::Recherche, recherche, {9, 7}},
        {"narrower than the minimum", {{5, 6}}, 1, TModeMesure::Recherche, recherche, {}},
        {"sensor 23 is never part of a band", {{20, 24}}, 1, TModeMesure::Recherche, recherche, {20, 3}},
        {"mode 2 widened to the previous width", {{5, 8}, {10, 11}}, 1, TModeMesure::Suivi, apresLarge, {5, 10}},
        {"mode 2 after a column narrower than 6", {{5, 8}, {10, 11}}, 1, TModeMesure::Suivi, apresEtroite, {5, 4}},
        {"mode 2: too few marks above to widen", {{5, 7}, {9, 9}}, 1, TModeMesure::Suivi, apresTresLarge, {5, 3}},
        {"mode 2 stops beyond ref + tol", {{12, 18}}, 1, TModeMesure::Suivi, suivi, {}},
        {"mode 2 from its search start", {{5, 12}}, 7, TModeMesure::Suivi, suivi, {7, 6}},
        {"far from the reference", {{15, 20}}, 1, TModeMesure::Recherche, TCritereBande{5, 3, 0, 3, true, 0}, {}},
        {"E widens the tolerance", {{9, 14}}, 1, TModeMesure::Recherche, TCritereBande{5, 3, 1, 3, true, 0}, {9, 6}},
        {"no mark", {}, 1, TModeMesure::Recherche, recherche, {}},
    };
    for (const Case& c : cases) {
        const TColonne colonne = Capteurs(c.marques);
        EXPECT_EQ(MesureBande(std::span<const std::uint8_t, kCapteurs>(colonne), c.depart, c.mode, c.critere),
                  c.attendue)
            << c.what;
    }
}

class Tables : public ::testing::Test {
protected:
    TTablesLecture tables{false};

    // Marks sensors first to last in the columns [from, to].
    void Bande(int from, int to, int premier, int dernier) {
        for (int colonne = from; colonne <= to; ++colonne)
            for (int capteur = premier; capteur <= dernier; ++capteur)
                tables.Activite.At(colonne, static_cast<std::size_t>(capteur - 1)) = 255;
    }
    void Largeurs(int from, int to, int largeur) {
        for (int colonne = from; colonne <= to; ++colonne)
            tables.Largeurs.At(colonne, 0) = static_cast<std::uint8_t>(largeur);
    }
    int Largeur(int colonne) const { return tables.Largeurs.At(colonne, 0); }
    // The second pass writes the start of the band over the byte of sensor 24, which is free for
    // it since bands stop before sensor 23.
    int Debut(int colonne) const { return tables.Activite.At(colonne, kCapteurs - 1); }
};

TEST_F(Tables, ThresholdCommonOrByColumn) {
    for (int capteur = 0; capteur < kCapteurs; ++capteur) {
        tables.Activite.At(1, static_cast<std::size_t>(capteur)) = static_cast<std::uint8_t>(10 * capteur);
        tables.Activite.At(2, static_cast<std::size_t>(capteur)) = static_cast<std::uint8_t>(10 * capteur);
    }
    // Copied before the first call, because the threshold is applied in place.
    TTablesLecture parColonne(false);
    parColonne.Activite = tables.Activite;
    SeuilleActivite(tables.Activite, 100, false);
    // By column: ((0 + 230) / 2 + 100) / 2 = 107.
    SeuilleActivite(parColonne.Activite, 100, true);
    for (int capteur = 0; capteur < kCapteurs; ++capteur) {
        const auto octet = static_cast<std::size_t>(capteur);
        // Strictly above: with 100, the sensor reading exactly 100 is cleared. By column, (115 +
        // 100) / 2 is cut to 107, so 110 is the first value kept.
        EXPECT_EQ(tables.Activite.At(1, octet), 10 * capteur > 100 ? 255 : 0) << capteur;
        EXPECT_EQ(parColonne.Activite.At(2, octet), 10 * capteur > 107 ? 255 : 0) << capteur;
    }
    EXPECT_EQ(tables.Activite.At(3, 0), 0);
}

TEST_F(Tables, ReferenceStartOfTheFirstPass) {
    EXPECT_EQ(PremierePasse(tables, Parametres()), 1);  // no band
    Bande(10, 10, 5, 9);
    Bande(20, 20, 6, 10);
    // (1 + 5 + 6) / 2 = 6, where the starts alone give 5.
    EXPECT_EQ(PremierePasse(tables, Parametres()), 6);
    EXPECT_EQ(Largeur(10), 5);
    EXPECT_EQ(Largeur(11), 0);
}

TEST_F(Tables, ABandTouchingSensor1IsNoneInBothPasses) {
    Bande(1, kColonnes, 1, 10);
    const int reference = PremierePasse(tables, Parametres());
    EXPECT_EQ(reference, 1);
    SecondePasse(tables, reference, Parametres());
    for (const int colonne : {1, 700, kColonnes})
        EXPECT_EQ(Largeur(colonne), 0) << colonne;
}

TEST_F(Tables, TheSecondPassFollowsTheBandAndStartsAgainAfter120Columns) {
    Bande(1, 50, 13, 20);
    Bande(100, 100, 10, 20);  // 49 columns after the last band: searched from sensor 12
    Bande(300, 300, 10, 20);  // 199 columns after: from ref - 3 again
    SecondePasse(tables, 12, Parametres('V'));
    EXPECT_EQ(Largeur(1), 8);
    EXPECT_EQ(Debut(1), 13);
    // Sensors 10 and 11 are marked too but lie below the search start, leaving 12 to 20, 9 wide.
    // At column 300 the search starts from 12 - 3 = 9 and takes 10 to 20, 11 wide.
    EXPECT_EQ(Largeur(100), 9);
    EXPECT_EQ(Debut(100), 12);
    EXPECT_EQ(Largeur(300), 11);
    EXPECT_EQ(Debut(300), 10);
    EXPECT_EQ(Largeur(60), 0);
    EXPECT_EQ(Debut(60), 0);
}

TEST_F(Tables, PaintedForDisplay) {
    Bande(10, 10, 5, 9);
    TParametresAnalyse parametres = Parametres();
    parametres.PeintBandes = true;
    const int reference = PremierePasse(tables, parametres);
    EXPECT_EQ(tables.Activite.At(10, 4), 100);
    // The second pass has to find the band again in a column the first one has painted, so the 100
    // must still count as a mark. Sensor 4, outside the band, gets the background of 50.
    SecondePasse(tables, reference, parametres);
    EXPECT_EQ(tables.Activite.At(10, 3), 50);
    EXPECT_EQ(tables.Activite.At(10, 4), 125);  // 15 x 5 + 50
    EXPECT_EQ(tables.Activite.At(11, 4), 50);
}

TEST_F(Tables, TypicalWidth) {
    struct Case {
        std::string what;
        std::vector<std::pair<int, int>> parLargeur;  // columns, width
        char u;
        int attendue;
    };
    // The answer is the smallest width that covers enough of the columns with a band, 90 % for V
    // and 95 % for '_'. Of 100 columns, 91 have width 9, enough for V; '_' goes on to 11, where 91
    // + 5 = 96. The result is kept between 9 and 12.
    const Case cases[] = {
        {"no band", {}, '_', 12},
        {"one width", {{100, 10}}, 'V', 10},
        {"90 %", {{91, 9}, {5, 11}, {4, 12}}, 'V', 9},
        {"95 % without disc type", {{91, 9}, {5, 11}, {4, 12}}, '_', 11},
        {"at least 9", {{100, 4}}, '_', 9},
        {"at most 12", {{100, 20}}, '_', 12},
    };
    for (const Case& c : cases) {
        tables.Largeurs = TLargeurs();
        int colonne = 1;
        for (const auto& [nombre, largeur] : c.parLargeur) {
            Largeurs(colonne, colonne + nombre - 1, largeur);
            colonne += nombre;
        }
        EXPECT_EQ(LargeurType(tables, Parametres(c.u)), c.attendue) << c.what;
    }
}

// A period holds its class (C driving, D availability, T work), its first minute and the minute
// after its last, with 1440 as the highest end. The minute is column - P, brought back into the
// turn: columns 101 to 120 with P = 5 give 96 to 116, and column 1430 with P = -30 gives 1460 -
// 1440 = 20.
TEST_F(Tables, ClassesAndPeriods) {
    struct Run {
        int from;
        int to;
        int largeur;
    };
    struct Case {
        std::string what;
        std::vector<Run> runs;
        int p;
        // Work after driving that lasts less than S minutes becomes driving but stays a period of
        // its own: two minutes turn to C with S = 3 and stay T with S = 2.
        int s;
        std::vector<TPeriodeActivite> attendues;
    };
    // d = 10: availability up to 4, work up to 7, driving up to 13.
    const Case cases[] = {
        {"one availability column in driving", {{101, 110, 10}, {111, 111, 4}, {112, 120, 10}}, 0, 2,
         {{'C', '0', 101, 121}}},
        {"one work column after availability, before driving", {{101, 110, 4}, {111, 111, 6}, {112, 120, 10}}, 0, 2,
         {{'D', '0', 101, 112}, {'C', '0', 112, 121}}},
        {"too wide at the start of the turn", {{1, 20, 20}, {21, 40, 10}}, 0, 2, {{'C', '0', 21, 41}}},
        {"too wide after work", {{101, 110, 6}, {111, 120, 20}}, 0, 2, {{'T', '0', 101, 121}}},
        {"two minutes of work after driving, S = 3", {{101, 130, 10}, {131, 132, 6}}, 0, 3,
         {{'C', '0', 101, 131}, {'C', '0', 131, 133}}},
        {"two minutes of work after driving, S = 2", {{101, 130, 10}, {131, 132, 6}}, 0, 2,
         {{'C', '0', 101, 131}, {'T', '0', 131, 133}}},
        {"one minute of work at the end of the turn", {{1400, 1438, 10}, {1439, 1440, 6}}, 0, 2,
         {{'C', '0', 1400, 1439}, {'C', '0', 1439, 1440}}},
        {"band from the first column", {{1, 10, 10}}, 0, 2, {{'C', '0', 0, 11}}},
        {"P = 5", {{101, 120, 10}}, 5, 2, {{'C', '0', 96, 116}}},
        {"P = -30 reads the end of the turn", {{1430, 1440, 10}}, -30, 2, {{'C', '0', 20, 31}}},
        // Columns 1 to 30 show the minutes 1411 to 1440.
        {"P = 30", {{1, 40, 10}}, 30, 2, {{'C', '0', 0, 11}, {'C', '0', 1411, 1440}}},
        {"P beyond 30 is bounded", {{1, 40, 10}}, 100, 2, {{'C', '0', 0, 11}, {'C', '0', 1411, 1440}}},
        {"no band", {}, 0, 2, {{'C', '0', 0, 0}}},
    };
    for (const Case& c : cases) {
        tables.Largeurs = TLargeurs();
        for (const Run& run : c.runs)
            Largeurs(run.from, run.to, run.largeur);
        const TParametresAnalyse parametres = Parametres('_', c.p, c.s);
        // Classe turns the widths into classes, so it has to run before the periods are read from
        // them.
        Classe(tables, 10, parametres);
        EXPECT_EQ(PeriodesDesClasses(tables, parametres), c.attendues) << c.what;
    }
}

TEST_F(Tables, ClassLimitsFromTheRatios) {
    struct Case {
        double d;
        double t;
        int largeur;
        int classe;
    };
    // Limits for a typical width of 10: availability up to round(10 x D - 0.1), work up to
    // round(10 x T - 0.1), driving up to round(10 / T), or 10 x 1.1 when T is 0. Taking off 0.1
    // brings 7.5 down to 7.4, so that work ends at 7 and not at 8.
    const Case cases[] = {
        {0.4, 0.75, 4, kClasseDisponibilite},  // round(10 x 0.4 - 0.1) = 4
        {0.4, 0.75, 5, kClasseTravail},
        {0.4, 0.75, 7, kClasseTravail},        // round(7.4)
        {0.4, 0.75, 8, kClasseConduite},
        {0.4, 0.75, 13, kClasseConduite},      // round(13.33)
        {0.45, 0.75, 4, kClasseDisponibilite},  // round(4.4)
        {0.4, 0.0, 11, kClasseConduite},       // round(10 x 1.1)
        {0.4, 0.0, 12, kClasseAucune},         // wider, after nothing
        {0.4, 0.75, 2, kClasseAucune},         // below the minimum
    };
    for (const Case& c : cases) {
        tables.Largeurs = TLargeurs();
        Largeurs(1, 1, c.largeur);
        TParametresAnalyse parametres = Parametres();
        parametres.D = c.d;
        parametres.T = c.t;
        Classe(tables, 10, parametres);
        EXPECT_EQ(tables.Classes.At(1, 0), c.classe) << c.d << " " << c.t << " " << c.largeur;
    }
}

}  // namespace
}  // namespace karvelon::lecture
