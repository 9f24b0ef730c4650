#include <gtest/gtest.h>

#include "forms/driver/core/uReglesActivites.h"

namespace karvelon::test_ReglesActivites {
namespace {

TEST(ReglesActivitesTest, TheSourceTypeChoosesThePanel) {
    struct Cas {
        const char* source;
        TPanneauLecture panneau;
    };
    for (const Cas& cas : {Cas{"CF", TPanneauLecture::Carte}, Cas{"C", TPanneauLecture::Carte},
                           Cas{"MV", TPanneauLecture::Manuel}, Cas{"MR", TPanneauLecture::Manuel},
                           Cas{"4A", TPanneauLecture::Manuel}, Cas{"DI", TPanneauLecture::Manuel},
                           Cas{"IR", TPanneauLecture::Manuel}, Cas{"TF", TPanneauLecture::Aucun},
                           Cas{"", TPanneauLecture::Aucun}, Cas{"EF", TPanneauLecture::Aucun}}) {
        SCOPED_TRACE(cas.source);
        EXPECT_EQ(PanneauLecture(cas.source), cas.panneau);
    }
}

TEST(ReglesActivitesTest, TheManualChartSpansTheDaysOfTheReadingBothCounted) {
    const TDateTime jour = EncodeDate(2024, 2, 28);
    EXPECT_EQ(FenetreSaisie(jour + 0.3, jour + 0.9).Jours, 1);
    EXPECT_EQ(FenetreSaisie(jour + 0.3, jour + 0.9).Jour, jour);
    EXPECT_EQ(FenetreSaisie(jour + 0.9, jour + 2.1).Jours, 3);  // across 29 February
    EXPECT_EQ(FenetreSaisie(jour + 0.5, jour).Jours, 1);
}

TEST(ReglesActivitesTest, ManualAndDiscEntriesAreEditedAgain) {
    struct Cas {
        const char* source;
        std::optional<std::string> code;
    };
    for (const Cas& cas : {Cas{"MV", "MV"}, Cas{"mr", "MR"}, Cas{"4a", "4A"}, Cas{"4S", "4S"}, Cas{"DI", "DI2"},
                           Cas{"di", "DI2"}, Cas{"CF", std::nullopt}, Cas{"TF", std::nullopt},
                           Cas{"DI2", std::nullopt}}) {
        SCOPED_TRACE(cas.source);
        EXPECT_EQ(CodeResaisie(cas.source), cas.code);
    }
    EXPECT_TRUE(EstFichierCarte("cf"));
    EXPECT_FALSE(EstFichierCarte("CFX"));
}

TEST(ReglesActivitesTest, TheDiscWarningComesAbove49Readings) {
    EXPECT_FALSE(AlerteNombreDisques(true, 49));
    EXPECT_TRUE(AlerteNombreDisques(true, 50));
    EXPECT_FALSE(AlerteNombreDisques(false, 50));
}

}  // namespace
}  // namespace karvelon::test_ReglesActivites
