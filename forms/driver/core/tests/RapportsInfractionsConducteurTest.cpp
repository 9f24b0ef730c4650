// The driver's infringement report and modification list without widgets: the project, the
// parameters, the order of the report's infringements and the bulletin's second page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/driver/core/uRapportsInfractionsConducteur.h"
#include "model/control/tests/ControleFixture.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::test_RapportsInfractionsConducteurTest {
namespace {

std::string Libelle(std::string_view nom) { return "[" + std::string(nom) + "]"; }

// The project name is built from left to right, and an early choice can cancel later ones: the
// language may overrule the edition, and both may drop suffixes.
TEST(ProjetRapportInfractions, LanguageFirstThenEditionThenTheSuffixesInOrder) {
    struct Cas {
        const char* langue;
        int edition;
        bool gravite, graphique, montants;
        const char* projet;
    };
    // BGR gives the CYR project even in edition 2, and edition 2 otherwise gives SWI; both keep
    // only the GRAVITE suffix, so the graphic and amount flags have no effect there. Editions 0
    // and 1 give ALL_EUR and may add GRAVITE, IMAGES and MONTANTS, in that order, as the combined
    // name must match exactly.
    const Cas cas[] = {
        {"BGR", 0, true, true, true, "RIC_ALL_CYR_GRAVITE"},
        {"BGR", 2, false, false, false, "RIC_ALL_CYR"},
        {"FRA", 2, true, true, true, "RIC_SWI_EUR_GRAVITE"},
        {"FRA", 2, false, true, false, "RIC_SWI_EUR"},
        {"FRA", 0, false, false, false, "RIC_ALL_EUR"},
        {"FRA", 1, false, false, true, "RIC_ALL_EUR_MONTANTS"},
        {"FRA", 0, false, true, false, "RIC_ALL_EUR_IMAGES"},
        {"FRA", 0, true, false, true, "RIC_ALL_EUR_GRAVITE_MONTANTS"},
        {"FRA", 0, true, true, true, "RIC_ALL_EUR_GRAVITE_IMAGES_MONTANTS"},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(ProjetRapportInfractions({k.langue, k.edition, k.gravite, k.graphique, k.montants}), k.projet)
            << k.langue << " " << k.edition << " " << k.gravite << k.graphique << k.montants;
}

TSourceRapportConducteur Source() {
    TSourceRapportConducteur s;
    s.FDCNom = "Police";
    s.CodeDepartement = "75";
    s.Service26Semaines = true;
    s.Reglementation = "UE";
    // Only code 23 has a duration, which is the one looked up for "UE", so the service line is the
    // 17 weeks label followed by 61:00.
    s.DureeInfraction = [](int code) { return code == 23 ? std::optional<std::string>("61:00") : std::nullopt; };
    return s;
}

TEST(ParametresRapportInfractions, TheCommonOnesThenTheInfringementTitlesShiftedToUtcWhenAsked) {
    for (const bool decalage : {false, true}) {
        const TParametresRapport p = ParametresRapportInfractions(Source(), decalage, Libelle);
        // Only the start and end titles take the suffix, here with a leading space.
        const std::string utc = decalage ? " (UTC)" : "";
        const std::pair<const char*, std::string> attendus[] = {
            {"CorpsControle", "Police 75"},
            {"Ligne0", "[LabelSBulletin]"},
            {"Total", "[LabelSTotal]"},
            {"Intitule", "[LabelRapport_Intitule]"},
            {"Intitule2", "[LabelRapport_Intitule2]"},
            {"DebutLocal", "[LabelRapport_DebutLocal]" + utc},
            {"FinLocal", "[LabelRapport_FinLocal]" + utc},
            {"Norme", "[LabelRapport_Norme]"},
            {"Gravite", "[LabelSGravite]"},
            {"Montant", "[LabelSMontant]"},
            {"Valide", "[LabelRapport_Valide]"},
            {"Duree", "[LabelRapport_Duree]"},
            {"TitreRapportRIC", "[LabelRapport_TitreRapportRIC]"},
            {"DateDeNaissance", "[LabelSDateDeNaissance]"},
            {"FinValidite", "[LabelSFinValidite]"},
            {"InfSvce26Sem", "[LabelTpsService17Semaines]61:00"},
        };
        for (const auto& [nom, texte] : attendus)
            EXPECT_EQ(p.Valeur(nom), texte) << nom << " " << decalage;
    }
}

TEST(ParametresListeModifications, TheModificationColumnsAndTheInfringementTitles) {
    // Built with the shift on, so the start and end titles carry the suffix; the label of Modif
    // already names UTC and gets none.
    const TParametresRapport p = ParametresListeModifications(Source(), true, Libelle);
    const std::pair<const char*, const char*> attendus[] = {
        {"ControleN", "[LabelSControleN]"},
        {"Commentaires", "[LabelSCommentaires]"},
        {"DateModification", "[LabelSDateDeModification]"},
        {"Utilisateur", "[LabelSUtilisateur]"},
        {"TypeModif", "[LabelSTypeDeModification]"},
        {"Modif", "[LabelSModificationUTC]"},
        {"Intitule", "[LabelRapport_Intitule]"},
        {"DebutLocal", "[LabelRapport_DebutLocal] (UTC)"},
        {"FinLocal", "[LabelRapport_FinLocal] (UTC)"},
        {"Gravite", "[LabelSGravite]"},
        {"TitreRapportRMC", "[LabelRapport_TitreRapportRMC]"},
        {"FinValidite", "[LabelSFinValidite]"},
    };
    for (const auto& [nom, texte] : attendus)
        EXPECT_EQ(p.Valeur(nom), texte) << nom;
    // Source would yield a service line, yet this list does not define the parameter at all. The
    // check is on presence: an empty text would make it fail.
    EXPECT_FALSE(p.Valeur("InfSvce26Sem"));
}

// Four infringements on four different days, with b alone left out and a and c equal in gravity
// except for case. Reading them needs no report, just the filter and the comparison.
class OrdreRapportTest : public controltest::ControleTest {
protected:
    OrdreRapportTest() {
        conducteur = &NouveauControle().GetrConducteur().AddNew();
        Ajoute("a", "grave", EncodeDateTime(2014, 3, 10, 8, 0), true);
        Ajoute("b", "Tres grave", EncodeDateTime(2014, 3, 9, 8, 0), false);
        Ajoute("c", "Grave", EncodeDateTime(2014, 3, 12, 6, 0), true);
        Ajoute("d", "Mineure", EncodeDateTime(2014, 3, 11, 6, 0), true);
    }
    void Ajoute(const char* nom, const char* gravite, TDateTime debut, bool retenue) {
        TInfraction& i = conducteur->GetrInfraction().AddNew();
        i.SetIntitule(nom);
        i.SetGravite(gravite);
        // The start and the local start are given the same value, so the expected orders hold
        // whichever of them the sort reads.
        i.SetDebut(debut);
        i.SetDebutLocal(debut);
        i.SetFlagOk(retenue);
    }
    // The titles as the report list reads them.
    std::string Lit(const TOrdreRapport& ordre) const {
        std::vector<const TInfraction*> lues;
        // An unset filter keeps everything. Filtering comes before sorting, so the comparison
        // never sees an infringement that was left out.
        for (const TInfraction* i : conducteur->GetrInfraction())
            if (!ordre.Filtre || ordre.Filtre(*i))
                lues.push_back(i);
        // The sort must be stable: infringements that compare equal keep the order of the role,
        // which the expected titles rely on for a and c.
        std::stable_sort(lues.begin(), lues.end(), [&](const TInfraction* x, const TInfraction* y) { return ordre.Avant(*x, *y); });
        std::string titres;
        for (const TInfraction* i : lues)
            titres += i->GetIntitule();
        return titres;
    }
    TConducteur* conducteur = nullptr;
};

TEST_F(OrdreRapportTest, TheSortButtonTheGridColumnOrTheStartNewestFirstKeptOnesOnlyInEdition2) {
    // A column pairs a comparison with a direction. The descending copy shares the comparison and
    // only sets the flag, so the comparison itself must stay ascending.
    const TColonneTri gravite{OrderByText<TInfraction>([](const TInfraction& i) { return i.GetGravite(); }), false};
    TColonneTri graviteDescendante = gravite;
    graviteDescendante.Descendante = true;
    struct Cas {
        const char* nom;
        TEntreeOrdreRapport entree;
        const char* titres;
    };
    // The entry holds the sort button, its mode, the grid column and the edition. Without the
    // button the mode is ignored: mode 1 still gives c, d, a, b, from 12 down to 9 March. The
    // button wins over a column. By gravity, "grave" and "Grave" tie, and a stays before c in both
    // directions. Edition 2 drops b, the one not kept, before any of these orders applies.
    const Cas cas[] = {
        {"sans bouton ni colonne", {false, 1, std::nullopt, 0}, "cdab"},
        {"bouton, du plus ancien", {true, 1, std::nullopt, 0}, "badc"},
        {"bouton, du plus recent", {true, 0, gravite, 0}, "cdab"},
        {"colonne sans casse", {false, 1, gravite, 0}, "acdb"},
        {"colonne descendante", {false, 0, graviteDescendante, 0}, "bdac"},
        {"edition 2", {false, 0, std::nullopt, 2}, "cda"},
        {"edition 2 et bouton", {true, 1, std::nullopt, 2}, "adc"},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(Lit(OrdreRapportInfractions(k.entree)), k.titres) << k.nom;
}

TEST(DeuxiemePage, ThePreferredLanguageElseTheProgramsTwoLettersOnlyAsciiLettersElseEnglish) {
    karvelon::testing::TempFolder dossier;
    const std::filesystem::path exe(dossier.Path());
    // The English file is left out on purpose: the path to it is returned without its being there.
    // The lower case name and the name with a digit serve two of the cases below.
    dossier.WriteFile("RSF2_FR.pdf", "%PDF");
    dossier.WriteFile("rsf2_de.pdf", "%PDF");
    dossier.WriteFile("RSF2_1A.pdf", "%PDF");
    struct Cas {
        const char* preferee;
        const char* programme;
        const char* fichier;
    };
    // The program's language is cut to two letters, so "FRA" gives FR, while " DE" gives a space
    // and a D and is refused. A preferred language without a usable file leads to English and not
    // to the program's language, as "IT" shows. "1A" is refused for its digit although its file
    // exists. For "DE" the result carries the name as it is on disk, rsf2_de.pdf.
    const Cas cas[] = {
        {"", "FRA", "RSF2_FR.pdf"}, {"", " DE", "RSF2_EN.pdf"}, {"fr", "DEU", "RSF2_FR.pdf"},
        {"DE", "FRA", "rsf2_de.pdf"}, {"IT", "FRA", "RSF2_EN.pdf"}, {"../", "FRA", "RSF2_EN.pdf"},
        {"1A", "FRA", "RSF2_EN.pdf"}, {"", "", "RSF2_EN.pdf"},
    };
    for (const Cas& k : cas)
        EXPECT_EQ(DocumentRSF2(exe, LangueDeuxiemePage(k.preferee, k.programme)), exe / k.fichier)
            << "'" << k.preferee << "' '" << k.programme << "'";
    // The folder is looked at on each call, so once the French file is gone the same languages
    // lead to English.
    std::filesystem::remove(exe / "RSF2_FR.pdf");
    EXPECT_EQ(DocumentRSF2(exe, LangueDeuxiemePage("", "FRA")), exe / "RSF2_EN.pdf");
}

}  // namespace
}  // namespace karvelon::test_RapportsInfractionsConducteurTest
