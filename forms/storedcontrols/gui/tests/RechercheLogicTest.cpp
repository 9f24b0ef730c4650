// The search window's criteria over three control files written by the persistence.
#include <string>
#include <vector>

#include "forms/storedcontrols/gui/uRechercheLogic.h"
#include "forms/storedcontrols/tests/ControlesEcrits.h"
#include "forms/storedcontrols/uBalisesControle.h"
#include "tacho/testing/NotifierEnregistreur.h"

namespace karvelon::test_RechercheLogicTest {
namespace {

using test_storedcontrols::ControlesEcrits;

constexpr auto kConducteur = TOngletRecherche::Conducteur;
constexpr auto kControle = TOngletRecherche::Controle;

// The three files overlap on purpose. A and B share the driver's name DUPONT and the bulletin
// prefix B-, while A and C share the driver's first name Jean and the controller MARTIN. A union
// and an intersection of two criteria therefore give different rows.
class RechercheLogic : public ControlesEcrits {
protected:
    RechercheLogic() {
        Ecrit({"A.XML", 1, EncodeDateTime(2009, 3, 4, 10, 0), "MARTIN", "Luc", "B-100", "TRANSPORTS A",
               {{"DUPONT", "Jean", "F111"}}, {}, "AB-123-CD"});
        // At 23:00 on 5 March, this control is found by a period ending that day only if the whole
        // end day counts.
        Ecrit({"B.XML", 1, EncodeDateTime(2009, 3, 5, 23, 0), "LEROY", "Anne", "B-200", "TRANSPORTS B",
               {{"DUPONT", "Paul", "F222"}}, {}, ""});
        // One minute past midnight on 6 March, just outside a period that ends on the 5th.
        Ecrit({"C.XML", 1, EncodeDateTime(2009, 3, 6, 0, 1), "MARTIN", "Eve", "X-300", "TRANSPORTS C",
               {{"DURAND", "Jean", "F333"}}, {}, ""});
    }

    TResultatRecherche Cherche(const TCriteresRecherche& criteres) { return Recherche(criteres, folder); }

