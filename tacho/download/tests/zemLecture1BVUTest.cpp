// Decoding of generated vehicle-unit transfers into events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tacho/download/tests/zemLecture1BTestSupport.h"
#include "tacho/download/zemLecture1B.h"
#include "tacho/model/zemID1B.h"
#include "tacho/testing/EventScript.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::test_zemLecture1BVU {
namespace {

using decodetest::DecodeBytes;
using decodetest::EventsOf;
using testing::ActivityChange;
using testing::ByteVector;
using testing::VuActivityDay;
using testing::VuCardIWRecord;
using testing::VuTransferContent;

// Builds vehicle-unit transfers in memory, decodes them and checks the events and block entries
// that come out. A test starts from the typical content or a list of days, changes the part it is
// about, turns it into bytes with Build or the transfer builder, and hands those to DecodeBytes.
// EventsOf then picks one event type out of the decoder's list, so the expected counts include
// what the typical content already holds. The events are read through raw pointers, so the decoder
// has to stay alive while they are checked. Dates are day offsets from kToday, the midnight before
// the download.
const TDateTime kDownload = EncodeDateTime(2006, 12, 1, 10, 0, 30);
const TDateTime kToday = EncodeDate(2006, 12, 1);
// 23:59:59 as a fraction of a day, added to a midnight to get the end of a day that the decoder
// closes itself.
constexpr double kLastSecond = 86399.0 / 86400.0;

// Whole days and the time fraction simply add up, as a TDateTime counts in days: At(-2, 6, 0) is
// 29 November 2006, 06:00.
TDateTime At(int dayOffset, int hour, int minute) {
    return kToday + dayOffset + EncodeTime(hour, minute, 0);
}

ByteVector Build(const VuTransferContent& contenu) { return testing::MakeVuTransfer(contenu).Build(); }

// Sets just the date and the midnight odometer and leaves the rest at the struct's defaults, so a
// test adds the records it needs and can count the resulting events exactly.
VuActivityDay EmptyDay(int dayOffset, std::uint32_t odometer) {
    VuActivityDay day;
    day.date = kToday + dayOffset;
    day.odometerAtMidnight = odometer;
    return day;
}

// A withdrawal of 0 means that the card is still in the slot. The card and its holder are not set
// here and keep the defaults of VuCardIWRecord.
VuCardIWRecord CardRecord(TDateTime insertion, TDateTime withdrawal, std::uint32_t odoIn,
                          std::uint32_t odoOut, std::uint8_t slot = 0) {
    VuCardIWRecord record;
    record.insertion = insertion;
    record.withdrawal = withdrawal;
    record.odometerAtInsertion = odoIn;
    record.odometerAtWithdrawal = odoOut;
    record.slot = slot;
    return record;
}

// A transfer of the given days without the typical content.
VuTransferContent SpecWithDays(std::vector<VuActivityDay> days) {
    // Replaces just the day list. The other parts stay as TypicalVuContent made them, so these
    // tests should count only event types that come from the days.
    VuTransferContent contenu = testing::TypicalVuContent(kDownload);
    contenu.days = std::move(days);
    return contenu;
}

std::string Dump(const std::vector<TeventVuCardIWRecord*>& records) {
    // The records still belong to the decoder's event list, so the scratch list must not delete
    // them when it goes out of scope.
    TEventList scratch(false);
    for (auto* record : records) scratch.Add(record);
    return testing::DumpEvents(scratch, kToday);
}

TEST(Lecture1BVU, TypicalTransfer) {
    // Declared before the decoder so that it is destroyed after it: the decoded activities keep a
    // pointer to this object.
    TzemLecture lecture;
    auto decoder = DecodeBytes(Build(testing::TypicalVuContent(kDownload)), false, &lecture);
    EXPECT_EQ(decoder->CardType(), TZEMLecture1B::kCardTypeVU);
    EXPECT_EQ(decoder->VIN(), "VF1ABCDEF12345678");
    EXPECT_EQ(decoder->DownloadDate(), kDownload);
    auto holder = decoder->ExtractSourceSpecificInfo();
    // The holder keeps ownership and vu merely borrows from it. The cast gives null for another
    // kind of source, and the assertion then stops the test before vu is used.
    auto* vu = dynamic_cast<TsourceSpecificInfoTachy*>(holder.get());
    ASSERT_NE(vu, nullptr);
    EXPECT_EQ(vu->vehicleIdentificationNumber, "VF1ABCDEF12345678");
    EXPECT_EQ(vu->vehicleRegistrationNation, 0x11);
    EXPECT_EQ(vu->vehicleRegistrationNumber, "AB-123-CD");
    EXPECT_EQ(vu->DateHeureDownload, kDownload);
    EXPECT_EQ(vu->downloadingTime, kDownload);
    EXPECT_EQ(vu->vuManufacturerName, "FABRICANT TEST");
    EXPECT_EQ(vu->vuManufacturerAddress, "3 AVENUE DES ESSAIS");
    EXPECT_EQ(vu->vuPartNumber, "1381.1234567890");
    EXPECT_EQ(vu->vuSerialNumber, "123456");
    EXPECT_EQ(vu->vuSoftwareVersion, "0301");
    // The installation date is held as text, and the expected value is the zero point of TimeReal,
    // which counts seconds from 1970.
    EXPECT_EQ(vu->vuSoftInstallationDate, "1970/01/01 00:00:00");
    EXPECT_EQ(vu->vuApprovalNumber, "e1-84");
    EXPECT_EQ(vu->sensorSerialNumber, "654321");
    EXPECT_EQ(vu->sensorApprovalNumber, "e1-85");

    TEventList& events = decoder->GetEvents();
    const auto odometers = EventsOf<TEventKilometrage>(events);
    ASSERT_EQ(odometers.size(), 2u);
    // One odometer event per day, in day order: index 0 is the day at offset -2 and index 1 the
    // day at offset -1.
    EXPECT_EQ(odometers[0]->GetstartDateGMT(), kToday - 2);
    EXPECT_EQ(odometers[1]->OdometerValue, 100400);

    // Every change is kept: five per day, the co-driver slot's withdrawn rest included.
    const auto activites = EventsOf<TEventActivite>(events);
    ASSERT_EQ(activites.size(), 10u);
    EXPECT_EQ(activites[0]->GetTypeActivite(), atRepos);
    EXPECT_EQ(activites[0]->Lecture, &lecture);
    EXPECT_EQ(activites[1]->GetstartDateGMT(), At(-2, 6, 0));
    EXPECT_EQ(activites[1]->GetTypeActivite(), atConduite);
    // Index 4 is the last of the first day's five changes, the one for the co-driver slot. It
    // stays in the list although its activity is marked as not known.
    EXPECT_EQ(activites[4]->Slot, 1);
    EXPECT_EQ(activites[4]->EtatCarte, 2);
    EXPECT_FALSE(activites[4]->ActiviteConnue);

    const auto records = EventsOf<TeventVuCardIWRecord>(events);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0]->IsTerminate);
    EXPECT_EQ(records[0]->holderSurname, "DUPONT");
    // Compares the pointers, not the card numbers: two records of the same card must refer to one
    // driver object.
    EXPECT_EQ(records[0]->GetID1BConducteur(), records[1]->GetID1BConducteur());  // shared
    EXPECT_EQ(records[0]->GetID1BConducteur()->CardNumberConducteur(), "1000000123456700");
    EXPECT_EQ(records[1]->vehicleOdometerValueAtWithdrawal, 100750);

    EXPECT_EQ(EventsOf<TEventPlaceRecord>(events).size(), 2u);
    const auto controls = EventsOf<TEventZEMVuControlActivityRecord>(events);
    ASSERT_EQ(controls.size(), 1u);
    EXPECT_TRUE(controls[0]->CardDownloading);
    EXPECT_TRUE(controls[0]->VuDownloading);
    EXPECT_FALSE(controls[0]->Printing);
    EXPECT_EQ(controls[0]->CardNumber, "K000000123456700");
    EXPECT_EQ(controls[0]->DownloadPeriodBegin, kToday - 2);

    const auto faults = EventsOf<TEventVuFault>(events);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0]->EventFaultType, 0x31);
    ASSERT_NE(faults[0]->CardNumberCodriverSlotEnd.get(), nullptr);
    const TID1BConducteur* codriverAtEnd = faults[0]->CardNumberCodriverSlotEnd.get();
    EXPECT_EQ(codriverAtEnd->CardNumberConducteur(), "1000000123456700");

    const auto calibrations = EventsOf<TEventVuCalibration>(events);
    ASSERT_EQ(calibrations.size(), 1u);
    EXPECT_EQ(calibrations[0]->GetstartDateGMT(), EncodeDate(2006, 1, 10));
    EXPECT_EQ(calibrations[0]->workshopName, "GARAGE TEST");
    EXPECT_EQ(calibrations[0]->workshopCardNumber, "W000000123456700");
    EXPECT_EQ(calibrations[0]->lTyreSize, "315/80 R 22.5");
    EXPECT_EQ(calibrations[0]->authorisedSpeed, 90);
    EXPECT_EQ(calibrations[0]->nextCalibrationTime, EncodeDate(2008, 1, 10));

    // 40 seconds at 72 km/h then 20 zeros: the zeros are dropped.
    const auto speeds = EventsOf<TEventVitesse>(events);
    ASSERT_EQ(speeds.size(), 1u);
    EXPECT_EQ(speeds[0]->GetNbSecondes(), 40);
    EXPECT_EQ(speeds[0]->GetstartDateGMT(), At(-1, 7, 0));
    EXPECT_EQ(speeds[0]->VitesseMax, 72);
}

