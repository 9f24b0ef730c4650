#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanner-console/lecture/AnalyseTraces.h"

namespace karvelon::lecture {
namespace {

using console::TPeriodeActivite;

constexpr std::uint8_t kSombre = 40;
constexpr std::uint8_t kClair = 200;

TEST(CompteKm, CountsAndWindowValues) {
    struct Case {
        std::string what;
        int traits[3];
        int max30[3];
        double k;
        bool quatreKm;
        TCompteKm attendu;
    };
    const Case cases[] = {
        // The two highest, 12 and 11: round(11.5) = 12, halves to even.
        {"K 1.2", {10, 12, 11}, {3, 5, 4}, 1.2, false, {12, 4}},
        {"K 1.0, ties in pixel order", {7, 7, 7}, {2, 3, 9}, 1.0, false, {7, 2}},
        {"pixel 1 above pixel 3", {11, 12, 10}, {4, 5, 9}, 0.95, false, {12, 4}},
        {"pixel 3 not below pixel 1", {10, 12, 10}, {4, 5, 9}, 0.95, false, {11, 7}},
        {"four kilometre pixels", {10, 12, 11}, {4, 6, 5}, 0.95, true, {11, 5}},
        {"no stroke", {0, 0, 0}, {0, 0, 0}, 1.2, false, {0, 0}},
    };
    for (const Case& c : cases) {
        const TTraits pixels[3] = {{c.traits[0], c.max30[0], 0}, {c.traits[1], c.max30[1], 0},
                                   {c.traits[2], c.max30[2], 0}};
        EXPECT_EQ(CompteKm(pixels, c.k, c.quatreKm), c.attendu) << c.what;
    }
}

TEST(SeuilPixel, DarkPeakAndBrightLevel) {
    TTableTrace table;
    for (int colonne = 1; colonne <= kColonnes; ++colonne)
        table.At(colonne, 1) = kSombre;
    // Few bright columns: the brightest 3 % reach the dark peak, the threshold is its bin's top.
    for (int colonne = 100; colonne < 110; ++colonne)
        table.At(colonne, 1) = kClair;
    EXPECT_EQ(SeuilPixel(table, 1), (TSeuilPixel{40, 45, 45}));
    // Many: the midpoint between dark and bright.
    for (int colonne = 100; colonne < 400; ++colonne)
        table.At(colonne, 1) = kClair;
    EXPECT_EQ(SeuilPixel(table, 1), (TSeuilPixel{40, 205, 123}));
}

// A trace table dark everywhere, with one-column strokes on pixels 1 to 3.
class Traces : public ::testing::Test {
protected:
    TTablesLecture tables{false};

