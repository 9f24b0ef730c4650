/*
 * Checks how a serial number gets into a blank USB-serial bridge, with pseudo-terminals and a
 * generated device tree in place of hardware. The fixture finds the blank bridge's port through
 * ReaderDevices, opens it with SerialBridge and looks at what the recording programmer was handed.
 * Descriptor counts taken before and after show whether a port was left open. Later tests go one
 * level up, to ProgramBlankBridge, which opens, writes, closes and stores the next serial, and
 * then to the serial arithmetic and the settings file behind it.
 */
#include "diagnostic/devices/SerialBridge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "diagnostic/devices/DiagnosticSettings.h"
#include "diagnostic/devices/ReaderDevices.h"
#include "diagnostic/devices/tests/Fakes.h"
#include "platform/SettingsStore.h"
#include "platform/testing/DeviceTree.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::diagnostic::test_SerialBridge {
namespace {

namespace fs = std::filesystem;
using testing::DeviceTree;
using testing::PtyPair;

constexpr std::uint16_t kMaker = 0x1A2B;

// How many descriptors of this process have the file open.
int OpenCount(const std::string& file) {
    // Each entry of /proc/self/fd links to what that descriptor has open. A descriptor can vanish
    // between listing and reading; read_symlink then gives an empty path, which matches no port
    // name, and the walk goes on. Callers compare counts from before and after, so descriptors
    // already open on the file do not matter.
    int count = 0;
    std::error_code error;
    for (fs::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error)) {
        std::error_code linkError;
        if (fs::read_symlink(it->path(), linkError) == file)
            ++count;
    }
    return count;
}

TEST(BridgeBuffer, MakersIdsAndSerial) {
    // The id 0x1A2B appears low byte first, as 0x2B, 0x1A, and each serial character takes two
    // bytes, so '0' is 0x30, 0x00 and 'A' is 0x41, 0x00. The array is compared whole, which pins
    // the length of 31 as well.
    const std::array<std::uint8_t, 31> expected = {
        0x00, 0x7B, 0x06, 0x2B, 0x1A, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x44, 0x69, 0x30, 0x00, 0x30,
        0x00, 0x30, 0x00, 0x30, 0x00, 0x41, 0x00, 0x42, 0x00, 0x43, 0x00, 0x44, 0x00, 0x00, 0x00};
    EXPECT_EQ(BridgeBuffer(kMaker, "0000ABCD"), expected);
}

// A workstation with a blank bridge, the programmed well of another unit and a modem, each port
// a pseudo-terminal.
class SerialBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.AddUsbDevice("1-3", 0x067B, 0x2303, "Prolific", "USB-Serial Controller");
        tree.AddUsbTty("1-3", "ttyUSB0", blank.PortName());
        // This unit already carries the maker's vendor id, so the search must not take it for a
        // blank one.
        tree.AddUsbDevice("1-6", kMaker, 0x0101, "ZEM", "Puits");
        tree.AddUsbTty("1-6", "ttyUSB1", well.PortName());
        tree.AddUsbDevice("1-9", 0x1546, 0x01A7, "Modem", "Modem");
        tree.AddUsbTty("1-9", "ttyACM0", modem.PortName());
    }

    // A new ReaderDevices scans at each call, so devices a test has just added or removed are
    // taken into account. The tests expect an empty string when no blank bridge is plugged in.
    std::string BlankBridgePort() {
        ReaderDevices devices(list, store, kMaker);
        devices.Rescan();
        return devices.Scan().blankBridgePort;
    }

    // Members are built from top to bottom: list needs the roots of tree, and bridge needs
    // programmer, so those two must stay declared first.
    PtyPair blank, well, modem;
    DeviceTree tree;
    platform::DeviceList list{tree.SysRoot(), tree.DevRoot()};
    FakePortStore store;
    RecordingProgrammer programmer;
    SerialBridge bridge{programmer, kMaker};
};

TEST_F(SerialBridgeTest, TheCallReachesOnlyTheBlankBridgesPort) {
    const int wellOpen = OpenCount(well.PortName());
    const int modemOpen = OpenCount(modem.PortName());
    const std::string port = BlankBridgePort();
    EXPECT_EQ(port, (tree.DevRoot() / "ttyUSB0").string());
    ASSERT_TRUE(bridge.OpenPort(port));
    EXPECT_EQ(bridge.PortName(), port);
    EXPECT_EQ(bridge.WriteSerial("0000ABCD"), 0);
    ASSERT_EQ(programmer.calls.size(), 1u);
    // The programmer gets the pseudo-terminal itself, while PortName() above keeps the name under
    // the device folder.
    EXPECT_EQ(programmer.calls[0].file, blank.PortName());
    EXPECT_EQ(programmer.calls[0].code, 0x222028u);
    EXPECT_EQ(programmer.calls[0].input.size(), 31u);
    EXPECT_EQ(OpenCount(well.PortName()), wellOpen);
    EXPECT_EQ(OpenCount(modem.PortName()), modemOpen);

    // A driver answer other than 0 is handed back unchanged. Once the port is closed the result is
    // -2 and the driver is not asked, so the call count stays at 2.
    programmer.result = 31;
    EXPECT_EQ(bridge.WriteSerial("00000001"), 31);
    bridge.ClosePort();
    EXPECT_FALSE(bridge.IsOpen());
    EXPECT_EQ(bridge.WriteSerial("00000002"), -2);
    EXPECT_EQ(programmer.calls.size(), 2u);
}

