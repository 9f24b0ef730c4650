// The rows of the reading lists, built without widgets.
#include <array>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "display/core/zemLocalizer.h"
#include "display/panels/zemReadingRows.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemNations.h"

namespace karvelon::test_ReadingRows {
namespace {

// The test instants are built on this one day. TDateTime counts in days, so A(10) + 2 is ten
// o'clock two days later and 1.0 / 24 is one hour.
const TDateTime kJour = EncodeDate(2024, 3, 12);
TDateTime A(int h, int m = 0, int s = 0) { return kJour + EncodeTime(h, m, s); }

// Overrides nothing, so the expected texts come from what IZemLocalizer itself implements. The
// tests ask such an object for them instead of spelling out its wording.
class TestLocalizer final : public IZemLocalizer {};

// The entry is fixed at 10:00 to 12:00 and only the period varies. Both bounds are inclusive: a
// period starting at 12:00 still lists the entry, one starting at 12:01 does not. A bound of 0
// switches the whole filter off, not just its own side: {20:00, 0} lists the entry although it
// ended eight hours earlier.
TEST(ReadingRowsTest, PeriodTouchingEndsAndOpenBounds) {
    struct Case {
        const char* name;
        TReadingPeriode periode;
        bool listed;
    } cases[] = {
        {"end 0 lists everything", {A(20), 0}, true},
        {"start 0 lists everything", {0, A(1)}, true},
        {"touching end counts", {A(12), A(14)}, true},
        {"a minute after the end", {A(12, 1), A(14)}, false},
        {"touching start counts", {A(8), A(10)}, true},
        {"period inside the entry", {A(10, 30), A(11)}, true},
        {"entry inside the period", {A(9), A(13)}, true},
        {"period before", {A(6), A(9, 59)}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(DansPeriode(A(10), A(12), c.periode), c.listed) << c.name;
}

// The durations start at 10:00. Twenty seconds round to no minute and give an empty text, like a
// zero length; ninety seconds round up to 00:02. Hours run on past a day, so two days read 48:00.
TEST(ReadingRowsTest, DurationText) {
    struct Case {
        TDateTime end;
        const char* text;
    } cases[] = {
        {A(10), ""},
        {A(10, 0, 20), ""},
        {A(11, 30), "01:30"},
        {A(12, 59, 45), "02:60"},  // the rest rounds up to 60
        {A(11), "01:00"},          // an hour stored as days is not 00:60
        {A(10, 1, 30), "00:02"},
        {A(10) + 2, "48:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(DureeHHMM(A(10), c.end), c.text) << c.text;
}

// A reading's events: a card event, a card fault, a vehicle-unit event and fault.
class EventFaultRowsTest : public ::testing::Test {
protected:
    // The order of these calls is the order of the rows the tests index. Only the first event gets
    // a vehicle; the null pointers of the next ones lead to the fallback texts for a missing
    // vehicle or card.
    EventFaultRowsTest() {
        auto vehicle = std::make_shared<TID1BVehicule>(2, "VIN", "AB-123-CD");
        events.Add(std::make_unique<TEventCardEvent>(0x05, A(8), A(9), vehicle));
        events.Add(std::make_unique<TEventCardFault>(0x31, A(10), A(11), nullptr));
        events.Add(std::make_unique<TEventVuEvent>(0x07, A(12), A(13), 3, nullptr, nullptr, nullptr,
                                                   nullptr, 0));
        events.Add(std::make_unique<TEventVuFault>(0x32, A(14), A(15), 2, nullptr, nullptr, nullptr,
                                                   nullptr));
        // Must not appear in the list: with both boxes ticked the tests expect four rows out of
        // these five entries.
        events.Add(std::make_unique<TEventTimeAdjustmentByWorkshop>(0x00, A(16), A(17)));
    }
    TEventList events;
    TestLocalizer loc;
};

// Two of the four rows are events and two are faults, so either box alone yields two rows and
// together they add up.
TEST_F(EventFaultRowsTest, CheckBoxesChooseEventsAndFaults) {
    struct Case {
        bool events, faults;
        std::size_t rows;
    } cases[] = {{true, true, 4}, {true, false, 2}, {false, true, 2}, {false, false, 0}};
    for (const Case& c : cases) {
        TEventFaultOptions options;
        options.Events = c.events;
        options.Faults = c.faults;
        EXPECT_EQ(BuildEventFaultRows(events, options, {}, loc).size(), c.rows)
            << c.events << c.faults;
    }
}

TEST_F(EventFaultRowsTest, RowTextsNameTheVehicleOrTheCard) {
    const TReadingRows rows = BuildEventFaultRows(events, {}, {}, loc);
    // Stops the test on a wrong count, because the lines below index up to rows[3].
    ASSERT_EQ(rows.size(), 4u);
    // Built with the values of the fixture's vehicle, which is local to its constructor, so that
    // both give the same label.
    const TID1BVehicule vehicle(2, "VIN", "AB-123-CD");
    EXPECT_EQ(rows[0].TXT1, loc.GetLibelleCategory(0));
    EXPECT_EQ(rows[0].TXT2, loc.GetLibelleEventFaultTypeComplet(5) + " - " + vehicle.GetLibelle());
    EXPECT_EQ(rows[1].TXT1, loc.GetLibelleCategory(1));
    EXPECT_EQ(rows[1].TXT2, loc.GetLibelleEventFaultTypeComplet(0x31) + " - Pas de véhicule");
    // The 3 in brackets is the number given to the event's constructor after its two dates.
    EXPECT_EQ(rows[2].TXT2, loc.GetLibelleEventFaultTypeComplet(7) + " (3) - Pas de carte");
    EXPECT_EQ(rows[3].DHDuree, "01:00");
    // The tolerance of 1e-8 day is just under a millisecond and absorbs the rounding of day
    // fractions added to a large day number.
    EXPECT_NEAR(rows[3].DHEnd - rows[3].DHBegin, 1.0 / 24, 1e-8);
}

TEST_F(EventFaultRowsTest, PeriodFiltersOnLocalInstants) {
    // Taking the period from the 12:00 entry's own local start keeps the test valid whatever the
    // offset between stored and local time. The period lasts 1/48 day, half an hour; the entry
    // before ends an hour before it begins and the next starts two hours after, so neither touches
    // it.
    const TDateTime localStart = events.GetItem(2)->GetstartDateLocal();
    const TReadingPeriode periode{localStart, localStart + 1.0 / 48};
    const TReadingRows rows = BuildEventFaultRows(events, {}, periode, loc);
    ASSERT_EQ(rows.size(), 1u);
    // With position 0, rfind can match only at the start, so this checks the prefix and leaves the
    // rest of the text open.
    EXPECT_EQ(rows[0].TXT2.rfind(loc.GetLibelleEventFaultTypeComplet(7), 0), 0u);
}

// With the flags passed as false the specific condition drops out and the control record stays:
// one row from two entries.
TEST(ListRowsTest, ControlCardRecordAlwaysListed) {
    TEventList events;
    events.Add(std::make_unique<TEventZEMControlActivityRecord>(A(9), A(9)));
    events.Add(std::make_unique<TEventSpecificCondition>(1, A(10)));
    TListOptions none{false, false, false, false, false, false, false, false, false, false, false};
    const TReadingRows rows = BuildListRows(events, none, {}, TestLocalizer());
    ASSERT_EQ(rows.size(), 1u);
}

// A lock record is listed through the general activity flag or the lock flag; the download flag
// alone does not bring it in.
TEST(ListRowsTest, CompanyRecordsByLockOrDownload) {
    auto record = std::make_unique<TEventZEMCompanyActivityRecord>(A(9), A(9));
    // Set before the move below, which leaves the local pointer null.
    record->VuLockIn = true;
    TEventList events;
    events.Add(std::move(record));
    struct Case {
        bool activity, lockUnlock, download, listed;
    } cases[] = {{false, true, false, true}, {false, false, true, false}, {true, false, false, true}};
    for (const Case& c : cases) {
        TListOptions o;
        o.CompanyActivityRecord = c.activity;
        o.CompanyLockUnlock = c.lockUnlock;
        o.CompanyDownload = c.download;
        EXPECT_EQ(BuildListRows(events, o, {}, TestLocalizer()).size(), c.listed ? 1u : 0u)
            << c.activity << c.lockUnlock << c.download;
    }
}

TEST(ListRowsTest, RecordTexts) {
    TestLocalizer loc;
    auto driver = std::make_shared<TID1BConducteur>(2, "Jean", "DUPONT", "1234567890123456");
    auto vehicle = std::make_shared<TID1BVehicule>(2, "VIN", "AB-123-CD");
    TEventCompanyLock lock("Transports Nord", A(8), A(9), "Rue", "C123", 2);
    TEventOverSpeeding speeding(7, A(8), A(9), 1, 92, 104, nullptr, 1);
    TEventVehicleUsed used(1000, A(8), A(9), 1250, 0, vehicle);
    TEventVehicleUsed noVehicle(1000, A(8), A(9), 1250, 0, nullptr);
    TeventVuCardIWRecord unnamed(500, A(8), A(9), 600, 1, "", 0, 0, nullptr, "MARTIN", "Paul", true, false);
    TeventVuCardIWRecord named(500, A(8), A(9), 600, 4, "", 0, 0, driver, "", "", true, false);
    TEventVuCalibration calibration(1, A(8), "Garage", "Adr", "W1", 0, 0, 0, "", 90, 10, 20, 0, 0);
    // The distance is the difference of the two odometer values: 1250 - 1000 = 250, and likewise
    // 600 - 500 = 100 in the card texts.
    const std::string parcours = " - ( De 1000 à 1250 : 250 Km )";
    struct Case {
        const TEventZEMListe* event;
        std::string text;
    } cases[] = {
        {&lock, "Transports Nord - (" + NationToAlpha(2, 3, '_') + "C123)"},
        {&speeding, "Pas de carte - Vitesse (Moy : 92, Max: 104)"},
        {&used, vehicle->GetLibelle() + parcours},
        {&noVehicle, "???" + parcours},
        {&unnamed, "MARTIN Paul ( De 500 à 600 : 100 Km ) (Slot Convoyeur)"},
        {&named, driver->GetLibelle() + " (" + driver->GetIdentifiantComplet() +
                     ") -  ( De 500 à 600 : 100 Km ) (Slot inconnu)"},
        {&calibration, loc.GetLibelleCalibrationPurpose(1) + " - Garage - Odometre (Av:10 - Ap:20)"},
    };
    for (const Case& c : cases) EXPECT_EQ(LibelleEvenementListe(*c.event, loc), c.text);
}

// Unit 0 is divided by 3.6, so 10 km/h per second becomes 2.7777777; unit 1 passes through
// unchanged.
TEST(AnomalyRowsTest, ThresholdInKmhPerSecondBecomesMetresPerSecondSquared) {
    TAnomalyOptions options;
    options.SeuilVitesse = 10;
    options.UniteAcceleration = 0;
    EXPECT_NEAR(SeuilDetection(options), 2.7777777, 1e-6);
    options.UniteAcceleration = 1;
    EXPECT_DOUBLE_EQ(SeuilDetection(options), 10);
}

// Speed records with a jump of 36 km/h (10 m/s) in one second, and a power cut.
class AnomalyRowsFixture : public ::testing::Test {
protected:
    AnomalyRowsFixture() {
        // Only the middle pair differs, by 86 - 50 = 36, so the speeds can yield one detection at
        // most.
        const std::array<std::uint8_t, 4> speeds{50, 50, 86, 86};
        events.Add(std::make_unique<TEventVitesse>(speeds, 4, A(10)));
        events.Add(std::make_unique<TEventVuEvent>(8, A(11), A(12), 1, nullptr, nullptr, nullptr,
                                                   nullptr, 0));
    }
    // Empties the rows first, so that what a test sees comes from this call alone. The result
    // tells whether an anomaly was found, which is not the same as one being listed.
    bool Build(const TAnomalyOptions& options, const TReadingPeriode& periode = {}) {
        rows.clear();
        return BuildAnomalyRows(events, events, options, periode, loc, rows);
    }
    TEventList events;
    TestLocalizer loc;
    TReadingRows rows;
};

TEST_F(AnomalyRowsFixture, SpeedDetectionForVehiclesOnly) {
    TAnomalyOptions options;
    options.SeuilVitesse = 10;
    options.UniteAcceleration = 0;
    options.TypeProprietaire = tpVehicule;
    EXPECT_TRUE(Build(options));
    // The power cut adds no row here, since its option is off by default.
    ASSERT_EQ(rows.size(), 1u);
    std::string alarme;
    loc.GetLibelleAlarme("V", alarme);
    EXPECT_EQ(rows[0].TXT1, alarme);
    EXPECT_NE(rows[0].TXT2.find("36"), std::string::npos) << rows[0].TXT2;
    // Same events and same threshold: the owner kind alone switches the speed detection off.
    options.TypeProprietaire = tpConducteur;
    EXPECT_FALSE(Build(options));
    EXPECT_TRUE(rows.empty());
}

TEST_F(AnomalyRowsFixture, AllOptionsOffFindsNothing) {
    TAnomalyOptions options;
    options.TypeProprietaire = tpVehicule;
    EXPECT_FALSE(Build(options));
    EXPECT_TRUE(rows.empty());
}

TEST_F(AnomalyRowsFixture, AnomalyOutsideThePeriodFoundButNotListed) {
    TAnomalyOptions options;
    options.TypeProprietaire = tpVehicule;
    options.withCoupuresCourant = true;
    EXPECT_TRUE(Build(options));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].TXT2.empty());
    // This period lies on the next day, 20:00 to 22:00, away from the cut at 11:00 to 12:00. The
    // result stays true while the list stays empty.
    EXPECT_TRUE(Build(options, {A(20) + 1, A(22) + 1}));
    EXPECT_TRUE(rows.empty());
}

}  // namespace
}  // namespace karvelon::test_ReadingRows