    void SetUp() override {
        for (int colonne = 1; colonne <= kColonnes; ++colonne)
            for (std::size_t octet = 0; octet < 4; ++octet) {
                tables.Km.At(colonne, octet) = kSombre;
                tables.QuatreS.At(colonne, octet) = kSombre;
            }
    }
    static void Traits(TTableTrace& table, const std::vector<int>& pixels, const std::vector<int>& colonnes) {
        for (const int pixel : pixels)
            for (const int colonne : colonnes)
                table.At(colonne, static_cast<std::size_t>(pixel)) = kClair;
    }
    static std::vector<int> Suite(int from, int count, int step) {
        std::vector<int> colonnes;
        for (int i = 0; i < count; ++i)
            colonnes.push_back(from + i * step);
        return colonnes;
    }
};

TEST_F(Traces, KilometresOfDrivingPeriods) {
    Traits(tables.Km, {1, 2, 3}, Suite(110, 10, 5));  // 10 strokes inside the first period
    Traits(tables.Km, {1, 2, 3}, {163});              // just after it, before the next one
    Traits(tables.Km, {1, 2, 3}, {300});              // in a work period
    std::vector<TPeriodeActivite> periodes = {
        {'C', '0', 100, 160}, {'C', '0', 165, 200}, {'T', '0', 200, 400}, {'C', '0', 400, 450}};
    TParametresAnalyse parametres;
    AnalyseTraces(tables, periodes, parametres);
    EXPECT_EQ(periodes[0].Km, 55);  // 11 strokes
    EXPECT_EQ(periodes[0].Valeur4S2, 6);  // 6 strokes in 30 columns
    EXPECT_EQ(periodes[1].Km, 0);   // the stroke at 163 was counted once
    EXPECT_EQ(periodes[1].Valeur4S2, 0);
    EXPECT_EQ(periodes[2].Km, 0);
    EXPECT_EQ(periodes[3].Km, 0);
}

TEST_F(Traces, AStrokeLeftOfTheNextWindowStart) {
    Traits(tables.Km, {1, 2, 3}, {163});
    std::vector<TPeriodeActivite> periodes = {{'C', '0', 100, 150}, {'C', '0', 165, 200}};
    AnalyseTraces(tables, periodes, TParametresAnalyse());
    EXPECT_EQ(periodes[0].Km, 0);
    EXPECT_EQ(periodes[1].Km, 5);  // 160 to 204
}

TEST_F(Traces, TheOffsetMovesTheWindowsIntoTheMargins) {
    Traits(tables.Km, {1, 2, 3}, {1438, 3});
    struct Case {
        int p;
        int debut;
        int fin;
        int km;
    };
    // Column c shows minute c - P; the margins hold the other end of the turn.
    const Case cases[] = {
        {0, 0, 20, 5},        // columns 0 to 24: the window starts at P
        {-30, 20, 40, 10},    // -15 to 14
        {-30, 0, 20, 0},      // -30 to -11
        {30, 0, 20, 0},       // 30 to 54
        {30, 1400, 1440, 10}, // 1425 to 1470
        {-200, 20, 40, 10},   // bounded to -30
    };
    for (const Case& c : cases) {
        TTablesLecture copie(false);
        copie.Km = tables.Km;
        std::vector<TPeriodeActivite> periodes = {{'C', '0', c.debut, c.fin}};
        TParametresAnalyse parametres;
        parametres.P = c.p;
        AnalyseTraces(copie, periodes, parametres);
        EXPECT_EQ(periodes[0].Km, c.km) << c.p << " " << c.debut;
    }
}

TEST_F(Traces, FourSValuesByUnits) {
    // Pixel 1 marked over 250 columns, pixel 2 over 200, pixel 3 over 10 and 10 single strokes.
    Traits(tables.QuatreS, {1}, Suite(100, 250, 1));
    Traits(tables.QuatreS, {2}, Suite(100, 200, 1));
    Traits(tables.QuatreS, {3}, Suite(100, 10, 1));
    Traits(tables.QuatreS, {3}, Suite(400, 10, 10));
    struct Case {
        int unites;
        int valeur1;
        int valeur2;
    };
    const Case cases[] = {
        {1, 10, 0},   // strokes of pixels 3 and 1; wide areas are not strokes
        {2, 2, 25},   // (250 + 200) / 2 = 225
        {3, 11, 99},  // strokes of pixel 3, 225 capped
        {4, 11, 99},
    };
    for (const Case& c : cases) {
        TTablesLecture copie(false);
        copie.QuatreS = tables.QuatreS;
        std::vector<TPeriodeActivite> periodes = {{'T', '0', 100, 500}};
        TParametresAnalyse parametres;
        parametres.Unites = c.unites;
        AnalyseTraces(copie, periodes, parametres);
        EXPECT_EQ(periodes[0].Valeur4S1, c.valeur1) << c.unites;
        EXPECT_EQ(periodes[0].Valeur4S2, c.valeur2) << c.unites;
    }
}

TEST_F(Traces, CountedStrokesLitInTheFullResolutionTraces) {
    TTablesLecture completes(true);
    completes.Km = tables.Km;
    Traits(completes.Km, {1, 2, 3}, {120});
    std::vector<TPeriodeActivite> periodes = {{'C', '0', 100, 160}};
    TParametresAnalyse parametres;
    parametres.MarqueTraits = true;
    AnalyseTraces(completes, periodes, parametres);
    EXPECT_EQ(periodes[0].Km, 5);
    EXPECT_EQ(completes.Trace1->At(120, 17), 255);  // trace 1 pixel 18
    EXPECT_EQ(completes.Trace1->At(120, 19), 255);  // trace 1 pixel 20
    EXPECT_EQ(completes.Trace2->At(120, 1), 255);   // trace 2 pixel 2
    EXPECT_EQ(completes.Trace1->At(121, 17), 0);
}

}  // namespace
}  // namespace karvelon::lecture
