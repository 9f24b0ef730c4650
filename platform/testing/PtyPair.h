#pragma once
// A pseudo-terminal pair in place of a serial line: the code under test opens the terminal side
// by name as its port, the test plays the device on the other side. The pair ignores the line
// speed and framing; bytes pass as they are written.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace karvelon::testing {

class PtyPair {
public:
    // std::runtime_error when the system gives no pseudo-terminal.
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // The name a port opens (/dev/pts/N). The pair keeps the terminal side open itself, so the
    // device side never sees a hang-up while the port is closed and opened again.
    const std::string& PortName() const { return portName_; }
    // The device side's descriptor (non-blocking).
    int DeviceFd() const { return device_; }

    // Sends the bytes to the port as the device; false when they could not all go within 2 s.
    bool Send(std::span<const std::uint8_t> bytes);
    // Waits up to timeoutMs for bytes from the port and returns those waiting (empty: none).
    std::vector<std::uint8_t> Receive(int timeoutMs);
    // Receives until count bytes came or timeoutMs passed; returns what came.
    std::vector<std::uint8_t> ReceiveCount(std::size_t count, int timeoutMs);
    // Ends the device side: the port sees a hang-up.
    void HangUp();

private:
    int device_ = -1;
    int terminal_ = -1;
    std::string portName_;
};

}  // namespace karvelon::testing
