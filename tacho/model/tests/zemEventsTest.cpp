/*
 * Pins down the behaviour of the event classes: creation, end date rules, copying, equality,
 * clipping to a period, rest attributes, streaming, speed statistics and properties reached by
 * name. EveryClass supplies named factories, and the general copy tests run over that table, so a
 * class added to it is covered by them too. Rules with many cases are kept as tables of
 * parameters, each run by one test body. Dates are day numbers with the time as the fraction, so
 * durations are fractions of a day. Tests that change the global date settings create a
 * DateSettingsGuard first.
 */
#include "tacho/model/zemEvents.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemID1B.h"

namespace karvelon::test_zemEvents {
namespace {

// 2026-03-02 at the given time (UTC).
TDateTime At(int h, int mi = 0, int s = 0, int ms = 0) { return EncodeDateTime(2026, 3, 2, h, mi, s, ms); }

// The constructor takes a duration, not an end, hence the subtraction. The original kind is passed
// as atInconnu, which makes the activity use its own type as the original one.
std::unique_ptr<TEventActivite> Activite(TActiviteType type, TDateTime start, TDateTime end,
                                         std::uint8_t etatCarte = 1, std::int32_t slot = -1) {
    return std::make_unique<TEventActivite>(type, start, etatCarte, atInconnu, false, end - start,
                                            slot, "", "");
}

std::shared_ptr<TID1BConducteur> Driver(const std::string& card, std::uint8_t nation = 0x11) {
    return std::make_shared<TID1BConducteur>(nation, "Jean", "Martin", card);
}

std::shared_ptr<TID1BVehicule> Vehicle(const std::string& registration) {
    return std::make_shared<TID1BVehicule>(0x11, "", registration);
}

// A list that owns its events and shares identities between them.
class FakeOwner : public IEventOwner {
public:
    // Owner is set before the event moves into the vector. The returned pointer stays good while
    // the vector grows, because only the unique_ptr objects move and not the events; it ends with
    // events.clear() or with the owner.
    template <class E>
    E* Add(std::unique_ptr<E> event) {
        event->Owner = this;
        E* raw = event.get();
        events.push_back(std::move(event));
        return raw;
    }
    int GetCount() const override { return static_cast<int>(events.size()); }
    TEventZEM* GetItem(int index) const override { return events.at(static_cast<std::size_t>(index)).get(); }
    // Compares addresses, so an equal copy is not found, and answers -1 for an event that is not
    // in the list.
    int IndexOf(const TEventZEM* event) const override {
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i].get() == event) return static_cast<int>(i);
        return -1;
    }

    TID1BList ids;  // declared first: outlives the events
    std::vector<std::unique_ptr<TEventZEM>> events;
};

using Factory = std::function<std::unique_ptr<TEventZEM>()>;

// One event of every concrete class, with its class name.
std::vector<std::pair<std::string, Factory>> EveryClass() {
    const TDateTime s = At(8), e = At(10);
    // The lambdas below capture by value, and for an array that copies its elements. The speed
    // record factory can therefore run after this function has returned.
    const std::uint8_t speeds[] = {10, 20};
    return {
        {"TEventZEM", [=] { return std::make_unique<TEventZEM>(true, s, e); }},
        {"TEventActivite", [=] { return Activite(atConduite, s, e); }},
        {"TEventActiviteLieu", [=] { return std::make_unique<TEventActiviteLieu>("A", "B", s); }},
        {"TEventActiviteCJ", [=] { return std::make_unique<TEventActiviteCJ>(s, e); }},
        {"TEventVehicleUsed",
         [=] { return std::make_unique<TEventVehicleUsed>(100, s, e, 200, 3, Vehicle("AB-123-CD")); }},
        {"TeventVuCardIWRecord",
         [=] {
             return std::make_unique<TeventVuCardIWRecord>(100, s, e, 150, 0, "XY", At(7), 1,
                                                           Driver("1234567890123401"), "Martin",
                                                           "Jean", true, false);
         }},
        {"TEventPlaceRecord", [=] { return std::make_unique<TEventPlaceRecord>(500, s, "F", 3, etdEnd); }},
        {"TEventSpecificCondition", [=] { return std::make_unique<TEventSpecificCondition>(3, s); }},
        {"TEventOverSpeeding",
         [=] {
             return std::make_unique<TEventOverSpeeding>(7, s, e, 2, 95, 110,
                                                         Driver("1234567890123401"), 4);
         }},
        {"TEventCompanyLock",
         [=] { return std::make_unique<TEventCompanyLock>("Transports", s, e, "Rue 1", "C1", 0x11); }},
        {"TEventVuCalibration",
         [=] {
             return std::make_unique<TEventVuCalibration>(1, s, "Garage", "Rue 2", "W1", 8000, 8000,
                                                          3000, "315/80", 90, 1000, 1001, At(1),
                                                          At(23));
         }},
        {"TEventZEMActivityRecordCustom", [=] { return std::make_unique<TEventZEMActivityRecordCustom>(s, s); }},
        {"TEventZEMActivityCardRecord", [=] { return std::make_unique<TEventZEMActivityCardRecord>(s, s); }},
        {"TEventZEMControlActivityRecord", [=] { return std::make_unique<TEventZEMControlActivityRecord>(s, s); }},
        {"TEventZEMCompanyActivityRecord", [=] { return std::make_unique<TEventZEMCompanyActivityRecord>(s, s); }},
        {"TEventZEMVuControlActivityRecord",
         [=] { return std::make_unique<TEventZEMVuControlActivityRecord>(s, s); }},
        {"TEventEventFaultAncetre", [=] { return std::make_unique<TEventEventFaultAncetre>(5, s, e); }},
        {"TEventVuFault",
         [=] {
             return std::make_unique<TEventVuFault>(0x31, s, e, 2, Driver("1111111111111100"), nullptr,
                                                    Driver("2222222222222200"), nullptr);
         }},
        {"TEventVuEvent",
         [=] {
             return std::make_unique<TEventVuEvent>(8, s, e, 2, nullptr, Driver("1111111111111100"),
                                                    nullptr, nullptr, 6);
         }},
        {"TEventCardEvent", [=] { return std::make_unique<TEventCardEvent>(4, s, e, Vehicle("AB-1")); }},
        {"TEventCardFault", [=] { return std::make_unique<TEventCardFault>(0x21, s, e, Vehicle("AB-2")); }},
        {"TEventTimeAdjustmentByWorkshop",
         [=] { return std::make_unique<TEventTimeAdjustmentByWorkshop>(0, s, e); }},
        {"TEventInfraction", [=] { return std::make_unique<TEventInfraction>(itReposReduit, s, e); }},
        {"TEventAnomaliesDetectees", [=] { return std::make_unique<TEventAnomaliesDetectees>("V", s, e); }},
        {"TEventVitesse", [=] { return std::make_unique<TEventVitesse>(speeds, 2, s); }},
        {"TEventKilometrage", [=] { return std::make_unique<TEventKilometrage>(s, s); }},
    };
}

// ---------------------------------------------------------------------------------------------
// Base event

