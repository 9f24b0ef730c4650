/*
 * Turns SerialSettings into terminal flags and puts them on an open descriptor with the kernel's
 * termios2 ioctls. ApplySerialSettings reads the driver's current structure, replaces its four
 * flag words and both speeds, and writes it back. DescribeSerialLine computes the flags without
 * touching a device. The descriptor stays the caller's: nothing here opens, closes or keeps one.
 */
#include "platform/SerialTermios.h"

// Only the kernel's terminal header here: the C library's <termios.h> defines the same names.
#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <array>
#include <utility>

namespace karvelon::platform {

namespace {

// The code of a standard speed; 0 when it has none.
tcflag_t SpeedCode(std::uint32_t baud) {
    static constexpr std::array<std::pair<std::uint32_t, tcflag_t>, 30> kSpeeds{{
        {50, B50},           {75, B75},           {110, B110},         {134, B134},
        {150, B150},         {200, B200},         {300, B300},         {600, B600},
        {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
        {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
        {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
        {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
        {3500000, B3500000}, {4000000, B4000000},
    }};
    for (const auto& [rate, code] : kSpeeds) {
        if (rate == baud) return code;
    }
    // 0 is also the value of B0, the hang-up code, so it can't be mistaken for a speed in the
    // table.
    return 0;
}

tcflag_t CharacterSize(std::uint8_t dataBits) {
    switch (dataBits) {
        case 5: return CS5;
        case 6: return CS6;
        case 7: return CS7;
        default: return CS8;
    }
}

}  // namespace

SerialLineFlags DescribeSerialLine(const SerialSettings& settings) {
    SerialLineFlags flags;
    // With PARMRK a reader has to undo the marking: a bad byte X arrives as FF 00 X, a break as FF
    // 00 00, and a genuine FF as FF FF.
    flags.input = PARMRK;
    flags.control = CharacterSize(settings.dataBits) | CREAD | CLOCAL;
    if (settings.parity != SerialParity::None) {
        flags.input |= INPCK;
        flags.control |= PARENB;
        if (settings.parity == SerialParity::Odd) flags.control |= PARODD;
    }
    if (settings.stopBits == 2) flags.control |= CSTOPB;
    return flags;
}

bool ApplySerialSettings(int fd, const SerialSettings& settings) {
    struct termios2 t {};
    // Reading first keeps what isn't set below, such as the other control characters.
    if (ioctl(fd, TCGETS2, &t) != 0) return false;
    const SerialLineFlags flags = DescribeSerialLine(settings);
    const tcflag_t code = SpeedCode(settings.speed);
    t.c_iflag = flags.input;
    t.c_oflag = flags.output;
    // 9600 goes in as B9600; 250000 has no code, so BOTHER tells the driver to take the number in
    // c_ospeed.
    t.c_cflag = flags.control | (code != 0 ? code : BOTHER);  // input speed: the output's
    t.c_lflag = flags.local;
    t.c_ispeed = settings.speed;
    t.c_ospeed = settings.speed;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return ioctl(fd, TCSETSW2, &t) == 0;
}

std::uint32_t TerminalSpeed(int fd) {
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0) return 0;
    return t.c_ospeed;
}

bool FlushTerminal(int fd) { return ioctl(fd, TCFLSH, TCIOFLUSH) == 0; }

bool FlushTerminalInput(int fd) { return ioctl(fd, TCFLSH, TCIFLUSH) == 0; }

}  // namespace karvelon::platform
