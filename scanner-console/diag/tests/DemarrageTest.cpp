/*
 * Checks how the diagnostic program starts: its switches, the command lines it builds, how it
 * finds and dates its modules, and what its menu shows. The first tests call the parsing and
 * module functions directly. The later ones share a fixture that runs the whole program object
 * against a simulated library, a scripted console and temporary folders. Keys must be queued
 * before the step that reads them, and the screens are captured as keys are read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>

#include "acquisition/disc/LigneParametres.h"
#include "platform/testing/TempFolder.h"
#include "scanner-console/diag/Commandes.h"
#include "scanner-console/diag/Modules.h"
#include "scanner-console/diag/QxDiag.h"
#include "scanner-console/diag/tests/BancFixture.h"

namespace karvelon::testing::test_Demarrage {
namespace {

using console::TLiaison;
namespace fs = std::filesystem;

// The build supplies this folder. The English message file is copied from it, so that menu test
// depends on the delivered text.
const fs::path kShipped = DIAG_DATA_FOLDER;

// Takes the text through the same splitting and item reading for each test, so cases can be
// written as a user would type them.
std::vector<console::TItem> Items(const std::string& ligne) {
    return console::LitItems(console::SplitCommandLine(ligne));
}

// ---- Switches and command lines ----

TEST(Switches, StageLettersLinkAndFlags) {
    struct Case {
        const char* ligne;
        const char* etapes;
        bool horloge;
        bool ccd;
        bool aide;
        std::optional<TLiaison> liaison;
    };
    const Case cases[] = {
        {"B K W=fr", "IK", false, false, false, std::nullopt},
        {"S A K G B", "IGKAS", false, false, false, std::nullopt},
        {"s a s", "AS", false, false, false, std::nullopt},
        {"H T ?", "", true, true, true, std::nullopt},
        {"P", "", false, false, false, TLiaison::Carte},
        {"U I", "", false, false, false, TLiaison::Bibliotheque},
        {"i u", "", false, false, false, TLiaison::Usb},
    };
    for (const Case& c : cases) {
        const diag::TOptions options = diag::LitOptions(Items(c.ligne));
        EXPECT_EQ(options.Etapes, c.etapes) << c.ligne;
        EXPECT_EQ(options.Horloge, c.horloge) << c.ligne;
        EXPECT_EQ(options.Ccd, c.ccd) << c.ligne;
        EXPECT_EQ(options.Aide, c.aide) << c.ligne;
        EXPECT_EQ(options.Liaison, c.liaison) << c.ligne;
    }
    // The last F= does not replace the first: both sets are kept, in the order typed.
    const diag::TOptions options = diag::LitOptions(Items("W=en F=12 F=3"));
    EXPECT_EQ(options.Langue, "en");
    EXPECT_EQ(options.Jeux, (std::vector<std::string>{"12", "3"}));
}

TEST(ReadingCommands, AutomaticAndSemiAutomatic) {
    diag::TJeuDiag jeu;
    jeu.Lecture = LitLigneParametres(kLigneParametresDefaut);
    struct Case {
        const char* m;
        const char* etapes;
        const char* complementaires;
        const char* automatique;
        const char* semi;
    };
    // The cases share one set and replace its three varying fields. The stages appear as G= in the
    // automatic command alone, the complementary text loses its leading blanks in both, and a
    // kilometre field that is not a number gives M=0.
    const Case cases[] = {
        {" 1200", "", "",
         " M=1200 K=0.95 A=1.70 P=0 S=0 T=0.75 D=0.40 U=_ H=0 O=0 L=U C=R X=40 Y=35 Z=20",
         "H=   0 O=0 L=U"},
        {"    5", "IK", "E=1",
         " M=5 K=0.95 A=1.70 P=0 S=0 T=0.75 D=0.40 U=_ H=0 O=0 L=U C=R X=40 Y=35 Z=20 G=IK E=1",
         "H=   0 O=0 L=U E=1"},
        {"  abc", "G", "  E=2 R=CTDR_",
         " M=0 K=0.95 A=1.70 P=0 S=0 T=0.75 D=0.40 U=_ H=0 O=0 L=U C=R X=40 Y=35 Z=20 G=G E=2 R=CTDR_",
         "H=   0 O=0 L=U E=2 R=CTDR_"},
    };
    for (const Case& c : cases) {
        jeu.Lecture.M = c.m;
        jeu.Visualisation = c.etapes;
        jeu.Complementaires = c.complementaires;
        EXPECT_EQ(diag::CommandeAutomatique(jeu), c.automatique) << c.m;
        EXPECT_EQ(diag::CommandeSemi(jeu), c.semi) << c.m;
    }
    EXPECT_EQ(diag::MPlusCent(" 1200"), "1300");
    // A blank field counts as 0, so adding a hundred gives 100.
    EXPECT_EQ(diag::MPlusCent("    "), "100");
}

// ---- Modules ----

// Sets a file's modification time to a local date and time.
void Date(const fs::path& fichier, int annee, int mois, int jour, int heure = 0, int minute = 0) {
    std::tm local{};
    // The tm structure counts years from 1900 and months from 0, so December 1993 is stored as 93
    // and 11.
    local.tm_year = annee - 1900;
    local.tm_mon = mois - 1;
    local.tm_mday = jour;
    local.tm_hour = heure;
    local.tm_min = minute;
    // A value of -1 lets mktime decide whether summer time applies. A fixed value could shift the
    // hour, and near midnight the day.
    local.tm_isdst = -1;
    const auto temps = std::chrono::system_clock::from_time_t(std::mktime(&local));
    fs::last_write_time(fichier, std::chrono::file_clock::from_sys(temps));
}

TEST(Modules, NamesByTheProgramsFileName) {
    struct Case {
        const char* chemin;
        const char* lecture;
        const char* semi;
    };
    // The ending of the program's file name chooses the module names, in either case and with or
    // without an extension. The last path has sd in its folder only, which must not count.
    for (const Case& c : {Case{"/opt/qx/qxdiag7", "QXLECT7.EXE", "QXSEMI7.EXE"},
                          Case{"/opt/qx/qxdiagsd", "QXLECTSD.EXE", "QXSEMISD.EXE"},
                          Case{"/opt/qx/QXDIAGSD.EXE", "QXLECTSD.EXE", "QXSEMISD.EXE"},
                          Case{"/opt/sd.x/qxdiag7", "QXLECT7.EXE", "QXSEMI7.EXE"}}) {
        const diag::TNomsModules noms = diag::NomsModules(c.chemin);
        EXPECT_EQ(noms.Lecture, c.lecture) << c.chemin;
        EXPECT_EQ(noms.Semi, c.semi) << c.chemin;
    }
}

TEST(Modules, LocatedInTheCurrentFolderItsParentOrTheProgramsFolder) {
    TempFolder racine;
    const fs::path courant = racine.File("cur");
    const fs::path programme = racine.File("prog");
    fs::create_directories(courant);
    fs::create_directories(programme);
    struct Case {
        fs::path fichier;  // none when empty
        char marque;
    };
    // The mark tells where the module was found: blank for the current folder, a point for its
    // parent and a plus for the program's folder. A module that is not found also has a blank
    // mark, so Trouve is what tells the two apart.
    const Case cases[] = {
        {courant / "qxlect7", ' '},
        {courant / "QXLECT7.EXE", ' '},
        {racine.File("QxLect7.exe"), '.'},
        {programme / "qxlect7", '+'},
        {{}, ' '},
    };
    for (const Case& c : cases) {
        if (!c.fichier.empty()) {
            std::ofstream(c.fichier) << "x";
            Date(c.fichier, 2024, 3, 5, 10, 30);
        }
        const diag::TModule module = diag::LocaliseModule("QXLECT7.EXE", courant, programme);
        EXPECT_EQ(module.Marque, c.marque) << c.fichier;
        if (c.fichier.empty()) {
            EXPECT_EQ(module.Chemin, "QXLECT7.EXE");
            EXPECT_FALSE(module.Trouve());
            EXPECT_EQ(diag::TexteDate(module), "  /  /    ");
        } else {
            // Compares the files and not the spelling of their paths, since the module may be
            // reached by a differently written path.
            EXPECT_TRUE(fs::equivalent(module.Chemin, c.fichier)) << module.Chemin;
            EXPECT_EQ(diag::TexteDate(module), "05/03/24");
            // The file is removed before the next case, or it could be found first and hide the
            // one being tested.
            fs::remove(c.fichier);
        }
    }
}

TEST(Modules, TheAgeLimitIsTheTwentyThirdOfDecember1993) {
    TempFolder dossier;
    const fs::path fichier = dossier.File("qxlect7");
    std::ofstream(fichier) << "x";
    struct Case {
        int jour;
        int heure;
        bool ancien;
    };
    // The limit falls at midnight: 23:59 on the 22nd is still too old, while 00:59 on the 23rd is
    // accepted.
    for (const Case& c : {Case{22, 0, true}, Case{22, 23, true}, Case{23, 0, false}, Case{24, 12, false}}) {
        Date(fichier, 1993, 12, c.jour, c.heure, 59);
        const diag::TModule module = diag::LocaliseModule("QXLECT7.EXE", dossier.Path(), {});
        EXPECT_EQ(module.TropAncien(), c.ancien) << c.jour << " " << c.heure;
    }
    EXPECT_EQ(diag::PackTime(1993, 12, 23, 0, 0, 0), diag::kDateModuleMinimale);
    // The packed form follows the DOS layout, with years counted from 1980 and seconds halved:
    // 2000 is stored as 20 and 10 seconds as 5. Packed values can therefore be compared directly
    // as dates.
    EXPECT_EQ(diag::PackTime(2000, 1, 2, 3, 4, 10), (20u << 25) | (1u << 21) | (2u << 16) | (3u << 11) | (4u << 5) | 5u);
}

// ---- Start-up and menu ----

// A card that answers: every port reads back what was written to it.
class CarteEcho : public console::CardLinkPorts {
public:
    void Write(std::uint16_t port, std::uint8_t valeur) override { ports_[port] = valeur; }
    // A port reads 0xFF until something has been written to it.
    std::uint8_t Read(std::uint16_t port) override { return ports_.count(port) ? ports_[port] : 0xFF; }

private:
    std::map<std::uint16_t, std::uint8_t> ports_;
};

class Startup : public ::testing::Test {
protected:
    // Puts a default parameter file in the current folder, so a start without F= has a set to
    // load. The hook stores a copy of the screen at each key read, because the program may draw
    // over it afterwards.
    Startup() {
        bench.BindHere();
        bench.Scenario("");
        bench.Folder().WriteFile("QXPARLE7.MEM", std::string(kLigneParametresDefaut) + "\r\n");
        ecran.OnRead = [this] { ecrans.push_back(ecran.Screen()); };
    }

    diag::TContexte Contexte(console::CardLinkPorts& ports, const std::string& nom = "qxdiag7") {
        // The program's folder is a separate temporary one, while the current folder is the
        // bench's, where the tests put their parameter, message and module files.
        return diag::TContexte{ecran, horloge, ports, programme.Path() + nom, bench.Path()};
    }
    // Starts with the command line, then ends from the menu; the menu's screen.
    std::vector<std::string> Demarre(const std::string& ligne, console::CardLinkPorts& ports) {
        diag::TQxDiag qxdiag(Contexte(ports));
        qxdiag.Demarre(Items(ligne));
        // The 0 is queued before Menu runs, so the menu ends at once. The values tested later are
        // copied out because the program object is destroyed on return.
        ecran.PushChar('0');
        EXPECT_FALSE(qxdiag.Menu());
        liaison = qxdiag.Liaison().Liaison();
        m = qxdiag.Jeux().Jeu().Lecture.M;
        etapes = qxdiag.Jeux().Jeu().Visualisation;
        numero = qxdiag.Jeux().Numero();
        return ecran.Screen();
    }
    static bool Contient(const std::vector<std::string>& ecran, const std::string& texte) {
        for (const std::string& ligne : ecran)
            if (ligne.find(texte) != std::string::npos)
                return true;
        return false;
    }

    Lumo7Bench bench{{"LUMO7DLL.DLL"}};
    TempFolder programme;
    ConsoleScript ecran;
    HorlogeReglable horloge;
    CardPortsLog carte;
    std::vector<std::vector<std::string>> ecrans;  // at each key wait
    TLiaison liaison = TLiaison::Carte;
    std::string m;
    std::string etapes;
    int numero = 0;
};

TEST_F(Startup, SwitchesInOneTable) {
    fs::copy_file(kShipped / "QX_ENDI7.MES", bench.Folder().File("QX_ENDI7.MES"));
    bench.Folder().WriteFile("QXDAT/QXPARL12.MEM",
                             "         0    0 1.70 0.95   40   35   20    0    _    R  500 0.75 0.40    I\r\n");
    struct Case {
        const char* ligne;
        const char* etapes;
        const char* m;
        TLiaison liaison;
        std::vector<std::string> textes;
    };
    // P falls back to the library link because the logged card does not answer. H raises the
    // kilometres from 1200 to 1300 and makes choice 4 available. Set 12 brings its own library
    // link, which the U switch overrides in the last case.
    const Case cases[] = {
        {"B K W=fr", "IK", "1200", TLiaison::Usb,
         {"LUMO  SEPT - PROGRAMME DE TEST ET DIAGNOSTIC", "[ 4 ]  Diagnostic automatique (futur)",
          "Lecteur sans horloge", "Liaison PC - Lecteur    : Port USB", "Indice de vitesse du PC : 160"}},
        {"S A K G B", "IGKAS", "1200", TLiaison::Usb, {}},
        {"H", "", "1300", TLiaison::Usb, {"Lecteur avec horloge", "[ 4 ]  Diagnostic automatique"}},
        {"P", "", "1200", TLiaison::Bibliotheque, {"Liaison PC - Lecteur    : Port Imprimante"}},
        {"W=en", "", "1200", TLiaison::Usb, {"LUMO  SEPT - TEST AND DIAGNOSTIC PROGRAM", "Reader without clock"}},
        {"F=12", "", "500", TLiaison::Bibliotheque, {"Fichier des paramètres  : QXDAT/QXPARL12.MEM"}},
        {"F=12 U", "", "500", TLiaison::Usb, {}},
    };
    for (const Case& c : cases) {
        // A new console drops the screen and delays of the previous case. It also drops the
        // fixture's hook, so no screens are collected in this test.
        ecran = ConsoleScript();
        const std::vector<std::string> menu = Demarre(c.ligne, carte);
        EXPECT_EQ(etapes, c.etapes) << c.ligne;
        EXPECT_EQ(console::SansBlancs(m), c.m) << c.ligne;
        EXPECT_EQ(liaison, c.liaison) << c.ligne;
        for (const std::string& texte : c.textes)
            EXPECT_TRUE(Contient(menu, texte)) << c.ligne << ": " << texte << "\n" << ::testing::PrintToString(menu);
        // The English case is left out because this looks for the French label.
        if (std::string(c.ligne) != "W=en") {
            EXPECT_EQ(Contient(menu, "[ 4 ]  Diagnostic automatique (futur)"), std::string(c.ligne) != "H") << c.ligne;
        }
    }
    // Holds the set number of the last case, which loads set 12.
    EXPECT_EQ(numero, 12);
}

TEST_F(Startup, ACardThatAnswersKeepsTheCardLink) {
    CarteEcho echo;
    const std::vector<std::string> menu = Demarre("P", echo);
    EXPECT_EQ(liaison, TLiaison::Carte);
    EXPECT_TRUE(Contient(menu, "Carte d'interface Zem"));
    // Without one, both addresses were tried.
    Demarre("P", carte);
    using Writes = std::vector<std::pair<int, int>>;
    // Each address gets a pair of test values on two ports: 0x303 and 0x302 first, then 0x307 and
    // 0x306. Just the first four writes are compared, so later ones do not matter.
    EXPECT_EQ(Writes(carte.writes.begin(), carte.writes.begin() + 4),
              (Writes{{0x303, 0x55}, {0x302, 0xAA}, {0x307, 0x55}, {0x306, 0xAA}}));
}

TEST_F(Startup, TheLibraryLinkIsReadiedAndClosedAtTheEnd) {
    bench.Scenario("port2 = 0x01");
    bench.ClearCalls();
    Demarre("I", carte);
    // The order matters as much as the names: the link is opened and prepared before the ports are
    // used. The close is already in the list because the program object has gone by the time
    // Demarre returns.
    EXPECT_EQ(bench.CallNames(),
              (std::vector<std::string>{"lumo7Open", "lumo7InitLpt", "lumo7LptStandby", "lumo7SetQX7", "lumo7LirePort",
                                        "lumo7EcrirePort", "lumo7EcrirePort", "lumo7Close"}));
    EXPECT_EQ(bench.CallsOf("lumo7EcrirePort"),
              (std::vector<std::string>{"lumo7EcrirePort(2, 0x0D) = 0", "lumo7EcrirePort(0, 0x3F) = 0"}));
}

TEST_F(Startup, HelpFromTheSwitchAndFromTheMenu) {
    std::string aide;
    for (int i = 1; i <= 30; ++i)
        aide += "?Aide " + std::to_string(i) + "\n";
    bench.Folder().WriteFile("QX_DEDI7.MES", aide);
    ecran.PushWaited(console::ToucheCaractere(' '));
    ecran.PushWaited(console::ToucheCaractere(' '));
    diag::TQxDiag qxdiag(Contexte(carte));
    qxdiag.Demarre(Items("? W=de"));
    ASSERT_EQ(ecrans.size(), 2u);
    EXPECT_EQ(ecrans[0][0], "Aide 1");
    EXPECT_EQ(ecrans[0][23], "Aide 24");
    // The prompt stays French although German was asked for, since the file written here holds
    // help lines alone.
    EXPECT_EQ(ecrans[0][24], "Appuyez sur une touche du clavier ...");
    EXPECT_EQ(ecrans[1][0], "Aide 25");
    EXPECT_EQ(ecrans[1][5], "Aide 30");
    // F1 from the menu shows it again.
    ecran.Push(console::ToucheFonction(1));
    ecran.PushWaited(console::ToucheCaractere(' '));
    ecran.PushWaited(console::ToucheCaractere(' '));
    // True means that the program goes on, so help returns to the menu; the 0 queued afterwards
    // gives false.
    EXPECT_TRUE(qxdiag.Menu());
    EXPECT_EQ(ecrans.back()[0], "Aide 25");
    ecran.PushChar('0');
    EXPECT_FALSE(qxdiag.Menu());
}

TEST_F(Startup, AnOldModuleGivesTheAgeWarning) {
    struct Case {
        int jour;
        bool avertissement;
    };
    for (const Case& c : {Case{22, true}, Case{23, false}}) {
        const fs::path module = bench.Folder().File("qxlect7");
        std::ofstream(module) << "x";
        Date(module, 1993, 12, c.jour);
        ecrans.clear();
        // The start waits for a key only when it shows the warning, so the key is queued for that
        // case alone.
        if (c.avertissement)
            ecran.PushWaited(console::ToucheCaractere(' '));
        diag::TQxDiag qxdiag(Contexte(carte));
        qxdiag.Demarre({});
        EXPECT_EQ(qxdiag.ModuleLecture().Marque, ' ');
        // This must stop the test on failure, because the first captured screen is read just
        // below.
        ASSERT_EQ(ecrans.size(), c.avertissement ? 1u : 0u) << c.jour;
        if (c.avertissement) {
            const std::vector<std::string>& e = ecrans[0];
            std::string attention;
            for (int i = 0; i < 8; ++i)
                attention += "ATTENTION-";
            EXPECT_EQ(e[9], attention);
            EXPECT_EQ(e[16], "  Le fichier QXLECT7.EXE est trop ancien et n'est pas entièrement compatible");
            EXPECT_EQ(e[17], "  avec cette version de QXDIAG7.");
            EXPECT_EQ(e[18], "");
            EXPECT_EQ(e[19], "  Certains tests peuvent ne pas être corrects.");
            EXPECT_EQ(ecran.Cellule(1, 10).Texte, console::kRougeClair);
        }
        ecran.PushChar('0');
        EXPECT_FALSE(qxdiag.Menu());
        if (!c.avertissement) {
            EXPECT_TRUE(Contient(ecran.Screen(), "Module de lecture       :  QXLECT7.EXE  23/12/93"));
        }
    }
}

TEST_F(Startup, MenuKeysOutsideTheChoicesAreIgnored) {
    diag::TQxDiag qxdiag(Contexte(carte));
    qxdiag.Demarre({});
    // Other keys, and 4 without H, do nothing.
    for (char c : std::string("x4"))
        ecran.PushChar(c);
    ecran.Push(console::ToucheEtendue(console::scan::kHaut));
    ecran.PushChar('0');
    EXPECT_FALSE(qxdiag.Menu());
    // No keys left proves that the menu read and dropped the three others, instead of stopping
    // before the 0.
    EXPECT_EQ(ecran.KeysLeft(), 0u);
    EXPECT_EQ(ecran.Delays(), std::vector<int>{500});  // only 0 was highlighted
}

}  // namespace
}  // namespace karvelon::testing::test_Demarrage
