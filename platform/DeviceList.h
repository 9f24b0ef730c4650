#pragma once
// The devices plugged into the workstation, as the kernel shows them in sysfs: every USB device
// with its ids, strings, serial ports and disks, and every serial port with hardware behind it.
// A listing is a snapshot; two snapshots compare equal when nothing was plugged or unplugged.
//
// Layout read (the sysfs root and the /dev root are settable, so tests point them at a tree of
// their own): bus/usb/devices/<name> (a USB device: idVendor, idProduct, manufacturer, product,
// serial, authorized), class/tty/<name> (device: the hardware behind it; type: 0 for an 8250
// port slot with no port), class/block/<name> (device/vendor, device/model; partitions left out).
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace karvelon::platform {

// A serial port of a USB device.
struct UsbTty {
    std::string name;  // kernel name: "ttyUSB0", "ttyACM0"
    std::string port;  // the device file: "/dev/ttyUSB0"
    bool operator==(const UsbTty&) const = default;
};

// A disk of a USB device (a USB key, a download key).
struct UsbDisk {
    std::string name;    // kernel name: "sdb"
    std::string device;  // the device file: "/dev/sdb"
    std::string vendor;  // the disk's vendor and model strings, trimmed
    std::string model;
    bool operator==(const UsbDisk&) const = default;
};

struct UsbDevice {
    std::string busName;       // "1-1.2"; root hubs "usb1"
    std::string instance;      // the device's sysfs folder, symbolic links resolved
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string hardwareId;    // "vid_067b&pid_2303": lower-case hexadecimal
    std::string manufacturer;  // the device's strings, trimmed; empty when it has none
    std::string product;
    std::string serial;
    std::vector<UsbTty> ttys;    // by name
    std::vector<UsbDisk> disks;  // by name

    // Manufacturer and product, blank-separated; empty when the device has neither.
    std::string FriendlyName() const;
    // The product string, or the hardware id when the device has none.
    std::string Description() const;
    bool operator==(const UsbDevice&) const = default;
};

// A serial port with hardware behind it.
struct SerialDevice {
    std::string kernelName;   // "ttyS0", "ttyUSB0", "ttyACM0"
    std::string port;         // the device file: "/dev/ttyUSB0"
    std::string name;         // the USB manufacturer and product; the kernel name when not USB
    std::string usbInstance;  // the USB device behind the port; empty for a port of the machine
    std::string hardwareId;   // the USB device's "vid_xxxx&pid_yyyy"; empty when not USB

    bool IsUsb() const { return !usbInstance.empty(); }
    bool operator==(const SerialDevice&) const = default;
};

struct DeviceSnapshot {
    std::vector<UsbDevice> usb;        // by bus name
    std::vector<SerialDevice> serial;  // by kernel name, numbers in numeric order
    bool operator==(const DeviceSnapshot&) const = default;
};

class DeviceList {
public:
    explicit DeviceList(std::filesystem::path sysRoot = "/sys", std::filesystem::path devRoot = "/dev");

    const std::filesystem::path& SysRoot() const { return sysRoot_; }
    const std::filesystem::path& DevRoot() const { return devRoot_; }

    // Each call reads the tree afresh; a tree that can't be read gives empty lists.
    std::vector<UsbDevice> UsbDevices() const;
    std::vector<SerialDevice> SerialDevices() const;
    DeviceSnapshot Snapshot() const;

private:
    std::filesystem::path sysRoot_;
    std::filesystem::path devRoot_;
};

// What changed between two snapshots: devices by instance, serial ports by port and name.
struct DeviceChanges {
    std::vector<UsbDevice> usbArrived;
    std::vector<UsbDevice> usbRemoved;
    std::vector<SerialDevice> serialArrived;
    std::vector<SerialDevice> serialRemoved;
    // Something changed that is neither an arrival nor a removal (a device's ports or strings).
    bool otherChange = false;

    bool Empty() const {
        return usbArrived.empty() && usbRemoved.empty() && serialArrived.empty() &&
               serialRemoved.empty() && !otherChange;
    }
};
DeviceChanges CompareSnapshots(const DeviceSnapshot& before, const DeviceSnapshot& after);

// Watches a listing by comparing its snapshots: the first Poll takes the starting snapshot and
// reports nothing; each later one reports what changed since the one before.
class DeviceWatch {
public:
    explicit DeviceWatch(const DeviceList& list) : list_(list) {}
    DeviceChanges Poll();

private:
    const DeviceList& list_;
    DeviceSnapshot last_;
    bool started_ = false;
};

// Stops a USB device as if unplugged: writes 0 to the authorized file of its sysfs folder
// (instance, as listed). The listing leaves it out, with its ports and disks, until it is
// plugged in anew or authorized again. Needs the
// right to write there; false with the reason in error otherwise, or when instance is no USB
// device.
bool EjectUsbDevice(const std::filesystem::path& instance, std::error_code& error);

// Sorts names with their runs of digits in numeric order: ttyS2 before ttyS10.
bool NaturalLess(const std::string& a, const std::string& b);

}  // namespace karvelon::platform
