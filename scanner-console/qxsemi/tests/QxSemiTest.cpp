/*
 * Runs TQxSemi inside the test process, with the simulated scanner library, a scripted console and
 * clock, and a log of the card port writes. A test sets the scenario, queues keys where it needs
 * them, calls Run and then checks the exit code, the records, the library calls and the screen.
 * Tests that count calls over several cases clear the log before each one. The last test calls
 * DecodeJour and PeriodesDuJour directly, without a scanner.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scanner-console/common/LigneCommande.h"
#include "scanner-console/qxsemi/QxSemi.h"
#include "scanner-console/qxsemi/tests/QxSemiFixture.h"
#include "scanner-console/testing/CardPortsLog.h"
#include "scanner-console/testing/ConsoleScript.h"
#include "scanner-tools/testing/Lumo7Bench.h"

namespace karvelon::testing {
namespace {

using console::TPeriodeActivite;

class QxSemi : public ::testing::Test {
protected:
    Lumo7Bench bench;
    ConsoleScript screen;
    HorlogeScript clock{320};
    CardPortsLog ports;

    void SetUp() override { bench.BindHere(); }

    // Runs the entry with the command tail, its data folder the bench's unless the tail names one.
    int Run(const std::string& tail, bool display = true, const std::string& program = "/opt/qx/qxsemi7") {
        // Each run has a new TQxSemi, so a correction passes from one run to the next only through
        // its file.
        qxsemi::TContexte context{screen, clock, ports, display, program};
        qxsemi::TQxSemi entry(context);
        const bool folderGiven = tail.find("V=") != std::string::npos;
        const std::string line = folderGiven ? tail : tail + " V=" + bench.Path();
        return entry.Execute(console::LitItems(console::SplitCommandLine(line)));
    }

    std::string Table() const { return bench.Folder().ReadFile("QXMEM.DBF"); }
    bool TableWritten() const { return std::filesystem::exists(bench.Folder().File("QXMEM.DBF")); }
    std::size_t MotorSteps() const { return bench.CallsOf("lumo7MoteurPositifN").size(); }
};

TEST_F(QxSemi, KeyRunsBecomeRecordsRestAndBlankSkipped) {
    // Minute 70 is the last of the first run, so its end is 71, written 0111; the next run starts
    // at that same minute.
    bench.Scenario(HandScript({{'C', 10, 70}, {'T', 71, 130}, {'R', 131, 200}, {'D', 201, 300}}, 300));
    EXPECT_EQ(Run("H=0"), qxsemi::kSortieNormale);
    const std::string table = Table();
    EXPECT_EQ(RecordStarts(table), (std::vector<std::string>{"0C00100111", "0T01110211", "0D03210501"}));
    EXPECT_EQ(table.substr(705, 66), SemiRecord("0C00100111"));
    EXPECT_EQ(table.size(), 705u + 3 * 66 + 1);
    // The end position 300 is minute 301, which leaves 1140 steps.
    EXPECT_EQ(MotorSteps(), 1441u - 301u);
    EXPECT_EQ(bench.CallsOf("lumo7MoteurPositifN").front(), "lumo7MoteurPositifN(1, 20) = 0");
}

TEST_F(QxSemi, TheLibraryCallsOfARun) {
    bench.Scenario("port2 = 0x01\n" + HandScript({{'C', 5, 9}}, 9));
    ASSERT_EQ(Run("H=0 O=2"), qxsemi::kSortieNormale);
    const std::vector<std::string> calls = bench.Calls();
    ASSERT_GE(calls.size(), 12u);
    // The first six calls open the link, the next four are the power check and the last starts the
    // reading. Port 2 reads 0x01 and is written back as 0x0D. The two readings of port 1 combine
    // to 0x40, where bit 0x04 is clear, so the scanner counts as powered.
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 11),
              (std::vector<std::string>{"lumo7Open(2) = 0", "lumo7InitLpt(20) = 0", "lumo7LptStandby() = 0",
                                        "lumo7EcrirePort(0, 0x08) = 0", "lumo7LirePort(2) = 0 value=0x01",
                                        "lumo7EcrirePort(2, 0x0D) = 0", "lumo7EcrirePort(0, 0x14) = 0",
                                        "lumo7LirePort(1) = 0 value=0xD8", "lumo7EcrirePort(0, 0x04) = 0",
                                        "lumo7LirePort(1) = 0 value=0xF8", "lumo7DebutLectureManuelle(0) = 0"}));
    const std::vector<std::string> names = bench.CallNames();
    // The first standby ends the polling in Saisie, the second is MetAuRepos. Nothing stands
    // between them but the end of the reading, because minute 10 is too early for the motor.
    EXPECT_EQ(std::vector<std::string>(names.end() - 4, names.end()),
              (std::vector<std::string>{"lumo7LptStandby", "lumo7FinirLectureManuelle", "lumo7LptStandby",
                                        "lumo7Close"}));
    EXPECT_EQ(bench.Calls().front().substr(0, 9), "lumo7Open");
}

TEST_F(QxSemi, TheUsbInterfaceIsNumber100) {
    // The O=3 given here has no effect on the number when L=U.
    bench.Scenario(HandScript({{'C', 5, 9}}, 9));
    ASSERT_EQ(Run("H=0 O=3 L=U"), qxsemi::kSortieNormale);
    EXPECT_EQ(bench.Calls().front(), "lumo7Open(100) = 0");
}

TEST_F(QxSemi, NegativeStartReadsNothingAndWritesTheFirstPeriod) {
    // The power is off and the run still succeeds, since a negative start skips the power check.
    bench.Scenario("power = off\n");
    EXPECT_EQ(Run("H=-1"), qxsemi::kSortieNormale);
    EXPECT_EQ(RecordStarts(Table()), (std::vector<std::string>{"0A00000000"}));
    EXPECT_TRUE(bench.CallsOf("lumo7DebutLectureManuelle").empty());
    EXPECT_TRUE(bench.CallsOf("lumo7LirePort").size() == 1u);  // port 2 at the set-up only
}

TEST_F(QxSemi, NoKeyForTheWholeTurnGivesTheFirstPeriod) {
    // There is no end key: position 1439 alone ends the loop.
    bench.Scenario("hand = 0 0\nhand = 0 700\nhand = 0 1439\n");
    EXPECT_EQ(Run("H=0"), qxsemi::kSortieNormale);
    EXPECT_EQ(RecordStarts(Table()), (std::vector<std::string>{"0A00000000"}));
    EXPECT_EQ(MotorSteps(), 0u);  // ended past minute 1440
}

TEST_F(QxSemi, TheDiscIsTurnedToItsEndFromMinute101) {
    struct Case {
        int endPosition;
        std::size_t steps;
    };
    // The minute is the position plus 1: 99 gives 100, just below the limit, and 100 gives 101 and
    // 1441 - 101 = 1340 steps. 1438 gives minute 1439, the last one that still turns the disc.
    for (const Case c : {Case{99, 0}, Case{100, 1340}, Case{1000, 440}, Case{1437, 3}, Case{1438, 2}}) {
        bench.ClearCalls();
        bench.Scenario(HandScript({{'C', 0, 5}}, c.endPosition));
        ASSERT_EQ(Run("H=0"), qxsemi::kSortieNormale);
        EXPECT_EQ(MotorSteps(), c.steps) << c.endPosition;
    }
}

TEST_F(QxSemi, OriginCorrectionKeys) {
    struct Case {
        std::string before;     // QXSEMI7.DAT
        char key;
        int rawPosition;        // of the scanner when the key comes
        std::string after;
        std::string restart;    // the reading restarted with
    };
    // The simulator takes the correction off the raw position, and the O key adds the result back.
    // In the third row 61 - 50 = 11 and 50 + 11 = 61, above the limit of 60, so the file keeps 50.
    // In the fourth 10 + 50 = 60 and -50 + 60 = 10. A missing file and "abc" both count as 0.
    const Case cases[] = {
        {"CO=3\r\n", 'O', 15, "CO=15\r\n", "lumo7DebutLectureManuelle(15) = 0"},  // at position 12
        {"CO=3\n", '0', 15, "CO=15\r\n", "lumo7DebutLectureManuelle(15) = 0"},
        {"CO=50\r\n", 'o', 61, "CO=50\r\n", "lumo7DebutLectureManuelle(61) = 0"},  // 61: used, not written
        {"CO=-50", 'O', 10, "CO=10\r\n", "lumo7DebutLectureManuelle(10) = 0"},  // at position 60
        {"CO=20\r\n", 'r', 50, "CO=0\r\n", "lumo7DebutLectureManuelle(0) = 0"},
        {"", 'R', 50, "CO=0\r\n", "lumo7DebutLectureManuelle(0) = 0"},
        {"CO=abc", 'O', 7, "CO=7\r\n", "lumo7DebutLectureManuelle(7) = 0"},
    };
    for (const Case& c : cases) {
        bench.ClearCalls();
        // An empty text stands for no file, and the one written by the case before has to go.
        if (c.before.empty())
            std::filesystem::remove(bench.Folder().File("QXSEMI7.DAT"));
        else
            bench.Folder().WriteFile("QXSEMI7.DAT", c.before);
        bench.Scenario("hand = 8 " + std::to_string(c.rawPosition) + "\nhand = 8 " + std::to_string(c.rawPosition) +
                       "\nhand = 40 " + std::to_string(c.rawPosition) + "\n");
        // The key is held back for one poll, so it arrives while the second position is being
        // read.
        screen.PushChar(c.key, 1);
        ASSERT_EQ(Run("H=0"), qxsemi::kSortieNormale) << c.before;
        EXPECT_EQ(bench.Folder().ReadFile("QXSEMI7.DAT"), c.after) << c.before;
        const auto starts = bench.CallsOf("lumo7DebutLectureManuelle");
        // One start opens the entry and the other follows the key; the second shows the new
        // correction.
        ASSERT_EQ(starts.size(), 2u) << c.before;
        EXPECT_EQ(starts[1], c.restart) << c.before;
    }
}

TEST_F(QxSemi, TheCorrectionFileIsFoundInAnyCase) {
    bench.Folder().WriteFile("qxsemi7.dat", "CO=7\r\n");
    bench.Scenario(HandScript({{'C', 20, 30}}, 30));
    // The value 7 must reach the library from the lower-case file name, not just be readable by
    // LitCorrection.
    ASSERT_EQ(Run("H=0"), qxsemi::kSortieNormale);
    EXPECT_EQ(bench.CallsOf("lumo7DebutLectureManuelle").front(), "lumo7DebutLectureManuelle(7) = 0");
    EXPECT_EQ(qxsemi::LitCorrection(bench.Path()), 7);
}

TEST_F(QxSemi, EscapeAndTheSpaceBarEndTheEntry) {
    for (char key : {'\x1B', ' '}) {
        bench.ClearCalls();
        bench.Scenario("hand = 4 30\n");  // the scanner would stay there
        // Held back for three polls, the key is read on the fourth, hence the four state calls
        // below.
        screen.PushChar(key, 3);
        ASSERT_EQ(Run("H=0"), qxsemi::kSortieNormale);
        // Ending from the keyboard still writes the table: the single minute 30 becomes 00:30 to
        // 00:31.
        EXPECT_EQ(RecordStarts(Table()), (std::vector<std::string>{"0C00300031"}));
        EXPECT_EQ(bench.CallsOf("lumo7EtatLectureManuelle").size(), 4u);
    }
}

TEST_F(QxSemi, StartMinuteFoundAboveTwoDays) {
    bench.Scenario(HandScript({{'D', 20, 49}, {'R', 50, 399}, {'C', 400, 599}, {'T', 600, 699}, {'R', 700, 799},
                               {'C', 800, 1379}},
                              1379));
    ASSERT_EQ(Run("H=3000"), qxsemi::kSortieNormale);
    // The D period comes last and on day "1", so the start found lies after minute 20 and not
    // after 400.
    EXPECT_EQ(RecordStarts(Table()),
              (std::vector<std::string>{"0C06401000", "0T10001140", "0C13202300", "1D00200050"}));
}

TEST_F(QxSemi, GivenStartMinutePutsEarlierPeriodsAfterTheOthers) {
    bench.Scenario(HandScript({{'C', 100, 199}, {'R', 200, 299}, {'T', 300, 399}, {'R', 400, 499}, {'D', 500, 599}}, 599));
    ASSERT_EQ(Run("H=360"), qxsemi::kSortieNormale);
    // The start alone decides: T runs from 300 to 400, across minute 360, yet goes to day "1"
    // because it starts before it.
    EXPECT_EQ(RecordStarts(Table()), (std::vector<std::string>{"0D08201000", "1C01400320", "1T05000640"}));
}

// One minute of driving, then one of rest, so the runs don't merge. A day has room for at most 720
// of them.
std::vector<HandRun> ShortDrivingRuns(int count) {
    std::vector<HandRun> runs;
    for (int i = 0; i < count; ++i) {
        runs.push_back({'C', 2 * i, 2 * i});
        runs.push_back({'R', 2 * i + 1, 2 * i + 1});
    }
    return runs;
}

TEST_F(QxSemi, TwoHundredPeriodsGive199RecordsAndExitCode2) {
    bench.Scenario(HandScript(ShortDrivingRuns(200), 399));
    // The key answers the message about too many periods, which waits for one when there is a
    // display.
    screen.PushWaited(console::ToucheCaractere('x'));
    EXPECT_EQ(Run("H=0"), qxsemi::kSortieTropDePeriodes);
    const std::string table = Table();
    EXPECT_EQ(table.size(), 705u + 199 * 66 + 1);
    // Period 199 is run 198 counted from 0, at minute 396, which is 06:36. The 200th, at 398, is
    // the one left out.
    EXPECT_EQ(RecordStarts(table).back(), "0C06360637");
    EXPECT_EQ(screen.Line(24), "Plus de 199 secteurs d'activité ont été trouvés.");
    EXPECT_EQ(screen.Line(25), "Seuls les 199 premiers seront enregistrés les autres seront perdus.");
    EXPECT_EQ(screen.KeyReads(), 1);
    EXPECT_EQ(screen.Beeps(), 3);
}

TEST_F(QxSemi, ExactlyOneHundredAndNinetyNinePeriodsAreNoError) {
    // The limit itself is no error: the message needs a 200th period.
    bench.Scenario(HandScript(ShortDrivingRuns(199), 397));
    EXPECT_EQ(Run("H=0"), qxsemi::kSortieNormale);
    EXPECT_EQ(RecordStarts(Table()).size(), 199u);
    EXPECT_EQ(screen.Beeps(), 0);
}

TEST_F(QxSemi, WithoutDisplayTooManyPeriodsGoOnAtOnce) {
    bench.Scenario(HandScript(ShortDrivingRuns(200), 399));
    // Without a display the message is skipped, with no key and no beep, but the exit code and the
    // 199 records are the same.
    EXPECT_EQ(Run("H=0", false), qxsemi::kSortieTropDePeriodes);
    EXPECT_EQ(RecordStarts(Table()).size(), 199u);
    EXPECT_EQ(screen.KeyReads(), 0);
    EXPECT_EQ(screen.Beeps(), 0);
}

TEST_F(QxSemi, ScannerWithoutPowerWithoutDisplayEndsAtOnce) {
    // A reading would find a driving key at position 10, so the missing table shows that none took
    // place.
    bench.Scenario("power = off\nhand = 4 10\n");
    EXPECT_EQ(Run("H=0", false), qxsemi::kSortieSansTension);
    EXPECT_FALSE(TableWritten());
    EXPECT_EQ(screen.KeyReads(), 0);
    EXPECT_TRUE(bench.CallsOf("lumo7DebutLectureManuelle").empty());
    // The early return also closes the library.
    EXPECT_EQ(bench.CallNames().back(), "lumo7Close");
}

TEST_F(QxSemi, ScannerWithoutPowerWithDisplayWaitsUntilEscape) {
    bench.Scenario("power = off\n");
    // The first key makes the program test the power again and show the message again; Escape then
    // ends it. That is two key reads and two messages of three beeps.
    screen.PushChar('x');
    screen.Push(console::ToucheCaractere(console::kEchap));
    EXPECT_EQ(Run("H=0"), qxsemi::kSortieSansTension);
    EXPECT_EQ(screen.KeyReads(), 2);
    EXPECT_EQ(screen.Beeps(), 6);
    EXPECT_EQ(screen.Line(24), "Le lecteur n'est pas sous tension ou est mal connecté.");
    EXPECT_EQ(screen.Line(25), "Corrigez le problème avant d'appuyer sur une touche ou sur <ECHAP> = FIN");
    EXPECT_FALSE(TableWritten());
}

TEST_F(QxSemi, CardLinkHasNoScanner) {
    EXPECT_EQ(Run("H=0 L=P O=1", false), qxsemi::kSortieSansTension);
    // O=1 gives the base 0x304. The first three writes open the link and the last two put it to
    // rest; the power check between them writes nothing because it stops at the link kind.
    EXPECT_EQ(ports.writes, (std::vector<std::pair<int, int>>{
                                {0x307, 0x90}, {0x305, 0xFF}, {0x306, 0x08}, {0x306, 0xF7}, {0x305, 0xFF}}));
    EXPECT_TRUE(bench.Calls().empty());
    EXPECT_FALSE(TableWritten());

    // Cleared so that the first entry belongs to the second run, whose base without O is 0x300.
    ports.writes.clear();
    EXPECT_EQ(Run("H=-5 L=P"), qxsemi::kSortieNormale);  // nothing to read: the first period
    EXPECT_EQ(RecordStarts(Table()), (std::vector<std::string>{"0A00000000"}));
    EXPECT_EQ(ports.writes.front(), (std::pair<int, int>{0x303, 0x90}));
}

TEST_F(QxSemi, ATableThatCannotBeCreatedEndsWithCode4) {
    bench.Scenario(HandScript({{'C', 5, 9}}, 9));
    // The folder doesn't exist, so reading the correction gives 0 and creating the table is the
    // first step to fail.
    EXPECT_EQ(Run("H=0 V=" + bench.Path() + "missing/"), qxsemi::kSortieTableImpossible);
    EXPECT_EQ(screen.Line(24), "Erreur Disque !!! Impossible d'enregistrer le résultat !!!");
    EXPECT_EQ(screen.Line(25), "");
    // This message doesn't wait for a key, unlike the one about too many periods.
    EXPECT_EQ(screen.KeyReads(), 0);
    EXPECT_EQ(bench.CallNames().back(), "lumo7Close");
}

TEST_F(QxSemi, TheScreenOfTheEntry) {
    bench.Scenario("hand = 16 74\nhand = 16 75\n");
    screen.PushChar(' ', 1);
    ASSERT_EQ(Run("H=0 O=1"), qxsemi::kSortieNormale);
    EXPECT_EQ(screen.Text(1, 24, 39), "LUMO-SEPT P/I/U.J-1  Saisie semi-auto :");
    // The space bar is read at the second position, 75, which shows as 1 H 15.
    EXPECT_EQ(screen.Text(62, 24, 8), "  1 H 15");
    // The two blanks after "FIN" cover the rest of the five-letter text that stood there.
    EXPECT_EQ(screen.Text(71, 24, 8), "PC:FIN  ");  // "PC:2.0" under "0-24H", then the end
    EXPECT_EQ(screen.Line(25), "Touches: <O> = Après avoir placé le disque à 0 heure, <Espace> ou <Echap> = Fin");
}

TEST_F(QxSemi, ActivityNamesAndTimeWhileTheDiscTurns) {
    struct Case {
        int code;
        std::string name;
    };
    // Codes 6, 10, 18 and 34 have bit 0x02 set as well and keep the name. Code 1 has no name, so
    // "0-24H" from the start of the run stays.
    for (const Case& c : {Case{4, "COND."}, Case{6, "COND."}, Case{10, "TRAV."}, Case{18, "DISPO"},
                          Case{34, "REPOS"}, Case{1, "0-24H"}}) {
        bench.Scenario("hand = " + std::to_string(c.code) + " 1438\n");
        screen.PushChar(' ', 1);
        std::string shown;
        // Takes the text while the loop polls the keyboard, because "FIN" replaces the name before
        // Execute returns.
        screen.OnPoll = [&] { shown = screen.Text(62, 24, 17); };
        ASSERT_EQ(Run("H=0"), qxsemi::kSortieNormale);
        EXPECT_EQ(shown, " 23 H 58 PC:" + c.name) << c.code;
        EXPECT_EQ(screen.Text(74, 24, 5), "FIN  ");
    }
}

TEST_F(QxSemi, DataFolderFromTheProgramsName) {
    bench.Scenario(HandScript({{'C', 5, 9}}, 9));
    // Built without Run, which would add V= to the command line; here the folder has to come from
    // the program's path.
    qxsemi::TContexte context{screen, clock, ports, true, bench.Path() + "QXRSEMI7"};
    qxsemi::TQxSemi entry(context);
    EXPECT_EQ(entry.Execute(console::LitItems(console::SplitCommandLine("H=0"))), qxsemi::kSortieNormale);
    EXPECT_EQ(entry.DossierDonnees(), bench.Path());
    EXPECT_EQ(RecordStarts(Table()).size(), 1u);
}

TEST(QxSemiDay, DecodedMinutesAndPeriods) {
    qxsemi::TJourLibrairie octets{};
    octets[0] = 0b11100100;  // minutes 0 to 3: R, D, T, C
    // The C run crosses from the first byte into the second, so minutes 3 to 7 must come out as
    // one period ending at 8.
    octets[1] = 0xFF;        // 4 to 7: C
    const std::string jour = qxsemi::DecodeJour(octets);
    EXPECT_EQ(jour.substr(0, 9), "RDTCCCCCR");
    const std::vector<TPeriodeActivite> periodes = qxsemi::PeriodesDuJour(jour);
    ASSERT_EQ(periodes.size(), 3u);
    EXPECT_EQ(periodes[0].Lettre, 'D');
    EXPECT_EQ(periodes[0].Debut, 1);
    EXPECT_EQ(periodes[0].Fin, 2);
    EXPECT_EQ(periodes[2].Lettre, 'C');
    EXPECT_EQ(periodes[2].Debut, 3);
    EXPECT_EQ(periodes[2].Fin, 8);

    const std::vector<TPeriodeActivite> vide = qxsemi::PeriodesDuJour(std::string(1440, ' '));
    ASSERT_EQ(vide.size(), 1u);
    EXPECT_EQ(vide[0].Lettre, 'A');
    // A run in the last minute must stop at the end of the text and still give 1440 as its end.
    std::string fin(1440, 'R');
    fin[1439] = 'T';
    EXPECT_EQ(qxsemi::PeriodesDuJour(fin)[0].Fin, 1440);
}

}  // namespace
}  // namespace karvelon::testing
