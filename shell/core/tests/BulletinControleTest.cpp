/*
 * Checks the texts that the control reports are filled with: standard bulletin parameters, place,
 * roadside check form, control act, and the odometer and last download dates taken from stored
 * readings. Tests on plain source structures run without a control; the others open one through
 * the global fixture and add recaps or readings to it. The label and list callbacks answer with
 * the requested name, so an expected value shows which caption was chosen. The reading tests build
 * card and vehicle unit files in memory, store them as text and have them decoded.
 */
#include "shell/core/uBulletinControle.h"

#include <gtest/gtest.h>

#include <map>
#include <span>

#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "shell/core/tests/GlobalFixture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_BulletinControleTest {
namespace {

// Each label's caption is its name in brackets; the lists hold "<list>#<index>".
std::string Libelle(std::string_view nom) { return "[" + std::string(nom) + "]"; }
// The list is 72 items long because the highest index asked for below is 71, the ListBoxBDCCE
// entry of T0203 once the settings are on.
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
            // PV wins when an entry sets both flags; with neither, the text is empty and no
            // follow-up is expected.
            recap.SetPVouAF(r.ProcesVerbal ? "PV" : r.AmendeForfaitaire ? "AF" : "");
            recap.SetImmobilisation(r.Immobilisation);
        }
        return c;
    }
    // An absent parameter gives a marker text instead of an empty one, so an expected empty text
    // also proves that the parameter is there.
    std::string Standard(const TControle* c, const std::string& nom) {
        return ParametresBulletinStandard(c, "lieu", Libelle).Valeur(nom).value_or("<none>");
    }
};

TEST_F(BulletinControleTest, ConsignationSumsTheRecapsAndListsTheSheetsLastFirst) {
    // The deposits add up to 90 + 0 + 45 = 135. Sheet numbers come from the last recap to the
    // first, 7 then 12, and the recap without a number is passed over.
    TControle& c = Avec({{90, "12"}, {0, ""}, {45, "7"}});
    EXPECT_EQ(Standard(&c, "Consignation"), "[LabelConsignation]: 135[LabelDevise] ([Labelvoirquittance] N°7 N°12 )");
    c.GetrRecapInfraction()[0]->SetConsignation(TCurrency::FromFloat(90.5));
    c.GetrRecapInfraction()[0]->SetNumeroFeuillet("");
    c.GetrRecapInfraction()[2]->SetNumeroFeuillet("");
    EXPECT_EQ(Standard(&c, "Consignation"), "[LabelConsignation]: 135.5[LabelDevise]");
    // A zero total gives an empty text rather than a zero amount, the same as no control at all.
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
    // The third case has two recaps: the first gives the PV, the second the AF and the
    // immobilisation. Both follow-ups appear, joined by a slash, and one immobilised recap is
    // enough for Immo.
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
        // The changes are dropped before the control is closed, so the next case opens its own
        // control with its own recaps.
        module_->Controle().DiscardChanges();
        module_->Controle().Deactivate();
    }
}

TEST_F(BulletinControleTest, StandardParametersInOrderWithThePlaceAndTheComputedOnesLast) {
    const TParametresRapport p = ParametresBulletinStandard(nullptr, "lieu", Libelle);
    // The total is 59: labels at 0 to 41, the place at 42, eleven more up to 53, then the five
    // computed ones at 54 to 58. Adding a label shifts the later positions checked below.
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
    // Edition 0 starts with the type's list text, edition 2 leaves it out. Type 2 adds Aire,
    // Commune and Departement, type 3 Commune, Voie and Departement, type 1 nothing more. With
    // communeAireLieu the three names are joined by commas, and the two cases give the same text
    // although edition and type differ.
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
    // List indexes do not follow the key numbers: T1101 takes 33, T1201 takes 34 and T1102 takes
    // 45. The last four names must be absent while both settings are off.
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
    // A value of one space is enough for the parameter to appear; without a value it was left out
    // just above.
    s.DerniereLectureTachy = " ";
    EXPECT_EQ(valeur(ParametresFicheControle(s, Libelle, Liste), "downloadingTime"), " ");
}

