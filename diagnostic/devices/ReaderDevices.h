#pragma once
// The reader unit's components among the workstation's devices. The unit is a USB hub, a
// smart-card reader and a USB-serial bridge (the download well); each shows with its chip maker's
// blank ids or, once programmed, with the maker's own vendor id. A hardware id passes a test when
// its lower-cased text holds the test's parts; the download key (a USB disk) is recognised by its
// id as written.
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "diagnostic/devices/DeviceEnum.h"
#include "diagnostic/devices/SerialPorts.h"
#include "platform/DeviceList.h"

namespace karvelon::diagnostic {

// One flag per test; a scan sets those of every present device.
struct ComponentFlags {
    bool blankHub = false;     // "vid_0409&" "pid_0050"
    bool blankReader = false;  // "vid_04e6&" "pid_e001"
    bool blankBridge = false;  // "vid_067b&" "pid_2303"
    bool maker = false;        // the maker's vendor id
    bool hub = false;          // the maker's vendor id, "pid_0201"
    bool reader = false;       // the maker's vendor id, "pid_0301"
    bool well = false;         // the maker's vendor id, "pid_0101"
    bool downloadKey = false;  // "USBSTOR\DiskGeneric_Downloadkey"

    bool Blank() const { return blankHub || blankReader || blankBridge; }
    bool Any() const { return maker || Blank() || downloadKey; }
    ComponentFlags& operator|=(const ComponentFlags& other);
    bool operator==(const ComponentFlags&) const = default;
};

// The maker's vendor id as its test reads it: "vid_" + four lower-case hexadecimal digits + "&".
std::string VendorIdPart(std::uint16_t vendorId);
// Four hexadecimal digits in any case; nothing for anything else.
std::optional<std::uint16_t> ParseVendorId(const std::string& text);

// The tests the hardware id passes; without a maker's vendor id only the blank components and
// the download key are recognised.
ComponentFlags RecogniseComponent(const std::string& hardwareId, std::optional<std::uint16_t> makerVendorId);

// The list text of a recognised device: "ZEM   " (maker's) or six blanks (blank) + its name
// padded to 70 characters + "   (" + id + ")"; the download key's name alone. The name is the
// friendly name, or the description when there is none.
std::string DisplayText(const TDeviceEnumDevice& device, const ComponentFlags& flags);

struct ListedDevice {
    std::string text;
    TDeviceEnumDevice device;
    ComponentFlags flags;
};

struct ScanResults {
    std::vector<ListedDevice> present;
    std::vector<ListedDevice> absent;
    int makerCount = 0;  // maker's components present
    int blankCount = 0;  // blank components present
    ComponentFlags found;
    std::vector<TDeviceEnumDevice> cardReaders;  // programmed and blank, kept for ejection
    std::string wellPort;         // the programmed download well's serial port
    std::string blankBridgePort;  // the first blank bridge's serial port

    // The maker's hub, card reader and download well are all present.
    bool ReaderOk() const { return found.hub && found.reader && found.well; }
};

// Sorts the recognised devices of all (absent ones included) into present and absent ones by
// the instances of present.
ScanResults ScanDevices(TDeviceEnum& all, TDeviceEnum& present, std::optional<std::uint16_t> makerVendorId);

// The serial-port lists of a rescan.
struct PortLists {
    std::vector<std::string> used;      // reserved port names (or the store's error line)
    std::vector<std::string> physical;  // ports of the machine
    std::vector<std::string> present;   // "port=kind" lines
    std::vector<std::string> unused;    // reserved names no present port has
};

// What the tool's rescan reads: the scan results and the port lists.
class DeviceScan {
public:
    virtual ~DeviceScan() = default;
    virtual void Rescan() = 0;
    virtual const ScanResults& Scan() const = 0;
    virtual const PortLists& Ports() const = 0;
};

// The device side of the tool over the workstation's listing: a rescan fills the scan results
// and the port lists.
class ReaderDevices : public DeviceScan {
public:
    // list and ports outlive the object.
    ReaderDevices(const platform::DeviceList& list, PortNumberStore& ports,
                  std::optional<std::uint16_t> makerVendorId);

    void SetMakerVendorId(std::optional<std::uint16_t> makerVendorId) { maker_ = makerVendorId; }
    std::optional<std::uint16_t> MakerVendorId() const { return maker_; }

    // Reads the used port numbers, scans the devices, reads the serial ports and the unused
    // numbers.
    void Rescan() override;
    const ScanResults& Scan() const override { return scan_; }
    const PortLists& Ports() const override { return ports_; }

private:
    const platform::DeviceList& list_;
    PortNumberStore& store_;
    std::optional<std::uint16_t> maker_;
    ScanResults scan_;
    PortLists ports_;
};

// Stops the USB device the entry is or belongs to, as if unplugged; false with the reason in
// error when it can't. The device shows again at the next scan when it stayed.
bool EjectDevice(const TDeviceEnumDevice& device, std::error_code& error);
// Ejects the card readers the scan kept; returns how many went.
int EjectCardReaders(const ScanResults& scan);

// True when a running process's name holds name, both lower-cased.
bool ProcessRunning(const std::string& name, const std::vector<std::string>& processNames);
// The same over the workstation's processes.
bool ProcessRunning(const std::string& name);

}  // namespace karvelon::diagnostic
