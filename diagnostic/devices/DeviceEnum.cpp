/*
 * Flattens USB devices and their disks into one list of entries, and serves that list by index.
 * TDeviceEnum either reads a DeviceList on first use and keeps the result, or holds entries handed
 * to it. Later calls return the kept entries until Lock(true) reads the list again.
 */
#include "diagnostic/devices/DeviceEnum.h"

#include <algorithm>
#include <stdexcept>

namespace karvelon::diagnostic {

namespace {

// The text padded with blanks to width, blanks then written "_".
std::string StorageField(std::string text, std::size_t width) {
    // Shorter text is filled up, longer text is not cut.
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    std::replace(text.begin(), text.end(), ' ', '_');
    return text;
}

TDeviceEnumDevice DiskEntry(const platform::UsbDevice& usb, const platform::UsbDisk& disk) {
    TDeviceEnumDevice entry;
    entry.instance = disk.device;
    // The blank goes in only when both parts exist, so a lone vendor or model gets no stray space.
    entry.friendlyName = disk.vendor.empty() || disk.model.empty() ? disk.vendor + disk.model
                                                                   : disk.vendor + " " + disk.model;
    entry.hardwareId = UsbStorageHardwareId(disk.vendor, disk.model);
    entry.description = disk.model;
    // Ties the disk to its USB device, whose own entry has the same usbInstance.
    entry.usbInstance = usb.instance;
    return entry;
}

}  // namespace

std::string UsbStorageHardwareId(const std::string& vendor, const std::string& model) {
    // Vendor "ABC" and model "Key 2" give "USBSTOR\DiskABC_____Key_2___________".
    return "USBSTOR\\Disk" + StorageField(vendor, 8) + StorageField(model, 16);
}

std::vector<TDeviceEnumDevice> EnumerateDevices(const std::vector<platform::UsbDevice>& devices) {
    std::vector<TDeviceEnumDevice> entries;
    // Each device comes directly before its disks, and only the device entry carries the ports.
    for (const platform::UsbDevice& usb : devices) {
        TDeviceEnumDevice entry;
        entry.instance = usb.instance;
        entry.friendlyName = usb.FriendlyName();
        entry.hardwareId = usb.hardwareId;
        entry.description = usb.Description();
        entry.usbInstance = usb.instance;
        for (const platform::UsbTty& tty : usb.ttys)
            entry.ports.push_back(tty.port);
        entries.push_back(std::move(entry));
        for (const platform::UsbDisk& disk : usb.disks)
            entries.push_back(DiskEntry(usb, disk));
    }
    return entries;
}

// Only the address is kept, so list must outlive this object.
TDeviceEnum::TDeviceEnum(const platform::DeviceList& list, bool presentOnly)
    : list_(&list), presentOnly_(presentOnly) {}

TDeviceEnum::TDeviceEnum(std::vector<TDeviceEnumDevice> devices)
    : loaded_(true), devices_(std::move(devices)) {}

void TDeviceEnum::Load() {
    if (list_ != nullptr)
        devices_ = EnumerateDevices(list_->UsbDevices());
    loaded_ = true;
}

// Lock(true) reloads even when entries are already held; Lock(false) does nothing.
void TDeviceEnum::Lock(bool on) {
    if (on)
        Load();
}

int TDeviceEnum::Count() { return static_cast<int>(Devices().size()); }

// The reference points into the kept entries, so don't hold it across a Lock(true), which replaces
// them.
const TDeviceEnumDevice& TDeviceEnum::Device(int index) {
    const auto& devices = Devices();
    if (index < 0 || static_cast<std::size_t>(index) >= devices.size())
        throw std::out_of_range("device index " + std::to_string(index) + " out of range");
    return devices[static_cast<std::size_t>(index)];
}

const std::vector<TDeviceEnumDevice>& TDeviceEnum::Devices() {
    if (!loaded_)
        Load();
    return devices_;
}

}  // namespace karvelon::diagnostic
