/*
 * Checks, through tables of cases, the rules behind the entry of an infringement: reading
 * durations and numbers, writing a period's length, joining statements and choosing the amount.
 */
#include <gtest/gtest.h>

#include "forms/infringement/core/uSaisieInfractionRegles.h"

namespace karvelon {
namespace {

TEST(LitDureeOuNombre, KindsAndValues) {
    struct Cas {
        const char* texte;
        double valeur;
        int genre;
    };
    // A duration is a fraction of a day: 4:30 gives 4.5 / 24 = 0.1875, and 27:05 goes past 1.
    // Genre is 0 for a duration, 1 for a number and -1 for a refusal, with the value at 0; a
    // trailing space is enough to refuse.
    for (const Cas& c : {Cas{"4:30", 4.5 / 24, 0}, Cas{"0:00", 0, 0}, Cas{"27:05", (27 * 60 + 5) / 1440.0, 0}, Cas{"3", 3, 1},
                         Cas{"-2", -2, 1}, Cas{"4:75", 0, -1}, Cas{"x", 0, -1}, Cas{"", 0, -1}, Cas{"4:", 0, -1},
                         Cas{":30", 0, -1}, Cas{"4:3x", 0, -1}, Cas{"3 ", 0, -1}}) {
        const TDureeOuNombre lu = LitDureeOuNombre(c.texte);
        EXPECT_EQ(lu.Genre, c.genre) << c.texte;
        EXPECT_NEAR(lu.Valeur, c.valeur, 1e-9) << c.texte;
    }
}

TEST(LitValeursSaisies, TypeDataIsTheCommonKind) {
    struct Cas {
        const char* duree;
        const char* norme;
        int typeData;
    };
    // Two readable texts of different kinds give -1, just like unreadable ones.
    for (const Cas& c : {Cas{"4:30", "9:00", 0}, Cas{"4:30", "3", -1}, Cas{"5", "3", 1}, Cas{"x", "y", -1}}) {
        const TValeursSaisies lu = LitValeursSaisies(c.duree, c.norme);
        EXPECT_EQ(lu.TypeData, c.typeData) << c.duree << " " << c.norme;
    }
    const TValeursSaisies lu = LitValeursSaisies("4:30", "9:00");
    EXPECT_NEAR(lu.DureeVal, 4.5 / 24, 1e-9);
    EXPECT_NEAR(lu.NormeVal, 9.0 / 24, 1e-9);
}

TEST(TexteDureePeriode, WholeDaysCountAsHours) {
    const TDateTime debut = EncodeDateTime(2024, 3, 4, 22, 50);
    struct Cas {
        TDateTime duree;
        const char* texte;
    };
    // One day plus 3:05 reads 27:05, not 03:05, and a zero length gives an empty text rather than
    // 00:00.
    for (const Cas& c : {Cas{1 + (3 * 60 + 5) / 1440.0, "27:05"}, Cas{0, ""}, Cas{5 / 1440.0, "00:05"}, Cas{4 + 1 / 24.0, "97:00"},
                         Cas{(9 * 60 + 30) / 1440.0, "09:30"}})
        EXPECT_EQ(TexteDureePeriode(debut, debut + c.duree), c.texte);
}

TEST(JoinConstat, EventsGroupAppendsTheInitialStatement) {
    struct Cas {
        const char* texte;
        const char* initial;
        bool evenements;
        const char* attendu;
    };
    // The separator appears only when both texts are present; outside the events group the initial
    // statement serves only when the text is empty.
    for (const Cas& c : {Cas{"Y", "X", true, "Y - X"}, Cas{"", "X", true, "X"}, Cas{"Y", "", true, "Y"}, Cas{"Y", "X", false, "Y"},
                         Cas{"", "X", false, "X"}, Cas{"", "", false, ""}})
        EXPECT_EQ(JoinConstat(c.texte, c.initial, c.evenements), c.attendu) << c.texte << "|" << c.initial << "|" << c.evenements;
}

TEST(ChoisitMontant, TheTypeAmountWinsOnlyForAManualInfringement) {
    struct Cas {
        bool automatique;
        std::int32_t montantType;
        std::int32_t attendu;
    };
    // A type amount of 0 or -1 counts as none, so 250 stays even for a manual infringement.
    for (const Cas& c : {Cas{true, 120, 250}, Cas{false, 120, 120}, Cas{false, -1, 250}, Cas{false, 0, 250}})
        EXPECT_EQ(ChoisitMontant(c.automatique, c.montantType, 250), c.attendu) << c.automatique << " " << c.montantType;
}

}  // namespace
}  // namespace karvelon
