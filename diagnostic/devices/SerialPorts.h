#pragma once
// The serial ports of the workstation and the reserved port numbers. Port numbers ("COM1" to
// "COM256") are reserved in a store of 32 bytes, one bit per number (bit k of byte j: number
// 8 j + k + 1). This system numbers its ports as devices come and reserves none, so its own
// store holds no reserved number; the port names of the listing are device files.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/DeviceList.h"

namespace karvelon::diagnostic {

constexpr std::size_t kPortBitmapBytes = 32;
constexpr int kMaxPortNumber = 256;

constexpr const char* kPortKindPhysical = "Port physique du PC";
constexpr const char* kPortKindWell = "Puits de déchargement";
constexpr const char* kPortKindVirtual = "Port COM virtuel";

class PortNumberStore {
public:
    virtual ~PortNumberStore() = default;
    // The stored bitmap, whatever its size; nothing when the store can't be opened.
    virtual std::optional<std::vector<std::uint8_t>> Read() = 0;
    // Stores the bitmap; false when it could not.
    virtual bool Write(std::span<const std::uint8_t> bitmap) = 0;
};

// The workstation's store: no number reserved, nothing can be stored.
class SystemPortNumberStore : public PortNumberStore {
public:
    std::optional<std::vector<std::uint8_t>> Read() override;
    bool Write(std::span<const std::uint8_t> bitmap) override;
};

// The number of a port name: "COM" in any case, then characters 4 to 8 read as a number
// ("com12" is 12). Nothing for anything else ("COM", "LPT1", "COM3x").
std::optional<int> PortNumber(const std::string& name);
// A number the tool acts upon: 1 to 256.
bool IsPortNumberInRange(int number);

// The reserved port names, lowest first; a store that can't be opened or holds another size
// gives one error line instead.
std::vector<std::string> UsedPorts(PortNumberStore& store);

// The ports of the machine itself (not behind a USB device).
std::vector<std::string> PhysicalPorts(const std::vector<platform::SerialDevice>& ports);

// One line per port: its device file, "=", its kind (physical, the download well, virtual).
std::vector<std::string> PresentPorts(const std::vector<platform::SerialDevice>& ports,
                                      const std::vector<std::string>& physical, const std::string& wellPort);

// The used port names that no present-port line names (compared without regard to case).
std::vector<std::string> UnusedPorts(const std::vector<std::string>& used,
                                     const std::vector<std::string>& presentLines);

// The names as one line: "COM3, COM5".
std::string JoinPortNames(const std::vector<std::string>& names);

// Sets (reserve) or clears the number's bit in the store. False when the name is no port of 1
// to 256, the store holds no 32-byte bitmap or can't be written.
bool ReleasePort(PortNumberStore& store, const std::string& name, bool reserve);

}  // namespace karvelon::diagnostic
