// The serial port over a pseudo-terminal pair: settings, speeds, both directions, purge,
// hang-up, and the decoding of bytes marked in error.
#include "platform/SerialPort.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <numeric>
#include <vector>

#include "platform/testing/PtyPair.h"

namespace karvelon::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::PtyPair;

// Generous: the waits end as soon as the bytes are there.
constexpr int kWaitMs = 3000;

// Holds 0x00 and 0xFF, which also serve to mark errors, and the control characters a terminal
// would normally act on.
Bytes AllByteValues() {
    Bytes bytes(256);
    std::iota(bytes.begin(), bytes.end(), 0);
    return bytes;
}

// Reads until count data bytes came or the wait ended.
Bytes ReadCount(SerialPort& port, std::size_t count) {
    Bytes got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (got.size() < count && std::chrono::steady_clock::now() < end) {
        std::uint8_t chunk[64];
        // Short reads let the loop look at its deadline again. The last chunk may bring more than
        // count bytes; the callers compare the whole result, so a surplus fails the test.
        const std::size_t n = port.Read(chunk, 100);
        got.insert(got.end(), chunk, chunk + n);
    }
    return got;
}

TEST(SerialMarkDecoder, MarkedSequencesAreUndone) {
    struct Case {
        const char* what;
        std::vector<Bytes> reads;  // one decode per read, the same decoder
        Bytes data;
        std::size_t marked;
    };
    // With PARMRK the terminal delivers a byte in error as 0xFF 0x00 and the byte, a break as 0xFF
    // 0x00 0x00, and a genuine 0xFF doubled. In the case split over three reads, 0x55 is therefore
    // the byte in error and only 0x66 is data.
    const Case cases[] = {
        {"plain bytes", {{0x01, 0x80, 0x00}}, {0x01, 0x80, 0x00}, 0},
        {"doubled mark is a data 0xFF", {{0x10, 0xFF, 0xFF, 0x20}}, {0x10, 0xFF, 0x20}, 0},
        {"byte in error dropped", {{0x10, 0xFF, 0x00, 0x41, 0x20}}, {0x10, 0x20}, 1},
        {"break", {{0xFF, 0x00, 0x00}}, {}, 1},
        {"mark split between reads", {{0x10, 0xFF}, {0xFF, 0x11}}, {0x10, 0xFF, 0x11}, 0},
        {"error split between reads", {{0xFF}, {0x00}, {0x55, 0x66}}, {0x66}, 1},
        {"lone mark then another byte", {{0xFF, 0x42}}, {0xFF, 0x42}, 0},
        {"two errors", {{0xFF, 0x00, 0x01, 0xFF, 0x00, 0x02, 0x03}}, {0x03}, 2},
    };
    for (const Case& c : cases) {
        SerialMarkDecoder decoder;
        Bytes data;
        std::size_t marked = 0;
        // Decode appends to data and returns the errors of this read. The decoder has to remember
        // an unfinished sequence from one read to the next, so it is made once per case.
        for (const Bytes& read : c.reads) marked += decoder.Decode(read, data);
        EXPECT_EQ(data, c.data) << c.what;
        EXPECT_EQ(marked, c.marked) << c.what;
    }
}

TEST(SerialPortNames, NameWithoutFolderIsADevice) {
    // Only a name without any slash gets "/dev/" in front; a relative path with a folder stays as
    // it is.
    EXPECT_EQ(SerialPort::DevicePath("ttyUSB0"), "/dev/ttyUSB0");
    EXPECT_EQ(SerialPort::DevicePath("/dev/pts/3"), "/dev/pts/3");
    EXPECT_EQ(SerialPort::DevicePath("serial/by-id/x"), "serial/by-id/x");
}

TEST(SerialPortOpen, WhatIsNoTerminalDoesNotOpen) {
    // /dev/null can be opened but is no terminal, so the port must also give up a descriptor it
    // already had and report -1.
    for (const char* name : {"/nonexistent/ttyS99", "/dev/null"}) {
        SerialPort port;
        EXPECT_THROW(port.Open(name), SerialPortError) << name;
        EXPECT_FALSE(port.IsOpen());
        EXPECT_EQ(port.NativeHandle(), -1);
    }
}

TEST(SerialPortOpen, ClosedPortDoesNothing) {
    // Each call on a closed port returns without throwing, and transfers count zero bytes.
    SerialPort port;
    const Bytes bytes{1, 2, 3};
    EXPECT_EQ(port.Write(bytes), 0U);
    std::uint8_t in[4];
    EXPECT_EQ(port.Read(in, 10), 0U);
    EXPECT_EQ(port.DriverSpeed(), 0U);
    port.Purge();
    port.Close();
    port.SetSpeed(19200);  // kept for the next opening
    EXPECT_EQ(port.Settings().speed, 19200U);
}

