/*
 * Drives the diagnostic program's menu from start to exit, with the reading modules running as
 * separate programs. Most tests run TQxDiag in this process: Start builds it from a command line,
 * Choose queues the keys of one menu choice and runs it, and a copy of the screen is kept at each
 * key read. The tests then pick those screens by their order and look at the files and the
 * simulator's call log. The last two start the real program, once inside a tmux terminal and once
 * without a terminal.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/disc/LigneParametres.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestChild.h"
#include "scanner-console/diag/QxDiag.h"
#include "scanner-console/diag/tests/BancFixture.h"
#include "scanner-console/testing/TmuxSession.h"
#include "scanner-tools/testing/DiscPainter.h"

namespace karvelon::testing::test_QxDiagProgram {
namespace {

namespace fs = std::filesystem;

// Searches line by line, so a text broken over two screen lines is not found.
bool Contains(const std::vector<std::string>& screen, const std::string& text) {
    for (const std::string& line : screen)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

// qxdiag's logic in this process, on the scripted console, with the simulator and the reading
// programs in its current folder; the program itself is named qxdiagsd, so its modules are
// QXLECTSD.EXE and QXSEMISD.EXE.
class ReadingTests : public ::testing::Test {
protected:
    ReadingTests() {
        bench.BindHere();
        bench.Scenario("");
        bench.Folder().WriteFile("QXPARLE7.MEM", std::string(kLigneParametresDefaut) + "\r\n");
        // Copies the screen as it stands when a key is read, which keeps pages that the next
        // output overwrites.
        ecran.OnRead = [this] { ecrans.push_back(ecran.Screen()); };
    }
    // Starts with the command line; keys waited for are queued beforehand.
    void Start(const std::string& ligne) {
        // The program's folder and the current folder differ here, so modules found in the bench's
        // folder come from the current one.
        qxdiag = std::make_unique<diag::TQxDiag>(
            diag::TContexte{ecran, horloge, carte, programme.Path() + "qxdiagsd", bench.Path()});
        qxdiag->Demarre(console::LitItems(console::SplitCommandLine(ligne)));
    }
    // Runs one menu choice, its keys, then as many key waits.
    void Choose(char choice, int waits, const std::string& keys = "") {
        // All keys are queued before Menu runs, because nothing can feed the console once the call
        // has started.
        ecran.PushChar(choice);
        ecran.PushText(keys);
        for (int i = 0; i < waits; ++i)
            ecran.PushWaited(console::ToucheCaractere(' '));
        // Starts the list afresh, so that ecrans[0] is the menu and ecrans[1] the first screen
        // waiting for a key.
        ecrans.clear();
        EXPECT_TRUE(qxdiag->Menu());
        // A key left over means that fewer screens waited than the test expects.
        EXPECT_EQ(ecran.KeysLeft(), 0u);
    }
    // Choice 0 makes Menu return false. A test that never called Start has nothing to end.
    void TearDown() override {
        if (qxdiag) {
            ecran.PushChar('0');
            EXPECT_FALSE(qxdiag->Menu());
        }
    }

    Lumo7Bench bench;
    TempFolder programme;
    ConsoleScript ecran;
    HorlogeReglable horloge;
    CardPortsLog carte;
    // Declared after the console, clock and card ports handed to it, so it is destroyed before
    // them.
    std::unique_ptr<diag::TQxDiag> qxdiag;
    std::vector<std::vector<std::string>> ecrans;
};

TEST_F(ReadingTests, AnAutomaticReadingOfADarkDiscShowsError2ThenTheList) {
    bench.InstallProgram(QXLECTSD_PROGRAM);
    Start("B K W=fr");
    EXPECT_EQ(qxdiag->ModuleLecture().Chemin, bench.Folder().File("qxlectsd"));
    // Drops the calls made by Start, so that the log begins with the menu choice.
    bench.ClearCalls();
    Choose('5', 3);
    ASSERT_EQ(ecrans.size(), 4u);  // the menu, the error, the list's page and its totals
    EXPECT_EQ(ecrans[1][0].find("TEST  DE  LECTURE  AUTOMATIQUE") != std::string::npos, true);
    EXPECT_EQ(ecrans[1][23], "Erreur du module de lecture :    2     Appuyez sur une touche du clavier ...");
    EXPECT_EQ(ecrans[2][2], qxdiag->Messages()[diag::msg::kEnteteResultat]);
    EXPECT_EQ(ecrans[2][3], "");  // the table is empty
    EXPECT_EQ(ecrans[3][3], "Total conduite      : 0:00");
    // Our link is closed while the module reads, and opened again after it.
    const std::vector<std::string> calls = bench.CallNames();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "lumo7Close");
    EXPECT_EQ(calls[1], "lumo7Open");  // the module's
    EXPECT_EQ(calls.back(), "lumo7EcrirePort");
}

TEST_F(ReadingTests, TheModuleGetsTheCommandLineAsOneArgument) {
    // The test child stands in for the module and reports its arguments and folder. The file has
    // no extension, yet it is run for QXLECTSD.EXE.
    fs::copy_file(TestChildProgram(), bench.Folder().File("QXLECTSD"));
    Start("K H W=fr");
    // A shell would split this text at the semicolon and the blanks; it must reach the module
    // unchanged, inside the single argument.
    qxdiag->Jeux().Jeu().Complementaires = "E=1; rm -rf /";
    Choose('5', 1);  // the module ends with 0: the list of a missing table
    const std::optional<std::vector<std::string>> arguments = ChildArguments(bench.Path());
    ASSERT_TRUE(arguments.has_value());
    EXPECT_EQ(*arguments, (std::vector<std::string>{
                              " M=1300 K=0.95 A=1.70 P=0 S=0 T=0.75 D=0.40 U=_ H=0 O=0 L=U C=R X=40 Y=35 Z=20 G=K "
                              "E=1; rm -rf /"}));
    // The path is made canonical because a temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(ChildReport(bench.Path())["folder"], fs::canonical(bench.Path()).string());
}

TEST_F(ReadingTests, AMissingModuleShowsTheStartError) {
    Start("");
    // When no file matches, the bare module name is kept and the failure appears when it is
    // started. The result list is still shown afterwards.
    EXPECT_EQ(qxdiag->ModuleSemi().Chemin, "QXSEMISD.EXE");
    Choose('6', 2);
    EXPECT_EQ(ecrans[1][23], "Code DOS :    2     Appuyez sur une touche du clavier ...");
    EXPECT_EQ(ecrans[2][3], "Le fichier QXMEM.DBF est absent ou illisible.");
}

TEST_F(ReadingTests, TheSemiAutomaticReadingListsItsRecords) {
    bench.InstallProgram(QXSEMISD_PROGRAM);
    // The second number is a minute of the day: 480 is 08:00 and 569 is 09:29. The last minute
    // counts in full, so the first record ends at 09:30, the second runs from 570 to 599 and ends
    // at 10:00, and the driving total is 90 minutes.
    bench.Scenario("hand = 4 480\nhand = 4 569\nhand = 8 570\nhand = 8 599\nhand = 40 599\n");
    Start("");
    Choose('6', 2);
    ASSERT_EQ(ecrans.size(), 3u);
    EXPECT_EQ(ecrans[1][0].find("RESULTAT  DE  LA  LECTURE") != std::string::npos, true);
    EXPECT_EQ(ecrans[1][3].substr(0, 15), "08:00  09:30  C");
    EXPECT_EQ(ecrans[1][4].substr(0, 15), "09:30  10:00  T");
    EXPECT_EQ(ecrans[2][3], "Total conduite      : 1:30");
}

TEST_F(ReadingTests, TheGraphicProgramFollowsWithG) {
    const std::string graphique = bench.Folder().File("qxgraph1");
    fs::copy_file(TestChildProgram(), graphique);
    // Makes the child end with code 3, which must come back in the error line.
    bench.Folder().WriteFile("CHILD.TXT", "exit 3\n");
    Start("G");
    Choose('6', 3);  // the missing module, the missing table, then the graphic program's error
    EXPECT_EQ(ChildArguments(bench.Path()), (std::vector<std::string>{"01/01/1995"}));
    EXPECT_EQ(ecrans.back()[23], "Code DOS :    3     Appuyez sur une touche du clavier ...");
    EXPECT_EQ(qxdiag->ModuleGraphique().Marque, ' ');
}

TEST_F(ReadingTests, EditSaveAndChangeTheParameterSet) {
    bench.Folder().WriteFile("QXDAT/QXPARL12.MEM",
                             "         0    0 1.70 0.95   40   35   20    0    _    R  500 0.75 0.40    I\r\n");
    Start("");
    Choose('7', 0, "12\r\x1B");  // P, then Escape on A
    Choose('8', 1);
    // P takes five columns from offset 10 and is right-aligned, so 12 is stored after three
    // blanks.
    EXPECT_EQ(bench.Folder().ReadFile("QXPARLE7.MEM").substr(10, 5), "   12");
    // Choice 9 asks for a set number; 12 selects the set written to QXDAT above.
    Choose('9', 0, "12\r");
    EXPECT_EQ(qxdiag->Jeux().Numero(), 12);
    EXPECT_EQ(qxdiag->Liaison().Liaison(), console::TLiaison::Bibliotheque);
}

// The program itself in an 80 x 25 terminal.
TEST(QxDiag7, RunsInATerminal) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is not installed";
    Lumo7Bench bench;
    const std::string program = bench.InstallProgram(QXDIAG7_PROGRAM);
    // The module names shown in the menu follow the program's own name, hence the ending sd.
    fs::rename(program, bench.Folder().File("qxdiagsd"));
    bench.InstallProgram(QXLECTSD_PROGRAM);
    bench.InstallProgram(QXSEMISD_PROGRAM);
    bench.Folder().WriteFile("QXPARLE7.MEM", std::string(kLigneParametresDefaut) + "\r\n");
    bench.Scenario("");
    // The simulator runs in other processes here, so its scenario is passed through the
    // environment. The UTF-8 locale lets the accented texts be matched.
    TmuxSession session(bench.Folder().Path(), {bench.Folder().File("qxdiagsd"), "B K W=fr"},
                        {"LANG=C.UTF-8", "LUMO7SIM_SCENARIO=" + bench.Folder().File("scenario.txt")});
    // The program runs on its own time: each step waits for its screen before the next key is
    // sent, or the key could arrive too early.
    ASSERT_TRUE(session.WaitFor("[ 0 ]  Fin")) << ::testing::PrintToString(session.Screen());
    std::vector<std::string> screen = session.Screen();
    EXPECT_TRUE(Contains(screen, "[ 4 ]  Diagnostic automatique (futur)"));
    EXPECT_TRUE(Contains(screen, "Module de lecture       :  QXLECTSD.EXE"));
    EXPECT_TRUE(Contains(screen, "Module semi-automatique :  QXSEMISD.EXE"));
    EXPECT_TRUE(Contains(screen, "Liaison PC - Lecteur    : Port USB"));
    EXPECT_TRUE(Contains(screen, "Lecteur sans horloge"));
    session.SendKeys({"4"});  // nothing without H
    session.SendKeys({"5"});
    ASSERT_TRUE(session.WaitFor("Erreur du module de lecture :    2")) << ::testing::PrintToString(session.Screen());
    session.SendKeys({"Space"});
    ASSERT_TRUE(session.WaitFor("Début  Fin  Act")) << ::testing::PrintToString(session.Screen());
    session.SendKeys({"Space"});
    ASSERT_TRUE(session.WaitFor("Total conduite")) << ::testing::PrintToString(session.Screen());
    session.SendKeys({"Space"});
    ASSERT_TRUE(session.WaitFor("[ 0 ]  Fin")) << ::testing::PrintToString(session.Screen());
    session.SendKeys({"0"});
    EXPECT_EQ(session.WaitForExit(), 0);
    // Leaving by choice 0 must close the link last.
    EXPECT_EQ(bench.CallNames().back(), "lumo7Close");
}

TEST(QxDiag7, WithoutATerminalSaysSoAndEnds) {
    Lumo7Bench bench;
    const ProgramRun run = RunProgram(QXDIAG7_PROGRAM, {"B K W=fr"}, bench.Path());
    EXPECT_EQ(run.exitCode, 0);
    // The program gives up before it touches the scanner: not one library call is logged.
    EXPECT_TRUE(bench.CallNames().empty());
}

}  // namespace
}  // namespace karvelon::testing::test_QxDiagProgram
