// Infringement statistics over control files written by the persistence, and damaged files.
#include <filesystem>

#include "forms/storedcontrols/tests/ControlesEcrits.h"
#include "forms/storedcontrols/uBalisesControle.h"
#include "forms/storedcontrols/uRechercheControles.h"
#include "forms/storedcontrols/uStatInfrac.h"
#include "model/framework/zemModelXml.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon::test_StatInfracTest {
namespace {

using test_storedcontrols::ControlesEcrits;

// Same period as the search tests use: the end day counts whole, with the midnight after it.
const TDateTime kDebut = EncodeDate(2009, 3, 1);
const TDateTime kFin = EncodeDate(2009, 3, 5);

// "NATINF nombre nature / natureEx" of each item, in the list's order.
std::vector<std::string> Items(const TDataStatInfracList& list) {
    std::vector<std::string> items;
    for (const TDataStatInfrac& item : list)
        items.push_back(item.NATINF + " " + std::to_string(item.Nombre) + " " + item.Nature + " / " + item.NatureEx);
    return items;
}

class StatInfrac : public ControlesEcrits {
protected:
    // Code 445 is in three files with different wordings, to show both the sum and which wording
    // is kept. The first file also has it five times in the not-kept list, which must never count.
    StatInfrac() {
        Ecrit({"E75JD20090305230000A.XML", 1, EncodeDateTime(2009, 3, 5, 23, 0), "Dupont", "Jean", "12/07", "A & B",
               {{"MARTIN", "Paul", "F1"}},
               {{"445", 2, "Conduite", "Conduite > 9h", true},
                {"20", 1, "Repos", "Repos A", true},
                {"445", 5, "Non retenue", "", false}},
               "AB-123-CD"});
        Ecrit({"e75jd20090306000000b.xml", 0, EncodeDateTime(2009, 3, 6, 0, 0), "Leroy", "Luc", "", "NORD", {},
               {{"445", 1, "Conduite journalière", "ex b", true}}, ""});
        Ecrit({"R75JM20090302100000C.XML", 3, EncodeDateTime(2009, 3, 2, 10, 0), "Dupont", "Marie", "", "SUD", {},
               {{"20", 3, "Repos", "Repos C", true}}, ""});
        Ecrit({"R75JM20090306000100D.XML", 2, EncodeDateTime(2009, 3, 6, 0, 1), "Petit", "Léa", "", "EST", {},
               {{"445", 7, "Conduite", "D", true}, {"99", 1, "Vitesse", "D", true}}, ""});
    }
};

TEST_F(StatInfrac, ControlsOfThePeriodCountedByPlaceAndKeptRecapsByNatinf) {
    // Three controls fall in the period; the one at 00:01 on 6 March does not.
    const TDataStatInfracList list = StatInfracRepertoire(folder, true, kDebut, kFin);
    EXPECT_EQ(list.NombreCE, 2);
    EXPECT_EQ(list.NombreCR, 1);
    // 445 sums 2 and 1, 20 sums 1 and 3. Items keep the order in which their codes are first met,
    // but the wording comes from the last file read: e75jd comes after the names in capitals, so
    // its text replaces the first one's.
    EXPECT_EQ(Items(list), (std::vector<std::string>{"445 3 Conduite journalière / ex b", "20 4 Repos / Repos C"}));
}

TEST_F(StatInfrac, WithoutThePeriodEveryControlCounts) {
    // With the flag off the two bounds are ignored, so zeros do.
    const TDataStatInfracList list = StatInfracRepertoire(folder, false, 0, 0);
    EXPECT_EQ(list.NombreCE, 2);
    EXPECT_EQ(list.NombreCR, 2);
    // 445 is now 2, 7 and 1, hence 10. Its wording is still that of e75jd, read last, and not the
    // one of file D.
    EXPECT_EQ(Items(list), (std::vector<std::string>{"445 10 Conduite journalière / ex b", "20 4 Repos / Repos C",
                                                     "99 1 Vitesse / D"}));
}

// Both ways of having nothing to count give zeros and no item, without an exception.
TEST_F(StatInfrac, NoFolderOrAPeriodWithoutControlGivesNothing) {
    for (const TDataStatInfracList& list :
         {StatInfracRepertoire(temp.File("absent/"), false, 0, 0), StatInfracRepertoire(folder, true, kFin + 2, kFin + 9)}) {
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(list.NombreCE, 0);
        EXPECT_EQ(list.NombreCR, 0);
    }
}

TEST(StatInfracList, ItemFoundByExactCode) {
    TDataStatInfracList list;
    // The call gives a reference to the code's item and adds that item when the code is new, so it
    // can be assigned or increased directly.
    list.FindDataStatInfrac("445").Nombre = 2;
    // A trailing space makes another code: nothing is trimmed. The free function works on the same
    // items as the member, as the sum of 2 and 3 shows.
    FindDataStatInfrac(list, "445 ").Nombre = 1;
    FindDataStatInfrac(list, "445").Nombre += 3;
    EXPECT_EQ(Items(list), (std::vector<std::string>{"445 5  / ", "445  1  / "}));
    EXPECT_THROW(list.Items(2), EListError);
}

// ---- damaged files, made by hand ----

std::string Objet(const char* classe, int id, const std::string& membres) {
    // Written with line breaks, as a reader must cope with them.
    return "<object class=\"" + std::string(classe) + "\" id=\"" + std::to_string(id) + "\">\r\n" + membres +
           "</object>\r\n";
}

std::string Membre(const char* nom, const std::string& valeur) {
    // The value goes in as it is, without escaping, so a caller must pass text that is already
    // valid there.
    return "<" + std::string(nom) + "><content>" + valeur + "</content></" + nom + ">\r\n";
}

std::string Recap(int id, const char* natinf, const char* nombre, const char* controle) {
    // The nature is made from the id, N2 for id 2, so a test can see which recap gave an item its
    // wording. The last argument is the control the recap points to; an empty one ties it to none.
    return Objet("RecapInfraction", id,
                 Membre("nATINF", natinf) + Membre("nombre", nombre) + Membre("nature", "N" + std::to_string(id)) +
                     "<rControle><content index=\"0\">" + controle + "</content></rControle>\r\n");
}

std::string Fichier(const std::string& objets) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<modelspace model=\"ModelControle\">\r\n" + objets +
           "</modelspace>\r\n";
}

