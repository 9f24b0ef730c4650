#pragma once
// Programming of a blank USB-serial bridge: the maker's ids and a serial number of 8 characters
// go to the bridge through its driver's vendor control call on the bridge's open serial port.
// Only the port of the blank bridge that the scan found is ever opened, so no other serial
// device of the workstation is written to.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "diagnostic/devices/DiagnosticSettings.h"
#include "platform/SerialPort.h"

namespace karvelon::diagnostic {

constexpr std::uint32_t kBridgeWriteControlCode = 0x222028;
constexpr std::size_t kBridgeBufferSize = 31;
constexpr std::size_t kBridgeSerialLength = 8;
constexpr std::uint16_t kBridgeChipVendorId = 0x067B;
constexpr std::uint16_t kWellProductId = 0x0101;

// The bridge driver's control call.
class BridgeProgrammer {
public:
    virtual ~BridgeProgrammer() = default;
    // Issues the control code with input on the open port fd; returns the number of bytes the
    // driver returned, or -1 when the call failed.
    virtual int Control(int fd, std::uint32_t code, std::span<const std::uint8_t> input) = 0;
};

// This system's bridge driver has no such call: every call fails.
class SystemBridgeProgrammer : public BridgeProgrammer {
public:
    int Control(int fd, std::uint32_t code, std::span<const std::uint8_t> input) override;
};

// The 31 bytes of a programming: a 0, the chip maker's vendor id, the maker's vendor id, the
// well's product id (each low byte first), 0 0 1 0, "Di", the serial's 8 characters each
// followed by a 0, and two 0. serial holds 8 characters.
std::array<std::uint8_t, kBridgeBufferSize> BridgeBuffer(std::uint16_t makerVendorId, const std::string& serial);

class SerialBridge {
public:
    // programmer outlives the object.
    SerialBridge(BridgeProgrammer& programmer, std::optional<std::uint16_t> makerVendorId);
    ~SerialBridge();
    SerialBridge(const SerialBridge&) = delete;
    SerialBridge& operator=(const SerialBridge&) = delete;

    void SetMakerVendorId(std::optional<std::uint16_t> makerVendorId) { maker_ = makerVendorId; }

    // Opens the blank bridge's port (its device file, as the scan found it) when no port is
    // open; without one nothing is opened. True when a port is open.
    bool OpenPort(const std::string& blankBridgePort);
    // Closes the port, so that the next pass opens one again.
    void ClosePort();
    bool IsOpen() const;
    // The open port's device file; empty when closed.
    std::string PortName() const;

    // -2 when no port is open; -1 when the serial is not 8 characters long, no maker's vendor id
    // is set or the call fails; otherwise the number of bytes the driver returned.
    int WriteSerial(const std::string& serial);

private:
    BridgeProgrammer& programmer_;
    std::optional<std::uint16_t> maker_;
    std::unique_ptr<platform::SerialPort> port_;
};

// The serial after serial, read as a hexadecimal number: 8 upper-case hexadecimal digits
// ("0000000F" gives "00000010"; "FFFFFFFF" wraps to "00000000"). Nothing when serial is not 1
// to 8 hexadecimal digits.
std::optional<std::string> NextSerialAfter(const std::string& serial);

// What one programming pass did.
struct BridgePass {
    bool opened = false;     // the blank bridge's port opened
    bool attempted = false;  // a serial was written to it
    int result = -2;         // WriteSerial's answer when attempted
    std::string nextSerial;  // the serial raised after a done write; empty otherwise
    bool stored = false;     // nextSerial went to the settings file

    // The bridge took the serial: the unit is to be unplugged.
    bool Done() const { return attempted && result == 0; }
};

// One pass of the programming of a blank bridge: opens its port (the one the scan found); when
// it opened and automatic is set, writes serial; once the write is done (0), raises the serial
// and stores it as the next one. The port is closed afterwards in every case. A failed write
// keeps the serial, so a bridge that refuses is never given a new number at each pass.
BridgePass ProgramBlankBridge(SerialBridge& bridge, const std::string& blankBridgePort, const std::string& serial,
                              bool automatic, const DiagnosticSettings& settings);

}  // namespace karvelon::diagnostic