    // The first two columns of each row.
    static std::vector<std::string> Lignes(const TResultatRecherche& r) {
        std::vector<std::string> lignes;
        for (const TDataFind& item : r.Liste) {
            // The at() calls below throw on a row of fewer than two columns, so a short row fails
            // the test instead of being read past its end.
            const std::vector<std::string> ligne = LigneResultat(r.Onglet, item);
            lignes.push_back(ligne.at(0) + ":" + ligne.at(1));
        }
        return lignes;
    }
};

TEST_F(RechercheLogic, ABulletinNumberSearchesTheControlsWhateverTheActiveTab) {
    TCriteresRecherche criteres;
    criteres.Onglet = kConducteur;
    criteres.Nom = "DURAND";  // ignored
    // Lower case and incomplete: it has to match B-100 and B-200 and leave out X-300.
    criteres.NumeroBulletin = "b-";
    const TResultatRecherche r = Cherche(criteres);
    // The result names the control tab although the criteria asked for the driver tab; the window
    // relies on this to change page.
    EXPECT_EQ(r.Onglet, kControle);
    EXPECT_EQ(Lignes(r), (std::vector<std::string>{"A.XML:04.03.2009", "B.XML:05.03.2009"}));
    // Must hold before Items(0) is read.
    ASSERT_EQ(r.Liste.Count(), 2);
    EXPECT_EQ(LigneResultat(kControle, r.Liste.Items(0)),
              (std::vector<std::string>{"A.XML", "04.03.2009", "MARTIN", "Luc", "B-100"}));
}

TEST_F(RechercheLogic, TheTabsModeGivesTheUnionOrTheIntersection) {
    struct Cas {
        bool tous;
        std::vector<std::string> lignes;
    };
    // DUPONT finds A and B, jean finds A and C. The union is A, B, C and the intersection is A
    // alone.
    for (const Cas& cas : {Cas{false, {"A.XML:DUPONT", "B.XML:DUPONT", "C.XML:DURAND"}}, Cas{true, {"A.XML:DUPONT"}}}) {
        TCriteresRecherche criteres;
        criteres.Onglet = kConducteur;
        criteres.Nom = "DUPONT";
        criteres.Prenom = "jean";
        criteres.TousLesCriteres[static_cast<int>(kConducteur)] = cas.tous;
        criteres.TousLesCriteres[static_cast<int>(kControle)] = !cas.tous;  // another tab's mode counts not
        const TResultatRecherche r = Cherche(criteres);
        EXPECT_EQ(r.Onglet, kConducteur);
        EXPECT_EQ(Lignes(r), cas.lignes) << cas.tous;
    }
}

// The driver tab gets an empty name; the other tabs get a name that belongs to the driver tab and
// so is not read for them.
TEST_F(RechercheLogic, ATabWithoutCriteriaListsNothing) {
    for (TOngletRecherche onglet : {kConducteur, TOngletRecherche::Vehicule, TOngletRecherche::Entreprise, kControle}) {
        TCriteresRecherche criteres;
        criteres.Onglet = onglet;
        criteres.Nom = onglet == kConducteur ? "" : "DUPONT";  // another tab's criterion
        // Asks for the intersection, where no search at all could be mistaken for no restriction;
        // the result must be empty, not all the files.
        criteres.TousLesCriteres.fill(true);
        EXPECT_EQ(Cherche(criteres).Liste.Count(), 0) << static_cast<int>(onglet);
    }
}

TEST_F(RechercheLogic, ThePeriodTakesDaysAndTheWholeEndDay) {
    TCriteresRecherche criteres;
    criteres.Onglet = kControle;
    criteres.Periode = true;
    // The pickers' times are dropped: the end day's noon does not reach the next day's 00:01.
    criteres.Debut = EncodeDateTime(2009, 3, 4, 18, 0);
    // Both times are cut to the day: 4 March 18:00 still takes A, written at 10:00 that day, and 5
    // March 12:00 still takes B at 23:00.
    criteres.Fin = EncodeDateTime(2009, 3, 5, 12, 0);
    EXPECT_EQ(Lignes(Cherche(criteres)), (std::vector<std::string>{"A.XML:04.03.2009", "B.XML:05.03.2009"}));

    // MARTIN finds A and C, the period finds A and B, so the intersection leaves A.
    criteres.NomControleur = "martin";
    criteres.TousLesCriteres[static_cast<int>(kControle)] = true;
    EXPECT_EQ(Lignes(Cherche(criteres)), (std::vector<std::string>{"A.XML:04.03.2009"}));
}

// A file whose control date is not one is left out of each search that meets it, named once in
// one message, and the other files are found all the same.
TEST_F(RechercheLogic, AFileThatCannotBeReadIsLeftOutAndNamedOnce) {
    // The controller is MARTIN, so this file would match the name criterion below if its date
    // could be read.
    EcritMain("D.XML", "<object class=\"Controle\" id=\"1\"><controleDate><content>1e300</content></controleDate>"
                       "<controleur_Nom><content>MARTIN</content></controleur_Nom></object>");
    TCriteresRecherche criteres;
    criteres.Onglet = kControle;
    criteres.Periode = true;
    criteres.Debut = EncodeDate(2009, 3, 4);
    criteres.Fin = EncodeDate(2009, 3, 5);
    // A second criterion makes a second search meet D.XML. The period gives A and B, the name
    // gives A and C, and their union is the three rows expected.
    criteres.NomControleur = "martin";
    const TResultatRecherche r = Cherche(criteres);
    EXPECT_EQ(Lignes(r), (std::vector<std::string>{"A.XML:04.03.2009", "B.XML:05.03.2009", "C.XML:06.03.2009"}));
    EXPECT_EQ(r.Ecartes, std::vector<std::string>{"D.XML : '1e300' n'est pas une date valide"});

    karvelon::testing::NotifierEnregistreur notifier;
    SignaleFichiersEcartes(r.Ecartes);
    // An empty list must show nothing: the recorder still holds the single message of the call
    // before.
    SignaleFichiersEcartes({});
    EXPECT_EQ(notifier.Messages, std::vector<std::string>{"Fichiers de contrôle illisibles, non pris en compte :\r\n"
                                                          "D.XML : '1e300' n'est pas une date valide"});
}

TEST_F(RechercheLogic, TheRowsFollowTheTabsColumns) {
    TCriteresRecherche criteres;
    criteres.Onglet = TOngletRecherche::Vehicule;
    // Only A was written with a registration number, and the lower-case beginning is enough to
    // find it.
    criteres.Immatriculation = "ab-123";
    const TResultatRecherche r = Cherche(criteres);
    ASSERT_EQ(r.Liste.Count(), 1);
    EXPECT_EQ(LigneResultat(r.Onglet, r.Liste.Items(0)), (std::vector<std::string>{"A.XML", "AB-123-CD", "VF1AB-123-CD"}));
}

}  // namespace
}  // namespace karvelon::test_RechercheLogicTest