const TDateTime kJour = EncodeDate(2009, 3, 5);

// Two controls: the first one old and on the road, the second one in the period at a company.
std::string DeuxControles() {
    // Recaps 2 and 4 point to the first control, 5 to the second, 6 to none. The half added to a
    // date is noon.
    return Fichier(Objet("Controle", 1, Membre("controleDate", "39000.5") + Membre("lieuType", "3")) +
                   Recap(2, "445", "2", "Controle.1") +
                   Objet("Controle", 3, Membre("controleDate", std::to_string(kJour + 0.5)) + Membre("lieuType", "1")) +
                   Recap(4, "20", "deux", "Controle.1") + Recap(5, "30", "4", "Controle.3") + Recap(6, "40", "1", ""));
}

class FichiersAbimes : public ControlesEcrits {};

TEST_F(FichiersAbimes, TheLastControlGivesPlaceAndDateAndTheFirstOneItsRecaps) {
    EcritMain("DEUX.XML", DeuxControles());
    // The date of the last control puts the file in the period and its place type 1 counts it in
    // NombreCE, while the items are those of control 1. Codes 30 and 40 therefore never appear.
    TDataStatInfracList list = StatInfracRepertoire(folder, true, kJour, kJour);
    EXPECT_EQ(list.NombreCE, 1);
    EXPECT_EQ(list.NombreCR, 0);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"445 2 N2 / ", "20 0 N4 / "}));  // a bad nombre counts 0
    // The first control's own date, 39000.5, is in this period, but it does not decide: the file
    // adds nothing.
    list = StatInfracRepertoire(folder, true, 39000, 39000);
    EXPECT_EQ(list.NombreCE + list.NombreCR + list.Count(), 0);
}

TEST_F(FichiersAbimes, AFileWithoutControlAddsNothing) {
    // The recap points to a control the file does not have, so neither call below counts it, with
    // or without a period.
    const auto path = EcritMain("SANS.XML", Fichier(Recap(1, "445", "2", "Controle.1")));
    TDataStatInfracList list;
    AjouteStatInfracFichier(path, true, list, EncodeDate(2000, 1, 1), EncodeDate(2000, 1, 1));
    AjouteStatInfracFichier(path, false, list, 0, 0);
    EXPECT_EQ(list.NombreCE + list.NombreCR + list.Count(), 0);
}