// The registration is converted from its code page to UTF-8. In ISO 8859-7 the bytes C1 and C2 are
// the Greek capitals alpha and beta, which become CE 91 and CE 92, and the space comes out as an
// underscore.
TEST(Lecture1BVU, RegistrationReadWithItsCodePage) {
    VuTransferContent contenu = testing::TypicalVuContent(kDownload);
    contenu.overview.codePage = 7;  // ISO 8859-7
    // The space also ends the hex escape. A digit directly after C2 would be taken as part of the
    // escape.
    contenu.overview.registration = "\xC1\xC2 1234";
    auto decoder = DecodeBytes(Build(contenu));
    auto holder = decoder->ExtractSourceSpecificInfo();
    auto* vu = dynamic_cast<TsourceSpecificInfoTachy*>(holder.get());
    ASSERT_NE(vu, nullptr);
    EXPECT_EQ(vu->vehicleRegistrationNumber, "\xCE\x91\xCE\x92_1234");
}

TEST(Lecture1BVU, CircularStreamWrapsAtItsEnd) {
    TCircularStream stream({1, 2, 3, 4, 5});
    stream.SetPosition(3);
    // Bytes are joined with the highest first: 4 and 5 give 0x0405.
    EXPECT_EQ(stream.ReadCircularValue(2), 0x0405u);
    EXPECT_EQ(stream.Position(), 0u);  // the read ended exactly at the end
    stream.SetPosition(4);
    // Starts on the last byte and goes on at the front: 5, then 1 and 2, which leaves the position
    // at 2.
    EXPECT_EQ(stream.ReadCircularValue(3), 0x050102u);
    EXPECT_EQ(stream.Position(), 2u);
    // An outside position is reset, not reduced modulo the size: 9 modulo 5 would be 4 and would
    // read the value 5 instead of 1.
    stream.SetPosition(9);  // outside: back to the start
    EXPECT_EQ(stream.ReadCircularValue(1), 1u);
    TCircularStream empty({});
    // An empty stream has no byte to wrap to, so a read must return 0 instead of looping or
    // reading out of bounds.
    EXPECT_EQ(empty.ReadCircularValue(2), 0u);
}

