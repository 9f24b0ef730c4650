// Decoding of generated driver, workshop, control and company card files into events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tacho/download/tests/zemLecture1BTestSupport.h"
#include "tacho/download/zemLecture1B.h"
#include "tacho/model/zemID1B.h"
#include "tacho/testing/EventScript.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_zemLecture1B {
namespace {

using decodetest::DecodeBytes;
using decodetest::EventsOf;
using testing::ActivityChange;
using testing::ByteVector;
using testing::CardDailyRecord;
using testing::CardFileContent;
using testing::CardKind;

// Decodes generated card files and checks the card information and the events that come out. A
// test adjusts a typical card's content or its built records, passes the bytes to Decode and
// filters the event list by type with EventsOf. The cases centre on what the decoder drops, moves
// or joins: daily activity records, cyclic buffers that have wrapped, short or unknown records and
// cut files. Dates are offsets from kDay, the first day of the typical card's activities.
const TDateTime kDay = EncodeDate(2006, 11, 28);

// A TDateTime counts days with the time as a fraction, so adding a whole number moves the date:
// At(-1, 23, 59) is one minute before kDay begins and At(1, 0, 0) is the midnight that ends it.
TDateTime At(int dayOffset, int hour, int minute) {
    return kDay + dayOffset + EncodeTime(hour, minute, 0);
}

// The arguments are reordered for ActivityChange, which takes slot, crew and the not-inserted flag
// first. Activity 0 is rest, 1 availability, 2 work and 3 driving; the minute counts from
// midnight, so Change(3, 360) is driving from 06:00.
std::uint16_t Change(int activity, int minute, bool notInserted = false, bool crew = false,
                     int slot = 0) {
    return ActivityChange(slot, crew, notInserted, activity, minute);
}

// A driver card whose activity buffer holds the given daily records only.
CardFileContent DriverWithDays(std::vector<CardDailyRecord> days) {
    CardFileContent contenu = testing::TypicalCardContent(CardKind::Driver);
    // Only the daily records are replaced. Vehicles, places, events and conditions stay those of
    // the typical card, and some tests count them to see that decoding went on.
    contenu.activity.days = std::move(days);
    return contenu;
}

CardDailyRecord Day(TDateTime date, std::vector<std::uint16_t> changes) {
    CardDailyRecord day;
    day.date = date;
    day.changes = std::move(changes);
    return day;
}

// The decoder owns the events, and info owns the object that card points into, so pointers taken
// from either are good only while this struct lives. Moving the struct keeps card valid, because
// the object itself stays where it is. card is null when no card information was decoded.
struct DecodedCard {
    std::unique_ptr<TZEMLecture1B> decoder;
    std::unique_ptr<TsourceSpecificInfo> info;
    TsourceSpecificInfoCarte1B* card = nullptr;
    TEventList& Events() { return decoder->GetEvents(); }
};

DecodedCard Decode(const ByteVector& bytes, bool check = false) {
    DecodedCard result;
    result.decoder = DecodeBytes(bytes, check);
    // Takes the card information out of the decoder into result.info; asking the decoder for it
    // again gives null, as the identification test checks.
    result.card = decodetest::CardInfo(*result.decoder, result.info);
    return result;
}

DecodedCard Decode(const CardFileContent& contenu) { return Decode(testing::MakeCardFile(contenu).Build()); }

testing::CardFileBuilder TypicalBuilder(CardKind kind) {
    return testing::MakeCardFile(testing::TypicalCardContent(kind));
}

ByteVector TypicalFile(CardKind kind) { return TypicalBuilder(kind).Build(); }

// ---- a typical driver card ----

TEST(Lecture1BCard, DriverCardIdentificationData) {
    DecodedCard d = Decode(testing::TypicalCardContent(CardKind::Driver));
    ASSERT_NE(d.card, nullptr);
    EXPECT_EQ(d.decoder->CardType(), 1);
    EXPECT_EQ(d.card->typeOfTachographCardId, "01");
    EXPECT_EQ(d.card->cardExtendedSerialNumber, "000012340B060102");
    EXPECT_EQ(d.card->cardApprovalNumber, "e1-0001");
    EXPECT_EQ(d.card->cardPersonaliserID, "A1");
    EXPECT_EQ(d.card->icIdentifier, 0x0102);
    EXPECT_EQ(d.card->icSerialNumber, "01020304");
    EXPECT_EQ(d.card->icManufacturingReferences, "0A0B0C0D");
    EXPECT_EQ(d.card->cardStructureVersion, 0x0100);
    EXPECT_EQ(d.card->noOfEventsPerType, 2);
    EXPECT_EQ(d.card->noOfCardPlaceRecord, 6);
    EXPECT_EQ(d.card->cardIssuingMemberState, 0x11);
    EXPECT_EQ(d.card->cardNumber, "1000000123456700");
    EXPECT_EQ(d.card->cardIssuingAuthorityName, "PREFECTURE DE TEST");
    EXPECT_EQ(d.card->cardValidityBegin, EncodeDate(2005, 1, 10));
    EXPECT_EQ(d.card->cardExpiryDate, EncodeDate(2010, 1, 9));
    EXPECT_EQ(d.card->holderSurname, "DUPONT");
    EXPECT_EQ(d.card->holderFirstNames, "JEAN");
    EXPECT_EQ(d.card->cardHolderBirthDate, EncodeDate(1970, 5, 17));
    EXPECT_EQ(d.card->cardHolderPreferredLanguage, "fr");
    EXPECT_EQ(d.card->drivingLicenceNumber, "LIC0000012345678");
    EXPECT_EQ(d.card->drivingLicenceIssuingNation, 0x11);
    // Read from EF 0x050E, so it stays 0 when that EF is too short to hold a time.
    EXPECT_EQ(d.card->LastCardDownload, EncodeDateTime(2006, 12, 1, 15, 30));
    EXPECT_EQ(d.card->controlType, 0x80);
    EXPECT_EQ(d.card->controlTime, EncodeDateTime(2006, 11, 20, 10, 0));
    EXPECT_EQ(d.card->controlCardNumber, "K000000123456700");
    EXPECT_EQ(d.card->controlVehicleRegistrationNumber, "AB-123-CD");
    EXPECT_EQ(d.card->controlDownloadPeriodEnd, EncodeDate(2006, 11, 20));
    EXPECT_EQ(d.decoder->ExtractSourceSpecificInfo(), nullptr);  // handed over once
}

TEST(Lecture1BCard, DriverCardEvents) {
    // Declared before the decoder, so it outlives it; the activities keep a pointer to this
    // reading.
    TzemLecture lecture;
    auto decoder = DecodeBytes(TypicalFile(CardKind::Driver), false, &lecture);
    TEventList& events = decoder->GetEvents();

    const auto cardEvents = EventsOf<TEventCardEvent>(events);
    const auto cardFaults = EventsOf<TEventCardFault>(events);
    ASSERT_EQ(cardEvents.size(), 1u);
    ASSERT_EQ(cardFaults.size(), 1u);
    EXPECT_EQ(cardEvents[0]->EventFaultType, 0x03);
    EXPECT_EQ(cardEvents[0]->GetstartDateGMT(), At(0, 6, 0));
    EXPECT_EQ(cardEvents[0]->GetendDateGMT(), At(0, 6, 1));
    // One vehicle identity shared through the result list.
    ASSERT_NE(cardEvents[0]->GetEventVehicleRegistration(), nullptr);
    // The pointers are compared, not the plates: the event and the fault must refer to the same
    // vehicle object, not to two equal ones.
    const TID1BVehicule* vehicle = cardEvents[0]->GetEventVehicleRegistration();
    EXPECT_EQ(vehicle, cardFaults[0]->GetEventVehicleRegistration());
    EXPECT_EQ(vehicle->VehicleRegistrationNumber(), "AB-123-CD");

    // Each day: the card-inserted rest at 00:00 does not open the record; four activities kept.
    const auto activites = EventsOf<TEventActivite>(events);
    // Three days of four activities. Index 3 is the rest that closes the first day and index 11
    // the one that starts at 17:00 on the third.
    ASSERT_EQ(activites.size(), 12u);
    EXPECT_EQ(activites[0]->GetstartDateGMT(), At(0, 6, 0));
    EXPECT_EQ(activites[0]->GetTypeActivite(), atConduite);
    // 1 stands for card inserted, 2 for card withdrawn. With the card inserted ActiviteConnue
    // stays false; the daily record cases show when it becomes true.
    EXPECT_EQ(activites[0]->EtatCarte, 1);
    EXPECT_FALSE(activites[0]->ActiviteConnue);
    EXPECT_EQ(activites[0]->Lecture, &lecture);
    EXPECT_EQ(activites[3]->GetTypeActivite(), atRepos);
    EXPECT_EQ(activites[11]->GetstartDateGMT(), At(2, 17, 0));

    const auto vehicles = EventsOf<TEventVehicleUsed>(events);
    ASSERT_EQ(vehicles.size(), 1u);
    EXPECT_EQ(vehicles[0]->odometerBegin, 100000);
    EXPECT_EQ(vehicles[0]->odometerEnd, 100750);
    EXPECT_EQ(vehicles[0]->vuDataBlockCounter, 3);
    EXPECT_EQ(vehicles[0]->GetendDateGMT(), At(2, 17, 0));

    const auto places = EventsOf<TEventPlaceRecord>(events);
    ASSERT_EQ(places.size(), 2u);
    // The nation code 0x11 turned into decimal text.
    EXPECT_EQ(places[0]->country, "17");
    EXPECT_EQ(places[1]->entryType, etdEnd);
    EXPECT_EQ(places[1]->OdometerValue, 100750);

    const auto conditions = EventsOf<TEventSpecificCondition>(events);
    ASSERT_EQ(conditions.size(), 1u);
    EXPECT_EQ(conditions[0]->specificConditionType, 1);
    EXPECT_EQ(conditions[0]->OriginalOrder, 0);
    EXPECT_TRUE(decoder->SignatureTXT().empty());
}

// Result-list order: what the EFs add as they come, then the temporary lists (vehicles used).
TEST(Lecture1BCard, DriverCardGoldenDump) {
    CardFileContent contenu = testing::TypicalCardContent(CardKind::Driver);
    // One day keeps the dump to four activities. The other EFs are untouched, so their events
    // still fall on later days.
    contenu.activity.days.resize(1);
    DecodedCard d = Decode(contenu);
    // Times are relative to kDay and a number before the slash counts days, so 2/17:00 is 17:00
    // two days later. The order matters here: VehicleUsed comes last although it starts at 06:00
    // on the first day, since it waits in a temporary list until the walk ends.
    EXPECT_EQ(testing::DumpEvents(d.Events(), kDay),
              "CardEvent 06:00 06:01 - - - type=3\n"
              "CardFault 1/12:00 1/12:05 - - - type=53\n"
              "Activite 06:00 - C 1 0\n"
              "Activite 10:00 - T 1 0\n"
              "Activite 11:00 - C 1 0\n"
              "Activite 17:00 - R 1 0\n"
              "PlaceRecord 06:00 - - - - odo=100000 type=begin\n"
              "PlaceRecord 2/17:00 - - - - odo=100750 type=end\n"
              "SpecificCondition 1/20:00 - - - - type=1\n"
              "VehicleUsed 06:00 2/17:00 - - - odo=100000..100750 vrn=AB-123-CD\n");
}

// ---- daily records ----

struct DayCase {
    // Also becomes the last part of the test's name, so it must be unique among the cases and hold
    // only letters, digits and underscores.
    const char* name;
    // Words in the order they are stored in the record. Some cases put a late minute first or
    // minute 0 last on purpose, as that order is what makes the decoder move an activity to
    // another day.
    std::vector<std::uint16_t> changes;
    // Activities that start earlier are dropped, the limit itself is kept. With validity from
    // 08:00, changes at 06:00 and 07:00 vanish and the one at 09:00 stays, while a change at 08:00
    // exactly is kept.
    TDateTime validityBegin;  // 0: the typical card's
    // Expected kept activities: start, kind, card state, known.
    struct Kept {
        // The full date and not just the time, so that a move to the day before or after shows up.
        TDateTime start;
        TActiviteType kind;
        // 1 with the card inserted, 2 with it withdrawn.
        int etat;
        // True in the cases where the card is withdrawn and the crew flag is set as well; that
        // flag then says that the activity is known.
        bool connue;
    };
    std::vector<Kept> kept;  // the day before's included
    // The state at the end of this day decides whether a rest at 00:00 is a mere repeat. After an
    // inserted rest at 20:00 an inserted rest at midnight is dropped, but after a crew rest at
    // 20:00 it is kept, since the crew flag has changed.
    std::vector<std::uint16_t> before;  // changes of the day before; none when empty
};

class Lecture1BDailyRecord : public ::testing::TestWithParam<DayCase> {};

TEST_P(Lecture1BDailyRecord, KeepsAndFixes) {
    const DayCase& c = GetParam();
    std::vector<CardDailyRecord> days;
    // The day before goes in first because daily records are stored oldest first. Without one the
    // decoder has no earlier state to compare the midnight rest with.
    if (!c.before.empty()) days.push_back(Day(kDay - 1, c.before));
    days.push_back(Day(kDay, c.changes));
    CardFileContent contenu = DriverWithDays(days);
    if (c.validityBegin != 0) contenu.validityBegin = c.validityBegin;
    DecodedCard d = Decode(contenu);
    const auto activites = EventsOf<TEventActivite>(d.Events());
    // ASSERT and not EXPECT: the loop below indexes both lists by the same number and would run
    // past the shorter one.
    ASSERT_EQ(activites.size(), c.kept.size());
    for (std::size_t i = 0; i < c.kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(CompareDateTime(activites[i]->GetstartDateGMT(), c.kept[i].start), 0);
        EXPECT_EQ(activites[i]->GetTypeActivite(), c.kept[i].kind);
        // The original type must equal the corrected one, not the raw bits of the word: in
        // WithdrawnWords the 06:00 word carries activity 1, yet both fields expect rest.
        EXPECT_EQ(activites[i]->TypeActiviteOrigine, c.kept[i].kind);
        EXPECT_EQ(activites[i]->EtatCarte, c.kept[i].etat);
        EXPECT_EQ(activites[i]->ActiviteConnue, c.kept[i].connue);
    }
}

// Minute 0 after 12:00 cannot belong to the same day, so MidnightWorkMovesToNextDay expects 00:00
// of the next one. In LateDrivingMovesOneDayBack 1439 comes before 360, so 23:59 goes to the day
// before; a lone withdrawn change at 23:59 goes back too. The raw words 0x2800 and 0x6800 both
// mean card withdrawn with activity 1 and differ only in the crew bit, 0x4000: without it the
// activity is unknown and becomes rest, with it availability is kept and marked as known.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lecture1BDailyRecord,
    ::testing::Values(
        DayCase{"LeadingWithdrawnRestDropped",
                {Change(0, 0, true), Change(3, 360)},
                0,
                {{At(0, 6, 0), atConduite, 1, false}}, {}},
        DayCase{"SingleInsertedRestKeepsNothing", {Change(0, 0)}, 0, {}, {}},
        DayCase{"CrewRestOpens",
                {Change(0, 0, false, true), Change(3, 60, false, true)},
                0,
                {{At(0, 0, 0), atRepos, 1, false}, {At(0, 1, 0), atConduite, 1, false}}, {}},
        DayCase{"BeforeValidityDropped",
                {Change(3, 360), Change(2, 420), Change(3, 540)},
                At(0, 8, 0),
                {{At(0, 9, 0), atConduite, 1, false}}, {}},
        DayCase{"AtValidityBeginKept",
                {Change(3, 360), Change(2, 480), Change(3, 540)},
                At(0, 8, 0),
                {{At(0, 8, 0), atTravail, 1, false}, {At(0, 9, 0), atConduite, 1, false}}, {}},
        // After a day ending with the card withdrawn, the midnight repeat of that rest is
        // dropped and the rest with the card inserted at 05:00 is kept.
        DayCase{"InsertedRestAfterAWithdrawnDayKept",
                {Change(0, 0, true), Change(0, 300), Change(2, 360)},
                0,
                {{At(-1, 8, 0), atConduite, 1, false},
                 {At(-1, 18, 0), atRepos, 2, false},
                 {At(0, 5, 0), atRepos, 1, false},
                 {At(0, 6, 0), atTravail, 1, false}},
                {Change(3, 480), Change(0, 1080, true)}},
        // And the other way round: the withdrawal at 02:00 after a day ending with the card
        // inserted is kept, not the midnight repeat.
        DayCase{"WithdrawnRestAfterAnInsertedDayKept",
                {Change(0, 0), Change(0, 120, true), Change(3, 360)},
                0,
                {{At(-1, 8, 0), atConduite, 1, false},
                 {At(-1, 20, 0), atRepos, 1, false},
                 {At(0, 2, 0), atRepos, 2, false},
                 {At(0, 6, 0), atConduite, 1, false}},
                {Change(3, 480), Change(0, 1200)}},
        // A change of the crew flag is news as well: the single rest at 00:00 after a crew rest.
        DayCase{"CrewFlagChangeKept",
                {Change(0, 0), Change(3, 360)},
                0,
                {{At(-1, 8, 0), atConduite, 1, false},
                 {At(-1, 20, 0), atRepos, 1, false},
                 {At(0, 0, 0), atRepos, 1, false},
                 {At(0, 6, 0), atConduite, 1, false}},
                {Change(3, 480), Change(0, 1200, false, true)}},
        DayCase{"MidnightWorkMovesToNextDay",
                {Change(3, 480), Change(0, 720), Change(2, 0)},
                0,
                {{At(0, 8, 0), atConduite, 1, false},
                 {At(0, 12, 0), atRepos, 1, false},
                 {At(1, 0, 0), atTravail, 1, false}}, {}},
        DayCase{"LateDrivingMovesOneDayBack",
                {Change(3, 1439), Change(0, 360), Change(2, 540)},
                0,
                {{At(-1, 23, 59), atConduite, 1, false},
                 {At(0, 6, 0), atRepos, 1, false},
                 {At(0, 9, 0), atTravail, 1, false}}, {}},
        DayCase{"SingleWithdrawnAt2359MovesBack",
                {Change(1, 1439, true, true)},
                0,
                {{At(-1, 23, 59), atDispo, 2, true}}, {}},
        DayCase{"WithdrawnWords",
                {Change(3, 300), 0x2800 | 360, 0x6800 | 420},
                0,
                {{At(0, 5, 0), atConduite, 1, false},
                 {At(0, 6, 0), atRepos, 2, false},
                 {At(0, 7, 0), atDispo, 2, true}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// TimeReal is an unsigned count of seconds: a record dated after 2038-01-19 keeps its activities.
TEST(Lecture1BCard, DailyRecordsAfter2038KeepTheirActivities) {
    // By this date the seconds since 1970 have passed 2^31. Read as a signed number they would
    // give a date in 1903, before the card's validity, and both activities would be dropped.
    const TDateTime day = EncodeDate(2039, 3, 1);
    DecodedCard d = Decode(DriverWithDays({Day(day, {Change(3, 360), Change(0, 600)})}));
    const auto activites = EventsOf<TEventActivite>(d.Events());
    ASSERT_EQ(activites.size(), 2u);
    EXPECT_EQ(CompareDateTime(activites[0]->GetstartDateGMT(), day + EncodeTime(6, 0, 0)), 0);
    EXPECT_EQ(CompareDateTime(activites[1]->GetstartDateGMT(), day + EncodeTime(10, 0, 0)), 0);
}

TEST(Lecture1BCard, CoDriverSlotIsCrew) {
    // The crew flag is false and only the slot is 1, so Equipage must come from the slot.
    DecodedCard d = Decode(DriverWithDays({Day(kDay, {Change(3, 60, false, false, 1)})}));
    const auto activites = EventsOf<TEventActivite>(d.Events());
    ASSERT_EQ(activites.size(), 1u);
    EXPECT_EQ(activites[0]->Slot, 1);
    EXPECT_TRUE(activites[0]->Equipage);
}

TEST(Lecture1BCard, CyclicBufferReadAcrossItsEnd) {
    // Two records; the second starts 3 bytes before the end of the buffer and wraps.
    CardDailyRecord first = Day(kDay, {Change(3, 60), Change(0, 120)});        // 16 bytes
    CardDailyRecord second = Day(kDay + 1, {Change(2, 300), Change(0, 400)});  // 16 bytes
    CardFileContent contenu = DriverWithDays({first, second});
    contenu.activity.structureLength = 40;
    // 21 + 16 is 37, and 40 - 37 leaves 3 bytes before the end. The second record's own length
    // field, its bytes 2 and 3, is therefore split between offsets 39 and 0, so even the header
    // has to be read across the wrap.
    contenu.activity.oldestOffset = 21;  // first at 21..36, second at 37..39 then 0..12
    DecodedCard d = Decode(contenu);
    const auto activites = EventsOf<TEventActivite>(d.Events());
    ASSERT_EQ(activites.size(), 4u);
    EXPECT_EQ(activites[2]->GetstartDateGMT(), At(1, 5, 0));
    EXPECT_EQ(activites[2]->GetTypeActivite(), atTravail);
    // 400 minutes are 6 hours 40; these bytes lie wholly after the wrap.
    EXPECT_EQ(activites[3]->GetstartDateGMT(), At(1, 6, 40));
}

TEST(Lecture1BCard, OldestEqualsNewestDecodesOneRecord) {
    // With a single record the oldest and newest pointers are equal. That must mean one record to
    // read, neither an empty buffer nor a full round through it.
    DecodedCard d = Decode(DriverWithDays({Day(kDay, {Change(3, 60), Change(0, 120)})}));
    EXPECT_EQ(EventsOf<TEventActivite>(d.Events()).size(), 2u);
}

TEST(Lecture1BCard, ActivityLengthZeroYieldsNoActivity) {
    CardFileContent contenu = DriverWithDays({});
    testing::CardFileBuilder builder = testing::MakeCardFile(contenu);
    // Application identification with an activity structure length of 0.
    ByteVector& app = builder.FindEF(0x0501)->bytes;
    // Bytes 5 and 6 hold the length, high byte first, after the card type, the structure version
    // and the two record counts.
    app[5] = 0;
    app[6] = 0;
    DecodedCard d = Decode(builder.Build());
    EXPECT_TRUE(EventsOf<TEventActivite>(d.Events()).empty());
    // The vehicle of the typical card is still found, so an empty activity buffer does not stop
    // the decoding of the EFs that follow.
    EXPECT_EQ(EventsOf<TEventVehicleUsed>(d.Events()).size(), 1u);
}

// ---- events, vehicles, places ----

TEST(Lecture1BCard, EventBeginTimesBeforeJanuaryThirdAreSkipped) {
    CardFileContent contenu = testing::TypicalCardContent(CardKind::Driver);
    // The begin time alone decides: X1 starts exactly on January 3 and is kept, X2 starts on
    // January 2 and is skipped although it ends on January 4. The third is an unused record with
    // zero times.
    contenu.events = {{0, 1, EncodeDate(1970, 1, 3), EncodeDate(1970, 1, 3) + kOneHour, 0x11, "X1"},
                   {1, 2, EncodeDate(1970, 1, 2), EncodeDate(1970, 1, 4), 0x11, "X2"},
                   {2, 3, 0, 0, 0, ""}};
    DecodedCard d = Decode(contenu);
    const auto events = EventsOf<TEventCardEvent>(d.Events());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->EventFaultType, 1);
}

TEST(Lecture1BCard, VehiclesUsedFilterAndJoinAtMidnight) {
    CardFileContent contenu = testing::TypicalCardContent(CardKind::Driver);
    // The first two use the same vehicle and meet at midnight with the same odometer value, 1200,
    // so they belong together. The third has no duration and the fourth is an unused record; both
    // are left out.
    contenu.vehicles = {
        {1000, 1200, At(0, 18, 30), At(0, 23, 59), 0x11, "AB-123-CD", 1},
        {1200, 1300, At(1, 0, 0), At(1, 7, 0), 0x11, "AB-123-CD", 2},
        {5000, 5000, At(1, 8, 0), At(1, 8, 0), 0x11, "ZZ-999-ZZ", 3},  // first use = last use
        {0, 0, 0, 0, 0, "", 0},
    };
    DecodedCard d = Decode(contenu);
    const auto vehicles = EventsOf<TEventVehicleUsed>(d.Events());
    ASSERT_EQ(vehicles.size(), 2u);
    // Joining moves the end from 23:59 to 00:00 of the next day, which closes the one-minute gap.
    // The two uses stay separate events.
    EXPECT_EQ(vehicles[0]->GetendDateGMT(), At(1, 0, 0));
    EXPECT_EQ(vehicles[1]->GetstartDateGMT(), At(1, 0, 0));
    EXPECT_EQ(vehicles[1]->GetendDateGMT(), At(1, 7, 0));
}

TEST(Lecture1BCard, VehiclesNotJoinedWhenOdometersDiffer) {
    CardFileContent contenu = testing::TypicalCardContent(CardKind::Driver);
    // 1200 at the end of the day and 1250 at the start of the next: the vehicle moved in between,
    // so the gap must stay open.
    contenu.vehicles = {{1000, 1200, At(0, 18, 30), At(0, 23, 59), 0x11, "AB-123-CD", 1},
                     {1250, 1300, At(1, 0, 0), At(1, 7, 0), 0x11, "AB-123-CD", 2}};
    DecodedCard d = Decode(contenu);
    const auto vehicles = EventsOf<TEventVehicleUsed>(d.Events());
    ASSERT_EQ(vehicles.size(), 2u);
    EXPECT_EQ(vehicles[0]->GetendDateGMT(), At(0, 23, 59));
}

// Mended: once the cyclic place buffer has wrapped, the places after the newest one are the
// oldest ones and are read too, oldest first.
TEST(Lecture1BCard, PlacesOfAWrappedBufferAllReadInOrder) {
    CardFileContent contenu = testing::TypicalCardContent(CardKind::Driver);
    contenu.placeRecords = 6;
    contenu.places.clear();
    // Eight places go into six slots, so numbers 6 and 7 overwrite slots 0 and 1. Reading oldest
    // first then takes slots 2, 3, 4, 5, 0 and 1, which hold the places 2 to 7.
    for (int i = 0; i < 8; ++i)
        contenu.places.push_back({At(0, 6 + i, 0), static_cast<std::uint8_t>(i % 2), 0x11, 0,
                               static_cast<std::uint32_t>(1000 + i)});
    DecodedCard d = Decode(contenu);  // places 2..7 remain; the newest pointer is 1
    const auto places = EventsOf<TEventPlaceRecord>(d.Events());
    ASSERT_EQ(places.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // The odometer value identifies the place: 1000 + i was written, and the first two are
        // gone, so the list starts at 1002 and 08:00.
        EXPECT_EQ(places[static_cast<std::size_t>(i)]->OdometerValue, 1002 + i);
        EXPECT_EQ(places[static_cast<std::size_t>(i)]->GetstartDateGMT(), At(0, 8 + i, 0));
    }
}

TEST(Lecture1BCard, PlacesPointerFourWithEightRecordsReadsEveryUsedRecord) {
    CardFileContent contenu = testing::TypicalCardContent(CardKind::Driver);
    contenu.placeRecords = 8;
    // Starting at slot 5 puts the newest place in slot 4, in the middle of a full buffer. Stopping
    // at the pointer would find only the five places in slots 0 to 4.
    contenu.placesOldestSlot = 5;
    contenu.places.clear();
    for (int i = 0; i < 8; ++i)
        contenu.places.push_back({At(0, 6 + i, 0), 0, 0x11, 0, static_cast<std::uint32_t>(i)});
    DecodedCard d = Decode(contenu);  // slots 5,6,7,0,..,4: newest pointer 4
    EXPECT_EQ(EventsOf<TEventPlaceRecord>(d.Events()).size(), 8u);
}

TEST(Lecture1BCard, CardDownloadOfThreeBytesIsSkipped) {
    testing::CardFileBuilder builder = TypicalBuilder(CardKind::Driver);
    // A time takes four bytes, so three cannot be read as one. The EF is passed over and the walk
    // goes on: the activities further on are all there.
    builder.FindEF(0x050E)->bytes = {0x45, 0x6F, 0x12};
    DecodedCard d = Decode(builder.Build());
    EXPECT_EQ(d.card->LastCardDownload, 0);
    EXPECT_EQ(EventsOf<TEventActivite>(d.Events()).size(), 12u);
}

TEST(Lecture1BCard, Latin1TextsBecomeUtf8) {
    CardFileContent contenu = testing::TypicalCardContent(CardKind::Driver);
    // Latin-1 0xC9 is code point U+00C9, which UTF-8 writes in two bytes: 0xC0 + 3 and 0x80 + 9,
    // that is 0xC3 0x89.
    contenu.surname = "DUPR\xC9";
    DecodedCard d = Decode(contenu);
    EXPECT_EQ(d.card->holderSurname, "DUPR\xC3\x89");
}

TEST(Lecture1BCard, ImpossibleBirthDateDoesNotRaise) {
    CardFileContent contenu = testing::TypicalCardContent(CardKind::Driver);
    // February 31 passes as three digit groups but is no date. The field becomes 0, and the
    // language stored right after it is still read, so the reading position is not lost.
    contenu.birthDate = {1970, 2, 31};
    DecodedCard d = Decode(contenu);
    EXPECT_EQ(d.card->cardHolderBirthDate, 0);
    EXPECT_EQ(d.card->cardHolderPreferredLanguage, "fr");
    EXPECT_EQ(EventsOf<TEventActivite>(d.Events()).size(), 12u);
}

// ---- workshop, control and company cards (mended record boundaries) ----

TEST(Lecture1BCard, WorkshopCardDecodesPastItsShortRecords) {
    CardFileContent contenu = testing::TypicalCardContent(CardKind::Workshop);
    contenu.specificConditions = {{At(0, 20, 0), 1}, {At(1, 5, 0), 2}};
    testing::CardFileBuilder builder = testing::MakeCardFile(contenu);
    // The 10-byte conditions EF before the events, the 2-byte 0x0509 before the identification.
    builder.MoveBefore(0x0522, 0x0502);
    // Both short records now stand ahead of data checked below. If the decoder stepped over them
    // by a wrong length, the card number, the events and the activities would be lost or garbled.
    builder.MoveBefore(0x0509, 0x0520);
    DecodedCard d = Decode(builder.Build());
    EXPECT_EQ(d.decoder->CardType(), 2);
    EXPECT_EQ(d.card->LastCardDownload, 0);  // 0x0509 holds a calibration count, not a time
    EXPECT_EQ(d.card->cardNumber, "W000000123456700");
    EXPECT_EQ(d.card->workshopName, "GARAGE TEST");
    EXPECT_EQ(d.card->holderSurname, "DUPONT");
    EXPECT_EQ(d.card->noOfCalibrationRecord, 2);
    const auto conditions = EventsOf<TEventSpecificCondition>(d.Events());
    ASSERT_EQ(conditions.size(), 2u);
    // OriginalOrder is the position within the EF, counted from 0.
    EXPECT_EQ(conditions[1]->OriginalOrder, 1);
    EXPECT_EQ(conditions[1]->specificConditionType, 2);
    // 0x050A and 0x050B are passed over; what follows them is decoded.
    EXPECT_EQ(EventsOf<TEventCardEvent>(d.Events()).size(), 1u);
    EXPECT_EQ(EventsOf<TEventActivite>(d.Events()).size(), 12u);
    EXPECT_EQ(EventsOf<TEventVehicleUsed>(d.Events()).size(), 1u);
}

TEST(Lecture1BCard, ControlCardRecordsAllReadIncludingNewestAndWrapped) {
    CardFileContent contenu = testing::TypicalCardContent(CardKind::Control);
    contenu.controlActivityRecords = 4;
    // Three records from slot 2 fill slots 2, 3 and 0 and leave slot 1 unused. The decoder has to
    // go round the end, include the newest record and skip the empty one.
    contenu.activityRecordsOldestSlot = 2;
    contenu.activityRecords.clear();
    // The type is a set of bits: 0x80 card download, 0x40 VU download, 0x20 printing and 0x10
    // display. 0x30 sets the last two together, which the third record checks.
    const std::uint8_t types[] = {0x80, 0x40, 0x30};
    for (int i = 0; i < 3; ++i) {
        testing::CardActivityRecord46 record;
        record.type = types[i];
        record.time = At(i, 9, 0);
        record.cardNumber = "100000012345670" + std::to_string(i);
        record.registration = "AB-123-CD";
        record.periodBegin = At(i - 20, 0, 0);
        record.periodEnd = At(i, 9, 0);
        contenu.activityRecords.push_back(record);
    }
    DecodedCard d = Decode(contenu);  // slots 2, 3, 0; newest pointer 0
    EXPECT_EQ(d.card->noOfControlActivityRecords, 4);
    const auto records = EventsOf<TEventZEMControlActivityRecord>(d.Events());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->GetstartDateGMT(), At(0, 9, 0));
    EXPECT_TRUE(records[0]->CardDownloading);
    EXPECT_TRUE(records[1]->VuDownloading);
    EXPECT_TRUE(records[2]->Printing);
    EXPECT_TRUE(records[2]->Display);
    EXPECT_FALSE(records[2]->CardDownloading);
    EXPECT_EQ(records[2]->CardNumber, "1000000123456702");
    EXPECT_EQ(records[2]->VehicleRegistrationNumber, "AB-123-CD");
    // The third record has i = 2, and 2 - 20 gives day -18.
    EXPECT_EQ(records[2]->DownloadPeriodBegin, At(-18, 0, 0));
    EXPECT_EQ(records[2]->GetendDateGMT(), At(2, 9, 0));
}

TEST(Lecture1BCard, CompanyCardRecordKinds) {
    CardFileContent contenu = testing::TypicalCardContent(CardKind::Company);
    contenu.activityRecords.clear();
    // Here the type is a plain number and not a set of bits: 3 means lock-in and 4 lock-out, so 3
    // must not be read as 1 and 2 together.
    for (int type = 1; type <= 4; ++type) {
        testing::CardActivityRecord46 record;
        record.type = static_cast<std::uint8_t>(type);
        record.time = At(type, 9, 0);
        record.cardNumber = "C000000123456700";
        contenu.activityRecords.push_back(record);
    }
    DecodedCard d = Decode(contenu);  // the identification EF (139 bytes) comes first
    EXPECT_EQ(d.card->cardNumber, "C000000123456700");
    const auto records = EventsOf<TEventZEMCompanyActivityRecord>(d.Events());
    ASSERT_EQ(records.size(), 4u);
    EXPECT_TRUE(records[0]->CardDownloading);
    EXPECT_TRUE(records[1]->VuDownloading);
    EXPECT_TRUE(records[2]->VuLockIn);
    EXPECT_TRUE(records[3]->VuLockOut);
    EXPECT_FALSE(records[3]->VuLockIn);
}

// ---- dispatch and damage ----

TEST(Lecture1BCard, TooShortDataDecodesNothing) {
    // A card record header takes five bytes, two for the tag, one for the appendix and two for the
    // length. Four bytes cannot hold one, so neither events nor card information are made.
    DecodedCard d = Decode(ByteVector{0x00, 0x02, 0x00, 0x00});
    EXPECT_EQ(d.decoder->GetEvents().GetCount(), 0);
    EXPECT_EQ(d.info, nullptr);
}

TEST(Lecture1BCard, CardDataBehindTheCardDownloadTag) {
    const ByteVector file = TypicalFile(CardKind::Driver);
    // The card records are the same, only preceded by a tag; the decoder must find their start and
    // give the same result as for the bare file.
    DecodedCard d = Decode(testing::WithCardDownloadTag(file));
    ASSERT_NE(d.card, nullptr);
    EXPECT_EQ(d.card->cardNumber, "1000000123456700");
    EXPECT_EQ(EventsOf<TEventActivite>(d.Events()).size(), 12u);
}

TEST(Lecture1BCard, UnknownTagStopsKeepingWhatWasDecoded) {
    testing::CardFileBuilder builder = TypicalBuilder(CardKind::Driver);
    // Placed after 0x0504 and 0x0505 but before the places in 0x0506, so the expectations below
    // show three different fates: delivered, dropped and not reached.
    builder.InsertBefore(0x0506, {0x0599, 0, {1, 2, 3}, std::nullopt});
    DecodedCard d = Decode(builder.Build(), true);
    EXPECT_EQ(EventsOf<TEventActivite>(d.Events()).size(), 12u);
    // The vehicle EF was already decoded, but its events are handed to the result list only when
    // the walk ends normally. The same holds for the signature report, which stays empty although
    // the check was asked for.
    EXPECT_TRUE(EventsOf<TEventVehicleUsed>(d.Events()).empty());  // temporary list dropped
    EXPECT_TRUE(EventsOf<TEventPlaceRecord>(d.Events()).empty());
    EXPECT_TRUE(d.decoder->SignatureTXT().empty());
}

TEST(Lecture1BCard, RecordRunningPastTheEndStops) {
    const ByteVector file = TypicalFile(CardKind::Driver);
    // The lengths cut the file after the first header, early on, in the middle and one byte short.
    // Even the last gives no report, as one incomplete record is enough. The casts give the list a
    // single type, which the loop needs.
    for (std::size_t keep : {std::size_t{5}, std::size_t{300}, file.size() / 2, file.size() - 1}) {
        SCOPED_TRACE(keep);
        DecodedCard d = Decode(testing::Truncated(file, keep), true);
        EXPECT_TRUE(d.decoder->SignatureTXT().empty());
    }
}

TEST(Lecture1BCard, ZeroHeaderEndsTheWalk) {
    const ByteVector file = TypicalFile(CardKind::Driver);
    // Zero padding reads as a header with tag 0. Unlike an unknown tag it counts as a normal end,
    // which the vehicle shows: it gets from the temporary list into the result.
    DecodedCard d = Decode(testing::Padded(file, 64));
    EXPECT_EQ(EventsOf<TEventVehicleUsed>(d.Events()).size(), 1u);
}

TEST(Lecture1BCard, SecondDecodingReplacesTheInformation) {
    TZEMLecture1B decoder;
    decoder.Decode(TypicalFile(CardKind::Driver), false);
    // Taken before the second decoding, because events add up in the same list: the company card
    // adds two to those of the driver card. The card information is replaced instead.
    const int first = decoder.GetEvents().GetCount();
    decoder.Decode(TypicalFile(CardKind::Company), false);
    auto info = decoder.ExtractSourceSpecificInfo();
    auto* card = dynamic_cast<TsourceSpecificInfoCarte1B*>(info.get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->typeOfTachographCardId, "04");
    EXPECT_EQ(decoder.GetEvents().GetCount(), first + 2);  // events stay until moved
}

TEST(Lecture1BCard, EventsMoveIntoAReadingWithTheirIdentities) {
    TzemLecture lecture;
    {
        auto decoder = DecodeBytes(TypicalFile(CardKind::Driver), false, &lecture);
        lecture.Getevents().AddEventsFrom(decoder->GetEvents(), true, true);
        // The first call leaves the decoder's events in place, so this one adds them again and the
        // reading ends up with two vehicle events.
        lecture.Getevents().AddEventsFrom(decoder->GetEvents(), false, false);
    }
    // The decoder is destroyed by now. The events and the vehicle identity read through them must
    // therefore belong to the reading, not to the decoder's list.
    const auto vehicles = EventsOf<TEventVehicleUsed>(lecture.Getevents());
    ASSERT_EQ(vehicles.size(), 2u);
    EXPECT_EQ(vehicles[1]->GetID1Bvehicule()->VehicleRegistrationNumber(), "AB-123-CD");
}

}  // namespace
}  // namespace karvelon::test_zemLecture1B