TEST_F(FichiersAbimes, ANullControlDateReadsAsZero) {
    const auto path = EcritMain("NUL.XML", Fichier(Objet("Controle", 1,
                                                         "<controleDate><content null=\"1\"/></controleDate>\r\n" +
                                                             Membre("lieuType", "2") + Membre("numeroBDC", "7"))));
    TDataStatInfracList list;
    // A date of 0 is far before 2009, so the file is outside this period.
    AjouteStatInfracFichier(path, true, list, kDebut, kFin);
    EXPECT_EQ(list.NombreCR, 0);
    // This period contains 0, so the same file now counts, in NombreCR for its place type 2.
    AjouteStatInfracFichier(path, true, list, -1, 0);
    EXPECT_EQ(list.NombreCR, 1);
    const TDataFindList found = FindDataParValeur("Controle", "numeroBDC", "7", folder);
    ASSERT_EQ(found.Count(), 1);
    EXPECT_EQ(found.Items(0).Valeur1, "");  // a blank for 0
}

// A file of many codes, each in two recaps far apart, and recaps of another control between them:
// every code is summed once, in the order of its first recap.
TEST_F(FichiersAbimes, EveryCodeOfAFileWithManyCodesIsSummed) {
    // Large enough that a lookup going wrong as the list grows would show in the sums or the order
    // below.
    constexpr int kCodes = 5000;
    std::string objets = Objet("Controle", 1, Membre("controleDate", std::to_string(kJour)) + Membre("lieuType", "2"));
    // Id 1 belongs to the control written just above.
    int id = 2;
    // The second round repeats each code 5000 codes after its first recap, so both must reach the
    // same item.
    for (int tour = 0; tour < 2; ++tour)
        for (int code = 0; code < kCodes; ++code) {
            const std::string natinf = std::to_string(10000 + code);
            // The first round gives the code modulo 7, the second gives 1: code 13 has 6, then 1,
            // in all 7. Some first counts are 0, and such a code must still get its item at that
            // point.
            const std::string nombre = std::to_string(tour == 0 ? code % 7 : 1);
            objets += Recap(id++, natinf.c_str(), nombre.c_str(), "Controle.1");
            // Counting one of these would add 50 to the sum of every hundredth code.
            if (code % 100 == 0) objets += Recap(id++, natinf.c_str(), "50", "Controle.9");  // not this control's
        }
    EcritMain("MILLE.XML", Fichier(objets));
    const TDataStatInfracList list = StatInfracRepertoire(folder, false, 0, 0);
    EXPECT_EQ(list.NombreCR, 1);
    ASSERT_EQ(list.Count(), kCodes);
    for (int code = 0; code < kCodes; ++code) {
        const TDataStatInfrac& item = list.Items(code);
        // Asserted rather than expected, so one shift in the order stops the test instead of
        // failing thousands of times.
        ASSERT_EQ(item.NATINF, std::to_string(10000 + code));
        ASSERT_EQ(item.Nombre, code % 7 + 1) << item.NATINF;
    }
    // A recap of another control is passed over, not reported as a file left out.
    EXPECT_TRUE(list.Ecartes.empty());
}

