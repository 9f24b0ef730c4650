#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "forms/vehicle/core/uGraphiquesVehicule.h"
#include "tacho/model/zemDates.h"

namespace karvelon::test_GraphiquesVehicule {
namespace {

TEST(SousPageGraphique, TheControlsPageChoosesMonthWeekOrDay) {
    for (const auto [visu, page] : {std::pair{-1, spMois}, std::pair{0, spMois}, std::pair{1, spSemaine},
                                    std::pair{2, spJour}, std::pair{3, spMois}})
        EXPECT_EQ(SousPageGraphique(visu), page) << visu;
}

struct CasDate {
    const char* Nom;
    TDateTime Debut, Fin;
    TDateTime Attendue;
    bool Stockee;
};

class DateAffichageTest : public ::testing::TestWithParam<CasDate> {};

TEST_P(DateAffichageTest, TheLastActivityGivesTheDate) {
    const CasDate& cas = GetParam();
    const TDateAffichage date = DateAffichageVehicule(cas.Debut, cas.Fin);
    EXPECT_DOUBLE_EQ(date.Date, cas.Attendue);
    EXPECT_EQ(date.Stockee, cas.Stockee);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, DateAffichageTest,
    ::testing::Values(CasDate{"Fin", EncodeDate(2024, 3, 10), EncodeDate(2024, 3, 11), EncodeDate(2024, 3, 11), true},
                      // an open activity runs to the far future: its start
                      CasDate{"FinApres2500", EncodeDate(2024, 3, 10), EncodeDate(2600, 1, 1), EncodeDate(2024, 3, 10), true},
                      CasDate{"Avant2000", EncodeDate(1999, 12, 30), EncodeDate(1999, 12, 31), EncodeDate(1999, 12, 31), false},
                      CasDate{"SansActivite", 0, 0, 0, false}),
    [](const ::testing::TestParamInfo<CasDate>& info) { return info.param.Nom; });

struct CasPlage {
    const char* Nom;
    const char* Min;
    const char* Max;
    std::optional<std::pair<int, int>> Attendue;
};

class PlageVitesseTest : public ::testing::TestWithParam<CasPlage> {};

TEST_P(PlageVitesseTest, OnlyTwoIntegersInOrderAreTaken) {
    const CasPlage& cas = GetParam();
    const std::optional<TPlageVitesse> plage = PlageVitesseSaisie(cas.Min, cas.Max);
    ASSERT_EQ(plage.has_value(), cas.Attendue.has_value());
    if (plage) {
        EXPECT_EQ(plage->Min, cas.Attendue->first);
        EXPECT_EQ(plage->Max, cas.Attendue->second);
    }
}

INSTANTIATE_TEST_SUITE_P(Plages, PlageVitesseTest,
                         ::testing::Values(CasPlage{"Initiale", "  0", "110", std::pair{0, 110}},
                                           CasPlage{"ZeroQuatreVingtDix", "0", "90", std::pair{0, 90}},
                                           CasPlage{"Inversee", "120", "100", std::nullopt},
                                           CasPlage{"Egale", "90", "90", std::nullopt},
                                           CasPlage{"Lettres", "abc", "90", std::nullopt},
                                           CasPlage{"Vide", "   ", "90", std::nullopt},
                                           CasPlage{"MasqueIncomplet", "1_", "90", std::nullopt}),
                         [](const ::testing::TestParamInfo<CasPlage>& info) { return info.param.Nom; });

TEST(BoutonsZoomVitesse, EightHalvingsFromADayDisablePlusAndDoublingBackDisablesMinus) {
    double amplitude = 1;
    EXPECT_FALSE(BoutonsZoomVitesse(amplitude).Moins);
    EXPECT_TRUE(BoutonsZoomVitesse(amplitude).Plus);
    for (int i = 1; i <= 8; ++i) {
        amplitude /= 2;
        EXPECT_EQ(BoutonsZoomVitesse(amplitude).Plus, i < 8) << i;
        EXPECT_TRUE(BoutonsZoomVitesse(amplitude).Moins) << i;
    }
    for (int i = 1; i <= 8; ++i) {
        amplitude *= 2;
        EXPECT_TRUE(BoutonsZoomVitesse(amplitude).Plus) << i;
        EXPECT_EQ(BoutonsZoomVitesse(amplitude).Moins, i < 8) << i;
    }
}

}  // namespace
}  // namespace karvelon::test_GraphiquesVehicule
