#include "shell/core/uBulletinControle.h"

#include <gtest/gtest.h>

#include <map>

#include "model/control/BusinessClassesControle.h"
#include "shell/core/tests/GlobalFixture.h"

namespace karvelon::test_BulletinControleTest {
namespace {

// Each label's caption is its name in brackets; the lists hold "<list>#<index>".
std::string Libelle(std::string_view nom) { return "[" + std::string(nom) + "]"; }
std::vector<std::string> Liste(std::string_view nom) {
    std::vector<std::string> items;
    for (int i = 0; i < 72; ++i)
        items.push_back(std::string(nom) + "#" + std::to_string(i));
    return items;
}

struct Recap {
    double Consignation;
    std::string Feuillet;
    bool ProcesVerbal = false;
    bool AmendeForfaitaire = false;
    bool Immobilisation = false;
};

class BulletinControleTest : public karvelon::testing::GlobalTest {
protected:
    TControle& Avec(const std::vector<Recap>& recaps) {
        TControle& c = OuvreControle();
        for (const Recap& r : recaps) {
            TRecapInfraction& recap = c.GetrRecapInfraction().AddNew();
            recap.SetConsignation(TCurrency::FromFloat(r.Consignation));
            recap.SetNumeroFeuillet(r.Feuillet);
            recap.SetPVouAF(r.ProcesVerbal ? "PV" : r.AmendeForfaitaire ? "AF" : "");
            recap.SetImmobilisation(r.Immobilisation);
        }
        return c;
    }
    std::string Standard(const TControle* c, const std::string& nom) {
        return ParametresBulletinStandard(c, "lieu", Libelle).Valeur(nom).value_or("<none>");
    }
};

TEST_F(BulletinControleTest, ConsignationSumsTheRecapsAndListsTheSheetsLastFirst) {
    TControle& c = Avec({{90, "12"}, {0, ""}, {45, "7"}});
    EXPECT_EQ(Standard(&c, "Consignation"), "[LabelConsignation]: 135[LabelDevise] ([Labelvoirquittance] N°7 N°12 )");
    c.GetrRecapInfraction()[0]->SetConsignation(TCurrency::FromFloat(90.5));
    c.GetrRecapInfraction()[0]->SetNumeroFeuillet("");
    c.GetrRecapInfraction()[2]->SetNumeroFeuillet("");
    EXPECT_EQ(Standard(&c, "Consignation"), "[LabelConsignation]: 135.5[LabelDevise]");
    for (TRecapInfraction* r : c.GetrRecapInfraction())
        r->SetConsignation(TCurrency());
    EXPECT_EQ(Standard(&c, "Consignation"), "");
    EXPECT_EQ(Standard(nullptr, "Consignation"), "");
}

TEST_F(BulletinControleTest, FollowUpAndImmobilisationFromTheRecaps) {
    struct Cas {
        std::vector<Recap> recaps;
        std::string suite;
        std::string immo;
    };
    const Cas cas[] = {
        {{{0, "", true}}, "[LabelProcesVerbal]", ""},
        {{{0, "", false, true}}, "[LabelAmendesForfaitaires]", ""},
        {{{0, "", true}, {0, "", false, true, true}}, "[LabelProcesVerbal]/[LabelAmendesForfaitaires]", "[LabelImmo]"},
        {{{0, ""}}, "", ""},
    };
    for (const Cas& k : cas) {
        TControle& c = Avec(k.recaps);
        EXPECT_EQ(Standard(&c, "SuiteDonneeValue"), k.suite) << k.suite;
        EXPECT_EQ(Standard(&c, "Immo"), k.immo) << k.suite;
        EXPECT_EQ(Standard(&c, "AF"), "");
        EXPECT_EQ(Standard(&c, "PV"), "");
        module_->Controle().DiscardChanges();
        module_->Controle().Deactivate();
    }
}

TEST_F(BulletinControleTest, StandardParametersInOrderWithThePlaceAndTheComputedOnesLast) {
    const TParametresRapport p = ParametresBulletinStandard(nullptr, "lieu", Libelle);
    ASSERT_EQ(p.Valeurs.size(), 42u + 1 + 11 + 5);
    EXPECT_EQ(p.Valeurs[0], std::make_pair(std::string("Titre1"), std::string("[LabelTitre1]")));
    EXPECT_EQ(p.Valeurs[20], std::make_pair(std::string("et"), std::string("[Labelet]")));
    EXPECT_EQ(p.Valeurs[42], std::make_pair(std::string("LieuTXT"), std::string("lieu")));
    EXPECT_EQ(p.Valeurs[53].first, "FormationProfessionnelle");
    EXPECT_EQ(p.Valeurs[54].first, "Immo");
    EXPECT_EQ(p.Valeurs.back().first, "SuiteDonneeValue");
}

TEST(BulletinControle, PlaceTextByEditionPlaceTypeAndSetting) {
    struct Cas {
        int edition, type;
        bool communeAireLieu;
        std::string attendu;
    };
    const Cas cas[] = {
        {0, 2, false, "ListBoxTypeLieu#2AIRE [SLabelCommune] VILLE [SLabelDep] 75"},
        {0, 3, false, "ListBoxTypeLieu#3VILLE [SLabelVoie] A6 [SLabelDep] 75"},
        {0, 1, false, "ListBoxTypeLieu#1"},
        {2, 3, false, "VILLE [SLabelVoie] A6 [SLabelDep] 75"},
        {0, 2, true, "VILLE, AIRE, A6"},
        {2, 3, true, "VILLE, AIRE, A6"},
    };
    for (const Cas& k : cas) {
        TSourceLieu s;
        s.Edition = k.edition;
        s.TypeLieu = k.type;
        s.CommuneAireLieu = k.communeAireLieu;
        s.Commune = "VILLE";
        s.Aire = "AIRE";
        s.Voie = "A6";
        s.Departement = "75";
        EXPECT_EQ(TexteLieu(s, Libelle, Liste), k.attendu) << k.edition << " " << k.type;
    }
}

TEST(BulletinControle, RoadsideCheckFormByVersionAndSettings) {
    TSourceFicheControle s;
    s.HeureVide = "00:00:00";
    s.KmsCond = 123456;
    s.LieuTXT = "lieu";
    const auto valeur = [](const TParametresRapport& p, const char* nom) { return p.Valeur(nom).value_or("<none>"); };
    TParametresRapport p = ParametresFicheControle(s, Libelle, Liste);
    const std::pair<const char*, const char*> t[] = {
        {"BDC_SWI_TITRE1", "ListBoxBDCCE#0"}, {"BDC_SWI_TITRE4", "ListBoxBDCCE#3"}, {"T0101", "ListBoxBDCCE#4"},
        {"T0203", "ListBoxBDCCE#7"},  {"T0505", "ListBoxBDCCE#16"}, {"T1101", "ListBoxBDCCE#33"},
        {"T1102", "ListBoxBDCCE#45"}, {"T1111", "ListBoxBDCCE#54"}, {"T0001", "ListBoxBDCCE#55"},
        {"T0006", "ListBoxBDCCE#60"}, {"T1201", "ListBoxBDCCE#34"}, {"T1801", "ListBoxBDCCE#61"},
        {"T1902", "ListBoxBDCCE#68"}, {"UTC", ""}, {"HeureVide", "00:00:00"}, {"KmsCond", "123456"},
        {"LieuTXT", "lieu"}, {"TypeRemorque", "<none>"}, {"TdownloadingTime", "<none>"},
        {"downloadingTime", "<none>"}, {"LastCardDownload", "<none>"}};
    for (const auto& [nom, attendu] : t)
        EXPECT_EQ(valeur(p, nom), attendu) << nom;
    EXPECT_EQ(p.Valeurs.size(), 2u + 4 + 65 + 2);

    s.CommuneAireLieu = true;
    s.SUI2 = true;
    for (const auto& [type, attendu] : {std::pair{0, "ListBoxTypeRemorque#0"}, {1, "ListBoxTypeRemorque#1"}, {2, ""}}) {
        s.TypeRemorque = type;
        EXPECT_EQ(valeur(ParametresFicheControle(s, Libelle, Liste), "TypeRemorque"), attendu) << type;
    }
    p = ParametresFicheControle(s, Libelle, Liste);
    EXPECT_EQ(valeur(p, "T0203"), "ListBoxBDCCE#71");
    EXPECT_EQ(valeur(p, "TdownloadingTime"), "[LabelSLastDownload]");
    EXPECT_EQ(valeur(p, "TLastCardDownload"), "[LabelSDownloadDate]");
    EXPECT_EQ(valeur(p, "downloadingTime"), "<none>");  // no vehicle
    EXPECT_EQ(valeur(p, "LastCardDownload"), " ");
    s.DerniereLectureTachy = " ";
    EXPECT_EQ(valeur(ParametresFicheControle(s, Libelle, Liste), "downloadingTime"), " ");
}

TEST(BulletinControle, ControlActTextsAndUtcByTheWorkstation) {
    TSourceActeControle s;
    TParametresRapport p = ParametresActeControle(s, Libelle);
    EXPECT_EQ(p.Valeur("UTC"), "");
    EXPECT_EQ(p.Valeur("Titre1"), "[LabelSTitre1]");
    EXPECT_EQ(p.Valeur("Titre2"), "[LabelSTitre2]");
    EXPECT_EQ(p.Valeur("Texte1"), "[LabelSLigne01AKT]");
    EXPECT_EQ(p.Valeur("Texte9"), "[LabelSLigne09AKT]");
    EXPECT_EQ(p.Valeur("Texte81"), "[LabelSLigne81AKT]");
    EXPECT_FALSE(p.Valeur("Texte82"));
    EXPECT_FALSE(p.Valeur("CorpsControle"));
    s.Decalage = true;
    s.CorpsControle = "Police";
    p = ParametresActeControle(s, Libelle);
    EXPECT_EQ(p.Valeur("UTC"), "UTC");
    EXPECT_EQ(p.Valeur("CorpsControle"), "Police");
}

}  // namespace
}  // namespace karvelon::test_BulletinControleTest