// A file that can't be read, or whose control date is not one, is left out of a search or of the
// statistics and named; the other files count all the same.
TEST_F(FichiersAbimes, AFileThatCannotBeReadIsLeftOutNamedAndTheOthersCount) {
    struct Cas {
        const char* nom;
        std::string fichierB;  // empty: a file over the size limit
        const char* pourquoi;
    };
    // Each B that can be read carries bulletin 7, so the search for 7 finds its control and has to
    // read its date. A control with no date at all fails like one with an empty date, unlike a
    // null date, which reads as 0.
    const Cas cas[] = {
        {"a word", Fichier(Objet("Controle", 1, Membre("controleDate", "hier") + Membre("numeroBDC", "7"))),
         "'hier' n'est pas une date valide"},
        {"no date", Fichier(Objet("Controle", 1, Membre("numeroBDC", "7"))), "'' n'est pas une date valide"},
        {"beyond the calendar", Fichier(Objet("Controle", 1, Membre("controleDate", "1e300") + Membre("numeroBDC", "7"))),
         "'1e300' n'est pas une date valide"},
        {"over the size limit", "", "Impossible de lire le fichier"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A and C are sound and stand on both sides of B in name order, so C's share proves that
        // the walk goes on after a failure.
        EcritMain("A.XML", Fichier(Objet("Controle", 1,
                                         Membre("controleDate", std::to_string(kJour + 0.5)) + Membre("lieuType", "1") +
                                             Membre("numeroBDC", "7")) +
                                   Recap(2, "445", "2", "Controle.1")));
        const std::filesystem::path b = EcritMain("B.XML", c.fichierB);
        // One byte above the limit.
        if (c.fichierB.empty()) std::filesystem::resize_file(b, kMaxModelFileBytes + 1);  // sparse: nothing to write
        EcritMain("C.XML", Fichier(Objet("Controle", 1,
                                         Membre("controleDate", std::to_string(kJour + 0.5)) + Membre("lieuType", "3") +
                                             Membre("numeroBDC", "7")) +
                                   Recap(2, "20", "1", "Controle.1")));
        // Expects one entry, opening with the file name and the reason. Searching backwards from
        // position 0 makes this a test of the beginning, so whatever follows the reason is free.
        const auto ecarteB = [&](const std::vector<std::string>& ecartes) {
            return ecartes.size() == 1 && ecartes[0].rfind("B.XML : " + std::string(c.pourquoi), 0) == 0;
        };

        const TDataStatInfracList stat = StatInfracRepertoire(folder, false, 0, 0);
        // A has place type 1 and C type 3, so one control falls in each count, and B in neither.
        EXPECT_EQ(stat.NombreCE, 1);
        EXPECT_EQ(stat.NombreCR, 1);
        EXPECT_EQ(Items(stat), (std::vector<std::string>{"445 2 N2 / ", "20 1 N2 / "}));
        EXPECT_TRUE(ecarteB(stat.Ecartes)) << ::testing::PrintToString(stat.Ecartes);

        // A search by date and one by value must leave out the same file and name it the same way.
        for (const TDataFindList& found : {FindDataParDate("Controle", "controleDate", folder, kJour, kJour),
                                           FindDataParValeur("Controle", "numeroBDC", "7", folder)}) {
            std::vector<std::string> files;
            for (const TDataFind& item : found) files.push_back(item.FileName);
            EXPECT_EQ(files, (std::vector<std::string>{"A.XML", "C.XML"}));
            EXPECT_TRUE(ecarteB(found.Ecartes)) << ::testing::PrintToString(found.Ecartes);
        }
        // Dates are read of the controls found only; a file too large is never read.
        const TDataFindList autre = FindDataParValeur("Controle", "numeroBDC", "8", folder);
        // No bulletin contains 8, so B's bad date is never read and nothing is reported. The
        // oversized file is still named, as it is refused before its contents can be compared. Its
        // empty fichierB is what the next line tells it by.
        EXPECT_EQ(autre.Count(), 0);
        EXPECT_EQ(autre.Ecartes.empty(), !c.fichierB.empty());
        std::filesystem::remove(b);
    }
    // One file's share alone still raises.
    EcritMain("B.XML", Fichier(Objet("Controle", 1, Membre("controleDate", "hier"))));
    // The folder-wide calls turn this exception into an entry of Ecartes; a direct caller gets it
    // as it is.
    TDataStatInfracList list;
    EXPECT_THROW(AjouteStatInfracFichier(folder / "B.XML", false, list, 0, 0), EConvertError);
    // The failed file leaves no partial share behind, neither a count nor an item.
    EXPECT_EQ(list.NombreCE + list.NombreCR + list.Count(), 0);
}

TEST_F(FichiersAbimes, AFileCutShortIsReadToItsLastCompleteObject) {
    const std::filesystem::path path =
        Ecrit({"COUPE.XML", 3, kJour, "Dupont", "Jean", "", "COUPE",
               {{"CONDUCTEUR UN", "", ""}, {"CONDUCTEUR DEUX", "", ""}, {"CONDUCTEUR TROIS", "", ""}}, {}, ""});
    // Read back without its line breaks, so the offsets found below are those of the text that is
    // cut.
    const std::string text = LitTexteFichier(path);
    std::size_t third = 0;
    // Each pass starts one character after the previous match, so three passes reach the third
    // driver's opening tag.
    for (int i = 0; i < 3; ++i) third = text.find("<object class=\"Conducteur\"", third + 1);
    ASSERT_NE(third, std::string::npos);
    // Sixty characters take in the opening tag and end inside the object, before its closing tag.
    // The shortened text replaces the whole file under the same name.
    EcritMain("COUPE.XML", text.substr(0, third + 60));
    std::vector<std::string> names;
    for (const TDataFind& item : FindDataParValeur("Conducteur", "nom", "conducteur", folder))
        names.push_back(item.Valeur1);
    // The third name also contains the value sought, so only its missing end keeps it out.
    EXPECT_EQ(names, (std::vector<std::string>{"CONDUCTEUR UN", "CONDUCTEUR DEUX"}));
    // The search by date stops at the same place. The two whole drivers have no birth date, and
    // the 0 it reads as is within -1 to 0.
    EXPECT_EQ(FindDataParDate("Conducteur", "naissance", folder, -1, 0).Count(), 2);
}

}  // namespace
}  // namespace karvelon::test_StatInfracTest
