// The statistics form's logic: the period text, the report's parameters and its lines.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "forms/storedcontrols/gui/uEditionStatLogic.h"
#include "model/reference/BusinessClassesPyx.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::test_EditionStatLogicTest {
namespace {

// Each label reads as its name in brackets.
std::string Libelle(std::string_view nom) { return "[" + std::string(nom) + "]"; }

// Fixed date settings, so that the expected texts do not depend on those of the machine.
TZemFormatSettings Formats() {
    TZemFormatSettings s;
    s.ShortDateFormat = "dd/mm/yyyy";
    s.DateSeparator = "/";
    return s;
}

TEST(EditionStatLogic, TheTickedBoxGivesEveryControlWhateverTheDates) {
    FormatSettingsGuard formats(Formats());
    struct Cas {
        TPeriodeStat periode;
        bool modifiable;
        const char* texte;
    };
    // The first member of the period is the ticked box. Ticked, it gives the label whether the
    // dates are set or 0, and the period cannot be edited. Unticked, both dates are written, and a
    // date of 0 becomes a single space, hence " -31/03/2024".
    const Cas cas[] = {
        {{true, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31)}, false, "[LabelTousLesControles]"},
        {{true, 0, 0}, false, "[LabelTousLesControles]"},
        {{false, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 31)}, true, "01/03/2024-31/03/2024"},
        {{false, 0, EncodeDate(2024, 3, 31)}, true, " -31/03/2024"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(PeriodeModifiable(c.periode), c.modifiable);
        EXPECT_EQ(PeriodeTXTStat(c.periode, Libelle), c.texte);
    }
}

TEST(EditionStatLogic, TheParametersOfTheReport) {
    FormatSettingsGuard formats(Formats());
    struct Cas {
        bool paysSet;
        int decalage;
        const char* departement;
        const char* titre;
        const char* utc;
        const char* corps;
    };
    // Three rules are crossed here: PaysSet empties the title; only a shift value of 1 gives
    // "UTC", while 0 and 2 give an empty text; the department follows the name after a space, and
    // an empty one leaves no trailing space.
    const Cas cas[] = {
        {false, 1, "75", "T.O.R.V.A.", "UTC", "Brigade 75"},
        {true, 1, "", "", "UTC", "Brigade"},
        {false, 2, "", "T.O.R.V.A.", "", "Brigade"},
        {true, 0, "2A", "", "", "Brigade 2A"},
    };
    for (const Cas& c : cas) {
        TSourceStat s;
        s.Periode = {false, EncodeDate(2024, 1, 1), EncodeDate(2024, 6, 30)};
        s.PaysSet = c.paysSet;
        s.TitreApplication = "T.O.R.V.A.";
        s.EnableDecalage = c.decalage;
        s.FDCNom = "Brigade";
        s.CodeDepartement = c.departement;
        // The counts differ from each other, so a swap would show; the total of 3 is not supplied
        // but has to come from 2 + 1.
        s.NombreCE = 2;
        s.NombreCR = 1;
        const TParametresRapport p = ParametresRapportRIS(s, Libelle);
        EXPECT_EQ(p.Valeur("TitreApplication"), c.titre);
        EXPECT_EQ(p.Valeur("UTC"), c.utc);
        EXPECT_EQ(p.Valeur("CorpsControle"), c.corps);
        EXPECT_EQ(p.Valeur("PeriodeTXT"), "01/01/2024-30/06/2024");
        EXPECT_EQ(p.Valeur("ValeurNombreCE"), "2");
        EXPECT_EQ(p.Valeur("ValeurNombreCR"), "1");
        EXPECT_EQ(p.Valeur("ValeurNombreTotal"), "3");
    }
    // A default source shows the label parameters on their own. Its period reads as all controls,
    // and its total is "0", not an empty text.
    const TParametresRapport p = ParametresRapportRIS(TSourceStat{}, Libelle);
    // Parameter and label names do not always match, so each pair is spelled out:
    // "NombresDeConducteurs" takes the label "NombreDeConducteurs", and "Ligne0" takes
    // "LabelSBulletin".
    const std::pair<const char*, const char*> textes[] = {
        {"Intitule", "[LabelRapport_Intitule]"},     {"DebutLocal", "[LabelRapport_DebutLocal]"},
        {"FinLocal", "[LabelRapport_FinLocal]"},     {"Norme", "[LabelRapport_Norme]"},
        {"Valide", "[LabelRapport_Valide]"},         {"Duree", "[LabelRapport_Duree]"},
        {"Identification", "[LabelRapport_Identification]"},
        {"Conducteur", "[LabelRapport_Conducteur]"}, {"Carte", "[LabelRapport_Carte]"},
        {"Nombre", "[LabelRapport_Nombre]"},         {"TitreRapportRIS", "[LabelRapport_TitreRapportRIS]"},
        {"NombresDeConducteurs", "[LabelRapport_NombreDeConducteurs]"},
        {"NombresDeVehicules", "[LabelRapport_NombreDeVehicules]"},
        {"Page", "[LabelRapport_Page]"},             {"Date", "[LabelRapport_Date]"},
        {"NATINF", "[LabelSNATINF]"},                {"Controleur", "[LabelSControleur]"},
        {"DateControle", "[LabelSDateControle]"},    {"Periode", "[LabelSPeriode]"},
        {"Ecart", "[LabelSEcart]"},                  {"Ligne0", "[LabelSBulletin]"},
        {"Entreprise", "[LabelSEntreprise]"},        {"NombreCE", "[LabelSNombreCE]"},
        {"NombreCR", "[LabelSNombreCR]"},            {"NombreTotal", "[LabelSNombreTotal]"},
        {"PeriodeTXT", "[LabelTousLesControles]"},   {"ValeurNombreTotal", "0"},
    };
    // The parameter name is added to the message, since a failure in the loop would not otherwise
    // tell which pair it was.
    for (const auto& [parametre, valeur] : textes)
        EXPECT_EQ(p.Valeur(parametre), valeur) << parametre;
}

TEST(EditionStatLogic, TheLinesReplaceTheEarlierOnesInTheListsOrder) {
    TModelSpace reference(ModelPyx());
    reference.Activate();
    TDataStatInfracList liste;
    // The higher code goes in first, so that the order of the list can be told from an order by
    // code.
    liste.FindDataStatInfrac("20002") = {"20002", "Conduite", "Conduite continue", 4};
    liste.FindDataStatInfrac("10001") = {"10001", "Repos", "Repos journalier", 1};
    // The second pass is the point of the test: if the earlier lines stayed, there would be four
    // instead of two.
    for (int fois = 0; fois < 2; ++fois)
        EXPECT_TRUE(RemplitLignesStat(reference, liste));
    const auto lignes = reference.AllInstances<TRapportDataStatInfrac>();
    // An assertion, not an expectation: the test must stop here if the lines are missing, as they
    // are indexed next.
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0]->GetNATINF(), "20002");
    EXPECT_EQ(lignes[0]->GetNatureEx(), "Conduite continue");
    EXPECT_EQ(lignes[0]->GetNombre(), 4);
    EXPECT_EQ(lignes[1]->GetNature(), "Repos");
    // An empty list returns false yet still removes the lines of the previous fill, so no old
    // figures remain for a report.
    EXPECT_FALSE(RemplitLignesStat(reference, TDataStatInfracList{}));
    EXPECT_TRUE(reference.AllInstances<TRapportDataStatInfrac>().empty());
}

}  // namespace
}  // namespace karvelon::test_EditionStatLogicTest
