/*
 * Tests the rules behind a vehicle form without creating any widget. Two tables drive
 * parameterised suites: one maps radio button tags to a member, a code and a row, the other gives
 * a configuration, an edition and a control with the visibility and enabled state expected. Each
 * table case builds its own inputs, so no state passes between tests. Plain tests cover the
 * lookups that find nothing, the weight lists, the page layout and the texts read from events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "forms/vehicle/core/uReglesVehicule.h"
#include "shell/core/uConfigPays.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemEvents.h"

namespace karvelon::test_ReglesVehicule {
namespace {

// One radio button: its tag and the member, code and row that must come out of it. The tags used
// here follow a base plus 4 per row plus the column, so 1050 is 1000 + 12 * 4 + 2: row 12, column
// 2.
struct CasTag {
    int Tag;
    const char* Attribut;
    const char* Code;
    int Ligne;
};

class TagTest : public ::testing::TestWithParam<CasTag> {};

TEST_P(TagTest, ATagGivesItsRowsAttributeAndItsColumnsCode) {
    const CasTag& cas = GetParam();
    const std::optional<TCibleRadio> cible = CibleTag(cas.Tag);
    // Fatal on purpose: the lines below dereference the optional, which must not happen when it is
    // empty.
    ASSERT_TRUE(cible.has_value());
    EXPECT_EQ(cible->Attribut, cas.Attribut);
    EXPECT_EQ(cible->Code, cas.Code);
    EXPECT_EQ(cible->Ligne, cas.Ligne);
    // The round trip back to the tag also covers the column, which the table does not list: 2022
    // must decode to row 5, column 2 to be rebuilt.
    EXPECT_EQ(TagRadio(*cible->Famille, cible->Ligne, cible->Colonne), cas.Tag);
}

// The code of a column depends on the family: column 2 is NCO for 1050 but NAP for 2022 and 4026,
// and column 1 is NCT for 1005 but NCO for 3001.
INSTANTIATE_TEST_SUITE_P(Familles, TagTest,
                         ::testing::Values(CasTag{1000, "CTFreinage", "COK", 0}, CasTag{1005, "CTEchappement", "NCT", 1},
                                           CasTag{1050, "CTTransparenceFenetres", "NCO", 12},
                                           CasTag{2000, "MDResuDocuments", "COK", 0},
                                           CasTag{2022, "MDDocumentsCertificatConducteur", "NAP", 5},
                                           CasTag{3001, "MDResuCirculation", "NCO", 0},
                                           CasTag{3036, "MDCirculationEtiquette", "COK", 9},
                                           CasTag{4000, "MDResuEquipement", "COK", 0},
                                           CasTag{4026, "MDEquipementVol", "NAP", 6}));

// A plain TEST may reuse the name TagTest because the parameterised cases register as
// Familles/TagTest, so gtest does not see two fixtures in one suite. With 4 tags per row, 1003 is
// row 0, column 3, and 1052 is row 13, just past 1050 in row 12.
TEST(TagTest, TagsOutsideTheRowsOrColumnsStandForNothing) {
    // The fourth column, the row after the last, and the gaps between the families.
    for (int tag : {999, 1003, 1052, 1999, 2024, 3040, 4028, 5000})
        EXPECT_FALSE(CibleTag(tag).has_value()) << tag;
}

// The lookup goes from stored code to column and depends on the family: NCT is column 1 in the
// first family and -1 in the second. An empty text is treated like an unknown code.
TEST(RadioTest, AStoredValueMatchingNoCodeChecksNoColumn) {
    const TFamilleRadio& controle = FamillesRadio()[0];
    const TFamilleRadio& documents = FamillesRadio()[1];
    EXPECT_EQ(ColonneCochee(controle, "NCO"), 2);
    EXPECT_EQ(ColonneCochee(controle, "NCT"), 1);
    EXPECT_EQ(ColonneCochee(documents, "NAP"), 2);
    // A new vehicle's "NCT" on the dangerous-goods rows, an unknown value, nothing.
    EXPECT_EQ(ColonneCochee(documents, "NCT"), -1);
    EXPECT_EQ(ColonneCochee(controle, "XXX"), -1);
    EXPECT_EQ(ColonneCochee(controle, ""), -1);
}

TEST(ComboTest, ThePTACListsPersonsForCoachesAndStarredCategories) {
    EXPECT_TRUE(PTACEnPersonnes("TCP"));
    EXPECT_TRUE(PTACEnPersonnes("C*"));
    EXPECT_FALSE(PTACEnPersonnes("CAM"));
    // Guards against a prefix match: TCP must be the whole category.
    EXPECT_FALSE(PTACEnPersonnes("TCPX"));
    EXPECT_EQ(ItemsPTAC("TCP"), (std::vector<std::string>{"-", "<= 9p", "> 9p"}));
    EXPECT_EQ(ItemsPTAC("CAM").size(), 5u);
    EXPECT_EQ(ItemsPTAC("").front(), "-");
}

// One control under one configuration. Nom ends up in the gtest name, so it must be unique and
// hold only letters and digits.
struct CasDisposition {
    const char* Nom;
    // Changes a default TConfigPays in place, so a case states just the settings that differ.
    std::function<void(TConfigPays&)> Reglage;
    int Edition;
    const char* Controle;
    bool Visible;
    bool Actif;
};

class DispositionTest : public ::testing::TestWithParam<CasDisposition> {};

TEST_P(DispositionTest, TheRowsShowWhatTheSettingsAndTheEditionAskFor) {
    const CasDisposition& cas = GetParam();
    // Built anew for each case, so a setting made by one cannot reach the next.
    TConfigPays config;
    if (cas.Reglage)
        cas.Reglage(config);
    const TEtatDisposition etat = EtatDisposition({config, cas.Edition}, cas.Controle);
    EXPECT_EQ(etat.Visible, cas.Visible);
    EXPECT_EQ(etat.Actif, cas.Actif);
}

// Leaves the configuration as constructed; the cases using it therefore depend on the default
// values of TConfigPays.
const auto kDefaut = [](TConfigPays&) {};
const auto kTypeActivite = [](TConfigPays& c) { c.CP_ActivityTypeForEachVehicle = true; };
const auto kMasquer = [](TConfigPays& c) { c.CP_FormVehicule_MasquerDonnees = true; };

// Many cases come in pairs that change one input: BoldComboBoxPTAC is visible in edition 0 and
// hidden in edition 1. SilhouetteMasqueeEtInactive is the one case expecting a disabled control;
// the others check that hiding a control leaves it enabled. The closing lambda names each case
// after Nom instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Lignes, DispositionTest,
    ::testing::Values(
        CasDisposition{"TypeActiviteCache", kDefaut, 0, "RadioGroupTypeActivite", false, true},
        CasDisposition{"TypeActivite", kTypeActivite, 0, "RadioGroupModeFonctionnement", true, true},
        CasDisposition{"MarqueSansObligation", kTypeActivite, 0, "LabelTypeActiviteOblig", false, true},
        CasDisposition{"MarqueObligatoire",
                       [](TConfigPays& c) {
                           c.CP_ActivityTypeForEachVehicle = true;
                           // Set together with the activity setting: MarqueSansObligation has that
                           // setting alone and expects its mark hidden.
                           c.CP_VehiculeTypeTransportObligatoire = true;
                       },
                       0, "LabelModeFonctionnementOblig", true, true},
        CasDisposition{"PaysObligatoire", kDefaut, 0, "LabelPaysOblig", true, true},
        CasDisposition{"PaysFacultatif", [](TConfigPays& c) { c.CP_VehiculePaysNonObligatoire = true; }, 0,
                       "LabelPaysOblig", false, true},
        CasDisposition{"VIN", [](TConfigPays& c) { c.CP_FormVehicule_VINObligatoire = true; }, 0, "LabelVINOblig", true,
                       true},
        CasDisposition{"Memo", kDefaut, 0, "MemoNbPersonnes", false, true},
        CasDisposition{"Etalonnage", [](TConfigPays& c) { c.CP_FicheVehiculeProchainEtalonnage = true; }, 0,
                       "LabelProchainEtalonnage", true, true},
        CasDisposition{"AnnexeEtImmatriculationEtroite", kDefaut, 0, kImmatriculationEtroite, true, true},
        CasDisposition{"SansAnnexe", [](TConfigPays& c) { c.CP_AffichageBtnAdresseVehi = false; }, 0, "SpeedButton1",
                       false, true},
        CasDisposition{"SilhouetteMasqueeEtInactive", kMasquer, 0, "BoldComboBoxSilhouette", false, false},
        CasDisposition{"RemorquesMasquees", kMasquer, 0, "RadioGroupTypeRemorque", false, true},
        CasDisposition{"MiseEnCirculationRemontee", kMasquer, 0, kMiseEnCirculationRemontee, true, true},
        CasDisposition{"MiseEnCirculationSousSilhouette", kDefaut, 0, kMiseEnCirculationRemontee, false, true},
        CasDisposition{"PTACStandard", kDefaut, 0, "BoldComboBoxPTAC", true, true},
        CasDisposition{"PTACEdition1", kDefaut, 1, "BoldComboBoxPTAC", false, true},
        CasDisposition{"SilhouetteEdition1", kDefaut, 1, "BoldComboBoxSilhouette", false, true},
        CasDisposition{"FenetresEdition1", kDefaut, 1, "RadioButton1050", true, true},
        CasDisposition{"FenetresStandard", kDefaut, 0, "RadioButton1048", false, true},
        CasDisposition{"TicketsStandard", kDefaut, 2, "BoldEditTicketTracteur", false, true},
        CasDisposition{"CategorieGenerique", kDefaut, 1, kCategorieListeGenerique, true, true},
        CasDisposition{"DatesMasquees", kDefaut, 0, kDatesSansMasqueVehicule, false, true},
        CasDisposition{"AucuneLigne", kMasquer, 1, "BoldEditImmatriculation", true, true}),
    [](const ::testing::TestParamInfo<CasDisposition>& info) { return std::string(info.param.Nom); });

// Edition 2 is included to show that the extra 27 belong to edition 1 and not to every edition
// other than 0.
TEST(DispositionTest, TheTechnicalControlGroupIsTallerInEditionOne) {
    EXPECT_EQ(HauteurControleTechnique(1), 345);
    EXPECT_EQ(HauteurControleTechnique(0), 318);
    EXPECT_EQ(HauteurControleTechnique(2), 318);
}

TEST(PageTest, TabStripButtonsAndPanelWidthFollowThePage) {
    struct Cas {
        int Page;
        bool Boutons;
        int Panneau;
    };
    // pvDiagramme separates the two rules: it has neither the buttons nor the panel, so one cannot
    // be derived from the other.
    for (const Cas& cas : {Cas{pvIdentite, false, 92}, Cas{pvControleTechnique, false, 92}, Cas{pvMarchandise, false, 92},
                           Cas{pvActivites, true, 0}, Cas{pvGraphiques, true, 0}, Cas{pvDiagramme, false, 0}}) {
        // The page is streamed because all the pages share one test, and a failure would not
        // otherwise tell which one it was.
        EXPECT_EQ(BoutonsOngletVisibles(cas.Page), cas.Boutons) << cas.Page;
        EXPECT_EQ(LargeurPanneauVehicule(cas.Page), cas.Panneau) << cas.Page;
    }
}

TEST(LectureTest, TheLockAndCalibrationTextsOrASlash) {
    const TEventCompanyLock verrou("Transports Martin", EncodeDate(2026, 1, 1), 0, "1 rue du Port", "1234567890123456", 0x11);
    const TTexteVerrouillage texte = TexteVerrouillage(&verrou);
    EXPECT_EQ(texte.Societe, "Transports Martin(F__1234567890123456)");
    EXPECT_EQ(texte.Adresse, "1 rue du Port");
    // Without a lock both texts are a slash, not empty.
    const TTexteVerrouillage aucun = TexteVerrouillage(nullptr);
    EXPECT_EQ(aucun.Societe, "/");
    EXPECT_EQ(aucun.Adresse, "/");

    // Must be a named local: a temporary would be destroyed at the end of this statement, before
    // the date texts below are produced.
    const FormatSettingsGuard format{TZemFormatSettings{}};
    // Varies the next calibration date alone, so the differing results can come from nothing else.
    const auto etalonnage = [](TDateTime prochain) {
        return TEventVuCalibration(3, EncodeDate(2025, 6, 1), "Atelier", "", "", 0, 0, 0, "", 90, 0, 0, 0, prochain);
    };
    EXPECT_EQ(TexteProchainEtalonnage(nullptr), "/");
    // A TDateTime counts days, so adding 0.5 gives noon, hence 12:00:00 in the expected text.
    const TEventVuCalibration avecDate = etalonnage(EncodeDate(2027, 6, 1) + 0.5);
    // A date of 0 means none and reads the same as having no calibration at all.
    const TEventVuCalibration sansDate = etalonnage(0);
    EXPECT_EQ(TexteProchainEtalonnage(&avecDate), "01/06/2027 12:00:00");
    EXPECT_EQ(TexteProchainEtalonnage(&sansDate), "/");
}

}  // namespace
}  // namespace karvelon::test_ReglesVehicule
