/*
 * Runs the device listing, the change watch, the eject call and the natural sort order, the first
 * three mostly against generated device trees. The fixture holds one mixed workstation for the
 * listing tests; the tests of changes build small trees and alter them between polls. A list is
 * made once and asked again after the tree has changed, so it has to read the tree anew. Each Poll
 * is expected to report the differences since the poll before it.
 */
#include "platform/DeviceList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/DeviceTree.h"

namespace karvelon::platform {
namespace {

using testing::DeviceTree;
namespace fs = std::filesystem;

// The temporary folder's own path may lead through symbolic links, so the expected path is
// resolved before it is compared. canonical throws when the path does not exist, so the device
// must still be in the tree.
std::string Canonical(const std::string& path) { return fs::canonical(path).string(); }

// A workstation: a USB-serial bridge, a modem, a USB key, a device without strings, two ports
// of the machine (one a slot without a port) and a console.
class DeviceListTest : public ::testing::Test {
protected:
    // Devices are added in another order than the tests expect them back, 1-10 before 1-3 and
    // ttyS10 before ttyS2, so a list in order of creation would not pass.
    void SetUp() override {
        bridge = tree.AddUsbDevice("1-2", 0x067B, 0x2303, "Prolific Technology Inc.", "USB-Serial Controller");
        tree.AddUsbTty("1-2", "ttyUSB0", "/dev/null");
        tree.AddUsbDevice("1-10", 0x1546, 0x01A7, "u-blox AG", "u-blox 7 GPS");
        // Without a target there is no device file for this port, yet the tests expect it in the
        // lists: the listing goes by sysfs.
        tree.AddUsbTty("1-10", "ttyACM0");
        tree.AddUsbDevice("1-3", 0x058F, 0x6387);
        // The blanks at the end fill the fields to a fixed width; the listing is expected to trim
        // them.
        tree.AddUsbDisk("1-3", "sdb", "Generic ", "Downloadkey     ");
        tree.AddMachineTty("ttyS10");
        tree.AddMachineTty("ttyS2");
        tree.AddMachineTty("ttyS3", 0);
        tree.AddVirtualTty("tty1");
        tree.AddVirtualTty("console");
    }

