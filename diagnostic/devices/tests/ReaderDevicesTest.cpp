/*
 * Checks how connected devices are recognised, listed, matched to ports and ejected. The fixture
 * builds a device tree on disk; ReaderDevices reads it on Rescan, and Scan and Ports give the
 * results. Tests change the tree and scan again to see the effect. The later tests call the
 * recognition, text, vendor id, scan and process functions directly with small inputs.
 */
#include "diagnostic/devices/ReaderDevices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "diagnostic/devices/tests/Fakes.h"
#include "platform/testing/DeviceTree.h"

namespace karvelon::diagnostic::test_ReaderDevices {
namespace {

using testing::DeviceTree;

constexpr std::uint16_t kMaker = 0x1A2B;

// Pads by bytes, so it suits ASCII names of at most 70 characters; a longer one would wrap the
// unsigned difference.
std::string Padded(const std::string& name) { return name + std::string(70 - name.size(), ' '); }

// A programming workstation with a blank unit, a programmed unit, a download key, a mouse, a
// modem and a port of the machine.
class ReaderDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.AddUsbDevice("1-1", 0x0409, 0x0050, "NEC", "USB2.0 Hub");
        // Without a maker or product string, the hardware id has to serve as the name.
        tree.AddUsbDevice("1-2", 0x04E6, 0xE001);
        tree.AddUsbDevice("1-3", 0x067B, 0x2303, "Prolific Technology Inc.", "USB-Serial Controller");
        tree.AddUsbTty("1-3", "ttyUSB0");
        tree.AddUsbDevice("1-4", kMaker, 0x0201, "ZEM", "Hub RUX-Reader");
        tree.AddUsbDevice("1-5", kMaker, 0x0301, "ZEM", "Lecteur de cartes à puce");
        tree.AddUsbDevice("1-6", kMaker, 0x0101, "ZEM", "Puits de déchargement");
        tree.AddUsbTty("1-6", "ttyUSB1");
        tree.AddUsbDevice("1-7", 0x058F, 0x6387, "Generic", "Mass Storage");
        // The key is recognised by this disk's id; its USB device alone is not listed.
        tree.AddUsbDisk("1-7", "sdb", "Generic", "Downloadkey");
        tree.AddUsbDevice("1-8", 0x046D, 0xC52B, "Logitech", "USB Receiver");
        // Not a component, so absent from the scan, but its tty must still appear among the ports.
        tree.AddUsbDevice("1-9", 0x1546, 0x01A7, "u-blox AG", "GPS");
        tree.AddUsbTty("1-9", "ttyACM0");
        tree.AddMachineTty("ttyS0");
    }

    std::string Dev(const std::string& name) const { return (tree.DevRoot() / name).string(); }

    DeviceTree tree;
    // Built while the tree is still empty, before SetUp adds the devices, so the tests rely on it
    // reading the tree later.
    platform::DeviceList list{tree.SysRoot(), tree.DevRoot()};
    FakePortStore store;
};

