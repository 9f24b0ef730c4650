/*
 * Checks how a list of tachograph activities is prepared: repeated changes dropped, card sessions
 * marked, overlaps shifted, durations filled in, activities cut and marks set, first step by step
 * and then through PrepareActivites. A table row holds a name, an operation, a scripted input list
 * and the expected list, and some rows add an expected state and a base date. The helpers at the
 * top build the operations, and one parameterized test runs the rows of the tables against a fresh
 * TzemLecture. Three points travel through that reading: the list, the state in EtatActivite and,
 * for vehicle-unit rows, the source information. Date settings are shared by the whole process, so
 * the test holds a guard.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tacho/testing/GoldenEventCase.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemLecture.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_zemEventListPreparation {
namespace {

using testing::GoldenEventCase;
using testing::ScriptTime;
using TOperation = std::function<void(TzemLecture&)>;

// Vehicle-unit rows need this information in the reading before PrepareActivites runs; card rows
// leave it unset. The reading takes ownership through the unique_ptr, and each call builds a new
// object, so rows share nothing.
void Vehicule(TzemLecture& lecture) {
    lecture.SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoTachy>());
}

// Builds the operation for the whole preparation of one slot: -1 in the card rows, 0 in the
// vehicle-unit rows. The lambda copies the endDate pointer and not its characters, so the text
// must outlive the table; string literals do. A null endDate means that no end date is known and
// becomes 0, which is a case of its own: the last activity then cannot be closed.
TOperation Prepare(std::int32_t slot, const char* endDate, bool vehicule = false) {
    return [=](TzemLecture& l) {
        if (vehicule) Vehicule(l);
        // The date is parsed here, when the row runs, and not when the table is built. Nothing is
        // assigned to EtatActivite: PrepareActivites gets the reading itself and leaves the state
        // there, where the test body looks for it.
        l.Getevents().PrepareActivites(slot, l, endDate != nullptr ? ScriptTime(endDate) : 0);
    };
}

// Runs only the ordering and overlap step. ComputeEtatActivite corrects the list in place and
// returns the state, so the lambda has to store the result in the reading by hand; without that
// the comparison with c.etat would look at a value the step never produced.
TOperation Etat(std::int32_t slot) {
    return [=](TzemLecture& l) { l.EtatActivite = l.Getevents().ComputeEtatActivite(slot); };
}

// Runs only the one-hour shift made for local time. Both rows use summer time and an offset of one
// hour and differ just in EnableLocalTime, so the second row shows that the switch alone decides
// whether activities move. EtatActivite is not written here, which is why those rows expect
// eaInconnu.
TOperation HeureLocale(bool active) {
    return [=](TzemLecture& l) {
        // A reference, not a copy: the three assignments change the settings that the list code
        // reads, and they must come before the shift.
        DateSettings& settings = GetDateSettings();
        settings.EnableLocalTime = active;
        settings.EnableSummerTime = true;
        settings.OffsetHours = 1;
        l.Getevents().ShiftOverlapsOneHour(-1);
    };
}

// Adapts a callable that needs just the event list to the TOperation signature. The callable is
// copied into a lambda that is not mutable, so it must be callable as const; the captureless
// lambdas in the tables are.
template <class F>
TOperation Liste(F f) {
    return [=](TzemLecture& l) { f(l.Getevents()); };
}

class Preparation : public ::testing::TestWithParam<GoldenEventCase> {};

TEST_P(Preparation, GivesTheGoldenList) {
    // HeureLocale writes to settings that outlive a single row, so the guard spans the whole body.
    // Being declared first it is destroyed last, after the reading has gone.
    DateSettingsGuard guard;
    TzemLecture lecture;
    const GoldenEventCase& c = GetParam();
    // RunGolden executes the operation on this reading, so it has to come before the state check
    // below. EXPECT rather than ASSERT lets a row with a wrong list still report its state, which
    // helps to tell a wrong decision from a wrong correction.
    EXPECT_EQ(testing::RunGolden(c, lecture), testing::Golden(c.expected));
    // For rows that never store a state this compares the initial value of the reading with the
    // one held by the row, so it also notices a step that starts to write a state.
    EXPECT_EQ(lecture.EtatActivite, c.etat);
}

// ---- repeated activity changes ----
const GoldenEventCase kDoublons[] = {
    {"MemeDebutMemeEtat", Liste([](TEventList& l) { l.RemoveDoublonsActivite(-1, false); }),
     R"(Activite 08:00 - T 1 -1
        Activite 08:00 - C 1 -1
        Activite 09:00 - R 1 -1)",
     R"(Activite 08:00 - C 1 -1
        Activite 09:00 - R 1 -1)"},
    {"EtatsDeCarteDifferents", Liste([](TEventList& l) { l.RemoveDoublonsActivite(-1, false); }),
     R"(Activite 08:00 - T 2 -1
        Activite 08:00 - C 1 -1)",
     R"(Activite 08:00 - T 2 -1
        Activite 08:00 - C 1 -1)"},
    {"AutresEvenementsPassesEtVersionRemplacee",
     Liste([](TEventList& l) { l.RemoveDoublonsActivite(-1, false); }),
     R"(Activite 08:00 - T 1 -1
        PlaceRecord 08:00 - - - - odo=5 type=begin
        Activite 08:00 - D 1 -1 brut=1
        Activite 08:00 - C 1 -1)",
     R"(PlaceRecord 08:00 - - - - odo=5 type=begin
        Activite 08:00 - D 1 -1 brut=1
        Activite 08:00 - C 1 -1)"},
    // Only the activities whose slot is exactly the one asked for.
    {"SlotExact", Liste([](TEventList& l) { l.RemoveDoublonsActivite(0, false); }),
     R"(Activite 08:00 - T 1 1
        Activite 08:00 - C 1 1
        Activite 08:00 - T 1 -1
        Activite 08:00 - C 1 -1
        Activite 08:00 - T 1 0
        Activite 08:00 - C 1 0)",
     R"(Activite 08:00 - T 1 1
        Activite 08:00 - C 1 1
        Activite 08:00 - T 1 -1
        Activite 08:00 - C 1 -1
        Activite 08:00 - C 1 0)"},
};
// In the rows above a change is a repeat when start, slot and card state (the number after the
// kind) agree; the kind does not matter, and the later entry wins. At 08:00 T 1 then C 1 leaves C
// 1, while T 2 then C 1 keeps both. Other events in between do not end the run: T goes although a
// PlaceRecord follows it. The D with brut=1 stays even with C behind it. Asking for slot 0 leaves
// the pairs of slots 1 and -1 alone, so -1 is no wildcard in this step.
INSTANTIATE_TEST_SUITE_P(Doublons, Preparation, ::testing::ValuesIn(kDoublons),
                         [](const auto& info) { return testing::GoldenName(info.param); });

// Guards the length of a run. The loop writes ten T entries, one place and nine more T entries,
// and a C follows, which makes twenty activities with one start. Neither half passes seventeen by
// itself, so the run is that long only if it is counted across the place.
TEST(PreparationDoublons, ARunLongerThanSeventeenLeavesOne) {
    // Built by a loop because a table row with twenty equal lines would hide the position of the
    // place, which is what matters here.
    std::string script;
    for (int i = 0; i < 20; ++i)
        script += i == 10 ? "PlaceRecord 08:00 - - - - odo=5 type=begin\n" : "Activite 08:00 - T 1 -1\n";
    script += "Activite 08:00 - C 1 -1\n";
    TEventList list;
    testing::ParseEvents(script, list);
    list.RemoveDoublonsActivite(-1, false);
    // The place keeps its position and the last activity is the one that survives, as in the short
    // runs.
    EXPECT_EQ(testing::DumpEvents(list),
              "PlaceRecord 08:00 - - - - odo=5 type=begin\nActivite 08:00 - C 1 -1\n");
}

// ---- card sessions ----
const GoldenEventCase kSessions[] = {
    {"ReposRetireCoupeAMinuit", Liste([](TEventList& l) { l.MarkCardSessions(-1, false); }),
     R"(Activite 20:00 - C 1 -1
        Activite 22:00 - R 2 -1
        Activite 1/00:00 - R 2 -1
        Activite 1/06:00 - C 1 -1)",
     R"(Activite 20:00 - C 1 -1 mf=1
        Activite 22:00 - R 2 -1
        Activite 1/06:00 - C 1 -1 md=1)"},
    {"GenresDifferentsAMinuit", Liste([](TEventList& l) { l.MarkCardSessions(-1, false); }),
     R"(Activite 22:00 - R 2 -1
        Activite 1/00:00 - T 2 -1)",
     R"(Activite 22:00 - R 2 -1
        Activite 1/00:00 - T 2 -1)"},
    {"PremiereRetireeAMinuitSupprimee", Liste([](TEventList& l) { l.MarkCardSessions(-1, false); }),
     R"(Activite 00:00 - R 2 -1
        Activite 06:00 - C 1 -1)",
     R"(Activite 06:00 - C 1 -1 md=1)"},
    {"AutreSlotIgnore", Liste([](TEventList& l) { l.MarkCardSessions(0, false); }),
     R"(Activite 08:00 - C 1 0
        Activite 09:00 - R 2 1
        Activite 10:00 - R 2 0)",
     R"(Activite 08:00 - C 1 0 mf=1
        Activite 09:00 - R 2 1
        Activite 10:00 - R 2 0)"},
};
// Marks are put on the inserted neighbours of a withdrawn period: mf=1 on the last activity before
// it, md=1 on the first one after it. A withdrawn activity at midnight that continues one of the
// same kind is removed, so 22:00 R 2 and 1/00:00 R 2 become one entry and 1/06:00 still gets md=1.
// R 2 followed by T 2 at midnight stays as two. A list that opens with a withdrawn rest at 00:00
// loses it, yet the next activity is marked. For slot 0 the 09:00 entry of slot 1 is skipped, and
// the withdrawal at 10:00 marks 08:00.
INSTANTIATE_TEST_SUITE_P(Sessions, Preparation, ::testing::ValuesIn(kSessions),
                         [](const auto& info) { return testing::GoldenName(info.param); });

// ---- time order, overlaps ----
const GoldenEventCase kEtats[] = {
    {"EnOrdre", Etat(-1),
     R"(Activite 08:00 - C 1 -1
        Activite 09:00 - R 1 -1)",
     R"(Activite 08:00 - C 1 -1
        Activite 09:00 - R 1 -1)",
     eaOk},
    // A manual entry with the card withdrawn, then a recorded activity 20 minutes earlier: the
    // recorded activities move 21 minutes, less after each rest that leaves room.
    {"ChevauchementDecale", Etat(-1),
     R"(Activite 10:00 - T 2 -1
        Activite 09:40 - C 1 -1
        Activite 10:30 - R 1 -1   # 9 min left after the shift: shift 21 - 9 + 1
        Activite 11:00 - C 1 -1
        Activite 11:30 - R 1 -1   # 13 min left, as much as the shift: 1 min
        Activite 11:56 - C 1 -1
        Activite 12:00 - R 1 -1   # 59 min left: the shift ends
        Activite 13:00 - C 1 -1)",
     R"(Activite 10:00 - T 2 -1
        Activite 10:01 - C 1 -1 dec=21
        Activite 10:51 - R 1 -1 dec=21
        Activite 11:13 - C 1 -1 dec=13
        Activite 11:43 - R 1 -1 dec=13
        Activite 11:57 - C 1 -1 dec=1
        Activite 12:01 - R 1 -1 dec=1
        Activite 13:00 - C 1 -1)",
     eaChevauchement},
    {"ChevauchementTravailRetireLaissePlace", Etat(-1),
     R"(Activite 10:00 - T 2 -1
        Activite 09:40 - C 1 -1
        Activite 10:30 - T 1 -1   # work with the card inserted never leaves room
        Activite 11:40 - T 2 -1   # 29 min left: between 13 and 45 min, no room
        Activite 12:30 - C 1 -1
        Activite 13:00 - T 2 -1   # 99 min left
        Activite 15:00 - C 1 -1)",
     R"(Activite 10:00 - T 2 -1
        Activite 10:01 - C 1 -1 dec=21
        Activite 10:51 - T 1 -1 dec=21
        Activite 12:01 - T 2 -1 dec=21
        Activite 12:51 - C 1 -1 dec=21
        Activite 13:21 - T 2 -1 dec=21
        Activite 15:00 - C 1 -1)",
     eaChevauchement},
    {"ChevauchementMemeDebut", Etat(-1),
     R"(Activite 10:00 - T 2 -1
        Activite 10:00 - C 1 -1
        Activite 11:00 - R 1 -1)",
     R"(Activite 10:00 - T 2 -1
        Activite 10:01 - C 1 -1 dec=1
        Activite 11:01 - R 1 -1 dec=1)",
     eaChevauchement},
    // Two hours before its predecessor: the activities up to the predecessor's start go.
    {"ErreurIntegriteSupprime", Etat(-1),
     R"(Activite 08:00 - C 1 -1
        Activite 12:00 - T 1 -1
        Activite 10:00 - C 1 -1
        Activite 11:00 - R 1 -1
        Activite 12:00 - D 1 -1
        Activite 13:00 - C 1 -1)",
     R"(Activite 08:00 - C 1 -1
        Activite 12:00 - T 1 -1
        Activite 13:00 - C 1 -1)",
     eaErreurIntegrite},
    {"ErreurIntegriteJusquALaFin", Etat(-1),
     R"(Activite 08:00 - C 1 -1
        Activite 12:00 - T 1 -1
        Activite 10:00 - C 1 -1)",
     R"(Activite 08:00 - C 1 -1
        Activite 12:00 - T 1 -1
        Activite 10:00 - C 1 -1)",
     eaErreurIntegrite},
    // Once an integrity error, always one; the overlap is still shifted (by its own amount).
    {"ErreurPuisChevauchement", Etat(-1),
     R"(Activite 08:00 - C 1 -1
        Activite 08:00 - T 1 -1
        Activite 09:00 - R 1 -1
        Activite 10:00 - T 2 -1
        Activite 09:50 - C 1 -1)",
     R"(Activite 08:00 - C 1 -1
        Activite 08:01 - T 1 -1 dec=1
        Activite 09:01 - R 1 -1 dec=1
        Activite 10:00 - T 2 -1
        Activite 10:01 - C 1 -1 dec=11)",
     eaErreurIntegrite},
    // Back to winter time: 00:30 UTC is 02:30 local and 01:10 UTC 02:10 local; the following
    // activities move one hour (keeping their IDs) up to a rest followed by more than 8 hours.
    {"HeureLocaleRetourHiver", HeureLocale(true),
     R"(base 2026-10-25
        Activite 00:30 - C 1 -1
        Activite 01:10 - T 1 -1
        Activite 01:30 - R 1 -1   # followed by 6 h 30 after the move: goes on
        Activite 09:00 - C 1 -1
        Activite 10:00 - R 1 -1   # followed by 13 h after the move: stops
        Activite 1/00:00 - C 1 -1)",
     R"(Activite 00:30 - C 1 -1
        Activite 02:10 - T 1 -1 id=66700870
        Activite 02:30 - R 1 -1 id=66700890
        Activite 10:00 - C 1 -1 id=66701340
        Activite 11:00 - R 1 -1 id=66701400
        Activite 1/00:00 - C 1 -1)",
     eaInconnu, EncodeDate(2026, 10, 25)},
    {"HeureUTCSansChevauchement", HeureLocale(false),
     R"(base 2026-10-25
        Activite 00:30 - C 1 -1
        Activite 01:10 - T 1 -1)",
     R"(Activite 00:30 - C 1 -1
        Activite 01:10 - T 1 -1)",
     eaInconnu, EncodeDate(2026, 10, 25)},
};
// An overlap shifts by the minutes of overlap plus one: 10:00 against 09:40 gives 21, equal starts
// give 1. A rest with no more room than the shift reduces it to shift - room + 1, so 21 with 9
// left gives 13, and 13 with 13 left gives 1. Going back two hours is an integrity error, which
// removes entries up to and including the 12:00 start; when no later start exists, nothing is
// removed. The one-hour move keeps the ID of the old start: day 46320 * 1440 + 70 minutes is
// 66700870, though the activity now starts at 02:10.
INSTANTIATE_TEST_SUITE_P(Etats, Preparation, ::testing::ValuesIn(kEtats),
                         [](const auto& info) { return testing::GoldenName(info.param); });

// The applied shift stays with the activity (dec in the tables), so the recorded time can be
// worked back: 09:40 moves by 21 minutes to 10:01, and taking the 21 off again gives 09:40.
// Changing the start without recording the shift would break this.
TEST(PreparationEtat, StartWithoutShiftGivesBackTheRecordedStart) {
    TEventList list;
    testing::ParseEvents("Activite 10:00 - T 2 -1\nActivite 09:40 - C 1 -1\n", list);
    // An ASSERT, because the check below means something only if the activity was really moved.
    ASSERT_EQ(list.ComputeEtatActivite(-1), eaChevauchement);
    // Index 1 is the recorded activity; the step moves starts but leaves the order of the two
    // entries as it was.
    EXPECT_EQ(CompareDateTime(list.GetItem(1)->GetstartDateGMTSansDecalage(), ScriptTime("09:40")), 0);
}

// ---- durations ----
const GoldenEventCase kDurees[] = {
    {"JusquAuSuivantEtALaDateDeFin",
     Liste([](TEventList& l) { l.CompleteActiviteDurations(-1, false, ScriptTime("12:00")); }),
     R"(Activite 08:00 - C 1 -1
        Activite 09:00 - R 1 -1
        Activite 10:00 10:30 T 1 -1
        Activite 11:00 - D 1 -1)",
     R"(Activite 08:00 09:00 C 1 -1
        Activite 09:00 10:00 R 1 -1
        Activite 10:00 10:30 T 1 -1
        Activite 11:00 12:00 D 1 -1)"},
    {"DateDeFinAvantLaFin",
     Liste([](TEventList& l) { l.CompleteActiviteDurations(-1, false, ScriptTime("11:30")); }),
     R"(Activite 08:00 - C 1 -1
        Activite 11:00 13:00 D 1 -1)",
     R"(Activite 08:00 11:00 C 1 -1
        Activite 11:00 13:00 D 1 -1)"},
    {"SansDateDeFin", Liste([](TEventList& l) { l.CompleteActiviteDurations(-1, false, 0); }),
     R"(Activite 08:00 - C 1 -1
        Activite 09:00 - R 1 -1)",
     R"(Activite 08:00 09:00 C 1 -1
        Activite 09:00 - R 1 -1)"},
    {"SlotDuVehicule",
     Liste([](TEventList& l) { l.CompleteActiviteDurations(0, false, ScriptTime("11:00")); }),
     R"(Activite 08:00 - C 1 0
        Activite 08:30 - R 2 1
        Activite 09:00 - T 1 -1
        Activite 10:00 - R 1 0)",
     R"(Activite 08:00 09:00 C 1 0
        Activite 08:30 - R 2 1
        Activite 09:00 10:00 T 1 -1
        Activite 10:00 11:00 R 1 0)"},
};
// An open activity ends where the next one begins, and the last one ends at the given date. An end
// that is already there is kept in both directions: 10:30 is not stretched to the 11:00 start, and
// 13:00 is not cut back to an end date of 11:30. With 0 the last activity stays open. For slot 0,
// activities of slot -1 count as well: 08:00 ends at the 09:00 start of slot -1, which is itself
// closed at 10:00, while 08:30 of slot 1 is passed over and stays open.
INSTANTIATE_TEST_SUITE_P(Durees, Preparation, ::testing::ValuesIn(kDurees),
                         [](const auto& info) { return testing::GoldenName(info.param); });

// ---- cuts at places and vehicle uses ----
const GoldenEventCase kLieux[] = {
    // A new piece takes the minute of its own start as ID: after one cut both pieces have the
    // ID of the uncut activity, after several the last piece keeps it.
    {"CarteLieuxEtVehicules", Liste([](TEventList& l) { l.CutAtPlacesAndVehicles(-1, false, false); }),
     R"(Activite 08:00 12:00 C 1 -1
        PlaceRecord 10:00 - - - - odo=100050 type=begin
        VehicleUsed 09:00 11:00 - - - odo=100000..100100 vrn=AB
        Activite 12:00 13:00 R 1 -1)",
     R"(Activite 08:00 09:00 C 1 -1
        Activite 09:00 10:00 C 1 -1
        VehicleUsed 09:00 11:00 - - - odo=100000..100100 vrn=AB
        PlaceRecord 10:00 - - - - odo=100050 type=begin
        Activite 10:00 11:00 C 1 -1
        Activite 11:00 12:00 C 1 -1 id=66360000
        Activite 12:00 13:00 R 1 -1)"},
    {"CarteSlotsDuVehiculeNonCoupes",
     Liste([](TEventList& l) { l.CutAtPlacesAndVehicles(-1, false, false); }),
     R"(Activite 08:00 12:00 C 1 0
        Activite 08:00 12:30 T 1 -1
        PlaceRecord 10:00 - - - - odo=1 type=begin)",
     R"(Activite 08:00 10:00 T 1 -1
        Activite 08:00 12:00 C 1 0
        PlaceRecord 10:00 - - - - odo=1 type=begin
        Activite 10:00 12:30 T 1 -1 id=66360000)"},
    {"VehiculeSansCoupeAuxUsages", Liste([](TEventList& l) { l.CutAtPlacesAndVehicles(0, false, true); }),
     R"(Activite 08:00 12:00 C 1 0
        VehicleUsed 09:00 11:00 - - - odo=1..2 vrn=AB
        PlaceRecord 10:00 - - - - odo=1 type=end)",
     R"(Activite 08:00 10:00 C 1 0
        VehicleUsed 09:00 11:00 - - - odo=1..2 vrn=AB
        PlaceRecord 10:00 - - - - odo=1 type=end
        Activite 10:00 12:00 C 1 0 id=66360000)"},
    {"InstantsAMoinsDUneSecondeDesBords",
     Liste([](TEventList& l) { l.CutAtPlacesAndVehicles(-1, false, false); }),
     R"(PlaceRecord 11:59:59.500 - - - - odo=2 type=end
        PlaceRecord 08:00:00.500 - - - - odo=1 type=begin
        Activite 08:00 12:00 C 1 -1)",
     R"(Activite 08:00 12:00 C 1 -1
        PlaceRecord 08:00:00.500 - - - - odo=1 type=begin
        PlaceRecord 11:59:59.500 - - - - odo=2 type=end)"},
};
// IDs are minutes counted from day zero, so 66360000 is day 46083 * 1440 + 480, or 08:00. Cuts at
// 09:00, 10:00 and 11:00 give four pieces, and the one from 11:00 carries that 08:00 ID. With the
// last argument true the vehicle use no longer cuts, but the place at 10:00 still does. Slot -1
// leaves an activity of slot 0 whole. A place half a second from either edge makes no cut, which
// avoids pieces of half a second. The results come out in time order even when the script was not.
INSTANTIATE_TEST_SUITE_P(Lieux, Preparation, ::testing::ValuesIn(kLieux),
                         [](const auto& info) { return testing::GoldenName(info.param); });

// ---- specific conditions ----
const auto kConditions = Liste([](TEventList& l) { l.CutAtSpecificConditions(); });
// The step takes no slot, so the rows share one operation. Types 1 and 2 open and close a period
// marked hc=1, and both cut the activity they fall in: 08:00-11:00 is cut at 10:00 and 13:00-15:00
// at 14:00, with the marks on the pieces in between. If the opening falls in a gap there is
// nothing to cut, and marking begins with the next activity, at 11:00.
const GoldenEventCase kSpecifiques[] = {
    {"HorsChampsDe10hA14h", kConditions,
     R"(Activite 08:00 11:00 C 1 -1
        Activite 11:00 13:00 R 1 -1
        Activite 13:00 15:00 T 1 -1
        SpecificCondition 10:00 - - - - type=1
        SpecificCondition 14:00 - - - - type=2)",
     R"(Activite 08:00 10:00 C 1 -1
        SpecificCondition 10:00 - - - - type=1
        Activite 10:00 11:00 C 1 -1 id=66360000 hc=1
        Activite 11:00 13:00 R 1 -1 hc=1
        Activite 13:00 14:00 T 1 -1 hc=1
        SpecificCondition 14:00 - - - - type=2
        Activite 14:00 15:00 T 1 -1 id=66360300)"},
    {"HorsChampsCommenceEntreDeuxActivites", kConditions,
     R"(Activite 08:00 09:00 C 1 -1
        Activite 11:00 12:00 C 1 -1
        SpecificCondition 10:00 - - - - type=1
        SpecificCondition 11:30 - - - - type=2)",
     R"(Activite 08:00 09:00 C 1 -1
        SpecificCondition 10:00 - - - - type=1
        Activite 11:00 11:30 C 1 -1 hc=1
        SpecificCondition 11:30 - - - - type=2
        Activite 11:30 12:00 C 1 -1 id=66360180)"},
    {"FinHorsChampsSansDebut", kConditions,
     R"(Activite 08:00 12:00 C 1 -1
        SpecificCondition 10:00 - - - - type=2)",
     R"(Activite 08:00 10:00 C 1 -1
        SpecificCondition 10:00 - - - - type=2
        Activite 10:00 12:00 C 1 -1 id=66360000)"},
    {"FerryTrainJusquALaPremiereNonRepos", kConditions,
     R"(Activite 18:00 22:00 R 1 -1
        Activite 22:00 23:00 R 2 -1
        Activite 23:00 1/01:00 C 1 -1
        Activite 1/01:00 1/02:00 R 1 -1
        SpecificCondition 20:00 - - - - type=3)",
     R"(Activite 18:00 20:00 R 1 -1
        SpecificCondition 20:00 - - - - type=3
        Activite 20:00 22:00 R 1 -1 id=66360600 hc=2
        Activite 22:00 23:00 R 2 -1 hc=2
        Activite 23:00 1/01:00 C 1 -1
        Activite 1/01:00 1/02:00 R 1 -1)"},
    // The card-withdrawn mark goes to the first piece.
    {"MarqueDeRetraitSurLaPremierePiece", kConditions,
     R"(Activite 08:00 12:00 C 1 -1 mf=1
        SpecificCondition 10:00 - - - - type=1)",
     R"(Activite 08:00 10:00 C 1 -1 mf=1
        SpecificCondition 10:00 - - - - type=1
        Activite 10:00 12:00 C 1 -1 id=66360000)"},
};
// A closing condition without an opening one still cuts, but marks nothing, and an opening one
// that is never closed does the same: the piece from 10:00 in the last row has no hc. Type 3 has
// no closing partner. It marks hc=2 from 20:00 over the following rests, card inserted or
// withdrawn, and stops for good at the first other activity, so the rest at 1/01:00 stays
// unmarked.
INSTANTIATE_TEST_SUITE_P(Specifiques, Preparation, ::testing::ValuesIn(kSpecifiques),
                         [](const auto& info) { return testing::GoldenName(info.param); });

// ---- power-supply interruptions ----
const GoldenEventCase kCoupures[] = {
    {"DansUnTravail", Liste([](TEventList& l) { l.CutAtPowerInterruptions(-1); }),
     R"(Activite 08:00 12:00 T 1 -1
        CardEvent 09:00 09:30 - - - type=8)",
     R"(Activite 08:00 09:00 T 1 -1
        Activite 09:00 09:30 R 0 -1 id=66360000 orig=T
        CardEvent 09:00 09:30 - - - type=8
        Activite 09:30 12:00 T 1 -1 id=66360000)"},
    // From the activity's very start: the rest takes its place, no work of no length stays.
    {"DesLeDebut", Liste([](TEventList& l) { l.CutAtPowerInterruptions(-1); }),
     R"(Activite 08:00 12:00 T 1 -1
        CardEvent 08:00 08:30 - - - type=8)",
     R"(Activite 08:00 08:30 R 0 -1 orig=T
        CardEvent 08:00 08:30 - - - type=8
        Activite 08:30 12:00 T 1 -1 id=66360000)"},
    {"AuDelaDeLaFin", Liste([](TEventList& l) { l.CutAtPowerInterruptions(-1); }),
     R"(Activite 08:00 12:00 T 1 -1
        CardEvent 11:00 13:00 - - - type=8)",
     R"(Activite 08:00 11:00 T 1 -1
        Activite 11:00 12:00 R 0 -1 id=66360000 orig=T
        CardEvent 11:00 13:00 - - - type=8)"},
    {"DeuxDansUneConduite", Liste([](TEventList& l) { l.CutAtPowerInterruptions(0); }),
     R"(Activite 08:00 12:00 C 1 0
        VuEvent 09:00 09:30 - - - type=8
        VuEvent 10:00 10:30 - - - type=8)",
     R"(Activite 08:00 09:00 C 1 0
        Activite 09:00 09:30 R 0 0 id=66360000 orig=C
        VuEvent 09:00 09:30 - - - type=8
        Activite 09:30 10:00 C 1 0 id=66360000
        Activite 10:00 10:30 R 0 0 id=66360000 orig=C
        VuEvent 10:00 10:30 - - - type=8
        Activite 10:30 12:00 C 1 0 id=66360000)"},
    // A rest, another slot, another type, a card event for a vehicle-unit slot: nothing.
    {"Ignorees", Liste([](TEventList& l) { l.CutAtPowerInterruptions(0); }),
     R"(Activite 08:00 10:00 R 1 0
        Activite 10:00 12:00 C 1 1
        VuEvent 08:30 09:00 - - - type=8
        CardEvent 10:30 11:00 - - - type=8
        VuEvent 11:00 11:30 - - - type=8
        VuEvent 10:15 10:20 - - - type=7)",
     R"(Activite 08:00 10:00 R 1 0
        VuEvent 08:30 09:00 - - - type=8
        Activite 10:00 12:00 C 1 1
        VuEvent 10:15 10:20 - - - type=7
        CardEvent 10:30 11:00 - - - type=8
        VuEvent 11:00 11:30 - - - type=8)"},
};
// An interruption turns its part of the activity into a rest with card state 0, and orig keeps the
// kind it replaced. Work from 08:00 to 12:00 cut at 09:00-09:30 gives three pieces, two
// interruptions give five, and one past the end is limited to 12:00 while the event keeps its own
// 13:00. Here the middle pieces also keep the ID 66360000, unlike in the cuts at places. Slot -1
// takes its interruptions from CardEvent and slot 0 from VuEvent, and the activity must belong to
// the slot asked for.
INSTANTIATE_TEST_SUITE_P(Coupures, Preparation, ::testing::ValuesIn(kCoupures),
                         [](const auto& info) { return testing::GoldenName(info.param); });

// ---- speed blocks and context marks ----
const GoldenEventCase kMarques[] = {
    {"BlocsDeVitesse", Liste([](TEventList& l) { l.MarkVitesseBlocks(-1); }),
     R"(Vitesse 10:00 - - - - v=10,20,30
        Vitesse 10:00:03 - - - - v=40,50
        Vitesse 10:00:05.500 - - - - v=60   # within a second of the end before
        Vitesse 10:10 - - - - v=70)",
     R"(Vitesse 10:00 10:00:03 - - - v=10,20,30 debut
        Vitesse 10:00:03 10:00:05 - - - v=40,50
        Vitesse 10:00:05.500 10:00:06.500 - - - v=60 fin
        Vitesse 10:10 10:10:01 - - - v=70 debut fin)"},
    {"ChangementsDeContexte", Liste([](TEventList& l) { l.MarkContextChanges(-1); }),
     R"(Activite 08:00 09:00 C 1 -1 ctx=1
        Activite 09:00 10:00 T 1 -1 ctx=1 mf=1
        Activite 10:00 11:00 R 2 -1
        Activite 11:00 12:00 C 1 -1 ctx=2 md=1
        Activite 12:00 13:00 C 1 -1 ctx=2
        Activite 13:00 14:00 C 1 -1 ctx=3)",
     R"(Activite 08:00 09:00 C 1 -1 md=2 ctx=1
        Activite 09:00 10:00 T 1 -1 mf=1 ctx=1
        Activite 10:00 11:00 R 2 -1
        Activite 11:00 12:00 C 1 -1 md=1 ctx=2
        Activite 12:00 13:00 C 1 -1 mf=2 ctx=2
        Activite 13:00 14:00 C 1 -1 md=2 mf=2 ctx=3
        Contexte 1
        Contexte 2
        Contexte 3)"},
};
// A speed record lasts one second per value: three values from 10:00 end at 10:00:03. The record
// at 10:00:05.500 starts half a second after the previous end and so stays in the block, while
// 10:10 stands alone and gets both debut and fin. For contexts, the first activity gets md=2 and
// the last mf=2, but a card mark already there has priority: 09:00 keeps mf=1 and 11:00 keeps
// md=1. A context with a single activity, like 3, receives both marks.
INSTANTIATE_TEST_SUITE_P(Marques, Preparation, ::testing::ValuesIn(kMarques),
                         [](const auto& info) { return testing::GoldenName(info.param); });

// ---- the whole preparation ----
const GoldenEventCase kPreparations[] = {
    // The midnight split leaves one withdrawn rest from 22:00 up to the next activity.
    {"CarteCoupureMinuit", Prepare(-1, "1/10:00"),
     R"(Activite 20:00 - C 1 -1
        Activite 22:00 - R 2 -1
        Activite 1/00:00 - R 2 -1
        Activite 1/06:00 - C 1 -1
        Activite 1/08:00 - R 1 -1)",
     R"(Activite 20:00 22:00 C 1 -1 mf=1
        Activite 22:00 1/06:00 R 2 -1
        Activite 1/06:00 1/08:00 C 1 -1 md=1
        Activite 1/08:00 1/10:00 R 1 -1 encore)",
     eaOk},
    // Without an end date the last activity has no duration and goes.
    {"CarteSansDateDeFin", Prepare(-1, nullptr),
     R"(Activite 20:00 - C 1 -1
        Activite 22:00 - R 1 -1)",
     R"(Activite 20:00 22:00 C 1 -1)", eaOk},
    // A vehicle-unit slot prepared without an end date loses the last activity of the list.
    {"VehiculeSansDateDeFin", Prepare(0, nullptr, true),
     R"(Activite 08:00 - C 1 0
        Activite 09:00 - R 1 0
        Activite 10:00 - T 1 1)",
     R"(Activite 08:00 09:00 C 1 0
        Activite 09:00 - R 1 0)",
     eaOk},
    // The last midnight odometer bounds the end date.
    {"VehiculeKilometrageBorneLaFin", Prepare(0, "2/12:00", true),
     R"(Kilometrage 00:00 - - - - odo=1000
        Activite 08:00 - C 1 0
        Activite 09:00 - R 2 0)",
     R"(Kilometrage 00:00 - - - - odo=1000
        Activite 08:00 09:00 C 1 0 mf=1
        Activite 09:00 1/00:00 R 2 0)",
     eaOk},
    {"CarteAvecUsageDeVehicule", Prepare(-1, "13:00"),
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..100300 vrn=AB
        Activite 07:00 - R 2 -1
        Activite 08:00 - C 1 -1
        Activite 09:00 - T 1 -1
        Activite 10:00 - C 1 -1
        Activite 12:00 - R 2 -1)",
     R"(Activite 07:00 08:00 R 2 -1
        Activite 08:00 09:00 C 1 -1 kms=100 md=1 ctx=1
        VehicleUsed 08:00 12:00 - - - odo=100000..100300 vrn=AB
        Activite 09:00 10:00 T 1 -1 ctx=1
        Activite 10:00 12:00 C 1 -1 kms=200 mf=1 ctx=1
        Activite 12:00 13:00 R 2 -1
        Contexte 1 V:AB 100000@08:00 100300@12:00)",
     eaOk},
    // The overlap is shifted, then cut at the place; the first piece has no marks of its own.
    {"CarteChevauchement", Prepare(-1, "12:00"),
     R"(Activite 10:00 - T 2 -1
        Activite 09:40 - C 1 -1
        Activite 11:00 - R 1 -1
        PlaceRecord 10:30 - - - - odo=5 type=begin)",
     R"(Activite 10:00 10:01 T 2 -1
        Activite 10:01 10:30 C 1 -1
        PlaceRecord 10:30 - - - - odo=5 type=begin
        Activite 10:30 11:21 C 1 -1 id=66360121 md=1 dec=21
        Activite 11:21 12:00 R 1 -1 dec=21 encore)",
     eaChevauchement},
    // An integrity error skips the one-hour shift and the cuts at places.
    {"CarteErreurIntegriteSansCoupe", Prepare(-1, "14:00"),
     R"(Activite 08:00 - C 1 -1
        Activite 12:00 - T 1 -1
        Activite 10:00 - C 1 -1
        Activite 13:00 - R 1 -1
        PlaceRecord 08:30 - - - - odo=5 type=begin)",
     R"(Activite 08:00 12:00 C 1 -1
        PlaceRecord 08:30 - - - - odo=5 type=begin
        Activite 12:00 13:00 T 1 -1
        Activite 13:00 14:00 R 1 -1 encore)",
     eaErreurIntegrite},
    // Every step on one card day: sessions, durations, a ferry crossing, a power cut inside a
    // driving activity (which splits the vehicle use in two groups), distances, speed blocks and
    // context marks.
    {"CarteToutesLesEtapes", Prepare(-1, "18:00"),
     R"(VehicleUsed 08:00 16:00 - - - odo=2000..2240 vrn=XY
        Activite 06:00 - R 2 -1
        Activite 08:00 - C 1 -1
        Activite 10:00 - T 1 -1
        Activite 12:00 - C 1 -1
        Activite 14:00 - R 1 -1
        Activite 16:00 - R 2 -1
        SpecificCondition 14:30 - - - - type=3
        CardEvent 12:30 13:00 - - - type=8
        Vitesse 09:00 - - - - v=50,60
        Vitesse 09:00:02 - - - - v=70)",
     R"(Activite 06:00 08:00 R 2 -1
        Activite 08:00 10:00 C 1 -1 kms=137 md=1 ctx=1
        VehicleUsed 08:00 16:00 - - - odo=2000..2240 vrn=XY
        Vitesse 09:00 09:00:02 - - - v=50,60 debut
        Vitesse 09:00:02 09:00:03 - - - v=70 fin
        Activite 10:00 12:00 T 1 -1 ctx=1
        Activite 12:00 12:30 C 1 -1 kms=34 mf=2 ctx=1
        Activite 12:30 13:00 R 0 -1 id=66360240 orig=C
        CardEvent 12:30 13:00 - - - type=8
        Activite 13:00 14:00 C 1 -1 id=66360240 kms=69 md=2 ctx=2
        Activite 14:00 14:30 R 1 -1 mf=1 ctx=2
        SpecificCondition 14:30 - - - - type=3
        Activite 14:30 16:00 R 1 -1 id=66360360 mf=2 hc=2 ctx=2
        Activite 16:00 18:00 R 2 -1 hc=2
        Contexte 1 V:XY 2000@08:00 2171@12:30~
        Contexte 2 V:XY 2171@13:00~ 2240@16:00)",
     eaOk},
    {"VehiculeDeuxSlots",
     [](TzemLecture& l) {
         // Written out because Prepare handles one slot per row. The source information is
         // installed once and serves both calls below.
         Vehicule(l);
         l.Getevents().PrepareActivites(0, l, ScriptTime("12:00"));
         // The second call works on the list already prepared for slot 0 and must leave its
         // distances, marks and context as they are. The 90 km of the session are shared over 1 h
         // and 1.5 h of driving: 36 and 54.
         l.Getevents().PrepareActivites(1, l, ScriptTime("12:00"));
     },
     R"(VuCardIWRecord 08:00 11:00 - - 0 odo=50000..50090 card=DRV1
        Activite 07:00 - R 2 0
        Activite 08:00 - C 1 0
        Activite 09:00 - T 1 0
        Activite 09:30 - C 1 0
        Activite 11:00 - R 2 0
        Activite 08:00 - R 2 1)",
     R"(Activite 07:00 08:00 R 2 0
        Activite 08:00 09:00 C 1 0 kms=36 md=1 ctx=1
        VuCardIWRecord 08:00 11:00 - - 0 odo=50000..50090 card=DRV1
        Activite 08:00 12:00 R 2 1
        Activite 09:00 09:30 T 1 0 ctx=1
        Activite 09:30 11:00 C 1 0 kms=54 mf=1 ctx=1
        Activite 11:00 12:00 R 2 0
        Contexte 1 C:DRV1 50000@08:00 50090@11:00)",
     eaOk},
};
// The order of the steps shows in these results. In CarteToutesLesEtapes the power cut comes
// before the distances, so 240 km are spread over 2.5 h and 1 h of driving: the boundary is 2000 +
// 240 * 2.5 / 3.5, rounded to 2171. The first group shares 171 km over 2 h and 0.5 h as 137 and
// 34, and the second gets 69. In the vehicle row bounded by its odometer, the reading at 00:00
// allows one day, so the rest ends at 1/00:00 and not at 2/12:00.
INSTANTIATE_TEST_SUITE_P(Complete, Preparation, ::testing::ValuesIn(kPreparations),
                         [](const auto& info) { return testing::GoldenName(info.param); });

}  // namespace
}  // namespace karvelon::test_zemEventListPreparation
