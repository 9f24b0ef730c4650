#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/disc/Lumo7Externe.h"
#include "scanner-console/testing/TmuxSession.h"
#include "scanner-tools/testing/DiscPainter.h"
#include "scanner-tools/testing/Lumo7Bench.h"

namespace karvelon::testing {
namespace {

// qxlectsd and the simulator in a program folder with the default parameter file, started as the
// main program starts it.
class QxLectSd : public ::testing::Test {
protected:
    Lumo7Bench bench{{"LUMO7DLL.DLL"}};
    std::string program;

    void SetUp() override {
        program = bench.InstallProgram(QXLECTSD_PROGRAM);
        bench.Folder().WriteFile("QXPARLE7.MEM", std::string(kLigneParametresDefaut) + "\r\n");
        DiscPainter painter;
        painter.Period(300, 420, DiscClass::Driving);
        bench.Scenario("disc = " + bench.WriteDisc(painter) + "\n");
    }

    // The exit code of a run with the main program's parameters and the items added.
    int Run(const std::string& more) {
        TLumo7Externe externe;
        externe.LoadJeuParametres("", bench.Path());
        const std::string parameters = ParametresLecture(externe.JeuParametresLecture, 3000, "_") + more;
        return externe.RunProgrammeAndWait(program, parameters, bench.Path(), false, 30);
    }
};

TEST_F(QxLectSd, ReadsTheDiscWithTheMainProgramsParameters) {
    EXPECT_EQ(Run(" F G=IK"), 0);
    EXPECT_FALSE(std::filesystem::exists(bench.Folder().File("QXMEM.DBF")));
    EXPECT_EQ(bench.CallNames(),
              (std::vector<std::string>{"lumo7Open", "lumo7InitLpt", "lumo7LptStandby", "lumo7SetQX7", "lumo7LirePort",
                                        "lumo7EcrirePort", "lumo7EcrirePort", "lumo7LireDisque", "lumo7EcrirePort",
                                        "lumo7EcrirePort", "lumo7SetQX7", "lumo7SetNoClock", "lumo7Close"}));
    const std::vector<std::string> calls = bench.Calls();
    EXPECT_EQ(calls[0], "lumo7Open(100) = 0");  // L=U in the parameter file
    EXPECT_EQ(calls[1], "lumo7InitLpt(18) = 0");  // M=1200
    // X=40: the default plan from pixel 57; no full-resolution traces without display.
    EXPECT_EQ(calls[7].substr(0, 38), "lumo7LireDisque(27, [57,1 4,1 4,1 53,1");
    EXPECT_NE(calls[7].find("], 160, 38880) = 0"), std::string::npos);
}

TEST_F(QxLectSd, AnUnreadableDiscEndsWithCode2WithoutWaiting) {
    bench.Scenario("fail = lumo7LireDisque\n");
    EXPECT_EQ(Run(""), 2);
    EXPECT_EQ(bench.CallNames().back(), "lumo7Close");
}

TEST(QxLect7, ShowsTheReadingAndError2InATerminal) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is not installed";
    struct Case {
        std::string items;
        std::string line25;
    };
    const Case cases[] = {
        {"L=U H=3000", "LUMO-SEPT P/I/U.Z9  0100M 0D3000  Disques Automatiques"},
        {"L=U U=V M=1201", "LUMO-SEPT P/I/U.Z9  0100M 1D   0  Disques Universels V"},
    };
    for (const Case& c : cases) {
        Lumo7Bench bench{{"LUMO7DLL.DLL"}};
        const std::string program = bench.InstallProgram(QXLECT7_PROGRAM);
        bench.Scenario("read-time = 1500\n");  // no disc: every grey is 0
        TmuxSession session(bench.Folder().Path(), {program, c.items},
                            {"LANG=C.UTF-8", "LUMO7SIM_SCENARIO=" + bench.Folder().File("scenario.txt")});
        ASSERT_TRUE(session.WaitFor("LUMO-SEPT")) << ::testing::PrintToString(session.Screen());
        std::vector<std::string> screen = session.Screen();
        EXPECT_EQ(screen[23], "Saisie automatique en cours, appuyez sur <ECHAP> pour interrompre.") << c.items;
        EXPECT_EQ(screen[24], c.line25) << c.items;
        ASSERT_TRUE(session.WaitFor("Le disque n'a peut-être pas été lu correctement."))
            << ::testing::PrintToString(session.Screen());
        screen = session.Screen();
        EXPECT_EQ(screen[23], "Le disque n'a peut-être pas été lu correctement.");
        EXPECT_EQ(screen[24], "Vérifiez la cohérence des informations.               Appuyez sur une touche.");
        EXPECT_FALSE(session.WaitForExit(std::chrono::milliseconds(300)).has_value());  // waits for a key
        session.SendKeys({"Space"});
        EXPECT_EQ(session.WaitForExit(), 2) << c.items;
    }
}

}  // namespace
}  // namespace karvelon::testing
