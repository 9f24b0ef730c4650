/*
 * These tests run the main window's settings helpers on tables of cases: the alarm text, the SET
 * command line, the rights cap, the debug switch, the settings file, the mode label and the file
 * buttons. Each table row holds an input with its expected result, and a trace names the row when
 * a check fails. The last tests copy the scanner programs between two folders of a temporary tree
 * and read the files back to see which were replaced, kept or left out.
 */
#include "shell/main/uReglagesMain.h"

#include <sys/stat.h>

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "platform/testing/TempFolder.h"

namespace karvelon {
namespace {

TEST(ReglagesMainTest, AlarmTextGivesThresholdAndFlags) {
    struct Case {
        const char* text;
        double seuil;
        bool coupures, sessions, impulsions;
    };
    for (const Case& c : {Case{"V=90;C=1;S=0;i=1", 90, true, false, true},
                          Case{"V=abc", 0, false, false, false},
                          Case{"v=12,5;c=1;C=0", 12.5, false, false, false},  // a later item wins
                          Case{"C=11;S=1;X=1;;I", 0, false, true, false},
                          Case{"V=90x", 0, false, false, false}}) {
        SCOPED_TRACE(c.text);
        const TAlarmes alarmes = LitAlarmes(c.text);
        EXPECT_DOUBLE_EQ(alarmes.SeuilVitesse, c.seuil);
        EXPECT_EQ(alarmes.AvecCoupuresCourant, c.coupures);
        EXPECT_EQ(alarmes.AvecSessionsTermineesIncorrectement, c.sessions);
        EXPECT_EQ(alarmes.AvecAnomalieGenerateurImpulsion, c.impulsions);
    }
}

TEST(ReglagesMainTest, RightsControlledCommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        bool valide;
        int niveau;
        const char* nom;
        const char* infos;
    };
    // SET is matched with its case and needs a level that reads as a number from 0 up. The name
    // and the information text may be left out and then come back empty.
    const std::vector<Case> cases = {
        {{"SET", "2", "dupont", "Brigade 7"}, true, 2, "dupont", "Brigade 7"},
        {{"SET", "0"}, true, 0, "", ""},
        {{"SET", "4", "martin"}, true, 4, "martin", ""},
        {{"set", "2", "x"}, false, 0, "", ""},
        {{"SET", "-1"}, false, 0, "", ""},
        {{"SET", "deux"}, false, 0, "", ""},
        {{"SET"}, false, 0, "", ""},
        {{}, false, 0, "", ""},
    };
    for (const Case& c : cases) {
        // The empty argument list is a case of its own, so the trace must test for it before it
        // reads the first element.
        SCOPED_TRACE(c.arguments.empty() ? std::string("(none)") : c.arguments[0] + " " +
                                                                       (c.arguments.size() > 1 ? c.arguments[1] : ""));
        const auto utilisateur = LitLigneCommandeSET(c.arguments);
        // A rejected line gives an empty optional. The loop skips such cases here because reading
        // fields through an empty optional is undefined.
        ASSERT_EQ(utilisateur.has_value(), c.valide);
        if (!utilisateur)
            continue;
        EXPECT_EQ(utilisateur->Niveau, c.niveau);
        EXPECT_EQ(utilisateur->Nom, c.nom);
        EXPECT_EQ(utilisateur->Infos, c.infos);
    }
}

TEST(ReglagesMainTest, LevelIsCappedByTheAccountsGroups) {
    const std::vector<std::string> groupes = {"g0", "g1", "g2", "g3", "g4"};
    struct Case {
        int demande;
        std::set<std::string> membre;
        int accorde;
    };
    // The highest group the account belongs to caps the request: asking 4 as a member of g2 gives
    // 2, while asking 1 as a member of g3 stays at 1. With g0 and g3 the answer to 3 is 3, so the
    // search must not stop at the lowest group. An account in none of the listed groups gets -1,
    // even when it asks for level 0.
    for (const Case& c : {Case{4, {"g2"}, 2}, Case{1, {"g3"}, 1}, Case{3, {"g0", "g3"}, 3},
                          Case{2, {}, -1}, Case{0, {"autre"}, -1}}) {
        SCOPED_TRACE(c.demande);
        EXPECT_EQ(NiveauAccorde(c.demande, groupes, [&](const std::string& g) { return c.membre.count(g) > 0; }),
                  c.accorde);
    }
}

TEST(ReglagesMainTest, DebugTraceSwitch) {
    using Args = std::vector<std::string>;
    // The switch needs a leading dash or slash and must match as a whole word; its case and its
    // place among the arguments don't matter.
    EXPECT_TRUE(ContientDebandTrace(Args{"-DEBANDTRACE"}));
    EXPECT_TRUE(ContientDebandTrace(Args{"x", "/debandtrace"}));
    EXPECT_FALSE(ContientDebandTrace(Args{"DEBANDTRACE"}));
    EXPECT_FALSE(ContientDebandTrace(Args{"-DEBANDTRACEX"}));
    EXPECT_FALSE(ContientDebandTrace(Args{}));
}

TEST(ReglagesMainTest, SettingsFileDefaultsAndWrittenKeys) {
    karvelon::testing::TempFolder temp;
    const platform::IniFile vide(temp.File("absent.INI"));
    const TReglagesMain defauts = LitReglagesMain(vide);
    EXPECT_FALSE(defauts.ModeFormation);
    EXPECT_TRUE(defauts.RH4514);
    EXPECT_EQ(defauts.Password, 0);
    EXPECT_EQ(defauts.Country, "");

    // Section and key names differ in case from the ones used for reading back below, and the
    // Alarm line holds two equals signs: only the first separates key from value, so V=90 arrives
    // whole.
    temp.WriteFile("k.INI", "[mode]\nmodeformation=1\n[Param]\nCOUNTRY=set\nPassword=-17\nRH4514=0\nAlarm=V=90\n");
    TReglagesMain lu = LitReglagesMain(platform::IniFile(temp.File("k.INI")));
    EXPECT_TRUE(lu.ModeFormation);
    EXPECT_EQ(lu.Country, "set");
    EXPECT_EQ(lu.Password, -17);
    EXPECT_FALSE(lu.RH4514);
    EXPECT_EQ(lu.Alarm, "V=90");

    // Both flags are absent from the file and are read back with a default of false, so a true
    // result can only come from a key that was written.
    lu.ModeExpress = true;
    lu.AfficheFuseauHoraire = true;
    platform::IniFile ini(temp.File("k.INI"));
    EcritReglagesMain(ini, lu);
    // The second reader loads the file from disk, so the save has to come before it is built.
    ini.Save();
    const platform::IniFile relu(temp.File("k.INI"));
    EXPECT_TRUE(relu.ReadBool("MODE", "ModeExpress", false));
    EXPECT_TRUE(relu.ReadBool("PARAM", "AfficheFuseauHoraire", false));
    EXPECT_EQ(relu.ReadString("PARAM", "Country", ""), "set");  // other keys stay
}

TEST(ReglagesMainTest, ModeLabel) {
    TConfigPays normal;
    TConfigPays debugSeul;
    debugSeul.CP_OnlyDebugModeVisibleMessage = true;
    TConfigPays formationImposee;
    formationImposee.CP_ModeFormation = true;
    struct Case {
        TEtatMode etat;
        const TConfigPays* config;
        const char* texte;
    };
    // The same last three states give a joined list under the normal configuration but one single
    // text under debugSeul. That setting alone changes nothing: with only the first state set, the
    // label is still UTC. Training imposed by the configuration isn't announced, which leaves the
    // dash of an empty label.
    for (const Case& c : {Case{{}, &normal, "-"},
                          Case{{true, true, true, true}, &normal, "UTC + Ex + For + MAP"},
                          Case{{false, true, true, true}, &debugSeul, "Mode Mise Au Point"},
                          Case{{false, false, true, false}, &formationImposee, "-"},
                          Case{{true, false, false, false}, &debugSeul, "UTC"}}) {
        SCOPED_TRACE(c.texte);
        EXPECT_EQ(TexteLabelMode(c.etat, *c.config, {}), c.texte);
    }
}

TEST(ReglagesMainTest, FileButtonsByModeAndSettings) {
    TConfigPays normal;
    TConfigPays sansDechargement;
    sansDechargement.CP_EnableTachyDownload = false;
    TConfigPays droits;
    droits.CP_ActiveDirectory = true;
    struct Case {
        bool formation;
        const TConfigPays* config;
        bool droitLecture;
        bool carte, tachy, dechargement;
    };
    // Outside training mode the three buttons are hidden even with the reading right. In training
    // mode the right counts only when CP_ActiveDirectory is set: the normal configuration shows
    // the buttons without it. Switching off CP_EnableTachyDownload hides the download button and
    // leaves the tachograph reading button visible.
    for (const Case& c : {Case{false, &normal, true, false, false, false},
                          Case{true, &normal, false, true, true, true},
                          Case{true, &sansDechargement, false, true, true, false},
                          Case{true, &droits, false, false, false, false},
                          Case{true, &droits, true, true, true, true}}) {
        const TBoutonsFichier b = BoutonsFichierVisibles(c.formation, *c.config, c.droitLecture);
        EXPECT_EQ(b.LectureCarte, c.carte);
        EXPECT_EQ(b.LectureTachy, c.tachy);
        EXPECT_EQ(b.Dechargement, c.dechargement);
    }
}

class CopieScannerTest : public ::testing::Test {
protected:
    std::string Exe(const std::string& name) const { return temp.File("exe/" + name); }
    std::string Travail(const std::string& name) const { return temp.File("travail/" + name); }