TEST(SerialLineFlags, FramingOfTheSettings) {
    struct Case {
        SerialSettings settings;
        tcflag_t control;  // besides CREAD and CLOCAL
        tcflag_t input;
    };
    // Empty settings mean 8 data bits, even parity and one stop bit. INPCK comes only with parity,
    // while PARMRK is set in each case. The speed leaves no trace in these flags: 19200 adds no
    // bit.
    const Case cases[] = {
        {{}, CS8 | PARENB, PARMRK | INPCK},
        {{19200, 7, SerialParity::Odd, 2}, CS7 | PARENB | PARODD | CSTOPB, PARMRK | INPCK},
        {{9600, 8, SerialParity::None, 1}, CS8, PARMRK},
        {{9600, 5, SerialParity::Even, 1}, CS5 | PARENB, PARMRK | INPCK},
    };
    for (const Case& c : cases) {
        const SerialLineFlags flags = DescribeSerialLine(c.settings);
        EXPECT_EQ(flags.control, c.control | CREAD | CLOCAL) << int{c.settings.dataBits};
        EXPECT_EQ(flags.input, c.input) << int{c.settings.dataBits};
        EXPECT_EQ(flags.output, 0U);
        EXPECT_EQ(flags.local, 0U);
    }
}

class SerialPortOverPty : public ::testing::Test {
protected:
    // Declared before port, so the port is destroyed first, while its terminal still exists.
    PtyPair pair;
    SerialPort port;
};

// A pseudo-terminal keeps 8 bits without parity whatever it is told; the rest shows.
TEST_F(SerialPortOverPty, RawLineWithoutFlowControlMarkingErrors) {
    port.Open(pair.PortName());
    ASSERT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Name(), pair.PortName());
    termios t{};
    ASSERT_EQ(tcgetattr(port.NativeHandle(), &t), 0);
    // Compared whole, so a leftover flag such as IXON or ICRNL, which would swallow or change data
    // bytes, fails the test.
    EXPECT_EQ(t.c_iflag, static_cast<tcflag_t>(INPCK | PARMRK));
    EXPECT_EQ(t.c_oflag & OPOST, 0U);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0U);
    EXPECT_EQ(t.c_cflag & (CRTSCTS | CSTOPB), 0U);
    EXPECT_EQ(t.c_cc[VMIN], 1);
    EXPECT_EQ(port.DriverSpeed(), 9600U);
}

TEST_F(SerialPortOverPty, StandardAndCustomSpeeds) {
    port.Open(pair.PortName());
    // 1228600 and 250000 have no termios constant. Mixing them with standard speeds checks the
    // change in both directions, so no custom speed may stick.
    for (const std::uint32_t speed : {115200U, 1228600U, 57600U, 9600U, 921600U, 250000U}) {
        port.SetSpeed(speed);
        EXPECT_EQ(port.DriverSpeed(), speed);
        EXPECT_EQ(port.Settings().speed, speed);
    }
    // A speed set while closed is applied at the next opening.
    port.Close();
    port.SetSpeed(1228600);
    port.Open(pair.PortName());
    EXPECT_EQ(port.DriverSpeed(), 1228600U);
}

TEST_F(SerialPortOverPty, BytesPassBothWaysWithEveryValue) {
    port.Open(pair.PortName());
    const Bytes all = AllByteValues();
    // On the way out 0xFF is not doubled: the other end must receive exactly the 256 bytes
    // written.
    EXPECT_EQ(port.Write(all), all.size());
    EXPECT_EQ(pair.ReceiveCount(all.size(), kWaitMs), all);

    // On the way in the terminal doubles 0xFF because of PARMRK, and Read has to undo that.
    ASSERT_TRUE(pair.Send(all));
    EXPECT_EQ(ReadCount(port, all.size()), all);
}

TEST_F(SerialPortOverPty, ReadWaitsAtMostItsTime) {
    port.Open(pair.PortName());
    std::uint8_t in[8];
    EXPECT_EQ(port.Read(in, 20), 0U);
    // Starts with 0xFF and 0x00, which must not be taken for an error mark although they are
    // fetched one byte at a time.
    const Bytes three{0xFF, 0x00, 0x7F};
    ASSERT_TRUE(pair.Send(three));
    // A read takes at most its buffer; the rest waits for the next.
    Bytes got;
    std::uint8_t one[1];
    while (got.size() < three.size()) {
        const std::size_t n = port.Read(one, kWaitMs);
        // A read that returned nothing ends the test here, so the loop cannot go on for ever.
        ASSERT_EQ(n, 1U);
        got.push_back(one[0]);
    }
    EXPECT_EQ(got, three);
}

