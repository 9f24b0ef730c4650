/*
 * Recognises the reader unit's components by text found in their hardware ids and gathers them
 * into scan results. Rescan drives the work: it takes one listing of the USB devices, ScanDevices
 * tests each entry with RecogniseComponent, and AddPresent counts the present ones and notes their
 * ports. The well port found there then labels the serial-port lists. Ejection works on the device
 * copies kept by the scan, so it reflects the last scan and not the current state.
 */
#include "diagnostic/devices/ReaderDevices.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "platform/CodePage.h"
#include "platform/ProcessList.h"

namespace karvelon::diagnostic {

namespace {

constexpr std::size_t kNameWidth = 70;
// Only the start of the padded id, so "USBSTOR\DiskGeneric_Downloadkey_____" matches as well.
constexpr const char* kDownloadKeyId = "USBSTOR\\DiskGeneric_Downloadkey";

std::string Lower(std::string text) {
    // The character goes in as unsigned char because tolower is undefined for negative values,
    // which bytes of non-ASCII text can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool HoldsBoth(const std::string& text, const char* first, const char* second) {
    return Holds(text, first) && Holds(text, second);
}

// The name padded with blanks to 70 characters; a longer name stays whole.
std::string PaddedName(const std::string& name) {
    // A name that its own 70-character cut leaves unchanged fits the column; only such a name is
    // padded.
    return platform::Utf8Left(name, kNameWidth) == name ? platform::Utf8Fit(name, kNameWidth, ' ') : name;
}

// A device that passes both a maker and a blank test counts as the maker's only. The download key
// raises neither count but still shows in found.
void AddPresent(ScanResults& scan, ListedDevice item) {
    const ComponentFlags& flags = item.flags;
    if (flags.maker)
        ++scan.makerCount;
    else if (flags.Blank())
        ++scan.blankCount;
    scan.found |= flags;
    // This reference and flags point into item, so item may be moved away only in the last
    // statement.
    const TDeviceEnumDevice& device = item.device;
    if (flags.reader || flags.blankReader)
        scan.cardReaders.push_back(device);
    // The first well that has a serial port wins. One without ports leaves the field empty, so a
    // later one can still fill it.
    if (flags.well && scan.wellPort.empty() && !device.ports.empty())
        scan.wellPort = device.ports.front();
    if (flags.blankBridge && scan.blankBridgePort.empty() && !device.ports.empty())
        scan.blankBridgePort = device.ports.front();
    scan.present.push_back(std::move(item));
}

std::set<std::string> Instances(TDeviceEnum& devices) {
    std::set<std::string> instances;
    // Lock goes before Count and Device so that the whole walk sees one reading; the names are
    // copied out and stay usable after the unlock.
    devices.Lock(true);
    for (int i = 0; i < devices.Count(); ++i)
        instances.insert(devices.Device(i).instance);
    devices.Lock(false);
    return instances;
}

}  // namespace

ComponentFlags& ComponentFlags::operator|=(const ComponentFlags& other) {
    blankHub |= other.blankHub;
    blankReader |= other.blankReader;
    blankBridge |= other.blankBridge;
    maker |= other.maker;
    hub |= other.hub;
    reader |= other.reader;
    well |= other.well;
    downloadKey |= other.downloadKey;
    return *this;
}

std::string VendorIdPart(std::uint16_t vendorId) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string part = "vid_";
    // Takes the highest four bits first: 0x04E6 gives 0, 4, e, 6 and so "vid_04e6&".
    for (int shift = 12; shift >= 0; shift -= 4)
        part += kDigits[(vendorId >> shift) & 0xF];
    return part + "&";
}

std::optional<std::uint16_t> ParseVendorId(const std::string& text) {
    const std::string trimmed = platform::TrimControls(text);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value, 16);
    // from_chars stops quietly at the first character that is no digit, so the end is checked too:
    // "12G4" fails there and "4E6" fails on its length. Four digits fit 16 bits, so the cast below
    // loses nothing.
    if (trimmed.size() != 4 || error != std::errc() || end != trimmed.data() + trimmed.size())
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