    // Must stay declared before list: members are initialised in this order, and list takes its
    // two roots from tree.
    DeviceTree tree;
    DeviceList list{tree.SysRoot(), tree.DevRoot()};
    std::string bridge;
};

TEST_F(DeviceListTest, UsbDevicesWithIdsStringsPortsAndDisks) {
    const auto devices = list.UsbDevices();
    ASSERT_EQ(devices.size(), 3u);  // interfaces are no devices
    EXPECT_EQ(devices[0].busName, "1-2");
    EXPECT_EQ(devices[1].busName, "1-3");
    // Natural order puts 10 after 3; a plain text sort would start with 1-10.
    EXPECT_EQ(devices[2].busName, "1-10");

    const UsbDevice& bridgeDevice = devices[0];
    EXPECT_EQ(bridgeDevice.instance, Canonical(bridge));
    EXPECT_EQ(bridgeDevice.vendorId, 0x067B);
    EXPECT_EQ(bridgeDevice.productId, 0x2303);
    EXPECT_EQ(bridgeDevice.hardwareId, "vid_067b&pid_2303");
    EXPECT_EQ(bridgeDevice.FriendlyName(), "Prolific Technology Inc. USB-Serial Controller");
    EXPECT_EQ(bridgeDevice.Description(), "USB-Serial Controller");
    ASSERT_EQ(bridgeDevice.ttys.size(), 1u);
    EXPECT_EQ(bridgeDevice.ttys[0].name, "ttyUSB0");
    // The port is the name under the /dev root, not the /dev/null its link leads to.
    EXPECT_EQ(bridgeDevice.ttys[0].port, (tree.DevRoot() / "ttyUSB0").string());
    EXPECT_TRUE(bridgeDevice.disks.empty());

    const UsbDevice& key = devices[1];
    EXPECT_EQ(key.hardwareId, "vid_058f&pid_6387");
    // Without strings the friendly name stays empty, while the description falls back to the
    // hardware id.
    EXPECT_EQ(key.FriendlyName(), "");
    EXPECT_EQ(key.Description(), "vid_058f&pid_6387");
    ASSERT_EQ(key.disks.size(), 1u);  // the partition is no disk
    EXPECT_EQ(key.disks[0].name, "sdb");
    EXPECT_EQ(key.disks[0].device, (tree.DevRoot() / "sdb").string());
    EXPECT_EQ(key.disks[0].vendor, "Generic");
    EXPECT_EQ(key.disks[0].model, "Downloadkey");

    ASSERT_EQ(devices[2].ttys.size(), 1u);
    EXPECT_EQ(devices[2].ttys[0].name, "ttyACM0");
}

TEST_F(DeviceListTest, SerialPortsWithHardwareBehindThem) {
    const auto ports = list.SerialDevices();
    std::vector<std::string> names;
    for (const auto& port : ports)
        names.push_back(port.kernelName);
    // ttyS3 is left out for its type 0, tty1 and console because no hardware stands behind them.
    // The indexes used below rely on this order.
    EXPECT_EQ(names, (std::vector<std::string>{"ttyACM0", "ttyS2", "ttyS10", "ttyUSB0"}));

    const SerialDevice& machine = ports[1];
    EXPECT_EQ(machine.port, (tree.DevRoot() / "ttyS2").string());
    EXPECT_EQ(machine.name, "ttyS2");
    EXPECT_FALSE(machine.IsUsb());
    EXPECT_EQ(machine.hardwareId, "");

    const SerialDevice& usb = ports[3];
    EXPECT_EQ(usb.port, (tree.DevRoot() / "ttyUSB0").string());
    EXPECT_EQ(usb.name, "Prolific Technology Inc. USB-Serial Controller");
    EXPECT_EQ(usb.usbInstance, Canonical(bridge));
    EXPECT_EQ(usb.hardwareId, "vid_067b&pid_2303");
    EXPECT_EQ(ports[0].name, "u-blox AG u-blox 7 GPS");
}

// The strings are trimmed before they are joined, so "  Maker \t" and " Reader\n" give "Maker
// Reader". The description uses the product alone and never the manufacturer.
TEST(DeviceList, UsbStringsMakeTheNames) {
    struct Case {
        std::string manufacturer, product, friendly, description;
    } const cases[] = {
        {"Maker", "Reader", "Maker Reader", "Reader"},
        {"Maker", "", "Maker", "vid_1234&pid_abcd"},
        {"", "Reader", "Reader", "Reader"},
        {"", "", "", "vid_1234&pid_abcd"},
        {"  Maker \t", " Reader\n", "Maker Reader", "Reader"},
    };
    for (const Case& c : cases) {
        // A fresh tree for each case keeps the device of the case before out of the counts.
        DeviceTree tree;
        tree.AddUsbDevice("2-1", 0x1234, 0xABCD, c.manufacturer, c.product);
        tree.AddUsbTty("2-1", "ttyUSB4");
        const DeviceList list(tree.SysRoot(), tree.DevRoot());
        const auto devices = list.UsbDevices();
        ASSERT_EQ(devices.size(), 1u);
        EXPECT_EQ(devices[0].FriendlyName(), c.friendly) << c.manufacturer << "/" << c.product;
        EXPECT_EQ(devices[0].Description(), c.description) << c.manufacturer << "/" << c.product;
        const auto ports = list.SerialDevices();
        ASSERT_EQ(ports.size(), 1u);
        // A port without any USB strings falls back to its kernel name.
        EXPECT_EQ(ports[0].name, c.friendly.empty() ? "ttyUSB4" : c.friendly);
    }
}

TEST(DeviceList, MalformedOrMissingTreesGiveEmptyLists) {
    const DeviceList missing("/nonexistent/sys", "/nonexistent/dev");
    EXPECT_TRUE(missing.UsbDevices().empty());
    EXPECT_TRUE(missing.SerialDevices().empty());

    testing::TempFolder folder;
    // Five digits, letters outside hexadecimal, nothing at all and a blank inside: each makes the
    // vendor id unreadable, and the device must be skipped. The product id is valid, so the vendor
    // id alone decides.
    for (const char* id : {"12345\n", "xyz1\n", "", "12 4\n"}) {
        folder.WriteFile("sys/devices/usb1/3-1/idVendor", id);
        folder.WriteFile("sys/devices/usb1/3-1/idProduct", "0001\n");
        fs::create_directories(folder.File("sys/bus/usb/devices"));
        std::error_code ignored;
        // From the second round on the link is already there and the call fails, which does no
        // harm: it still leads to the folder whose idVendor was just rewritten.
        fs::create_symlink("../../../devices/usb1/3-1", folder.File("sys/bus/usb/devices/3-1"), ignored);
        EXPECT_TRUE(DeviceList(folder.File("sys"), folder.File("dev")).UsbDevices().empty()) << id;
    }
    // A file far longer than an id must be turned down too, not cut to its first four digits.
    folder.WriteFile("sys/devices/usb1/3-1/idVendor", std::string(10000, '1'));
    EXPECT_TRUE(DeviceList(folder.File("sys"), folder.File("dev")).UsbDevices().empty());
}

TEST(DeviceWatch, ReportsArrivalsAndRemovals) {
    DeviceTree tree;
    tree.AddMachineTty("ttyS0");
    const DeviceList list(tree.SysRoot(), tree.DevRoot());
    DeviceWatch watch(list);
    EXPECT_TRUE(watch.Poll().Empty());  // the starting snapshot

    tree.AddUsbDevice("1-4", 0x067B, 0x2303, "Prolific", "Bridge");
    tree.AddUsbTty("1-4", "ttyUSB0");
    DeviceChanges plugged = watch.Poll();
    ASSERT_EQ(plugged.usbArrived.size(), 1u);
    EXPECT_EQ(plugged.usbArrived[0].busName, "1-4");
    ASSERT_EQ(plugged.serialArrived.size(), 1u);
    EXPECT_EQ(plugged.serialArrived[0].kernelName, "ttyUSB0");
    EXPECT_TRUE(plugged.usbRemoved.empty());
    // A new device that brings its port along counts as arrivals only.
    EXPECT_FALSE(plugged.otherChange);
    EXPECT_TRUE(watch.Poll().Empty());

    // The device is already known, so its new disk is neither an arrival nor a removal. It shows
    // through otherChange alone, and that must be enough to make the result not empty.
    tree.AddUsbDisk("1-4", "sdc", "Generic", "Disk");
    const DeviceChanges grown = watch.Poll();
    EXPECT_TRUE(grown.usbArrived.empty());
    EXPECT_TRUE(grown.otherChange);
    EXPECT_FALSE(grown.Empty());

    tree.RemoveUsbDevice("1-4");
    const DeviceChanges unplugged = watch.Poll();
    ASSERT_EQ(unplugged.usbRemoved.size(), 1u);
    ASSERT_EQ(unplugged.serialRemoved.size(), 1u);
    // The port's folder is gone by now, so the watch has to answer from what it kept of an earlier
    // poll.
    EXPECT_EQ(unplugged.serialRemoved[0].port, (tree.DevRoot() / "ttyUSB0").string());
    EXPECT_TRUE(unplugged.usbArrived.empty());
    // Only the machine's ttyS0 is left.
    EXPECT_EQ(list.SerialDevices().size(), 1u);
}

TEST(DeviceWatch, SamePortOnAnotherDeviceIsARemovalAndAnArrival) {
    DeviceTree tree;
    tree.AddUsbDevice("1-4", 0x067B, 0x2303);
    tree.AddUsbTty("1-4", "ttyUSB0");
    const DeviceList list(tree.SysRoot(), tree.DevRoot());
    DeviceWatch watch(list);
    watch.Poll();
    // No poll happens between unplugging and plugging in, so both changes reach the watch at once.
    tree.RemoveUsbDevice("1-4");
    tree.AddUsbDevice("1-5", 0x067B, 0x2303);
    tree.AddUsbTty("1-5", "ttyUSB0");
    const DeviceChanges changes = watch.Poll();
    // The name ttyUSB0 is the same before and after. A comparison by name alone would find no
    // change, so the device behind the port has to count as well.
    EXPECT_EQ(changes.serialRemoved.size(), 1u);
    EXPECT_EQ(changes.serialArrived.size(), 1u);
}

TEST(EjectUsbDevice, WritesZeroToAuthorized) {
    DeviceTree tree;
    const std::string instance = tree.AddUsbDevice("1-6", 0x04E6, 0xE001);
    tree.AddUsbDevice("1-7", 0x067B, 0x2303);
    tree.AddUsbTty("1-7", "ttyUSB0");
    tree.AddUsbDisk("1-7", "sdb", "Generic", "Downloadkey");
    const DeviceList list(tree.SysRoot(), tree.DevRoot());
    DeviceWatch watch(list);
    watch.Poll();
    std::error_code error;
    EXPECT_TRUE(EjectUsbDevice(instance, error)) << error.message();
    // Exactly "0" without a new line: the old content "1" and its line end must both be gone.
    EXPECT_EQ(tree.Authorized("1-6"), "0");

    // Stopped devices are left out with their ports and disks, as if unplugged.
    EXPECT_TRUE(EjectUsbDevice(list.UsbDevices().back().instance, error));
    // Device 1-6 was already left out when back() was taken above, so that call stopped 1-7, and
    // with it the last port and disk.
    EXPECT_TRUE(list.UsbDevices().empty());
    EXPECT_TRUE(list.SerialDevices().empty());
    const DeviceChanges changes = watch.Poll();
    // Both folders are still in the tree; the watch reports removals because the list no longer
    // shows the devices. The one serial port is ttyUSB0 of 1-7.
    EXPECT_EQ(changes.usbRemoved.size(), 2u);
    EXPECT_EQ(changes.serialRemoved.size(), 1u);

    // A folder that exists but is no USB device has to be refused with a definite error, not
    // merely fail for want of a file.
    const fs::path notUsb = tree.SysRoot() / "devices" / "platform";
    fs::create_directories(notUsb);
    EXPECT_FALSE(EjectUsbDevice(notUsb, error));
    EXPECT_EQ(error, std::errc::no_such_device);
    EXPECT_FALSE(EjectUsbDevice("/nonexistent/1-6", error));
}

// Runs of digits compare as numbers, so 2 comes before 10 and 007 before 8. Where the numbers are
// equal the one with more leading zeros goes first, "a01" before "a1", which keeps different names
// from counting as equal. A name that is the start of another goes before it, and a name is never
// less than itself, as sorting requires.
TEST(NaturalLess, NumbersInNumericOrder) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    } const cases[] = {
        {"ttyS2", "ttyS10", true}, {"ttyS10", "ttyS2", false}, {"ttyS1", "ttyS1", false},
        {"1-2", "1-10", true},     {"1-1.2", "1-1.10", true},  {"ttyACM0", "ttyS0", true},
        {"ttyS", "ttyS0", true},   {"ttyS007", "ttyS8", true}, {"sdb", "sdb1", true},
        {"usb1", "usb2", true},    {"a01", "a1", true},        {"a1", "a01", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

}  // namespace
}  // namespace karvelon::platform
