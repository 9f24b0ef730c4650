/*
 * Checks the rules by which a control's reports are offered and filled: the summary project
 * chosen, the buttons shown, the second page joined and the parameter values handed over. The
 * first two tests are tables of inputs and expected results run through one loop, with the row's
 * own text added to a failure. The second-page test works on a temporary folder that gains files
 * between its calls, so the order of its lines matters. The other tests fill a source structure or
 * pass plain values, then compare what comes back.
 */
#include "forms/control/core/uRapportsControle.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/testing/TempFolder.h"

namespace karvelon {
namespace {

// The rows pin an order of precedence. With LangueBGR and Edition2 both true the CYR project is
// expected, with Edition2 alone the SWI one, and neither name takes a suffix although images and
// amounts are true in those rows. Otherwise suffixes follow, images before amounts: {true, false,
// false, true, true} ends in _IMAGES_MONTANTS.
TEST(RapportsControle, CompanyProjectByGravityLanguageEditionImagesAndAmounts) {
    struct Cas {
        // Filled by position, so reordering the fields of TEntreeProjetResume would change the
        // meaning of the rows without a compile error.
        TEntreeProjetResume e;
        const char* projet;
    };
    // GraviteEU, LangueBGR, Edition2, AvecImages, MontantsBelges
    const Cas cas[] = {
        {{true, true, true, true, true}, "RIE_ALL_CYR_GRAVITE"},
        {{true, false, true, true, true}, "RIE_SWI_EUR_GRAVITE"},
        {{true, false, false, true, true}, "RIE_ALL_EUR_GRAVITE_IMAGES_MONTANTS"},
        {{true, false, false, true, false}, "RIE_ALL_EUR_GRAVITE_IMAGES"},
        {{true, false, false, false, true}, "RIE_ALL_EUR_GRAVITE_MONTANTS"},
        {{true, false, false, false, false}, "RIE_ALL_EUR_GRAVITE"},
        {{false, true, true, true, true}, "RIE_ALL_CYR"},
        {{false, false, true, true, true}, "RIE_SWI_EUR"},
        {{false, false, false, true, true}, "RIE_ALL_EUR_MONTANTS"},  // no images without the gravity date
        {{false, false, false, true, false}, "RIE_ALL_EUR"},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(ProjetResumeInfractions(k.e), k.projet) << k.projet;
}

TEST(RapportsControle, ReportButtonsByPageSettingsLanguageEditionAndRight) {
    // The state in which all five buttons are expected. A row changes a copy of it, so its result
    // shows the effect of that change alone.
    TEntreeBoutonsRapports tous;
    tous.PageBulletin = true;
    tous.RapportsAvecGraphique = true;
    tous.RapportTableauResume = true;
    tous.LieuType = 2;
    struct Cas {
        const char* nom;
        // A plain function pointer: the rows' lambdas convert to it only because they capture
        // nothing.
        void (*change)(TEntreeBoutonsRapports&);
        TBoutonsRapports attendu;  // Resume, Images, MDCT, Bulletin, TableauResume, width
    };
    // The expected width follows the images button: 64 when Images is expected, 90 when it is not.
    // The two HideRSFOnEntrepriseControl rows differ by LieuType: 1 removes the bulletin, the
    // starting value 2 keeps it.
    const Cas cas[] = {
        {"all", [](TEntreeBoutonsRapports&) {}, {true, true, true, true, true, 64}},
        {"other page", [](TEntreeBoutonsRapports& e) { e.PageBulletin = false; }, {false, false, false, false, false, 90}},
        {"no images", [](TEntreeBoutonsRapports& e) { e.RapportsAvecGraphique = false; }, {true, false, true, true, true, 90}},
        {"BGR", [](TEntreeBoutonsRapports& e) { e.LangueBGR = true; }, {true, false, true, true, true, 90}},
        {"edition 2", [](TEntreeBoutonsRapports& e) { e.Edition2 = true; }, {true, false, true, true, true, 90}},
        {"no ADR", [](TEntreeBoutonsRapports& e) { e.HideADRCT = true; }, {true, true, false, true, true, 64}},
        {"bulletin on the driver", [](TEntreeBoutonsRapports& e) { e.BulletinSurConducteurCourant = true; },
         {true, true, true, false, true, 64}},
        {"company control", [](TEntreeBoutonsRapports& e) { e.HideRSFOnEntrepriseControl = true, e.LieuType = 1; },
         {true, true, true, false, true, 64}},
        {"roadside control", [](TEntreeBoutonsRapports& e) { e.HideRSFOnEntrepriseControl = true; },
         {true, true, true, true, true, 64}},
        {"no summary table", [](TEntreeBoutonsRapports& e) { e.RapportTableauResume = false; }, {true, true, true, true, false, 64}},
        {"right 4 refused", [](TEntreeBoutonsRapports& e) { e.ModeDroits = true, e.DroitImpression = false; },
         {false, false, false, false, false, 90}},
        {"right 4 outside the rights mode", [](TEntreeBoutonsRapports& e) { e.DroitImpression = false; },
         {true, true, true, true, true, 64}},
    };
    for (const Cas& k : cas) {
        // A new copy for each row, or one row's change would carry over into the next.
        TEntreeBoutonsRapports e = tous;
        k.change(e);
        const TBoutonsRapports b = BoutonsRapports(e);
        EXPECT_EQ(b.Resume, k.attendu.Resume) << k.nom;
        EXPECT_EQ(b.Images, k.attendu.Images) << k.nom;
        EXPECT_EQ(b.MDCT, k.attendu.MDCT) << k.nom;
        EXPECT_EQ(b.Bulletin, k.attendu.Bulletin) << k.nom;
        EXPECT_EQ(b.TableauResume, k.attendu.TableauResume) << k.nom;
        // Without a summary button its width has no meaning, so the 90 in the rows where Resume is
        // false is not compared.
        if (b.Resume)
            EXPECT_EQ(b.LargeurResume, k.attendu.LargeurResume) << k.nom;
    }
}

TEST(RapportsControle, SecondPageInTheLanguageFoundInAnyCaseElseEnglish) {
    karvelon::testing::TempFolder temp;
    const std::filesystem::path dossier(temp.Path());
    // The English path is returned even while the folder is empty, so a returned path doesn't
    // prove that the file exists.
    EXPECT_EQ(DocumentDeuxiemePage(dossier, "FRA"), dossier / "RSF2_EN.pdf");  // none there
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // the next call looks for it.
    std::ofstream(dossier / "rsf2_fr.PDF") << "%PDF";
    // The name expected is the one on the disk, with its own case, not the one built from the
    // language.
    EXPECT_EQ(DocumentDeuxiemePage(dossier, "FRA"), dossier / "rsf2_fr.PDF");
    std::ofstream(dossier / "RSF2_DE.pdf") << "%PDF";
    EXPECT_EQ(DocumentDeuxiemePage(dossier, "DE "), dossier / "RSF2_DE.pdf");
    EXPECT_EQ(DocumentDeuxiemePage(dossier, "D "), dossier / "RSF2_EN.pdf");  // "D" trimmed: no such file
}

TEST(RapportsControle, TheHoursSayUtcAndTheRecapIsCompleteAsTheWorkstationAndSettingsSay) {
    // Puts the requested name in angle brackets, so an expected value shows which label was asked
    // for and that its text came through this function.
    const TLibelles libelles = [](std::string_view nom) { return "<" + std::string(nom) + ">"; };
    for (const bool decalage : {false, true})
        for (const bool retenues : {false, true}) {
            TSourceRapportsControle s;
            s.Decalage = decalage;
            s.SeulementRetenues = retenues;
            const TParametresRapport p = ParametresResumeInfractions(s, libelles);
            const std::string utc = decalage ? " (UTC)" : "";
            EXPECT_EQ(p.Valeur("DebutLocal"), "<LabelRapport_DebutLocal>" + utc);
            EXPECT_EQ(p.Valeur("FinLocal"), "<LabelRapport_FinLocal>" + utc);
            EXPECT_EQ(p.Valeur("RecapComplet"), retenues ? "" : "RecapComplet");
            EXPECT_EQ(p.Valeur("NonRetenues"), "<LabelRapport_NonRetenues>");
        }
    for (const bool decalage : {false, true}) {
        TSourceMDCT s;
        s.Decalage = decalage;
        s.Lignes = {"Bulletin de contrôle n°", "Transporteur"};
        s.ControleurPrenom = "Paul";
        s.ControleurNom = "MARTIN";
        const TParametresRapport p = ParametresMDCT(s);
        // Outside the UTC case the parameter is present but empty, which the comparison tells
        // apart from a missing one.
        EXPECT_EQ(p.Valeur("UTC"), decalage ? "UTC" : "");
        // Numbers follow the index in Lignes counted from 0: the second entry is Ligne1, and with
        // two entries there is no Ligne2, which reads as nullopt.
        EXPECT_EQ(p.Valeur("Ligne1"), "Transporteur");
        EXPECT_EQ(p.Valeur("Ligne2"), std::nullopt);
        EXPECT_EQ(p.Valeur("NP"), "Paul MARTIN");
    }
}

TEST(RapportsControle, ControlForceWithItsDepartment) {
    EXPECT_EQ(CorpsControleRapport("BRIGADE", std::string("26")), "BRIGADE 26");
    // Without a department no space is left behind the name.
    EXPECT_EQ(CorpsControleRapport("BRIGADE", std::nullopt), "BRIGADE");
}

}  // namespace
}  // namespace karvelon
