// The parameters of the driver reports, from the settings, the workstation, the driver and the texts.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "forms/driver/core/uParametresRapportsConducteur.h"

namespace karvelon::test_ParametresRapportsConducteurTest {
namespace {

// Each label reads as its own name in brackets.
std::string Libelle(std::string_view nom) { return "[" + std::string(nom) + "]"; }

// Report column n reads entry n - 1 of this list, except that Col2 and Col3 join the first entry
// to the second and the third.
const std::vector<std::string> kColonnes = {"Date", "Début", "Fin",   "Conduite",  "Travail", "Dispo1",
                                            "Dispo2", "Service", "Rep. J", "Amplitude", "Km",     "Nuit"};

// PaysSet stays at its default here, which lets the application title appear; tests change only
// the fields they are about.
TSourceRapportConducteur Source() {
    TSourceRapportConducteur s;
    s.TitreApplication = "T.O.R.V.A. (V3.05-12)";
    s.FDCNom = "Police";
    return s;
}

TEST(ParametresRapportsConducteur, TheCommonTextsTheTitleAndTheControlBody) {
    TSourceRapportConducteur s = Source();
    TParametresRapport p = ParametresCommunsRapportConducteur(s, Libelle);
    const std::map<std::string, std::string> textes = {
        {"ControleN", "[LabelSControleN]"},       {"DateNaissance", "[LabelSDateDeNaissance]"},
        {"Identification", "[LabelRapport_Identification]"}, {"Conducteur", "[LabelRapport_Conducteur]"},
        {"Carte", "[LabelRapport_Carte]"},         {"Nombre", "[LabelRapport_Nombre]"},
        {"Date", "[LabelRapport_Date]"},           {"Page", "[LabelRapport_Page]"},
        {"Vehicule", "[LabelSVehicule]"},          {"Controleur", "[LabelSControleur]"},
        {"DateControle", "[LabelSDateControle]"},  {"Periode", "[LabelSPeriode]"},
        {"Ecart", "[LabelSEcart]"},                {"Ligne0", "[LabelSBulletin]"},
        {"TitreApplication", "T.O.R.V.A. (V3.05-12)"}, {"CorpsControle", "Police"}};
    for (const auto& [nom, texte] : textes)
        EXPECT_EQ(p.Valeur(nom), texte) << nom;
    // Together with the lookups above, the equal size proves that no parameter beyond those in the
    // map is produced.
    EXPECT_EQ(p.Valeurs.size(), textes.size());

    // The source is changed and the parameters are built again, since p holds texts already
    // computed. The title becomes an empty text but stays present, and the department code follows
    // the body's name after a space.
    s.PaysSet = true;
    s.CodeDepartement = "26";
    p = ParametresCommunsRapportConducteur(s, Libelle);
    EXPECT_EQ(p.Valeur("TitreApplication"), "");
    EXPECT_EQ(p.Valeur("CorpsControle"), "Police 26");
}

struct CasService {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores, as GoogleTest requires.
    const char* Nom;
    bool Reglage;
    const char* Reglementation;
    std::vector<int> Types;  // the driver's infringement type codes
    std::string Ligne;
};

class ServiceTest : public ::testing::TestWithParam<CasService> {};

TEST_P(ServiceTest, TheServiceTimeLineTakesTheInfringementOfTheRegulationsType) {
    const CasService& cas = GetParam();
    TSourceRapportConducteur s = Source();
    s.Service26Semaines = cas.Reglage;
    s.Reglementation = cas.Reglementation;
    // The answer repeats the code it was asked for, so the expected line proves which type was
    // looked up and not merely that one was found.
    s.DureeInfraction = [&](int code) -> std::optional<std::string> {
        for (const int type : cas.Types)
            if (type == code)
                return "60:00 (type " + std::to_string(code) + ")";
        return std::nullopt;
    };
    EXPECT_EQ(LigneServiceSemaines(s, Libelle), cas.Ligne);
    // The report carries the same line under InfSvce26Sem. When there is nothing to show, the
    // parameter is present with an empty text.
    EXPECT_EQ(ParametresRapportActivite(s, false, kColonnes, Libelle).Valeur("InfSvce26Sem"), cas.Ligne);
}

// "UE" looks up type 23 and uses the 17 weeks label; the other regulation tried, "AETR", looks up
// type 24 with the 26 weeks label. The first case lists 24 before 23 to show that the driver's own
// order does not matter, and the second that "UE" does not fall back on type 24.
INSTANTIATE_TEST_SUITE_P(
    Lignes, ServiceTest,
    ::testing::Values(
        CasService{"UeWithType23", true, "UE", {24, 23}, "[LabelTpsService17Semaines]60:00 (type 23)"},
        CasService{"UeWithType24Only", true, "UE", {24}, ""},
        CasService{"OtherWithType24", true, "AETR", {23, 24}, "[LabelTpsService26Semaines]60:00 (type 24)"},
        CasService{"None", true, "UE", {}, ""},
        CasService{"SettingOff", false, "UE", {23}, ""}),
    [](const auto& info) { return std::string(info.param.Nom); });

TEST(ParametresRapportsConducteur, TheActivityReportsColumnsTitlesAndCommonTexts) {
    for (const bool decalage : {false, true}) {
        const TParametresRapport p = ParametresRapportActivite(Source(), decalage, kColonnes, Libelle);
        // There is no space before the bracket here, unlike in the infringement report, where the
        // suffix is " (UTC)".
        const std::string utc = decalage ? "(UTC)" : "";
        EXPECT_EQ(p.Valeur("Col2"), "Date Début" + utc);
        EXPECT_EQ(p.Valeur("Col3"), "Date Fin" + utc);
        // No Col1 parameter exists at all, which differs from a column present with an empty text.
        EXPECT_EQ(p.Valeur("Col1"), std::nullopt);
        for (int colonne = 4; colonne <= 12; ++colonne)
            EXPECT_EQ(p.Valeur("Col" + std::to_string(colonne)), kColonnes[static_cast<std::size_t>(colonne - 1)]);
        EXPECT_EQ(p.Valeur("ConduiteSur2Semaines"), "[LabelSConduiteSur2Semaines]");
        EXPECT_EQ(p.Valeur("ColRJ24"), "[LabelSRJ24]");
        EXPECT_EQ(p.Valeur("TitreRapportRAC"), "[LabelRapport_TitreRapportRAC]");
        EXPECT_EQ(p.Valeur("Ligne0"), "[LabelSBulletin]");
    }
    // A translated list too short leaves its missing columns empty.
    const TParametresRapport court = ParametresRapportActivite(Source(), false, {"Jour", "De"}, Libelle);
    // The joining space remains when the third entry is missing: "Jour" + " " + "" gives "Jour ".
    EXPECT_EQ(court.Valeur("Col3"), "Jour ");
    EXPECT_EQ(court.Valeur("Col12"), "");
}

TEST(ParametresRapportsConducteur, TheVehicleDataIsHiddenForACompanyControlOnlyWhenTheSettingAsks) {
    for (int lieuType = 0; lieuType <= 3; ++lieuType) {
        // With the setting on, place types 0 and 1 hide the vehicle data while 2 and 3 show it.
        EXPECT_EQ(MasqueDonneesVehicule(true, lieuType), lieuType <= 1) << lieuType;
        EXPECT_FALSE(MasqueDonneesVehicule(false, lieuType)) << lieuType;
    }
}

}  // namespace
}  // namespace karvelon::test_ParametresRapportsConducteurTest
