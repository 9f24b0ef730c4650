/*
 * Reads USB devices and serial ports from a sysfs tree into plain values, compares two such
 * readings, and stops a USB device through its authorized file. Class entries are links, so each
 * is resolved to its real folder, then climbed from to the nearest folder with USB ids; that
 * folder's path is the key that ties ports and disks to their device. DeviceWatch keeps the last
 * snapshot and has CompareSnapshots set it against a fresh one. Failed reads turn into empty
 * values or skipped entries, while EjectUsbDevice reports its reason.
 */
#include "platform/DeviceList.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <exception>
#include <map>
#include <optional>

#include "platform/CodePage.h"
#include "platform/FileOps.h"

namespace karvelon::platform {

namespace fs = std::filesystem;

namespace {

// A sysfs attribute is at most one page; anything larger is no attribute.
constexpr std::size_t kMaxAttributeBytes = 4096;

// The attribute's text without surrounding blanks and line ends; empty when it can't be read.
std::string ReadAttribute(const fs::path& file) {
    // An exception from the read becomes empty text, so callers can't tell an unreadable attribute
    // from an empty one.
    try {
        return TrimControls(ReadFileBounded(file, kMaxAttributeBytes));
    } catch (const std::exception&) {
        return {};
    }
}

bool Exists(const fs::path& path) {
    // The error_code form makes a failed lookup count as absent instead of throwing.
    std::error_code error;
    return fs::exists(path, error);
}

std::optional<std::uint16_t> ReadHexId(const fs::path& file) {
    const std::string text = ReadAttribute(file);
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // Exactly four hexadecimal digits are accepted: "067b" gives 0x067b, while "67b" is too short
    // and "0x67" stops at the x. Four digits always fit 16 bits, so the cast below loses nothing.
    if (text.size() != 4 || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::string Hex4(std::uint16_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(4, '0');
    // Fills from the right, one digit per four bits: 0x067b writes b, 7, 6, then 0, which keeps
    // the leading zero.
    for (int i = 3; i >= 0; --i, value = static_cast<std::uint16_t>(value >> 4))
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return text;
}

// The entries of a sysfs folder (links included), by name; empty when it can't be read.
std::vector<fs::path> Entries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    // With the error_code forms an unreadable folder gives no entries rather than an exception,
    // and an error midway ends the loop with what was read so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end(), [](const fs::path& a, const fs::path& b) {
        return NaturalLess(a.filename().string(), b.filename().string());
    });
    return entries;
}

fs::path Canonical(const fs::path& path) {
    std::error_code error;
    fs::path result = fs::canonical(path, error);
    // An empty path stands for failure, for example an entry whose device has just gone; callers
    // test for it or pass it on to UsbAncestor, which finds nothing above it.
    return error ? fs::path() : result;
}

// The USB device folder a USB device's entry names: its ids and strings, no children.
std::optional<UsbDevice> ReadUsbDevice(const fs::path& folder) {
    const auto vendor = ReadHexId(folder / "idVendor");
    const auto product = ReadHexId(folder / "idProduct");
    // Both ids are required; the strings read below are optional and stay empty when absent.
    if (!vendor || !product)
        return std::nullopt;
    UsbDevice device;
    device.busName = folder.filename().string();
    device.instance = folder.string();
    device.vendorId = *vendor;
    device.productId = *product;
    device.hardwareId = "vid_" + Hex4(*vendor) + "&pid_" + Hex4(*product);
    device.manufacturer = ReadAttribute(folder / "manufacturer");
    device.product = ReadAttribute(folder / "product");
    device.serial = ReadAttribute(folder / "serial");
    return device;
}

// A USB device stopped through its authorized file is as good as unplugged: the listing leaves
// it out, with its ports and disks, until it is authorized again.
bool Deauthorized(const fs::path& usbFolder) { return ReadAttribute(usbFolder / "authorized") == "0"; }

// The nearest folder above path, up to the sysfs root, that is a USB device (its interfaces and
// the functions below them are not); empty when there is none.
fs::path UsbAncestor(const fs::path& path, const fs::path& sysRoot) {
    // Starts at the parent, so path itself is never the answer. The climb ends at the file system
    // root, which is its own parent; an empty path ends it at once.
    for (fs::path folder = path.parent_path(); folder != folder.parent_path(); folder = folder.parent_path()) {
        // The added slash makes this a whole-folder test: with root "/sys", "/sys/devices" passes
        // but "/system" doesn't. It also stops the climb at the sysfs root itself.
        if (!folder.string().starts_with(sysRoot.string() + "/"))
            break;
        if (Exists(folder / "idVendor") && Exists(folder / "idProduct"))
            return folder;
    }
    return {};
}

// The device file of a kernel name ("cciss!c0d0" lives in /dev/cciss/c0d0).
std::string DeviceFile(const fs::path& devRoot, std::string kernelName) {
    std::replace(kernelName.begin(), kernelName.end(), '!', '/');
    return (devRoot / kernelName).string();
}

// A tty with hardware behind it; an 8250 slot without a port (type 0) has none.
bool HasHardware(const fs::path& classEntry) {
    if (!Exists(classEntry / "device"))
        return false;
    // A tty without a type file passes, as does one whose type can't be read; only a type that
    // reads 0 is refused.
    return !Exists(classEntry / "type") || ReadAttribute(classEntry / "type") != "0";
}

// The tty and block entries of the class folders with the USB device each belongs to.
struct ClassEntry {
    fs::path entry;   // class/<kind>/<name>
    fs::path usb;     // the USB device folder; empty when not USB
};

std::vector<ClassEntry> HardwareTtys(const fs::path& sysRoot) {
    std::vector<ClassEntry> ttys;
    for (const fs::path& entry : Entries(sysRoot / "class" / "tty")) {
        // The entry is resolved first because climbing from the link would meet only the class
        // folders. Ports without a USB ancestor are kept, with an empty usb.
        if (HasHardware(entry))
            ttys.push_back({entry, UsbAncestor(Canonical(entry), sysRoot)});
    }
    return ttys;
}

std::vector<ClassEntry> UsbDisks(const fs::path& sysRoot) {
    std::vector<ClassEntry> disks;
    for (const fs::path& entry : Entries(sysRoot / "class" / "block")) {
        // A partition has this attribute and its whole disk doesn't, so sdb is kept and sdb1 is
        // left out.
        if (Exists(entry / "partition"))
            continue;
        fs::path usb = UsbAncestor(Canonical(entry), sysRoot);
        // Unlike the ttys, disks that hang on no USB device are dropped.
        if (!usb.empty())
            disks.push_back({entry, std::move(usb)});
    }
    return disks;
}

void AddChildren(std::vector<UsbDevice>& devices, const fs::path& sysRoot, const fs::path& devRoot) {
    // Holds pointers into devices, so the vector must not grow or be reordered while the map is in
    // use; UsbDevices calls this once its list is complete.
    std::map<std::string, UsbDevice*> byInstance;
    for (UsbDevice& device : devices)
        byInstance[device.instance] = &device;
    for (const ClassEntry& tty : HardwareTtys(sysRoot)) {
        // No match means a port of the machine, whose usb is empty, or one whose device was left
        // out of the listing, such as a deauthorized one.
        if (const auto found = byInstance.find(tty.usb.string()); found != byInstance.end()) {
            const std::string name = tty.entry.filename().string();
            found->second->ttys.push_back({name, DeviceFile(devRoot, name)});
        }
    }
    for (const ClassEntry& disk : UsbDisks(sysRoot)) {
        if (const auto found = byInstance.find(disk.usb.string()); found != byInstance.end()) {
            const std::string name = disk.entry.filename().string();
            found->second->disks.push_back({name, DeviceFile(devRoot, name),
                                            ReadAttribute(disk.entry / "device" / "vendor"),
                                            ReadAttribute(disk.entry / "device" / "model")});
        }
    }
}

template <typename T, typename Key>
bool Contains(const std::vector<T>& list, const T& item, Key key) {
    return std::any_of(list.begin(), list.end(), [&](const T& other) { return key(other) == key(item); });
}

// Items of after whose key before lacks go to arrived, the reverse to removed; an item kept with
// other content is another change.
template <typename T, typename Key>
void Compare(const std::vector<T>& before, const std::vector<T>& after, Key key,
             std::vector<T>& arrived, std::vector<T>& removed, bool& otherChange) {
    // An item present on both sides but with different content, such as a device that gained a
    // tty, sets otherChange and goes in neither list. The flag is only ever set here, so
    // successive calls can share it.
    for (const T& item : after) {
        if (!Contains(before, item, key))
            arrived.push_back(item);
        else if (std::find(before.begin(), before.end(), item) == before.end())
            otherChange = true;
    }
    // Only missing keys matter in this direction; changed content was already found above.
    for (const T& item : before) {
        if (!Contains(after, item, key))
            removed.push_back(item);
    }
}

}  // namespace