// The same record stands in both days and is split at midnight into two events. The first runs
// from 20:00 to 23:59:59 and the second from 00:00 to 06:00. Both count as terminated because the
// withdrawal time is known.
TEST(Lecture1BVU, CardInsertedAcrossMidnightSeenInBothDays) {
    const VuCardIWRecord night = CardRecord(At(-2, 20, 0), At(-1, 6, 0), 5000, 5300);
    VuActivityDay day1 = EmptyDay(-2, 4800);
    VuActivityDay day2 = EmptyDay(-1, 5200);
    day1.cardRecords = {night};
    day2.cardRecords = {night};
    auto decoder = DecodeBytes(Build(SpecWithDays({day1, day2})));
    const auto records = EventsOf<TeventVuCardIWRecord>(decoder->GetEvents());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->GetstartDateGMT(), At(-2, 20, 0));
    // 86399/86400 has no exact binary form, so the end is checked with CompareDateTime and not by
    // plain equality.
    EXPECT_EQ(CompareDateTime(records[0]->GetendDateGMT(), kToday - 2 + kLastSecond), 0);
    EXPECT_TRUE(records[0]->IsTerminate);
    EXPECT_EQ(records[0]->vehicleOdometerValueAtInsertion, 5000);
    EXPECT_EQ(records[0]->vehicleOdometerValueAtWithdrawal, 4800);  // day 1's midnight odometer
    EXPECT_EQ(records[1]->GetstartDateGMT(), kToday - 1);
    EXPECT_EQ(records[1]->GetendDateGMT(), At(-1, 6, 0));
    EXPECT_TRUE(records[1]->IsTerminate);
    EXPECT_FALSE(records[1]->KmsAReprendre);
    // The second part starts with the value that closed the first, so the odometers join up: 5000
    // to 4800, then 4800 to 5300. Day 2's own midnight value of 5200 appears in neither part.
    EXPECT_EQ(records[1]->vehicleOdometerValueAtInsertion, 4800);  // taken over from day 1
    EXPECT_EQ(records[1]->vehicleOdometerValueAtWithdrawal, 5300);
    EXPECT_EQ(Dump(records),
              "VuCardIWRecord -2/20:00 -2/23:59:59 - - 0 odo=5000..4800 card=1000000123456700\n"
              "VuCardIWRecord -1/00:00 -1/06:00 - - 0 odo=4800..5300 card=1000000123456700\n");
}

