#pragma once
// The devices the workstation knows, one entry per USB device and one per USB disk, as the
// tool enumerates them. The system keeps no absent devices: an enumeration that includes them
// lists the present ones.
#include <string>
#include <vector>

#include "platform/DeviceList.h"

namespace karvelon::diagnostic {

struct TDeviceEnumDevice {
    std::string instance;      // unique among the entries: the sysfs folder, or a disk's device file
    std::string friendlyName;  // empty when the device has no name of its own
    std::string hardwareId;    // "vid_xxxx&pid_yyyy", or "USBSTOR\Disk<vendor>_<model>" for a disk
    std::string description;
    std::string usbInstance;         // the USB device the entry is or belongs to
    std::vector<std::string> ports;  // device files of its serial ports
    bool operator==(const TDeviceEnumDevice&) const = default;
};

// The hardware id of a USB disk in the storage class's spelling: vendor padded to 8 and model to
// 16 characters, blanks written "_" ("USBSTOR\DiskGeneric_Downloadkey_____").
std::string UsbStorageHardwareId(const std::string& vendor, const std::string& model);

// The entries of a listing's USB devices, each followed by its disks.
std::vector<TDeviceEnumDevice> EnumerateDevices(const std::vector<platform::UsbDevice>& devices);

class TDeviceEnum {
public:
    // The devices of the listing (all classes); presentOnly leaves out absent ones, which this
    // system never has.
    TDeviceEnum(const platform::DeviceList& list, bool presentOnly);
    // A fixed list of devices.
    explicit TDeviceEnum(std::vector<TDeviceEnumDevice> devices);

    bool PresentOnly() const { return presentOnly_; }
    // Before a walk (on): reads the listing afresh; after it (off): nothing to release.
    void Lock(bool on);
    // The list is read on first use when no walk locked it.
    int Count();
    // std::out_of_range outside 0..Count()-1.
    const TDeviceEnumDevice& Device(int index);
    const std::vector<TDeviceEnumDevice>& Devices();

private:
    void Load();

    const platform::DeviceList* list_ = nullptr;
    bool presentOnly_ = true;
    bool loaded_ = false;
    std::vector<TDeviceEnumDevice> devices_;
};

}  // namespace karvelon::diagnostic
