#include "platform/testing/DeviceTree.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace karvelon::testing {

namespace fs = std::filesystem;

namespace {

// Ends in a slash because UsbFolder appends the bus name directly. Each device lands under usb1
// whatever its name, "2-1" included.
constexpr const char* kController = "devices/pci0000:00/0000:00:14.0/usb1/";

// Four lower-case digits with leading zeros: 0x067B gives "067b". A 16-bit value never needs more,
// so five chars hold it with its NUL.
std::string Hex4(std::uint16_t value) {
    char text[5];
    std::snprintf(text, sizeof text, "%04x", value);
    return text;
}

// The relative path from the folder of link to target, both under one root.
fs::path RelativeTo(const fs::path& link, const fs::path& target) {
    // A relative link is resolved from the folder that holds it, hence parent_path. The work is on
    // names alone, so neither path has to exist yet.
    return target.lexically_relative(link.parent_path());
}

void Symlink(const fs::path& target, const fs::path& link) {
    fs::create_directories(link.parent_path());
    std::error_code ignored;
    // create_symlink throws when the name is taken, so an earlier link goes first. remove takes
    // away the link itself, not what it points to.
    fs::remove(link, ignored);
    fs::create_symlink(target, link);
}

}  // namespace

DeviceTree::DeviceTree() {
    // RemoveUsbDevice walks these three folders and would throw on a missing one, so they exist
    // even in an empty tree.
    fs::create_directories(SysRoot() / "bus" / "usb" / "devices");
    fs::create_directories(SysRoot() / "class" / "tty");
    fs::create_directories(SysRoot() / "class" / "block");
    fs::create_directories(DevRoot());
}

fs::path DeviceTree::SysRoot() const { return folder_.File("sys"); }
fs::path DeviceTree::DevRoot() const { return folder_.File("dev"); }

std::string DeviceTree::UsbFolder(const std::string& busName) const { return kController + busName; }

std::string DeviceTree::AddUsbDevice(const std::string& busName, std::uint16_t vendorId,
                                     std::uint16_t productId, const std::string& manufacturer,
                                     const std::string& product) {
    const std::string folder = "sys/" + UsbFolder(busName);
    folder_.WriteFile(folder + "/idVendor", Hex4(vendorId) + "\n");
    folder_.WriteFile(folder + "/idProduct", Hex4(productId) + "\n");
    folder_.WriteFile(folder + "/authorized", "1\n");
    if (!manufacturer.empty())
        folder_.WriteFile(folder + "/manufacturer", manufacturer + "\n");
    if (!product.empty())
        folder_.WriteFile(folder + "/product", product + "\n");
    // The interface is a folder inside the device's own, "1-2:1.0" for "1-2". It gets a link
    // beside the device's below, so a reader of bus/usb/devices has to tell the two apart.
    folder_.WriteFile(folder + "/" + busName + ":1.0/bInterfaceClass", "ff\n");
    const fs::path link = SysRoot() / "bus" / "usb" / "devices" / busName;
    Symlink(RelativeTo(link, SysRoot() / UsbFolder(busName)), link);
    const fs::path interfaceLink = SysRoot() / "bus" / "usb" / "devices" / (busName + ":1.0");
    Symlink(RelativeTo(interfaceLink, SysRoot() / UsbFolder(busName) / (busName + ":1.0")), interfaceLink);
    return folder_.File(folder);
}

void DeviceTree::ClassLink(const std::string& cls, const std::string& name, const std::string& folder) {
    const fs::path link = SysRoot() / "class" / cls / name;
    Symlink(RelativeTo(link, SysRoot() / folder), link);
}

void DeviceTree::DevLink(const std::string& name, const std::string& target) {
    if (!target.empty())
        Symlink(target, DevRoot() / name);
}

