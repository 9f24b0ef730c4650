#pragma once
// The settings of a serial line, applied through the kernel's own terminal structure (termios2):
// standard speeds by their code, any other speed as a free speed (BOTHER). The C library's
// terminal calls are not used: they cannot name free speeds, and on some terminals they refuse
// settings that the driver adjusts (a pseudo-terminal keeps no parity).
#include <cstdint>

namespace karvelon::platform {

enum class SerialParity : std::uint8_t { None, Even, Odd };

struct SerialSettings {
    std::uint32_t speed = 9600;  // bit/s; any speed the driver can make
    std::uint8_t dataBits = 8;   // 5 to 8
    SerialParity parity = SerialParity::Even;
    std::uint8_t stopBits = 1;   // 1 or 2
};

// The terminal flags of a line (the values of <termios.h>), speed bits aside: raw bytes, the
// framing of the settings, no flow control, receiver on, modem lines ignored; bytes received
// with a parity or framing error and breaks marked in the data (PARMRK), parity checked when
// there is one.
struct SerialLineFlags {
    std::uint32_t input = 0;
    std::uint32_t output = 0;
    std::uint32_t control = 0;
    std::uint32_t local = 0;
};
SerialLineFlags DescribeSerialLine(const SerialSettings& settings);

// Applies the settings to the open terminal fd once the bytes written so far have gone; reads
// return as soon as one byte is there. False, with errno set, when the driver refuses them.
bool ApplySerialSettings(int fd, const SerialSettings& settings);

// The output speed the driver holds for the open terminal fd in bit/s; 0 when unknown.
std::uint32_t TerminalSpeed(int fd);

// Empties both queues of the open terminal fd: received and not read, written and not sent.
bool FlushTerminal(int fd);
// Empties only what was received and not read (a freshly opened port's old input).
bool FlushTerminalInput(int fd);

}  // namespace karvelon::platform
