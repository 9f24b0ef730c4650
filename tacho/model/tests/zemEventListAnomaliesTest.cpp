/*
 * Feeds short hand-built timelines to the anomaly checks of the event list and compares what they
 * report. Most checks read the events and append faults or anomalies to a separate output list,
 * which the helpers unpack into plain values. The ferry/train check instead sets or clears marks
 * on the activities themselves, so those tests keep the activity pointers handed out while filling
 * the list and read the marks back after the call. Several tests call a check repeatedly on the
 * same list, where the outcome depends on the marks or output left by the earlier call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tacho/model/tests/EventListTestSupport.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemEventList.h"

namespace karvelon::test_zemEventListAnomalies {
namespace {

using testing::Activite;
using testing::AddSuite;
using testing::At;
using testing::Segment;
using testing::Vitesses;

// The compared part of a reported fault, copied out so that expectations can be written as brace
// lists.
struct Fault {
    std::int32_t type;
    TDateTime start;
    TDateTime end;
};

std::vector<Fault> Faults(const TEventList& out) {
    std::vector<Fault> faults;
    for (int i = 0; i < out.GetCount(); ++i) {
        // The reference cast throws if the output holds something other than a card fault, which
        // fails the test.
        const auto& f = dynamic_cast<const TEventCardFault&>(*out.GetItem(i));
        EXPECT_EQ(f.GetEventVehicleRegistration(), nullptr);
        faults.push_back({f.EventFaultType, f.GetstartDateGMT(), f.GetendDateGMT()});
    }
    return faults;
}

// The order counts as well: expected faults are matched by position, not searched for.
void ExpectFaults(const TEventList& out, const std::vector<Fault>& expected) {
    const std::vector<Fault> faults = Faults(out);
    // Has to be fatal, since the loop below indexes both vectors with the size of one. It leaves
    // just this helper, not the calling test.
    ASSERT_EQ(faults.size(), expected.size());
    for (std::size_t i = 0; i < faults.size(); ++i) {
        EXPECT_EQ(faults[i].type, expected[i].type) << i;
        // Times computed from fractions of a day can differ in their last bits, so they are
        // compared with CompareDateTime instead of exact equality.
        EXPECT_EQ(CompareDateTime(faults[i].start, expected[i].start), 0) << i;
        EXPECT_EQ(CompareDateTime(faults[i].end, expected[i].end), 0) << i;
    }
}

void AddPlace(TEventList& list, TDateTime at) {
    list.Add(std::make_unique<TEventPlaceRecord>(1, at, "F", 0, etdBegin));
}

// ---- rests of at least 7 hours without places ----

TEST(DetectMissingPlaceRecords, RestWithoutPlaceAtItsEnd) {
    TEventList list;
    AddSuite(list, At(20), {{atTravail, 120}, {atRepos, 480}, {atConduite, 60}});  // rest 22:00-06:00
    // Covers the start of the rest, which leaves just the fault for its end, at 06:00 on the
    // following day.
    AddPlace(list, At(22));
    TEventList out;
    list.DetectMissingPlaceRecords(&out, 0);
    ExpectFaults(out, {{201, At(6, 0, 0, 1), At(6, 0, 0, 1)}});
}

TEST(DetectMissingPlaceRecords, RestWithoutAnyPlace) {
    TEventList list;
    // Neither rest of 4 hours reaches the limit alone; adjacent rests are joined into one run of 8
    // hours. With no place at either side, the fault for the end (201) comes before the one for
    // the start (202).
    AddSuite(list, At(20), {{atTravail, 120}, {atRepos, 240}, {atRepos, 240}, {atConduite, 60}});
    TEventList out;
    list.DetectMissingPlaceRecords(&out, 0);
    ExpectFaults(out, {{201, At(6, 0, 0, 1), At(6, 0, 0, 1)}, {202, At(22), At(22)}});
}

TEST(DetectMissingPlaceRecords, SevenHoursExactlyAreChecked) {
    // 420 minutes are exactly 7 hours and are checked; one minute less is ignored. The place at
    // 09:00 covers the start, so the longer rest yields one fault, for its end.
    for (const int minutes : {420, 419}) {
        TEventList list;
        AddSuite(list, At(8), {{atTravail, 60}, {atRepos, minutes}, {atConduite, 60}});
        AddPlace(list, At(9));
        TEventList out;
        list.DetectMissingPlaceRecords(&out, 0);
        EXPECT_EQ(out.GetCount(), minutes == 420 ? 1 : 0) << minutes;
    }
}

TEST(DetectMissingPlaceRecords, AcceptedFerryWorkDoesNotCloseTheRunAndToleranceFindsPlaces) {
    TEventList list;
    // Rests 09:00-12:40 and 13:20-17:00 around accepted ferry work: one run of 7 h 20 min.
    auto acts = AddSuite(list, At(8), {{atTravail, 60}, {atRepos, 220}, {atTravail, 40}, {atRepos, 220},
                                       {atConduite, 60}});
    // Without this mark the work would split the run into two rests of 3 h 40 min, both too short
    // to be checked.
    acts[2]->SetTypeHorsChamps(kHorsChampsAFT);
    AddPlace(list, At(9, 4));
    AddPlace(list, At(16, 55));
    TEventList out;
    // The places lie 4 minutes after the start and 5 minutes before the end of the run. A
    // tolerance of 5 minutes reaches both, the bound included; with 3 minutes neither counts and
    // both faults appear. The first call leaves the output empty, so the same list can serve the
    // second.
    list.DetectMissingPlaceRecords(&out, 5 / 1440.0);
    EXPECT_EQ(out.GetCount(), 0);
    list.DetectMissingPlaceRecords(&out, 3 / 1440.0);
    ExpectFaults(out, {{201, At(17), At(17)}, {202, At(9), At(9)}});
}

TEST(DetectMissingPlaceRecords, LastRunGivesOneFaultOverTheRun) {
    TEventList list;
    AddSuite(list, At(8), {{atConduite, 60}, {atRepos, 600}});
    TEventList out;
    list.DetectMissingPlaceRecords(&out, 0);
    // No activity follows the rest, so instead of separate faults at its end and start there is a
    // single one spanning 09:00 to 19:00.
    ExpectFaults(out, {{201, At(9), At(19)}});
    // Without an output list the call has to return quietly.
    list.DetectMissingPlaceRecords(nullptr, 0);
}

TEST(DetectMissingPlaceRecords, SupersededVersionsAreNotRead) {
    TEventList list;
    auto acts = AddSuite(list, At(8), {{atConduite, 60}, {atRepos, 480}, {atConduite, 60}});
    // If this version were still read, its 8 hours without places would be reported.
    acts[1]->SetEtatBrut(1);  // replaced by a work copy
    auto copy = Activite(atTravail, At(9), At(17));
    copy->SetEtatBrut(2);
    list.Add(std::move(copy));
    // The copy was appended behind the activity that starts at 17:00, so the list is put back in
    // time order before the walk.
    list.Sort();
    TEventList out;
    list.DetectMissingPlaceRecords(&out, 0);
    EXPECT_EQ(out.GetCount(), 0);
}

// ---- short rests without card ----

struct ReposSansCarteCase {
    const char* name;
    std::vector<Segment> segments;
    int aft;  // index of the segment marked AFT, -1 for none
    std::vector<std::pair<int, int>> expected;  // faults as minutes from 08:00
};

class DetectReposSansCarte : public ::testing::TestWithParam<ReposSansCarteCase> {};

// Builds the timeline from 08:00, marks at most one segment as accepted ferry work and turns the
// expected minute offsets into times. The offsets 60 and 180 stand for a fault from 09:00 to
// 11:00.
TEST_P(DetectReposSansCarte, Runs) {
    const ReposSansCarteCase& c = GetParam();
    TEventList list;
    auto acts = AddSuite(list, At(8), c.segments);
    if (c.aft >= 0) acts[static_cast<std::size_t>(c.aft)]->SetTypeHorsChamps(kHorsChampsAFT);
    TEventList out;
    list.DetectReposSansCarte(&out);
    std::vector<Fault> expected;
    for (const auto& [from, to] : c.expected) expected.push_back({203, At(8) + from / 1440.0, At(8) + to / 1440.0});
    ExpectFaults(out, expected);
}

// The third value of a segment is its card state. Joined rests without a card are reported when
// they stay under 3 hours; 180 minutes exactly are not. Accepted ferry work is bridged and counted
// in the fault, so 60 + 30 + 60 minutes give 60 to 210. A rest with a card closes the run and a
// new one may start after it. A run that nothing follows is dropped, unlike in the missing-place
// check.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectReposSansCarte,
    ::testing::Values(
        ReposSansCarteCase{"TwoHours", {{atTravail, 60}, {atRepos, 60, 2}, {atRepos, 60, 2}, {atTravail, 60}}, -1,
                           {{60, 180}}},
        ReposSansCarteCase{"ThreeHoursExactly", {{atTravail, 60}, {atRepos, 180, 2}, {atTravail, 60}}, -1, {}},
        ReposSansCarteCase{"AftWorkKeepsOneRun",
                           {{atTravail, 60}, {atRepos, 60, 2}, {atTravail, 30}, {atRepos, 60, 2}, {atTravail, 60}},
                           2,
                           {{60, 210}}},
        ReposSansCarteCase{"InsertedCardClosesTheRun",
                           {{atTravail, 60}, {atRepos, 60, 2}, {atRepos, 60, 1}, {atRepos, 30, 2}, {atTravail, 60}},
                           -1,
                           {{60, 120}, {180, 210}}},
        ReposSansCarteCase{"OpenRunAtTheEndIsNotReported", {{atTravail, 60}, {atRepos, 60, 2}}, -1, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DetectReposSansCarteHand, RestEnteredByHandClosesTheRun) {
    TEventList list;
    auto acts = AddSuite(list, At(8), {{atTravail, 60}, {atRepos, 60, 2}, {atRepos, 60, 2}, {atTravail, 60}});
    // Marking the second rest as entered by hand ends the run at 10:00; unmarked, the fault would
    // reach to 11:00 as in the two-hour case above.
    acts[2]->ActiviteConnue = true;
    TEventList out;
    list.DetectReposSansCarte(&out);
    ExpectFaults(out, {{203, At(9), At(10)}});
}

// ---- speed anomalies ----

// Settings with the given decimal separator.
TZemFormatSettings WithDecimalSeparator(const std::string& separator) {
    TZemFormatSettings settings;
    settings.DecimalSeparator = separator;
    return settings;
}

// Also checks that the anomalies carry the speed type, so callers need to compare just the texts.
std::vector<std::string> Descriptions(const TEventList& out) {
    std::vector<std::string> texts;
    for (int i = 0; i < out.GetCount(); ++i) {
        const auto& a = dynamic_cast<const TEventAnomaliesDetectees&>(*out.GetItem(i));
        EXPECT_EQ(a.TypeAnomalie, "V");
        texts.push_back(a.DescriptionAnomalie);
    }
    return texts;
}

TEST(DetectVitesseAnomalies, JumpsInBothUnits) {
    // The texts contain a decimal separator, so it is fixed for this test and does not depend on
    // the settings in force.
    FormatSettingsGuard guard(WithDecimalSeparator(","));
    TEventList events;
    events.Add(Vitesses(At(10), {50, 50, 62, 50}));
    TEventList out;
    events.DetectVitesseAnomalies(&events, &out, 3, 0);
    EXPECT_EQ(Descriptions(out), (std::vector<std::string>{"12", "-12"}));
    for (int i = 0; i < out.GetCount(); ++i) {
        // Both anomalies carry the start of the record, not the second at which the speed jumped.
        EXPECT_EQ(out.GetItem(i)->GetstartDateGMT(), At(10));
        EXPECT_EQ(out.GetItem(i)->GetendDateGMT(), At(10));
    }
    TEventList ms;
    events.DetectVitesseAnomalies(&events, &ms, 3, 1);
    // The same jump of 12 km/h divided by 3.6 is 3.33 m/s, which is above the limit of 3 as well.
    EXPECT_EQ(Descriptions(ms), (std::vector<std::string>{"3,33", "-3,33"}));
}

TEST(DetectVitesseAnomalies, PreviousSpeedCarriesOverRecordsButNotBeforeTheFirst) {
    TEventList events;
    // The first sample has no predecessor, so a start at 120 is not taken for a jump from zero.
    events.Add(Vitesses(At(10), {120, 120}));
    events.Add(Activite(atConduite, At(10), At(11)));
    events.Add(Vitesses(At(10, 30), {100}));  // gap of half an hour: still compared
    TEventList out;
    // Called on an empty list to show that the events come from the argument, not from the list
    // the method is called on.
    TEventList().DetectVitesseAnomalies(&events, &out, 5, 0);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetItem(0)->GetstartDateGMT(), At(10, 30));
    EXPECT_EQ(Descriptions(out), (std::vector<std::string>{"-20"}));
    // A null source or a null output makes the call do nothing, so the count below stays at 1.
    events.DetectVitesseAnomalies(nullptr, &out, 5, 0);
    events.DetectVitesseAnomalies(&events, nullptr, 5, 0);
    EXPECT_EQ(out.GetCount(), 1);
}

TEST(DetectVitesseAnomalies, BrokenRecordEndsTheWalkKeepingWhatWasFound) {
    TEventList events;
    events.Add(Vitesses(At(10), {10, 80}));
    auto broken = Vitesses(At(10, 1), {80, 10});
    // The samples that exist are still compared: 10 to 80 gives 70, 80 to 80 nothing and 80 to 10
    // gives -70. The walk then stops at the first missing sample, so the step from 10 to 100 in
    // the third record is not reported.
    broken->NbSecondes = 5;  // more seconds than samples
    events.Add(std::move(broken));
    events.Add(Vitesses(At(10, 2), {100}));
    TEventList out;
    events.DetectVitesseAnomalies(&events, &out, 5, 0);
    EXPECT_EQ(Descriptions(out), (std::vector<std::string>{"70", "-70"}));
}

// ---- event and fault anomalies ----

struct EventFaultCase {
    const char* name;
    TTypeProprietaire kind;
    // Each switches one group of anomalies on; with power alone, just the letter C remains.
    bool pulse, sessions, power;
    std::string expected;  // anomaly letters in order
};

class DetectEventFaultAnomalies : public ::testing::TestWithParam<EventFaultCase> {};

TEST_P(DetectEventFaultAnomalies, KindsAndOptions) {
    const EventFaultCase& c = GetParam();
    TEventList events;
    // In this order the types 8, 6 and 10 produce C, S and I, and type 3 produces nothing. The
    // card event and card fault added next contribute another C and I, but only for a driver.
    for (const int type : {8, 6, 10, 3})
        events.Add(std::make_unique<TEventVuEvent>(type, At(8), At(9), 0, nullptr, nullptr, nullptr, nullptr, 1));
    events.Add(std::make_unique<TEventCardEvent>(8, At(10), At(11), nullptr));
    events.Add(std::make_unique<TEventCardFault>(10, At(12), At(13), nullptr));
    // This period lies before day zero of TDateTime, 30 December 1899, so its day numbers are
    // negative. The event is skipped; otherwise a further C would end the expected letters.
    events.Add(std::make_unique<TEventVuEvent>(8, EncodeDate(1899, 6, 1), EncodeDate(1899, 6, 2), 0, nullptr,
                                               nullptr, nullptr, nullptr, 1));
    TEventList out;
    events.DetectEventFaultAnomalies(c.kind, &events, c.pulse, c.sessions, c.power, &out);
    std::string letters;
    for (int i = 0; i < out.GetCount(); ++i)
        letters += dynamic_cast<const TEventAnomaliesDetectees&>(*out.GetItem(i)).TypeAnomalie;
    EXPECT_EQ(letters, c.expected);
}

// A vehicle gets the anomalies of its own unit events and not those from card records, a driver
// gets both, and a company gets none.
INSTANTIATE_TEST_SUITE_P(
    Cases, DetectEventFaultAnomalies,
    ::testing::Values(EventFaultCase{"Vehicle", tpVehicule, true, true, true, "CSI"},
                      EventFaultCase{"Driver", tpConducteur, true, true, true, "CSICI"},
                      EventFaultCase{"DriverPowerCutsOnly", tpConducteur, false, false, true, "CC"},
                      EventFaultCase{"Company", tpEntreprise, true, true, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DetectEventFaultAnomaliesDates, AnomalyTakesTheEventPeriod) {
    TEventList events;
    events.Add(std::make_unique<TEventCardEvent>(8, At(10), At(11), nullptr));
    TEventList out;
    events.DetectEventFaultAnomalies(tpConducteur, &events, false, false, true, &out);
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetItem(0)->GetstartDateGMT(), At(10));
    EXPECT_EQ(CompareDateTime(out.GetItem(0)->GetendDateGMT(), At(11)), 0);
    // A null output is accepted here too and must not fail.
    events.DetectEventFaultAnomalies(tpConducteur, &events, true, true, true, nullptr);
}

// ---- ferry/train rests ----

// A typed daily rest ending at 06:00, then the given activities from 06:00 on.
struct FerryDay {
    TEventList list;
    std::vector<TEventActivite*> acts;

    // The index ferry counts within the segments and leaves out the typed rest in front, so
    // acts[0] is the activity starting at 06:00. By default that rest lasts 9 hours, from 21:00 to
    // 06:00.
    FerryDay(const std::vector<Segment>& segments, int ferry, int restBeforeMinutes = 540) {
        auto* repos = list.Add(Activite(atRepos, At(6) - restBeforeMinutes / 1440.0, At(6)));
        repos->SetReposType(kReposTypeJournalier);
        acts = AddSuite(list, At(6), segments);
        acts[static_cast<std::size_t>(ferry)]->SetTypeHorsChamps(kHorsChampsFT);
        // Done last, when both the typed rest and the segments are in the list, so that the links
        // cover the whole timeline.
        list.LinkActivites(-1);
    }
    // One mark per segment in the order given to the constructor, without the typed rest.
    std::vector<std::uint8_t> Marks() const {
        std::vector<std::uint8_t> marks;
        for (const auto* a : acts) marks.push_back(a->GetTypeHorsChamps());
        return marks;
    }
};

constexpr std::uint8_t FT = kHorsChampsFT;
constexpr std::uint8_t AFT = kHorsChampsAFT;

TEST(CheckReposFerryTrain, InterruptionOfFortyMinutesIsAccepted) {
    // Driving to 18:00, ferry rest to 21:00, work to 21:40, rest to 06:00, driving.
    FerryDay day({{atConduite, 720}, {atRepos, 180}, {atTravail, 40}, {atRepos, 500}, {atConduite, 120}}, 1);
    // The two rests add up to 3 h + 8 h 20 min = 11 h 20 min, enough for the normal rule, so the
    // work between them is marked. The result tells whether a mark was set or cleared, not whether
    // the marks differ from before: the second call returns true with the same outcome.
    EXPECT_TRUE(day.list.CheckReposFerryTrain(true));
    EXPECT_EQ(day.Marks(), (std::vector<std::uint8_t>{0, FT, AFT, 0, 0}));
    // A second call clears and sets the same mark again.
    EXPECT_TRUE(day.list.CheckReposFerryTrain(true));
    EXPECT_EQ(day.Marks(), (std::vector<std::uint8_t>{0, FT, AFT, 0, 0}));
}

TEST(CheckReposFerryTrain, AnInterruptionOfExactlyOneHourIsAccepted) {
    // Driving to 16:00, ferry rest to 20:00, work from 20:00, rest to 04:30: 11 h of rest or more
    // in all, whatever the work lasts; the work counts up to one hour.
    const struct {
        int workMinutes;
        std::uint8_t mark;
    } cases[] = {{60, AFT}, {61, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.workMinutes);
        // The second rest shrinks by what the work gains, so the timeline still ends its rest at
        // 04:30. The rests total 690 or 689 minutes, both above 11 hours, which leaves the length
        // of the work as the deciding factor.
        FerryDay day({{atConduite, 600}, {atRepos, 240}, {atTravail, c.workMinutes},
                      {atRepos, 510 - c.workMinutes}, {atConduite, 120}},
                     1);
        EXPECT_EQ(day.list.CheckReposFerryTrain(true), c.mark == AFT);
        EXPECT_EQ(day.Marks(), (std::vector<std::uint8_t>{0, FT, c.mark, 0, 0}));
    }
}

TEST(CheckReposFerryTrain, TooShortInAllIsMarkedOnlyWithoutTheNormalRule) {
    // The second rest ends at 05:00: 10 h 20 min of rest in all.
    FerryDay day({{atConduite, 720}, {atRepos, 180}, {atTravail, 40}, {atRepos, 440}, {atConduite, 120}}, 1);
    EXPECT_FALSE(day.list.CheckReposFerryTrain(true));
    EXPECT_EQ(day.Marks(), (std::vector<std::uint8_t>{0, FT, 0, 0, 0}));
    // Without the normal rule the 11 hours are not demanded, so the same 10 h 20 min now earn the
    // mark. The strict call after it finds that mark, removes it and returns true for the removal.
    EXPECT_TRUE(day.list.CheckReposFerryTrain(false));
    EXPECT_EQ(day.Marks(), (std::vector<std::uint8_t>{0, FT, AFT, 0, 0}));
    EXPECT_TRUE(day.list.CheckReposFerryTrain(true));  // clears the mark
    EXPECT_EQ(day.Marks(), (std::vector<std::uint8_t>{0, FT, 0, 0, 0}));
}

TEST(CheckReposFerryTrain, FerryBlockLongEnoughOnItsOwnLeavesEverythingUnmarked) {
    // The ferry rest alone lasts 12 h 30 min, so it needs no second part, and the half hours of
    // work before and after it stay unmarked.
    FerryDay day({{atConduite, 660}, {atTravail, 30}, {atRepos, 750}, {atTravail, 30}, {atRepos, 60}}, 2);
    EXPECT_FALSE(day.list.CheckReposFerryTrain(true));
    EXPECT_EQ(day.Marks(), (std::vector<std::uint8_t>{0, 0, FT, 0, 0}));
}

TEST(CheckReposFerryTrain, InterruptionAfterALongRestIsDropped) {
    // Work 06:00-06:30 right after the typed rest, ferry rest 06:30-14:00, driving, rest 20:00-02:00.
    const std::vector<Segment> segments{{atTravail, 30}, {atRepos, 450}, {atConduite, 360}, {atRepos, 360}};
    // Here the interruption comes before the ferry rest, so the typed rest in front is the other
    // part. At 12 hours it stands on its own and the work is not marked; at 10 hours, below, it
    // is.
    FerryDay longRest(segments, 1, 720);  // typed rest of 12 hours before the work
    EXPECT_FALSE(longRest.list.CheckReposFerryTrain(false));
    EXPECT_EQ(longRest.Marks(), (std::vector<std::uint8_t>{0, FT, 0, 0}));
    FerryDay shortRest(segments, 1, 600);
    EXPECT_TRUE(shortRest.list.CheckReposFerryTrain(false));
    EXPECT_EQ(shortRest.Marks(), (std::vector<std::uint8_t>{AFT, FT, 0, 0}));
    // Needs a fresh day: on shortRest the mark from the call before would be cleared, and the
    // result would be true.
    FerryDay normal(segments, 1, 600);
    EXPECT_FALSE(normal.list.CheckReposFerryTrain(true));  // 7 h 30 min is no valid rest
}

TEST(CheckReposFerryTrain, CrewWidensTheReferencePeriodToThirtyHours) {
    // Driving to 20:00, ferry rest to 23:00, work to 23:30, rest to 08:00: 6 h 30 min of that rest
    // fall within 24 hours of 06:00, all of it within 30 hours.
    for (const bool crew : {false, true}) {
        // Within 24 hours the rests count 3 h + 6 h 30 min = 9 h 30 min, which is too little.
        // Within 30 hours they count 3 h + 8 h 30 min = 11 h 30 min, and the work is marked.
        FerryDay day({{atConduite, 840}, {atRepos, 180}, {atTravail, 30}, {atRepos, 510}}, 1);
        // Crew is set on the driving and on the work; the rests keep their default.
        day.acts[0]->Equipage = crew;
        day.acts[2]->Equipage = crew;
        EXPECT_EQ(day.list.CheckReposFerryTrain(true), crew);
        EXPECT_EQ(day.acts[2]->GetTypeHorsChamps(), crew ? AFT : 0) << crew;
    }
}

TEST(CheckReposFerryTrain, WithoutFerryRestOldMarksAreCleared) {
    TEventList list;
    auto acts = AddSuite(list, At(6), {{atConduite, 60}, {atTravail, 60}});
    acts[1]->SetTypeHorsChamps(kHorsChampsAFT);
    // Clearing a leftover mark counts as a change even when there is no ferry rest to examine. The
    // second call finds nothing to clear and returns false.
    EXPECT_TRUE(list.CheckReposFerryTrain(true));
    EXPECT_EQ(acts[1]->GetTypeHorsChamps(), 0);
    EXPECT_FALSE(list.CheckReposFerryTrain(true));
}

}  // namespace
}  // namespace karvelon::test_zemEventListAnomalies
