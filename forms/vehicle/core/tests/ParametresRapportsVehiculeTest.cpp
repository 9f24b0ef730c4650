// The parameters of the vehicle reports, from the settings, the workstation, the vehicle and the
// program's texts catalogue.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/vehicle/core/uParametresRapportsVehicule.h"
#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon::test_ParametresRapportsVehicule {
namespace {

std::string Libelle(std::string_view nom) { return GetTextesFormes().Texte(nom); }

std::vector<std::string> Liste(const char* nom) { return GetTextesFormes().Liste(nom); }

TSourceRapportVehicule Source() {
    TSourceRapportVehicule s;
    s.Commun.TitreApplication = "T.O.R.V.A. (V3.05-12)";
    s.Commun.FDCNom = "Police";
    s.Commun.CodeDepartement = "75";
    s.Pays = "France";
    s.Immatriculation = "  AB-123-CD";
    s.VIN = "VF1ABCDEF12345678";
    return s;
}

enum TRapport { Activite, Kilometrage, Anomalies };

TParametresRapport Parametres(TRapport rapport, const TSourceRapportVehicule& s,
                              const TTotauxKilometrage& totaux = {}) {
    if (rapport == Activite)
        return ParametresRapportActiviteVehicule(s, Liste("ListBoxColRAV"), Libelle);
    return ParametresRapportKilometrage(s, rapport == Anomalies, totaux, Liste("ListBoxColRKV"), Libelle);
}

struct CasParametre {
    const char* Nom;
    TRapport Rapport;
    const char* Parametre;
    std::optional<std::string> Valeur;  // nullopt: not set
};

class ParametresTest : public ::testing::TestWithParam<CasParametre> {};

TEST_P(ParametresTest, ValueOfTheDefaultVehicle) {
    const CasParametre& cas = GetParam();
    EXPECT_EQ(Parametres(cas.Rapport, Source()).Valeur(cas.Parametre), cas.Valeur);
}

INSTANTIATE_TEST_SUITE_P(
    Rapports, ParametresTest,
    ::testing::Values(
        // Every report: the common header, the vehicle without its leading blanks.
        CasParametre{"ActiviteControleN", Activite, "ControleN", "Contrôle N°"},
        CasParametre{"ActivitePage", Activite, "Page", "Page N°"},
        CasParametre{"ActiviteVehicule", Activite, "Vehicule", "Véhicule"},
        CasParametre{"ActiviteLigne0", Activite, "Ligne0", "Bulletin n°"},
        CasParametre{"ActiviteCorps", Activite, "CorpsControle", "Police 75"},
        CasParametre{"ActiviteTitreApplication", Activite, "TitreApplication", "T.O.R.V.A. (V3.05-12)"},
        CasParametre{"ActiviteIDVehicule", Activite, "IDVehicule", "AB-123-CD"},
        CasParametre{"KilometrageIDVehicule", Kilometrage, "IDVehicule", "AB-123-CD"},
        CasParametre{"ActivitePays", Activite, "Pays", "France"},
        CasParametre{"AnomaliesPays", Anomalies, "Pays", "France"},
        // The activity report.
        CasParametre{"ActiviteTitre", Activite, "TitreRapportRAV", "Rapport d'activités véhicules"},
        CasParametre{"ActiviteDeuxSemaines", Activite, "ConduiteSur2Semaines", "Conduite sur 2 semaines"},
        CasParametre{"ActiviteVIN", Activite, "VIN", "VIN"},
        CasParametre{"ActiviteCol1", Activite, "Col1", "Date"},
        CasParametre{"ActiviteCol5", Activite, "Col5", "Travail Equip."},
        CasParametre{"ActiviteCol7", Activite, "Col7", "Km"},
        CasParametre{"ActiviteSansCol8", Activite, "Col8", std::nullopt},
        // The mileage report.
        CasParametre{"KilometrageTitre", Kilometrage, "TitreRapportRKV", "Rapport kilomètrages véhicules"},
        CasParametre{"KilometrageEcart", Kilometrage, "EcartKilometrage", "Ecart kilométrage :"},
        CasParametre{"KilometrageConduite", Kilometrage, "ConduiteSansCarte", "Conduite sans carte :"},
        CasParametre{"KilometrageNombre", Kilometrage, "NombreConduiteSansCarte", "Nombre"},
        CasParametre{"KilometrageVIN", Kilometrage, "VIN", "VIN:"},
        CasParametre{"KilometrageVINVehicule", Kilometrage, "VINVehicule", "VF1ABCDEF12345678"},
        CasParametre{"KilometrageCol2", Kilometrage, "Col2", "Date fin"},
        CasParametre{"KilometrageCol5", Kilometrage, "Col5", "Conducteur"},
        CasParametre{"KilometrageUTC", Kilometrage, "UTC", ""},
        CasParametre{"KilometrageSansTotal", Kilometrage, "TotalEcartKm", std::nullopt},
        CasParametre{"KilometrageSansTitreAnomalies", Kilometrage, "TitreRapportRKVA", std::nullopt},
        // The anomaly report.
        CasParametre{"AnomaliesTitre", Anomalies, "TitreRapportRKVA", "Rapport anomalies kilomètrages véhicules"},
        CasParametre{"AnomaliesTitreEcart", Anomalies, "TitreEcartKm", "Ecart kilométrage"},
        CasParametre{"AnomaliesTitreConduite", Anomalies, "TitreCsc", "Conduite sans carte"},
        CasParametre{"AnomaliesTotal", Anomalies, "Total", "Total"},
        CasParametre{"AnomaliesTotalCscNul", Anomalies, "TotalCsc", "-"},
        CasParametre{"AnomaliesSansEcartKilometrage", Anomalies, "EcartKilometrage", std::nullopt}),
    [](const ::testing::TestParamInfo<CasParametre>& info) { return std::string(info.param.Nom); });

TEST(ParametresRapportsVehicule, TheWorkstationsShiftMarksTheDateColumnsInUTC) {
    TSourceRapportVehicule s = Source();
    s.Decalage = true;
    const TParametresRapport activite = Parametres(Activite, s);
    EXPECT_EQ(activite.Valeur("Col1"), "Date (UTC)");
    EXPECT_EQ(activite.Valeur("Col2"), "Conduite");
    for (TRapport rapport : {Kilometrage, Anomalies}) {
        const TParametresRapport p = Parametres(rapport, s);
        EXPECT_EQ(p.Valeur("Col1"), "Date début (UTC)");
        EXPECT_EQ(p.Valeur("Col2"), "Date fin (UTC)");
        EXPECT_EQ(p.Valeur("Col3"), "Km début");
        EXPECT_EQ(p.Valeur("UTC"), "UTC");
    }
}

TEST(ParametresRapportsVehicule, TheVINLineFollowsTheSettingAndTheVINText) {
    TSourceRapportVehicule s = Source();
    for (TRapport rapport : {Activite, Kilometrage, Anomalies})
        EXPECT_EQ(Parametres(rapport, s).Valeur("VinVehic"), "") << rapport;
    s.VINDansRapports = true;
    for (TRapport rapport : {Activite, Kilometrage, Anomalies})
        EXPECT_EQ(Parametres(rapport, s).Valeur("VinVehic"), "VIN: VF1ABCDEF12345678") << rapport;
    // The manual source has no VIN text.
    s.VIN.clear();
    EXPECT_EQ(Parametres(Kilometrage, s).Valeur("VIN"), "");
    EXPECT_EQ(Parametres(Kilometrage, s).Valeur("VinVehic"), "VIN: ");
}

TEST(ParametresRapportsVehicule, TheCountrySettingEmptiesTheApplicationTitleAndNoDepartmentLeavesTheBodyAlone) {
    TSourceRapportVehicule s = Source();
    s.Commun.PaysSet = true;
    s.Commun.CodeDepartement.clear();
    for (TRapport rapport : {Activite, Kilometrage, Anomalies}) {
        EXPECT_EQ(Parametres(rapport, s).Valeur("TitreApplication"), "") << rapport;
        EXPECT_EQ(Parametres(rapport, s).Valeur("CorpsControle"), "Police") << rapport;
    }
}

TEST(ParametresRapportsVehicule, TheAnomalyTotals) {
    const TParametresRapport p = Parametres(Anomalies, Source(), {-35, 85.0 / 1440, 3});
    EXPECT_EQ(p.Valeur("TotalEcartKm"), "-35");
    EXPECT_EQ(p.Valeur("TotalCsc"), "1:25");
    EXPECT_EQ(p.Valeur("NbConduiteSC"), "3");
}

TEST(ParametresRapportsVehicule, LeadingBlanksOnly) {
    EXPECT_EQ(SansBlancsDebut("  AB 12  "), "AB 12  ");
    EXPECT_EQ(SansBlancsDebut("   "), "");
    EXPECT_EQ(SansBlancsDebut(""), "");
}

}  // namespace
}  // namespace karvelon::test_ParametresRapportsVehicule
