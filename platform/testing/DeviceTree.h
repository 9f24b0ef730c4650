#pragma once
// A generated device tree in place of the workstation's: a sysfs root and a /dev root laid out as
// the kernel lays them out, for the device listing of platform/DeviceList.h. USB devices sit
// under one host controller; their serial ports and disks under an interface folder as the USB
// serial, modem and storage drivers put them.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/testing/TempFolder.h"

namespace karvelon::testing {

class DeviceTree {
public:
    DeviceTree();

    std::filesystem::path SysRoot() const;
    std::filesystem::path DevRoot() const;

    // A USB device named busName ("1-2"); empty strings are left out, as for a device without
    // them. Returns the device's folder (its instance).
    std::string AddUsbDevice(const std::string& busName, std::uint16_t vendorId, std::uint16_t productId,
                             const std::string& manufacturer = "", const std::string& product = "");
    // A serial port of that USB device ("ttyUSB0" as a USB-serial bridge shows it, "ttyACM0" as
    // a modem does). With a target, the device file /dev/<tty> is a link to it (a pseudo-terminal
    // standing in for the port); without, there is no device file.
    void AddUsbTty(const std::string& busName, const std::string& tty, const std::string& target = "");
    // A disk of that USB device with one partition (<disk>1), as a USB key shows.
    void AddUsbDisk(const std::string& busName, const std::string& disk, const std::string& vendor,
                    const std::string& model);
    // A serial port of the machine ("ttyS0"); type 0 is a port slot with no port behind it.
    void AddMachineTty(const std::string& tty, int type = 4, const std::string& target = "");
    // A terminal without hardware ("tty1", "console").
    void AddVirtualTty(const std::string& tty);
    // Unplugs the USB device: its folder and its links go.
    void RemoveUsbDevice(const std::string& busName);

    // The content of the USB device's authorized file ("1" when plugged in).
    std::string Authorized(const std::string& busName) const;

private:
    std::string UsbFolder(const std::string& busName) const;  // relative to the sysfs root
    void ClassLink(const std::string& cls, const std::string& name, const std::string& folder);
    void DevLink(const std::string& name, const std::string& target);

    TempFolder folder_;
};

}  // namespace karvelon::testing