// With no withdrawal time, both days give an event that ends at 23:59:59 and stays unterminated.
// The withdrawal odometer of 0 is no real reading.
TEST(Lecture1BVU, CardStillInsertedAtTheEnd) {
    const VuCardIWRecord open = CardRecord(At(-2, 20, 0), 0, 5000, 0, 1);
    VuActivityDay day1 = EmptyDay(-2, 4800);
    VuActivityDay day2 = EmptyDay(-1, 5200);
    day1.cardRecords = {open};
    day2.cardRecords = {open};
    auto decoder = DecodeBytes(Build(SpecWithDays({day1, day2})));
    const auto records = EventsOf<TeventVuCardIWRecord>(decoder->GetEvents());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[0]->IsTerminate);
    EXPECT_EQ(CompareDateTime(records[0]->GetendDateGMT(), kToday - 2 + kLastSecond), 0);
    EXPECT_FALSE(records[1]->IsTerminate);
    EXPECT_EQ(records[1]->GetstartDateGMT(), kToday - 1);  // next day of the slot starts at 00:00
    EXPECT_EQ(CompareDateTime(records[1]->GetendDateGMT(), kToday - 1 + kLastSecond), 0);
    EXPECT_EQ(records[1]->cardSlotNumber, 1);
}

TEST(Lecture1BVU, SameRecordInTwoDaysKeptOnce) {
    const VuCardIWRecord morning = CardRecord(At(-2, 6, 0), At(-2, 9, 0), 5000, 5100);
    VuActivityDay day1 = EmptyDay(-2, 4800);
    VuActivityDay day2 = EmptyDay(-1, 5200);
    day1.cardRecords = {morning};
    day2.cardRecords = {morning, CardRecord(0, 0, 1, 2)};  // inserted 1970, still in: dropped
    auto decoder = DecodeBytes(Build(SpecWithDays({day1, day2})));
    // One event has to cover both cases: the repeated morning record must not add a second, and
    // the record without times must not add any.
    EXPECT_EQ(EventsOf<TeventVuCardIWRecord>(decoder->GetEvents()).size(), 1u);
}