TEST_F(SerialBridgeTest, WithoutABlankBridgeNothingIsOpened) {
    tree.RemoveUsbDevice("1-3");
    const int wellOpen = OpenCount(well.PortName());
    const std::string port = BlankBridgePort();
    EXPECT_EQ(port, "");
    // An empty port name is refused, which lets callers pass the search result on without checking
    // it first.
    EXPECT_FALSE(bridge.OpenPort(port));
    EXPECT_EQ(bridge.WriteSerial("0000ABCD"), -2);
    EXPECT_TRUE(programmer.calls.empty());
    EXPECT_EQ(OpenCount(well.PortName()), wellOpen);

    // A port without a device file does not open either.
    tree.AddUsbDevice("1-4", 0x067B, 0x2303);
    tree.AddUsbTty("1-4", "ttyUSB2");
    EXPECT_FALSE(bridge.OpenPort(BlankBridgePort()));
}

TEST_F(SerialBridgeTest, SerialsOfAnotherLengthAreRefusedBeforeAnyCall) {
    ASSERT_TRUE(bridge.OpenPort(BlankBridgePort()));
    EXPECT_TRUE(bridge.OpenPort((tree.DevRoot() / "ttyUSB1").string()));  // the open port stays
    EXPECT_EQ(bridge.PortName(), (tree.DevRoot() / "ttyUSB0").string());
    // Seven, nine and no characters: only a length of eight gets as far as the driver. The answer
    // is -1, distinct from the -2 given when no port is open.
    for (const char* serial : {"0000ABC", "0000ABCDE", ""})
        EXPECT_EQ(bridge.WriteSerial(serial), -1) << serial;
    EXPECT_TRUE(programmer.calls.empty());

    bridge.SetMakerVendorId(std::nullopt);  // not set: programming refused
    EXPECT_EQ(bridge.WriteSerial("0000ABCD"), -1);
    EXPECT_TRUE(programmer.calls.empty());
}

// The port is open and the serial is well formed, so the -1 here comes from SystemBridgeProgrammer
// itself.
TEST_F(SerialBridgeTest, ThisSystemsDriverHasNoProgrammingCall) {
    SystemBridgeProgrammer system;
    SerialBridge real(system, kMaker);
    ASSERT_TRUE(real.OpenPort(BlankBridgePort()));
    EXPECT_EQ(real.WriteSerial("0000ABCD"), -1);
}

TEST_F(SerialBridgeTest, ProgrammingPassRaisesTheSerialOnlyOnceTheBridgeTookIt) {
    struct Case {
        const char* what;
        bool blankPlugged;
        bool automatic;
        int driverAnswer;
        const char* serial;
        // Expected BridgePass flags. A serial of seven characters still counts as attempted,
        // because the port was open and the write was tried; with automatic cleared the port opens
        // but no write follows. An answer of 31 is not done: only 0 is.
        bool opened, attempted, done;
        const char* stored;  // the next serial in the settings file afterwards
    } const cases[] = {
        {"done", true, true, 0, "0000000F", true, true, true, "00000010"},
        {"done", true, true, 0, "000000FF", true, true, true, "00000100"},
        {"automatic cleared", true, false, 0, "0000000F", true, false, false, "0000000F"},
        {"refused by the driver", true, true, -1, "0000000F", true, true, false, "0000000F"},
        {"bytes returned", true, true, 31, "0000000F", true, true, false, "0000000F"},
        {"no blank bridge", false, true, 0, "0000000F", false, false, false, "0000000F"},
        {"serial too short", true, true, 0, "000000F", true, true, false, "0000000F"},
    };
    for (const Case& c : cases) {
        testing::TempFolder folder;
        const DiagnosticSettings settings(folder.File("DiagnosticVQ.ini"));
        // Each case starts from the same stored value, so an unchanged 0000000F afterwards proves
        // that nothing was written. The next serial comes from the one passed in, not from this
        // value: 000000FF leads to 00000100 although 0000000F was stored.
        settings.StoreNextSerial("0000000F");
        RecordingProgrammer driver;
        driver.result = c.driverAnswer;
        SerialBridge programming(driver, kMaker);
        // The bridge stays in the device tree in every case; its absence is played by passing an
        // empty port name.
        const std::string port = c.blankPlugged ? BlankBridgePort() : std::string();
        const int blankOpen = OpenCount(blank.PortName());

        const BridgePass pass = ProgramBlankBridge(programming, port, c.serial, c.automatic, settings);
        EXPECT_EQ(pass.opened, c.opened) << c.what;
        EXPECT_EQ(pass.attempted, c.attempted) << c.what;
        EXPECT_EQ(pass.Done(), c.done) << c.what;
        EXPECT_EQ(pass.stored, c.done) << c.what;
        EXPECT_EQ(pass.nextSerial, c.done ? c.stored : "") << c.what;
        EXPECT_EQ(settings.ReadNextSerial(), c.stored) << c.what;
        EXPECT_FALSE(programming.IsOpen()) << c.what;  // closed in every case
        EXPECT_EQ(OpenCount(blank.PortName()), blankOpen) << c.what;
        for (const auto& call : driver.calls)
            EXPECT_EQ(call.file, blank.PortName()) << c.what;
    }
}

