/*
 * Checks the logic behind the driver's infringement list without a form: its two messages, the
 * cycle of its sort modes, the order a model list takes in a mode, and the columns left by the
 * country settings. The sort tests share a fixture that builds one driver and binds a list to its
 * infringements; a mode number becomes an order, the order is set on the list, and the titles are
 * read back as one string. The column test compares each layout with the total width of the one
 * built from the default settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/core/zemListHandle.h"
#include "forms/driver/core/uInfractionsConducteur.h"
#include "model/control/tests/ControleFixture.h"
#include "shell/core/uConfigPays.h"

namespace karvelon::test_InfractionsConducteur {
namespace {

TEST(InfractionsConducteurTest, NoInfringementMessageForACompanyControlFromFirstTo28March) {
    TZemFormatSettings format;
    // A company control's computed end is the day after its last day at midnight.
    const TDateTime debut = EncodeDateTime(2014, 3, 1, 9, 15);
    const TDateTime finCalc = EncodeDate(2014, 3, 29);
    // The end moves back one minute for a company control, so midnight on 29 March reads
    // 28/03/2014 23:59:00. The start prints as a date alone: its 09:15 is dropped.
    EXPECT_EQ(MessageAucuneInfraction("Aucune infraction sur la période du", "au", debut, finCalc, true, format),
              "Aucune infraction sur la période du 01/03/2014 au 28/03/2014 23:59:00");
    EXPECT_EQ(MessageAucuneInfraction("Aucune infraction sur la période du", "au", debut, finCalc, false, format),
              "Aucune infraction sur la période du 01/03/2014 au 29/03/2014 00:00:00");
    // A zero start prints no date and is not an error. Its place still holds one space, hence
    // three spaces before "au" and not the two separators alone.
    EXPECT_EQ(MessageAucuneInfraction("A", "au", 0, finCalc, false, format), "A   au 29/03/2014 00:00:00");
}

TEST(InfractionsConducteurTest, FindingsLeftOutAreListedByCodeWithWhatTheyAre) {
    // An empty list gives an empty text, without the heading, so a caller can append the result as
    // it is.
    EXPECT_EQ(MessageInfractionsNonRetenues("Non retenues :", {}), "");
    // A finding without a description also loses the " - " separator, and the last line carries no
    // line break.
    EXPECT_EQ(MessageInfractionsNonRetenues("Non retenues :", {{7, "Repos réduit", 2}, {55, "", 1}}),
              "Non retenues :\n7 - Repos réduit : 2\n55 : 1");
}

TEST(InfractionsConducteurTest, ModeCyclesThroughTheThreeOrders) {
    EXPECT_EQ(ModeTriSuivant(0), 1);
    EXPECT_EQ(ModeTriSuivant(1), 2);
    EXPECT_EQ(ModeTriSuivant(2), 0);
    // A mode outside 0 to 2 comes back to 0, so a bad stored value cannot leave the cycle stuck.
    EXPECT_EQ(ModeTriSuivant(7), 0);
}

class TriInfractionsTest : public controltest::ControleTest {
protected:
    TriInfractionsTest() {
        conducteur = &NouveauControle().GetrConducteur().AddNew();
        // Ties on the day and on the gravity, and a gravity that is a prefix of another.
        Ajoute("a", "Grave", EncodeDateTime(2014, 3, 10, 8, 0));
        Ajoute("b", "Grave", EncodeDateTime(2014, 3, 10, 8, 0));
        Ajoute("c", "Tres grave", EncodeDateTime(2014, 3, 9, 8, 0));
        Ajoute("d", "grave x", EncodeDateTime(2014, 3, 10, 22, 0));
        Ajoute("e", "Grave", EncodeDateTime(2014, 3, 12, 6, 0));
        // The list reaches the infringements through racine, by the name of the role, so it can be
        // bound before the driver is set.
        liste.SetRoot(&racine, "rInfraction");
        racine.SetValue(conducteur);
    }
    void Ajoute(const char* nom, const char* gravite, TDateTime debut) {
        TInfraction& i = conducteur->GetrInfraction().AddNew();
        i.SetIntitule(nom);
        i.SetGravite(gravite);
        i.SetDebutLocal(debut);
    }
    std::string Ordre(int mode) {
        liste.SetOrder(OrdreInfractions(mode));
        std::string noms;
        for (TModelObject* objet : liste.Objects())
            noms += dynamic_cast<TInfraction&>(*objet).GetIntitule();
        return noms;
    }

    TConducteur* conducteur = nullptr;
    // Declared before liste, so it is destroyed after the list that points to it.
    TModelReferenceHandle racine;
    TModelListHandle liste;
};

// Infringements a and b are equal in the three orders and stay a then b, even when the direction
// turns: mode 0 is not mode 1 read backwards. In mode 2, d comes last although "grave x" is longer
// than "grave".
TEST_F(TriInfractionsTest, EachModeOrdersTiesInTheRolesOrder) {
    EXPECT_EQ(Ordre(0), "edabc");
    EXPECT_EQ(Ordre(1), "cabde");
    // Gravity text then day, descending, without case; the same key keeps the role's order.
    EXPECT_EQ(Ordre(2), "ceabd");
    EXPECT_EQ(Ordre(9), "edabc");
}

TEST(InfractionsConducteurTest, ColumnsRemovedFromTheEndWidenTheFirst) {
    ConfigPaysGuard guard;
    // A false GraviteEU removes both the gravity and the code, whatever their own settings say.
    // The amount and the "Repos" column go together, and Natinf only changes the expression behind
    // the code column.
    struct Cas {
        const char* Nom;
        bool Gravite, CodeEU, Montant, Natinf, GraviteEU;
        std::vector<std::string> Titres;
        std::vector<std::string> Expressions;
    } const cas[] = {
        {"all", true, true, true, false, true,
         {"Description", "Durée", "Gravité", "Code", "Montant", "Repos", "Ok"},
         {"Description", "duree", "gravite", "codeInf_EU", "montant", "dureeReposStr", "flagOk"}},
        {"NATINF code", true, true, true, true, true,
         {"Description", "Durée", "Gravité", "Code", "Montant", "Repos", "Ok"},
         {"Description", "duree", "gravite", "nATINF", "montant", "dureeReposStr", "flagOk"}},
        {"no EU gravity", true, true, true, false, false,
         {"Description", "Durée", "Montant", "Repos", "Ok"},
         {"Description", "duree", "montant", "dureeReposStr", "flagOk"}},
        {"no amounts", true, true, false, false, true,
         {"Description", "Durée", "Gravité", "Code", "Ok"},
         {"Description", "duree", "gravite", "codeInf_EU", "flagOk"}},
        {"code only", false, true, false, false, true, {"Description", "Durée", "Code", "Ok"},
         {"Description", "duree", "codeInf_EU", "flagOk"}},
        {"none", false, false, false, false, true, {"Description", "Durée", "Ok"}, {"Description", "duree", "flagOk"}},
    };
    TConfigPays config;
    int total = 0;
    // The reference width comes from untouched settings, before the loop below changes config.
    for (const TColonneInfraction& c : ColonnesInfractions(config, true))
        total += c.Largeur;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        config.CP_InfractionAvecGravite = c.Gravite;
        config.CP_InfractionAvecCodeEU = c.CodeEU;
        config.CP_MontantInfractionsBelges = c.Montant;
        config.CP_CodeNationalDansListeInfractionsConducteur = c.Natinf;
        const std::vector<TColonneInfraction> colonnes = ColonnesInfractions(config, c.GraviteEU);
        std::vector<std::string> titres, expressions;
        int largeurs = 0;
        for (const TColonneInfraction& colonne : colonnes) {
            titres.push_back(colonne.Titre);
            expressions.push_back(colonne.Expression);
            largeurs += colonne.Largeur;
        }
        EXPECT_EQ(titres, c.Titres);
        EXPECT_EQ(expressions, c.Expressions);
        EXPECT_EQ(largeurs, total);  // the removed widths went to the first column
        // The last column keeps its width of 30 because the freed width goes to the first one
        // alone.
        EXPECT_EQ(colonnes.back().Largeur, 30);
    }
}

}  // namespace
}  // namespace karvelon::test_InfractionsConducteur
