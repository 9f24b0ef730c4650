#include <gtest/gtest.h>

#include <string>

#include "forms/vehicle/core/uLecturesVehicule.h"
#include "tacho/model/zemDates.h"

namespace karvelon::test_LecturesVehicule {
namespace {

struct CasTouche {
    const char* Nom;
    int Page;
    char Lettre;
    bool Ctrl, Alt, Shift, Raccourcis;
    const char* Bouton;
};

class ToucheTest : public ::testing::TestWithParam<CasTouche> {};

TEST_P(ToucheTest, TheKeyPressesThePrintButtonOfItsListOnly) {
    const CasTouche& cas = GetParam();
    EXPECT_EQ(BoutonRaccourciLecture(cas.Page, cas.Lettre, cas.Ctrl, cas.Alt, cas.Shift, cas.Raccourcis), cas.Bouton);
}

INSTANTIATE_TEST_SUITE_P(
    Touches, ToucheTest,
    ::testing::Values(CasTouche{"CtrlHEvenements", plEvenements, 'H', true, false, false, true, "BitBtnImprimerEvenements"},
                      CasTouche{"CtrlMinusculeEvenements", plEvenements, 'h', true, false, false, true,
                                "BitBtnImprimerEvenements"},
                      CasTouche{"CtrlOListes", plListes, 'O', true, false, false, true, "BitBtnImprimerListe"},
                      CasTouche{"CtrlHSurListes", plListes, 'H', true, false, false, true, ""},
                      CasTouche{"CtrlOSurEvenements", plEvenements, 'O', true, false, false, true, ""},
                      CasTouche{"CtrlHIdentification", plIdentification, 'H', true, false, false, true, ""},
                      CasTouche{"SansCtrl", plEvenements, 'H', false, false, false, true, ""},
                      CasTouche{"AltH", plEvenements, 'H', false, true, false, true, ""},
                      CasTouche{"CtrlAltH", plEvenements, 'H', true, true, false, true, ""},
                      CasTouche{"CtrlShiftH", plEvenements, 'H', true, false, true, true, ""},
                      CasTouche{"SansRaccourcis", plEvenements, 'H', true, false, false, false, ""}),
    [](const ::testing::TestParamInfo<CasTouche>& info) { return info.param.Nom; });

TEST(NomFichierSourceVehicule, TheRegistrationIsPaddedOrCutToSixteenWithBlanksMadeUnderscores) {
    EXPECT_EQ(NomFichierSourceVehicule("AB-123-CD", "42"), "AB-123-CD_______42.V1B");
    EXPECT_EQ(NomFichierSourceVehicule("AB 123 CD", "0"), "AB_123_CD_______0.V1B");
    EXPECT_EQ(NomFichierSourceVehicule("ABCDEFGHIJKLMNOPQRS", "99999998"), "ABCDEFGHIJKLMNOP99999998.V1B");
    EXPECT_EQ(NomFichierSourceVehicule("", "7"), "________________7.V1B");
}

TEST(PeriodeDecoupageExport, RunsFromThirtyDaysBeforeTheStartToTwoDaysAfterTheEnd) {
    const TPeriodeDecoupage periode =
        PeriodeDecoupageExport(EncodeDateTime(2024, 3, 10, 6, 30, 0, 0), EncodeDateTime(2024, 3, 12, 18, 0, 0, 0));
    EXPECT_TRUE(SameDateTime(periode.Debut, EncodeDateTime(2024, 2, 9, 6, 30, 0, 0)));
    EXPECT_TRUE(SameDateTime(periode.Fin, EncodeDateTime(2024, 3, 14, 18, 0, 0, 0)));
}

}  // namespace
}  // namespace karvelon::test_LecturesVehicule