void DeviceTree::AddUsbTty(const std::string& busName, const std::string& tty, const std::string& target) {
    const std::string interface = UsbFolder(busName) + "/" + busName + ":1.0";
    // A USB-serial bridge puts its port below a port folder of its own; a modem directly.
    const std::string parent = tty.starts_with("ttyUSB") ? interface + "/" + tty : interface;
    // For "1-2" this ends in 1-2:1.0/ttyUSB0/tty/ttyUSB0 for a bridge, and in 1-2:1.0/tty/ttyACM0
    // for a modem.
    const std::string folder = parent + "/tty/" + tty;
    folder_.WriteFile("sys/" + folder + "/dev", "188:0\n");
    // Comes out as "../..", from the tty folder back to parent, so a reader that starts at the
    // class link can climb to the hardware.
    Symlink(RelativeTo(SysRoot() / folder / "device", SysRoot() / parent), SysRoot() / folder / "device");
    ClassLink("tty", tty, folder);
    DevLink(tty, target);
}

void DeviceTree::AddUsbDisk(const std::string& busName, const std::string& disk, const std::string& vendor,
                            const std::string& model) {
    // This path is the same for each disk of one device, so a second disk there replaces the first
    // one's vendor and model.
    const std::string scsi = UsbFolder(busName) + "/" + busName + ":1.0/host6/target6:0:0/6:0:0:0";
    folder_.WriteFile("sys/" + scsi + "/vendor", vendor + "\n");
    folder_.WriteFile("sys/" + scsi + "/model", model + "\n");
    const std::string folder = scsi + "/block/" + disk;
    folder_.WriteFile("sys/" + folder + "/removable", "1\n");
    folder_.WriteFile("sys/" + folder + "/" + disk + "1/partition", "1\n");
    Symlink(RelativeTo(SysRoot() / folder / "device", SysRoot() / scsi), SysRoot() / folder / "device");
    ClassLink("block", disk, folder);
    // The partition is listed in class/block next to its disk, sdb1 beside sdb; its partition file
    // is what marks it.
    ClassLink("block", disk + "1", folder + "/" + disk + "1");
}

void DeviceTree::AddMachineTty(const std::string& tty, int type, const std::string& target) {
    const std::string parent = "devices/platform/serial8250";
    const std::string folder = parent + "/tty/" + tty;
    folder_.WriteFile("sys/" + folder + "/type", std::to_string(type) + "\n");
    Symlink(RelativeTo(SysRoot() / folder / "device", SysRoot() / parent), SysRoot() / folder / "device");
    ClassLink("tty", tty, folder);
    DevLink(tty, target);
}

// Writes no device link, unlike the other tty methods: nothing leads from this entry to hardware.
void DeviceTree::AddVirtualTty(const std::string& tty) {
    const std::string folder = "devices/virtual/tty/" + tty;
    folder_.WriteFile("sys/" + folder + "/dev", "4:1\n");
    ClassLink("tty", tty, folder);
}

void DeviceTree::RemoveUsbDevice(const std::string& busName) {
    fs::remove_all(SysRoot() / UsbFolder(busName));
    // Links that now lead nowhere go with it, as the kernel removes them.
    std::vector<fs::path> dangling;
    // exists follows the links, so a link whose target went with the folder counts as missing.
    // Such links are collected first and removed after the walk, because changing a folder during
    // its iteration leaves open what the iterator still shows.
    for (const char* cls : {"bus/usb/devices", "class/tty", "class/block"}) {
        for (const auto& entry : fs::directory_iterator(SysRoot() / cls)) {
            std::error_code error;
            if (!fs::exists(entry.path(), error))
                dangling.push_back(entry.path());
        }
    }
    for (const fs::path& link : dangling)
        fs::remove(link);
}

// The content comes back as stored: "1" with a new line for a device just added, and an empty
// string when there is no such device.
std::string DeviceTree::Authorized(const std::string& busName) const {
    return folder_.ReadFile("sys/" + UsbFolder(busName) + "/authorized");
}

}  // namespace karvelon::testing
