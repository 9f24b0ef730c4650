// Time shifts of a reading's activities.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tacho/model/zemLecture.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_zemAnalysesDecalage {
namespace {

// One row of the table: a script of activities, one shift period, and the dump wanted once the
// period has been applied.
struct DecalageCase {
    const char* name;
    const char* script;
    const char* debut;  // period, script times
    const char* fin;
    // Signed and may be fractional: 1.5 means ninety minutes later, -1 one hour earlier. The test
    // multiplies it by kOneHour to get the period's Decalage.
    double heures;      // shift
    // Compared as text with Dump(), so it holds no id= marks and must follow the dump format to
    // the character, line ends included.
    const char* expected;
};

// The dump without the activity identifiers (a shift keeps them: they name the original start).
std::string Dump(const TEventList& events) {
    return std::regex_replace(testing::DumpEvents(events), std::regex(" id=[0-9]+"), "");
}

// Two hours of driving between two rests of two hours, which leaves room for a shift of up to two
// hours either way.
const char* const kReposLong =
    "Activite 06:00 08:00 R 1 0\nActivite 08:00 10:00 C 1 0\nActivite 10:00 12:00 R 1 0\n";

// A later shift takes its time from the rest that follows, an earlier one from the rest before.
// With kReposLong and +1, driving 08:00-10:00 becomes 09:00-11:00, the first rest grows to 09:00
// and the last one starts at 11:00. With -3 the two hours of rest before are too short, so the
// whole script stays as it was rather than moving part of the way. A rest used up entirely remains
// in the list, with "-" in place of its end.
const DecalageCase kCases[] = {
    {"plus une heure, repos de deux heures apres", kReposLong, "08:30", "09:30", 1,
     "Activite 06:00 09:00 R 1 0\nActivite 09:00 11:00 C 1 0\nActivite 11:00 12:00 R 1 0\n"},
    {"plus une heure, repos de trente minutes apres",
     "Activite 06:00 08:00 R 1 0\nActivite 08:00 10:00 C 1 0\nActivite 10:00 10:30 R 1 0\nActivite 10:30 12:00 T 1 0\n",
     "08:30", "09:30", 1,
     "Activite 06:00 08:00 R 1 0\nActivite 08:00 10:00 C 1 0\nActivite 10:00 10:30 R 1 0\nActivite 10:30 12:00 T 1 0\n"},
    {"plus une heure, travail apres",
     "Activite 06:00 08:00 R 1 0\nActivite 08:00 10:00 C 1 0\nActivite 10:00 12:00 T 1 0\n", "08:30", "09:30", 1,
     "Activite 06:00 08:00 R 1 0\nActivite 08:00 10:00 C 1 0\nActivite 10:00 12:00 T 1 0\n"},
    {"moins une heure, repos de deux heures avant", kReposLong, "08:30", "09:30", -1,
     "Activite 06:00 07:00 R 1 0\nActivite 07:00 09:00 C 1 0\nActivite 09:00 12:00 R 1 0\n"},
    {"moins trois heures, repos trop court avant", kReposLong, "08:30", "09:30", -3,
     "Activite 06:00 08:00 R 1 0\nActivite 08:00 10:00 C 1 0\nActivite 10:00 12:00 R 1 0\n"},
    {"plus une heure, derniere activite", "Activite 06:00 08:00 R 1 0\nActivite 08:00 10:00 C 1 0\n", "08:30", "09:30", 1,
     "Activite 06:00 09:00 R 1 0\nActivite 09:00 11:00 C 1 0\n"},
    // A rest exactly as long as the shift leaves room, whatever the time of day (the durations
    // are compared to the millisecond).
    {"plus une heure trente, repos 10:00-11:30 juste assez",
     "Activite 06:00 08:00 R 1 0\nActivite 08:00 10:00 C 1 0\nActivite 10:00 11:30 R 1 0\nActivite 11:30 12:00 T 1 0\n",
     "08:30", "09:30", 1.5,
     "Activite 06:00 09:30 R 1 0\nActivite 09:30 11:30 C 1 0\nActivite 11:30 - R 1 0\nActivite 11:30 12:00 T 1 0\n"},
    {"plus une heure, repos 11:00-12:00 juste assez",
     "Activite 06:00 08:00 R 1 0\nActivite 08:00 11:00 C 1 0\nActivite 11:00 12:00 R 1 0\nActivite 12:00 13:00 T 1 0\n",
     "08:30", "09:30", 1,
     "Activite 06:00 09:00 R 1 0\nActivite 09:00 12:00 C 1 0\nActivite 12:00 - R 1 0\nActivite 12:00 13:00 T 1 0\n"},
    {"periode sans activite", kReposLong, "2/08:00", "2/09:00", 1,
     "Activite 06:00 08:00 R 1 0\nActivite 08:00 10:00 C 1 0\nActivite 10:00 12:00 R 1 0\n"},
};

TEST(GestionDecalageSource, ShiftsOnlyWhereTheRestBesideLeavesRoom) {
    for (const DecalageCase& c : kCases) {
        TzemLecture lecture;
        TEventList& events = lecture.Getevents();
        testing::ParseEvents(c.script, events);
        // The activities are put in time order before they are linked to their neighbours; the
        // shift looks at what stands beside an activity.
        events.Sort();
        events.LinkActivites(-1);
        auto period = std::make_unique<TPreModifyPeriod>();
        period->DateDebut = testing::ScriptTime(c.debut);
        period->DateFin = testing::ScriptTime(c.fin);
        period->Decalage = c.heures * kOneHour;
        lecture.GetPreModifyPeriods().Add(std::move(period));
        TzemAnalyse::GestionDecalageSource(lecture);
        EXPECT_EQ(Dump(events), c.expected) << c.name;
    }
}

// Two periods of thirty minutes add up to one hour: 08:00-10:00 becomes 08:30-10:30, then
// 09:00-11:00. The final dump is the one a single shift of one hour gives in the table above.
TEST(GestionDecalageSource, PeriodsApplyOneAfterTheOther) {
    TzemLecture lecture;
    TEventList& events = lecture.Getevents();
    testing::ParseEvents(kReposLong, events);
    events.LinkActivites(-1);
    // The order of this list is the order in which the periods are added to the reading.
    for (const auto& [debut, fin] : {std::pair{"08:30", "09:30"}, std::pair{"09:30", "10:30"}}) {
        auto period = std::make_unique<TPreModifyPeriod>();
        period->DateDebut = testing::ScriptTime(debut);
        period->DateFin = testing::ScriptTime(fin);
        period->Decalage = 30 * kOneMinute;
        lecture.GetPreModifyPeriods().Add(std::move(period));
    }
    TzemAnalyse::GestionDecalageSource(lecture);
    // The second period meets the driving moved by the first one and moves it again.
    EXPECT_EQ(Dump(events),
              "Activite 06:00 09:00 R 1 0\nActivite 09:00 11:00 C 1 0\nActivite 11:00 12:00 R 1 0\n");
}

}  // namespace
}  // namespace karvelon::test_zemAnalysesDecalage