TEST_F(SerialPortOverPty, PurgeDropsWhatWasReceived) {
    port.Open(pair.PortName());
    ASSERT_TRUE(pair.Send(Bytes{1, 2, 3, 4}));
    pollfd p{port.NativeHandle(), POLLIN, 0};
    // Waits until the bytes have reached the port. Without it Purge could run too early, and they
    // would turn up in the read below.
    ASSERT_EQ(poll(&p, 1, kWaitMs), 1);
    port.Purge();
    std::uint8_t in[8];
    EXPECT_EQ(port.Read(in, 50), 0U);
    // A byte sent afterwards must still come through: purging drops what is there, not what
    // follows.
    ASSERT_TRUE(pair.Send(Bytes{5}));
    EXPECT_EQ(ReadCount(port, 1), Bytes{5});
}

TEST_F(SerialPortOverPty, OpeningDropsWhatCameBefore) {
    port.Open(pair.PortName());
    port.Close();
    // Sent while the port is closed, so these bytes wait in the terminal. Any of them left after
    // the opening would be read before the 7.
    ASSERT_TRUE(pair.Send(Bytes{9, 9, 9}));
    port.Open(pair.PortName());
    ASSERT_TRUE(pair.Send(Bytes{7}));
    EXPECT_EQ(ReadCount(port, 1), Bytes{7});
}

// Collects what the reader thread hands over.
struct Collected {
    // Guards data and errors, which the reader thread fills while the test thread looks at them.
    std::mutex mutex;
    std::condition_variable changed;
    Bytes data;
    unsigned errors = 0;

    void Attach(SerialPort& port) {
        port.OnData = [this](std::span<const std::uint8_t> bytes) {
            const std::lock_guard lock(mutex);
            data.insert(data.end(), bytes.begin(), bytes.end());
            changed.notify_all();
        };
        port.OnLineError = [this](unsigned e) {
            const std::lock_guard lock(mutex);
            // Gathered bit by bit, so a later report does not hide an earlier one.
            errors |= e;
            changed.notify_all();
        };
    }
    // The predicate runs with the mutex held, so it may read data and errors directly but must not
    // lock again. The result is false when the time ran out with the predicate still unmet.
    template <class Pred>
    bool Wait(Pred pred) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), pred);
    }
};

TEST_F(SerialPortOverPty, ReaderHandsOverInArrivalOrder) {
    Collected collected;
    collected.Attach(port);
    port.Open(pair.PortName());
    port.StartReader();
    EXPECT_TRUE(port.ReaderRunning());
    std::uint8_t in[4];
    EXPECT_EQ(port.Read(in, 10), 0U);  // the reader has the line
    Bytes sent;
    // Four rounds make 1024 bytes, enough to show a swap or loss between the portions handed over.
    for (int round = 0; round < 4; ++round) {
        const Bytes all = AllByteValues();
        ASSERT_TRUE(pair.Send(all));
        sent.insert(sent.end(), all.begin(), all.end());
    }
    // Waits for at least the number sent; surplus bytes end the wait too and then fail the
    // comparison.
    EXPECT_TRUE(collected.Wait([&] { return collected.data.size() >= sent.size(); }));
    // Needed because the reader is still running and may call back during the checks.
    const std::lock_guard lock(collected.mutex);
    EXPECT_EQ(collected.data, sent);
    EXPECT_EQ(collected.errors, 0U);
}

TEST_F(SerialPortOverPty, CloseStopsTheReaderAndAllowsReopening) {
    Collected collected;
    collected.Attach(port);
    port.Open(pair.PortName());
    port.StartReader();
    port.Close();
    EXPECT_FALSE(port.ReaderRunning());
    // The callbacks were attached once, before the first opening, and have to work again after it
    // without being set anew.
    port.Open(pair.PortName());
    port.StartReader();
    ASSERT_TRUE(pair.Send(Bytes{0x42}));
    EXPECT_TRUE(collected.Wait([&] { return !collected.data.empty(); }));
}

TEST_F(SerialPortOverPty, HangUpIsReported) {
    Collected collected;
    collected.Attach(port);
    port.Open(pair.PortName());
    port.StartReader();
    pair.HangUp();
    // Tests the single bit, since other errors may have been reported along with the hang-up.
    EXPECT_TRUE(collected.Wait([&] { return (collected.errors & kSerialHangUp) != 0; }));
    port.Close();
}

TEST_F(SerialPortOverPty, OtherUsersCannotOpenAnOpenPort) {
    if (geteuid() == 0) GTEST_SKIP() << "the super-user may open a reserved terminal";
    port.Open(pair.PortName());
    SerialPort second;
    EXPECT_THROW(second.Open(pair.PortName()), SerialPortError);
    // Closing has to lift the reservation, so that the second port can open the same terminal.
    port.Close();
    second.Open(pair.PortName());
    EXPECT_TRUE(second.IsOpen());
}

}  // namespace
}  // namespace karvelon::platform