std::string UsbDevice::FriendlyName() const {
    // With one of the two empty, joining them gives the other alone, without a stray blank.
    if (manufacturer.empty() || product.empty())
        return manufacturer + product;
    return manufacturer + " " + product;
}

std::string UsbDevice::Description() const { return product.empty() ? hardwareId : product; }

DeviceList::DeviceList(fs::path sysRoot, fs::path devRoot)
    : sysRoot_(std::move(sysRoot)), devRoot_(std::move(devRoot)) {}

std::vector<UsbDevice> DeviceList::UsbDevices() const {
    // The root is resolved too, because UsbAncestor compares it as text with resolved folders; a
    // root reached through a link would match none of them.
    const fs::path root = Canonical(sysRoot_);
    if (root.empty())
        return {};
    std::vector<UsbDevice> devices;
    for (const fs::path& entry : Entries(root / "bus" / "usb" / "devices")) {
        if (entry.filename().string().find(':') != std::string::npos)
            continue;  // an interface
        const fs::path folder = Canonical(entry);
        // Skips an entry that no longer resolves and a device that has been stopped.
        if (folder.empty() || Deauthorized(folder))
            continue;
        if (auto device = ReadUsbDevice(folder))
            devices.push_back(std::move(*device));
    }
    AddChildren(devices, root, devRoot_);
    return devices;
}

