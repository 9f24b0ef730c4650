// Infringement statistics over control files written by the persistence, and damaged files.
#include <filesystem>

#include "forms/storedcontrols/tests/ControlesEcrits.h"
#include "forms/storedcontrols/uBalisesControle.h"
#include "forms/storedcontrols/uRechercheControles.h"
#include "forms/storedcontrols/uStatInfrac.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon::test_StatInfracTest {
namespace {

using test_storedcontrols::ControlesEcrits;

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
    const TDataStatInfracList list = StatInfracRepertoire(folder, true, kDebut, kFin);
    EXPECT_EQ(list.NombreCE, 2);
    EXPECT_EQ(list.NombreCR, 1);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"445 3 Conduite journalière / ex b", "20 4 Repos / Repos C"}));
}

TEST_F(StatInfrac, WithoutThePeriodEveryControlCounts) {
    const TDataStatInfracList list = StatInfracRepertoire(folder, false, 0, 0);
    EXPECT_EQ(list.NombreCE, 2);
    EXPECT_EQ(list.NombreCR, 2);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"445 10 Conduite journalière / ex b", "20 4 Repos / Repos C",
                                                     "99 1 Vitesse / D"}));
}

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
    list.FindDataStatInfrac("445").Nombre = 2;
    FindDataStatInfrac(list, "445 ").Nombre = 1;
    FindDataStatInfrac(list, "445").Nombre += 3;
    EXPECT_EQ(Items(list), (std::vector<std::string>{"445 5  / ", "445  1  / "}));
    EXPECT_THROW(list.Items(2), EListError);
}

// ---- damaged files, made by hand ----

std::string Objet(const char* classe, int id, const std::string& membres) {
    return "<object class=\"" + std::string(classe) + "\" id=\"" + std::to_string(id) + "\">\r\n" + membres +
           "</object>\r\n";
}

std::string Membre(const char* nom, const std::string& valeur) {
    return "<" + std::string(nom) + "><content>" + valeur + "</content></" + nom + ">\r\n";
}

std::string Recap(int id, const char* natinf, const char* nombre, const char* controle) {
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
    return Fichier(Objet("Controle", 1, Membre("controleDate", "39000.5") + Membre("lieuType", "3")) +
                   Recap(2, "445", "2", "Controle.1") +
                   Objet("Controle", 3, Membre("controleDate", std::to_string(kJour + 0.5)) + Membre("lieuType", "1")) +
                   Recap(4, "20", "deux", "Controle.1") + Recap(5, "30", "4", "Controle.3") + Recap(6, "40", "1", ""));
}

class FichiersAbimes : public ControlesEcrits {};

TEST_F(FichiersAbimes, TheLastControlGivesPlaceAndDateAndTheFirstOneItsRecaps) {
    EcritMain("DEUX.XML", DeuxControles());
    TDataStatInfracList list = StatInfracRepertoire(folder, true, kJour, kJour);
    EXPECT_EQ(list.NombreCE, 1);
    EXPECT_EQ(list.NombreCR, 0);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"445 2 N2 / ", "20 0 N4 / "}));  // a bad nombre counts 0
    list = StatInfracRepertoire(folder, true, 39000, 39000);
    EXPECT_EQ(list.NombreCE + list.NombreCR + list.Count(), 0);
}

TEST_F(FichiersAbimes, AFileWithoutControlAddsNothing) {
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
    AjouteStatInfracFichier(path, true, list, kDebut, kFin);
    EXPECT_EQ(list.NombreCR, 0);
    AjouteStatInfracFichier(path, true, list, -1, 0);
    EXPECT_EQ(list.NombreCR, 1);
    const TDataFindList found = FindDataParValeur("Controle", "numeroBDC", "7", folder);
    ASSERT_EQ(found.Count(), 1);
    EXPECT_EQ(found.Items(0).Valeur1, "");  // a blank for 0
}

TEST_F(FichiersAbimes, ADateThatIsNotOneEndsTheWholeCall) {
    for (const std::string& date : {Membre("controleDate", "hier"), std::string()}) {
        SCOPED_TRACE(date);
        EcritMain("A.XML", Fichier(Objet("Controle", 1, Membre("controleDate", "39876.5") + Membre("numeroBDC", "7"))));
        EcritMain("B.XML", Fichier(Objet("Controle", 1, date + Membre("numeroBDC", "7"))));
        EXPECT_THROW(StatInfracRepertoire(folder, false, 0, 0), EConvertError);
        EXPECT_THROW(FindDataParDate("Controle", "controleDate", folder, kDebut, kFin), EConvertError);
        EXPECT_THROW(FindDataParValeur("Controle", "numeroBDC", "7", folder), EConvertError);
        EXPECT_EQ(FindDataParValeur("Controle", "numeroBDC", "8", folder).Count(), 0);  // values of found ones only
    }
}

TEST_F(FichiersAbimes, AFileCutShortIsReadToItsLastCompleteObject) {
    const std::filesystem::path path =
        Ecrit({"COUPE.XML", 3, kJour, "Dupont", "Jean", "", "COUPE",
               {{"CONDUCTEUR UN", "", ""}, {"CONDUCTEUR DEUX", "", ""}, {"CONDUCTEUR TROIS", "", ""}}, {}, ""});
    const std::string text = LitTexteFichier(path);
    std::size_t third = 0;
    for (int i = 0; i < 3; ++i) third = text.find("<object class=\"Conducteur\"", third + 1);
    ASSERT_NE(third, std::string::npos);
    EcritMain("COUPE.XML", text.substr(0, third + 60));
    std::vector<std::string> names;
    for (const TDataFind& item : FindDataParValeur("Conducteur", "nom", "conducteur", folder))
        names.push_back(item.Valeur1);
    EXPECT_EQ(names, (std::vector<std::string>{"CONDUCTEUR UN", "CONDUCTEUR DEUX"}));
    EXPECT_EQ(FindDataParDate("Conducteur", "naissance", folder, -1, 0).Count(), 2);
}

}  // namespace
}  // namespace karvelon::test_StatInfracTest