// A place repeated in the next day's list is merged with the first, while entries whose time is 0
// are dropped, both for places and for specific conditions.
TEST(Lecture1BVU, IdenticalPlacesOfDifferentDaysGiveOnePlace) {
    VuActivityDay day1 = EmptyDay(-2, 4800);
    VuActivityDay day2 = EmptyDay(-1, 5200);
    const testing::VuPlaceRecord place{{}, {At(-2, 6, 0), 0, 0x11, 3, 4900}};
    day1.places = {place, {{}, {0, 0, 0, 0, 0}}};
    day2.places = {place};
    day2.specificConditions = {{0, 1}, {At(-1, 8, 0), 3}};
    auto decoder = DecodeBytes(Build(SpecWithDays({day1, day2})));
    const auto places = EventsOf<TEventPlaceRecord>(decoder->GetEvents());
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0]->regionCode, 3);
    EXPECT_EQ(places[0]->OdometerValue, 4900);
    const auto conditions = EventsOf<TEventSpecificCondition>(decoder->GetEvents());
    ASSERT_EQ(conditions.size(), 1u);
    // The order is the index in the day's list, counted from 0 before empty entries are dropped,
    // so the second entry keeps 1 although it is the only one left.
    EXPECT_EQ(conditions[0]->OriginalOrder, 1);
    EXPECT_EQ(conditions[0]->specificConditionType, 3);
}

// Zeros are trimmed at the end of a block but kept inside it. The all-zero block gives no event,
// and the last block keeps its 60 seconds because second 59 is not zero.
TEST(Lecture1BVU, SpeedBlocks) {
    VuTransferContent contenu = testing::TypicalVuContent(kDownload);
    testing::VuSpeedBlock zeros;
    zeros.begin = At(-1, 8, 0);
    testing::VuSpeedBlock last;
    last.begin = At(-1, 9, 0);
    last.speeds[0] = 10;
    last.speeds[59] = 5;
    contenu.speed->push_back(zeros);
    contenu.speed->push_back(last);
    auto decoder = DecodeBytes(Build(contenu));
    const auto speeds = EventsOf<TEventVitesse>(decoder->GetEvents());
    // The typical block plus the last one, which is why the new block is at index 1.
    ASSERT_EQ(speeds.size(), 2u);
    EXPECT_EQ(speeds[1]->GetNbSecondes(), 60);
    EXPECT_EQ(speeds[1]->GetVitesse(1), 0);
}

// A new time with all bits set is no usable date, so the calibration has to start at its old time
// instead.
TEST(Lecture1BVU, CalibrationTimes) {
    VuTransferContent contenu = testing::TypicalVuContent(kDownload);
    testing::VuCalibration never;
    never.oldTime = EncodeDate(2005, 3, 1);
    never.newTime = 0;  // written below as the largest TimeReal
    contenu.technical->calibrations.push_back(never);
    ByteVector bytes = Build(contenu);
    // The new time of the last calibration: 12 bytes before its end, 8 before the next date.
    const std::size_t signature = 128;
    // The bytes just ahead of the signature are the new time and the next calibration date, 4
    // each, so stepping back 8 lands on the new time. This works because the technical block
    // closes the transfer, and it breaks if another block is put after it.
    const std::size_t newTime = bytes.size() - signature - 8;
    std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(newTime), 4, std::uint8_t{0xFF});
    auto decoder = DecodeBytes(bytes);
    const auto calibrations = EventsOf<TEventVuCalibration>(decoder->GetEvents());
    ASSERT_EQ(calibrations.size(), 2u);
    EXPECT_EQ(calibrations[1]->GetstartDateGMT(), EncodeDate(2005, 3, 1));
    EXPECT_EQ(calibrations[1]->oldTimeValue, EncodeDate(2005, 3, 1));
}

