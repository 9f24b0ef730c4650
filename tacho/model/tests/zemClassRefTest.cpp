/*
 * Verifies that ClassCast and TEventClass::Matches agree with the real class hierarchy of the
 * events. One list of sample events is cast to several target classes, and each answer is compared
 * with dynamic_cast, so the expectations follow the hierarchy without being written out. The same
 * checks run in the main thread and in a second one.
 */
#include "tacho/model/zemClassRef.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "tacho/model/zemEvents.h"

namespace karvelon::test_zemClassRef {
namespace {

// One event of each level of a few branches of the event classes.
std::vector<std::unique_ptr<TEventZEM>> Evenements() {
    // The order matters: the expected vector in MatchesTheClassAndItsDescendants lists its answers
    // by position in this list.
    std::vector<std::unique_ptr<TEventZEM>> events;
    events.push_back(std::make_unique<TEventZEM>(true, 1, 2));
    events.push_back(std::make_unique<TEventActiviteCustom>(true, 1, 2));
    events.push_back(std::make_unique<TEventActivite>(atConduite, 1, 1, atInconnu, false, 0.1, 0, "", ""));
    events.push_back(std::make_unique<TEventPlaceRecord>(1, 1, "F", 0, etdBegin));
    events.push_back(std::make_unique<TEventSpecificCondition>(1, 1));
    events.push_back(std::make_unique<TEventCardEvent>(8, 1, 2, nullptr));
    events.push_back(std::make_unique<TEventKilometrage>(1, 1));
    return events;
}

// The answers of ClassCast for every event, asked twice (the second from what it remembers),
// compared with dynamic_cast.
template <class T>
void ExpectAsDynamicCast(const std::vector<std::unique_ptr<TEventZEM>>& events) {
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& event : events) {
            TEventZEM* e = event.get();
            const TEventZEM* c = e;
            // The mutable and the const pointer are both checked, as they go through separate
            // instantiations.
            EXPECT_EQ(ClassCast<T>(e), dynamic_cast<T*>(e)) << e->ClassName() << " pass " << pass;
            EXPECT_EQ(ClassCast<T>(c), dynamic_cast<const T*>(c)) << e->ClassName() << " pass " << pass;
        }
    EXPECT_EQ(ClassCast<T>(static_cast<TEventZEM*>(nullptr)), nullptr);
}

void ExpectEveryClass() {
    const auto events = Evenements();
    ExpectAsDynamicCast<TEventZEM>(events);
    ExpectAsDynamicCast<TEventActiviteCustom>(events);
    ExpectAsDynamicCast<TEventActivite>(events);
    ExpectAsDynamicCast<TEventZEMListe>(events);
    ExpectAsDynamicCast<TEventPlaceRecord>(events);
    ExpectAsDynamicCast<TEventEventFaultAncetre>(events);
    ExpectAsDynamicCast<TEventCardEvent>(events);
    ExpectAsDynamicCast<TEventVitesse>(events);
}

TEST(ClassCast, AnswersAsDynamicCast) { ExpectEveryClass(); }

TEST(ClassCast, AnswersAsDynamicCastInAnotherThread) {
    std::thread other(ExpectEveryClass);
    // The thread must be joined before its object is destroyed, otherwise the program terminates.
    other.join();
}

TEST(ClassRef, MatchesTheClassAndItsDescendants) {
    const auto events = Evenements();
    const TEventClass activites = TEventClass::Of<TEventActiviteCustom>();
    std::vector<bool> matches;
    for (const auto& event : events) matches.push_back(activites.Matches(event.get()));
    // Only positions 1 and 2 match: TEventActiviteCustom itself and TEventActivite, which derives
    // from it.
    EXPECT_EQ(matches, (std::vector<bool>{false, true, true, false, false, false, false}));
    EXPECT_FALSE(activites.Matches(nullptr));
    // A default-constructed reference names no class and so must match no event.
    EXPECT_FALSE(TEventClass().Matches(events[0].get()));
}

}  // namespace
}  // namespace karvelon::test_zemClassRef
