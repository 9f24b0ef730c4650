/*
 * Checks which pixels of a scan line are fetched for given command line settings. Plan takes a
 * command tail through the same parsing, offsets and layout steps in turn and returns the pixel
 * plan, whose zones are pairs of pixels to skip and pixels to take, one byte for each pixel taken.
 * Further tests cover the fixed table sent on, the limits of 255 pixels a skip and 80 zones, and
 * the building steps themselves.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "scanner-console/common/LigneCommande.h"
#include "scanner-console/lecture/PlanPixels.h"

namespace karvelon::testing {
namespace {

using lecture::TZone;

// Zones written as "skip,take" words; "skip,takexN" repeats a zone N times.
std::vector<TZone> Zones(const std::string& text) {
    std::vector<TZone> zones;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        const std::size_t comma = word.find(',');
        const std::size_t times = word.find('x');
        // Without an 'x', times is npos and the length becomes huge; substr then stops at the end
        // of the word, so both forms share this line.
        const TZone zone{std::stoi(word.substr(0, comma)), std::stoi(word.substr(comma + 1, times - comma - 1))};
        const int count = times == std::string::npos ? 1 : std::stoi(word.substr(times + 1));
        zones.insert(zones.end(), static_cast<std::size_t>(count), zone);
    }
    return zones;
}

lecture::TPlanPixels Plan(const std::string& tail, const std::string& os = "", bool display = true) {
    const lecture::TReglagesLecture r =
        lecture::LitReglages(console::LitItems(console::SplitCommandLine(tail)), "/opt/qx/qxlect7", display);
    const lecture::TDisposition disposition{r.Etapes.TracesCompletes(), r.Avec4S()};
    return lecture::ConstruitPlan(lecture::EcartsDe(r, os), disposition, r.Liaison == console::TLiaison::Usb);
}

TEST(LecturePixelPlan, ZonesAndBytesOfEachMode) {
    const std::string usbDefaults = "67,1 4,1 4,1 53,1 2,1x23";
    const std::string sensorsH4 = "53,1 4,1 2,1 4,1 2,1 4,1 2,1 4,1 2,1 4,1 2,1 4,1 2,1 4,1 2,1 4,1 2,1 4,1 2,1 4,1 2,1 4,1 2,1 4,1";
    struct Case {
        std::string tail;
        std::string os;
        bool display;
        std::string zones;
        int bytes;
    };
    // The byte count is the sum of the takes: 4 + 23 = 27 by default, 4 more with the 4S pixels,
    // and 20 + 20 + 1 + 23 = 64 with full traces. Links that take 20 neighbouring pixels one by
    // one need more zones for the same bytes. X=0 and Y=0 show the fixed parts, 17 and 18, of the
    // skips 67 and 53.
    const Case cases[] = {
        {"L=U", "", true, usbDefaults, 27},
        {"L=U M=1201", "", true, usbDefaults + " 60,1 4,1x3", 31},
        {"L=U M=1204 Z=7", "", true, usbDefaults + " 7,1 4,1x3", 31},
        {"L=U U=K", "", true, "69,1 2,1 2,1 55,1 2,1x23", 27},
        {"L=U M=1240", "", true, "30,1 18,1 18,1 55,1 2,1x23", 27},
        {"L=U M=1240 X=10", "", true, "1,1 18,1 18,1 55,1 2,1x23", 27},
        {"L=U M=1240 U=K", "", true, "30,1 18,1 18,1 55,1 2,1x23", 27},   // four-km mode first
        {"L=U G=K", "", true, "50,20 1,20 35,1 2,1x23", 64},
        {"L=U G=K M=1241", "", true, "50,20 1,20 35,1 2,1x23 60,1 4,1x3", 68},  // the traces first
        {"L=I G=K", "", true, "50,1 1,1x19 2,1 1,1x19 36,1 2,1x23", 64},
        {"L=I G=K M=1201", "", true, "50,1 1,1x19 2,1 1,1x19 36,1 2,1x23 60,1 4,1x3", 68},
        {"L=U G=K", "", false, usbDefaults, 27},  // no full-resolution traces without display
        {"L=I", "", true, usbDefaults, 27},
        {"L=I", "Windows_NT", true, "67,1 4,1 4,1 " + sensorsH4, 27},
        {"L=U", "Windows_NT", true, usbDefaults, 27},
        {"L=P", "", true, "67,1 4,1 4,1 " + sensorsH4, 27},  // card link
        {"L=U X=0 Y=0", "", true, "17,1 4,1 4,1 18,1 2,1x23", 27},
    };
    for (const Case& c : cases) {
        const lecture::TPlanPixels plan = Plan(c.tail, c.os, c.display);
        EXPECT_EQ(plan.Zones(), Zones(c.zones)) << c.tail << " OS=" << c.os;
        EXPECT_EQ(plan.Octets(), c.bytes) << c.tail;
        EXPECT_FALSE(plan.Deborde()) << c.tail;
    }
}

TEST(LecturePixelPlan, TheZoneListTravelsAs161IntegersWithZerosAfterTheLastPair) {
    const auto table = Plan("L=U").Table();
    std::vector<std::int32_t> expected = {67, 1, 4, 1, 4, 1, 53, 1};
    // The 27 zones fill 54 integers. 161 is 80 pairs and one more, so even a full list ends with a
    // zero.
    for (int i = 0; i < 23; ++i)
        expected.insert(expected.end(), {2, 1});
    expected.resize(161, 0);
    EXPECT_EQ(std::vector<std::int32_t>(table.begin(), table.end()), expected);
}

TEST(LecturePixelPlan, AGapBeyondAByteGoesOnInZonesThatTakeNothing) {
    // X=600 gives a first skip of 17 + 600 = 617 = 255 + 255 + 107.
    EXPECT_EQ(Plan("L=U X=600").Zones(), Zones("255,0 255,0 107,1 4,1 4,1 53,1 2,1x23"));
    EXPECT_EQ(Plan("L=U X=600").Octets(), 27);
    // Zones past the 80th can't be sent.
    const lecture::TPlanPixels tooFar = Plan("L=U X=100000");
    EXPECT_TRUE(tooFar.Deborde());
    EXPECT_EQ(tooFar.Zones().size(), 80u);
    // Either value plus its fixed part is already beyond a signed 32-bit integer; the plan must
    // still report that it doesn't fit.
    EXPECT_TRUE(Plan("L=U X=2147483647 Y=2147483647").Deborde());
}

TEST(LecturePixelPlan, StepsOpenAndFillZones) {
    lecture::TPlanPixels plan;
    plan.Prend();       // zone 1 opened by a take
    plan.Prend(2);
    // A skip of 0 opens no zone, so the takes 1, 2 and 1 add up to the 4 of the first. The skips 1
    // and 2 in a row become the 3 of the second.
    plan.Saute(0);
    plan.Prend();
    plan.Saute(1);
    plan.Saute(2);
    plan.Prend();
    EXPECT_EQ(plan.Zones(), Zones("0,4 3,1"));
    EXPECT_EQ(plan.Octets(), 5);
}

}  // namespace
}  // namespace karvelon::testing
