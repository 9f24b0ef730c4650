/*
 * Drives TObjetW6Usb against a scripted scanner library and checks both its results and the exact
 * calls it makes. A scenario text chooses the ids, faults, disc and hand positions, and the bench
 * logs each call with its arguments, so a test sets the scenario, opens the interface, often
 * clears the log, acts and compares. Tests with one scenario use the fixture's object, while those
 * that loop over cases make a new one each time and close it before the next. The cases go from
 * opening and the loop-back test to disc readings, raw files and hand reading.
 */
#include "scanner-tools/w6cfg/ObjetW6Usb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "scanner-tools/testing/DiscPainter.h"
#include "scanner-tools/w6cfg/tests/W6Fixture.h"

namespace karvelon::w6cfg {
namespace {

using testing::DiscClass;
using testing::DiscPainter;
using Names = std::vector<std::string>;

// Scenario files such as eeprom.bin are looked for in the bench folder, so they are written there
// before Ouvrir is called.
class ObjetW6Usb : public W6Fixture {
protected:
    std::uint8_t Height(int minute, int height) const {
        // The reading is one flat array with kHeightBytes bytes for each minute, indexed by height
        // within the minute.
        return objet_.HeightsOfReading()[static_cast<std::size_t>(minute) * kHeightBytes + height];
    }
    // An interface opened on the scenario, with an empty call log.
    std::unique_ptr<TObjetW6Usb> OpenedOn(const std::string& scenario) const {
        Scenario(scenario);
        auto objet = std::make_unique<TObjetW6Usb>();
        EXPECT_TRUE(objet->Ouvrir().found) << scenario;
        // Drops the opening calls, so that a log compared later begins with the action under test.
        bench_.ClearCalls();
        return objet;
    }
    // The painter is handed back because its Pixel gives the values a reading must reproduce.
    DiscPainter PaintedDisc() const {
        DiscPainter painter;
        painter.Period(480, 720, DiscClass::Driving);
        painter.Period(800, 900, DiscClass::Work);
        painter.Kilometres(480, 720, 100);
        bench_.WriteDisc(painter);
        return painter;
    }