TEST_F(ReaderDevicesTest, RecognisesTheUnitsComponents) {
    struct Row {
        std::string text;
        ComponentFlags flags;
    };
    // Each row names only the flags it expects to be set; the comparison then also catches any
    // extra flag.
    const auto flags = [](auto set) {
        ComponentFlags f;
        set(f);
        return f;
    };
    const Row expected[] = {
        {"      " + Padded("NEC USB2.0 Hub") + "   (vid_0409&pid_0050)", flags([](auto& f) { f.blankHub = true; })},
        {"      " + Padded("vid_04e6&pid_e001") + "   (vid_04e6&pid_e001)", flags([](auto& f) { f.blankReader = true; })},
        {"      " + Padded("Prolific Technology Inc. USB-Serial Controller") + "   (vid_067b&pid_2303)",
         flags([](auto& f) { f.blankBridge = true; })},
        {"ZEM   " + Padded("ZEM Hub RUX-Reader") + "   (vid_1a2b&pid_0201)",
         flags([](auto& f) { f.maker = f.hub = true; })},
        // 70 characters, not bytes: "à" is one.
        {"ZEM   ZEM Lecteur de cartes à puce" + std::string(70 - 28, ' ') + "   (vid_1a2b&pid_0301)",
         flags([](auto& f) { f.maker = f.reader = true; })},
        {"ZEM   ZEM Puits de déchargement" + std::string(70 - 25, ' ') + "   (vid_1a2b&pid_0101)",
         flags([](auto& f) { f.maker = f.well = true; })},
        {"Generic Downloadkey", flags([](auto& f) { f.downloadKey = true; })},
    };

    ReaderDevices devices(list, store, kMaker);
    devices.Rescan();
    const ScanResults& scan = devices.Scan();
    // Ten entries are enumerated; the receiver, the modem and the key's USB device are left out,
    // which leaves seven.
    ASSERT_EQ(scan.present.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(scan.present[i].text, expected[i].text) << i;
        EXPECT_EQ(scan.present[i].flags, expected[i].flags) << i;
    }
    EXPECT_TRUE(scan.absent.empty());
    EXPECT_EQ(scan.makerCount, 3);
    EXPECT_EQ(scan.blankCount, 3);
    EXPECT_TRUE(scan.found.blankHub && scan.found.blankReader && scan.found.blankBridge && scan.found.maker &&
                scan.found.hub && scan.found.reader && scan.found.well && scan.found.downloadKey);
    // The three blank components connected at the same time do not prevent this.
    EXPECT_TRUE(scan.ReaderOk());
    EXPECT_EQ(scan.wellPort, Dev("ttyUSB1"));
    EXPECT_EQ(scan.blankBridgePort, Dev("ttyUSB0"));
    // Blank and programmed readers share one list, in scan order.
    ASSERT_EQ(scan.cardReaders.size(), 2u);
    EXPECT_EQ(scan.cardReaders[0].hardwareId, "vid_04e6&pid_e001");
    EXPECT_EQ(scan.cardReaders[1].hardwareId, "vid_1a2b&pid_0301");

    const PortLists& ports = devices.Ports();
    // Ordered by device file, not by when the tree received them. The blank bridge's port counts
    // as an ordinary virtual port; only the programmed well gets its own kind.
    EXPECT_EQ(ports.present, (std::vector<std::string>{
                                 Dev("ttyACM0") + "=Port COM virtuel",
                                 Dev("ttyS0") + "=Port physique du PC",
                                 Dev("ttyUSB0") + "=Port COM virtuel",
                                 Dev("ttyUSB1") + "=Puits de déchargement",
                             }));
    EXPECT_EQ(ports.physical, (std::vector<std::string>{Dev("ttyS0")}));
    // The store's bitmap is all zero, so no number is reserved and none can be unused.
    EXPECT_TRUE(ports.used.empty());
    EXPECT_TRUE(ports.unused.empty());
}

TEST_F(ReaderDevicesTest, WithoutTheMakersVendorIdOnlyBlankComponentsAndTheKey) {
    ReaderDevices devices(list, store, std::nullopt);
    devices.Rescan();
    const ScanResults& scan = devices.Scan();
    // Three blank components and the key; the programmed unit can't be told from foreign devices
    // without its vendor id.
    EXPECT_EQ(scan.present.size(), 4u);
    EXPECT_EQ(scan.makerCount, 0);
    EXPECT_EQ(scan.blankCount, 3);
    EXPECT_FALSE(scan.found.maker || scan.found.hub || scan.found.reader || scan.found.well);
    EXPECT_FALSE(scan.ReaderOk());
    EXPECT_EQ(scan.wellPort, "");
    // No well is recognised, so its port falls back to the virtual kind.
    EXPECT_EQ(devices.Ports().present[3], Dev("ttyUSB1") + "=Port COM virtuel");
    // The blank reader alone, since the programmed one is not recognised.
    ASSERT_EQ(scan.cardReaders.size(), 1u);

    devices.SetMakerVendorId(kMaker);
    devices.Rescan();
    EXPECT_EQ(devices.Scan().makerCount, 3);
}

TEST_F(ReaderDevicesTest, UnpluggedUnitLeavesTheLists) {
    ReaderDevices devices(list, store, kMaker);
    for (const char* bus : {"1-1", "1-2", "1-3", "1-4", "1-5", "1-6"})
        tree.RemoveUsbDevice(bus);
    // The units were removed after the object was made, so this scan has to read the tree anew.
    devices.Rescan();
    const ScanResults& scan = devices.Scan();
    ASSERT_EQ(scan.present.size(), 1u);  // the key
    EXPECT_EQ(scan.makerCount + scan.blankCount, 0);
    EXPECT_EQ(scan.wellPort, "");
    EXPECT_EQ(scan.blankBridgePort, "");
    EXPECT_TRUE(scan.cardReaders.empty());
    // The modem's port and the machine's own port are left.
    EXPECT_EQ(devices.Ports().present.size(), 2u);
}