TEST(BulletinControle, ControlActTextsAndUtcByTheWorkstation) {
    TSourceActeControle s;
    // By default UTC is present but empty, while CorpsControle is left out until it has a text.
    // Line numbers are padded to two digits, so Texte1 reads LabelSLigne01AKT and Texte81 reads
    // LabelSLigne81AKT.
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

namespace kt = karvelon::testing;

// A driver card used in two vehicles: A on 28 November 2006 from 06:00 to 17:00 (odometer 100000 to
// 100250), B on the 29th at the same hours (200000 to 200300), card withdrawn outside; downloaded
// last on 1 December 15:30.
kt::ByteVector CarteDeuxVehicules() {
    kt::CardFileContent contenu = kt::TypicalCardContent(kt::CardKind::Driver);
    contenu.activity.days.clear();
    contenu.vehicles.clear();
    contenu.places.clear();
    for (int jour : {28, 29}) {
        kt::CardDailyRecord day;
        day.date = EncodeDate(2006, 11, jour);
        day.presenceCounter = static_cast<std::uint16_t>(jour);
        // The last argument is the minute of the day: 360 is 06:00, 600 is 10:00, 660 is 11:00 and
        // 1020 is 17:00. The first and last changes carry the flag for a withdrawn card, and 360
        // and 1020 must match the hours of the vehicle uses below.
        day.changes = {kt::ActivityChange(0, false, true, 0, 0), kt::ActivityChange(0, false, false, 3, 360),
                       kt::ActivityChange(0, false, false, 2, 600), kt::ActivityChange(0, false, false, 3, 660),
                       kt::ActivityChange(0, false, true, 0, 1020)};
        contenu.activity.days.push_back(day);
    }
    contenu.vehicles.push_back({100000, 100250, EncodeDateTime(2006, 11, 28, 6, 0), EncodeDateTime(2006, 11, 28, 17, 0),
                                0x11, "AA-111-AA", 1});
    contenu.vehicles.push_back({200000, 200300, EncodeDateTime(2006, 11, 29, 6, 0), EncodeDateTime(2006, 11, 29, 17, 0),
                                0x11, "BB-222-BB", 2});
    return kt::MakeCardFile(contenu).Build();
}

// Stored readings decoded through the holders' links.
class LecturesBulletinTest : public karvelon::testing::GlobalTest {
protected:
    LecturesBulletinTest() {
        InstallLinkZemBold();
        manager.AddLien().Setsource(&source);
        analyse.SetzemSourceManager(&manager);
    }
    // Undoes the constructor's set-up while the members still exist: the analysis lets go of the
    // manager, and the link factory is cleared so that later tests do not decode through it.
    ~LecturesBulletinTest() override {
        analyse.SetzemSourceManager(nullptr);
        SetControlableLinkFactory({});
    }
    // Stores a reading the way the model holds it, as Base64 text with its source type. The tests
    // use CC for a driver card and TT for a vehicle unit.
    static void Lecture(TControlable& titulaire, const char* type, const kt::ByteVector& octets) {
        TLecture& lecture = titulaire.GetrLecture().AddNew();
        lecture.SetSourceType(type);
        lecture.SetDataBinary(EncodeBase64(std::span<const std::uint8_t>(octets)));
    }

    // Members are destroyed in reverse order, so the source outlives the manager that points to
    // it, and the manager outlives the analysis.
    TzemSource1bFile source;
    TzemSourceManager manager;
    TzemAnalyse analyse;
    TControle& controle = OuvreControle();
};

TEST_F(LecturesBulletinTest, TheOdometerIsTheOldestRecordOfTheLastActivityInTheControlPeriod) {
    EXPECT_EQ(KmsConducteur(controle, &analyse), 0);  // no driver
    Lecture(controle.GetrConducteur().AddNew(), "CC", CarteDeuxVehicules());
    controle.GetrConducteur().AddNew();  // a second driver is not read
    controle.SetLieuType(3);  // on the road: the period ends at the control
    struct Cas {
        TDateTime debut, fin;
        int kms;
    };
    // The expected values are odometers at the start of a use, 100000 or 200000, not the 100250
    // and 200300 at its end. Zero means that no activity of the card falls in the period.
    const Cas cas[] = {
        {EncodeDateTime(2006, 11, 28, 0, 0), EncodeDateTime(2006, 11, 28, 12, 0), 100000},
        {EncodeDateTime(2006, 11, 28, 0, 0), EncodeDateTime(2006, 11, 30, 12, 0), 200000},  // B's is the last
        {EncodeDateTime(2006, 11, 28, 0, 0), EncodeDateTime(2006, 11, 29, 5, 0), 100000},   // withdrawn: no context
        {EncodeDateTime(2006, 11, 29, 20, 0), EncodeDateTime(2006, 12, 5, 12, 0), 0},  // local: B ends at 18:00
        {EncodeDateTime(2006, 12, 1, 0, 0), EncodeDateTime(2006, 12, 5, 12, 0), 0},
    };
    for (const Cas& k : cas) {
        controle.SetDebutPeriodeControle(k.debut);
        controle.SetControleDate(k.fin);
        EXPECT_EQ(KmsConducteur(controle, &analyse), k.kms) << FormatDateTimeZem("dd/mm hh:nn", k.debut, CurrentZemFormatSettings());
    }
    // Nothing here calls ChargeLectures: the odometer search has loaded the driver's readings by
    // itself.
    EXPECT_TRUE(controle.GetrConducteur()[0]->GetisLoaded());
}

TEST_F(LecturesBulletinTest, TheLastDownloadsAreTheLatestOfTheHoldersDecodedReadings) {
    TConducteur& conducteur = controle.GetrConducteur().AddNew();
    TVehicule& vehicule = controle.GetrVehicule().AddNew();
    EXPECT_EQ(DateDerniereLectureCarte(conducteur), 0);
    EXPECT_EQ(DateDerniereLectureTachy(vehicule), 0);
    // The newest download comes second, so taking the first or the last reading would fail.
    for (const TDateTime telechargement : {EncodeDateTime(2006, 12, 1, 15, 30), EncodeDateTime(2006, 12, 3, 9, 0),
                                           EncodeDateTime(2006, 11, 2, 8, 0)}) {
        kt::CardFileContent carte = kt::TypicalCardContent(kt::CardKind::Driver);
        carte.lastCardDownload = telechargement;
        Lecture(conducteur, "CC", kt::MakeCardFile(carte).Build());
    }
    Lecture(vehicule, "TT", kt::MakeVuTransfer(kt::TypicalVuContent(EncodeDateTime(2024, 3, 12, 16, 0))).Build());
    ChargeLectures(conducteur, &analyse);
    ChargeLectures(vehicule, &analyse);
    EXPECT_NEAR(DateDerniereLectureCarte(conducteur), EncodeDateTime(2006, 12, 3, 9, 0), 1e-6);
    EXPECT_NEAR(DateDerniereLectureTachy(vehicule), EncodeDateTime(2024, 3, 12, 16, 0), 1e-6);
    EXPECT_EQ(DateDerniereLectureCarte(vehicule), 0);  // a vehicle unit is no card
}

}  // namespace
}  // namespace karvelon::test_BulletinControleTest