std::vector<SerialDevice> DeviceList::SerialDevices() const {
    const fs::path root = Canonical(sysRoot_);
    if (root.empty())
        return {};
    std::vector<SerialDevice> ports;
    for (const ClassEntry& tty : HardwareTtys(root)) {
        // Applies the same exclusion as UsbDevices, so a stopped device's ports vanish from both
        // lists.
        if (!tty.usb.empty() && Deauthorized(tty.usb))
            continue;
        SerialDevice port;
        port.kernelName = tty.entry.filename().string();
        port.port = DeviceFile(devRoot_, port.kernelName);
        port.name = port.kernelName;
        // If the device's ids can't be read, the port is still listed, but under its kernel name
        // and with an empty usbInstance, so IsUsb is false.
        if (const auto usb = tty.usb.empty() ? std::nullopt : ReadUsbDevice(tty.usb)) {
            port.usbInstance = usb->instance;
            port.hardwareId = usb->hardwareId;
            if (!usb->FriendlyName().empty())
                port.name = usb->FriendlyName();
        }
        ports.push_back(std::move(port));
    }
    return ports;
}

// The two lists are read one after the other, so a device plugged in between the readings may show
// in the serial list first and in the USB list at the next snapshot.
DeviceSnapshot DeviceList::Snapshot() const { return {UsbDevices(), SerialDevices()}; }

DeviceChanges CompareSnapshots(const DeviceSnapshot& before, const DeviceSnapshot& after) {
    DeviceChanges changes;
    Compare(before.usb, after.usb, [](const UsbDevice& d) { return d.instance; },
            changes.usbArrived, changes.usbRemoved, changes.otherChange);
    // The key joins port and USB instance: when /dev/ttyUSB0 passes to another device, the old
    // port counts as removed and the new one as arrived. A change of name alone sets otherChange.
    Compare(before.serial, after.serial, [](const SerialDevice& s) { return s.port + '\n' + s.usbInstance; },
            changes.serialArrived, changes.serialRemoved, changes.otherChange);
    return changes;
}

DeviceChanges DeviceWatch::Poll() {
    DeviceSnapshot now = list_.Snapshot();
    DeviceChanges changes;
    // A separate flag is needed because an empty snapshot is a valid start: a first device plugged
    // in later must still be reported.
    if (started_)
        changes = CompareSnapshots(last_, now);
    // The comparison must come first, since this replaces the old snapshot and empties now.
    last_ = std::move(now);
    started_ = true;
    return changes;
}

bool EjectUsbDevice(const fs::path& instance, std::error_code& error) {
    error.clear();
    // Both files must be there: idVendor tells a USB device from its interfaces, and authorized is
    // the file to write.
    if (!Exists(instance / "idVendor") || !Exists(instance / "authorized")) {
        error = std::make_error_code(std::errc::no_such_device);
        return false;
    }
    const fs::path file = instance / "authorized";
    // Opened without O_CREAT, so a file that disappeared since the check gives an error instead of
    // being created.
    const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    // The one-byte write is the request to the kernel. Its errno is read before close, which could
    // overwrite it.
    const bool written = ::write(fd, "0", 1) == 1;
    if (!written)
        error = std::error_code(errno, std::generic_category());
    ::close(fd);
    return written;
}

// Compares runs of digits by value and other characters by byte. For ttyS2 and ttyS10 the letters
// match, then the runs "2" and "10" differ in length, so ttyS2 comes first. Runs are never
// converted to integers, so a long one can't overflow.
bool NaturalLess(const std::string& a, const std::string& b) {
    // The cast matters: isdigit is undefined for negative values, which a plain char may hold for
    // bytes from 0x80.
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && isDigit(a[endA]))
                ++endA;
            while (endB < b.size() && isDigit(b[endB]))
                ++endB;
            // Leading zeros aside, a longer run is a larger number.
            std::string_view runA(a.data() + i, endA - i);
            std::string_view runB(b.data() + j, endB - j);
            // Stops at one character, so "000" becomes "0" and not an empty run.
            while (runA.size() > 1 && runA.front() == '0')
                runA.remove_prefix(1);
            while (runB.size() > 1 && runB.front() == '0')
                runB.remove_prefix(1);
            if (runA.size() != runB.size())
                return runA.size() < runB.size();
            // Runs of equal length without leading zeros sort as text in the same order as by
            // value.
            if (runA != runB)
                return runA < runB;
            // Each index skips its own whole run, so after "01" and "1" the two positions differ
            // while the comparison goes on in step.
            i = endA;
            j = endB;
        } else {
            // Reached when at least one side isn't a digit; bytes are compared unsigned, so those
            // from 0x80 sort after ASCII.
            if (a[i] != b[j])
                return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
            ++i;
            ++j;
        }
    }
    // At least one name is used up here, so the one with nothing left comes first: "sda" before
    // "sda1".
    if ((a.size() - i) != (b.size() - j))
        return a.size() - i < b.size() - j;
    return a < b;  // "01" and "1": a stable order all the same
}

}  // namespace karvelon::platform