TEST(Lecture1BVU, CompanyLocksAndEvents) {
    VuTransferContent contenu = testing::TypicalVuContent(kDownload);
    // The lock begins a month before the download, well ahead of the days in the transfer, and
    // must still be kept.
    contenu.overview.companyLocks.push_back(
        {At(-30, 8, 0), At(-1, 18, 0), "TRANSPORTS TEST", "4 RUE DU FRET",
         {4, 0x11, "C000000123456700"}});
    testing::VuFaultEvent event;
    event.type = 0x05;
    event.begin = At(-1, 3, 0);
    event.end = At(-1, 3, 10);
    event.similarEvents = 4;
    contenu.eventsFaults->events.push_back(event);
    testing::VuOverSpeedingEvent over;
    over.begin = At(-1, 11, 0);
    over.end = At(-1, 11, 2);
    over.maxSpeed = 101;
    over.averageSpeed = 95;
    over.similarEvents = 2;
    contenu.eventsFaults->overSpeedingEvents.push_back(over);
    // A time adjustment gives no event that is checked here, but the decoder must step over its
    // exact length. Otherwise the block that follows would be read from the wrong position.
    contenu.eventsFaults->timeAdjustments.push_back({});
    auto decoder = DecodeBytes(Build(contenu));
    TEventList& events = decoder->GetEvents();
    const auto locks = EventsOf<TEventCompanyLock>(events);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0]->companyName, "TRANSPORTS TEST");
    EXPECT_EQ(locks[0]->companyAddress, "4 RUE DU FRET");
    EXPECT_EQ(locks[0]->companyCardNumber, "C000000123456700");
    EXPECT_EQ(locks[0]->cardIssuingMemberState, 0x11);
    EXPECT_EQ(locks[0]->GetendDateGMT(), At(-1, 18, 0));
    const auto vuEvents = EventsOf<TEventVuEvent>(events);
    // The overspeeding added above must not turn up here as well, since it has an event type of
    // its own.
    ASSERT_EQ(vuEvents.size(), 1u);
    EXPECT_EQ(vuEvents[0]->SimilarEventsNumber, 4);
    const auto overs = EventsOf<TEventOverSpeeding>(events);
    ASSERT_EQ(overs.size(), 1u);
    EXPECT_EQ(overs[0]->MaxSpeedValue, 101);
    EXPECT_EQ(overs[0]->AverageSpeedValue, 95);
    EXPECT_EQ(overs[0]->SimilarEventsNumber, 2);
    EXPECT_EQ(overs[0]->GetID1B()->CardNumberConducteur(), "1000000123456700");
    // The technical data after the skipped time adjustment is still read.
    EXPECT_EQ(EventsOf<TEventVuCalibration>(events).size(), 1u);
}

TEST(Lecture1BVU, UnknownTagsArePassedOver) {
    testing::VuTransferBuilder builder = testing::MakeVuTransfer(testing::TypicalVuContent(kDownload));
    // The blocks have to be changed before Build, which turns them into bytes.
    auto& blocks = builder.Blocks();
    blocks.insert(blocks.begin() + 1, {0x1234, {}, {}});
    // Goes directly behind the first inserted block, ahead of the days. The iterator is taken
    // afresh because the first insert may have moved the storage. One unknown block has no data
    // and the other has two bytes, so finding the days and the calibration shows that the decoder
    // got past both.
    blocks.insert(blocks.begin() + 2, {0x7606, {0x00, 0x02}, {}});
    auto decoder = DecodeBytes(builder.Build());
    EXPECT_EQ(EventsOf<TEventActivite>(decoder->GetEvents()).size(), 10u);
    EXPECT_EQ(EventsOf<TEventVuCalibration>(decoder->GetEvents()).size(), 1u);
}

