/*
 * Drives the lumo7 entries against a simulated interface: a scenario text sets the interface up,
 * the calls run, and return codes, values read back and the call log are compared. Files that a
 * scenario should find are put in the bench folder before the open that uses them. Zero means
 * success throughout; failures are checked only as "not 0", so no test depends on a particular
 * error code. One test runs a probe program in separate processes to see what outlives the
 * library.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanner-tools/testing/DiscPainter.h"
#include "scanner-tools/testing/tests/SimulatorFixture.h"

namespace karvelon::testing {
namespace {

// The ids start at 0, so a failed query gives a set that matches none of the expected cases.
struct Ids {
    int32_t vendor = 0, product = 0, version = 0;
    bool operator==(const Ids&) const = default;
};

// A failed query is recorded with EXPECT because gtest's ASSERT macros work only in functions
// returning void.
Ids ReadIds() {
    Ids ids;
    EXPECT_EQ(lumo7GetVidPid(&ids.vendor, &ids.product, &ids.version), 0);
    return ids;
}

class SimulatorUsb : public SimulatorTest {};

TEST_F(SimulatorUsb, TheIdsComeFromTheScenarioAndTheRecord) {
    struct Case {
        const char* scenario;
        Ids ids;
    };
    // The explicit length of 16 keeps the zero bytes, which would otherwise end the string early.
    // This file and the next differ in their first byte only, and that alone moves the expected
    // product from 0xEE05 to 0xEE03.
    bench_.Folder().WriteFile("programmed.bin", std::string("\xC0\x47\x05\x04\xEE\x00\x01\x00\x24\x02\x03\x09\x05\x07\x00\x00", 16));
    bench_.Folder().WriteFile("unconfirmed.bin", std::string("\x00\x47\x05\x04\xEE\x00\x01\x00\x24\x02\x03\x09\x05\x07\x00\x00", 16));
    bench_.Folder().WriteFile("short.bin", "\xC0\x47");
    // Only the full record starting with 0xC0 changes the product. The short, missing and
    // unconfirmed ones give the same ids as an empty scenario, and the open still succeeds.
    const Case cases[] = {
        {"", {0x04B4, 0xEE03, 0x0100}},
        {"vendor = 0x0547\nversion = 0x0203", {0x0547, 0xEE03, 0x0203}},
        {"eeprom = programmed.bin", {0x04B4, 0xEE05, 0x0100}},
        {"eeprom = unconfirmed.bin", {0x04B4, 0xEE03, 0x0100}},
        {"eeprom = short.bin", {0x04B4, 0xEE03, 0x0100}},
        {"eeprom = missing.bin", {0x04B4, 0xEE03, 0x0100}},
        {"product = 0x1234", {0x04B4, 0x1234, 0x0100}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Open(c.scenario), 0) << c.scenario;
        EXPECT_EQ(ReadIds(), c.ids) << c.scenario;
    }
}

// Each run is a process of its own, so the second can learn of the record only from the file.
TEST_F(SimulatorUsb, TheRecordPersistsAcrossProcessesAndTheProductChangesAtTheNextOpen) {
    bench_.Scenario("eeprom = eeprom.bin");
    const std::string probe = bench_.InstallProgram(Lumo7ProbeProgram());
    const auto first = RunProgram(probe, {"100", "eeprom", "set-eeprom=C0470504EE0001002402030905070000", "vidpid"});
    EXPECT_EQ(first.exitCode, 0);
    // The file doesn't exist yet, so the record reads as sixteen FF bytes. The vidpid after the
    // write still says EE03: the product is settled at the open, and only the second run shows
    // EE05.
    EXPECT_EQ(first.output,
              "load 0\n"
              "eeprom 0 FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF\n"
              "set-eeprom 0\n"
              "vidpid 0 04B4 EE03 0100\n");
    const auto second = RunProgram(probe, {"100", "vidpid", "eeprom"});
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.output,
              "load 0\n"
              "vidpid 0 04B4 EE05 0100\n"
              "eeprom 0 C0 47 05 04 EE 00 01 00 24 02 03 09 05 07 00 00\n");
    // Sixteen bytes, not 32 hex digits: the file holds the record in binary.
    EXPECT_EQ(bench_.Folder().ReadFile("eeprom.bin").size(), 16u);
}

TEST_F(SimulatorUsb, WithoutARecordFileTheRecordStaysInTheLibrary) {
    ASSERT_EQ(Open(), 0);
    const uint8_t record[16] = {0xC0, 0x47};
    ASSERT_EQ(lumo7SetEEPROM(record), 0);
    uint8_t read[16] = {};
    ASSERT_EQ(lumo7GetEEPROM(read), 0);
    EXPECT_EQ(std::vector<uint8_t>(read, read + 16), std::vector<uint8_t>(record, record + 16));
}

TEST_F(SimulatorUsb, ARecordThatCannotBeWrittenIsReported) {
    // The open must succeed although the folder is absent; the failure belongs to the later write.
    ASSERT_EQ(Open("eeprom = no-such-folder/eeprom.bin"), 0);
    const uint8_t record[16] = {0xC0};
    EXPECT_NE(lumo7SetEEPROM(record), 0);
}

TEST_F(SimulatorUsb, OpensFailForTheChosenInterfaces) {
    struct Case {
        const char* scenario;
        int32_t iface;
        bool opens;
    };
    const Case cases[] = {
        {"open-fail = 100 101", 100, false}, {"open-fail = 100 101", 101, false},
        {"open-fail = 100 101", 102, true},  {"open-fail = all", 0, false},
        {"fail = lumo7Open", 100, false},    {"", 107, true},
    };
    for (const Case& c : cases) {
        // This result is left unchecked on purpose: the case is judged by the direct lumo7Open
        // below, on the interface number it names.
        Open(c.scenario);
        EXPECT_EQ(lumo7Open(c.iface) == 0, c.opens) << c.scenario << " " << c.iface;
    }
}

TEST_F(SimulatorUsb, EntriesFailOnDemandAndOnlyWhileOpen) {
    ASSERT_EQ(Open("fail = lumo7InitLpt lumo7LptStandby"), 0);
    EXPECT_NE(lumo7InitLpt(20), 0);
    EXPECT_NE(lumo7LptStandby(), 0);
    // An entry that the scenario doesn't list keeps working beside the two that fail.
    EXPECT_EQ(lumo7SetQX7(1), 0);
    // Once closed, even this unlisted entry fails, and so does a second close; a direct lumo7Open
    // brings it back.
    ASSERT_EQ(lumo7Close(), 0);
    EXPECT_NE(lumo7SetQX7(1), 0);
    EXPECT_NE(lumo7Close(), 0);
    EXPECT_EQ(lumo7Open(100), 0);
    EXPECT_EQ(lumo7SetQX7(0), 0);
}

TEST_F(SimulatorUsb, ABrokenScenarioRefusesTheOpen) {
    // Each picture has one defect. The deep one carries 1440 * 4 bytes, two full rows of two-byte
    // samples, so its length is right and only the maximum of 65535 is left to refuse.
    bench_.Folder().WriteFile("narrow.pgm", "P5\n1439 2\n255\n" + std::string(1439 * 2, '\0'));
    bench_.Folder().WriteFile("short.pgm", "P5\n1440 2\n255\n" + std::string(1440, '\0'));
    bench_.Folder().WriteFile("deep.pgm", "P5\n1440 2\n65535\n" + std::string(1440 * 4, '\0'));
    bench_.Folder().WriteFile("plain.pgm", "P2\n1440 1\n255\n0");
    const char* broken[] = {
        "disc = missing.pgm", "disc = narrow.pgm", "disc = short.pgm", "disc = deep.pgm", "disc = plain.pgm",
        "rotation = x",       "colour = red",      "hand = 300 0",     "hand = 4 1440",   "hand = 4",
        "origin = 0",         "keys = 0x40",       "clock = fast",     "skip = 1440",     "loopback-faults = 10",
        "power = maybe",      "no equals sign",
    };
    for (const char* line : broken)
        EXPECT_NE(Open(line), 0) << line;
    // A good disc header with a comment is taken.
    bench_.Folder().WriteFile("ok.pgm", "P5\n# painted\n1440 2\n255\n" + std::string(1440 * 2, '\x10'));
    // This also covers a comment after a scenario value, and a good open following a series of
    // refused ones.
    EXPECT_EQ(Open("disc = ok.pgm  # the day's disc"), 0);
}

TEST_F(SimulatorUsb, TheLogHasOneLinePerCall) {
    bench_.Scenario("");
    ASSERT_EQ(LoadLumo7Dll(101), 0);
    lumo7EcrirePort(0, 0x14);
    int32_t value = 0;
    lumo7LirePort(1, &value);
    ReadIds();
    uint8_t keys = 0;
    uint16_t minutes = 0;
    lumo7EtatLectureManuelle(&keys, &minutes);
    lumo7MoteurPositifN(1, 20);
    lumo7SetNoClock(1);
    const uint8_t record[16] = {0xC0, 0x47, 0x05};
    lumo7SetEEPROM(record);
    UnloadLumo7Dll();
    // The whole list is compared, so an extra, absent or reordered line fails the test. Results of
    // the calls above needn't be checked there, as each line carries its own. The three-byte
    // record is logged with the zeros that fill the array to 16.
    EXPECT_EQ(bench_.Calls(), (std::vector<std::string>{
                                  "lumo7Open(101) = 0",
                                  "lumo7EcrirePort(0, 0x14) = 0",
                                  "lumo7LirePort(1) = 0 value=0xD8",  // no disc, on the origin mark
                                  "lumo7GetVidPid() = 0 vid=0x04B4 pid=0xEE03 ver=0x0100",
                                  "lumo7EtatLectureManuelle() = 0 keys=0 position=0",
                                  "lumo7MoteurPositifN(1, 20) = 0",
                                  "lumo7SetNoClock(1) = 0",
                                  "lumo7SetEEPROM(C0 47 05 00 00 00 00 00 00 00 00 00 00 00 00 00) = 0",
                                  "lumo7Close() = 0",
                              }));
}

}  // namespace
}  // namespace karvelon::testing