ComponentFlags RecogniseComponent(const std::string& hardwareId, std::optional<std::uint16_t> makerVendorId) {
    const std::string id = Lower(hardwareId);
    ComponentFlags flags;
    flags.blankHub = HoldsBoth(id, "vid_0409&", "pid_0050");
    flags.blankReader = HoldsBoth(id, "vid_04e6&", "pid_e001");
    flags.blankBridge = HoldsBoth(id, "vid_067b&", "pid_2303");
    // Hub, reader and well each need the maker's id as well as their product id. With 0x1234 set,
    // "VID_1234&PID_0301" gives maker and reader, while an unlisted product id gives maker alone.
    // Without an id these four flags stay false.
    if (makerVendorId) {
        flags.maker = Holds(id, VendorIdPart(*makerVendorId));
        flags.hub = flags.maker && Holds(id, "pid_0201");
        flags.reader = flags.maker && Holds(id, "pid_0301");
        flags.well = flags.maker && Holds(id, "pid_0101");
    }
    // Searches the id as given, not the lower-cased copy: the constant holds capitals and would
    // never be found in that copy.
    flags.downloadKey = Holds(hardwareId, kDownloadKeyId);
    return flags;
}

std::string DisplayText(const TDeviceEnumDevice& device, const ComponentFlags& flags) {
    const std::string friendly = platform::TrimControls(device.friendlyName);
    // A friendly name that trims to nothing counts as missing.
    const std::string name = friendly.empty() ? device.description : friendly;
    const std::string id = "   (" + platform::TrimControls(device.hardwareId) + ")";
    if (flags.maker)
        return "ZEM   " + PaddedName(name) + id;
    if (flags.Blank())
        return "      " + PaddedName(name) + id;
    return platform::TrimControls(name);
}

ScanResults ScanDevices(TDeviceEnum& all, TDeviceEnum& present, std::optional<std::uint16_t> makerVendorId) {
    ScanResults scan;
    // Collected before the main walk, so presence is a lookup by instance, the one field that is
    // unique among entries.
    const std::set<std::string> presentInstances = Instances(present);
    all.Lock(true);
    for (int i = 0; i < all.Count(); ++i) {
        const TDeviceEnumDevice& device = all.Device(i);
        const ComponentFlags flags = RecogniseComponent(platform::TrimControls(device.hardwareId), makerVendorId);
        // A device that passes no test appears in neither list.
        if (!flags.Any())
            continue;
        // Holds a copy of the device, so the results do not depend on the enumeration once the
        // walk is over.
        ListedDevice item{DisplayText(device, flags), device, flags};
        if (presentInstances.contains(device.instance))
            AddPresent(scan, std::move(item));
        else
            scan.absent.push_back(std::move(item));
    }
    all.Lock(false);
    return scan;
}

ReaderDevices::ReaderDevices(const platform::DeviceList& list, PortNumberStore& ports,
                             std::optional<std::uint16_t> makerVendorId)
    : list_(list), store_(ports), maker_(makerVendorId) {}

void ReaderDevices::Rescan() {
    ports_.used = UsedPorts(store_);
    // Both enumerations from one reading, so a device plugged in meanwhile is never taken for an
    // absent one (the system keeps no absent devices).
    const std::vector<TDeviceEnumDevice> devices = EnumerateDevices(list_.UsbDevices());
    TDeviceEnum all(devices);
    TDeviceEnum present(devices);
    scan_ = ScanDevices(all, present, maker_);
    // The serial ports come from a second reading, after the scan. A well plugged in between the
    // two is listed here but labelled as virtual until the next rescan, since wellPort is still
    // empty.
    const std::vector<platform::SerialDevice> serial = list_.SerialDevices();
    ports_.physical = PhysicalPorts(serial);
    ports_.present = PresentPorts(serial, ports_.physical, scan_.wellPort);
    // Needs the used and present lists, so it comes last.
    ports_.unused = UnusedPorts(ports_.used, ports_.present);
}

bool EjectDevice(const TDeviceEnumDevice& device, std::error_code& error) {
    // Uses usbInstance because a disk's own instance is a device file, not the USB device to be
    // stopped.
    return platform::EjectUsbDevice(device.usbInstance, error);
}

int EjectCardReaders(const ScanResults& scan) {
    int ejected = 0;
    for (const TDeviceEnumDevice& reader : scan.cardReaders) {
        // A fresh error for each reader: one that can't be ejected is left out of the count and
        // doesn't stop the others.
        std::error_code error;
        if (EjectDevice(reader, error))
            ++ejected;
    }
    return ejected;
}

bool ProcessRunning(const std::string& name, const std::vector<std::string>& processNames) {
    const std::string wanted = Lower(name);
    // A part of the name is enough: "scan" matches "MyScanner". An empty name matches as soon as
    // one process is listed.
    return std::any_of(processNames.begin(), processNames.end(),
                       [&](const std::string& process) { return Holds(Lower(process), wanted); });
}

bool ProcessRunning(const std::string& name) { return ProcessRunning(name, platform::RunningProcessNames()); }

}  // namespace karvelon::diagnostic