TEST(TEventZEM, CreationSetsIdTagAndDuration) {
    const TEventZEM event(true, At(8, 0, 29), At(10));
    EXPECT_DOUBLE_EQ(event.GetstartDateGMT(), At(8, 0, 29));
    EXPECT_NEAR(event.duration, At(10) - At(8, 0, 29), 1e-10);
    // The ID is the start expressed in whole minutes. The 29 seconds are 0.48 of a minute and
    // round away, so the ID equals that of 08:00 while the start itself keeps its seconds.
    EXPECT_EQ(event.ID, DelphiRound(At(8) * 1440));
    EXPECT_EQ(event.Tag, -1);
    EXPECT_EQ(event.OriginalOrder, 0);
    EXPECT_EQ(event.Owner, nullptr);
    EXPECT_EQ(TEventZEM(true, 0, 0).duration, 0);
    // An end of 0 means that no end was given. The duration then becomes 0 instead of the huge
    // negative number that 0 minus the start would yield.
    EXPECT_EQ(TEventZEM(true, At(8), 0).duration, 0);
}

TEST(TEventZEM, LocalCreationConvertsTheStartAndTheEnd) {
    DateSettingsGuard guard;
    // The last value is an offset of 2 hours, so a local 10:00 to 12:00 is stored as 08:00 to
    // 10:00 GMT. Reading the local end adds the offset back.
    GetDateSettings() = DateSettings{true, false, 2};
    const TEventZEM event(false, At(10), At(12));
    EXPECT_NEAR(event.GetstartDateGMT(), At(8), 1e-9);
    EXPECT_NEAR(event.GetendDateGMT(), At(10), 1e-9);
    EXPECT_NEAR(event.GetendDateLocal(), At(12), 1e-9);
}

// One new end is tried on three events lasting from 08:00 to 09:00. The two expected durations
// differ only where the end falls clearly before the start.
struct EndCase {
    const char* name;
    TDateTime newEnd;
    TDateTime expectedBaseDuration;
    TDateTime expectedFaultDuration;
};

class SetEndDate : public ::testing::TestWithParam<EndCase> {};

// The base event and the activity ignore an end that lies too far before their start and keep
// their old hour, whereas a card fault takes whatever it is given. The three setters are called
// with the same value so that the difference can only come from the class.
TEST_P(SetEndDate, ChecksTheStartExceptForFaults) {
    const EndCase& c = GetParam();
    TEventZEM event(true, At(8), At(9));
    auto activity = Activite(atConduite, At(8), At(9));
    TEventCardFault fault(1, At(8), At(9), nullptr);
    event.SetendDateGMT(c.newEnd);
    activity->SetendDateGMT(c.newEnd);
    fault.SetendDateGMT(c.newEnd);
    // The tolerance of 1e-10 day is about 8.6 microseconds. Half a millisecond is about 5.8e-9
    // day, so a duration of minus half a millisecond cannot be mistaken for 0.
    EXPECT_NEAR(event.duration, c.expectedBaseDuration, 1e-10);
    EXPECT_NEAR(activity->duration, c.expectedBaseDuration, 1e-10);
    EXPECT_NEAR(fault.duration, c.expectedFaultDuration, 1e-10);
}

