// The download key's serial protocol against a simulated key on a pseudo-terminal pair.
#include "acquisition/serial/uRuxFlashThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/serial/tests/RuxFlashTestSupport.h"
#include "acquisition/testing/RuxFlashImage.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::acquisition::test_uRuxFlashThread {
namespace {

namespace kt = karvelon::testing;
using testing::CleSurPty;
using testing::Report;
using Bytes = std::vector<std::uint8_t>;
using Key = kt::FakeDownloadKey;

// Runs the thread's commands against a simulated key and checks both ends: what the thread returns
// and reports, and what the key logged, stored or received. Faults such as lost echoes, lost
// answers and delays are set on the key before a command, to show how often it is tried and what
// state it leaves. The later tests program a firmware: the text is parsed, the key brought to boot
// mode, the speed raised, the chosen records sent, and the speed put back. Memory contents are
// byte sequences that count up and wrap from 255 to 0.
Bytes Pattern(std::size_t size, std::uint8_t start) {
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

std::string Sans(std::string line) {  // the record without its line end
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

TEST(DelaisRuxFlash, SendMessageSetsTheNineThatDependOnIt) {
    TDelaisRuxFlash delais;
    EXPECT_EQ(delais[TDelaiRuxFlash::TIMEOUT_HANDSHAKE], 2500U);
    EXPECT_EQ(delais[TDelaiRuxFlash::TIMEOUT_CONNECTED], 1000U);
    EXPECT_EQ(delais[TDelaiRuxFlash::TIMEOUT_CLEARFLASH_SM], 50000U);
    EXPECT_EQ(delais[TDelaiRuxFlash::TIMEOUT_TESTFLASH_SM], 300000U);
    // Overwritten by the next call, which gives its value to the whole range from TIMEOUT_GETFAT
    // to TIMEOUT_SETPARAMS_SM. The order of the calls therefore decides, as the end of the test
    // shows.
    delais.Set(TDelaiRuxFlash::TIMEOUT_GETPARAMS_SM, 100);
    delais.Set(TDelaiRuxFlash::TIMEOUT_SENDMESSAGE, 4000);
    for (int i = 0; i < kNombreDelaisRuxFlash; ++i) {
        const auto delai = static_cast<TDelaiRuxFlash>(i);
        const bool dependent = delai >= TDelaiRuxFlash::TIMEOUT_GETFAT &&
                               delai <= TDelaiRuxFlash::TIMEOUT_SETPARAMS_SM;
        if (dependent || delai == TDelaiRuxFlash::TIMEOUT_SENDMESSAGE) {
            EXPECT_EQ(delais[delai], 4000U) << TDelaisRuxFlash::Nom(delai);
        } else {
            EXPECT_NE(delais[delai], 4000U) << TDelaisRuxFlash::Nom(delai);
        }
        EXPECT_EQ(TDelaisRuxFlash::ParNom(TDelaisRuxFlash::Nom(delai)), delai);
    }
    delais.Set(TDelaiRuxFlash::TIMEOUT_GETPARAMS_SM, 100);  // set after: its own value
    EXPECT_EQ(delais[TDelaiRuxFlash::TIMEOUT_GETPARAMS_SM], 100U);
    // Names are matched with their case.
    EXPECT_FALSE(TDelaisRuxFlash::ParNom("timeout_handshake"));
}

TEST(VitessesRuxFlash, IndexesGiveTheirSpeeds) {
    EXPECT_EQ(VitesseDeIndex(pv9600), 9600U);
    EXPECT_EQ(VitesseDeIndex(pv57600), 57600U);
    EXPECT_EQ(VitesseDeIndex(pv1228600), 1228600U);
    // An index without a speed gives 0, negative ones included.
    EXPECT_EQ(VitesseDeIndex(pvUndefined), 0U);
    EXPECT_EQ(VitesseDeIndex(-1), 0U);
}

using ProtocoleCle = CleSurPty;

TEST_F(ProtocoleCle, ParametersReadAndWrittenBack) {
    kt::KeyParameters stored;
    stored.shortPeriod = 45;
    stored.longPeriod = 90;
    stored.packedMode1 = 0xE1;
    stored.serial = "00000123XX";
    stored.version = "1004";
    key.SetParameters(stored);
    ASSERT_TRUE(thread.LitParametres());
    TRuxFlashParams params = thread.Parametres();
    // The trailing XX of the stored serial number is dropped on reading.
    EXPECT_EQ(params.NumeroSerie, "00000123");
    EXPECT_EQ(params.VersionFirmware, "1004");
    EXPECT_EQ(params.PeriodeCourte, 45);
    EXPECT_EQ(params.Modes[0], (TModeDechargement{true, cmCarte, 1}));

    params.PeriodeLongue = 240;
    params.NumeroSerie = "ZEM0000042";
    params.TexteLibre = "ESSAI";
    thread.SetParametres(params);
    ASSERT_TRUE(thread.EcritParametres());
    EXPECT_EQ(key.WrittenFrame(), params.Trame());
    EXPECT_EQ(key.Parameters().longPeriod, 240);
    EXPECT_EQ(key.Parameters().serial, "ZEM0000042");
    // One read, then one write that the key accepted as parameters.
    EXPECT_EQ(key.Log(), (std::vector<std::string>{"d", "e", "params"}));

    // The second read replaces the thread's copy with what the key holds, so the comparison covers
    // the whole trip through the frame.
    ASSERT_TRUE(thread.LitParametres());
    EXPECT_EQ(thread.Parametres(), params);
}

TEST_F(ProtocoleCle, LateAnswerFailsTheExchangeAndIsNotTakenForTheNext) {
    // Longer than the thread waits for this answer, so the exchange fails while the key still has
    // an answer to send.
    key.DelayAnswers('d', 1500);
    EXPECT_FALSE(thread.LitParametres());
    // Waits up to three seconds for the late answer to leave the key. Without this, the next
    // exchanges could run before it and prove nothing.
    for (int i = 0; i < 300 && key.LateAnswersSent() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(key.LateAnswersSent(), 1);
    key.DelayAnswers('d', 0);
    // The late bytes may now be waiting on the line; the following exchanges must succeed in spite
    // of them.
    EXPECT_TRUE(thread.TestModeNormal());
    EXPECT_TRUE(thread.LitParametres());
    EXPECT_EQ(thread.Parametres().NumeroSerie, "0000012345");
}

TEST_F(ProtocoleCle, BlockReadIsTriedThreeTimes) {
    struct Case {
        const char* name;
        char fault;   // 'e' echo dropped, 'a' answer dropped
        int count;
        bool read;
    };
    const Case cases[] = {{"echo missing twice", 'e', 2, true},
                          {"answer missing twice", 'a', 2, true},
                          {"echo missing three times", 'e', 3, false}};
    const Bytes memory = Pattern(3 * 256, 9);
    key.Write(700, memory);
    for (const Case& c : cases) {
        const std::size_t before = key.CountOf("h");
        if (c.fault == 'e') key.DropEchoes('h', c.count);
        if (c.fault == 'a') key.DropAnswers('h', c.count);
        // The buffer is one byte longer than the blocks, and the comparison below leaves that last
        // byte out.
        Bytes destination(3 * 256 + 1, 0);
        EXPECT_EQ(thread.LitBlocs(700, 3, destination), c.read) << c.name;
        // Three requests in every case: two failures and a success, or three failures.
        EXPECT_EQ(key.CountOf("h") - before, 3U) << c.name;
        if (c.read) {
            EXPECT_EQ(Bytes(destination.begin(), destination.end() - 1), memory) << c.name;
        }
        // Clears any fault left over, so that a case cannot disturb the next one.
        key.DropEchoes('h', 0);
        key.DropAnswers('h', 0);
    }
    // The key logs a read when it carries one out, even if the answer is then lost: one for the
    // first case, three for the second, none for the third.
    EXPECT_EQ(key.LogStarting("read "), (std::vector<std::string>(4, "read 700 3")));
}

TEST_F(ProtocoleCle, ZoneIsReadInRequestsWithProgress) {
    const Bytes memory = Pattern(7 * 256, 1);
    key.Write(2000, memory);
    Bytes destination(7 * 256 + 1, 0);
    thread.StatusValue = 10;
    // Seven blocks in requests of at most three: 3, 3 and 1.
    ASSERT_TRUE(thread.LitZone(2000, 7, true, destination, 3));
    EXPECT_EQ(Bytes(destination.begin(), destination.end() - 1), memory);
    EXPECT_EQ(key.LogStarting("read "),
              (std::vector<std::string>{"read 2000 3", "read 2003 3", "read 2006 1"}));
    std::vector<int> progress;
    for (const Report& r : source.Reports()) progress.push_back(r.value);
    // Progress starts from StatusValue and adds the blocks read so far: 10 + 3, 10 + 6, 10 + 7.
    EXPECT_EQ(progress, (std::vector<int>{13, 16, 17}));
}

TEST_F(ProtocoleCle, SpeedChangeIsCappedAndDoneOnce) {
    thread.MaxComSpeed = pv57600;
    // The cap replaces the requested speed before anything is sent, so the key is told index 3 and
    // the port opens at 57600.
    ASSERT_TRUE(thread.ChangeVitesse(pv1228600, true));
    EXPECT_EQ(thread.IndexVitesse(), pv57600);
    EXPECT_EQ(key.LogStarting("speed"), std::vector<std::string>{"speed 3"});
    EXPECT_EQ(key.SpeedIndex(), 3);
    EXPECT_EQ(log.LinesStarting("open").back(), "open 57600");
    EXPECT_TRUE(thread.ChangeVitesse(pv460800, true));  // capped to the index in use: nothing sent
    EXPECT_EQ(key.CountOf("v"), 1U);

    key.DropEchoes('v', 1);
    // The limit has to be raised first, or the request would be capped to the speed in use and no
    // command would be sent to lose its echo.
    thread.MaxComSpeed = pv1228600;
    EXPECT_FALSE(thread.ChangeVitesse(pv115200, true));
    // A failed command leaves the index as it was.
    EXPECT_EQ(thread.IndexVitesse(), pv57600);

    ASSERT_TRUE(thread.ChangeVitesse(pv9600, false));  // without a command
    // Still two: the capped request and this change sent no command.
    EXPECT_EQ(key.CountOf("v"), 2U);
    EXPECT_EQ(log.LinesStarting("open").back(), "open 9600");
}

TEST_F(ProtocoleCle, KeyIsDetectedInItsMode) {
    struct Case {
        Key::Mode mode;
        int state;
    };
    for (const Case c : {Case{Key::Mode::Normal, ecNormal}, Case{Key::Mode::Boot, ecBoot},
                         Case{Key::Mode::Absent, ecAbsente}}) {
        key.SetMode(c.mode);
        EXPECT_EQ(thread.DetecteCle(), c.state);
    }
    // A key lost after a speed change is looked for again at the initial speed.
    key.SetMode(Key::Mode::Normal);
    // Leaves the initial speed while the key still answers; the detection that follows then has to
    // come back to 9600 by itself.
    ASSERT_TRUE(thread.ChangeVitesse(pv230400, true));
    key.SetMode(Key::Mode::Absent);
    EXPECT_EQ(thread.DetecteCle(), ecAbsente);
    EXPECT_EQ(thread.IndexVitesse(), pv9600);
    EXPECT_EQ(log.LinesStarting("open").back(), "open 9600");
}

TEST_F(ProtocoleCle, EraseMarkTestAndKeyCommands) {
    key.Write(0, Pattern(256, 0x80));
    EXPECT_TRUE(thread.EffaceFlash());
    EXPECT_EQ(key.Read(0, 1), Bytes(256, 0xFF));
    key.DropEchoes('f', 1);
    EXPECT_FALSE(thread.EffaceFlash());
    // Each erasure reports its outcome, 1 for the success and 0 for the lost echo.
    EXPECT_EQ(source.Custom("%254"), (std::vector<Report>{{dsetCustom, "%254", 1},
                                                          {dsetCustom, "%254", 0}}));

    // Written after the erasures, which would have wiped it.
    key.Write(1, Bytes(8 * 6, 0x86));  // entries 32 to 37
    EXPECT_TRUE(thread.MarqueDejaLu(37));
    // Entry 37 lies in table block 37 / 32 = 1 at position 5, so its type is at 5 * 8 + 2 = 42.
    // Its neighbour, entry 36, must stay unmarked.
    EXPECT_EQ(key.Read(1, 1)[5 * 8 + 2], 0x06);
    EXPECT_EQ(key.Read(1, 1)[4 * 8 + 2], 0x86);
    EXPECT_TRUE(thread.TestFlash());
    EXPECT_TRUE(thread.EnvoieCommandeT());
    EXPECT_TRUE(thread.EnvoieCommandeU());
    // The second f has no erase after it because its echo was lost. The last f and erase belong to
    // EnvoieCommandeU, which clears the memory after its own command.
    EXPECT_EQ(key.Log(), (std::vector<std::string>{"f", "erase", "f", "i", "mark 37", "g", "t",
                                                   "u", "f", "erase"}));
}

TEST_F(ProtocoleCle, MemoryDumpStopsAtTheFirstErasedBlock) {
    kt::TempFolder folder;
    const Bytes system = Pattern(3 * 256, 0x10);
    key.Write(TRuxFlashThread::kPremierBlocSysteme, system);
    thread.SetDebugFileName(folder.File("dump.bin"));
    thread.DumpMemoire();
    EXPECT_EQ(folder.ReadFile("dump.bin"), std::string(system.begin(), system.end()));
    // Three blocks with data and the erased one that ends the dump, which is read but not written
    // to the file.
    EXPECT_EQ(key.LogStarting("read ").size(), 4U);
}

// ---- firmware programming ----

class ProgrammationCle : public CleSurPty {
protected:
    void SetUp() override {
        // The base class prepares the key and the thread, so it runs first. The status set next
        // tells ProgrammeFirmware which mode to start from.
        CleSurPty::SetUp();
        thread.Statuts[0] = ecNormal;
        thread.SetVersionEnInstallation("1010");
    }
    // The first address lies below the program area and the last above it. The record at 0x67B0
    // has 16 bytes and ends exactly on 0x67BF, the last address that is sent.
    const std::vector<std::uint16_t> addresses{0x0100, 0x0200, 0x4000, 0x67B0, 0x7000};
    const std::string hex = kt::MakeFirmwareHex("1010", addresses);
    // The records the key must receive, in order.
    std::string Sent() const {
        std::string sent;
        for (const std::uint16_t a : {0x0200, 0x4000, 0x67B0}) {
            Bytes data(16);
            // The data counts up from the low byte of the address, as in the generated file: 0xB0
            // to 0xBF for 0x67B0.
            std::iota(data.begin(), data.end(), static_cast<std::uint8_t>(a));
            sent += Sans(kt::HexLine({a, 0, data}));
        }
        return sent;
    }
};

TEST_F(ProgrammationCle, OnlyTheProgramAreaIsSentThenTheEndRecordAndTheVersion) {
    ASSERT_TRUE(thread.ProgrammeFirmware(hex));
    // The key handles the end record on its own side, so its log may lag behind the thread's
    // return.
    ASSERT_TRUE(key.WaitFor("end", 3000));
    EXPECT_EQ(key.HexReceived(), Sent() + ":00000001FF");
    EXPECT_EQ(key.GetMode(), Key::Mode::Normal);
    // This local hides the fixture's port log of the same name.
    const std::vector<std::string> log = key.Log();
    const std::vector<std::string> start(log.begin(), log.begin() + 5);
    // The first P is what a key in normal mode needs; one already in boot mode starts at B.
    EXPECT_EQ(start, (std::vector<std::string>{"P", "B", "v", "speed 4", "P"}));
    EXPECT_EQ(log.back(), "params");
    EXPECT_EQ(key.Parameters().version, "1010");
    EXPECT_EQ(thread.IndexVitesse(), pv9600);

    const std::vector<Report> progress = source.Custom("%2");
    // Seven records, namely the five addresses, the version and the end, each give a report,
    // including those not sent. With the first -100 that makes eight.
    ASSERT_EQ(progress.size(), 1 + 1 + addresses.size() + 1);  // -100, then each record
    EXPECT_EQ(progress.front().value, -100);
    EXPECT_TRUE(std::is_sorted(progress.begin() + 1, progress.end(),
                               [](const Report& a, const Report& b) { return a.value < b.value; }));
    // The code %3 closes a success and %4 a failure, both with -15.
    EXPECT_EQ(source.Reports().back(), (Report{dsetCustom, "%3", -15}));
}

TEST_F(ProgrammationCle, MissingEchoEndsAsAFailureWithoutTheEndRecord) {
    // A record of 16 bytes has 43 characters, so the echo of character 48, counted from zero, is
    // lost.
    key.DropHexEchoAt(Sent().size() / 3 + 5);  // inside the second record
    EXPECT_FALSE(thread.ProgrammeFirmware(hex));
    // Sending waits for the echo of each character: 49 arrive, up to and including the one whose
    // echo is missing.
    EXPECT_EQ(key.HexReceived(), Sent().substr(0, Sent().size() / 3 + 6));
    EXPECT_EQ(key.GetMode(), Key::Mode::Boot);  // the next probe finds it in boot mode
    // The version is not written after a failure, so the key does not claim a firmware it has not
    // received.
    EXPECT_EQ(key.CountOf("params"), 0U);
    EXPECT_EQ(source.Reports().back(), (Report{dsetCustom, "%4", -15}));
    EXPECT_EQ(thread.IndexVitesse(), pv9600);
    EXPECT_EQ(thread.DetecteCle(), ecBoot);
}

TEST_F(ProgrammationCle, TextThatDoesNotParseIsRefusedBeforeTheKeyLeavesItsMode) {
    EXPECT_FALSE(thread.ProgrammeFirmware(hex.substr(0, hex.size() / 2) + "Z"));
    // The whole text is parsed before the first command, so a bad file leaves the key untouched.
    EXPECT_TRUE(key.Log().empty());
    EXPECT_EQ(key.GetMode(), Key::Mode::Normal);
    EXPECT_EQ(source.Reports().back(), (Report{dsetCustom, "%4", -15}));
}

TEST_F(ProgrammationCle, KeyInBootModeIsProgrammedWithoutLeavingNormalMode) {
    key.SetMode(Key::Mode::Boot);
    // The status must agree with the key's real mode, as it decides whether the request to leave
    // normal mode is sent.
    thread.Statuts[0] = ecBoot;
    ASSERT_TRUE(thread.ProgrammeFirmware(hex));
    ASSERT_TRUE(key.WaitFor("end", 3000));
    const std::vector<std::string> log = key.Log();
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
              (std::vector<std::string>{"B", "v", "speed 4", "P"}));
    EXPECT_EQ(key.CountOf("e"), 0U);  // the version is written at the next detection
}

TEST_F(ProgrammationCle, UpdateFolderGivesTheVersionsAndTheNewest) {
    kt::TempFolder folder;
    thread.SetRepertoireUpdate(folder.Path());
    thread.ListeFirmwares();
    // With no firmware in the folder the newest version is 0000, which compares below any real
    // one.
    EXPECT_EQ(thread.DerniereVersion(), "0000");
    folder.WriteFile("1004.hex", kt::MakeFirmwareHex("1004", {}));
    folder.WriteFile("1012.HEX", kt::MakeFirmwareHex("1012", {}));
    // The list is a copy made at the time of the call, so new files show after another call.
    thread.ListeFirmwares();
    EXPECT_EQ(thread.ListVersionFirmware(), (std::vector<std::string>{"1004", "1012"}));
    EXPECT_EQ(thread.DerniereVersion(), "1012");

    struct Case {
        std::string keyVersion;
        std::string nouvelle;
        std::string after;  // the key's version in the parameters afterwards
    };
    // The newer of the key's version and the folder's 1012 is returned. A version that is not a
    // number counts as 1000.
    const Case cases[] = {{"1010", "1012", "1010"}, {"1013", "1013", "1013"},
                          {"abcd", "1012", "1000"}, {"", "1012", "1000"}};
    for (const Case& c : cases) {
        TRuxFlashParams params;
        params.VersionFirmware = c.keyVersion;
        thread.SetParametres(params);
        // NouvelleVersion also changes the parameters, replacing an unreadable version by 1000, so
        // it has to run before they are checked.
        EXPECT_EQ(thread.NouvelleVersion(), c.nouvelle) << c.keyVersion;
        EXPECT_EQ(thread.Parametres().VersionFirmware, c.after) << c.keyVersion;
    }
}

}  // namespace
}  // namespace karvelon::acquisition::test_uRuxFlashThread
