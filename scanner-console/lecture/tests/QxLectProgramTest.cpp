/*
 * Runs the real reading programs against a simulated scanner and checks what they leave behind:
 * exit code, QXMEM.DBF, picture files and library calls. A painter draws a disc, the bench writes
 * it into the scenario the simulator reads, and the program is then started in the bench's folder.
 * qxlectsd runs without a display, with the main program's own parameter line, while qxlect7 is
 * operated through a tmux terminal, where a key is sent after its prompt has appeared. The
 * scenario has to be written before the program starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "acquisition/disc/EnregistreDisque.h"
#include "acquisition/disc/Lumo7Externe.h"
#include "acquisition/disc/QxMemDbf.h"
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

    // Each test starts with one driving band as its disc; a test that needs another one writes the
    // scenario again before its run.
    void SetUp() override {
        program = bench.InstallProgram(QXLECTSD_PROGRAM);
        bench.Folder().WriteFile("QXPARLE7.MEM", std::string(kLigneParametresDefaut) + "\r\n");
        DiscPainter painter;
        painter.Period(300, 420, DiscClass::Driving);
        bench.Scenario("disc = " + bench.WriteDisc(painter) + "\n");
    }

    // The exit code of a run with the main program's parameters and the items added.
    int Run(const std::string& more, std::int64_t h = 3000, const std::string& u = "_") {
        TLumo7Externe externe;
        externe.LoadJeuParametres("", bench.Path());
        // The added items come last, so they replace values from the parameter file: X=50 in
        // kPhases takes the place of its X=40.
        const std::string parameters = ParametresLecture(externe.JeuParametresLecture, h, u) + more;
        return externe.RunProgrammeAndWait(program, parameters, bench.Path(), false, 30);
    }

    // The records of QXMEM.DBF as the main program reads them, one "letter day start-end km" a
    // record (the gaps it fills in left out).
    std::vector<std::string> Records(const std::string& folder = "") const {
        std::vector<std::string> records;
        const std::string dossier = folder.empty() ? bench.Path() : folder;
        for (const TPeriodeDisque& p : LoadActivitesDBF((std::filesystem::path(dossier) / "QXMEM.DBF").string())) {
            // The loader fills the gaps between records with '-' or '_' periods without text. Both
            // conditions are needed, since the letter alone could also belong to a period that was
            // written.
            if (p.Texte.find_first_not_of(' ') == std::string::npos && (p.TypeActivite == '-' || p.TypeActivite == '_'))
                continue;
            records.push_back(std::string(1, p.TypeActivite) + std::to_string(p.Jour) + " " + std::to_string(p.Debut) +
                              "-" + std::to_string(p.Fin) + " " + std::to_string(p.Km));
        }
        return records;
    }

    // The 4S fields of each record of the table, "4SE/4SI".
    std::vector<std::string> FourS() const {
        std::vector<std::string> fields;
        const std::string bytes = bench.Folder().ReadFile("QXMEM.DBF");
        // A dBase header is 32 bytes, 32 more for each field and an end byte: 32 + 21 x 32 + 1 =
        // 705. A field added to the table changes both constants.
        constexpr std::size_t kHeader = 705;
        constexpr std::size_t kRecord = 66;
        // The remainder after the last whole record, such as the end-of-file byte, is too short to
        // pass this test and isn't taken for a record.
        for (std::size_t at = kHeader; at + kRecord <= bytes.size(); at += kRecord) {
            const TEnregistrementDbf record(std::string_view(bytes).substr(at, kRecord));
            fields.push_back(std::string(record.Lit(TChampDbf::DS_4SE)) + "/" +
                             std::string(record.Lit(TChampDbf::DS_4SI)));
        }
        return fields;
    }
};

// Pixel phases that put the traces where the painter draws them, and the column offset that makes
// the painter's minutes the records' minutes.
const std::string kPhases = " X=50 Y=35 Z=60 P=1";

TEST_F(QxLectSd, WritesTheRecordsOfPaintedDiscs) {
    struct Case {
        std::string what;
        std::string items;
        std::int64_t h;
        std::string u;
        std::vector<std::string> records;
        std::vector<std::string> fourS;
    };
    DiscPainter plain;
    plain.Period(300, 420, DiscClass::Driving);
    plain.Period(420, 480, DiscClass::Work);
    plain.Period(900, 1000, DiscClass::Availability);
    plain.Kilometres(300, 420, 60);
    // A copy of the plain disc with 4S strokes added, so the two cases differ in these fields
    // alone.
    DiscPainter fourS = plain;
    fourS.FourS(4, {310, 320, 330, 340, 350, 360, 370, 380, 390, 400});
    fourS.FourS(2, {330, 360});
    DiscPainter typeV;
    typeV.Period(60, 100, DiscClass::Driving);
    typeV.Period(100, 103, DiscClass::Work);
    typeV.Period(103, 200, DiscClass::Availability);
    DiscPainter overMidnight;
    overMidnight.Period(340, 600, DiscClass::Driving);
    overMidnight.Period(600, 700, DiscClass::Work);
    overMidnight.Period(800, 1210, DiscClass::Driving);
    // P = 1 leaves the painted minutes as they are, and a lower P moves them later: -30 is 31
    // less, so 300 becomes 331, while 30 gives 271. For type V the three minutes of work from 100
    // join the driving before them, which gives 60 to 103. On the last disc the empty stretch from
    // 1210 over midnight to 340 is the longest, so the day starts at 340.
    const Case cases[] = {
        // 12 strokes in 120 minutes: 3 in 30 columns, round(60 x 6 / 120) = 3.
        {"plain", "", 0, "_", {"C0 300-420 60", "T0 420-480 0", "D0 900-1000 0"}, {"03/03", "00/00", "00/00"}},
        // Strokes of 4S pixels 3 and 1 (the plan's last and second).
        {"4S trace, units 1", " M=1201", 0, "_", {"C0 300-420 60", "T0 420-480 0", "D0 900-1000 0"},
         {"10/02", "00/00", "00/00"}},
        {"disc type V", "", 0, "V", {"C0 60-103 0", "D0 103-200 0"}, {"00/00", "00/00"}},
        {"start found over midnight", "", 3000, "_", {"C0 340-600 0", "T0 600-700 0", "C0 800-1210 0"},
         {"00/00", "00/00", "00/00"}},
        {"P = -30", " P=-30", 0, "_", {"C0 331-451 60", "T0 451-511 0", "D0 931-1031 0"}, {"03/03", "00/00", "00/00"}},
        {"P = 30", " P=30", 0, "_", {"C0 271-391 60", "T0 391-451 0", "D0 871-971 0"}, {"03/03", "00/00", "00/00"}},
    };
    // Paired with the cases by index: a case added or moved needs the same change here.
    const DiscPainter* painters[] = {&plain, &fourS, &typeV, &overMidnight, &plain, &plain};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        bench.Scenario("disc = " + bench.WriteDisc(*painters[i]) + "\n");
        EXPECT_EQ(Run(kPhases + c.items, c.h, c.u), 0) << c.what;
        EXPECT_EQ(Records(), c.records) << c.what;
        EXPECT_EQ(FourS(), c.fourS) << c.what;
    }
}

TEST_F(QxLectSd, MoreThan199PeriodsEndWithCode4) {
    DiscPainter painter;
    // 1440 / 8 = 180 rounds of two periods give 360, well over the limit, with letters in turn so
    // that none merge.
    for (int minute = 0; minute < 1440; minute += 8) {
        painter.Period(minute, minute + 4, DiscClass::Driving);
        painter.Period(minute + 4, minute + 8, DiscClass::Work);
    }
    bench.Scenario("disc = " + bench.WriteDisc(painter) + "\n");
    EXPECT_EQ(Run(kPhases, 0), 4);
    // Code 4 still leaves a table behind, filled up to the limit.
    EXPECT_EQ(FourS().size(), 199u);
}

TEST_F(QxLectSd, UnreadableDiscsGiveCode2AndAnEmptyTable) {
    bench.Scenario("");  // every grey 0
    EXPECT_EQ(Run(kPhases), 2);
    EXPECT_TRUE(Records().empty());
    // The table must exist even though it is empty, so that the caller finds a result of this run.
    EXPECT_TRUE(std::filesystem::exists(bench.Folder().File("QXMEM.DBF")));

    // A second bench without the library: the program can't reach a scanner at all, yet the
    // outcome is the same, code 2 and a table.
    Lumo7Bench noLibrary{std::vector<std::string>{}};
    program = noLibrary.InstallProgram(QXLECTSD_PROGRAM);
    TLumo7Externe externe;
    EXPECT_EQ(externe.RunProgrammeAndWait(program, " L=U Q", noLibrary.Path(), false, 30), 2);
    EXPECT_TRUE(std::filesystem::exists(noLibrary.Folder().File("QXMEM.DBF")));
}

TEST_F(QxLectSd, AFolderThatCannotBeWrittenGivesCode5) {
    // A plain file stands where the path needs a folder, so creating the folder fails whatever
    // rights the user running the test has.
    bench.Folder().WriteFile("plain", "");
    const std::string folder = bench.Folder().File("plain") + "/data/";
    EXPECT_EQ(Run(kPhases + " V=" + folder), 5);
    EXPECT_FALSE(std::filesystem::exists(folder + "QXMEM.DBF"));
    // The program doesn't fall back on its own folder when the one given by V= can't be used.
    EXPECT_FALSE(std::filesystem::exists(bench.Folder().File("QXMEM.DBF")));
}

TEST_F(QxLectSd, ReadsTheDiscWithTheMainProgramsParameters) {
    EXPECT_EQ(Run(" F G=IK"), 0);
    EXPECT_FALSE(std::filesystem::exists(bench.Folder().File("QXMEM.DBF")));
    // The order of the calls counts: the library is opened and the port set up before
    // lumo7LireDisque, and lumo7Close comes last. The indexes into Calls() below rely on this
    // list, where the reading is number 7.
    EXPECT_EQ(bench.CallNames(),
              (std::vector<std::string>{"lumo7Open", "lumo7InitLpt", "lumo7LptStandby", "lumo7SetQX7", "lumo7LirePort",
                                        "lumo7EcrirePort", "lumo7EcrirePort", "lumo7LireDisque", "lumo7EcrirePort",
                                        "lumo7EcrirePort", "lumo7SetQX7", "lumo7SetNoClock", "lumo7Close"}));
    const std::vector<std::string> calls = bench.Calls();
    EXPECT_EQ(calls[0], "lumo7Open(100) = 0");  // L=U in the parameter file
    EXPECT_EQ(calls[1], "lumo7InitLpt(18) = 0");  // M=1200
    // X=40: the default plan from pixel 57; no full-resolution traces without display.
    EXPECT_EQ(calls[7].substr(0, 38), "lumo7LireDisque(27, [57,1 4,1 4,1 53,1");
    // 38880 is 27 bytes for each of 1440 columns.
    EXPECT_NE(calls[7].find("], 160, 38880) = 0"), std::string::npos);
}

TEST_F(QxLectSd, AnUnreadableDiscEndsWithCode2WithoutWaiting) {
    bench.Scenario("fail = lumo7LireDisque\n");
    EXPECT_EQ(Run(""), 2);
    // The scanner is closed after a failed reading too. Nobody is there to press a key, so the run
    // has to end by itself.
    EXPECT_EQ(bench.CallNames().back(), "lumo7Close");
}

TEST_F(QxLectSd, WritesTheOneBitPicture) {
    DiscPainter painter;
    painter.Period(300, 420, DiscClass::Driving);  // sensors 4 to 14
    bench.Scenario("disc = " + bench.WriteDisc(painter) + "\n");
    EXPECT_EQ(Run(kPhases + " I=disc.img", 0), 0);
    const std::string image = bench.Folder().ReadFile("disc.img");
    ASSERT_EQ(image.size(), 128u * 180u);
    // From column 1 (P = 1): minutes 300 to 419 at bits 300 to 419.
    for (int sensor = 1; sensor <= 24; ++sensor) {
        const bool band = sensor >= 4 && sensor <= 14;
        for (int row = 5 * (sensor - 1); row < 5 * sensor; ++row) {
            // Byte 37 covers minutes 296 to 303: four bits before the band are set and four inside
            // it are clear, 0xF0. Byte 38, from minute 304, lies wholly in the band, and byte 10,
            // minutes 80 to 87, wholly outside.
            EXPECT_EQ(static_cast<unsigned char>(image[180 * row + 37]), band ? 0xF0 : 0xFF) << sensor;
            EXPECT_EQ(static_cast<unsigned char>(image[180 * row + 38]), band ? 0x00 : 0xFF) << sensor;
            EXPECT_EQ(static_cast<unsigned char>(image[180 * row + 10]), 0xFF) << sensor;
        }
    }
    EXPECT_EQ(image.substr(120 * 180), std::string(8 * 180, '\0'));
    // The picture comes in addition to the records, not instead of them.
    EXPECT_EQ(Records(), std::vector<std::string>{"C0 300-420 0"});
}

// The disc stored by one run of qxlect7 and analysed again by the next, without the scanner.
TEST(QxLect7, StoresADiscImageAndAnalysesItAgain) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is not installed";
    Lumo7Bench bench{{"LUMO7DLL.DLL"}};
    const std::string program = bench.InstallProgram(QXLECT7_PROGRAM);
    DiscPainter painter;
    painter.Period(300, 420, DiscClass::Driving);
    painter.Period(420, 480, DiscClass::Work);
    painter.Kilometres(300, 420, 60);
    bench.Scenario("disc = " + bench.WriteDisc(painter) + "\n");
    // The simulator finds its disc through this variable. The UTF-8 locale lets the terminal show
    // accented text.
    const std::vector<std::string> environment = {"LANG=C.UTF-8",
                                                  "LUMO7SIM_SCENARIO=" + bench.Folder().File("scenario.txt")};
    const std::string items = "L=U H=0 X=50 Y=35 Z=60 P=1";
    std::vector<TPeriodeDisque> stored;
    {
        // The session lives in a block of its own so that it is gone before the second one starts
        // in the same folder.
        TmuxSession session(bench.Folder().Path(), {program, items + " G=E"}, environment);
        ASSERT_TRUE(session.WaitFor("sauvegarde")) << ::testing::PrintToString(session.Screen());
        session.SendKeys({"D1", "Enter"});
        EXPECT_EQ(session.WaitForExit(), 0);
        stored = LoadActivitesDBF(bench.Folder().File("QXMEM.DBF"));
    }
    ASSERT_TRUE(std::filesystem::exists(bench.Folder().File("D1.zem")));
    // 1763 records of 24 bytes: the form with kilometres and text, without traces or a 4S table.
    EXPECT_EQ(bench.Folder().ReadFile("D1.zem").size(), 1763u * 24u);
    ASSERT_EQ(stored.size(), 4u);  // "_", C, T, "_"
    EXPECT_EQ(stored[1].Km, 60);
    // What the first run left is removed, so the second can't pass on an old table or exit status,
    // and the calls are cleared so that the last check sees the second run's alone.
    std::filesystem::remove(bench.Folder().File("QXMEM.DBF"));
    std::filesystem::remove(bench.Folder().File("exit-status"));  // the first session's
    bench.ClearCalls();
    {
        TmuxSession session(bench.Folder().Path(), {program, items + " G=L"}, environment);
        ASSERT_TRUE(session.WaitFor("ouvrir")) << ::testing::PrintToString(session.Screen());
        session.SendKeys({"D1", "Enter"});
        ASSERT_TRUE(session.WaitFor("Seuillage ?")) << ::testing::PrintToString(session.Screen());
        // N is taken as a single key, without Enter, unlike the name before it.
        session.SendKeys({"N"});
        ASSERT_TRUE(session.WaitFor("< 3>")) << ::testing::PrintToString(session.Screen());
        // Index 24 is the 25th line of the screen. The text has sixteen fields of 5 characters but
        // is kept to 78, so of the last field just the bar and blanks remain.
        EXPECT_EQ(session.Screen()[24], "|   0|0.95|1.70|   1|   2|0.40|0.75|   0|   0|  67|   3|   3|  52|   4|   3|");
        session.SendKeys({"Space"});
        EXPECT_EQ(session.WaitForExit(), 0);
    }
    const std::vector<TPeriodeDisque> loaded = LoadActivitesDBF(bench.Folder().File("QXMEM.DBF"));
    // Stops here on a different length, since the loop indexes both lists together.
    ASSERT_EQ(loaded.size(), stored.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_EQ(loaded[i].TypeActivite, stored[i].TypeActivite) << i;
        EXPECT_EQ(loaded[i].Debut, stored[i].Debut) << i;
        EXPECT_EQ(loaded[i].Fin, stored[i].Fin) << i;
        EXPECT_EQ(loaded[i].Km, stored[i].Km) << i;
    }
    // An empty list shows that the second run worked from the stored image without reading a disc.
    EXPECT_TRUE(bench.CallsOf("lumo7LireDisque").empty());
}

TEST(QxLect7, ShowsTheReadingAndError2InATerminal) {
    if (!TmuxSession::Available())
        GTEST_SKIP() << "tmux is not installed";
    struct Case {
        std::string items;
        std::string line25;
    };
    // The two cases cover the changing parts of the line: M=1201 turns the digit before D into 1,
    // H fills the four places after it, 0 if not given, and U=V changes the name of the disc type.
    const Case cases[] = {
        {"L=U H=3000", "LUMO-SEPT P/I/U.Z9  0100M 0D3000  Disques Automatiques"},
        {"L=U U=V M=1201", "LUMO-SEPT P/I/U.Z9  0100M 1D   0  Disques Universels V"},
    };
    for (const Case& c : cases) {
        Lumo7Bench bench{{"LUMO7DLL.DLL"}};
        const std::string program = bench.InstallProgram(QXLECT7_PROGRAM);
        // The reading is slowed to 1.5 seconds so that its screen stays up long enough to be
        // captured.
        bench.Scenario("read-time = 1500\n");  // no disc: every grey is 0
        TmuxSession session(bench.Folder().Path(), {program, c.items},
                            {"LANG=C.UTF-8", "LUMO7SIM_SCENARIO=" + bench.Folder().File("scenario.txt")});
        // The screen of the reading under way, read at once: the reading ends 1.5 s after it starts.
        std::optional<std::vector<std::string>> enCours = session.ScreenWith("LUMO-SEPT");
        ASSERT_TRUE(enCours) << ::testing::PrintToString(session.Screen());
        // A copy of the captured screen is checked, not the live one, which may have moved on to
        // the error message by now.
        std::vector<std::string> screen = *enCours;
        EXPECT_EQ(screen[23], "Saisie automatique en cours, appuyez sur <ECHAP> pour interrompre.") << c.items;
        EXPECT_EQ(screen[24], c.line25) << c.items;
        ASSERT_TRUE(session.WaitFor("Le disque n'a peut-être pas été lu correctement."))
            << ::testing::PrintToString(session.Screen());
        screen = session.Screen();
        EXPECT_EQ(screen[23], "Le disque n'a peut-être pas été lu correctement.");
        EXPECT_EQ(screen[24], "Vérifiez la cohérence des informations.               Appuyez sur une touche.");
        // No exit within 300 ms shows that the message is held until a key comes; the space then
        // ends the program with code 2.
        EXPECT_FALSE(session.WaitForExit(std::chrono::milliseconds(300)).has_value());  // waits for a key
        session.SendKeys({"Space"});
        EXPECT_EQ(session.WaitForExit(), 2) << c.items;
    }
}

}  // namespace
}  // namespace karvelon::testing
