/*
 * Runs the installed programs as separate processes against the simulated scanner library. A test
 * writes a scenario of hand positions, starts the program and, once it has ended, checks the exit
 * code, the table and the simulator's list of calls. The tests of qxsemisd start it through the
 * main program's own class, so the parameters it passes are covered too. The last test runs
 * qxsemi7 in a tmux terminal to see its screen and send it a key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/disc/EnregistreDisque.h"
#include "acquisition/disc/Lumo7Externe.h"
#include "scanner-console/qxsemi/tests/QxSemiFixture.h"
#include "scanner-console/testing/TmuxSession.h"
#include "scanner-tools/testing/Lumo7Bench.h"

namespace karvelon::testing {
namespace {

// qxsemisd and the simulator, as "LUMO7DLLTSE.DLL", in a program folder with the default
// parameter file; started as the main program starts it.
class QxSemiSd : public ::testing::Test {
protected:
    Lumo7Bench bench{{"LUMO7DLLTSE.DLL"}};
    std::string program;

    void SetUp() override {
        program = bench.InstallProgram(QXSEMISD_PROGRAM);
        bench.Folder().WriteFile("QXPARLE7.MEM", std::string(kLigneParametresDefaut) + "\r\n");
    }

    // The exit code of a run with the main program's parameters, start time 0 (H = 3000).
    int Run() {
        TLumo7Externe externe;
        externe.LoadJeuParametres("", bench.Path());
        // 3000 is above two days of minutes, so the program finds the start minute from the
        // periods.
        return externe.RunProgrammeAndWait(program, ParametresLecture(externe.JeuParametresLecture, 3000, "_"),
                                           bench.Path(), false, 300);
    }

    bool TableWritten() const { return std::filesystem::exists(bench.Folder().File("QXMEM.DBF")); }
};

TEST_F(QxSemiSd, ADiscEnteredByHandIsImportedByTheMainProgram) {
    // Ends are one past the last minute: 340 to 599 becomes 05:40 to 10:00, and 800 to 1209
    // becomes 13:20 to 20:10.
    bench.Scenario(HandScript({{'C', 340, 599}, {'T', 600, 699}, {'R', 700, 799}, {'D', 800, 1209}}, 1209));
    TLumo7Externe externe;
    ASSERT_TRUE(externe.RunModuleLumo7('S', "", "_", bench.Path(), 0.0));
    const std::string table = bench.Folder().ReadFile("QXMEM.DBF");
    // A header of 705 bytes, three records of 66 and the end mark 0x1A; the rest run has no
    // record.
    EXPECT_EQ(table.size(), 705u + 3 * 66 + 1);
    EXPECT_EQ(table.substr(705), SemiRecord("0C05401000") + SemiRecord("0T10001140") + SemiRecord("0D13202010") + "\x1A");
    const std::vector<TPeriodeDisque> periodes = LoadActivitesDBF(bench.Folder().File("QXMEM.DBF"));
    ASSERT_EQ(periodes.size(), 6u);  // "_", C, T, the rest gap, D, "_"
    EXPECT_EQ(periodes[1].TypeActivite, 'C');
    EXPECT_EQ(periodes[1].Debut, 340);
    EXPECT_EQ(periodes[4].TypeActivite, 'D');
    EXPECT_EQ(periodes[4].Fin, 1210);
    EXPECT_EQ(bench.Calls().front(), "lumo7Open(100) = 0");  // L=U in the parameter file
    // The end key comes at position 1209, which is minute 1210, and the disc is turned on to 1441.
    EXPECT_EQ(bench.CallsOf("lumo7MoteurPositifN").size(), 1441u - 1210u);
    EXPECT_EQ(bench.CallNames().back(), "lumo7Close");
}

TEST_F(QxSemiSd, AScannerWithoutPowerEndsAtOnceWithCode1) {
    // The hand state would give a period if the reading started, so the missing table shows that
    // it didn't.
    bench.Scenario("power = off\nhand = 4 10\n");
    EXPECT_EQ(Run(), 1);
    EXPECT_FALSE(TableWritten());
    EXPECT_TRUE(bench.CallsOf("lumo7DebutLectureManuelle").empty());
}

TEST_F(QxSemiSd, AFolderThatCannotBeWrittenGivesCode4) {
    bench.Scenario(HandScript({{'C', 10, 20}}, 20));
    bench.Folder().WriteFile("QXMEM.DBF/in-the-way", "");  // a folder where the table should be
    EXPECT_EQ(Run(), 4);
    // The library is closed even when the table fails.
    EXPECT_EQ(bench.CallNames().back(), "lumo7Close");
}

TEST_F(QxSemiSd, TooManyPeriodsGiveCode2AndTheFirst199) {
    std::vector<HandRun> runs;
    // Two minutes of work and two of rest in turn keep the 250 runs apart; without the rest they
    // would merge into one period.
    for (int i = 0; i < 250; ++i) {
        runs.push_back({'T', 4 * i, 4 * i + 1});
        runs.push_back({'R', 4 * i + 2, 4 * i + 3});
    }
    bench.Scenario(HandScript(runs, 999));
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(RecordStarts(bench.Folder().ReadFile("QXMEM.DBF")).size(), 199u);
}

TEST(QxSemi7, RunsInATerminal) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is not installed";
    Lumo7Bench bench{{"LUMO7DLLTSE.DLL"}};
    const std::string program = bench.InstallProgram(QXSEMI7_PROGRAM);
    bench.Scenario("hand = 0 30\n");  // the disc stays at 00:30 until the entry ends
    TmuxSession session(bench.Folder().Path(), {program, "H=0 L=U"},
                        {"LANG=C.UTF-8", "LUMO7SIM_SCENARIO=" + bench.Folder().File("scenario.txt")});
    // The time is drawn only by the polling loop, after the banner, so once it shows the screen is
    // complete and the entry is ready for Escape.
    ASSERT_TRUE(session.WaitFor("  0 H 30")) << ::testing::PrintToString(session.Screen());
    const std::vector<std::string> screen = session.Screen();
    EXPECT_EQ(screen[23].substr(0, 41), "LUMO-SEPT P/I/U.J-100  Saisie semi-auto :");
    EXPECT_NE(screen[23].find("PC:"), std::string::npos);
    EXPECT_NE(screen[23].find("0-24H"), std::string::npos);
    EXPECT_EQ(screen[24], "Touches: <O> = Après avoir placé le disque à 0 heure, <Espace> ou <Echap> = Fin");
    session.SendKeys({"Escape"});
    EXPECT_EQ(session.WaitForExit(), 0);
    // Key code 0 leaves the day without activity, which gives the single "A" record.
    EXPECT_EQ(RecordStarts(bench.Folder().ReadFile("QXMEM.DBF")), (std::vector<std::string>{"0A00000000"}));
}

}  // namespace
}  // namespace karvelon::testing
