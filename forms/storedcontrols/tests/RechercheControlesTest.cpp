// The search over control files written by the persistence, and the merging of result lists.
#include <algorithm>
#include <filesystem>

#include "forms/storedcontrols/tests/ControlesEcrits.h"
#include "forms/storedcontrols/uBalisesControle.h"
#include "forms/storedcontrols/uRechercheControles.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon::test_RechercheControlesTest {
namespace {

using test_storedcontrols::ControlesEcrits;
using test_storedcontrols::TControleEcrit;

// Both bounds are midnights. Against them the fixture places controls at 5 March 23:00, 6 March
// 00:00, 2 March 10:00 and 6 March 00:01.
const TDateTime kDebut = EncodeDate(2009, 3, 1);
const TDateTime kFin = EncodeDate(2009, 3, 5);

class RechercheControles : public ControlesEcrits {
protected:
    // Runs anew for each test, in a fresh folder. The file names mix upper and lower case on
    // purpose: results follow the byte order of the names, where capitals come first, so e75jd
    // comes after R75JM.
    RechercheControles() {
        Ecrit({"E75JD20090305230000A.XML", 1, EncodeDateTime(2009, 3, 5, 23, 0), "Dupont", "Jean", "12/07",
               "TRANSPORTS A & B",
               {{"MARTIN", "Paul", "F1000000000001"}, {"ÉLODIE", "Anne", "F2000000000002"}}, {}, "AB-123-CD"});
        // Dated exactly at the midnight after the period's last day. The first name élodie repeats
        // the surname of a driver in the first file, to tell a search on nom from one on prenom.
        Ecrit({"e75jd20090306000000b.xml", 0, EncodeDateTime(2009, 3, 6, 0, 0), "Leroy", "Luc", "13/07",
               "AUTOCARS DU NORD", {{"MARCEAU", "élodie", "D3000000000003"}}, {}, ""});
        Ecrit({"R75JM20090302100000C.XML", 3, EncodeDateTime(2009, 3, 2, 10, 0), "Dupont", "Marie", "",
               "LIVRAISONS <EXPRESS>", {{"DUPRÉ", "Jules", "F1000000000004"}}, {}, ""});
        // One minute past that midnight, hence outside the period, and without a driver.
        Ecrit({"R75JM20090306000100D.XML", 2, EncodeDateTime(2009, 3, 6, 0, 1), "Petit", "Léa", "14/07",
               "SANS CONDUCTEUR", {}, {}, ""});
    }

