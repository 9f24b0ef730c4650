/*
 * Writes the maker's ids and a serial into a blank USB-serial bridge and moves on to the next
 * serial. ProgramBlankBridge runs a whole pass: it opens the port, lets WriteSerial send the bytes
 * laid out by BridgeBuffer through the BridgeProgrammer, closes the port, and only after an answer
 * of 0 raises and stores the serial.
 */
#include "diagnostic/devices/SerialBridge.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>

namespace karvelon::diagnostic {

namespace {

// The low byte goes first: 0x067B is stored as 7B 06.
void PutLowFirst(std::array<std::uint8_t, kBridgeBufferSize>& buffer, std::size_t offset, std::uint16_t value) {
    buffer[offset] = static_cast<std::uint8_t>(value & 0xFF);
    buffer[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

int SystemBridgeProgrammer::Control(int, std::uint32_t, std::span<const std::uint8_t>) {
    // With this programmer no pass is ever done, so the stored serial stays as it is.
    errno = ENOTSUP;
    return -1;
}

std::array<std::uint8_t, kBridgeBufferSize> BridgeBuffer(std::uint16_t makerVendorId, const std::string& serial) {
    // Starts as all zeros; the bytes not set below, such as 0, 7, 8 and 10, rely on that.
    std::array<std::uint8_t, kBridgeBufferSize> buffer{};
    PutLowFirst(buffer, 1, kBridgeChipVendorId);
    PutLowFirst(buffer, 3, makerVendorId);
    PutLowFirst(buffer, 5, kWellProductId);
    buffer[9] = 0x01;
    buffer[11] = 'D';
    buffer[12] = 'i';
    // Characters land on offsets 13, 15 and so on up to 27, with the zeros between them left from
    // the start.
    for (std::size_t i = 0; i < kBridgeSerialLength && i < serial.size(); ++i)
        buffer[13 + 2 * i] = static_cast<std::uint8_t>(serial[i]);
    return buffer;
}

SerialBridge::SerialBridge(BridgeProgrammer& programmer, std::optional<std::uint16_t> makerVendorId)
    : programmer_(programmer), maker_(makerVendorId) {}

SerialBridge::~SerialBridge() = default;

bool SerialBridge::OpenPort(const std::string& blankBridgePort) {
    if (IsOpen())
        return true;
    if (blankBridgePort.empty())
        return false;
    // Opened in a local first, so a failed open leaves the bridge closed.
    auto port = std::make_unique<platform::SerialPort>();
    try {
        port->Open(blankBridgePort);
    } catch (const platform::SerialPortError&) {
        return false;
    }
    port_ = std::move(port);
    return true;
}

void SerialBridge::ClosePort() { port_.reset(); }

bool SerialBridge::IsOpen() const { return port_ != nullptr && port_->IsOpen(); }

std::string SerialBridge::PortName() const { return IsOpen() ? port_->Name() : std::string(); }

int SerialBridge::WriteSerial(const std::string& serial) {
    if (!IsOpen())
        return -2;
    if (serial.size() != kBridgeSerialLength || !maker_)
        return -1;
    const auto buffer = BridgeBuffer(*maker_, serial);
    return programmer_.Control(port_->NativeHandle(), kBridgeWriteControlCode, buffer);
}

std::optional<std::string> NextSerialAfter(const std::string& serial) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(serial.data(), serial.data() + serial.size(), value, 16);
    // At most 8 digits keeps the value within 32 bits; the end check refuses text with anything
    // after the digits.
    if (serial.empty() || serial.size() > 8 || error != std::errc() || end != serial.data() + serial.size())
        return std::nullopt;
    char text[9];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value + 1));
    return std::string(text);
}

BridgePass ProgramBlankBridge(SerialBridge& bridge, const std::string& blankBridgePort, const std::string& serial,
                              bool automatic, const DiagnosticSettings& settings) {
    BridgePass pass;
    pass.opened = bridge.OpenPort(blankBridgePort);
    if (pass.opened && automatic) {
        pass.attempted = true;
        pass.result = bridge.WriteSerial(serial);
    }
    // Closed before the result is looked at, so that the early returns below leave no port open.
    bridge.ClosePort();
    if (!pass.Done())
        return pass;
    // WriteSerial checks only the length, so a serial such as "ABCDEFGZ" can be written yet has no
    // successor; then nothing is stored.
    pass.nextSerial = NextSerialAfter(serial).value_or("");
    if (pass.nextSerial.empty())
        return pass;
    // When storing fails the pass still carries nextSerial, with stored left false, so the caller
    // can tell the two apart.
    try {
        settings.StoreNextSerial(pass.nextSerial);
        pass.stored = true;
    } catch (const std::filesystem::filesystem_error&) {
    }
    return pass;
}

}  // namespace karvelon::diagnostic
