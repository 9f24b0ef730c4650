/*
 * Checks the rules of the driver form as plain function calls, with no window. The largest group
 * runs one parameterised body over a table: each row builds fresh country settings, asks
 * EtatCreation about one control and compares its visible and enabled state. The remaining tests
 * cover the tab button placement, the 24-hour rest box, the keyboard shortcuts, the repair of a
 * missing country identifier and the active chart view. Several of these loop over a local table
 * and stream the inputs into the failure text, so that a failing row can be told apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/driver/core/uReglesConducteur.h"
#include "model/framework/zemModel.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"

namespace karvelon {
namespace {

// One row of the creation table. Nom becomes the suffix of the test's name, so it has to be unique
// in the table and made of letters, digits or underscores, or GoogleTest rejects the suite.
// Controle is either an object name or one of the k constants that the rules header supplies, and
// both go through the same lookup.
struct CasCreation {
    const char* Nom;
    std::function<void(TConfigPays&)> Reglage;
    int Edition;
    int LieuType;
    const char* Controle;
    bool Visible;
    bool Actif;
};

// Empty on purpose: the fixture does nothing but bind the parameter type that GetParam returns.
class CreationTest : public ::testing::TestWithParam<CasCreation> {};

TEST_P(CreationTest, TheRowsShowWhatTheSettingsAndTheEditionAskFor) {
    const CasCreation& cas = GetParam();
    // A new configuration for each row, so a setting switched on by one row cannot reach the next
    // and rows may be reordered freely.
    TConfigPays config;
    // Calling an empty std::function throws, so a row may leave Reglage empty and still run on the
    // default settings.
    if (cas.Reglage)
        cas.Reglage(config);
    const TEtatCreation etat = EtatCreation({config, cas.Edition, cas.LieuType}, cas.Controle);
    EXPECT_EQ(etat.Visible, cas.Visible);
    EXPECT_EQ(etat.Actif, cas.Actif);
}

// Changes nothing: a row using it states what the default settings give. If a default in
// TConfigPays changes, these rows are the ones that notice.
const auto kDefaut = [](TConfigPays&) {};

// Many rows go in pairs, one with the setting and one without, or the same setting under another
// edition or place type. The principal driver box, for example, has its setting on in three rows
// and is hidden for place type 1 but shown for 2 and 3. BitBtnBulletin with its hiding setting is
// absent for types 0 and 1 and back for 2. CategorieCachee is the one row that expects a disabled
// control; elsewhere hiding leaves Actif true. A new rule needs a row for each side of its
// condition.
INSTANTIATE_TEST_SUITE_P(
    Lignes, CreationTest,
    ::testing::Values(
        CasCreation{"ImagesDisqueAbsent", kDefaut, 0, 1, kColonneImagesDisque, false, true},
        CasCreation{"ImagesDisque", [](TConfigPays& c) { c.CP_EtatLectureImagesDisque = true; }, 0, 1,
                    kColonneImagesDisque, true, true},
        CasCreation{"Independant", [](TConfigPays& c) { c.CP_ConducteurIndependant = true; }, 0, 0,
                    "CheckBoxIndependant", true, true},
        CasCreation{"IndependantSansReglage", kDefaut, 0, 0, "CheckBoxIndependant", false, true},
        CasCreation{"PrincipalRoute", [](TConfigPays& c) { c.CP_ChoixConducteurPrincipal = true; }, 0, 1,
                    "CheckBoxConducteurPrincipal", false, true},
        CasCreation{"PrincipalLieu2", [](TConfigPays& c) { c.CP_ChoixConducteurPrincipal = true; }, 0, 2,
                    "CheckBoxConducteurPrincipal", true, true},
        CasCreation{"PrincipalLieu3", [](TConfigPays& c) { c.CP_ChoixConducteurPrincipal = true; }, 0, 3,
                    "CheckBoxConducteurPrincipal", true, true},
        CasCreation{"PrincipalSansReglage", kDefaut, 0, 2, "CheckBoxConducteurPrincipal", false, true},
        CasCreation{"FCOS", [](TConfigPays& c) { c.CP_FIMOFCOSDansConducteur = true; }, 0, 0, "CheckBoxFCOS", true, true},
        CasCreation{"CarteFormation", [](TConfigPays& c) { c.CP_ConducteurCarteDeFormation = true; }, 0, 0,
                    "DateTimePickerCarteFormation", true, true},
        CasCreation{"ADR", [](TConfigPays& c) { c.CP_ADRDansConducteur = true; }, 0, 0, "EditNumeroCarteADR", true, true},
        CasCreation{"ADRSansReglage", kDefaut, 0, 0, "LabelFinValiditeADR", false, true},
        CasCreation{"Commentaire", [](TConfigPays& c) { c.CP_CommentDriverModifications = true; }, 0, 0,
                    "MemoModifications", true, true},
        CasCreation{"RapportModifications", [](TConfigPays& c) { c.CP_CommentDriverModifications = true; }, 0, 0,
                    "BitBtnReportModifications", true, true},
        CasCreation{"RapportModificationsSansReglage", kDefaut, 0, 0, "BitBtnReportModifications", false, true},
        CasCreation{"RapportGraphique", [](TConfigPays& c) { c.CP_RapportsAvecGraphique = true; }, 0, 0,
                    "BitBtnRapportGraphique", true, true},
        CasCreation{"RapportGraphiqueSansReglage", [](TConfigPays& c) { c.CP_RapportsAvecGraphique = false; }, 0, 0,
                    "BitBtnRapportGraphique", false, true},
        CasCreation{"BulletinBureau", [](TConfigPays& c) { c.CP_HideRSFOnEntrepriseControl = true; }, 0, 0,
                    "BitBtnBulletin", false, true},
        CasCreation{"BulletinEntreprise", [](TConfigPays& c) { c.CP_HideRSFOnEntrepriseControl = true; }, 0, 1,
                    "BitBtnBulletin", false, true},
        CasCreation{"BulletinRoute", [](TConfigPays& c) { c.CP_HideRSFOnEntrepriseControl = true; }, 0, 2,
                    "BitBtnBulletin", true, true},
        CasCreation{"BulletinSansReglage", [](TConfigPays& c) { c.CP_HideRSFOnEntrepriseControl = false; }, 0, 1,
                    "BitBtnBulletin", true, true},
        CasCreation{"CategorieCachee", [](TConfigPays& c) { c.CP_AffichageCategoriePermis = false; }, 0, 0,
                    "ComboBoxPermisCategorie", false, false},
        CasCreation{"Categorie", kDefaut, 0, 0, "EditPermisCategorie", true, true},
        CasCreation{"Chronoservices", [](TConfigPays& c) { c.CP_AffichageChronoservices = true; }, 0, 0,
                    "BitBtnChronoservices", true, true},
        CasCreation{"ChronoservicesBulgare", [](TConfigPays& c) { c.CP_AffichageChronoservices = true; }, 1, 0,
                    "BitBtnChronoservices", false, true},
        CasCreation{"Annexe", [](TConfigPays& c) { c.CP_AffichageBtnAdresseCond = false; }, 0, 0, "BitBtnAnnexe", false,
                    true},
        CasCreation{"Remarques", [](TConfigPays& c) { c.CP_RemarquesConducteur = true; }, 0, 0, "MemoRemarques", true,
                    true},
        CasCreation{"Civilite", [](TConfigPays& c) { c.CP_HideCiviliteOnFormConducteur = true; }, 0, 0,
                    "ComboBoxCivilite", false, true},
        CasCreation{"Etoile0", kDefaut, 0, 0, "Label21", true, true},
        CasCreation{"Etoile2", kDefaut, 2, 0, "Label21", false, true},
        CasCreation{"LieuNaissance1", kDefaut, 1, 0, "EditLieuNaissance", false, true},
        CasCreation{"PanneauBulgare", kDefaut, 1, 0, "PanelBulgare", true, true},
        CasCreation{"PanneauBulgare0", kDefaut, 0, 0, "EditIdentifiant", false, true},
        CasCreation{"SansMasque1", kDefaut, 1, 0, kDatesSansMasque, true, true},
        CasCreation{"SansMasque0", kDefaut, 0, 0, kDatesSansMasque, false, true},
        CasCreation{"PickerNaissance1", kDefaut, 1, 0, "DateTimePickerNaissance", false, true},
        CasCreation{"PickerNaissance2", kDefaut, 2, 0, "DateTimePickerNaissance", true, true},
        CasCreation{"Regulier2", kDefaut, 2, 0, "RadioButtonRegulier", true, true},
        CasCreation{"Regulier0", kDefaut, 0, 0, "RadioButtonOccasionnel", false, true},
        CasCreation{"Chronoservices2", kDefaut, 2, 0, kChronoservicesDecale, true, true},
        CasCreation{"Remontees", kDefaut, 0, 0, kCasesRemontees, true, true},
        CasCreation{"RemonteesSuisse", kDefaut, 2, 0, kCasesRemontees, false, true},
        CasCreation{"RemonteesMemo", [](TConfigPays& c) { c.CP_CommentDriverModifications = true; }, 1, 0,
                    kCasesRemontees, false, true},
        CasCreation{"ArchiveCachee", kDefaut, 0, 0, "btnContenuArchiveDriver", false, true},
        CasCreation{"Archive", [](TConfigPays& c) { c.CP_AfficherArchiveDansVardex = true; }, 0, 0,
                    "btnContenuArchiveDriver", true, true},
        CasCreation{"DernierDechargementCache", [](TConfigPays& c) { c.CP_HideLastCardDownload = true; }, 0, 0,
                    "LabelDernierDechargement", false, true},
        CasCreation{"ImagesDisqueBouton", [](TConfigPays& c) { c.CP_ImportImagesDisque = true; }, 0, 0,
                    "BitBtnImagesDisque", true, true},
        CasCreation{"Lumo7SansImages", [](TConfigPays& c) { c.CP_ImportImagesDisque = true; }, 0, 0,
                    "BitBtnSaisieAuto", false, true},
        CasCreation{"Lumo7", kDefaut, 0, 0, "BitBtnSaisieAuto", true, true},
        CasCreation{"SansLigne", kDefaut, 0, 0, "EditNom", true, true}),
    [](const ::testing::TestParamInfo<CasCreation>& info) { return std::string(info.param.Nom); });

// The expected numbers can be worked out by hand. With a panel of 92 the first is 800 - 92 - 350 =
// 358, the label ending at the panel. With no panel it is 800 - 75 - 350 = 375, the label ending
// where a Modifier button of width 75 at the right edge would begin. The other two stand 80 and 40
// left of the panel edge: 628 and 668 for 92, 720 and 760 for 0.
TEST(PlacementOngletTest, TheStripStandsAgainstThePanelOrAgainstTheModifierButton) {
    struct Cas {
        int W, P, Label, Modifier;
        TPlacementOnglet attendu;
    };
    // Both rows share every input but the panel width, which is why cas.P alone is streamed to
    // identify a failure.
    for (const Cas& cas : {Cas{800, 92, 350, 75, {358, 628, 668}}, Cas{800, 0, 350, 75, {375, 720, 760}}}) {
        const TPlacementOnglet p = PlaceBoutonsOnglet(cas.W, cas.P, cas.Label, cas.Modifier);
        EXPECT_EQ(p.Label, cas.attendu.Label) << cas.P;
        EXPECT_EQ(p.Modifier, cas.attendu.Modifier) << cas.P;
        EXPECT_EQ(p.Glyphe2, cas.attendu.Glyphe2) << cas.P;
    }
    // Ties the widths used above to real pages: 92 and 0 are what the identity and charts pages
    // give, so the two placement cases are the ones these pages lead to.
    EXPECT_EQ(LargeurPanneauDroit(pgIdentite), 92);
    EXPECT_EQ(LargeurPanneauDroit(pgGraphiques), 0);
}

// Value 0 means the driver has no choice of his own: the default sets the box and a value to store
// comes back, 2 for checked and 1 for unchecked. Values 1 and 2 decide alone, and their rows carry
// the opposite default to prove that it is ignored. Other values, here 3 and -1, give neither a
// box state nor anything to store.
TEST(Repos24HTest, TheDriversValueOrTheDefaultSetsTheBox) {
    struct Cas {
        int Valeur;
        bool Defaut;
        std::optional<bool> Coche;
        std::optional<int> Stocke;
    };
    for (const Cas& cas : {Cas{0, true, true, 2}, Cas{0, false, false, 1}, Cas{1, true, false, std::nullopt},
                           Cas{2, false, true, std::nullopt}, Cas{3, true, std::nullopt, std::nullopt},
                           Cas{-1, false, std::nullopt, std::nullopt}}) {
        const TEtatRepos24H etat = EtatRepos24H(cas.Valeur, cas.Defaut);
        // Comparing the optionals themselves keeps "leave the box alone" distinct from "uncheck
        // it": an empty optional is not equal to one that holds false.
        EXPECT_EQ(etat.Coche, cas.Coche) << cas.Valeur << cas.Defaut;
        EXPECT_EQ(etat.Stocke, cas.Stocke) << cas.Valeur << cas.Defaut;
    }
}

TEST(RaccourcisTest, OnlyAltAloneOnTheRowsPageWithTheShortcutsOnPressesTheButton) {
    bool panneau = false;
    // The last member of a row is an extra condition. It is left empty for Supprime, which then
    // depends on the page and keys alone. The Imprime condition captures panneau by reference, so
    // the table sees later changes of the variable and must not outlive it.
    const std::vector<TRaccourci> table = {{pgInfractions, 'B', "Supprime", {}},
                                           {pgActivites, 'H', "Imprime", [&] { return panneau; }}};
    struct Cas {
        int Page;
        char Lettre;
        bool Alt, Ctrl, Shift, Raccourcis;
        const char* Bouton;
    };
    // The first row is the full match and the second shows that the letter's case does not count.
    // The next five each alter one input of the first: Ctrl, Shift, Alt, the shortcuts setting,
    // then the page. The last has the right page and keys but fails on its condition, as panneau
    // is still false. No match gives an empty name.
    for (const Cas& cas : {Cas{pgInfractions, 'B', true, false, false, true, "Supprime"},
                           Cas{pgInfractions, 'b', true, false, false, true, "Supprime"},
                           Cas{pgInfractions, 'B', true, true, false, true, ""},
                           Cas{pgInfractions, 'B', true, false, true, true, ""},
                           Cas{pgInfractions, 'B', false, false, false, true, ""},
                           Cas{pgInfractions, 'B', true, false, false, false, ""},
                           Cas{pgIdentite, 'B', true, false, false, true, ""},
                           Cas{pgActivites, 'H', true, false, false, true, ""}})
        EXPECT_EQ(BoutonRaccourci(table, cas.Page, cas.Lettre, cas.Alt, cas.Ctrl, cas.Shift, cas.Raccourcis), cas.Bouton)
            << cas.Page << cas.Lettre << cas.Alt << cas.Ctrl << cas.Shift << cas.Raccourcis;
    // Same key press as the last row of the loop; the changed condition is all that makes it
    // succeed now.
    panneau = true;
    EXPECT_EQ(BoutonRaccourci(table, pgActivites, 'H', true, false, false, true), "Imprime");
}

TEST(PaysRepareTest, ATextWithoutIdentifierTakesTheCodeOfTheCountryOfThatCodeOrNationality) {
    TModelSpace espace(ModelPyx());
    espace.Activate();
    TPays& france = espace.Create<TPays>();
    france.SetCodeAlpha("F");
    france.SetNationalite("Française");
    TPays& belgique = espace.Create<TPays>();
    belgique.SetCodeAlpha("B");
    belgique.SetNationalite("Belge");
    // Plain pointers: the vector owns neither country, so both have to stay alive for as long as
    // the list is used.
    const std::vector<const TPays*> pays = {&france, &belgique};
    EXPECT_EQ(IdentifiantPaysRepare("b", "", pays, false), "B");
    // The flag lets the text match a nationality, again without regard to case. The next call
    // turns it off and the same word finds nothing, since "Belge" is no country code.
    EXPECT_EQ(IdentifiantPaysRepare("BELGE", "", pays, true), "B");
    EXPECT_EQ(IdentifiantPaysRepare("Belge", "", pays, false), "");
    // An identifier already present wins, even though the text "B" would lead to the other
    // country. The two calls after it show that an empty or unknown text yields an empty
    // identifier.
    EXPECT_EQ(IdentifiantPaysRepare("B", "F", pays, false), "F");
    EXPECT_EQ(IdentifiantPaysRepare("", "", pays, false), "");
    EXPECT_EQ(IdentifiantPaysRepare("XX", "", pays, false), "");
}

// The result is a view number, not the sub-page index: spJour gives 3, while passing 3 itself as
// the sub-page gives -1. Outside the charts page the answer is -1 even for a valid sub-page.
TEST(VueGraphiqueTest, OnlyTheChartsPageNamesASubPage) {
    EXPECT_EQ(VueGraphiqueActive(pgGraphiques, spMois), 1);
    EXPECT_EQ(VueGraphiqueActive(pgGraphiques, spJour), 3);
    EXPECT_EQ(VueGraphiqueActive(pgGraphiques, 3), -1);
    EXPECT_EQ(VueGraphiqueActive(pgIdentite, spSemaine), -1);
}

}  // namespace
}  // namespace karvelon
