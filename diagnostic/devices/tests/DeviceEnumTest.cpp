/*
 * Checks the device listing and the change notifier against a temporary device tree that tests
 * alter between calls. The listing is a snapshot, renewed when a walk starts with Lock(true). The
 * notifier compares listings at intervals given by the tick passed to Step and calls one handler
 * per kind of change.
 */
#include "diagnostic/devices/DeviceEnum.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "diagnostic/devices/DeviceChange.h"
#include "platform/testing/DeviceTree.h"

namespace karvelon::diagnostic::test_DeviceEnum {
namespace {

using testing::DeviceTree;

TEST(TDeviceEnum, OneEntryPerUsbDeviceAndPerDisk) {
    DeviceTree tree;
    const std::string bridge = tree.AddUsbDevice("1-3", 0x067B, 0x2303, "Prolific", "USB-Serial Controller");
    tree.AddUsbTty("1-3", "ttyUSB0");
    const std::string key = tree.AddUsbDevice("1-7", 0x058F, 0x6387);
    tree.AddUsbDisk("1-7", "sdb", "Generic", "Downloadkey");
    const platform::DeviceList list(tree.SysRoot(), tree.DevRoot());

    TDeviceEnum devices(list, true);
    // The bridge, the key's USB device and its disk; the tty is no entry of its own but a port of
    // the bridge.
    ASSERT_EQ(devices.Count(), 3);
    const TDeviceEnumDevice& port = devices.Device(0);
    EXPECT_EQ(port.friendlyName, "Prolific USB-Serial Controller");
    EXPECT_EQ(port.hardwareId, "vid_067b&pid_2303");
    EXPECT_EQ(port.description, "USB-Serial Controller");
    EXPECT_EQ(port.usbInstance, port.instance);
    EXPECT_EQ(port.ports, (std::vector<std::string>{(tree.DevRoot() / "ttyUSB0").string()}));
    EXPECT_EQ(devices.Device(1).hardwareId, "vid_058f&pid_6387");
    const TDeviceEnumDevice& disk = devices.Device(2);
    EXPECT_EQ(disk.hardwareId, "USBSTOR\\DiskGeneric_Downloadkey_____");
    EXPECT_EQ(disk.friendlyName, "Generic Downloadkey");
    EXPECT_EQ(disk.instance, (tree.DevRoot() / "sdb").string());
    // The disk points to the USB device it hangs on.
    EXPECT_EQ(disk.usbInstance, devices.Device(1).instance);
    EXPECT_THROW(devices.Device(3), std::out_of_range);
    EXPECT_THROW(devices.Device(-1), std::out_of_range);

    // The list is read again at the start of a walk.
    tree.RemoveUsbDevice("1-7");
    EXPECT_EQ(devices.Count(), 3);
    devices.Lock(true);
    // The disk left together with its USB device: 3 - 2 = 1.
    EXPECT_EQ(devices.Count(), 1);
    devices.Lock(false);
    EXPECT_EQ(TDeviceEnum(list, false).Count(), 1);  // no absent devices here
}

TEST(UsbStorageHardwareId, PaddedVendorAndModel) {
    // The vendor is filled to 8 characters and the model to 16 with underscores: 7 + 1 and 11 + 5
    // here. Spaces become underscores too.
    EXPECT_EQ(UsbStorageHardwareId("Generic", "Downloadkey"), "USBSTOR\\DiskGeneric_Downloadkey_____");
    EXPECT_EQ(UsbStorageHardwareId("SanDisk", "Cruzer Blade"), "USBSTOR\\DiskSanDisk_Cruzer_Blade____");
    EXPECT_EQ(UsbStorageHardwareId("", ""), "USBSTOR\\Disk" + std::string(24, '_'));
}

TEST(TDeviceChange, ComparesTheListingOnceASecond) {
    DeviceTree tree;
    const platform::DeviceList list(tree.SysRoot(), tree.DevRoot());
    TDeviceChange change(list);
    std::vector<std::string> events;
    const auto record = [&](const char* name) {
        return [&events, name](TDeviceChange&) { events.push_back(name); };
    };
    change.Arrival = record("arrival");
    change.RemoveComplete = record("remove");
    change.CustomEvent = record("custom");

    // 512 ticks before the wrap, so start + 1000 is 488. Unsigned subtraction still gives 1000
    // elapsed.
    const std::uint32_t start = 0xFFFFFE00u;  // the tick wraps meanwhile
    change.Step(start);
    tree.AddUsbDevice("1-1", 0x04E6, 0xE001);
    change.Step(start + 999);
    EXPECT_TRUE(events.empty());
    change.Step(start + 1000);
    EXPECT_EQ(events, std::vector<std::string>{"arrival"});

    // A disk on a device already listed changes the listing without an arrival, hence the custom
    // event.
    tree.AddUsbDisk("1-1", "sdb", "Generic", "Downloadkey");
    change.Step(start + 1500);
    change.Step(start + 2000);
    tree.RemoveUsbDevice("1-1");
    change.Step(start + 3000);
    EXPECT_EQ(events, (std::vector<std::string>{"arrival", "custom", "remove"}));
    // Nothing changed since the last comparison, so no event is repeated.
    change.Check();
    EXPECT_EQ(events.size(), 3u);
}

}  // namespace
}  // namespace karvelon::diagnostic::test_DeviceEnum
