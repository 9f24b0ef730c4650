/*
 * Checks the rules behind the company form's card and infringement pages and the values of its
 * printed record, with no window built. Tables of cases drive the functions, and the report test
 * replaces the form's captions and texts with functions that echo the name asked for, so an
 * expected value shows which caption was picked as well as whether it was shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/company/core/uCartesInfractionsEntreprise.h"
#include "shell/core/uConfigPays.h"
#include "tacho/model/zemDates.h"

namespace karvelon::test_CartesInfractionsEntrepriseTest {
namespace {

// In these patterns mm is the month and nn the minutes, so 09:30 comes from hh:nn.
TZemFormatSettings Format() {
    TZemFormatSettings format;
    format.ShortDateFormat = "dd/mm/yyyy";
    format.ShortTimeFormat = "hh:nn";
    return format;
}

TEST(CarteEntreprise, GridTextChecksAndQuestion) {
    EXPECT_EQ(TexteCarteEntreprise(EncodeDate(2024, 3, 5), "TRANSPORTS MARTIN", Format()), "05/03/2024 - TRANSPORTS MARTIN");
    struct Cas {
        const char* nom;
        const char* numero;
        std::optional<TErreurCarte> erreur;
    };
    // The name is checked before the number: with both empty the error is the name's. An error
    // pairs a message label with the field concerned.
    const Cas cas[] = {
        {"", "", TErreurCarte{"LabelSRaisonSocialeOblig", "BoldEditNomCarte"}},
        {"", "1000000000000A01", TErreurCarte{"LabelSRaisonSocialeOblig", "BoldEditNomCarte"}},
        {"MARTIN", "", TErreurCarte{"LabelSNumeroCarteObligatoire", "BoldEditNumeroCarte"}},
        {"MARTIN", "1000000000000A01", std::nullopt},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(VerifieCarte(c.nom, c.numero), c.erreur) << c.nom << "|" << c.numero;
    // The text "Supprimer" keeps its own two double quotes.
    EXPECT_EQ(QuestionSuppressionCarte("Supprimer \"\"", "MARTIN - 05/03/2024"), "Supprimer \"\" MARTIN - 05/03/2024 \" ?");
}

TEST(InfractionsEntreprise, DescriptionColumnsAndRights) {
    EXPECT_EQ(DescriptionInfraction(EncodeDateTime(2024, 3, 5, 8, 0), EncodeDateTime(2024, 3, 5, 9, 30), "Conduite", Format()),
              "05/03/2024 08:00 -> 05/03/2024 09:30 - Conduite");

    // Only the fourth column depends on the setting; the order of the others is fixed.
    for (const bool paysSet : {false, true}) {
        std::vector<std::string> expressions;
        for (const TColonneInfractionEntreprise& c : ColonnesInfractionsEntreprise(paysSet))
            expressions.push_back(c.Expression);
        const char* code = paysSet ? "natinf" : "codeinf_eu";
        EXPECT_EQ(expressions, (std::vector<std::string>{"intitule", "duree", "gravite", code, "flagOk"})) << paysSet;
    }

    struct Droits {
        bool pseudo, activeDirectory, droit, modifiable;
    };
    // The first row refuses although the right is there, since the first flag is off. With that
    // flag alone the right is not asked for; once the second is on too, the right decides, as the
    // last two rows show.
    const Droits droits[] = {{false, false, true, false}, {true, false, false, true}, {true, true, false, false},
                             {true, true, true, true}};
    for (const Droits& d : droits)
        EXPECT_EQ(InfractionsModifiables(d.pseudo, d.activeDirectory, d.droit), d.modifiable)
            << d.pseudo << d.activeDirectory << d.droit;
}

TEST(InfractionsEntreprise, AltBPressesTheDeletionOnTheInfringementsPageOnly) {
    // Fixes the two arguments that these cases don't vary, leaving page, letter, Alt and the
    // shortcuts' switch.
    const auto bouton = [](int page, char lettre, bool alt, bool raccourcis) {
        return BoutonRaccourci(RaccourcisEntreprise(), page, lettre, alt, false, false, raccourcis);
    };
    // A lower-case letter works as well; the next three cases each take away one condition: the
    // switch, Alt, then the page.
    EXPECT_EQ(bouton(peInfractions, 'b', true, true), "SpeedButtonSupprimerInfraction");
    EXPECT_EQ(bouton(peInfractions, 'B', true, false), "");
    EXPECT_EQ(bouton(peInfractions, 'B', false, true), "");
    EXPECT_EQ(bouton(peCartesLues, 'B', true, true), "");
}

// The caption of an object is its name between angle brackets.
std::string Libelle(std::string_view objet) { return "<" + std::string(objet) + ">"; }
// Square brackets mark a text found by label, so it can't be mistaken for an object's caption in
// angle brackets.
std::string Texte(std::string_view label) { return "[" + std::string(label) + "]"; }

TEST(FicheEntreprise, ParametersFollowTheFormsCaptionsAndStates) {
    struct Cas {
        int edition;
        bool cacheCivilite;
        int typeActivite, modeFonctionnement;
        std::string nic, civilite, valTypeActivite, valMode, libelleRegion, region;
    };
    // Activity 1 picks the RadioButtonVoyageurs caption and 0 RadioButtonMarchandises; mode 0
    // picks RadioButtonCompteAutrui and 1 RadioButtonComptePropre; -1, no choice, prints nothing.
    // The NIC caption is expected in edition 0 only and the region in edition 1 only.
    const Cas cas[] = {
        {0, false, 1, 0, "<LabelNIC>", "<LabelRLCivilite>", "<RadioButtonVoyageurs>", "<RadioButtonCompteAutrui>", "", ""},
        {0, true, -1, -1, "<LabelNIC>", "", "", "", "", ""},
        {1, false, 0, 1, "", "<LabelRLCivilite>", "<RadioButtonMarchandises>", "<RadioButtonComptePropre>",
         "<GroupBoxRegion>", "SOFIA"},
        {2, false, -1, 1, "", "<LabelRLCivilite>", "", "<RadioButtonComptePropre>", "", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.edition) + (c.cacheCivilite ? " sans civilité" : ""));
        TConfigPays config{};
        config.CP_HideCiviliteOnFormSession = c.cacheCivilite;
        TSourceFicheEntreprise source;
        source.Libelle = Libelle;
        // The layout comes from the real rule, so the edition and the setting reach the report
        // through it alone.
        source.Creation = CreationEntreprise(config, c.edition);
        source.TypeActivite = c.typeActivite;
        source.ModeFonctionnement = c.modeFonctionnement;
        // Set in every case, so that the empty region expected outside edition 1 proves the layout
        // hides it.
        source.Region = "SOFIA";
        source.CorpsControle = "BRIGADE 69";
        source.Resume = "Résumé";
        const TParametresRapport p = ParametresFicheEntreprise(source, Texte);
        EXPECT_EQ(p.Valeur("DataTextLibelleNIC"), c.nic);
        EXPECT_EQ(p.Valeur("DataTextLibelleRLCivilite"), c.civilite);
        EXPECT_EQ(p.Valeur("DataTextLibelleATCivilite"), c.cacheCivilite ? "" : "<LabelATCivilite>");
        EXPECT_EQ(p.Valeur("DataTextValTypeActivite"), c.valTypeActivite);
        EXPECT_EQ(p.Valeur("DataTextValModeFonctionnement"), c.valMode);
        EXPECT_EQ(p.Valeur("DataTextLibelleRegion"), c.libelleRegion);
        EXPECT_EQ(p.Valeur("DataTextRegion"), c.region);
        EXPECT_EQ(p.Valeur("DataTextLibelleLInt_ValidCopie"), "");  // never shown
        EXPECT_EQ(p.Valeur("DataTextLibelleLCo_ValidCopie"), "");
        // Whatever the state, the plain captions and the texts.
        EXPECT_EQ(p.Valeur("DataTextLibelleTitreIdentite"), "<TabSheetDetail>");
        EXPECT_EQ(p.Valeur("DataTextModefonctionnement"), "<RadioGroupModeFonctionnement>");
        EXPECT_EQ(p.Valeur("DataTextLibelleEmail2"), "<LabelEmail2>");
        EXPECT_EQ(p.Valeur("TitreRapportREntreprise"), "[LabelRapport_FEntreprise]");
        EXPECT_EQ(p.Valeur("ControleN"), "[LabelSControleN]");
        EXPECT_EQ(p.Valeur("CorpsControle"), "BRIGADE 69");
        EXPECT_EQ(p.Valeur("Resume"), "Résumé");
    }
}

}  // namespace
}  // namespace karvelon::test_CartesInfractionsEntrepriseTest