// Needs no explicit check for exceptions, as one that escapes the decoder fails the test by
// itself.
TEST(Lecture1BVU, TruncatedTransfersNeverRaise) {
    testing::CertificateStateGuard certificates;
    const ByteVector bytes = Build(testing::TypicalVuContent(kDownload));
    // The step of 37 shares no factor with the 194-byte certificates or the 128-byte signatures,
    // so the cuts fall at varied places inside them. The shortest transfer keeps the tag and three
    // more bytes.
    for (std::size_t keep = 5; keep < bytes.size(); keep += 37) {
        SCOPED_TRACE(keep);
        auto decoder = DecodeBytes(testing::Truncated(bytes, keep), true);
        ASSERT_GT(decoder->EFList().GetCount(), 0u);
        // The overview's data normally starts at 390, so for a shorter transfer the position has
        // to be held back to the bytes that exist.
        EXPECT_LE(decoder->EFList().GetItem(0)->DataPosition, keep);
    }
}

// A count whose records are cut off by the end of the transfer yields no zero-filled records.
TEST(Lecture1BVU, CountsPastTheEndGiveNoPhantomRecords) {
    testing::VuTransferBuilder builder = testing::MakeVuTransfer(testing::TypicalVuContent(kDownload));
    auto& blocks = builder.Blocks();
    // Leaves just the overview, so the announced faults have nothing behind them that could be
    // read as records.
    blocks.erase(blocks.begin() + 1, blocks.end());
    blocks.push_back({0x7603, {200}, {}});  // 200 faults announced, none there
    auto decoder = DecodeBytes(builder.Build());
    EXPECT_TRUE(EventsOf<TEventVuFault>(decoder->GetEvents()).empty());
    const TEFFileLecture1B* block = decoder->EFList().FindByFID(0x7603);
    ASSERT_NE(block, nullptr);
    // The count byte itself is the whole data of the block. The length follows the bytes present,
    // not the 200 records announced.
    EXPECT_EQ(block->DataLength, 1u);
}

TEST(Lecture1BVU, BlockEntries) {
    auto decoder = DecodeBytes(Build(testing::TypicalVuContent(kDownload)));
    const TEFFileList& list = decoder->EFList();
    std::vector<int> ids;
    for (std::size_t i = 0; i < list.GetCount(); ++i) ids.push_back(list.GetItem(i)->Identifier);
    // The two certificates are listed as entries of their own straight after the overview that
    // contains them, and a repeated day tag gives one entry per day.
    EXPECT_EQ(ids, (std::vector<int>{0x7601, 0x7700, 0x7800, 0x7602, 0x7602, 0x7603, 0x7604,
                                      0x7605}));
    const TEFFileLecture1B* overview = list.GetItem(0);
    EXPECT_EQ(list.GetItem(1)->DataPosition, 2u);
    EXPECT_EQ(list.GetItem(2)->DataPosition, 2u + 194);
    // Two tag bytes and two certificates of 194 bytes put the signed data at 390. The overview
    // entry therefore comes first in the list but starts after the certificate entries that follow
    // it.
    EXPECT_EQ(overview->DataPosition, 2u + 2 * 194);  // signed data begins with the VIN
    EXPECT_EQ(overview->SignaturePosition, overview->DataPosition + overview->DataLength);
    // A day's data starts behind the 128-byte signature of the overview and its own two tag bytes.
    EXPECT_EQ(list.GetItem(3)->DataPosition, overview->SignaturePosition + 128 + 2);
    EXPECT_EQ(list.FindByFID(-1), nullptr);
}

}  // namespace
}  // namespace karvelon::test_zemLecture1BVU