// A plain file named "taken" sits where the folder is needed, so the settings file cannot be
// created. The bridge has already accepted its serial by then, so the pass still counts as done
// and reports 00000010, with stored false to tell the caller that the settings lag behind.
TEST_F(SerialBridgeTest, ProgrammingPassReportsASerialThatCouldNotBeStored) {
    testing::TempFolder folder;
    folder.WriteFile("taken", "a file where the settings folder should be");
    const DiagnosticSettings settings(folder.File("taken/DiagnosticVQ.ini"));
    const BridgePass pass = ProgramBlankBridge(bridge, BlankBridgePort(), "0000000F", true, settings);
    EXPECT_TRUE(pass.Done());
    EXPECT_EQ(pass.nextSerial, "00000010");
    EXPECT_FALSE(pass.stored);
}

TEST(NextSerialAfter, HexadecimalPlusOne) {
    struct Case {
        // One to eight hexadecimal digits are accepted in either case and come back in upper case,
        // padded to eight. FFFFFFFF wraps round to 00000000, whereas nine digits, a sign or any
        // other character give no value.
        const char* serial;
        std::optional<std::string> next;
    } const cases[] = {
        {"000000FF", "00000100"}, {"0000000F", "00000010"}, {"00000001", "00000002"},
        {"0000abcd", "0000ABCE"}, {"1", "00000002"},        {"FFFFFFFF", "00000000"},
        {"", std::nullopt},       {"XYZ", std::nullopt},     {"000000FG", std::nullopt},
        {"100000000", std::nullopt}, {"-1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextSerialAfter(c.serial), c.next) << c.serial;
}

TEST(DiagnosticSettings, NextSerialAndMakersVendorId) {
    testing::TempFolder folder;
    const DiagnosticSettings settings(folder.File("conf/DiagnosticVQ.ini"));
    // Nothing has been stored yet, so these are the defaults: the first serial is 00000001 and the
    // maker's id is absent rather than zero.
    EXPECT_EQ(settings.ReadNextSerial(), "00000001");
    EXPECT_FALSE(settings.MakerVendorId().has_value());

    settings.StoreNextSerial(*NextSerialAfter("000000FF"));
    EXPECT_EQ(settings.ReadNextSerial(), "00000100");
    settings.StoreMakerVendorId(0x1A2B);
    EXPECT_EQ(settings.MakerVendorId(), 0x1A2B);
    const std::string text = folder.ReadFile("conf/DiagnosticVQ.ini");
    EXPECT_NE(text.find("[PL2303]"), std::string::npos);
    EXPECT_NE(text.find("NextSerialNb=00000100"), std::string::npos);

    // A value of five digits gives no id at all instead of one cut down to 16 bits.
    folder.WriteFile("bad.ini", "[ZEM]\nVendorId=12345\n");
    EXPECT_FALSE(DiagnosticSettings(folder.File("bad.ini")).MakerVendorId().has_value());
}

TEST(DiagnosticSettings, LivesInTheUsersSettingsFolder) {
    testing::TempFolder folder;
    platform::SetSettingsStorePath(platform::SettingsScope::User, folder.File("karvelon/registry.ini"));
    const DiagnosticSettings settings;
    // The store path is changed again before File() is asked, so the check passes only if the
    // constructor fixed the location. The settings file lies beside the store's own:
    // karvelon/registry.ini leads to karvelon/DiagnosticVQ.ini.
    platform::SetSettingsStorePath(platform::SettingsScope::User, "");
    EXPECT_EQ(settings.File(), fs::path(folder.File("karvelon/DiagnosticVQ.ini")));
}

}  // namespace
}  // namespace karvelon::diagnostic::test_SerialBridge