TEST_F(ReaderDevicesTest, EjectsTheCardReaders) {
    ReaderDevices devices(list, store, kMaker);
    devices.Rescan();
    // Returns how many readers were ejected, here the blank and the programmed one.
    EXPECT_EQ(EjectCardReaders(devices.Scan()), 2);
    EXPECT_EQ(tree.Authorized("1-2"), "0");
    EXPECT_EQ(tree.Authorized("1-5"), "0");
    // The well's file still has the tree's original text with its line break, which shows it was
    // not written; an ejected device holds a bare "0".
    EXPECT_EQ(tree.Authorized("1-6"), "1\n");
    devices.Rescan();
    EXPECT_FALSE(devices.Scan().found.reader || devices.Scan().found.blankReader);
    EXPECT_TRUE(devices.Scan().cardReaders.empty());
    // Ejected devices leave the lists altogether instead of turning up as absent.
    EXPECT_TRUE(devices.Scan().absent.empty());
    // Seven entries less the two readers.
    EXPECT_EQ(devices.Scan().present.size(), 5u);

    // The key is a disk: its USB device goes.
    std::error_code error;
    // The disk comes last in the scan, so back() is the key.
    ASSERT_TRUE(devices.Scan().present.back().flags.downloadKey);
    EXPECT_TRUE(EjectDevice(devices.Scan().present.back().device, error));
    EXPECT_EQ(tree.Authorized("1-7"), "0");
    // An empty device has no USB device to switch off, so the eject reports failure.
    EXPECT_FALSE(EjectDevice(TDeviceEnumDevice{}, error));
}

TEST_F(ReaderDevicesTest, AFailedEjectLeavesTheDeviceForTheNextScan) {
    ReaderDevices devices(list, store, kMaker);
    devices.Rescan();
    // The programmed reader's authorized file can't be written.
    const std::filesystem::path authorized = std::filesystem::path(devices.Scan().cardReaders[1].usbInstance) / "authorized";
    std::filesystem::remove(authorized);
    // A directory in the file's place makes the write fail even for root, whom read-only
    // permissions would not stop.
    std::filesystem::create_directory(authorized);

    // Counts successes only: the blank reader went, the programmed one did not.
    EXPECT_EQ(EjectCardReaders(devices.Scan()), 1);
    std::error_code error;
    EXPECT_FALSE(EjectDevice(devices.Scan().cardReaders[1], error));
    EXPECT_TRUE(error);
    devices.Rescan();
    EXPECT_TRUE(devices.Scan().found.reader);
    EXPECT_FALSE(devices.Scan().found.blankReader);  // that one went
    // The remaining reader has moved to index 0, so positions from an earlier scan must not be
    // reused.
    ASSERT_EQ(devices.Scan().cardReaders.size(), 1u);
    EXPECT_EQ(devices.Scan().cardReaders[0].hardwareId, "vid_1a2b&pid_0301");
}

TEST(RecogniseComponent, TestsOnTheLowerCasedId) {
    struct Case {
        const char* id;
        bool blank, maker, key;
    } const cases[] = {
        {"VID_0409&PID_0050", true, false, false},
        {"USB\\VID_067B&PID_2303&REV_0300", true, false, false},
        {"vid_0409&pid_0051", false, false, false},
        {"vid_04090&pid_0050", false, false, false},  // the vendor part ends with "&"
        {"vid_1a2b&pid_9999", false, true, false},
        {"VID_1A2B&PID_0101", false, true, false},
        {"USBSTOR\\DiskGeneric_Downloadkey_____", false, false, true},
        {"usbstor\\diskgeneric_downloadkey", false, false, false},  // as written
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        const ComponentFlags flags = RecogniseComponent(c.id, kMaker);
        EXPECT_EQ(flags.Blank(), c.blank) << c.id;
        EXPECT_EQ(flags.maker, c.maker) << c.id;
        EXPECT_EQ(flags.downloadKey, c.key) << c.id;
    }
    // With the maker's vendor, the product part picks the component: 0101 is the well.
    EXPECT_TRUE(RecogniseComponent("VID_1A2B&PID_0101", kMaker).well);
    // Without a vendor id the same text sets no flag at all.
    EXPECT_FALSE(RecogniseComponent("vid_1a2b&pid_0101", std::nullopt).Any());
}