// Half a millisecond before the start is still accepted and leaves a tiny negative duration. At
// two milliseconds the base event refuses the new end and stays at one hour, while the fault goes
// to minus two milliseconds. An end at 07:00 likewise gives the fault minus one hour.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetEndDate,
    ::testing::Values(EndCase{"Later", At(11), At(11) - At(8), At(11) - At(8)},
                      EndCase{"HalfMsBefore", At(8) - 0.5 * kOneMilliSecond, -0.5 * kOneMilliSecond,
                              -0.5 * kOneMilliSecond},
                      EndCase{"TwoMsBefore", At(8) - 2 * kOneMilliSecond, At(9) - At(8),
                              -2 * kOneMilliSecond},
                      EndCase{"AnHourBefore", At(7), At(9) - At(8), At(7) - At(8)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TEventZEM, FaultCreatedWithAnEndBeforeItsStartKeepsTheNegativeDuration) {
    // The constructor keeps the order of the dates as given: 08:00 minus 09:00 is minus one hour,
    // with no clamping to 0 and no swap.
    const TEventVuEvent event(1, At(9), At(8), 0, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_NEAR(event.duration, -kOneHour, 1e-10);
}

TEST(TEventZEM, WritingTheStartMovesTheWholeEvent) {
    TEventZEM event(true, At(8), At(10));
    // Setting the start keeps the duration, so 08:00 to 10:00 becomes 09:00 to 11:00. Code that
    // wants to move only the start has to set the end again afterwards.
    event.SetstartDateGMT(At(9));
    EXPECT_NEAR(event.GetendDateGMT(), At(11), 1e-10);
    // The shift is already contained in the stored dates, and the SansDecalage getters take it off
    // again: 09:00 less one minute is 08:59, and 11:00 becomes 10:59.
    event.DecalageChevauchement = kOneMinute;
    EXPECT_NEAR(event.GetstartDateGMTSansDecalage(), At(8, 59), 1e-10);
    EXPECT_NEAR(event.GetendDateGMTSansDecalage(), At(10, 59), 1e-10);
}

// A class without its own Clone or ClassName would be caught here, since the copy would report the
// name of its parent. The comparison goes through the base interface, so it works the same for
// each entry of the table.
TEST(EventClasses, EachClassNamesItselfAndItsCopiesKeepTheClass) {
    for (const auto& [name, make] : EveryClass()) {
        SCOPED_TRACE(name);
        const auto event = make();
        EXPECT_EQ(event->ClassName(), name);
        const auto copy = event->Clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->ClassName(), name);
        EXPECT_EQ(copy->GetstartDateGMT(), event->GetstartDateGMT());
        EXPECT_NEAR(copy->duration, event->duration, 1e-10);
    }
}

// Distinct values for every published property a class adds to the base event.
void FillOwnProperties(TEventZEM& event) {
    const auto& base = TEventZEM::PublishedInfo();
    int n = 0;
    for (const TPropInfo* prop : event.Published().Properties()) {
        // The counter advances for skipped properties as well, so a value follows from the
        // position: the property in twelfth place gets v12 as a string, 22 as an integer or 15.0
        // as a float. Two fields swapped in a copy would then show up.
        ++n;
        // Comparing the pointers, not just the names, skips exactly the entries inherited from the
        // base event. A property that a class publishes again under the same name is a different
        // entry and is still filled.
        if (base.Find(prop->Name) == prop || prop->IsReadOnly()) continue;
        switch (prop->Kind) {
            case TPropKind::pkString: prop->Set(event, TVariant("v" + std::to_string(n))); break;
            case TPropKind::pkBoolean: prop->Set(event, TVariant(true)); break;
            case TPropKind::pkDateTime: prop->Set(event, TVariant::FromDate(40000.5 + n)); break;
            case TPropKind::pkFloat: prop->Set(event, TVariant(1.25 * n)); break;
            case TPropKind::pkEnumeration:
                // The last enumerator is always a valid ordinal, and it differs from the first one
                // as soon as the enumeration has two values, so a field left at its default is
                // noticed.
                prop->Set(event, TVariant(static_cast<int>(prop->EnumNames.size()) - 1));
                break;
            default: prop->Set(event, TVariant(10 + n)); break;
        }
    }
}

TEST(EventClasses, CopiesCarryEveryPublishedFieldOfTheirClass) {
    const auto& base = TEventZEM::PublishedInfo();
    for (const auto& [name, make] : EveryClass()) {
        if (name == "TEventActivite" || name == "TEventZEM") continue;  // own rules below
        SCOPED_TRACE(name);
        auto event = make();
        FillOwnProperties(*event);
        const auto copy = event->Clone();
        for (const TPropInfo* prop : event->Published().Properties()) {
            // Base properties have rules of their own, such as the order number that restarts at 0
            // in a copy. Class properties are left out because a copy gets its own identity
            // objects, whose addresses differ.
            if (base.Find(prop->Name) == prop || prop->Kind == TPropKind::pkClass) continue;
            // The copy is compared with what the event now holds, not with what was written,
            // because a setter may adjust a value or change another field.
            EXPECT_EQ(prop->Get(*copy), prop->Get(*event)) << prop->Name;
        }
    }
}

TEST(EventClasses, CopiesGetCopiesOfTheirIdentities) {
    // The identity is duplicated, not shared: the addresses differ but the identifier is the same.
    // Changing the vehicle of a copy therefore cannot change that of the original.
    const TEventVehicleUsed used(1, At(8), At(9), 2, 0, Vehicle("AB-123-CD"));
    const auto copy = used.Clone();
    const auto* usedCopy = dynamic_cast<const TEventVehicleUsed*>(copy.get());
    ASSERT_NE(usedCopy->GetID1Bvehicule(), nullptr);
    EXPECT_NE(usedCopy->GetID1Bvehicule(), used.GetID1Bvehicule());
    EXPECT_EQ(usedCopy->GetID1Bvehicule()->GetIdentifiant(), used.GetID1Bvehicule()->GetIdentifiant());

    const TEventVuFault fault(1, At(8), At(9), 0, Driver("1111111111111100"), nullptr, nullptr, nullptr);
    const auto faultCopy = fault.Clone();
    const auto& f = dynamic_cast<const TEventVuFault&>(*faultCopy);
    EXPECT_NE(f.CardNumberDriverSlotBegin.get(), fault.CardNumberDriverSlotBegin.get());
    EXPECT_EQ(f.CardNumberDriverSlotBegin.get()->GetIdentifiantComplet(),
              fault.CardNumberDriverSlotBegin.get()->GetIdentifiantComplet());
    // A missing card stays null in the copy; no empty identity is made up for it.
    EXPECT_EQ(f.CardNumberCodriverSlotBegin.get(), nullptr);
}

TEST(EventClasses, CopiesStartAsNewEvents) {
    TEventSpecificCondition condition(1, At(8));
    condition.OriginalOrder = 12;
    condition.Tag = 5;
    condition.DecalageChevauchement = kOneMinute;
    // A copy drops what ties the original to its place in a list. The sort key follows
    // OriginalOrder, 12 for the source and 0 for the copy, so a copy sorts as if it had just been
    // created, while the condition type still carries over.
    const auto copy = condition.Clone();
    EXPECT_EQ(copy->OriginalOrder, 0);
    EXPECT_EQ(copy->Tag, -1);
    EXPECT_EQ(copy->DecalageChevauchement, 0);
    EXPECT_EQ(copy->GetSortKey(), 0);
    EXPECT_EQ(condition.GetSortKey(), 12);
    EXPECT_EQ(dynamic_cast<const TEventSpecificCondition&>(*copy).specificConditionType, 1);
}

TEST(TEventInfraction, CloneCopiesEveryField) {
    TEventInfraction infraction(itReposHebdomadaire2, At(8), At(20));
    infraction.Commentaire = "c";
    infraction.Value = "9h30";
    infraction.Norme = "9h";
    // Both values are fractions of a day: 9.5 hours is 9.5 / 24, or about 0.396. The texts set
    // above hold the same figures for display and are copied independently.
    infraction.DureeVal = 9.5 / 24;
    infraction.NormeVal = 9.0 / 24;
    infraction.TypeData = 2;
    infraction.Objet = "o";
    infraction.Point = 3;
    infraction.CinquiemeClasse = true;
    infraction.DateDebutRepos = At(1);
    infraction.DateFinRepos = At(2);
    infraction.CodeInf_EU = "EU1";
    infraction.Gravite = "MSI";
    infraction.CodeInfractionInterne = 42;
    infraction.NbPoint = 7;

    const auto copy = infraction.Clone();
    const auto& c = dynamic_cast<const TEventInfraction&>(*copy);
    EXPECT_EQ(c.InfractionType, itReposHebdomadaire2);
    EXPECT_EQ(c.Commentaire, "c");
    EXPECT_EQ(c.Value, "9h30");
    EXPECT_EQ(c.Norme, "9h");
    EXPECT_EQ(c.DureeVal, infraction.DureeVal);
    EXPECT_EQ(c.NormeVal, infraction.NormeVal);
    EXPECT_EQ(c.TypeData, 2);
    EXPECT_EQ(c.Objet, "o");
    EXPECT_EQ(c.Point, 3);
    EXPECT_TRUE(c.CinquiemeClasse);
    EXPECT_EQ(c.DateDebutRepos, At(1));
    EXPECT_EQ(c.DateFinRepos, At(2));
    EXPECT_EQ(c.CodeInf_EU, "EU1");
    EXPECT_EQ(c.Gravite, "MSI");
    EXPECT_EQ(c.CodeInfractionInterne, 42);
    EXPECT_EQ(c.NbPoint, 7);
    EXPECT_EQ(c.GetendDateGMT(), At(20));
    EXPECT_TRUE(c.IsDurationKind());
    // The period from 00:00 to 23:00 contains the whole infringement, yet the result is null. A
    // caller that copies a mixed list for a period has to be ready for null even when an event
    // fits.
    EXPECT_EQ(infraction.CloneInPeriod(At(0), At(23)), nullptr);
}

TEST(TEventVehicleUsed, ValidOnlyBefore2050) {
    // The limit is exclusive: an end exactly at midnight on 1 January 2050 is refused and one a
    // minute earlier is accepted. In the third check the end of 0 gives no duration, so the start
    // and the end both stand at the limit.
    const TDateTime limit = EncodeDate(2050, 1, 1);
    EXPECT_FALSE(TEventVehicleUsed(0, At(8), limit, 0, 0, nullptr).IsValid());
    EXPECT_TRUE(TEventVehicleUsed(0, At(8), limit - kOneMinute, 0, 0, nullptr).IsValid());
    EXPECT_FALSE(TEventVehicleUsed(0, limit, 0, 0, 0, nullptr).IsValid());
}

// ---------------------------------------------------------------------------------------------
// Equality

struct EqualCase {
    const char* name;
    Factory a;
    Factory b;
    bool equal;
};

class IsEqualByClass : public ::testing::TestWithParam<EqualCase> {};

// The question is put to a, so the rule of a's class decides. The tables do not check the reverse
// question, which matters when the two classes differ.
TEST_P(IsEqualByClass, FollowsTheRuleOfTheClass) {
    const auto a = GetParam().a();
    const auto b = GetParam().b();
    EXPECT_EQ(a->IsEqual(*b), GetParam().equal);
}

// Half a millisecond separates the two kinds of rule: it passes where dates are compared within a
// millisecond and fails where they must match exactly.
const TDateTime kHalfMs = 0.5 * kOneMilliSecond;

std::unique_ptr<TEventZEM> Plain(TDateTime s, TDateTime e) { return std::make_unique<TEventZEM>(true, s, e); }

// Only the start, the slot and the odometer at withdrawal can vary; the rest is fixed, so a
// difference between two records comes from one of these three.
std::unique_ptr<TEventZEM> CardIW(TDateTime s, std::int32_t slot, std::int32_t withdrawal) {
    return std::make_unique<TeventVuCardIWRecord>(100, s, At(10), withdrawal, slot, "", 0, 0, nullptr,
                                                  "", "", false, false);
}

std::unique_ptr<TEventZEM> OverSpeeding(const std::string& card, std::int32_t maxSpeed) {
    return std::make_unique<TEventOverSpeeding>(7, At(8), At(9), 1, 90, maxSpeed, Driver(card), 1);
}

std::unique_ptr<TEventZEM> Calibration(TDateTime next, const std::string& workshopCard) {
    return std::make_unique<TEventVuCalibration>(1, At(8), "G", "A", workshopCard, 1, 2, 3, "T", 90,
                                                 10, 20, At(1), next);
}

// Plain events and card records need exact dates, while activities and place records allow a
// millisecond. Some fields are ignored on purpose of the rule: the card state of an activity, the
// odometer and country of a place record, the card number of a company lock. Overspeeding compares
// drivers without the last two digits, so cards ending in 00 and 12 match, but a maximum of 110
// against 111 does not. Place names, card faults and recorder events answer false even for
// identical contents.
INSTANTIATE_TEST_SUITE_P(
    Cases, IsEqualByClass,
    ::testing::Values(
        EqualCase{"PlainEventsSameDates", [] { return Plain(At(8), At(9)); },
                  [] { return Plain(At(8), At(9)); }, true},
        EqualCase{"PlainEventsStartHalfMsApart", [] { return Plain(At(8), At(9)); },
                  [] { return Plain(At(8) + kHalfMs, At(9) + kHalfMs); }, false},
        EqualCase{"PlainAgainstActivity", [] { return Plain(At(8), At(9)); },
                  [] { return Activite(atConduite, At(8), At(9)); }, false},
        EqualCase{"PlacesDoNotOverride",
                  [] { return std::make_unique<TEventActiviteLieu>("A", "B", At(8)); },
                  [] { return std::make_unique<TEventActiviteLieu>("A", "B", At(8)); }, false},
        EqualCase{"ActivitiesWithinOneMs", [] { return Activite(atConduite, At(8), At(9)); },
                  [] { return Activite(atConduite, At(8) + kHalfMs, At(9) + kHalfMs); }, true},
        EqualCase{"ActivitiesTwoMsApart", [] { return Activite(atConduite, At(8), At(9)); },
                  [] { return Activite(atConduite, At(8, 0, 0, 2), At(9, 0, 0, 2)); }, false},
        EqualCase{"ActivitiesOfOtherKinds", [] { return Activite(atConduite, At(8), At(9)); },
                  [] { return Activite(atTravail, At(8), At(9)); }, false},
        EqualCase{"ActivitiesOtherCardStateStillEqual",
                  [] { return Activite(atConduite, At(8), At(9), 1); },
                  [] { return Activite(atConduite, At(8), At(9), 2); }, true},
        EqualCase{"ActivityCrewDiffers", [] { return Activite(atConduite, At(8), At(9)); },
                  [] {
                      // Equipage is set after creation because the helper builds activities
                      // without a crew. The dates and the kind are the same, so the crew flag
                      // alone makes the two unequal.
                      auto a = Activite(atConduite, At(8), At(9));
                      a->Equipage = true;
                      return a;
                  },
                  false},
        EqualCase{"PlaceRecordsWithinOneMs",
                  [] { return std::make_unique<TEventPlaceRecord>(1, At(8), "F", 0, etdBegin); },
                  [] { return std::make_unique<TEventPlaceRecord>(2, At(8) + kHalfMs, "B", 1, etdBegin); },
                  true},
        EqualCase{"PlaceRecordsOtherEntryType",
                  [] { return std::make_unique<TEventPlaceRecord>(1, At(8), "F", 0, etdBegin); },
                  [] { return std::make_unique<TEventPlaceRecord>(1, At(8), "F", 0, etdEnd); }, false},
        EqualCase{"CardRecordsSame", [] { return CardIW(At(8), 0, 150); },
                  [] { return CardIW(At(8), 0, 150); }, true},
        EqualCase{"CardRecordsStartsNotExactlyEqual", [] { return CardIW(At(8), 0, 150); },
                  [] { return CardIW(At(8) + kHalfMs, 0, 150); }, false},
        EqualCase{"CardRecordsOtherSlot", [] { return CardIW(At(8), 0, 150); },
                  [] { return CardIW(At(8), 1, 150); }, false},
        EqualCase{"CardRecordsOtherWithdrawalOdometer", [] { return CardIW(At(8), 0, 150); },
                  [] { return CardIW(At(8), 0, 151); }, false},
        EqualCase{"OverSpeedingSameDriverOtherRenewal",
                  [] { return OverSpeeding("1234567890123400", 110); },
                  [] { return OverSpeeding("1234567890123412", 110); }, true},
        EqualCase{"OverSpeedingOtherDriver", [] { return OverSpeeding("1234567890123400", 110); },
                  [] { return OverSpeeding("9999999999999900", 110); }, false},
        EqualCase{"OverSpeedingOtherMaximum", [] { return OverSpeeding("1234567890123400", 110); },
                  [] { return OverSpeeding("1234567890123400", 111); }, false},
        EqualCase{"CompanyLocksSameNameAndAddress",
                  [] { return std::make_unique<TEventCompanyLock>("T", At(8), At(9), "A", "C1", 1); },
                  [] { return std::make_unique<TEventCompanyLock>("T", At(8), At(9), "A", "C2", 2); },
                  true},
        EqualCase{"CompanyLocksOtherAddress",
                  [] { return std::make_unique<TEventCompanyLock>("T", At(8), At(9), "A", "C1", 1); },
                  [] { return std::make_unique<TEventCompanyLock>("T", At(8), At(9), "B", "C1", 1); },
                  false},
        EqualCase{"CalibrationsOtherWorkshopCardStillEqual", [] { return Calibration(At(20), "W1"); },
                  [] { return Calibration(At(20), "W2"); }, true},
        EqualCase{"CalibrationsOtherNextCalibration", [] { return Calibration(At(20), "W1"); },
                  [] { return Calibration(At(21), "W1"); }, false},
        EqualCase{"CardFaultsNeverEqual",
                  [] { return std::make_unique<TEventCardFault>(1, At(8), At(9), nullptr); },
                  [] { return std::make_unique<TEventCardFault>(1, At(8), At(9), nullptr); }, false},
        EqualCase{"VuEventsNeverEqual",
                  [] {
                      return std::make_unique<TEventVuEvent>(1, At(8), At(9), 0, nullptr, nullptr,
                                                             nullptr, nullptr, 0);
                  },
                  [] {
                      return std::make_unique<TEventVuEvent>(1, At(8), At(9), 0, nullptr, nullptr,
                                                             nullptr, nullptr, 0);
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Copies restricted to a period

struct PeriodCase {
    // An empty expected value means that CloneInPeriod must return null; otherwise the pair holds
    // the start and end of the copy.
    const char* name;
    Factory make;
    TDateTime start;
    TDateTime end;
    std::optional<std::pair<TDateTime, TDateTime>> expected;  // copy's start and end
};

class CloneInPeriod : public ::testing::TestWithParam<PeriodCase> {};

// The class is checked as well as the dates, because a clipped activity must remain an activity.
// When null is expected the body returns early, before the copy would be dereferenced.
TEST_P(CloneInPeriod, ClipsActivitiesAndCopiesOtherEvents) {
    const PeriodCase& c = GetParam();
    const auto event = c.make();
    const auto copy = event->CloneInPeriod(c.start, c.end);
    if (!c.expected) {
        EXPECT_EQ(copy, nullptr);
        return;
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ClassName(), event->ClassName());
    EXPECT_NEAR(copy->GetstartDateGMT(), c.expected->first, 1e-9);
    EXPECT_NEAR(copy->GetendDateGMT(), c.expected->second, 1e-9);
}

std::unique_ptr<TEventZEM> Drive8To10() { return Activite(atConduite, At(8), At(10)); }
std::unique_ptr<TEventZEM> Plain8To10() { return Plain(At(8), At(10)); }
std::unique_ptr<TEventZEM> DayCode8To10() { return std::make_unique<TEventActiviteCJ>(At(8), At(10)); }
// A lock-out time of 0 read from a download: 1970-01-01.
const TDateTime kLockOutZero = EncodeDateTime(1970, 1, 1, 0, 0);
// The lock-out is passed on unchanged, so kLockOutZero, which lies long before the lock-in,
// reaches the constructor exactly as a download would supply it.
std::unique_ptr<TEventZEM> Lock(TDateTime lockIn, TDateTime lockOut) {
    return std::make_unique<TEventCompanyLock>("T", lockIn, lockOut, "A", "C1", 1);
}

// Activities are cut to the period and need a real overlap: 08:00 to 10:00 against 08:30 to 09:00
// gives 08:30 to 09:00, while a period starting at 10:00 gives null. Other events are copied whole
// and need only touch, so the same period starting at 10:00 returns 08:00 to 10:00, and one
// starting a second later returns null. An open lock begun three days before is kept with its
// start and end equal, but one that begins after the period is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloneInPeriod,
    ::testing::Values(
        PeriodCase{"ActivityClippedAtStart", Drive8To10, At(9), At(12), std::pair{At(9), At(10)}},
        PeriodCase{"ActivityClippedAtEnd", Drive8To10, At(6), At(9, 30), std::pair{At(8), At(9, 30)}},
        PeriodCase{"ActivityClippedBothEnds", Drive8To10, At(8, 30), At(9), std::pair{At(8, 30), At(9)}},
        PeriodCase{"ActivityInside", Drive8To10, At(7), At(11), std::pair{At(8), At(10)}},
        PeriodCase{"ActivityTouchingAfter", Drive8To10, At(10), At(12), std::nullopt},
        PeriodCase{"ActivityTouchingBefore", Drive8To10, At(6), At(8), std::nullopt},
        PeriodCase{"PlainTouchingIsCopiedWhole", Plain8To10, At(10), At(12), std::pair{At(8), At(10)}},
        PeriodCase{"PlainOverlappingIsNotClipped", Plain8To10, At(9), At(12), std::pair{At(8), At(10)}},
        PeriodCase{"PlainAfterPeriod", Plain8To10, At(10, 0, 1), At(12), std::nullopt},
        PeriodCase{"DayCodeTouching", DayCode8To10, At(6), At(8), std::pair{At(8), At(10)}},
        // A lock-out of 0 leaves a lock without duration: still in force, whenever it began.
        PeriodCase{"OpenLockBegunBeforeIsCopied", [] { return Lock(At(6) - 3, kLockOutZero); }, At(8), At(10),
                   std::pair{At(6) - 3, At(6) - 3}},
        PeriodCase{"OpenLockBegunAfterPeriod", [] { return Lock(At(11), kLockOutZero); }, At(8), At(10), std::nullopt},
        PeriodCase{"ClosedLockBeforePeriod", [] { return Lock(At(2), At(3)); }, At(8), At(10), std::nullopt},
        PeriodCase{"ClosedLockOverlapping", [] { return Lock(At(2), At(9)); }, At(8), At(10), std::pair{At(2), At(9)}},
        PeriodCase{"InfringementNever",
                   [] { return std::make_unique<TEventInfraction>(itReposReduit, At(8), At(10)); },
                   At(0), At(23), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Activities

TEST(TEventActivite, CreationFollowsItsArguments) {
    // The original kind is given as atInconnu and ends up equal to the type, atRepos. When a kind
    // is given, as in the last check, it is kept although it differs from the type.
    const TEventActivite a(atRepos, At(8), 2, atInconnu, true, kOneHour, 1, "Lyon", "Paris");
    EXPECT_EQ(a.GetTypeActivite(), atRepos);
    EXPECT_EQ(a.TypeActiviteOrigine, atRepos);
    EXPECT_EQ(a.EtatCarte, 2);
    EXPECT_TRUE(a.Equipage);
    EXPECT_EQ(a.Slot, 1);
    EXPECT_EQ(a.LieuDebut, "Lyon");
    EXPECT_EQ(a.LieuFin, "Paris");
    EXPECT_NEAR(a.GetendDateGMT(), At(9), 1e-10);
    // A new activity counts as modified from the start. Tests that look for a change must
    // therefore clear the flag first.
    EXPECT_TRUE(a.Modifie);
    EXPECT_TRUE(a.ChaineCalculee);
    EXPECT_EQ(a.IDAuxiliaire, -1);
    EXPECT_EQ(a.IDPremiereVersion, -1);
    EXPECT_EQ(a.GetEtatBrut(), 0);
    // State 0 belongs to both views at once, because nothing has replaced the activity. After
    // SetEtatBrut(1) it is no longer the current version, as the setter test below shows.
    EXPECT_TRUE(a.IsVersionBrute());
    EXPECT_TRUE(a.IsVersionCourante());
    EXPECT_TRUE(a.IsIncertaine());
    EXPECT_TRUE(a.IsCarteRetiree());
    EXPECT_EQ(TEventActivite(atConduite, At(8), 1, atTravail, false, 0, -1, "", "").TypeActiviteOrigine,
              atTravail);
}

TEST(TEventActivite, LocalCreationConvertsTheStart) {
    DateSettingsGuard guard;
    GetDateSettings() = DateSettings{true, false, 1};
    // The offset is one hour, so 09:00 local is stored as 08:00 GMT. The ID is computed from the
    // converted start; using the local time would make it 60 too large.
    const auto a = TEventActivite::CreateLocal(atTravail, At(9), 1, atInconnu, false, kOneHour, -1, "", "");
    EXPECT_NEAR(a->GetstartDateGMT(), At(8), 1e-9);
    EXPECT_EQ(a->ID, DelphiRound(At(8) * 1440));
}

TEST(TEventActivite, SettersMarkTheActivityModifiedOnlyOnChange) {
    auto a = Activite(atConduite, At(8), At(9));
    // Creation leaves the flag set, so it is cleared before the four setters are called with the
    // values already held. None of them may set it again.
    a->Modifie = false;
    a->SetTypeActivite(atConduite);
    a->SetKms(0);
    a->SetEtatBrut(0);
    a->SetAvecKms(false);
    EXPECT_FALSE(a->Modifie);
    using Setter = std::function<void(TEventActivite&)>;
    const std::vector<Setter> changes{[](TEventActivite& e) { e.SetTypeActivite(atRepos); },
                                      [](TEventActivite& e) { e.SetKms(12); },
                                      [](TEventActivite& e) { e.SetEtatBrut(1); },
                                      [](TEventActivite& e) { e.SetAvecKms(true); }};
    // The flag is cleared before each change, so one working setter cannot hide another that
    // forgets to set it.
    for (const Setter& change : changes) {
        a->Modifie = false;
        change(*a);
        EXPECT_TRUE(a->Modifie);
    }
    EXPECT_FALSE(a->IsVersionCourante());
}

struct ReposStep {
    char what;  // 'T' SetReposType, 'L' SetReposLieu, 'E' SetReposEquipage
    int value;
};

// The saisis field tells whether rest attributes were ever given, which is separate from their
// values: it stays true after a kind has been cleared back to 0.
struct ReposCase {
    const char* name;
    std::vector<ReposStep> steps;
    int reposType;
    int reposLieu;
    bool saisis;
    bool modifie;
};

class RestAttributes : public ::testing::TestWithParam<ReposCase> {};

TEST_P(RestAttributes, KindAndPlaceStayConsistent) {
    const ReposCase& c = GetParam();
    auto a = Activite(atRepos, At(8), At(20));
    a->Modifie = false;
    // The steps run in order on the same activity, since the result depends on what was set
    // before. The flag was cleared above, so modifie reflects these steps alone.
    for (const ReposStep& step : c.steps) {
        const auto v = static_cast<std::uint8_t>(step.value);
        if (step.what == 'T') a->SetReposType(v);
        if (step.what == 'L') a->SetReposLieu(v);
        if (step.what == 'E') a->SetReposEquipage(step.value != 0);
    }
    EXPECT_EQ(a->GetReposType(), c.reposType);
    EXPECT_EQ(a->GetReposLieu(), c.reposLieu);
    EXPECT_EQ(a->GetAttributsReposSaisis(), c.saisis);
    EXPECT_EQ(a->Modifie, c.modifie);
}

// Place and kind pull each other along. Setting place 1 makes the kind 2; setting kind 1
// afterwards brings the place back to 0. Kind 2 on its own picks place 1 but leaves an existing
// place 2 alone. Clearing the place does not undo kind 2. Writing 0 or false to a fresh activity
// changes nothing, not even saisis. The crew setter is the exception: it marks the attributes as
// given without marking the activity as modified.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestAttributes,
    ::testing::Values(ReposCase{"NoKindOnFreshActivity", {{'T', 0}}, 0, 0, false, false},
                      ReposCase{"NoPlaceOnFreshActivity", {{'L', 0}}, 0, 0, false, false},
                      ReposCase{"NoCrewOnFreshActivity", {{'E', 0}}, 0, 0, false, false},
                      ReposCase{"PlaceMakesAWeeklyRest", {{'L', 1}}, 2, 1, true, true},
                      ReposCase{"DailyKindClearsThePlace", {{'L', 1}, {'T', 1}}, 1, 0, true, true},
                      ReposCase{"WeeklyKindGetsPlaceOne", {{'T', 2}}, 2, 1, true, true},
                      ReposCase{"WeeklyKindKeepsItsPlace", {{'L', 2}, {'T', 2}}, 2, 2, true, true},
                      ReposCase{"KindClearedOnceGiven", {{'T', 1}, {'T', 0}}, 0, 0, true, true},
                      ReposCase{"PlaceClearedKeepsWeekly", {{'L', 2}, {'L', 0}}, 2, 0, true, true},
                      ReposCase{"CrewGivesAttributesNotModified", {{'E', 1}}, 0, 0, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TEventActivite, CloneCopiesTheActivityButNotItsPlaceInAList) {
    FakeOwner owner;
    auto* a = owner.Add(Activite(atRepos, At(8), At(20), 2, 1));
    auto context = std::make_shared<TEventContext>();
    a->SetContext(context);
    // The ID is set to a value that the start time would not produce, so the check on the clone
    // shows that it was copied and not computed again.
    a->ID = 777;
    a->SetReposLieu(2);
    a->SetReposEquipage(true);
    a->SetReposModifManuelle(true);
    a->MarqueDebut = 1;
    a->MarqueFin = 2;
    a->SetEtatBrut(1);
    a->IDAuxiliaire = 5;
    a->IDPremiereVersion = 6;
    a->SetKms(40);
    a->SetAvecKms(true);
    a->CarteEncoreInseree = true;
    a->SetTypeHorsChamps(kHorsChampsFT);
    a->ActiviteConnue = true;
    a->LieuDebut = "Lyon";
    // The setters above have turned the flag on, and so would creating the clone. Clearing it here
    // proves that the clone takes over the source's state, false.
    a->Modifie = false;
    a->Tag = 9;
    a->OriginalOrder = 4;
    a->DecalageChevauchement = kOneMinute;
    // The activity points to itself simply to have a link that is not null. The clone must start
    // without a neighbour, because the links describe a position in one particular list.
    a->Suivant = a;

    const auto clone = a->Clone();
    const auto& c = dynamic_cast<const TEventActivite&>(*clone);
    EXPECT_EQ(c.ID, 777);
    EXPECT_EQ(c.GetReposType(), 2);
    EXPECT_EQ(c.GetReposLieu(), 2);
    EXPECT_TRUE(c.GetReposEquipage());
    EXPECT_TRUE(c.GetAttributsReposSaisis());
    EXPECT_TRUE(c.GetReposModifManuelle());
    EXPECT_EQ(c.MarqueDebut, 1);
    EXPECT_EQ(c.MarqueFin, 2);
    EXPECT_EQ(c.GetEtatBrut(), 1);
    EXPECT_EQ(c.IDAuxiliaire, 5);
    EXPECT_EQ(c.IDPremiereVersion, 6);
    EXPECT_EQ(c.GetKms(), 40);
    EXPECT_TRUE(c.GetAvecKms());
    EXPECT_TRUE(c.CarteEncoreInseree);
    EXPECT_EQ(c.GetTypeHorsChamps(), kHorsChampsFT);
    EXPECT_TRUE(c.ActiviteConnue);
    EXPECT_EQ(c.LieuDebut, "Lyon");
    EXPECT_FALSE(c.Modifie);
    EXPECT_EQ(c.EtatCarte, 2);
    EXPECT_EQ(c.Slot, 1);
    EXPECT_EQ(c.GetContext(), context);
    // The three holders are the local variable, the source and the clone. The context is shared,
    // unlike the identities of other events, which are duplicated.
    EXPECT_EQ(context.use_count(), 3);
    EXPECT_EQ(c.Suivant, nullptr);
    EXPECT_EQ(c.Owner, nullptr);
    EXPECT_EQ(c.Tag, -1);
    EXPECT_EQ(c.OriginalOrder, 0);
    EXPECT_EQ(c.DecalageChevauchement, 0);
    // A copy whose rest attributes were given can have its rest kind cleared.
    auto& modifiable = dynamic_cast<TEventActivite&>(*clone);
    modifiable.SetReposType(0);
    EXPECT_EQ(modifiable.GetReposType(), 0);
}

// Chain of three rests (1 h, 30 min, 2 h) followed by driving, in the current chain.
struct RestChain {
    // The body runs after the member initializers further down, so the four activities already
    // exist. Each gets links both ways with the one before it; r1 has no predecessor and d no
    // successor. The vector holds addresses of the members, so a RestChain must not be moved after
    // construction.
    RestChain() {
        for (auto* a : {&r1, &r2, &r3, &d}) {
            if (!all.empty()) {
                all.back()->get()->Suivant = a->get();
                a->get()->Precedent = all.back()->get();
            }
            all.push_back(a);
        }
    }
    std::unique_ptr<TEventActivite> r1 = Activite(atRepos, At(8), At(9));
    std::unique_ptr<TEventActivite> r2 = Activite(atRepos, At(9), At(9, 30));
    std::unique_ptr<TEventActivite> r3 = Activite(atRepos, At(9, 30), At(11, 30));
    std::unique_ptr<TEventActivite> d = Activite(atConduite, At(11, 30), At(12));
    std::vector<std::unique_ptr<TEventActivite>*> all;
};

TEST(TEventActivite, RunDurationAndEndOfRestFollowTheChain) {
    RestChain chain;
    // The run is measured in both directions: asked from the middle rest, 1 h, 30 min and 2 h add
    // up to 3.5 h. The driving ends the run and stands alone with its half hour. Only r3 is an end
    // of rest, since r2 is followed by another rest.
    EXPECT_NEAR(chain.r2->GetDureeBloc(), 3.5 * kOneHour, 1e-10);
    EXPECT_NEAR(chain.d->GetDureeBloc(), 0.5 * kOneHour, 1e-10);
    EXPECT_FALSE(chain.r2->IsFinRepos());
    EXPECT_TRUE(chain.r3->IsFinRepos());
    EXPECT_FALSE(chain.d->IsFinRepos());
    // The raw chain is not linked.
    EXPECT_NEAR(chain.r2->GetDureeBlocBrut(), 0.5 * kOneHour, 1e-10);
    EXPECT_TRUE(chain.r2->IsFinReposBrut());

    // Without a computed chain the links are not followed, although they are still set. The
    // duration is 0 and the end of rest comes from the memorised flag, for the raw question as
    // well.
    chain.r2->ChaineCalculee = false;
    chain.r2->FinReposMemorisee = true;
    EXPECT_EQ(chain.r2->GetDureeBloc(), 0);
    EXPECT_TRUE(chain.r2->IsFinRepos());
    EXPECT_TRUE(chain.r2->IsFinReposBrut());
}

TEST(TEventActivite, ReferencePeriodEndsADayAfterThePreviousTypedRest) {
    const TDateTime previousEnd = EncodeDateTime(2026, 6, 1, 20, 0);
    FakeOwner owner;
    auto* typed = owner.Add(Activite(atRepos, previousEnd - 0.5, previousEnd));
    typed->SetReposType(1);
    owner.Add(Activite(atConduite, previousEnd, previousEnd + 0.5));
    // A plain event stands between the two rests, so the backward search has to pass over list
    // items that are not activities.
    owner.Add(Plain(previousEnd, previousEnd + 0.5));
    auto* rest = owner.Add(Activite(atRepos, previousEnd + 0.5, previousEnd + 1.1));

    // The rest has no kind yet, and this fixed value is the answer when there is no reference
    // period. The same value comes back when no typed rest precedes it or the activity has no
    // owner, so callers must test for it before computing with the result.
    EXPECT_EQ(rest->GetFinPeriodeReferenceRepos(), -657434.0);  // not a typed rest
    rest->SetReposType(2);
    // The typed rest ends on 1 June at 20:00 and the period closes 24 hours later. The new rest
    // starts on 2 June at 08:00, so 12 hours of it, or 0.5 day, fall before that end.
    EXPECT_NEAR(rest->GetFinPeriodeReferenceRepos(), EncodeDateTime(2026, 6, 2, 20, 0), 1e-9);
    // Rest run up to the reference end: 14.4 h long, 2.4 h of it after the end.
    EXPECT_NEAR(rest->GetDureeReposPeriodeReference(), 0.6 - 0.1, 1e-9);
    rest->SetReposEquipage(true);
    // With a crew the period lasts 30 hours instead of 24, so it closes on 3 June at 02:00, after
    // the rest has ended at 22:24 on 2 June.
    EXPECT_NEAR(rest->GetFinPeriodeReferenceRepos(), EncodeDateTime(2026, 6, 3, 2, 0), 1e-9);
    EXPECT_EQ(rest->GetDureeReposPeriodeReference(), 0);  // the reference ends after the rest

    typed->SetReposType(0);
    EXPECT_EQ(rest->GetFinPeriodeReferenceRepos(), -657434.0);  // no typed rest before
    TEventActivite orphan(atRepos, previousEnd, 0, atInconnu, false, 0.5, -1, "", "");
    orphan.SetReposType(1);
    EXPECT_EQ(orphan.GetFinPeriodeReferenceRepos(), -657434.0);  // no owning list
}

// Shifting the bits puts the lowest byte first whatever the byte order of the machine, so the
// expected bytes describe the stored format and not the host. The memcpy reads the bits of the
// double without breaking aliasing rules.
std::array<unsigned char, 8> LittleEndian(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::array<unsigned char, 8> bytes{};
    for (std::size_t i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    return bytes;
}

TEST(TEventActivite, StreamHoldsLocalTimesAndBothKinds) {
    DateSettingsGuard guard;
    GetDateSettings() = DateSettings{true, false, 1};
    const TEventActivite a(atConduite, At(8), 1, atTravail, false, 2 * kOneHour, -1, "", "");
    std::stringstream stream;
    a.SaveToStream(stream);
    const std::string bytes = stream.str();
    // The record is two doubles of 8 bytes, the local start and end, followed by one byte for the
    // kind and one for the original kind: 8 + 8 + 1 + 1 = 18.
    ASSERT_EQ(bytes.size(), 18U);
    const auto start = LittleEndian(At(9));
    // The end is taken from the activity and not written as At(11), because the comparison is byte
    // for byte and start plus duration may differ from that constant in its last bits.
    const auto end = LittleEndian(a.GetendDateLocal());
    EXPECT_EQ(std::memcmp(bytes.data(), start.data(), 8), 0);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, end.data(), 8), 0);
    EXPECT_EQ(bytes[16], 1);
    EXPECT_EQ(bytes[17], 3);

    // Loading converts the local 09:00 back to 08:00 GMT, so it has to run under the same date
    // settings as the saving. The target starts with other dates and kinds, so the matching values
    // must have come from the stream.
    TEventActivite b(atInconnu, 0, 0, atInconnu, false, 0, -1, "", "");
    b.LoadFromStream(stream);
    EXPECT_NEAR(b.GetstartDateGMT(), At(8), 1e-9);
    EXPECT_NEAR(b.GetendDateGMT(), At(10), 1e-9);
    EXPECT_EQ(b.GetTypeActivite(), atConduite);
    EXPECT_EQ(b.TypeActiviteOrigine, atTravail);
}

TEST(TEventActivite, ShortStreamLeavesTheActivityUnchanged) {
    // Ten bytes hold a full start date but only part of the end. The start must not be stored
    // before the whole record has been read, otherwise the activity would be left half changed
    // when the exception is thrown.
    std::stringstream stream(std::string(10, '\x01'));
    auto a = Activite(atRepos, At(8), At(9));
    EXPECT_THROW(a->LoadFromStream(stream), EZEMException);
    EXPECT_EQ(a->GetstartDateGMT(), At(8));
    EXPECT_EQ(a->GetTypeActivite(), atRepos);
}

// ---------------------------------------------------------------------------------------------
// Identities shared through the owning list

TEST(EventIdentities, SharedIdentityOutlivesTheEventsOfItsList) {
    FakeOwner owner;
    // The list of identities and the local variable both hold the vehicle, and the two events
    // share it. Clearing the events must release only their own shares, so the identity can still
    // be read through both holders.
    auto shared = owner.ids.FindOrAdd(std::make_unique<TID1BVehicule>(0x11, "", "AB-123-CD"));
    owner.Add(std::make_unique<TEventVehicleUsed>(1, At(8), At(9), 2, 0, shared));
    owner.Add(std::make_unique<TEventCardEvent>(1, At(8), At(9), shared));
    owner.events.clear();
    EXPECT_EQ(shared->GetIdentifiant(), owner.ids.GetItem(0)->GetIdentifiant());
}

TEST(EventIdentities, AnEventOutsideAListFreesItsIdentity) {
    // Checked by the address sanitizer: no leak, no double free.
    const TEventOverSpeeding event(1, At(8), At(9), 0, 0, 0, Driver("1"), 0);
    EXPECT_NE(event.GetID1B(), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Speed records

struct SpeedCase {
    const char* name;
    std::vector<std::uint8_t> speeds;
    std::int32_t n;
    std::int32_t min, max, moy;
    double distanceKm;
};

class SpeedStatistics : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedStatistics, ComputedAtCreation) {
    const SpeedCase& c = GetParam();
    const TEventVitesse v(c.speeds, c.n, At(8));
    EXPECT_EQ(v.GetNbSecondes(), c.n);
    EXPECT_NEAR(v.GetendDateGMT(), At(8) + c.n / 86400.0, 1e-10);
    EXPECT_EQ(v.VitesseMin, c.min);
    EXPECT_EQ(v.VitesseMax, c.max);
    EXPECT_EQ(v.VitesseMoyenne, c.moy);
    EXPECT_NEAR(v.Distance, c.distanceKm, 1e-10);
    ASSERT_EQ(v.Distances.size(), static_cast<std::size_t>(c.n));
    // A speed in km/h divided by 3.6 is the distance in metres covered in one second, so 90 gives
    // 25 m. The total above is in kilometres, which is why it is checked separately.
    for (std::int32_t i = 0; i < c.n; ++i) EXPECT_NEAR(v.Distances[i], v.GetVitesse(i) / 3.6, 1e-9);
    EXPECT_FALSE(v.DebutBloc);
    EXPECT_FALSE(v.FinBloc);
}

// The samples 0, 90 and 180 add up to 270; divided by 3600 that is 0.075 km, with a mean of 90.
// Halves round to the even number: 2.5 becomes 2 and 3.5 becomes 4. One sample of 100 over three
// seconds counts two seconds at 0, so the minimum is 0 and the mean 33.3 becomes 33. An empty
// record gives zeros and not a division by 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedStatistics,
    ::testing::Values(SpeedCase{"ThreeSamples", {0, 90, 180}, 3, 0, 180, 90, 0.075},
                      SpeedCase{"Empty", {}, 0, 0, 0, 0, 0},
                      SpeedCase{"MeanHalfRoundsToEven", {1, 4}, 2, 1, 4, 2, 5.0 / 3600},
                      SpeedCase{"MeanHalfRoundsUpToEven", {3, 4}, 2, 3, 4, 4, 7.0 / 3600},
                      SpeedCase{"MissingSecondsAreStill", {100}, 3, 0, 100, 33, 100.0 / 3600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TEventVitesse, PerSecondDistancesAndBounds) {
    const std::uint8_t speeds[] = {0, 90, 180};
    TEventVitesse v(speeds, 3, At(8));
    EXPECT_NEAR(v.Distances[1], 25.0, 1e-9);
    EXPECT_NEAR(v.Distances[2], 50.0, 1e-9);
    // Three seconds allow the indexes 0 to 2, so both 3 and -1 are refused, for reading and for
    // writing.
    EXPECT_THROW(v.GetVitesse(3), EListError);
    EXPECT_THROW(v.SetVitesse(-1, 1), EListError);
    // Replacing the 0 by 60 leaves 60, 90 and 180, so the minimum becomes 60 once ComputeStats has
    // run again.
    v.SetVitesse(0, 60);
    v.ComputeStats();
    EXPECT_EQ(v.VitesseMin, 60);
    // Shortening the record cuts the samples and brings the duration down with them, to one
    // second.
    v.SetNbSecondes(1);
    EXPECT_EQ(v.Vitesses.size(), 1U);
    EXPECT_NEAR(v.duration, kOneSecond, 1e-15);
}

// ---------------------------------------------------------------------------------------------
// Published properties of events

TEST(EventProperties, BaseEventPublishesItsPropertiesInOrder) {
    std::vector<std::string> names;
    // The order is part of what is checked, because properties can also be reached by index. The
    // base event fills positions 0 to 10, so the first property that a class adds stands at 11.
    for (const TPropInfo* p : TEventZEM::PublishedInfo().Properties()) names.push_back(p->Name);
    EXPECT_EQ(names, (std::vector<std::string>{"startDateGMT", "startDateLocal",
                                               "startDateGMTSansDecalage", "endDateGMT",
                                               "endDateLocal", "endDateGMTSansDecalage", "duration",
                                               "OriginalOrder", "DecalageChevauchement", "Owner",
                                               "Tag"}));
    const auto& vehicle = TEventVehicleUsed(0, 0, 0, 0, 0, nullptr).Published();
    EXPECT_EQ(vehicle.GetItem(0).Name, "startDateGMT");
    EXPECT_EQ(vehicle.GetItem(11).Name, "odometerBegin");
}

TEST(EventProperties, ReadAndWrittenByName) {
    DateSettingsGuard guard;
    GetDateSettings() = DateSettings{true, false, 2};
    auto a = Activite(atRepos, At(8), At(9));
    TEventZEM& event = *a;
    EXPECT_EQ(event.GetPropValue("StartDateLocal"), TVariant::FromDate(a->GetstartDateLocal()));
    EXPECT_EQ(event.GetPropValue("TypeActivite"), TVariant("atRepos"));
    // Names are matched without regard to case, and enumerations are read and written by the name
    // of their value.
    event.SetPropValue("typeactivite", TVariant("atConduite"));
    EXPECT_EQ(a->GetTypeActivite(), atConduite);
    // Writing by name goes through the setter and its side effects: place 2 also turns the kind
    // into 2.
    event.SetPropValue("ReposLieu", TVariant(2));
    EXPECT_EQ(a->GetReposType(), 2);
    // The same holds for the start, which moves the whole event: 08:00 to 09:00 becomes 09:00 to
    // 10:00.
    event.SetPropValue("startDateGMT", TVariant::FromDate(At(9)));
    EXPECT_NEAR(a->GetendDateGMT(), At(10), 1e-10);
    // Writing a read-only property and reading one that the class does not publish both throw. An
    // owner that is not set is no error and reads as an empty value.
    EXPECT_THROW(event.SetPropValue("AttributsReposSaisis", TVariant(false)), EPropertyError);
    EXPECT_THROW(event.GetPropValue("odometerBegin"), EPropertyError);
    EXPECT_TRUE(event.GetPropValue("Owner").IsEmpty());

    // Writing the end goes through the class's own rule.
    TEventCardFault fault(1, At(8), At(9), nullptr);
    fault.SetPropValue("endDateGMT", TVariant::FromDate(At(7)));
    EXPECT_NEAR(fault.duration, -kOneHour, 1e-10);
    TEventPlaceRecord place(1, At(8), "F", 0, etdBegin);
    EXPECT_EQ(place.GetPropValue("entryType"), TVariant("etdBegin"));
    place.SetPropValue("entryType", TVariant("etdVUAssumedEnd"));
    EXPECT_EQ(place.entryType, etdVUAssumedEnd);
}

}  // namespace
}  // namespace karvelon::test_zemEvents
