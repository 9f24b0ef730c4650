/*
 * Checks how the activity periods read from a disc are reduced to the ones to be written.
 * PeriodesAEcrire gets periods and parameters and returns the periods kept, the start minute used
 * and whether some were left over; MasqueTypeDisque and PeriodeEcrite are tested on their own, for
 * the masking by disc type and the speed value of a written period. Periods are built with short
 * helpers and compared whole, so a wrong letter, day or minute fails the case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanner-console/lecture/Fusion.h"

namespace karvelon::lecture {
namespace {

using console::TPeriodeActivite;
using TPeriodes = std::vector<TPeriodeActivite>;

TPeriodeActivite P(char lettre, std::int32_t debut, std::int32_t fin, char jour = '0') {
    // The members after the end keep their defaults; a test that depends on distances or 4S values
    // sets them itself.
    return {lettre, jour, debut, fin};
}

// Periods of five minutes from minute 0, driving and work in turn.
TPeriodes Alternees(int nombre) {
    TPeriodes periodes;
    // Neighbours differ in letter, so nothing merges and as many periods are due as were put in.
    // Even 200 of them end at minute 1000, short of midnight.
    for (int i = 0; i < nombre; ++i)
        periodes.push_back(P(i % 2 == 0 ? 'C' : 'T', 5 * i, 5 * i + 5));
    return periodes;
}

TEST(Fusion, MergingCases) {
    struct Case {
        std::string what;
        TPeriodes periodes;
        TParametresFusion parametres;
        TPeriodes attendues;
        std::int32_t h;
        bool reste;
    };
    TParametresFusion base;
    // Works on a copy of base, so one case's change doesn't reach the cases after it.
    const auto avec = [&base](auto change) {
        TParametresFusion parametres = base;
        change(parametres);
        return parametres;
    };
    const auto h = [&avec](std::int32_t minute) { return avec([minute](TParametresFusion& p) { p.H = minute; }); };
    // Periods before H come in a second pass as day 1, so with H = 360 the driving at 100 is
    // written last. At H = 3000 the start is searched for: the stretch from 1210 over midnight to
    // 340 lasts 230 + 340 = 570 minutes, against 100 between 700 and 800, so 340 is reported as H.
    // An end below its start gets a day added: 20 + 1440 = 1460.
    const Case cases[] = {
        {"H = 0: one pass, day 0", {P('C', 100, 200), P('T', 200, 300)}, base,
         {P('C', 100, 200), P('T', 200, 300)}, 0, false},
        {"H = 360: from 06:00 first, then day 1",
         {P('C', 100, 200), P('T', 400, 500), P('D', 600, 700)}, h(360),
         {P('T', 400, 500), P('D', 600, 700), P('C', 100, 200, '1')}, 360, false},
        {"H = 3000: the start after the longest empty stretch, over midnight",
         {P('C', 340, 600), P('T', 600, 700), P('C', 800, 1210)}, h(3000),
         {P('C', 340, 600), P('T', 600, 700), P('C', 800, 1210)}, 340, false},
        {"a one-minute blip between two driving periods", {P('C', 100, 130), P('C', 130, 131), P('C', 131, 161)},
         base, {P('C', 100, 161)}, 0, false},
        {"short periods absorbed by the one before", {P('C', 100, 103), P('D', 103, 200), P('C', 200, 202)},
         avec([](TParametresFusion& p) { p.S = 5; }), {P('D', 103, 202)}, 0, false},
        {"priority C keeps them", {P('C', 100, 103), P('D', 103, 200), P('C', 200, 202)},
         avec([](TParametresFusion& p) {
             // The driving periods last 3 and 2 minutes, both under S, and would be lost as in the
             // case before if their letter had no priority.
             p.S = 5;
             p.Prioritaire = 'C';
         }),
         {P('C', 100, 103), P('D', 103, 200), P('C', 200, 202)}, 0, false},
        {"a negative S absorbs by its size and keeps all",
         {P('D', 100, 200), P('C', 200, 203), P('D', 300, 302)}, avec([](TParametresFusion& p) { p.S = -5; }),
         {P('D', 100, 203), P('D', 300, 302)}, 0, false},
        {"gaps stop the merging", {P('C', 100, 130), P('C', 131, 161)}, base,
         {P('C', 100, 130), P('C', 131, 161)}, 0, false},
        {"disc type V: a short work period after driving",
         {P('C', 60, 100), P('T', 100, 103), P('D', 103, 200)}, avec([](TParametresFusion& p) { p.U = 'V'; }),
         {P('C', 60, 103), P('D', 103, 200)}, 0, false},
        {"no band: the empty period is not kept", {P('C', 0, 0)}, base, {}, 0, false},
        {"... unless C has priority", {P('C', 0, 0)}, avec([](TParametresFusion& p) { p.Prioritaire = 'C'; }),
         {P('C', 0, 0)}, 0, false},
        {"blank periods are not kept", {P(' ', 0, 100), P('C', 100, 200)}, base, {P('C', 100, 200)}, 0, false},
        {"an end below the start passes midnight", {P('C', 1400, 20)}, base, {P('C', 1400, 1460)}, 0, false},
        // A period written in the first pass stays whole: the second does not take it again.
        {"the period at H is not absorbed twice", {P('C', 300, 360), P('C', 360, 400)}, h(360),
         {P('C', 360, 400), P('C', 300, 360, '1')}, 360, false},
        {"the second pass absorbs up to H", {P('C', 300, 350), P('T', 350, 351), P('C', 351, 360), P(' ', 360, 361)},
         h(360), {P('C', 300, 361, '1')}, 360, false},
        {"R = ATD", {P('D', 0, 100), P('C', 100, 200), P('T', 200, 300), P('C', 300, 400), P('T', 400, 500)},
         avec([](TParametresFusion& p) { p.R = "ATD__"; }),
         {P('-', 0, 100), P('C', 100, 200), P('d', 200, 300), P('C', 300, 400), P('-', 400, 500)}, 0, false},
        {"R = _DR", {P('D', 0, 100), P('T', 100, 200)}, avec([](TParametresFusion& p) { p.R = "_DR__"; }),
         {P('r', 0, 100), P('T', 100, 200)}, 0, false},
        {"R = A without driving", {P('D', 0, 100)}, avec([](TParametresFusion& p) { p.R = "A____"; }),
         {P('-', 0, 100)}, 0, false},
        {"exactly 199", Alternees(199), base, Alternees(199), 0, false},
    };
    for (const Case& c : cases) {
        const TFusion fusion = PeriodesAEcrire(c.periodes, c.parametres);
        EXPECT_EQ(fusion.Gardees, c.attendues) << c.what;
        EXPECT_EQ(fusion.H, c.h) << c.what;
        EXPECT_EQ(fusion.Reste, c.reste) << c.what;
    }
}

TEST(Fusion, At199TheRestIsLeft) {
    struct Case {
        std::string what;
        TPeriodes periodes;
        std::int32_t h;
    };
    // With H = 0 the last period is the 200th of a single pass. With H = 5 the first pass already
    // fills the 199 places from minute 5 on, and the period from 0 to 5 is what remains for the
    // second.
    const Case cases[] = {
        {"a 200th period", Alternees(200), 0},
        {"the second pass left", Alternees(200), 5},
    };
    for (const Case& c : cases) {
        TParametresFusion parametres;
        parametres.H = c.h;
        const TFusion fusion = PeriodesAEcrire(c.periodes, parametres);
        EXPECT_EQ(fusion.Gardees.size(), 199u) << c.what;
        EXPECT_TRUE(fusion.Reste) << c.what;
    }
}

TEST(Fusion, FourSValuesOfAbsorbedPeriods) {
    // The periods touch at 130 and share a letter, so they become one. Their 4S values are
    // crossed, 5 and 10 against 8 and 3, so that 8 and 10 can come from neither period alone: the
    // larger is taken value by value. The sums are 13 both times.
    TPeriodeActivite a = P('C', 100, 130);
    a.Km = 20;
    a.Valeur4S1 = 5;
    a.Valeur4S2 = 10;
    TPeriodeActivite b = P('C', 130, 161);
    b.Km = 25;
    b.Valeur4S1 = 8;
    b.Valeur4S2 = 3;
    TParametresFusion parametres;
    TFusion fusion = PeriodesAEcrire({a, b}, parametres);
    ASSERT_EQ(fusion.Gardees.size(), 1u);
    EXPECT_EQ(fusion.Gardees[0].Km, 45);
    EXPECT_EQ(fusion.Gardees[0].Valeur4S1, 8);  // the larger without a 4S trace
    EXPECT_EQ(fusion.Gardees[0].Valeur4S2, 10);
    parametres.Avec4S = true;
    fusion = PeriodesAEcrire({a, b}, parametres);
    EXPECT_EQ(fusion.Gardees[0].Valeur4S1, 13);  // the sum with one
    EXPECT_EQ(fusion.Gardees[0].Valeur4S2, 13);
}

TEST(Fusion, MaskedPeriods) {
    struct Case {
        std::string what;
        char u;
        TPeriodes periodes;
        std::string lettres;
    };
    // For V the periods at minute 20 are masked, those from 15 to 18 and from 45 to 48 are not. A
    // short masked period takes the letter of a long touching neighbour, the previous one first;
    // the next one is taken by driving but not by work. In the second case the neighbours last 5
    // minutes, too short to lend their letter.
    const Case cases[] = {
        {"alone and short: blanked", 'V', {P('C', 20, 23)}, " "},
        {"short beside short neighbours: blanked", 'V', {P('D', 15, 20), P('T', 20, 23), P('C', 23, 28)}, "D  "},
        {"takes the touching previous letter", 'V', {P('D', 0, 20), P('T', 20, 23), P('C', 23, 50)}, "DDC"},
        {"driving takes the next letter", 'V', {P('C', 20, 23), P('D', 23, 40)}, "DD"},
        {"work does not take the next letter", 'V', {P('T', 20, 23), P('D', 23, 40)}, "TD"},
        {"medium and apart: blanked", 'V', {P('T', 20, 30)}, " "},
        {"medium touching: kept", 'V', {P('T', 20, 30), P('D', 30, 40)}, "TD"},
        {"medium driving: kept", 'V', {P('C', 20, 30)}, "C"},
        {"bounds excluded", 'V', {P('C', 15, 18), P('C', 45, 48)}, "CC"},
        {"above the last bound", 'K', {P('T', 1390, 1393)}, " "},
        {"below the first bound", 'L', {P('T', 5, 8)}, " "},
        {"T masks everything", 'T', {P('T', 500, 503)}, " "},
        {"an unknown letter masks nothing", 'X', {P('T', 20, 23)}, "T"},
    };
    for (const Case& c : cases) {
        TPeriodes periodes = c.periodes;
        // The letters are changed in place, so the test hands over a copy of the constant case.
        MasqueTypeDisque(periodes, c.u);
        std::string lettres;
        for (const TPeriodeActivite& p : periodes)
            lettres += p.Lettre;
        EXPECT_EQ(lettres, c.lettres) << c.what;
    }
}

TEST(Fusion, SpeedValueOfWrittenDrivingPeriods) {
    struct Case {
        char lettre;
        std::int32_t duree;
        bool avec4S;
        std::int32_t valeur;
    };
    const Case cases[] = {
        {'C', 60, false, 6},  // round(60 x 6 / 60)
        {'C', 14, false, 7},  // not longer than 14: unchanged
        {'C', 60, true, 7},
        {'T', 60, false, 7},
    };
    for (const Case& c : cases) {
        TPeriodeActivite periode = P(c.lettre, 100, 100 + c.duree);
        periode.Km = 60;
        // 7 is a value the formula doesn't give here, so an untouched field can be told from a
        // computed one: at 14 minutes the result would be 60 x 6 / 14, about 26.
        periode.Valeur4S1 = 7;
        EXPECT_EQ(PeriodeEcrite(periode, c.avec4S).Valeur4S1, c.valeur) << c.lettre << c.duree << c.avec4S;
    }
}

}  // namespace
}  // namespace karvelon::lecture
