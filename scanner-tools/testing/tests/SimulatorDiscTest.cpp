/*
 * Reads a painted disc through the simulated scanner and compares the bytes with the painter's own
 * pixels. Each test opens the library under a few scenario lines, after writing the picture when
 * it needs one, and passes a zone list that chooses the pixels of a line. The buffer's size and
 * the list's highest index decide what comes back: a whole day, a single line, or lines that begin
 * with a minute counter. Buffers are often filled with 0xEE beforehand, so that bytes the library
 * leaves alone can be told from bytes it writes.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "scanner-tools/testing/DiscPainter.h"
#include "scanner-tools/testing/tests/SimulatorFixture.h"

namespace karvelon::testing {
namespace {

constexpr int kMinutes = 1440;

// Pixels of the USB interface's default plan, as written down for the interface.
const std::vector<int> kUsbPlanPixels = {67,  72,  77,  131, 134, 137, 140, 143, 146, 149, 152, 155, 158, 161,
                                         164, 167, 170, 173, 176, 179, 182, 185, 188, 191, 194, 197, 200};

// (67,1), (4,1), (4,1), (53,1), then 23 x (2,1), sent as highIndex + 1 integers with zeros after.
std::vector<int32_t> UsbDefaultZones(int highIndex) {
    // A pair is (pixels to skip, pixels to take), counted from the end of the zone before. Skip 67
    // and take pixel 67, skip 4 from 68 and take 72, then 77; skip 53 from 78 and take 131, then
    // 134 and so on up to 200.
    std::vector<int32_t> zones = {67, 1, 4, 1, 4, 1, 53, 1};
    for (int i = 0; i < 23; ++i)
        zones.insert(zones.end(), {2, 1});
    // The 27 pairs fill 54 integers; for highIndex 160 the list is padded with zeros to 161.
    zones.resize(static_cast<std::size_t>(highIndex) + 1, 0);
    return zones;
}

// The last period wraps to minutes 0 to 39, so both ends of the day carry marks and a rotated read
// that wraps wrongly shows up.
DiscPainter PaintedDay() {
    DiscPainter painter;
    painter.Period(300, 420, DiscClass::Driving);
    painter.Kilometres(300, 420, 90);
    painter.Period(420, 450, DiscClass::Work);
    painter.Period(1400, 1480, DiscClass::Availability);  // over midnight
    return painter;
}

class SimulatorDisc : public SimulatorTest {};

TEST_F(SimulatorDisc, AWholeReadWalksTheZoneListOverEveryMinute) {
    const DiscPainter painter = PaintedDay();
    bench_.WriteDisc(painter);
    struct Case {
        int rotation;
    };
    // With rotation 30 the last minutes read columns past 1439, and with -5 minute 0 reads column
    // 1435. The comparison passes minute + rotation unreduced, so it relies on the painter
    // wrapping minutes too.
    for (const Case c : {Case{0}, Case{30}, Case{-5}}) {
        ASSERT_EQ(Open("disc = disc.pgm\nrotation = " + std::to_string(c.rotation)), 0);
        const auto zones = UsbDefaultZones(160);
        // The ten extra bytes are not included in the length given to the call; they must still
        // hold 0xEE afterwards.
        std::vector<uint8_t> buffer(kMinutes * 27 + 10, 0xEE);
        ASSERT_EQ(lumo7LireDisque(27, zones.data(), 160, buffer.data(), kMinutes * 27), 0);
        int wrong = 0;
        for (int minute = 0; minute < kMinutes; ++minute)
            for (std::size_t k = 0; k < kUsbPlanPixels.size(); ++k)
                wrong += buffer[minute * 27 + k] != painter.Pixel(minute + c.rotation, kUsbPlanPixels[k]);
        EXPECT_EQ(wrong, 0) << "rotation " << c.rotation;
        EXPECT_EQ(std::vector<uint8_t>(buffer.end() - 10, buffer.end()), std::vector<uint8_t>(10, 0xEE));
    }
}

TEST_F(SimulatorDisc, AWrongPlanReadsOtherPixels) {
    const DiscPainter painter = PaintedDay();
    bench_.WriteDisc(painter);
    ASSERT_EQ(Open("disc = disc.pgm"), 0);
    auto zones = UsbDefaultZones(160);
    zones[6] = 52;  // sensor 1 one pixel early: every sensor reads the pixel before it
    std::vector<uint8_t> buffer(kMinutes * 27);
    ASSERT_EQ(lumo7LireDisque(27, zones.data(), 160, buffer.data(), kMinutes * 27), 0);
    // Byte 3 of a line is sensor 1: 78 + 52 = 130 instead of 131. The skips are relative, so the
    // shift carries on to the rest of the line.
    EXPECT_EQ(buffer[350 * 27 + 3], painter.Pixel(350, 130));
    EXPECT_NE(buffer[350 * 27 + 6], painter.Pixel(350, 140));  // sensor 4, inside the band
}

TEST_F(SimulatorDisc, ASmallBufferGetsOneLineAtTheCurrentPositionAndNothingBeyond) {
    const DiscPainter painter = PaintedDay();
    bench_.WriteDisc(painter);
    ASSERT_EQ(Open("disc = disc.pgm\nposition = 10"), 0);
    // 10 + 340 = 350, a minute inside the driving period.
    ASSERT_EQ(lumo7MoteurPositifN(340, 20), 0);  // minute 350
    // The test program's call: 60 single-pixel zones, highest index 161, a 256-byte buffer.
    std::vector<int32_t> zones(162, 0);
    std::vector<int> pixels;
    // Starting at -1 makes the first pixel 2, which is what a skip of 2 from pixel 0 gives; the
    // last of the 60 is 179.
    for (int zone = 0, pixel = -1; zone < 60; ++zone) {
        zones[2 * zone] = 2;
        zones[2 * zone + 1] = 1;
        pixel += 3;
        pixels.push_back(pixel);
    }
    auto buffer = std::make_unique<uint8_t[]>(256);  // exactly 256 bytes: any overrun is caught
    std::fill(buffer.get(), buffer.get() + 256, 0xEE);
    ASSERT_EQ(lumo7LireDisque(60, zones.data(), 161, buffer.get(), 256), 0);
    for (int k = 0; k < 60; ++k)
        EXPECT_EQ(buffer[k], painter.Pixel(350, pixels[k])) << k;
    // Four lines of 60 bytes would fit in 256, yet only one is written.
    EXPECT_EQ(buffer[60], 0xEE);
    // A line longer than the buffer stops at its end.
    const int32_t wide[2] = {0, 300};
    ASSERT_EQ(lumo7LireDisque(1, wide, 1, buffer.get(), 256), 0);
    EXPECT_EQ(buffer[255], painter.Pixel(350, 255));
    // The sensor sample takes absolute positions.
    const int32_t cells[4] = {131, 1, 200, 2};
    // Were the positions relative, the second zone would start at 132 + 200 = 332, beyond the
    // line. As absolute ones they give pixels 131, 200 and 201.
    ASSERT_EQ(lumo7LireCCD(2, cells, 3, buffer.get(), 256), 0);
    EXPECT_EQ(buffer[0], painter.Pixel(350, 131));
    EXPECT_EQ(buffer[2], painter.Pixel(350, 201));
}

TEST_F(SimulatorDisc, ReadsOfHighestIndex79CarryTheMinuteCounters) {
    const DiscPainter painter = PaintedDay();
    bench_.WriteDisc(painter);
    ASSERT_EQ(Open("disc = disc.pgm\nskip = 100"), 0);
    // The USB tool's "Full" reading: one zone (30, 253), lines of 2 + 253 bytes, 256-byte room a line.
    std::vector<int32_t> zones(80, 0);
    zones[0] = 30;
    zones[1] = 253;
    std::vector<uint8_t> buffer(kMinutes * 256);
    ASSERT_EQ(lumo7LireDisque(1, zones.data(), 79, buffer.data(), static_cast<int32_t>(buffer.size())), 0);
    // The counter takes two bytes, low byte first, ahead of the 253 pixels. Lines follow each
    // other every 255 bytes although the buffer has room for 256 each.
    auto counter = [&](int line) { return buffer[line * 255] | buffer[line * 255 + 1] << 8; };
    EXPECT_EQ(counter(0), 0);
    EXPECT_EQ(counter(99), 99);
    EXPECT_EQ(counter(100), 101);  // the missed minute
    EXPECT_EQ(counter(1439), 1440);
    EXPECT_EQ(buffer[99 * 255 + 2 + 140], painter.Pixel(99, 170));
    EXPECT_EQ(buffer[350 * 255 + 2 + 140], painter.Pixel(351, 170));
    int firstDiffering = 0;
    for (int line = 0; line < kMinutes && firstDiffering == 0; ++line)
        if (counter(line) != line)
            firstDiffering = line;
    EXPECT_EQ(firstDiffering, 100);
}

TEST_F(SimulatorDisc, RefusedReadsLeaveTheBufferAsItWas) {
    const DiscPainter painter = PaintedDay();
    bench_.WriteDisc(painter);
    const auto zones = UsbDefaultZones(160);
    const int32_t negative[2] = {-1, 1};
    struct Case {
        const char* scenario;
        int32_t zoneCount;
        const int32_t* pairs;
        int32_t highIndex;
    };
    // 81 zones need 162 integers, one more than the 161 that a highest index of 160 declares. The
    // open succeeds in each case, so the refusal comes from the read itself.
    const Case cases[] = {
        {"power = off", 27, zones.data(), 160},
        {"", 81, zones.data(), 160},   // more zones than the list holds
        {"", 0, zones.data(), 160},
        {"", 1, negative, 1},
        {"", 1, nullptr, 1},
        {"fail = lumo7LireDisque", 27, zones.data(), 160},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Open(std::string("disc = disc.pgm\n") + c.scenario), 0);
        std::vector<uint8_t> buffer(kMinutes * 27, 0xEE);
        EXPECT_NE(lumo7LireDisque(c.zoneCount, c.pairs, c.highIndex, buffer.data(), kMinutes * 27), 0)
            << c.scenario << " " << c.zoneCount;
        EXPECT_EQ(buffer, std::vector<uint8_t>(kMinutes * 27, 0xEE));
    }
}

TEST_F(SimulatorDisc, WithoutADiscEveryPixelIsDark) {
    ASSERT_EQ(Open(), 0);
    const auto zones = UsbDefaultZones(160);
    std::vector<uint8_t> buffer(kMinutes * 27, 0xEE);
    ASSERT_EQ(lumo7LireDisque(27, zones.data(), 160, buffer.data(), kMinutes * 27), 0);
    // Dark means zeros actually written: the 0xEE filling must be gone.
    EXPECT_EQ(buffer, std::vector<uint8_t>(kMinutes * 27, 0));
}

TEST_F(SimulatorDisc, AWholeReadLastsTheTurnTheScenarioGives) {
    ASSERT_EQ(Open("read-time = 200"), 0);
    const auto zones = UsbDefaultZones(160);
    std::vector<uint8_t> buffer(kMinutes * 27);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(lumo7LireDisque(27, zones.data(), 160, buffer.data(), kMinutes * 27), 0);
    // Only a lower bound is checked, since a busy machine may stretch the read.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
    EXPECT_NE(Open("read-time = -1"), 0);  // a scenario error
}

TEST_F(SimulatorDisc, TheLogNamesTheZoneList) {
    ASSERT_EQ(Open(), 0);
    const auto zones = UsbDefaultZones(160);
    std::vector<uint8_t> buffer(kMinutes * 27);
    lumo7LireDisque(27, zones.data(), 160, buffer.data(), kMinutes * 27);
    // The log shows the 27 pairs in use without the zero padding, then the highest index and the
    // length 1440 * 27 = 38880.
    EXPECT_EQ(bench_.CallsOf("lumo7LireDisque"),
              (std::vector<std::string>{"lumo7LireDisque(27, [67,1 4,1 4,1 53,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 "
                                        "2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1], 160, 38880) = 0"}));
}

}  // namespace
}  // namespace karvelon::testing
