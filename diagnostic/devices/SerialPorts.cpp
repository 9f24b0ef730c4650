/*
 * Keeps track of serial-port numbers by comparing a bitmap of reserved COM numbers with the ports
 * that are there. UsedPorts turns the bitmap into names, PhysicalPorts and PresentPorts sort and
 * label the listed ports, and UnusedPorts gives the reserved names that no present port has.
 * ReleasePort changes a single reservation and writes the bitmap back to the store.
 */
#include "diagnostic/devices/SerialPorts.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/FileNames.h"

namespace karvelon::diagnostic {

std::optional<std::vector<std::uint8_t>> SystemPortNumberStore::Read() {
    // A bitmap of the right size with no bit set, so UsedPorts returns an empty list rather than
    // an error line.
    return std::vector<std::uint8_t>(kPortBitmapBytes, 0);
}

bool SystemPortNumberStore::Write(std::span<const std::uint8_t>) { return false; }

std::optional<int> PortNumber(const std::string& name) {
    // Needs at least one character after "COM", in any case of letters.
    if (name.size() < 4 || !platform::SameNameNoCase(name.substr(0, 3), "COM"))
        return std::nullopt;
    const std::string digits = name.substr(3, 5);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Refuses trailing text, as in "COM3x". A minus sign does parse, so "COM-1" gives -1 and
    // callers must check the range themselves.
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

bool IsPortNumberInRange(int number) { return number >= 1 && number <= kMaxPortNumber; }

std::vector<std::string> UsedPorts(PortNumberStore& store) {
    const auto bitmap = store.Read();
    // A failed read comes back as a single line of text in place of the names; a bitmap of the
    // wrong size does too, with that size at its end.
    if (!bitmap)
        return {"Erreur d'accès à la clé \"COM Name Arbiter\""};
    if (bitmap->size() != kPortBitmapBytes)
        return {"Erreur d'accès à la valeur \"ComDB\" " + std::to_string(bitmap->size())};
    std::vector<std::string> used;
    for (std::size_t byte = 0; byte < kPortBitmapBytes; ++byte) {
        for (int bit = 0; bit < 8; ++bit) {
            // The lowest bit of the first byte is COM1. Byte 1, bit 2 gives 8 * 1 + 2 + 1, so
            // COM11.
            if (((*bitmap)[byte] >> bit) & 1)
                used.push_back("COM" + std::to_string(8 * byte + static_cast<std::size_t>(bit) + 1));
        }
    }
    return used;
}

std::vector<std::string> PhysicalPorts(const std::vector<platform::SerialDevice>& ports) {
    std::vector<std::string> physical;
    for (const platform::SerialDevice& port : ports) {
        if (!port.IsUsb())
            physical.push_back(port.port);
    }
    return physical;
}

std::vector<std::string> PresentPorts(const std::vector<platform::SerialDevice>& ports,
                                      const std::vector<std::string>& physical, const std::string& wellPort) {
    std::vector<std::string> lines;
    for (const platform::SerialDevice& port : ports) {
        // A port is virtual unless found otherwise; the physical test comes first and so wins over
        // the well.
        const char* kind = kPortKindVirtual;
        if (std::find(physical.begin(), physical.end(), port.port) != physical.end())
            kind = kPortKindPhysical;
        else if (!wellPort.empty() && port.port == wellPort)
            kind = kPortKindWell;
        lines.push_back(port.port + "=" + kind);
    }
    return lines;
}

std::vector<std::string> UnusedPorts(const std::vector<std::string>& used,
                                     const std::vector<std::string>& presentLines) {
    std::vector<std::string> unused;
    for (const std::string& name : used) {
        const bool present = std::any_of(presentLines.begin(), presentLines.end(), [&](const std::string& line) {
            // Compares only the part before "=", since the present lines carry the kind after the
            // name.
            return platform::SameNameNoCase(line.substr(0, line.find('=')), name);
        });
        if (!present)
            unused.push_back(name);
    }
    return unused;
}

std::string JoinPortNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

bool ReleasePort(PortNumberStore& store, const std::string& name, bool reserve) {
    const auto number = PortNumber(name);
    // The range is checked before the index is worked out: a number below 1 would turn into a huge
    // byte offset.
    if (!number || !IsPortNumberInRange(*number))
        return false;
    auto bitmap = store.Read();
    if (!bitmap || bitmap->size() != kPortBitmapBytes)
        return false;
    // The reverse of the numbering in UsedPorts: COM11 gives 10 / 8 = byte 1 and 10 % 8 = bit 2, a
    // mask of 0x04.
    const std::size_t byte = static_cast<std::size_t>(*number - 1) / 8;
    const auto mask = static_cast<std::uint8_t>(1u << ((*number - 1) % 8));
    if (reserve)
        (*bitmap)[byte] |= mask;
    else
        (*bitmap)[byte] &= static_cast<std::uint8_t>(~mask);
    // The whole bitmap goes back with one bit changed, which keeps the other reservations as they
    // were read.
    return store.Write(*bitmap);
}

}  // namespace karvelon::diagnostic