    karvelon::testing::TempFolder temp;
};

TEST_F(CopieScannerTest, SameFolderCopiesNothing) {
    temp.WriteFile("exe/qxlect7", "programme");
    // Both arguments name one folder but are spelled differently, so comparing the two texts would
    // not reveal it.
    CopieProgrammesScanner(temp.File("exe/"), temp.File("exe/../exe"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.File("exe")), {}), 1);
}

TEST_F(CopieScannerTest, DifferentFoldersFollowTheOverwriteTable) {
    for (const char* name : {"qxlect7", "QXSEMI7.EXE", "LUMO7DLL.DLL", "qxlect.ini", "QXPARLE7.MEM", "QX_FRDI7.MES",
                             "qx_endi7.mes", "autre.txt", "qxdiag7.bak"})
        temp.WriteFile(std::string("exe/") + name, std::string("neuf ") + name);
    // The execute bit is set on the source only, so finding it on the copy at the end shows that
    // the mode was carried over.
    chmod(Exe("qxlect7").c_str(), 0755);
    // Six of the nine source files already exist in the target with old content; the other three
    // test what happens when the target has none.
    for (const char* name : {"qxlect7", "QXSEMI7.EXE", "LUMO7DLL.DLL", "qxlect.ini", "QXPARLE7.MEM", "QX_FRDI7.MES"})
        temp.WriteFile(std::string("travail/") + name, "ancien");

    CopieProgrammesScanner(temp.File("exe/"), temp.File("travail/"));

    struct Case {
        const char* name;
        const char* content;  // "" when not copied
    };
    // Programs, the library and the message files replace the old ones, while the existing ini and
    // MEM files keep their content. The lower-case message file is copied too, so names are
    // matched without case. A qx prefix isn't enough: qxdiag7.bak stays behind like autre.txt.
    for (const Case& c : {Case{"qxlect7", "neuf qxlect7"}, Case{"QXSEMI7.EXE", "neuf QXSEMI7.EXE"},
                          Case{"LUMO7DLL.DLL", "neuf LUMO7DLL.DLL"}, Case{"qxlect.ini", "ancien"},
                          Case{"QXPARLE7.MEM", "ancien"}, Case{"QX_FRDI7.MES", "neuf QX_FRDI7.MES"},
                          Case{"qx_endi7.mes", "neuf qx_endi7.mes"}, Case{"autre.txt", ""},
                          Case{"qxdiag7.bak", ""}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(temp.ReadFile(std::string("travail/") + c.name), c.content);
    }
    struct stat info {};
    ASSERT_EQ(stat(Travail("qxlect7").c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IXUSR, 0u);
}

TEST_F(CopieScannerTest, MissingSettingsFilesAreCopied) {
    // This is the other half of the ini rule above: the file that was kept when present is copied
    // when the target folder has none.
    temp.WriteFile("exe/qxlect.ini", "neuf");
    std::filesystem::create_directories(temp.File("travail"));
    CopieProgrammesScanner(temp.File("exe/"), temp.File("travail/"));
    EXPECT_EQ(temp.ReadFile("travail/qxlect.ini"), "neuf");
}

}  // namespace
}  // namespace karvelon