TEST(VendorId, FourHexadecimalDigits) {
    EXPECT_EQ(VendorIdPart(0x1A2B), "vid_1a2b&");
    // Leading zeros are kept, as the part must match the four digits inside a hardware id.
    EXPECT_EQ(VendorIdPart(0x00F0), "vid_00f0&");
    EXPECT_EQ(ParseVendorId("1A2B"), 0x1A2B);
    EXPECT_EQ(ParseVendorId(" 00f0 "), 0x00F0);
    // "-1A2" and "0x12" have the right length and a general number parser could accept them, but
    // each character has to be a hexadecimal digit. Blanks around the digits are allowed.
    for (const char* bad : {"", "1A2", "1A2B3", "XYZW", "-1A2", "0x12"})
        EXPECT_FALSE(ParseVendorId(bad).has_value()) << bad;
}

TEST(DisplayText, NamesLongerThanTheColumnStayWhole) {
    TDeviceEnumDevice device;
    device.friendlyName = "  " + std::string(80, 'n') + " ";
    device.hardwareId = " vid_0409&pid_0050 ";
    device.description = "ignored";
    // Blanks around the name and the id are trimmed. With 80 characters there is nothing to pad,
    // so only the fixed three spaces separate the two. The description is not used while there is
    // a friendly name.
    EXPECT_EQ(DisplayText(device, RecogniseComponent(device.hardwareId, std::nullopt)),
              "      " + std::string(80, 'n') + "   (vid_0409&pid_0050)");
}

TEST(ScanDevices, RememberedDevicesThatAreNotPresentAreAbsent) {
    const auto device = [](const std::string& instance, const std::string& id) {
        TDeviceEnumDevice d;
        d.instance = instance;
        d.hardwareId = id;
        d.friendlyName = instance;
        return d;
    };
    // The first list holds remembered devices, the second those connected now. A is in both and so
    // present; B and C are only remembered; D is no component.
    TDeviceEnum all({device("A", "vid_1a2b&pid_0201"), device("B", "vid_1a2b&pid_0301"),
                     device("C", "vid_04e6&pid_e001"), device("D", "vid_046d&pid_c52b")});
    TDeviceEnum present({device("A", "vid_1a2b&pid_0201")});
    const ScanResults scan = ScanDevices(all, present, kMaker);
    ASSERT_EQ(scan.present.size(), 1u);
    ASSERT_EQ(scan.absent.size(), 2u);  // the unrelated device is left out
    EXPECT_EQ(scan.absent[0].device.instance, "B");
    EXPECT_EQ(scan.absent[1].device.instance, "C");
    // Only A is counted, although the absent B is a maker's component as well.
    EXPECT_EQ(scan.makerCount, 1);
    EXPECT_FALSE(scan.found.reader);  // absent devices set no flag
    EXPECT_TRUE(scan.cardReaders.empty());
}

TEST(ProcessRunning, NamesComparedInLowerCase) {
    const std::vector<std::string> names = {"bash", "HubWriter.exe", "RUXReader"};
    // A name matches with or without the ".exe" of the running program.
    EXPECT_TRUE(ProcessRunning("HubWriter", names));
    EXPECT_TRUE(ProcessRunning("hubwriter", names));
    EXPECT_TRUE(ProcessRunning("ruxreader", names));
    EXPECT_FALSE(ProcessRunning("pellmoor", names));
    EXPECT_FALSE(ProcessRunning("HubWriter", {}));

    // The test's own process is certain to be running. Its name is read from the kernel, which
    // cuts names to 15 characters, so a long program name still matches.
    std::ifstream comm("/proc/self/comm");
    std::string self;
    std::getline(comm, self);
    ASSERT_FALSE(self.empty());
    // Without a list, the names come from the processes really running.
    EXPECT_TRUE(ProcessRunning(self));
    for (char& c : self)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(ProcessRunning(self));
    EXPECT_FALSE(ProcessRunning("pellmoor"));
}

}  // namespace
}  // namespace karvelon::diagnostic::test_ReaderDevices