    TObjetW6Usb objet_;
};

// Up to eight interfaces are tried, from index 0. One that fails to open is closed all the same
// before the next try, and one with foreign ids is closed once they are read. The record is read
// just for the interface that is kept.
TEST_F(ObjetW6Usb, OpeningTriesTheInterfacesInTurnAndUnloadsAfterEachFailure) {
    struct Case {
        const char* scenario;
        int index;  // -1: none found
        Names calls;
    };
    const Names foreign = {"lumo7Open", "lumo7GetVidPid", "lumo7Close"};
    Names eightForeign;
    for (int i = 0; i < 8; ++i)
        eightForeign.insert(eightForeign.end(), foreign.begin(), foreign.end());
    // An empty call list means that the calls of that case are not compared. Values 100, 101 and
    // 102 of open-fail stand for indexes 0, 1 and 2, so the third case ends at index 3.
    const Case cases[] = {
        {"vendor = 0x0547", 0, {"lumo7Open", "lumo7GetVidPid", "lumo7GetEEPROM"}},
        {"open-fail = 100",
         1,
         {"lumo7Open", "lumo7Close", "lumo7Open", "lumo7GetVidPid", "lumo7GetEEPROM"}},
        {"open-fail = 100 101 102", 3, {}},
        {"fail = lumo7GetVidPid", -1, {}},
        {"vendor = 0x1234", -1, eightForeign},
        {"open-fail = all", -1, {}},
    };
    for (const Case& c : cases) {
        Scenario(c.scenario);
        TObjetW6Usb objet;
        const TObjetW6Usb::OpenResult result = objet.Ouvrir();
        EXPECT_EQ(result.found, c.index >= 0) << c.scenario;
        EXPECT_FALSE(result.closeFailed) << c.scenario;
        EXPECT_EQ(objet.Index(), c.index) << c.scenario;
        EXPECT_EQ(Lumo7DllLoaded(), c.index >= 0) << c.scenario;
        if (!c.calls.empty()) {
            EXPECT_EQ(bench_.CallNames(), c.calls) << c.scenario;
        }
        const auto opens = bench_.CallsOf("lumo7Open");
        // Finding index 3 takes 4 openings; finding none takes all 8.
        EXPECT_EQ(opens.size(), c.index >= 0 ? static_cast<std::size_t>(c.index) + 1 : 8u) << c.scenario;
        // Fermer reports success even when no interface was found.
        EXPECT_TRUE(objet.Fermer());
        EXPECT_FALSE(Lumo7DllLoaded());
    }
}

// Programmee and Vierge are not opposites: a product that is neither of the two known numbers
// gives false for both, although the opening succeeds.
TEST_F(ObjetW6Usb, TheIdsAndTheRecordOfTheOpenedInterface) {
    bench_.Folder().WriteFile("eeprom.bin", std::string("\xC0\x47\x05\x04\xEE\x00\x01\x00\x24\x02\x03\x09\x05\x07\x00\x00", 16));
    struct Case {
        const char* scenario;
        std::int32_t product;
        bool programmed;
        bool blank;
        const char* record;
    };
    const Case cases[] = {
        {"vendor = 0x0547", kProductBlank, false, true, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"},
        {"eeprom = eeprom.bin", kProductProgrammed, true, false, "C0 47 05 04 EE 00 01 00 24 02 03 09 05 07 00 00"},
        {"product = 0x1234", 0x1234, false, false, "20 20 20 20 20 3F 20 20 20 20 20 20 20 20 20 20"},
    };
    for (const Case& c : cases) {
        Scenario(c.scenario);
        TObjetW6Usb objet;
        ASSERT_TRUE(objet.Ouvrir().found) << c.scenario;
        EXPECT_EQ(objet.Product(), c.product);
        EXPECT_EQ(objet.Version(), 0x0100);
        EXPECT_EQ(objet.Programmee(), c.programmed);
        EXPECT_EQ(objet.Vierge(), c.blank);
        EXPECT_EQ(RecordText(objet.EEPROM()), c.record);
        objet.Fermer();
    }
}

// Fermer returns false but still forgets the interface. If it stayed marked as open after a
// refused close, the tool could not try again.
TEST_F(ObjetW6Usb, AFailedCloseIsReportedAndLeavesTheToolFreeToOpenAgain) {
    Scenario("fail = lumo7Close");
    ASSERT_TRUE(objet_.Ouvrir().found);
    EXPECT_FALSE(objet_.Fermer());
    EXPECT_FALSE(objet_.Ouvert());
    EXPECT_TRUE(objet_.Ouvrir().found);
}

TEST_F(ObjetW6Usb, TheLoopBackTestSetsTheBitOfEachWrongEcho) {
    struct Case {
        const char* scenario;
        int mask;
        bool lampsFailed;
    };
    // Step n owns bit n of the mask: faults 3 and 6 give 8 + 64 = 0x48, faults 0 and 9 give 1 +
    // 512 = 0x201, and ten wrong steps give 0x3FF. When writing fails, steps 0 to 4 still pass and
    // 5 to 9 do not, hence 0x3E0; the next test shows step 4 reading 0x00 and step 9 reading 0x40.
    const Case cases[] = {
        {"plate = yes", 0, false},
        {"plate = yes\nloopback-faults = 3 6", 0x48, false},
        {"plate = yes\nloopback-faults = 0 9", 0x201, false},
        {"", 0x3FF, false},  // a scanner, not the plate: port 1 gives the scanner's signals
        {"plate = yes\nfail = lumo7LirePort", 0x3FF, false},
        {"plate = yes\nfail = lumo7EcrirePort", 0x3E0, true},
    };
    for (const Case& c : cases) {
        const auto objet = OpenedOn(c.scenario);
        std::vector<std::chrono::milliseconds> waits;
        // The pause function is passed in, so the test records the waits without sleeping through
        // them.
        const auto result = objet->TestBouclage([&](std::chrono::milliseconds pause) { waits.push_back(pause); });
        EXPECT_EQ(result.mask, c.mask) << c.scenario;
        EXPECT_EQ(result.lampsFailed, c.lampsFailed) << c.scenario;
        // Ten pauses in every case: a wrong echo or a failing call does not cut the test short.
        EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>(10, std::chrono::milliseconds(100)));
        objet->Fermer();
    }
}

TEST_F(ObjetW6Usb, EachLoopBackStepWritesReadsAndClearsItsPort) {
    Scenario("plate = yes");
    ASSERT_TRUE(objet_.Ouvrir().found);
    bench_.ClearCalls();
    // An empty pause function is accepted.
    objet_.TestBouclage({});
    const auto calls = bench_.Calls();
    // Two clearing writes, three calls for each of the ten steps and two calls at the end, 34 in
    // all. Step n starts at index 2 + 3n with its write, then come the read and the clearing
    // write, so step 4 takes 14 to 16 and step 9 reads at 30.
    ASSERT_EQ(calls.size(), 2 + 10 * 3 + 2u);
    EXPECT_EQ(calls[0], "lumo7EcrirePort(0, 0x00) = 0");
    EXPECT_EQ(calls[1], "lumo7EcrirePort(2, 0x00) = 0");
    EXPECT_EQ(calls[2 + 4 * 3], "lumo7EcrirePort(2, 0x80) = 0");
    EXPECT_EQ(calls[3 + 4 * 3], "lumo7LirePort(1) = 0 value=0x00");
    EXPECT_EQ(calls[4 + 4 * 3], "lumo7EcrirePort(2, 0x00) = 0");
    EXPECT_EQ(calls[3 + 9 * 3], "lumo7LirePort(1) = 0 value=0x40");
}

// A full reading skips 30 sensors and takes 253, so heights 30 to 282 are filled while 29 and 283
// stay 0. With minute 100 skipped, places 0 to 99 hold their own minute and each later place
// checked here holds the following one: place 500 has the pixels painted at 501.
TEST_F(ObjetW6Usb, AFullReadingLaysEachSensorPixelAtItsHeight) {
    const DiscPainter painter = PaintedDisc();
    Scenario("disc = disc.pgm\nskip = 100");
    ASSERT_TRUE(objet_.Ouvrir().found);
    objet_.tempo = 35;
    objet_.noClock = true;
    objet_.ZonesFull();
    ASSERT_TRUE(objet_.LireDisque());
    EXPECT_EQ(objet_.LineLength(), 253);
    EXPECT_EQ(bench_.CallNames(), (Names{"lumo7Open", "lumo7GetVidPid", "lumo7GetEEPROM", "lumo7InitLpt",
                                         "lumo7SetNoClock", "lumo7LireDisque", "lumo7LptStandby"}));
    EXPECT_EQ(bench_.CallsOf("lumo7InitLpt")[0], "lumo7InitLpt(35) = 0");
    EXPECT_EQ(bench_.CallsOf("lumo7SetNoClock")[0], "lumo7SetNoClock(1) = 0");
    EXPECT_EQ(bench_.CallsOf("lumo7LireDisque")[0], "lumo7LireDisque(1, [30,253], 79, 368640) = 0");
    for (int height : {30, 67, 131, 170, 200, 282})
        EXPECT_EQ(Height(50, height), painter.Pixel(50, height)) << height;
    EXPECT_EQ(Height(500, 146), painter.Pixel(501, 146)) << "a minute later after the skipped one";
    EXPECT_EQ(Height(500, 283), 0);
    EXPECT_EQ(Height(500, 29), 0);
    EXPECT_EQ(Height(150, 140), painter.Pixel(151, 140)) << "after the skipped minute";
    EXPECT_EQ(objet_.Counter(99), 99);
    EXPECT_EQ(objet_.Counter(100), 101);
    // The first place whose counter differs from its index: 99 holds 99, but 100 holds 101.
    EXPECT_EQ(objet_.PremiereMinuteDifferente(), 100);
}

TEST_F(ObjetW6Usb, ATwoBandReadingTakesOnlyTheBands) {
    const DiscPainter painter = PaintedDisc();
    Scenario("disc = disc.pgm");
    ASSERT_TRUE(objet_.Ouvrir().found);
    // In the order ActHaut, ActBas, KmHaut, KmBas. The lower band runs from 60 to 90 and the upper
    // from 120 to 180, so the scanner is told to skip 60, read 30, skip 30 and read 60, a line of
    // 90 bytes.
    objet_.ZonesBands(BandLimits{180, 120, 90, 60});
    ASSERT_TRUE(objet_.LireDisque());
    EXPECT_EQ(bench_.CallsOf("lumo7LireDisque")[0], "lumo7LireDisque(2, [60,30 30,60], 79, 368640) = 0");
    EXPECT_EQ(objet_.LineLength(), 90);
    // Zero is also the answer when no counter differs.
    EXPECT_EQ(objet_.PremiereMinuteDifferente(), 0);
    for (int height : {60, 72, 89, 120, 146, 179})
        EXPECT_EQ(Height(600, height), painter.Pixel(600, height)) << height;
    // The upper limits are exclusive: 89 and 179 are read, 90 and 180 are not.
    for (int height : {59, 90, 119, 180})
        EXPECT_EQ(Height(600, height), 0) << height;
}

TEST_F(ObjetW6Usb, AReadingThatCannotRunLeavesNoDuration) {
    struct Case {
        const char* scenario;
        BandLimits limits;
        Names calls;
    };
    // A failed lumo7InitLpt ends the reading at once, whereas a failed lumo7LireDisque is still
    // followed by the standby call. The bands of the last case need 198 + 70 = 268 bytes, more
    // than the 253 of a full reading.
    const Case cases[] = {
        {"fail = lumo7InitLpt", BandLimits{}, {"lumo7InitLpt"}},
        {"fail = lumo7LireDisque", BandLimits{},
         {"lumo7InitLpt", "lumo7SetNoClock", "lumo7LireDisque", "lumo7LptStandby"}},
        // Bands too wide for a line of the buffer: nothing is asked of the scanner.
        {"", BandLimits{299, 101, 99, 29}, {}},
    };
    for (const Case& c : cases) {
        const auto objet = OpenedOn(c.scenario);
        objet->ZonesBands(c.limits);
        EXPECT_FALSE(objet->LireDisque()) << c.scenario;
        EXPECT_EQ(objet->DureeLecture(), 0);
        EXPECT_EQ(bench_.CallNames(), c.calls) << c.scenario;
        objet->Fermer();
    }
}

TEST_F(ObjetW6Usb, TheRawFileKeepsAReadingAndRefusesWhatDoesNotFit) {
    PaintedDisc();
    Scenario("disc = disc.pgm\nskip = 7");
    ASSERT_TRUE(objet_.Ouvrir().found);
    objet_.ZonesBands(BandLimits{});
    ASSERT_TRUE(objet_.LireDisque());
    const std::string raw = objet_.RawFileBytes();
    ASSERT_EQ(raw.size(), 367521u);
    // The length of 17 is spelled out because the header contains zero bytes.
    EXPECT_EQ(raw.substr(0, 17), std::string("\x02\x1E\0\0\0\x46\0\0\0\x1E\0\0\0\x28\0\0\0", 17));

    // No interface is opened for this object: a raw file can be loaded without a scanner.
    TObjetW6Usb loaded;
    std::string error;
    ASSERT_TRUE(loaded.LoadRawFile(raw, &error)) << error;
    EXPECT_EQ(loaded.HeightsOfReading(), objet_.HeightsOfReading());
    // The zones come back with the file: the default bands are 70 and 40 long, together 110.
    EXPECT_EQ(loaded.LineLength(), 110);
    EXPECT_EQ(loaded.PremiereMinuteDifferente(), 7);

    std::string wideZone = raw;
    wideZone[5] = static_cast<char>(0xFF);  // zone 1 length 255: beyond a line
    std::string manyZones = raw;
    manyZones[0] = 41;
    std::string negativeGap = raw;
    // Byte 4 is the highest byte of the first gap, so 0x80 there sets its sign bit.
    negativeGap[4] = static_cast<char>(0x80);
    const std::string refused[] = {raw.substr(0, raw.size() - 1), raw + "x", wideZone, manyZones, negativeGap, ""};
    for (const std::string& bytes : refused) {
        TObjetW6Usb target;
        error.clear();
        EXPECT_FALSE(target.LoadRawFile(bytes, &error)) << bytes.size();
        EXPECT_FALSE(error.empty());
        // 253 is the line length of a new object, so a refused file has not touched the zones.
        EXPECT_EQ(target.LineLength(), 253) << "nothing changed";
    }
}

TEST_F(ObjetW6Usb, HandReading) {
    Scenario("hand = 0x04 800\nhand = 0x04 10\nhand = 0x08 20\nhand = 0x10 30\nhand = 0x20 40");
    ASSERT_TRUE(objet_.Ouvrir().found);
    bench_.ClearCalls();
    objet_.offset = 128;
    // An offset of 128 is refused before the library is called, while -127 below is accepted and
    // passed on.
    EXPECT_FALSE(objet_.DebutLectureManuelle());
    EXPECT_TRUE(bench_.Calls().empty());
    objet_.offset = -127;
    objet_.tempo = 25;
    EXPECT_TRUE(objet_.DebutLectureManuelle());
    EXPECT_EQ(bench_.Calls(), (Names{"lumo7InitLpt(25) = 0", "lumo7DebutLectureManuelle(-127) = 0"}));

    objet_.offset = 0;
    objet_.DefinirZero();  // position 800 - (-127) wraps to 927: counts as 927 - 1440
    EXPECT_EQ(objet_.offset, 927 - 1440);
    EXPECT_EQ(objet_.Position(), 0);
    objet_.offset = 0;
    objet_.DefinirZero();
    // The next hand line gives 10 - (-127) = 137. This is less than half a day, so it stays
    // positive, unlike the 927 above.
    EXPECT_EQ(objet_.offset, 137);
    for (int i = 0; i < 3; ++i)
        objet_.LireEtat();
    // The last of the three states read is 0x20 at 40, and 40 + 127 = 167.
    EXPECT_EQ(objet_.Keys(), 0x20);
    EXPECT_EQ(objet_.Position(), 167);
    objet_.FinirLectureManuelle();
    // Keys 0x04, 0x08, 0x10 and 0x20 become classes 3, 2, 1 and 0, each found at the position
    // where its key was read.
    EXPECT_EQ(objet_.Classes()[137], 3);
    EXPECT_EQ(objet_.Classes()[147], 2);
    EXPECT_EQ(objet_.Classes()[157], 1);
    EXPECT_EQ(objet_.Classes()[167], 0);

    bench_.ClearCalls();
    objet_.RetourOrigine();
    // The 25 in both motor calls is the tempo set before the hand reading.
    EXPECT_EQ(bench_.Calls(), (Names{"lumo7MoteurNegatifN(100, 25) = 0", "lumo7GotoOriginePositif(25) = 0",
                                    "lumo7LptStandby() = 0"}));
}

}  // namespace
}  // namespace karvelon::w6cfg