    // "file:value1" of each found item, in the list's order.
    static std::vector<std::string> Trouves(const TDataFindList& list) {
        std::vector<std::string> found;
        for (const TDataFind& item : list) found.push_back(item.FileName + ":" + item.Valeur1);
        return found;
    }
};

TEST_F(RechercheControles, DriversFoundByAPartOfTheirNameInAnyCase) {
    struct Case {
        const char* Attribute;
        const char* Value;
        std::vector<std::string> Found;
    };
    // Accented letters are folded like the others, in the value sought and in the file alike. An
    // empty value finds nothing rather than everything, and so does an attribute the files do not
    // have. F1 finds two of the four cards; F2 and D3 are left out.
    const Case cases[] = {
        {"nom", "mar", {"E75JD20090305230000A.XML:MARTIN", "e75jd20090306000000b.xml:MARCEAU"}},
        {"nom", "élodie", {"E75JD20090305230000A.XML:ÉLODIE"}},
        {"nom", "ÉLO", {"E75JD20090305230000A.XML:ÉLODIE"}},
        {"prenom", "ÉLODIE", {"e75jd20090306000000b.xml:MARCEAU"}},
        {"nom", "dupré", {"R75JM20090302100000C.XML:DUPRÉ"}},
        {"dCNumero", "F1", {"E75JD20090305230000A.XML:MARTIN", "R75JM20090302100000C.XML:DUPRÉ"}},
        {"nom", "", {}},
        {"nom", "inconnu", {}},
        {"absent", "a", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trouves(FindDataParValeur("Conducteur", c.Attribute, c.Value, folder)), c.Found)
            << c.Attribute << " " << c.Value;
}

// Shows that DbValue is enough to find the object again: the class name, a dot and that value make
// the identifier the loaded model space looks up.
TEST_F(RechercheControles, AFoundDriverOpensInItsLoadedControl) {
    const TDataFindList found = FindDataParValeur("Conducteur", "nom", "élodie", folder);
    ASSERT_EQ(found.Count(), 1);
    const TDataFind& item = found.Items(0);
    EXPECT_EQ(item.Valeur2, "Anne");
    EXPECT_EQ(item.Valeur3, "F2000000000002");
    // The control in this file has bulletin 12/07, but a driver's result does not carry it.
    EXPECT_EQ(item.NumeroBDC, "");
    // The cast gives null when the identifier names nothing or an object of another class, which
    // the next line checks before any use.
    auto* conducteur = dynamic_cast<TConducteur*>(Charge(item.FileName).FindByIdString("Conducteur." + item.DbValue));
    ASSERT_NE(conducteur, nullptr);
    EXPECT_EQ(conducteur->GetNom(), "ÉLODIE");
}

TEST_F(RechercheControles, CompaniesAndVehiclesFoundWithDecodedValues) {
    // The value is compared with the decoded text: the file holds the ampersand as a reference,
    // yet a plain one finds it.
    const TDataFindList companies = FindDataParValeur("Entreprise", "raisonSociale", "a & b", folder);
    ASSERT_EQ(companies.Count(), 1);
    EXPECT_EQ(companies.Items(0).Valeur1, "TRANSPORTS A & B");
    EXPECT_EQ(companies.Items(0).Valeur2, "552100554");
    EXPECT_EQ(companies.Items(0).Valeur3, "75001");
    EXPECT_EQ(Trouves(FindDataParValeur("Entreprise", "raisonSociale", "<express>", folder)),
              (std::vector<std::string>{"R75JM20090302100000C.XML:LIVRAISONS <EXPRESS>"}));
    // Would find the first company if the raw text, with its &amp;, were searched.
    EXPECT_EQ(FindDataParValeur("Entreprise", "raisonSociale", "amp", folder).Count(), 0);

    // One control alone has a vehicle, since the others give an empty plate. A vehicle fills two
    // values and leaves the third blank.
    const TDataFindList vehicles = FindDataParValeur("Vehicule", "vIN", "vf1ab", folder);
    ASSERT_EQ(vehicles.Count(), 1);
    EXPECT_EQ(vehicles.Items(0).Valeur1, "AB-123-CD");
    EXPECT_EQ(vehicles.Items(0).Valeur2, "VF1AB-123-CD");
    EXPECT_EQ(vehicles.Items(0).Valeur3, "");
    auto* vehicule = dynamic_cast<TVehicule*>(
        Charge(vehicles.Items(0).FileName).FindByIdString("Vehicule." + vehicles.Items(0).DbValue));
    ASSERT_NE(vehicule, nullptr);
    EXPECT_EQ(vehicule->GetImmatriculation(), "AB-123-CD");
}

TEST_F(RechercheControles, ControlsFoundByControllerAndBulletin) {
    // For a control the first value is its date in the test format, then come the controller's
    // name and first name, and the bulletin number is filled.
    const TDataFindList found = FindDataParValeur("Controle", "controleur_Nom", "DUPONT", folder);
    EXPECT_EQ(Trouves(found), (std::vector<std::string>{"E75JD20090305230000A.XML:05.03.2009",
                                                        "R75JM20090302100000C.XML:02.03.2009"}));
    ASSERT_EQ(found.Count(), 2);
    EXPECT_EQ(found.Items(0).Valeur2, "Dupont");
    EXPECT_EQ(found.Items(0).Valeur3, "Jean");
    EXPECT_EQ(found.Items(0).NumeroBDC, "12/07");
    // A part from the middle is enough: 3/0 is inside 13/07 but in neither 12/07 nor 14/07.
    EXPECT_EQ(Trouves(FindDataParValeur("Controle", "numeroBDC", "3/0", folder)),
              (std::vector<std::string>{"e75jd20090306000000b.xml:06.03.2009"}));
}

TEST_F(RechercheControles, PeriodTakesTheEndDayAndTheMidnightAfterIt) {
    // The end bound is 5 March, yet 23:00 that day and 00:00 on the 6th are both taken; 00:01 on
    // the 6th is not.
    const TDataFindList found = FindDataParDate("Controle", "controleDate", folder, kDebut, kFin);
    EXPECT_EQ(Trouves(found), (std::vector<std::string>{"E75JD20090305230000A.XML:05.03.2009",
                                                        "R75JM20090302100000C.XML:02.03.2009",
                                                        "e75jd20090306000000b.xml:06.03.2009"}));
    ASSERT_EQ(found.Count(), 3);
    EXPECT_EQ(found.Items(0).Valeur2, "Dupont");
    EXPECT_EQ(found.Items(0).Valeur3, "Jean");
    EXPECT_EQ(found.Items(0).NumeroBDC, "12/07");
    // From 7 March on, past the last control.
    EXPECT_EQ(FindDataParDate("Controle", "controleDate", folder, kFin + 2, kFin + 10).Count(), 0);
    // Only controls get values.
    const TDataFindList drivers = FindDataParDate("Conducteur", "naissance", folder, -1, 1);
    // The fixture sets no birth date, and a null date reads as 0, which lies between -1 and 1. The
    // count must be asserted before the first item is read.
    ASSERT_GT(drivers.Count(), 0);
    EXPECT_EQ(drivers.Items(0).Valeur1, "");
}

TEST_F(RechercheControles, NoFolderOrNoFileFindsNothing) {
    // A missing folder gives an empty list, not an exception.
    EXPECT_EQ(FindDataParValeur("Conducteur", "nom", "a", temp.File("absent/")).Count(), 0);
    std::filesystem::create_directories(temp.File("vide"));
    EXPECT_EQ(FindDataParDate("Controle", "controleDate", temp.File("vide"), kDebut, kFin).Count(), 0);
}

// The name gives MARTIN and MARCEAU, the card MARTIN and DUPRÉ: the intersection keeps the one
// driver in both, and the union adds DUPRÉ after the first list's items.
TEST_F(RechercheControles, NameAndCardMerged) {
    const TDataFindList nom = FindDataParValeur("Conducteur", "nom", "mar", folder);
    const TDataFindList carte = FindDataParValeur("Conducteur", "dCNumero", "F1", folder);
    TDataFindList result;
    MergeDataFindLists({&nom, &carte}, result, true);
    EXPECT_EQ(Trouves(result), (std::vector<std::string>{"E75JD20090305230000A.XML:MARTIN"}));
    // Merging adds to what the result already holds, so it is emptied between the two modes.
    result.Clear();
    MergeDataFindLists({&nom, &carte}, result, false);
    EXPECT_EQ(Trouves(result), (std::vector<std::string>{"E75JD20090305230000A.XML:MARTIN",
                                                         "e75jd20090306000000b.xml:MARCEAU",
                                                         "R75JM20090302100000C.XML:DUPRÉ"}));
}

// ---- merging, on lists made by hand ----

TDataFind Item(const char* file, const char* id, const char* valeur = "") {
    // File name and id together make the key under which merging compares items; the value only
    // shows which list an item came from.
    TDataFind item;
    item.FileName = file;
    item.DbValue = id;
    item.Valeur1 = valeur;
    return item;
}

TDataFindList List(std::initializer_list<TDataFind> items) {
    TDataFindList list;
    for (const TDataFind& item : items) list.Add(item);
    return list;
}

// Writes an item as file, dot, id, then value: file A, id 2 and value x give A.2x.
std::vector<std::string> Keys(const TDataFindList& list) {
    std::vector<std::string> keys;
    for (const TDataFind& item : list) keys.push_back(item.FileName + "." + item.DbValue + item.Valeur1);
    return keys;
}

TEST(FusionResultats, FourCases) {
    // A.1 is there twice, to show when duplicates are dropped, and A.2 has another value than in
    // the next list.
    const TDataFindList a = List({Item("A", "1"), Item("A", "2", "x"), Item("B", "1"), Item("A", "1")});
    // The last item differs from A.1 by the case of its file name alone, and counts as another
    // file.
    const TDataFindList b = List({Item("B", "1"), Item("A", "2", "y"), Item("C", "9"), Item("a", "1")});
    const TDataFindList c = List({Item("A", "2"), Item("C", "9"), Item("B", "1")});
    struct Case {
        const char* Name;
        TDataFindListList Lists;
        bool Intersection;
        std::vector<std::string> Result;  // after the result's first item "R.0"
    };
    // With no list the result is emptied, R.0 included. A single list is appended untouched,
    // duplicates too. Otherwise the first list sets the order and the values: with b first, A.2
    // carries y, and with a first it carries x. In the intersection of a and b, A.1 falls out
    // because b only has a.1; in that of three, C.9 falls out because a lacks it.
    const Case cases[] = {
        {"none", {}, false, {}},
        {"none, intersection", {}, true, {}},
        {"one list as it is", {&a}, true, {"R.0", "A.1", "A.2x", "B.1", "A.1"}},
        {"union", {&a, &b}, false, {"R.0", "A.1", "A.2x", "B.1", "C.9", "a.1"}},
        {"intersection", {&a, &b}, true, {"R.0", "A.2x", "B.1"}},
        {"intersection of three", {&b, &a, &c}, true, {"R.0", "B.1", "A.2y"}},
        {"union of three", {&c, &a, &b}, false, {"R.0", "A.2", "C.9", "B.1", "A.1", "a.1"}},
    };
    for (const Case& c : cases) {
        // Starts with one item so that each case also shows what becomes of earlier contents.
        TDataFindList result = List({Item("R", "0")});
        MergeDataFindLists(c.Lists, result, c.Intersection);
        EXPECT_EQ(Keys(result), c.Result) << c.Name;
    }
}

TEST(FusionResultats, UnionSkipsWhatTheResultHolds) {
    TDataFindList result = List({Item("B", "1")});
    const TDataFindList a = List({Item("A", "1"), Item("B", "1")});
    const TDataFindList b = List({Item("A", "1")});
    // B.1 is skipped because the result already holds it, and the second A.1 because the first
    // list has just added it.
    MergeDataFindLists({&a, &b}, result, false);
    EXPECT_EQ(Keys(result), (std::vector<std::string>{"B.1", "A.1"}));
    MergeDataFindLists({&result, &a}, result, false);  // the result among the lists
    EXPECT_EQ(Keys(result), (std::vector<std::string>{"B.1", "A.1"}));
    // A single list is copied without looking for duplicates, so the list is appended to itself
    // once and its two items become four.
    MergeDataFindLists({&result}, result, false);
    EXPECT_EQ(Keys(result), (std::vector<std::string>{"B.1", "A.1", "B.1", "A.1"}));
}

TEST(FusionResultats, AddWithoutDuplicate) {
    TDataFindList list = List({Item("A", "1", "x")});
    // Same file and id as the item present: it is dropped and the first value, x, stays.
    AddDataFindSansDoublon(list, Item("A", "1", "y"));
    // The id is compared whole, so 10 is not taken for 1.
    AddDataFindSansDoublon(list, Item("A", "10"));
    AddDataFindSansDoublon(list, Item("a", "1"));
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"A.1x", "A.10", "a.1"}));
    // Three items are numbered 0 to 2, so 3 is the first index out of range.
    EXPECT_THROW(list.Items(3), EListError);
}

}  // namespace
}  // namespace karvelon::test_RechercheControlesTest
