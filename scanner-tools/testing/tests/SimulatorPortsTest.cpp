#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanner-tools/testing/DiscPainter.h"
#include "scanner-tools/testing/tests/SimulatorFixture.h"

namespace karvelon::testing {
namespace {

int ReadPort1() {
    int32_t value = -1;
    EXPECT_EQ(lumo7LirePort(1, &value), 0);
    return value & 0xFF;
}

struct KeyRead {
    int keyByte;
    int discSignal;  // bit 7 of the third read
};

// The programs' key byte: 0x14 to port 0 and read port 1 (a), 0x04 and read (b), read once more
// for the disc signal; key byte = the inverse of (bits 3-6 of a as 4-7, bits 3-6 of b as 0-3).
KeyRead ReadKeys() {
    lumo7EcrirePort(0, 0x14);
    const int a = ReadPort1();
    lumo7EcrirePort(0, 0x04);
    const int b = ReadPort1();
    const int disc = ReadPort1() & 0x80;
    return {~(((a >> 3) & 0x0F) << 4 | ((b >> 3) & 0x0F)) & 0xFF, disc};
}

// The status value: the control byte to port 0, port 1 read, its bits 3-6 moved up by one.
int StatusValue(uint8_t control) {
    lumo7EcrirePort(0, control);
    return (ReadPort1() & 0x78) << 1;
}

class SimulatorPorts : public SimulatorTest {};

TEST_F(SimulatorPorts, TheKeyByteAnswersTheNibbleProtocol) {
    struct Case {
        const char* scenario;
        int keyByte;
        int discSignal;
    };
    const Case cases[] = {
        {"clock = absent\nposition = 500", 0x00, 0x80},
        {"clock = absent\nposition = 500\nkeys = 0x04", 0x04, 0x80},
        {"clock = absent\nposition = 500\nkeys = 0x21", 0x21, 0x80},
        {"clock = absent\nposition = 500\nkeys = 0x3F", 0x3F, 0x80},
        {"clock = absent\nposition = 5", 0x40, 0x80},   // on the origin mark
        {"clock = stuck\nposition = 500", 0x80, 0x80},  // clock top
        {"clock = absent\nposition = 500\ndisc-present = yes", 0x00, 0x00},
        {"power = off", 0xFF, 0x00},  // every key seems pressed
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Open(c.scenario), 0);
        const KeyRead read = ReadKeys();
        EXPECT_EQ(read.keyByte, c.keyByte) << c.scenario;
        EXPECT_EQ(read.discSignal, c.discSignal) << c.scenario;
    }
}

TEST_F(SimulatorPorts, TheClockTogglesEveryFewReadsUnlessAbsentOrStuck) {
    struct Case {
        const char* scenario;
        std::vector<int> tops;
    };
    const Case cases[] = {
        {"", {0, 0, 1, 1, 0, 0, 1, 1}},
        {"clock-half-period = 3", {0, 0, 0, 1, 1, 1, 0, 0}},
        {"clock = absent", {0, 0, 0, 0, 0, 0, 0, 0}},
        {"clock = stuck", {1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Open(std::string("position = 500\n") + c.scenario), 0);
        std::vector<int> tops;
        for (int i = 0; i < 8; ++i)
            tops.push_back(ReadKeys().keyByte >> 7);
        EXPECT_EQ(tops, c.tops) << c.scenario;
    }
}

TEST_F(SimulatorPorts, TheOriginSignalFollowsTheMotor) {
    ASSERT_EQ(Open("origin = 100 10\nposition = 98"), 0);
    std::vector<int> signal;
    for (int step = 0; step < 14; ++step) {
        signal.push_back(StatusValue(0x14) & 0x40 ? 1 : 0);
        lumo7MoteurPositifN(1, 20);
    }
    // Set outside the mark (a white zone), clear on it: minutes 98 to 111.
    EXPECT_EQ(signal, (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
    lumo7MoteurNegatifN(3, 20);  // minute 109
    EXPECT_EQ(StatusValue(0x14) & 0x40, 0);
    lumo7MoteurPositifN(1441, 20);  // once round and one on: 110
    EXPECT_EQ(StatusValue(0x14) & 0x40, 0x40);
    ASSERT_EQ(lumo7GotoOriginePositif(20), 0);
    EXPECT_EQ(StatusValue(0x14) & 0x40, 0);
    lumo7MoteurNegatifN(1, 20);
    EXPECT_EQ(StatusValue(0x14) & 0x40, 0x40);
}

TEST_F(SimulatorPorts, WithoutAnOriginMarkOrPowerTheOriginIsNotReached) {
    for (const char* scenario : {"origin = 0 0", "origin = 0 1440", "power = off"}) {
        ASSERT_EQ(Open(scenario), 0);
        EXPECT_NE(lumo7GotoOriginePositif(20), 0) << scenario;
    }
    EXPECT_NE(lumo7MoteurPositifN(1, 20), 0);  // powered off
}

// The pixel byte: 0x10 twice and port 1 read (a), 0x00 twice and read (b); bits 3-6 of a as 4-7,
// of b as 0-3.
int PixelByte() {
    lumo7EcrirePort(0, 0x10);
    lumo7EcrirePort(0, 0x10);
    const int a = ReadPort1();
    lumo7EcrirePort(0, 0x00);
    lumo7EcrirePort(0, 0x00);
    const int b = ReadPort1();
    return ((a >> 3) & 0x0F) << 4 | ((b >> 3) & 0x0F);
}

// A direct line read: skip pixels, then take count of them.
std::vector<int> ReadLine(int skip, int count) {
    lumo7EcrirePort(0, 0x25);
    for (int i = 0; i < skip; ++i) {
        lumo7EcrirePort(0, 0x24);
        lumo7EcrirePort(0, 0x25);
    }
    std::vector<int> pixels;
    for (int i = 0; i < count; ++i) {
        lumo7EcrirePort(0, 0x24);
        lumo7EcrirePort(0, 0x00);
        for (int n = 0; n < 3; ++n)
            lumo7EcrirePort(0, 0x01);
        lumo7EcrirePort(0, 0x00);
        pixels.push_back(PixelByte());
    }
    return pixels;
}

TEST_F(SimulatorPorts, TheSensorLineIsReadPixelByPixelThroughThePorts) {
    DiscPainter painter(DiscLayout{}, DiscLevels{40, 200, 0, 1});
    painter.Set(7, 10, 0xA5);
    painter.Set(7, 11, 0x3C);
    painter.Set(7, 13, 0xFF);
    painter.Set(8, 10, 0x11);
    bench_.WriteDisc(painter);
    ASSERT_EQ(Open("disc = disc.pgm\nposition = 7\nccd-wait = 4\norigin = 100 20"), 0);
    // The integration: 0x15, the pulse, then bit 6 clear for ccd-wait reads.
    lumo7EcrirePort(0, 0x15);
    lumo7EcrirePort(0, 0x17);
    lumo7EcrirePort(0, 0x15);
    std::vector<int> waiting;
    for (int i = 0; i < 6; ++i)
        waiting.push_back(ReadPort1() & 0x40);
    EXPECT_EQ(waiting, (std::vector<int>{0, 0, 0, 0, 0x40, 0x40}));
    EXPECT_EQ(ReadLine(10, 4), (std::vector<int>{0xA5, 0x3C, 40, 0xFF}));
    EXPECT_EQ(ReadLine(13, 1), (std::vector<int>{0xFF}));  // a new line starts again at pixel 0
    lumo7MoteurPositifN(1, 20);
    EXPECT_EQ(ReadLine(10, 1), (std::vector<int>{0x11}));
    // Any other control byte ends the line: the keys answer again.
    EXPECT_EQ(StatusValue(0x14) & 0x40, 0x40);
}

TEST_F(SimulatorPorts, PortCallsCanBeLeftOutOfTheLog) {
    ASSERT_EQ(Open("log-ports = no\nkeys = 0x04\nclock = absent\nposition = 500"), 0);
    EXPECT_EQ(ReadKeys().keyByte, 0x04);  // the ports still answer
    lumo7MoteurPositifN(1, 20);
    EXPECT_EQ(bench_.CallNames(), (std::vector<std::string>{"lumo7Open", "lumo7MoteurPositifN"}));
}

TEST_F(SimulatorPorts, OutputPortsReadBackAndOtherPortsAreRefused) {
    ASSERT_EQ(Open("port2 = 0x01"), 0);
    int32_t value = 0;
    ASSERT_EQ(lumo7LirePort(2, &value), 0);
    EXPECT_EQ(value, 0x01);
    ASSERT_EQ(lumo7EcrirePort(2, 0x0D), 0);
    ASSERT_EQ(lumo7EcrirePort(0, 0x3F), 0);
    ASSERT_EQ(lumo7LirePort(2, &value), 0);
    EXPECT_EQ(value, 0x0D);
    ASSERT_EQ(lumo7LirePort(0, &value), 0);
    EXPECT_EQ(value, 0x3F);
    EXPECT_NE(lumo7EcrirePort(3, 0), 0);
    EXPECT_NE(lumo7LirePort(0x378, &value), 0);
    EXPECT_NE(lumo7LirePort(1, nullptr), 0);
}

// The USB tool's loop-back test on the test plate: the bits of the steps whose echo differs.
int LoopbackResult() {
    struct Step {
        int port;
        uint8_t value;
        int expected;
    };
    const Step steps[] = {{0, 0x00, 0x00}, {0, 0x02, 0x00}, {0, 0x04, 0x00}, {0, 0x80, 0x00}, {2, 0x80, 0x00},
                          {0, 0x01, 0x01}, {0, 0x08, 0x08}, {0, 0x10, 0x10}, {0, 0x20, 0x20}, {0, 0x40, 0x40}};
    lumo7EcrirePort(0, 0);
    lumo7EcrirePort(2, 0);
    int result = 0;
    for (int n = 0; n < 10; ++n) {
        lumo7EcrirePort(steps[n].port, steps[n].value);
        if (ReadPort1() != steps[n].expected)
            result |= 1 << n;
        lumo7EcrirePort(steps[n].port, 0);
    }
    return result;
}

TEST_F(SimulatorPorts, TheTestPlateEchoesTheLoopbackTable) {
    struct Case {
        const char* scenario;
        int result;
    };
    for (const Case& c : {Case{"plate = yes", 0x00}, Case{"plate = yes\nloopback-faults = 3 6", 0x48},
                          Case{"plate = yes\nloopback-faults = 0 9", 0x201}, Case{"plate = no", 0x3FF}}) {
        ASSERT_EQ(Open(c.scenario), 0);
        EXPECT_EQ(LoopbackResult(), c.result) << c.scenario;
    }
}

}  // namespace
}  // namespace karvelon::testing
