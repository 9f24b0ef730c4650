/*
 * Puts one filter and one event together per case and checks the verdict of accept, where zero
 * means accepted and anything else rejected. Small builders make events around 08:00 on a fixed
 * day, so a case spells out just the property it varies. The tables hold functions instead of
 * finished objects: the parameterized test calls them in its body, since an event owned by
 * unique_ptr could not be copied into a parameter table. The plain tests at the end cover what a
 * yes/no table cannot express: a thrown cast error, changed time settings and the ownership of
 * nested filters.
 */
#include "tacho/model/zemEventFilters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "tacho/model/zemEvents.h"

namespace karvelon::test_zemEventFilters {
namespace {

// Results are Delphi day numbers, so the difference of two of them is a duration in days and a
// product with 1440 gives minutes.
TDateTime At(int h, int mi = 0, int s = 0, int ms = 0) { return EncodeDateTime(2026, 3, 2, h, mi, s, ms); }

// The defaults describe an original activity with an inserted card that belongs to no particular
// slot. In the cases below etatCarte is 0 for an unknown card, 1 for an inserted and 2 for a
// withdrawn one; etatBrut is 0 for an original, 1 for a superseded version and 2 for a modified
// copy.
std::unique_ptr<TEventZEM> Activite(TActiviteType type, TDateTime start, TDateTime end,
                                    std::uint8_t etatCarte = 1, std::int32_t slot = -1,
                                    std::uint8_t etatBrut = 0) {
    // The constructor takes a duration, not an end time, hence the subtraction.
    auto a = std::make_unique<TEventActivite>(type, start, etatCarte, atInconnu, false, end - start,
                                              slot, "", "");
    a->SetEtatBrut(etatBrut);
    return a;
}

std::unique_ptr<TEventZEM> Drive(TDateTime start, TDateTime end) { return Activite(atConduite, start, end); }
std::unique_ptr<TEventZEM> Slot(std::int32_t slot) { return Activite(atConduite, At(8), At(9), 1, slot); }
std::unique_ptr<TEventZEM> Version(std::uint8_t etat) { return Activite(atConduite, At(8), At(9), 1, -1, etat); }
std::unique_ptr<TEventZEM> Carte(TActiviteType type, std::uint8_t etat) { return Activite(type, At(8), At(9), etat); }

// A place record has no duration: it starts and ends at 08:00, which the period cases use to test
// a zero-length event on and inside a boundary.
std::unique_ptr<TEventZEM> Place() { return std::make_unique<TEventPlaceRecord>(1, At(8), "F", 0, etdBegin); }
std::unique_ptr<TEventZEM> Speed() {
    const std::uint8_t speeds[] = {50};
    return std::make_unique<TEventVitesse>(speeds, 1, At(8));
}
std::unique_ptr<TEventZEM> CardRecord(std::int32_t slot) {
    return std::make_unique<TeventVuCardIWRecord>(1, At(8), At(9), 2, slot, "", 0, 0, nullptr, "", "",
                                                  false, false);
}
std::unique_ptr<TEventZEM> Lock() { return std::make_unique<TEventCompanyLock>("T", At(8), At(9), "A", "C", 1); }
std::unique_ptr<TEventZEM> Calibration() {
    return std::make_unique<TEventVuCalibration>(1, At(8), "", "", "", 0, 0, 0, "", 0, 0, 0, 0, 0);
}

// F has to be named by the caller, while the arguments are deduced and passed by value. A braced
// list cannot be deduced, so callers write out std::vector<TZemEventFilterRef>. The parameter
// copies are gone on return, so a nested filter ends up with one extra owner, the outer filter.
template <class F, class... A>
TZemEventFilterRef Make(A... args) {
    return std::make_shared<const F>(args...);
}

// Moves the gmt flag to the end, unlike the constructor, so that the common GMT case can leave it
// out.
TZemEventFilterRef Period(TDateTime start, TDateTime end, bool gmt = true) {
    return std::make_shared<const TZemEventFilterAcceptPeriod>(gmt, start, end);
}

// Activities that are not rests without an inserted card.
TZemEventFilterRef NotRestWithoutCard() {
    // A rest with card state 2 passes both inner filters, so the And accepts and the Not rejects
    // it. Driving with the same card state fails the kind filter, so the And rejects and the Not
    // lets it through. The kind filter throws on events that are not activities, so this
    // combination is meant for activities.
    return std::make_shared<const TZemEventFilterNot>(std::make_shared<const TZemEventFilterAnd>(
        std::vector<TZemEventFilterRef>{Make<TZemEventFilterAcceptActiviteType>(atRepos),
                                        Make<TZemEventFilterAcceptActiviteIncertaine>()}));
}

struct FilterCase {
    // Becomes the test name, so it must be unique within its suite and use letters and digits
    // without spaces.
    const char* name;
    std::function<TZemEventFilterRef()> filter;
    std::function<std::unique_ptr<TEventZEM>()> event;
    bool accepted;
};

class FilterAcceptance : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterAcceptance, AcceptReturnsZeroForAccepted) {
    const auto filter = GetParam().filter();
    const auto event = GetParam().event();
    // Compares with zero instead of an exact code, because the cases distinguish acceptance from
    // rejection and nothing finer.
    EXPECT_EQ(filter->accept(*event) == 0, GetParam().accepted);
}

// An overlap too small for the GMT comparison but large enough for the local one.
const TDateTime kHalfMs = 0.5 * kOneMilliSecond;

// A GMT period needs a real overlap: ending at 08:00 plus half a millisecond still counts as
// touching and is rejected, while two milliseconds are enough, and the same holds at the end
// bound. A local period accepts the half millisecond. The two local cases can both hold only while
// local time equals GMT, so a test that changes the date settings has to restore them. The inside
// filter wants the whole event within the bounds, with both bounds included: 08:00 to 10:00
// passes, a start at 07:59 does not.
INSTANTIATE_TEST_SUITE_P(
    Period, FilterAcceptance,
    ::testing::Values(
        FilterCase{"EndingAtTheStartRejected", [] { return Period(At(8), At(10)); },
                   [] { return Drive(At(6), At(8)); }, false},
        FilterCase{"EndingOneSecondInAccepted", [] { return Period(At(8), At(10)); },
                   [] { return Drive(At(6), At(8, 0, 1)); }, true},
        FilterCase{"EndingHalfMsInRejected", [] { return Period(At(8), At(10)); },
                   [] { return Drive(At(6), At(8) + kHalfMs); }, false},
        FilterCase{"EndingTwoMsInAccepted", [] { return Period(At(8), At(10)); },
                   [] { return Drive(At(6), At(8, 0, 0, 2)); }, true},
        FilterCase{"StartingHalfMsBeforeTheEndRejected", [] { return Period(At(8), At(10)); },
                   [] { return Drive(At(10) - kHalfMs, At(11)); }, false},
        FilterCase{"StartingTwoMsBeforeTheEndAccepted", [] { return Period(At(8), At(10)); },
                   [] { return Drive(At(9, 59, 59, 998), At(11)); }, true},
        FilterCase{"ZeroLengthAtTheStartRejected", [] { return Period(At(8), At(10)); }, [] { return Place(); },
                   false},
        FilterCase{"ZeroLengthInsideAccepted", [] { return Period(At(7), At(10)); }, [] { return Place(); },
                   true},
        FilterCase{"LocalPeriodTouchingRejected", [] { return Period(At(8), At(10), false); },
                   [] { return Drive(At(6), At(8)); }, false},
        FilterCase{"LocalPeriodOverlapAccepted", [] { return Period(At(8), At(10), false); },
                   [] { return Drive(At(6), At(8) + kHalfMs); }, true},
        FilterCase{"InsideBoundsIncluded", [] { return Make<TZemEventFilterAcceptInsidePeriod>(At(8), At(10)); },
                   [] { return Drive(At(8), At(10)); }, true},
        FilterCase{"InsideStartingBefore",
                   [] { return Make<TZemEventFilterAcceptInsidePeriod>(At(8), At(10)); },
                   [] { return Drive(At(7, 59), At(10)); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An And without entries accepts, as no filter objects. The last four cases run the nested filter
// built above: a rest is left out for card states 0 and 2, and driving stays even with state 2.
INSTANTIATE_TEST_SUITE_P(
    Combinations, FilterAcceptance,
    ::testing::Values(
        FilterCase{"AcceptAll", [] { return Make<TZemEventFilterAcceptAll>(); }, [] { return Place(); }, true},
        FilterCase{"AndOfNothing",
                   [] { return Make<TZemEventFilterAnd>(std::vector<TZemEventFilterRef>{}); },
                   [] { return Place(); }, true},
        FilterCase{"AndOfNullAndAcceptAll",
                   [] {
                       // A null entry is passed over instead of rejecting the event or failing.
                       return Make<TZemEventFilterAnd>(std::vector<TZemEventFilterRef>{
                           nullptr, Make<TZemEventFilterAcceptAll>()});
                   },
                   [] { return Place(); }, true},
        FilterCase{"AndStopsAtTheFirstRejection",
                   [] {
                       // The kind filter would fail on a place record if it were asked.
                       return Make<TZemEventFilterAnd>(std::vector<TZemEventFilterRef>{
                           Make<TZemEventFilterAcceptCompanyLock>(),
                           Make<TZemEventFilterAcceptActiviteType>(atRepos)});
                   },
                   [] { return Place(); }, false},
        FilterCase{"NotRejectsAccepted",
                   [] { return Make<TZemEventFilterNot>(Make<TZemEventFilterAcceptAll>()); },
                   [] { return Place(); }, false},
        FilterCase{"RestWithoutCardLeftOut", NotRestWithoutCard, [] { return Carte(atRepos, 2); }, false},
        FilterCase{"RestOfUnknownCardLeftOut", NotRestWithoutCard, [] { return Carte(atRepos, 0); }, false},
        FilterCase{"RestWithCardKept", NotRestWithoutCard, [] { return Carte(atRepos, 1); }, true},
        FilterCase{"DrivingWithoutCardKept", NotRestWithoutCard, [] { return Carte(atConduite, 2); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The id is the start expressed in whole minutes: 08:00:20 still yields the number of 08:00, 08:01
// yields the next one. The kind cases use activities throughout because that filter throws on
// other events, whereas the uncertain-card filter simply rejects a place record.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FilterAcceptance,
    ::testing::Values(
        FilterCase{"IdOfTheStartMinute",
                   [] { return Make<TZemEventFilterAcceptID>(static_cast<std::int32_t>(DelphiRound(At(8) * 1440))); },
                   [] { return Drive(At(8, 0, 20), At(9)); }, true},
        FilterCase{"IdOfAnotherMinute",
                   [] { return Make<TZemEventFilterAcceptID>(static_cast<std::int32_t>(DelphiRound(At(8) * 1440))); },
                   [] { return Drive(At(8, 1), At(9)); }, false},
        FilterCase{"KindMatches", [] { return Make<TZemEventFilterAcceptActiviteType>(atRepos); },
                   [] { return Carte(atRepos, 1); }, true},
        FilterCase{"KindDiffers", [] { return Make<TZemEventFilterAcceptActiviteType>(atRepos); },
                   [] { return Carte(atTravail, 1); }, false},
        FilterCase{"SpeedRecord", [] { return Make<TZemEventFilterAcceptEventVitesse>(); }, Speed, true},
        FilterCase{"SpeedNotActivity", [] { return Make<TZemEventFilterAcceptEventVitesse>(); },
                   [] { return Carte(atRepos, 1); }, false},
        FilterCase{"PlaceRecord", [] { return Make<TZemEventFilterAcceptPlaceRecord>(); }, Place, true},
        FilterCase{"PlaceNotSpeed", [] { return Make<TZemEventFilterAcceptPlaceRecord>(); }, Speed, false},
        FilterCase{"CompanyLock", [] { return Make<TZemEventFilterAcceptCompanyLock>(); }, Lock, true},
        FilterCase{"CompanyLockNotPlace", [] { return Make<TZemEventFilterAcceptCompanyLock>(); }, Place, false},
        FilterCase{"Calibration", [] { return Make<TZemEventFilterAcceptVuCalibration>(); }, Calibration, true},
        FilterCase{"CalibrationNotLock", [] { return Make<TZemEventFilterAcceptVuCalibration>(); }, Lock, false},
        FilterCase{"UncertainUnknownCard", [] { return Make<TZemEventFilterAcceptActiviteIncertaine>(); },
                   [] { return Carte(atConduite, 0); }, true},
        FilterCase{"UncertainInsertedCard", [] { return Make<TZemEventFilterAcceptActiviteIncertaine>(); },
                   [] { return Carte(atConduite, 1); }, false},
        FilterCase{"UncertainWithdrawnCard", [] { return Make<TZemEventFilterAcceptActiviteIncertaine>(); },
                   [] { return Carte(atConduite, 2); }, true},
        FilterCase{"UncertainNotActivity", [] { return Make<TZemEventFilterAcceptActiviteIncertaine>(); }, Place,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// Slot -1 works in both directions: an event with -1 passes the filter for slot 0, and a filter
// with -1 lets slot 1 through. Place and speed records pass slot 0 as well. For versions, raw data
// keeps states 0 and 1 and current data keeps 0 and 2, so a modified activity shows up once in
// either view, as its old version or as its copy.
INSTANTIATE_TEST_SUITE_P(
    SlotsAndVersions, FilterAcceptance,
    ::testing::Values(
        FilterCase{"Slot0AnySlotActivity", [] { return Make<TZemEventFilterAcceptSlotNumber>(0); },
                   [] { return Slot(-1); }, true},
        FilterCase{"Slot0DriverActivity", [] { return Make<TZemEventFilterAcceptSlotNumber>(0); },
                   [] { return Slot(0); }, true},
        FilterCase{"Slot0CodriverActivity", [] { return Make<TZemEventFilterAcceptSlotNumber>(0); },
                   [] { return Slot(1); }, false},
        FilterCase{"Slot0PlaceRecord", [] { return Make<TZemEventFilterAcceptSlotNumber>(0); }, Place, true},
        FilterCase{"Slot0SpeedRecord", [] { return Make<TZemEventFilterAcceptSlotNumber>(0); }, Speed, true},
        FilterCase{"Slot0CodriverCard", [] { return Make<TZemEventFilterAcceptSlotNumber>(0); },
                   [] { return CardRecord(1); }, false},
        FilterCase{"Slot0AnySlotCard", [] { return Make<TZemEventFilterAcceptSlotNumber>(0); },
                   [] { return CardRecord(-1); }, true},
        FilterCase{"AllSlotsCodriverCard", [] { return Make<TZemEventFilterAcceptSlotNumber>(-1); },
                   [] { return CardRecord(1); }, true},
        FilterCase{"AllSlotsCodriverActivity", [] { return Make<TZemEventFilterAcceptSlotNumber>(-1); },
                   [] { return Slot(1); }, true},
        FilterCase{"RawOriginal", [] { return Make<TZemEventFilterAcceptDonneesBrutes>(true); },
                   [] { return Version(0); }, true},
        FilterCase{"RawSuperseded", [] { return Make<TZemEventFilterAcceptDonneesBrutes>(true); },
                   [] { return Version(1); }, true},
        FilterCase{"RawModifiedCopy", [] { return Make<TZemEventFilterAcceptDonneesBrutes>(true); },
                   [] { return Version(2); }, false},
        FilterCase{"CurrentOriginal", [] { return Make<TZemEventFilterAcceptDonneesBrutes>(false); },
                   [] { return Version(0); }, true},
        FilterCase{"CurrentSuperseded", [] { return Make<TZemEventFilterAcceptDonneesBrutes>(false); },
                   [] { return Version(1); }, false},
        FilterCase{"CurrentModifiedCopy", [] { return Make<TZemEventFilterAcceptDonneesBrutes>(false); },
                   [] { return Version(2); }, true},
        FilterCase{"VersionsNotPlace", [] { return Make<TZemEventFilterAcceptDonneesBrutes>(false); }, Place,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilterAcceptance, KindFilterFailsOnOtherEvents) {
    const TZemEventFilterAcceptActiviteType filter(atRepos);
    // The filter casts the event to an activity by reference, so a place record ends in bad_cast
    // instead of a verdict. Code that mixes kinds has to put a type check in front, as the And
    // case above does.
    EXPECT_THROW(filter.accept(*Place()), std::bad_cast);
}

TEST(FilterAcceptance, LocalPeriodComparesLocalTimes) {
    // Must be created before the settings are changed, so that leaving the test brings back the
    // old ones for the local period cases.
    DateSettingsGuard guard;
    GetDateSettings() = DateSettings{true, false, 2};
    const auto event = Drive(At(6), At(7));  // 08:00 to 09:00 local
    EXPECT_EQ(TZemEventFilterAcceptPeriod(false, At(8), At(10)).accept(*event), 0);
    // In GMT the same drive ends at 07:00, an hour before the period opens, so the flag alone
    // decides the verdict.
    EXPECT_NE(TZemEventFilterAcceptPeriod(true, At(8), At(10)).accept(*event), 0);
}

TEST(FilterAcceptance, FiltersAreSharedByReference) {
    auto inner = Make<TZemEventFilterAcceptAll>();
    const auto outer = Make<TZemEventFilterNot>(inner);
    // One owner is the local variable, the other is the outer filter, which shares the object
    // rather than cloning it.
    EXPECT_EQ(inner.use_count(), 2);
    inner.reset();
    // The outer filter still works after the local reference is gone, because its own reference
    // keeps the inner filter alive.
    EXPECT_NE(outer->accept(*Place()), 0);
    // A missing inner filter counts as one that accepts, so its negation rejects.
    EXPECT_NE(TZemEventFilterNot(nullptr).accept(*Place()), 0);
}

}  // namespace
}  // namespace karvelon::test_zemEventFilters
