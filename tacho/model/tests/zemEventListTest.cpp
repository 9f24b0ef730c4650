/*
 * Google Test cases that drive the event list through its public calls and check the results
 * against values worked out by hand or by a plain reference computed in the test. The helpers At,
 * Activite, Vitesses and AddSuite build the events, which owning lists take as unique pointers and
 * scratch lists as raw pointers. The sort tests read the entries before sorting and order them
 * with std::stable_sort, the index test asks a list the same questions, and the speed layouts are
 * walked second by second. Tests that depend on local time declare a DateSettingsGuard before they
 * overwrite the date settings.
 */
#include "tacho/model/zemEventList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "tacho/model/tests/EventListTestSupport.h"
#include "tacho/testing/EventScript.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemID1B.h"

namespace karvelon::test_zemEventList {
namespace {

using testing::Activite;
using testing::AddSuite;
using testing::At;
using testing::Vitesses;

// An event that counts the live instances, to see what a list frees.
class TCompte : public TEventZEM {
public:
    // The same instant serves as start and end, so a list sees an event of no length. The count
    // goes up here and down in the destructor, so a difference between two readings is the number
    // of events freed or kept.
    explicit TCompte(TDateTime start) : TEventZEM(true, start, start) { ++vivants; }
    ~TCompte() override { --vivants; }
    // One counter for the whole program: instances held by a list, by a unique pointer or as a
    // temporary in a call count alike.
    static inline int vivants = 0;
};

class EventListOwnership : public ::testing::Test {
protected:
    // The counter is static and outlives a test, so it starts from zero here. Otherwise an event
    // leaked by one test would shift the counts of those that follow.
    void SetUp() override { TCompte::vivants = 0; }
};

// Follows the live count through the ways an event can leave an owning list: Remove by pointer,
// Delete by index, replacement by SetItem, Clear, and the end of the list itself. The count goes
// 4, 3, 2, 2, 0, then 1 and 0 again.
TEST_F(EventListOwnership, OwningListFreesWhatLeavesIt) {
    auto list = std::make_unique<TEventList>();
    TCompte* a = list->Add(std::make_unique<TCompte>(At(8)));
    TCompte* b = list->Add(std::make_unique<TCompte>(At(9)));
    list->Add(std::make_unique<TCompte>(At(10)));
    list->Add(std::make_unique<TCompte>(At(11)));
    EXPECT_EQ(a->Owner, list.get());
    EXPECT_EQ(TCompte::vivants, 4);

    // Remove answers the index the event had, here 0, and frees it. The later events move down, so
    // b is at index 0 for the Delete below.
    EXPECT_EQ(list->Remove(a), 0);
    EXPECT_EQ(TCompte::vivants, 3);
    list->Delete(0);  // b
    EXPECT_EQ(TCompte::vivants, 2);
    // -1 is the answer for an event the list does not hold; nothing is removed, and the two events
    // left stay in place.
    EXPECT_EQ(list->Remove(b), -1);
    // The new event brings the count to 3 and the one it replaces is freed, which gives 2 again. A
    // list that dropped the old entry without freeing it would show 3.
    list->SetItem(0, std::make_unique<TCompte>(At(12)));
    EXPECT_EQ(TCompte::vivants, 2);
    list->Clear();
    EXPECT_EQ(TCompte::vivants, 0);
    // Clear has just emptied the list, so one event is put back to give the destructor something
    // to free.
    list->Add(std::make_unique<TCompte>(At(8)));
    list.reset();
    EXPECT_EQ(TCompte::vivants, 0);
}

// Extract takes the entry out without freeing it and passes ownership to the caller: the list is
// empty while one instance still lives. Asking again for the same event gives a null pointer, not
// an exception.
TEST_F(EventListOwnership, ExtractHandsTheEventOver) {
    TEventList list;
    TCompte* a = list.Add(std::make_unique<TCompte>(At(8)));
    std::unique_ptr<TEventZEM> taken = list.Extract(a);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(TCompte::vivants, 1);
    EXPECT_EQ(list.Extract(a), nullptr);
}

// A list built with false refers to events that another list owns. Adding, extracting, deleting
// and clearing there change its entries, but neither the owner recorded in the event nor the count
// of live instances.
TEST_F(EventListOwnership, ScratchListNeverFrees) {
    TEventList owner;
    TCompte* a = owner.Add(std::make_unique<TCompte>(At(8)));
    {
        TEventList scratch(false);
        scratch.Add(a);
        // A null entry is accepted and counts as an entry, so the list has two.
        scratch.Add(nullptr);
        EXPECT_EQ(scratch.GetCount(), 2);
        EXPECT_EQ(a->Owner, &owner);
        EXPECT_EQ(scratch.Extract(a), nullptr);  // removed, still owned elsewhere
        // Extract has left the null entry alone at index 0, so a comes back at index 1 and that is
        // the entry Delete(1) drops. Clear then has the null entry left to handle.
        scratch.Add(a);
        scratch.Delete(1);
        scratch.Clear();
    }
    EXPECT_EQ(TCompte::vivants, 1);
    EXPECT_EQ(owner.GetItem(0), a);
}

// Which form of Add is allowed depends on ownership: an owning list wants a unique pointer and
// refuses a raw one, a scratch list the reverse. A wrong form raises EListError and leaves the
// list as it was.
TEST_F(EventListOwnership, WrongFormOfEventIsRefused) {
    TEventList owner;
    TEventList scratch(false);
    TCompte* a = owner.Add(std::make_unique<TCompte>(At(8)));
    // The cast makes the argument a plain base pointer, the form meant for scratch lists. Accepted
    // here, it would put the same event twice in a list that frees its entries.
    EXPECT_THROW(owner.Add(static_cast<TEventZEM*>(a)), EListError);
    owner.Add(nullptr);  // an empty entry belongs to nobody
    // The null entry was added at index 1; deleting it brings the list back to a alone, which the
    // count below relies on.
    owner.Delete(1);
    EXPECT_THROW(scratch.Add(std::make_unique<TCompte>(At(9))), EListError);
    EXPECT_EQ(TCompte::vivants, 1);  // the refused event was not kept
    EXPECT_EQ(owner.GetCount(), 1);
    // One entry is left, so 0 is the single valid index. Both the index just past the end and a
    // negative one raise EListError, for reading as for deleting.
    EXPECT_THROW(owner.GetItem(1), EListError);
    EXPECT_THROW(owner.GetItem(-1), EListError);
    EXPECT_THROW(owner.Delete(3), EListError);
}

// Insert puts the new event in front of the entry at the index and makes the list its owner, as
// Add does.
TEST_F(EventListOwnership, InsertPlacesBeforeTheIndex) {
    TEventList list;
    TCompte* last = list.Add(std::make_unique<TCompte>(At(9)));
    list.Sort();
    list.Insert(0, std::make_unique<TCompte>(At(8)));
    // The order 8:00, 9:00 happens to be right after the insertion, yet the sorted mark is gone:
    // Insert drops it without comparing the new event with its neighbours.
    EXPECT_FALSE(list.Sorted());
    EXPECT_EQ(list.IndexOf(last), 1);
    EXPECT_EQ(list.GetItem(0)->Owner, &list);
    // With two entries, index 3 lies beyond the end. The event was already built and handed to the
    // call, so the count of 2 below shows that it is freed when the call throws.
    EXPECT_THROW(list.Insert(3, std::make_unique<TCompte>(At(7))), EListError);
    EXPECT_EQ(TCompte::vivants, 2);
}

// Two events refer to one vehicle identity kept in the list's identity list. Removing and freeing
// the first must not take the identity away from the second.
TEST(EventListIdentities, SharedIdentityOutlivesOneOfItsEvents) {
    TEventList list;
    auto vehicule =
        list.GetID1BList().FindOrAdd(std::make_unique<TID1BVehicule>(0x11, "", "AB-123-CD"));
    auto* first = list.Add(std::make_unique<TEventVehicleUsed>(100, At(8), At(9), 200, 1, vehicule));
    list.Add(std::make_unique<TEventVehicleUsed>(200, At(10), At(11), 300, 2, vehicule));
    EXPECT_TRUE(list.HoldsID1B(vehicule.get()));
    list.Remove(first);
    // After the removal the second event has moved to index 0; reading the label through it shows
    // that its identity is still there.
    EXPECT_EQ(static_cast<TEventVehicleUsed*>(list.GetItem(0))->GetID1Bvehicule()->GetLibelle(),
              vehicule->GetLibelle());
}

// Mended: an event taken out of its list stays whole when the list dies first; the identity it
// shares with the list lives on with it (the address sanitizer checks the reads and the frees).
TEST(EventListIdentities, AnExtractedEventOutlivesItsList) {
    std::unique_ptr<TEventZEM> taken;
    {
        TEventList list;
        // The handle is declared inside the block, so the test's own hold on the identity ends
        // with the list. After the block, the extracted event has to keep the identity alive by
        // itself.
        auto vehicule =
            list.GetID1BList().FindOrAdd(std::make_unique<TID1BVehicule>(0x11, "", "AB-123-CD"));
        auto* used = list.Add(std::make_unique<TEventVehicleUsed>(100, At(8), At(9), 200, 1, vehicule));
        list.Add(std::make_unique<TEventVehicleUsed>(200, At(10), At(11), 300, 2, vehicule));
        taken = list.Extract(used);
    }
    ASSERT_NE(taken, nullptr);
    // Extract clears the owner, so the event holds no pointer to a list that no longer exists.
    EXPECT_EQ(taken->Owner, nullptr);
    EXPECT_EQ(static_cast<const TEventVehicleUsed&>(*taken).GetID1Bvehicule()->GetLibelle(),
              "F___AB-123-CD");
    taken.reset();
}

// Two rests in a row form one run, and the mark falls on its last rest: false, true, false for
// rest, rest, driving. The copies must carry the mark and the note that the chain was computed,
// without being linked again.
TEST(EventListAddEventsFrom, CopiesKeepTheEndOfRestMark) {
    TEventList source;
    AddSuite(source, At(6), {{atRepos, 60}, {atRepos, 60}, {atConduite, 30}});
    // The marks are worked out on the source before copying; -1 stands for every slot.
    source.LinkActivites(-1);
    TEventList copies;
    copies.AddEventsFrom(source, true, true);
    ASSERT_EQ(copies.GetCount(), 3);
    const bool expected[] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        auto* copie = static_cast<TEventActivite*>(copies.GetItem(i));
        EXPECT_NE(copie, source.GetItem(i));
        EXPECT_EQ(copie->Owner, &copies);
        EXPECT_EQ(copie->FinReposMemorisee, expected[i]) << i;
        EXPECT_TRUE(copie->ChaineCalculee);
    }
    // The list grows while it is being read, so the copy has to stop at the three entries present
    // at the start: 3 + 3 = 6.
    copies.AddEventsFrom(copies, true, false);  // a list copying itself doubles once
    EXPECT_EQ(copies.GetCount(), 6);
}

// A list of activities and speed records whose base fields a copy starts again.
void RemplitPourCopie(TEventList& list) {
    // Three activities end to end, 6:00 to 7:00, 7:00 to 8:00 and 8:00 to 8:30, with the two speed
    // records added after them.
    AddSuite(list, At(6), {{atRepos, 60}, {atRepos, 60}, {atConduite, 30}});
    auto* premiere = static_cast<TEventActivite*>(list.GetItem(0));
    premiere->OriginalOrder = 5;
    premiere->Tag = 2;
    premiere->DecalageChevauchement = 1.0 / 1440;
    premiere->ID = 12;  // an activity's copy keeps its identifier
    premiere->TypeActiviteOrigine = atInconnu;  // a copy takes the kind as its original kind
    // Two records differ in their block mark, true at 8:00 and false at 8:01, so that a transfer
    // which set one fixed value would show on one of them.
    for (const int minute : {0, 1}) {
        TEventVitesse* v = list.Add(Vitesses(At(8, minute), {10, 20, 30}));
        v->OriginalOrder = 7;
        v->Tag = 3;
        v->DecalageChevauchement = 1.0 / 24;
        v->DebutBloc = minute == 0;
    }
    // Linking gives the activities neighbours, so the check for null links after a hand-over has
    // something to find if they are not cleared.
    list.LinkActivites(-1);
}

// HandOverFrom must leave the same events as AddEventsFrom with copying, while using up its
// source. Both results are compared field by field, and the test fails if a field that a copy
// resets keeps its old value in the handed-over event.
TEST(EventListAddEventsFrom, AHandOverGivesTheCopiesAndEmptiesTheSource) {
    TEventList source, autreSource;
    RemplitPourCopie(source);
    // Filled by the same function as the first: one source is copied and the other emptied, so
    // each way needs a list of its own with equal contents.
    RemplitPourCopie(autreSource);
    TEventList copies, reprises;
    copies.AddEventsFrom(source, true, true);
    reprises.HandOverFrom(autreSource, true);
    EXPECT_EQ(autreSource.GetCount(), 0);
    EXPECT_EQ(testing::DumpEvents(reprises), testing::DumpEvents(copies));
    ASSERT_EQ(reprises.GetCount(), copies.GetCount());
    for (int i = 0; i < copies.GetCount(); ++i) {
        const TEventZEM& copie = *copies.GetItem(i);
        const TEventZEM& reprise = *reprises.GetItem(i);
        SCOPED_TRACE(i);
        // The branches below cast the handed-over event to the class found in the copy, so the
        // exact classes are compared first.
        EXPECT_EQ(typeid(reprise), typeid(copie));
        EXPECT_EQ(reprise.Owner, &reprises);
        EXPECT_EQ(reprise.ID, copie.ID);
        EXPECT_EQ(reprise.OriginalOrder, copie.OriginalOrder);
        EXPECT_EQ(reprise.Tag, copie.Tag);
        EXPECT_EQ(reprise.DecalageChevauchement, copie.DecalageChevauchement);
        // RemplitPourCopie adds activities and speed records and nothing else, so an event that is
        // not an activity can be treated as a speed record in the other branch.
        if (const auto* a = dynamic_cast<const TEventActivite*>(&copie)) {
            const auto& r = static_cast<const TEventActivite&>(reprise);
            EXPECT_EQ(r.FinReposMemorisee, a->FinReposMemorisee);
            EXPECT_TRUE(r.ChaineCalculee);
            EXPECT_EQ(r.TypeActiviteOrigine, a->TypeActiviteOrigine);
            // The four links pointed to neighbours in the source. They are null after the transfer
            // until the new list is linked.
            EXPECT_EQ(r.Precedent, nullptr);
            EXPECT_EQ(r.Suivant, nullptr);
            EXPECT_EQ(r.PrecedentBrut, nullptr);
            EXPECT_EQ(r.SuivantBrut, nullptr);
        } else {
            const auto& v = static_cast<const TEventVitesse&>(copie);
            const auto& w = static_cast<const TEventVitesse&>(reprise);
            EXPECT_EQ(w.Vitesses, v.Vitesses);
            EXPECT_EQ(w.DebutBloc, v.DebutBloc);
        }
    }
    // A list cannot hand over to itself, since it would be filled and emptied at once; it refuses
    // with EListError.
    EXPECT_THROW(reprises.HandOverFrom(reprises, false), EListError);
}

// With the copy flag false, the kind of the receiving list decides: a scratch list takes pointers
// and leaves the source whole, an owning list takes the events themselves and empties the source.
TEST(EventListAddEventsFrom, WithoutCopyAScratchListRefersAndAnOwningListTakesOver) {
    auto source = std::make_unique<TEventList>();
    auto vehicule =
        source->GetID1BList().FindOrAdd(std::make_unique<TID1BVehicule>(0x11, "", "AB-1"));
    TEventZEM* used = source->Add(std::make_unique<TEventVehicleUsed>(1, At(8), At(9), 2, 1, vehicule));

    TEventList scratch(false);
    scratch.AddEventsFrom(*source, false, false);
    EXPECT_EQ(scratch.GetItem(0), used);
    EXPECT_EQ(source->GetCount(), 1);

    TEventList result;
    result.AddEventsFrom(*source, false, false);
    EXPECT_EQ(source->GetCount(), 0);
    // The same object has changed hands: the pointer is equal and its owner is now the new list.
    // The identity it refers to is held by the new list too.
    EXPECT_EQ(result.GetItem(0), used);
    EXPECT_EQ(used->Owner, &result);
    EXPECT_TRUE(result.HoldsID1B(vehicule.get()));
    source.reset();  // the identity moved with the event
    EXPECT_EQ(static_cast<TEventVehicleUsed*>(used)->GetID1Bvehicule()->GetLibelle(), vehicule->GetLibelle());

    // An owning list cannot take over from a scratch list, which owns nothing to give.
    EXPECT_THROW(result.AddEventsFrom(scratch, false, false), EListError);
    // A scratch list cannot receive copies, since no list would own them.
    EXPECT_THROW(scratch.AddEventsFrom(result, true, false), EListError);
}

// Each event is placed by the first criterion that differs. Start puts the 7:00 activities first,
// end puts 7:00 to 8:00 before 7:00 to 9:00, class name puts the activity before the place at
// 8:00, and the original order separates the two conditions at 10:00.
TEST(EventListSort, OrderByStartEndClassNameAndSortKey) {
    TEventList list;
    auto* lieu = list.Add(std::make_unique<TEventPlaceRecord>(1, At(8), "F", 0, etdBegin));
    auto* activite = list.Add(Activite(atRepos, At(8), At(8)));
    auto* longue = list.Add(Activite(atRepos, At(7), At(9)));
    auto* courte = list.Add(Activite(atRepos, At(7), At(8)));
    auto* sc2 = list.Add(std::make_unique<TEventSpecificCondition>(3, At(10)));
    auto* sc1 = list.Add(std::make_unique<TEventSpecificCondition>(3, At(10)));
    // The condition added first gets the higher order, so list order alone would give the wrong
    // result and the key has to decide.
    sc2->OriginalOrder = 2;
    sc1->OriginalOrder = 1;
    EXPECT_FALSE(list.Sorted());
    list.Sort();
    EXPECT_TRUE(list.Sorted());
    const std::vector<TEventZEM*> expected{courte, longue, activite, lieu, sc1, sc2};
    for (int i = 0; i < list.GetCount(); ++i) EXPECT_EQ(list.GetItem(i), expected[static_cast<std::size_t>(i)]) << i;
    list.Add(Activite(atRepos, At(1), At(2)));
    // Adding an event drops the sorted mark; the list is not put in order again until Sort is
    // called.
    EXPECT_FALSE(list.Sorted());
}

// Lists of activities of the two slots, many of them equal in the sort order (same start, end
// and class), laid out in several ways: Sort gives the order of a stable sort, equal events
// keeping their list order.
TEST(EventListSort, EqualEventsKeepTheirListOrder) {
    // Start hour of each pair of slot-0 and slot-1 activities, in list order; -1 a null entry.
    const std::vector<std::vector<int>> layouts{
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19},  // in order
        {19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0},  // reversed
        {0, 1, 2, 12, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 2},  // a few out of place
        {5, 5, 3, 3, 9, -1, 1, 1, 0, 7, 7, 2, 2, 8, -1, 6, 4, 4, 0, 9},         // interleaved, nulls
        {19, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 1, 3, 5, 7, 9, 11, 13, 15, 17},  // runs after a late one
        {3, 4, 5, -1, 6, 7, 0, 1, 2, 8, 8, 9, 3, 4, 5, 6, 7, 0, 1, 2},           // runs of equal events
        {3, 4, 5, 6, 7, 0, 1, 2, 8, 8, 9, 3, 4, 5, 6, 7, 0, 1, 2, 5},            // the same, no null
        {9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 0},    // long run, short ones
    };
    // Each hour adds a pair that compares equal, slot 0 before slot 1. In the third layout, the
    // last pair for hour 2 stands at entries 38 and 39 and must land at 6 and 7, right behind the
    // earlier hour-2 pair at 4 and 5.
    for (std::size_t n = 0; n < layouts.size(); ++n) {
        TEventList list;
        for (const int h : layouts[n]) {
            if (h < 0) {
                // An empty unique pointer is how a null entry gets into an owning list.
                list.Add(std::unique_ptr<TEventZEM>());
                continue;
            }
            list.Add(Activite(atConduite, At(h), At(h + 1), 1, 0));
            list.Add(Activite(atRepos, At(h), At(h + 1), 2, 1));
        }
        // The reference is read before Sort runs, so it starts from the same list order; it
        // borrows the pointers and owns nothing.
        std::vector<TEventZEM*> expected;
        for (int i = 0; i < list.GetCount(); ++i) expected.push_back(list.GetItem(i));
        std::stable_sort(expected.begin(), expected.end(), [](const TEventZEM* a, const TEventZEM* b) {
            // Null entries come before events and are equal among themselves. Two nulls must give
            // false, as std::stable_sort requires a strict ordering.
            if (a == nullptr || b == nullptr) return a == nullptr && b != nullptr;
            return TEventList::CompareEvents(*a, *b) < 0;
        });
        list.Sort();
        for (int i = 0; i < list.GetCount(); ++i)
            EXPECT_EQ(list.GetItem(i), expected[static_cast<std::size_t>(i)]) << "layout " << n << " entry " << i;
    }
}

// A sorted list whose activities then got other ends (their durations filled): in order of start
// still, out of order within runs of equal start, one run longer than the others.
TEST(EventListSort, EqualStartsWithChangedEndsTakeTheStableOrder) {
    TEventList list;
    std::vector<TEventActivite*> activites;
    for (int h = 0; h < 10; ++h) {
        // Nine hours of 3 activities and one of 40 make 67, plus ten places: 77 events. The long
        // run at hour 4 tests a stretch of equal starts well beyond the others.
        const int count = h == 4 ? 40 : 3;
        for (int k = 0; k < count; ++k) activites.push_back(list.Add(Activite(atRepos, At(h), At(h), 1, k % 2)));
        // A place at the same start ends each run by class name. Once the activities have lengths,
        // those longer than zero must move behind it.
        list.Add(std::make_unique<TEventPlaceRecord>(1, At(h), "F", 0, etdBegin));
    }
    list.Sort();
    // The lengths cycle through 0, 2, 4, 1, 3 minutes for k = 0 to 4. In the run of 40, each
    // length occurs 8 times, so many events stay equal and their list order still matters.
    for (std::size_t k = 0; k < activites.size(); ++k)
        activites[k]->duration = static_cast<double>((k * 7) % 5) / 1440;  // some of no length
    // Read after the lengths have changed and before the second Sort, so that the reference and
    // the list start from the same order.
    std::vector<TEventZEM*> expected;
    for (int i = 0; i < list.GetCount(); ++i) expected.push_back(list.GetItem(i));
    std::stable_sort(expected.begin(), expected.end(), [](const TEventZEM* a, const TEventZEM* b) {
        return TEventList::CompareEvents(*a, *b) < 0;
    });
    list.Sort();
    for (int i = 0; i < list.GetCount(); ++i) EXPECT_EQ(list.GetItem(i), expected[static_cast<std::size_t>(i)]) << i;
}

// A sorted list of equal pairs (slot 0 and slot 1, same hours) where a few events moved or were
// inserted: SortMoved told about them gives the order of a stable sort of the whole list, equal
// events keeping their list order, the moved ones included.
TEST(EventListSort, SortMovedGivesTheStableOrder) {
    struct TCas {
        const char* name;
        std::vector<std::pair<int, int>> moves;    // entry index, new start hour
        std::vector<std::pair<int, int>> inserts;  // index, start hour
    };
    // Entries 2h and 2h + 1 hold the pair of hour h. In the first case, entry 2 moves to hour 7
    // and ends at index 13, before that pair, because it stood before it in the list. In the
    // second, entry 15 moves to hour 3 and ends at index 8, behind the pair at 6 and 7.
    const std::vector<TCas> cases{
        {"onto an equal pair later", {{2, 7}}, {}},
        {"onto an equal pair earlier", {{15, 3}}, {}},
        {"both of a pair far apart", {{0, 9}, {1, 9}}, {}},
        {"inserted before equals", {}, {{6, 3}, {6, 3}}},
        {"inserted after equals", {}, {{8, 3}, {0, 9}}},
        {"moved and inserted", {{4, 1}, {11, 8}}, {{12, 5}, {3, 8}}},
        {"beyond the last", {{1, 20}}, {{0, 21}}},
    };
    for (const TCas& c : cases) {
        TEventList list;
        for (int h = 0; h < 10; ++h) {
            list.Add(Activite(atConduite, At(h), At(h + 1), 1, 0));
            list.Add(Activite(atRepos, At(h), At(h + 1), 2, 1));
        }
        std::vector<TEventZEM*> moved;
        // The indexes of the moves refer to the list before the insertions. Start and end both
        // change, so the event keeps its one-hour length and compares equal to the pair of its new
        // hour.
        for (const auto& [index, hour] : c.moves) {
            TEventZEM* event = list.GetItem(index);
            event->SetstartDateGMT(At(hour));
            event->SetendDateGMT(At(hour + 1));
            moved.push_back(event);
        }
        // Insertions are applied one after the other, each index counted in the list as it then
        // stands. Two at index 6 therefore end with the second in front of the first.
        for (const auto& [index, hour] : c.inserts) {
            auto inserted = Activite(atTravail, At(hour), At(hour + 1), 1, 0);
            // The plain pointer is taken before the move, which leaves the unique pointer empty.
            moved.push_back(inserted.get());
            list.Insert(index, std::move(inserted));
        }
        std::vector<TEventZEM*> expected;
        for (int i = 0; i < list.GetCount(); ++i) expected.push_back(list.GetItem(i));
        std::stable_sort(expected.begin(), expected.end(), [](const TEventZEM* a, const TEventZEM* b) {
            return TEventList::CompareEvents(*a, *b) < 0;
        });
        // SortMoved is told about the changed and the inserted events; the entries not named to it
        // must still be in order among themselves, as they are here because the list was filled
        // hour by hour.
        list.SortMoved(moved);
        EXPECT_TRUE(list.Sorted());
        ASSERT_EQ(list.GetCount(), static_cast<int>(expected.size())) << c.name;
        for (int i = 0; i < list.GetCount(); ++i)
            EXPECT_EQ(list.GetItem(i), expected[static_cast<std::size_t>(i)]) << c.name << " entry " << i;
    }
}

// Four events at fixed indexes: a place at 0, then activities a, b and c at 1, 2 and 3, in slots
// 0, 1 and 0. The cursor tests rely on these positions.
class EventListCursor : public ::testing::Test {
protected:
    void SetUp() override {
        lieu = list.Add(std::make_unique<TEventPlaceRecord>(1, At(7), "F", 0, etdBegin));
        a = list.Add(Activite(atConduite, At(8), At(9), 1, 0));
        b = list.Add(Activite(atRepos, At(9), At(10), 1, 1));
        c = list.Add(Activite(atTravail, At(10), At(11), 1, 0));
    }
    TEventList list;
    TEventZEM* lieu = nullptr;
    TEventActivite *a = nullptr, *b = nullptr, *c = nullptr;
};

// FindFirst stores the class and the filter in the cursor, so FindNext needs the cursor alone. The
// walk passes over the place by class and over b by slot.
TEST_F(EventListCursor, ForwardWalkRestartsAfterTheEnd) {
    TFindEvent find;
    const auto slot0 = std::make_shared<TZemEventFilterAcceptSlotNumber>(0);
    EXPECT_EQ(list.FindFirst(find, TEventClass::Of<TEventActivite>(), slot0), a);
    EXPECT_EQ(find.Index, 1);
    EXPECT_EQ(list.FindNext(find), c);
    EXPECT_EQ(list.FindNext(find), nullptr);
    // -1 marks the end of a walk and is also the position before entry 0, which is why the next
    // forward step begins the list again.
    EXPECT_EQ(find.Index, -1);
    EXPECT_EQ(list.FindNext(find), a);  // starts again from the first event
}

// A search for the base class accepts its descendants, so the place and the activities are all
// found. Unlike the forward walk, the backward one does not wrap round at the end.
TEST_F(EventListCursor, BackwardWalkAndClassOfAnyEvent) {
    TFindEvent find;
    EXPECT_EQ(list.FindLast(find, TEventClass::Of<TEventZEM>()), c);
    EXPECT_EQ(list.FindPrior(find), b);
    EXPECT_EQ(list.FindPrior(find), a);
    EXPECT_EQ(list.FindPrior(find), lieu);
    EXPECT_EQ(list.FindPrior(find), nullptr);
    EXPECT_EQ(list.FindPrior(find), nullptr);  // backward from -1 finds nothing
}

// The Search calls use the cursor for its index and leave its class unset, so the class and filter
// must be passed at each step. A null filter accepts every event of the class.
TEST_F(EventListCursor, SearchKeepsOnlyTheIndex) {
    TFindEvent find;
    const auto repos = std::make_shared<TZemEventFilterAcceptActiviteType>(atRepos);
    EXPECT_EQ(list.SearchFirst(find, TEventClass::Of<TEventActivite>(), repos), b);
    EXPECT_TRUE(find.EventClass.IsNil());
    EXPECT_EQ(list.SearchLast(find, TEventClass::Of<TEventPlaceRecord>(), nullptr), lieu);
    // The index may be set by hand: from 3, the search backward starts at entry 2, which is b.
    find.Index = 3;
    EXPECT_EQ(list.SearchPrior(find, TEventClass::Of<TEventActivite>(), nullptr), b);
}

TEST_F(EventListCursor, CursorBeyondAShrunkenListStaysInside) {
    TFindEvent find;
    // Leaves the cursor at index 3. Once c and b are gone, the last valid index is 1, and a plain
    // step back to 2 would read past the end; the search has to come back inside the list and
    // finds a at index 1.
    list.FindLast(find, TEventClass::Of<TEventActivite>());
    list.Remove(c);
    list.Remove(b);
    EXPECT_EQ(list.FindPrior(find), a);
}

// With no events, the date queries answer 0 rather than throwing.
TEST(EventListDates, EmptyListGivesZero) {
    TEventList list;
    EXPECT_EQ(list.GetFirstEventDate(), 0);
    EXPECT_EQ(list.GetLastEventEndDate(), 0);
    EXPECT_EQ(list.GetLastKnownEventEnd(), 0);
    EXPECT_EQ(list.GetActivityStartDate(), 0);
    EXPECT_EQ(list.GetActivityEndDate(), 0);
    EXPECT_EQ(list.GetActivityEndDateSlots(0), 0);
}

TEST(EventListDates, ActivityPeriodLeavesOutRestsWithoutCard) {
    TEventList list;
    list.Add(Activite(atRepos, At(0), At(6), 2));
    list.Add(Activite(atRepos, At(6), At(7), 0));
    list.Add(Activite(atConduite, At(7), At(9), 2));
    list.Add(Activite(atRepos, At(9), At(10), 1));
    list.Add(Activite(atRepos, At(10), At(23), 2));
    list.Add(Activite(atInconnu, At(23), At(23, 30), 1));
    // The rest with card state 2 and the one with state 0 are passed over, so the period starts
    // with the driving at 7:00, which counts even with state 2. At the other end, the unknown
    // activity with state 1 counts, giving 23:30, while the last known activity is the rest that
    // ends at 23:00.
    EXPECT_EQ(list.GetActivityStartDate(), At(7));
    EXPECT_EQ(list.GetActivityEndDate(), At(23, 30));
    EXPECT_EQ(list.GetLastKnownActiviteEnd(TEventClass::Of<TEventActivite>()), At(23));
    EXPECT_EQ(list.GetFirstActivityStart(), At(0));

    // With nothing but such rests, the period falls back to the whole list, 1:00 to 3:00, instead
    // of giving 0.
    TEventList rests;
    rests.Add(Activite(atRepos, At(1), At(2), 2));
    rests.Add(Activite(atRepos, At(2), At(3), 0));
    EXPECT_EQ(rests.GetActivityStartDate(), At(1));
    EXPECT_EQ(rests.GetActivityEndDate(), At(3));
}

// Slot 0 ends at 9:00 and slot 1 at 12:00, its closing rest with state 2 being left out; the later
// end wins even when slot 0 is asked for.
TEST(EventListDates, EndOverSlotsTakesTheLaterSlot) {
    TEventList list;
    list.Add(Activite(atConduite, At(8), At(9), 1, 0));
    list.Add(Activite(atConduite, At(9), At(12), 1, 1));
    list.Add(Activite(atRepos, At(12), At(20), 2, 1));
    EXPECT_EQ(list.GetActivityEndDateSlots(0), At(12));
    EXPECT_EQ(list.GetActivityEndDateSlots(-1), At(12));

    // The fallback gives 20:00, the end of the last activity including the rest with state 2, and
    // not the 9:00 that the activity period of slot 1 would give.
    TEventList onlySlot1;
    onlySlot1.Add(Activite(atConduite, At(8), At(9), 1, 1));
    onlySlot1.Add(Activite(atRepos, At(9), At(20), 2, 1));
    EXPECT_EQ(onlySlot1.GetActivityEndDateSlots(0), At(20));  // slot 0 has none: any last activity
}

TEST(EventListDates, LocalFormsFollowTheDateSettings) {
    DateSettingsGuard guard;
    // The third setting is an offset in hours: with 2, the activity from 8:00 to 9:00 UTC reads
    // 10:00 to 11:00 in local time. The tolerance of 1e-9 day is less than a tenth of a
    // millisecond.
    GetDateSettings() = {true, false, 2};
    TEventList list;
    list.Add(Activite(atConduite, At(8), At(9)));
    EXPECT_NEAR(list.GetFirstEventDateLocal(), At(10), 1e-9);
    EXPECT_NEAR(list.GetLastEventEndDateLocal(), At(11), 1e-9);
    EXPECT_NEAR(list.GetActivityEndDateLocal(), At(11), 1e-9);
}

// An activity that starts 20 seconds later and is of another kind has the same identifier, so an
// identifier alone does not tell two activities apart. The search then gives the one that stands
// first in this list.
TEST(EventListIds, FindActiviteByIDAndEquality) {
    TEventList list;
    auto* original = list.Add(Activite(atConduite, At(8), At(9)));
    auto* memeMinute = list.Add(Activite(atTravail, At(8, 0, 20), At(9)));
    // Clone hands back an owner of the base class; releasing it straight into a typed owner leaves
    // no moment at which nobody owns the copy.
    auto copy = std::unique_ptr<TEventActivite>(static_cast<TEventActivite*>(original->Clone().release()));
    original->SetEtatBrut(1);
    copy->SetEtatBrut(2);
    copy->ID = 99;
    list.Add(std::move(copy));
    EXPECT_EQ(memeMinute->ID, original->ID);
    EXPECT_EQ(list.FindActiviteByID(original->ID), original);
    EXPECT_EQ(list.FindActiviteByID(12345), nullptr);
    // Compared by content: a newly built activity with the same kind and times counts as equal
    // although it is another object, and one hour more at the end makes it different.
    EXPECT_TRUE(list.HasEqualEvent(*Activite(atConduite, At(8), At(9))));
    EXPECT_FALSE(list.HasEqualEvent(*Activite(atConduite, At(8), At(10))));
}

// The index answers as a list holding the same events: equality within a millisecond for
// activities and places, exact for insertion records, never across classes.
TEST(EqualEventIndex, AnswersAsTheList) {
    const TDateTime ms = kOneMilliSecond;
    // The record lasts 0.2 day, 4 h 48 min. Start and odometer are the two values the test varies.
    const auto carte = [](TDateTime start, std::int32_t odometer) {
        return std::make_unique<TeventVuCardIWRecord>(100, start, start + 0.2, odometer, 0, "", 0, 0, nullptr,
                                                      "", "", true, false);
    };
    TEventList events;
    events.Add(std::make_unique<TEventPlaceRecord>(1, At(8), "F", 0, etdBegin));
    events.Add(std::make_unique<TEventPlaceRecord>(1, At(8), "F", 0, etdEnd));
    events.Add(std::make_unique<TEventPlaceRecord>(1, At(20), "F", 0, etdBegin));
    events.Add(carte(At(9), 200));
    events.Add(Activite(atConduite, At(10), At(11)));
    // Neither the list nor the index owns the events; the owning list is declared first and so is
    // destroyed after them.
    TEventList list(false);
    TEqualEventIndex index;
    for (int i = 0; i < events.GetCount(); ++i) {
        list.Add(events.GetItem(i));
        index.Add(events.GetItem(i));
    }
    std::vector<std::unique_ptr<TEventZEM>> candidates;
    // Three shifts lie within a millisecond, two lie 1.5 ms away on either side, and the last is a
    // full day.
    for (const TDateTime shift : {0.0, 0.5 * ms, -0.9 * ms, 1.5 * ms, -1.5 * ms, 1.0}) {
        // Number, country and the argument after it differ from the stored place on purpose:
        // equality must not depend on them. The begin or end type does matter, so the candidate at
        // 20:00, an end where the list has a begin, is never equal.
        candidates.push_back(std::make_unique<TEventPlaceRecord>(7, At(8) + shift, "B", 1, etdBegin));
        candidates.push_back(std::make_unique<TEventPlaceRecord>(7, At(20) + shift, "B", 1, etdEnd));
        candidates.push_back(carte(At(9) + shift, 200));
        candidates.push_back(Activite(atConduite, At(10) + shift, At(11) + shift));
        candidates.push_back(Activite(atTravail, At(10) + shift, At(11) + shift));
        candidates.push_back(std::make_unique<TEventSpecificCondition>(1, At(8) + shift));
    }
    // Same instant as the stored record with the odometer at 201 instead of 200: one differing
    // value is enough to make it unequal.
    candidates.push_back(carte(At(9), 201));
    int equal = 0;
    for (const auto& candidate : candidates) {
        const bool expected = list.HasEqualEvent(*candidate);
        EXPECT_EQ(index.HasEqualEvent(*candidate), expected)
            << candidate->ClassName() << " at " << (candidate->GetstartDateGMT() - At(0)) / ms << " ms";
        equal += expected ? 1 : 0;
    }
    // Fixes how many of the 37 candidates match. Without it, a list and an index that both
    // answered false throughout would pass.
    EXPECT_EQ(equal, 7);  // the place at 8:00 and the driving at 0, 0.5 and -0.9 ms; the record at 0
    // This candidate is the unshifted place that matches above, so the false answer comes from the
    // index being empty.
    EXPECT_FALSE(TEqualEventIndex().HasEqualEvent(*candidates[0]));
}

// The place is left out by its class and the drivings by the filter. The rest from 7:00 to 9:00
// begins before the period but overlaps it, and the selection refers to the event itself, not to a
// part or a copy.
TEST(EventListCopyPeriodEvents, SelectsByClassFilterAndUtcOverlap) {
    TEventList list;
    list.Add(Activite(atConduite, At(6), At(8)));  // touches the period only
    auto* inside = list.Add(Activite(atRepos, At(7), At(9)));
    list.Add(Activite(atConduite, At(8), At(9)));
    list.Add(std::make_unique<TEventPlaceRecord>(1, At(8, 30), "F", 0, etdBegin));
    TEventList selection(false);
    list.CopyPeriodEvents(TEventClass::Of<TEventActivite>(), selection, At(8), At(10),
                          std::make_shared<TZemEventFilterAcceptActiviteType>(atRepos));
    ASSERT_EQ(selection.GetCount(), 1);
    EXPECT_EQ(selection.GetItem(0), inside);
}

// Each slot has two chains. The current one runs a, b2, c and passes over the version with raw
// state 1; the raw one runs a, b, c and passes over the version with raw state 2. Activities
// without a raw state set here, a and c, belong to both.
TEST(EventListLink, ChainsOfCurrentAndRawVersions) {
    TEventList list;
    auto* a = list.Add(Activite(atConduite, At(8), At(9)));
    auto* b = list.Add(Activite(atRepos, At(9), At(10)));  // superseded by b2
    auto* b2 = list.Add(Activite(atTravail, At(9), At(10)));
    auto* c = list.Add(Activite(atConduite, At(10), At(11)));
    auto* autreSlot = list.Add(Activite(atConduite, At(10), At(11), 1, 1));
    b->SetEtatBrut(1);
    b2->SetEtatBrut(2);
    // Linking is limited to slot 0, so the activity of slot 1 at 10:00 stays unlinked though it
    // follows in time.
    list.LinkActivites(0);
    EXPECT_EQ(a->Precedent, nullptr);
    EXPECT_EQ(a->Suivant, b2);
    EXPECT_EQ(b2->Suivant, c);
    EXPECT_EQ(c->Precedent, b2);
    EXPECT_EQ(c->Suivant, nullptr);
    EXPECT_EQ(a->SuivantBrut, b);
    EXPECT_EQ(b->SuivantBrut, c);
    EXPECT_EQ(c->PrecedentBrut, b);
    EXPECT_EQ(autreSlot->Precedent, nullptr);
    EXPECT_EQ(b2->PrecedentBrut, nullptr);
}

// One activity from 8:00 to 10:00 becomes three entries: a rest from 1970 up to 8:00, the
// activity, and a rest from 10:00 up to the year 3000.
TEST(EventListFillGaps, HeadTailAndGapsAndASecondCall) {
    TEventList list;
    list.Add(Activite(atConduite, At(8), At(10)));
    list.FillGaps(-1);
    ASSERT_EQ(list.GetCount(), 3);
    const auto* head = static_cast<TEventActivite*>(list.GetItem(0));
    const auto* tail = static_cast<TEventActivite*>(list.GetItem(2));
    EXPECT_EQ(head->GetstartDateGMT(), EncodeDate(1970, 1, 1));
    EXPECT_EQ(head->GetendDateGMT(), At(8));
    EXPECT_EQ(CompareDateTime(tail->GetstartDateGMT(), At(10)), 0);
    EXPECT_EQ(CompareDateTime(tail->GetendDateGMT(), EncodeDate(3000, 1, 1)), 0);
    for (const auto* filler : {head, tail}) {
        EXPECT_EQ(filler->GetTypeActivite(), atRepos);
        EXPECT_EQ(filler->EtatCarte, 2);
        EXPECT_EQ(filler->Owner, &list);
    }

    list.Add(Activite(atTravail, At(10), At(11)));
    // The second call reuses the fillers. The closing rest, the same object as before, is
    // shortened to start at 11:00 and stands last again, so there are four entries and not five or
    // six.
    list.FillGaps(-1);
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetItem(3), tail);
    EXPECT_EQ(CompareDateTime(tail->GetstartDateGMT(), At(11)), 0);
    EXPECT_EQ(CompareDateTime(tail->GetendDateGMT(), EncodeDate(3000, 1, 1)), 0);
}

// Gaps are looked for between activities of both slots, but the filler takes the slot passed in.
// Three activities plus the gap from 10:00 to 11:00, a head and a tail make six.
TEST(EventListFillGaps, GapsBetweenActivitiesOfAnySlotTakeTheGivenSlot) {
    TEventList list;
    list.Add(Activite(atConduite, At(8), At(10), 1, 1));
    list.Add(Activite(atTravail, At(11), At(12), 1, 0));
    list.Add(Activite(atTravail, At(11, 30), At(13), 1, 1));  // overlaps: no gap before it
    list.FillGaps(0);
    ASSERT_EQ(list.GetCount(), 6);
    const auto* gap = static_cast<TEventActivite*>(list.GetItem(2));
    EXPECT_EQ(gap->GetstartDateGMT(), At(10));
    EXPECT_EQ(CompareDateTime(gap->GetendDateGMT(), At(11)), 0);
    EXPECT_EQ(gap->Slot, 0);
    EXPECT_EQ(gap->EtatCarte, 2);
    // Head and tail follow the activities of the slot (and of every slot, -1) only.
    EXPECT_EQ(list.GetItem(0)->GetendDateGMT(), At(11));
    // The closing rest starts at 12:00, where the last slot-0 activity ends, although slot 1 goes
    // on until 13:00.
    EXPECT_EQ(CompareDateTime(list.GetItem(5)->GetstartDateGMT(), At(12)), 0);
}

// ---- sums of durations ----

struct SumCase {
    const char* name;
    TActiviteTypes kinds;
    // When true, a run of rest shorter than the threshold counts as work and no longer as rest.
    bool shortRestsAsWork;
    // When true, an activity whose card state is 2 counts as rest whatever its own kind.
    bool uncertainAsRest;
    TDateTime expected;  // minutes
};

class EventListSums : public ::testing::TestWithParam<SumCase> {};

TEST_P(EventListSums, EffectiveKinds) {
    const SumCase& c = GetParam();
    TEventList list;
    // Work 60, a 10-minute rest run (4 + 6), work 30, uncertain work 120, a 24-hour rest.
    AddSuite(list, At(6), {{atTravail, 60}, {atRepos, 4}, {atRepos, 6}, {atTravail, 30},
                           {atTravail, 120, 2}, {atRepos, 1440}});
    list.LinkActivites(-1);
    TEventList selection(false);
    for (int i = 0; i < list.GetCount(); ++i) selection.Add(list.GetItem(i));
    // Ninety minutes. The run of 4 + 6 minutes falls below it and the 24-hour rest far above, so
    // the exact boundary is not tested here.
    const TDateTime threshold = 1.5 / 24;
    EXPECT_NEAR(list.SumActiviteDuration(c.kinds, selection, threshold, c.shortRestsAsWork, c.uncertainAsRest) * 1440,
                c.expected, 1e-6)
        << c.name;
}

// Work is 60 + 30 + 120 = 210, and 220 with the short rest added. Rest is 10 + 1440 = 1450, then
// 1440 once the short run counts as work, or 1570 with the uncertain 120 added. In the last case
// both rules apply: the uncertain 120 turns into rest, which is too long to become work again, so
// 60 + 10 + 30 = 100 remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventListSums,
    ::testing::Values(SumCase{"work", {atTravail}, false, false, 210},
                      SumCase{"short rest as work", {atTravail}, true, false, 220},
                      SumCase{"rests", {atRepos}, false, false, 1450},
                      SumCase{"long rest stays rest", {atRepos}, true, false, 1440},
                      SumCase{"uncertain as rest", {atRepos}, false, true, 1570},
                      SumCase{"uncertain rest not work", {atTravail}, true, true, 100}),
    [](const auto& info) {
        // Google Test accepts letters, digits and underscores in the name of a parameterised case,
        // so the spaces are replaced.
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// A selected activity that belongs to another list is left out of the sum: 60 minutes count and
// the foreign 90 do not.
TEST(EventListSumsSelection, OnlyEntriesOfTheListAndOnlyActivities) {
    TEventList list;
    AddSuite(list, At(6), {{atConduite, 60}});
    TEventList other;
    AddSuite(other, At(6), {{atConduite, 90}});
    TEventList selection(false);
    selection.Add(list.GetItem(0));
    selection.Add(other.GetItem(0));
    EXPECT_NEAR(list.SumActiviteDuration({atConduite}, selection, 0, false, false), 1.0 / 24, 1e-9);
    other.Add(std::make_unique<TEventPlaceRecord>(1, At(8), "F", 0, etdBegin));
    selection.Add(other.GetItem(1));
    // The place belongs to the other list too, yet it raises std::bad_cast, so a selection must
    // hold activities even where its entries would not be counted.
    EXPECT_THROW(list.SumActiviteDuration({atConduite}, selection, 0, false, false), std::bad_cast);
}

TEST(EventListSumsPeriod, PartsInsideTheLocalPeriod) {
    DateSettingsGuard guard;
    // Local time is one hour ahead of UTC here: the drivings read 7:00 to 9:00 and 10:00 to 12:00,
    // with the rest between them.
    GetDateSettings() = {true, false, 1};
    TEventList list;
    AddSuite(list, At(6), {{atConduite, 120}, {atRepos, 60}, {atConduite, 120}});  // local 07:00 on
    auto cj = std::make_unique<TEventActiviteCJ>(At(0), At(12));
    list.Add(std::move(cj));
    // Local 08:00 to 11:00: 60 of the first driving, 60 of the second.
    EXPECT_NEAR(list.SumActiviteDurationInPeriod({atConduite}, false, At(8), At(11), 0, false) * 1440, 120, 1e-6);
    EXPECT_NEAR(list.SumActiviteDurationInPeriod({atRepos}, false, At(8), At(11), 0, false) * 1440, 60, 1e-6);
    // The 12-hour event reads 1:00 to 13:00 local and overlaps the period by two hours, yet its
    // full length of half a day is counted. The next period starts at 13:30, after its end, and
    // gives 0.
    EXPECT_NEAR(list.SumCodeJourneeDuration(At(11), At(14)), 0.5, 1e-12);
    EXPECT_EQ(list.SumCodeJourneeDuration(At(13, 30), At(14)), 0);
}

// ---- speed and distance ----

TEST(EventListSpeed, SpeedOfASecond) {
    TEventList list;
    list.Add(Vitesses(At(10), {50, 60, 70}));
    list.Add(Vitesses(At(10, 0, 3), {80}));
    list.Add(Vitesses(At(10, 0, 1), {99, 99}));  // overlaps: the first record in list order wins
    EXPECT_EQ(list.GetVitesseAt(At(10)), 50);
    EXPECT_EQ(list.GetVitesseAt(At(10, 0, 1)), 60);
    // A time between two seconds is taken to the nearest one, so 0.4 s past 10:00:02 still reads
    // the third speed.
    EXPECT_EQ(list.GetVitesseAt(At(10, 0, 2) + 0.4 / 86400), 70);
    EXPECT_EQ(list.GetVitesseAt(At(10, 0, 3)), 80);  // the end of the first record is its 4th second
    EXPECT_EQ(list.GetVitesseAt(At(10, 0, 5)), -1);
    // Speeds are in km/h and distances in metres, so one second at 60 gives 60 / 3.6, about 16.7
    // m. Where no record covers the second, the answer is -1, which tells it apart from standing
    // still.
    EXPECT_NEAR(list.GetDistanceAt(At(10, 0, 1)), 60 / 3.6, 1e-9);
    EXPECT_EQ(list.GetDistanceAt(At(9)), -1.0);
}

TEST(EventListSpeed, PeriodWithoutRecords) {
    TEventList list;
    list.Add(Vitesses(At(10), {50}));
    // The odd starting values show that the call writes all three results even when no record lies
    // in the period: the maximum and average become 0 and the minimum 200.
    std::int32_t max = -5, min = -5, moy = -5;
    list.GetVitesseMinMaxMoy(max, min, moy, At(11), At(12));
    EXPECT_EQ(max, 0);
    EXPECT_EQ(min, 200);
    EXPECT_EQ(moy, 0);
    EXPECT_EQ(list.GetDistancePeriod(At(11), At(12)), 0);
}

TEST(EventListSpeed, PeriodCountsEverySecondBoundsIncluded) {
    TEventList list;
    list.Add(Vitesses(At(9, 59, 59), {36, 36, 72, 72, 36}));  // 10 m, 10 m, 20 m, 20 m, 10 m
    EXPECT_NEAR(list.GetDistancePeriod(At(10), At(10, 0, 2)), 10 + 20 + 20, 1e-9);
    // The number of seconds is the rounded difference plus one, as both bounds count. At -0.6 s
    // this gives -1 + 1 = 0 seconds and no distance; at -0.4 s it gives 0 + 1, so the second at
    // 10:00 still counts for 10 m.
    EXPECT_EQ(list.GetDistancePeriod(At(10), At(10) - 0.6 / 86400), 0);
    EXPECT_NEAR(list.GetDistancePeriod(At(10), At(10) - 0.4 / 86400), 10, 1e-9);
    std::int32_t max = 0, min = 0, moy = 0;
    // Four seconds, 10:00:01 to 10:00:04; the last one has no record: (72 + 72 + 36 + 0) div 4.
    list.GetVitesseMinMaxMoy(max, min, moy, At(10, 0, 1), At(10, 0, 4));
    EXPECT_EQ(max, 72);
    // The second without a record counts in the divisor of the average but does not pull the
    // minimum down.
    EXPECT_EQ(min, 36);
    EXPECT_EQ(moy, 45);
}

TEST(EventListSpeed, Acceleration) {
    TEventList list;
    list.Add(Vitesses(At(10), {50, 60, 70}));
    // The 0.4 s between the two times rounds to no whole second, and the answer is 0 instead of a
    // division by zero. Over two seconds, (70 - 50) / 2 gives 10 km/h per second.
    EXPECT_EQ(list.GetAcceleration(At(10), At(10) + 0.4 / 86400), 0);
    EXPECT_DOUBLE_EQ(list.GetAcceleration(At(10), At(10, 0, 2)), 10);
    EXPECT_DOUBLE_EQ(list.GetAcceleration(At(10, 0, 2), At(10, 0, 4)), (-1 - 70) / 2.0);
}

// The per-second queries equal a plain walk of every second (GetVitesseAt, GetDistanceAt), for
// records in list order of start or not, overlapping, touching or apart, around the changes to
// and from summer time (local time goes back an hour at the second: local starts then go down
// in list order).
struct SpeedLayout {
    const char* name;
    TDateTime base;                       // UTC
    std::vector<std::pair<int, int>> records;  // start (seconds after base) and seconds, list order
};

// Google Test finds this function by argument lookup and uses it in its messages; without it, a
// parameter of this type would be printed as raw bytes.
void PrintTo(const SpeedLayout& layout, std::ostream* out) { *out << layout.name; }

class EventListSpeedLayouts : public ::testing::TestWithParam<SpeedLayout> {};

TEST_P(EventListSpeedLayouts, QueriesEqualTheWalkOfEverySecond) {
    DateSettingsGuard guard;
    GetDateSettings() = {true, true, 1};
    const SpeedLayout& layout = GetParam();
    TEventList list;
    std::uint8_t speed = 3;
    // Makes a repeatable, uneven series: from 3 it gives 122, 7, 19 and so on. The remainder stays
    // below 251, so it fits in a byte, and speeds that vary show at once when a query reads the
    // wrong second.
    const auto next = [&] { return speed = static_cast<std::uint8_t>((speed * 37 + 11) % 251); };
    for (const auto& [offset, n] : layout.records) {
        std::vector<std::uint8_t> speeds;
        for (int i = 0; i < n; ++i) speeds.push_back(next());
        list.Add(Vitesses(layout.base + offset / 86400.0, speeds));
    }
    // An event of another class stands in the list, so the speed queries have to pass over entries
    // that are not speed records.
    list.Add(Activite(atConduite, layout.base, layout.base + 0.01));
    for (const auto& [from, to] : std::vector<std::pair<int, int>>{{0, 250}, {-20, 35}, {64, 66}, {203, 400}, {100, 3800}, {-4000, 8000}}) {
        // Some windows start between two seconds of the records, half a second away for some.
        const double decalage = from % 3 == 1 ? 0.5 : from % 2 != 0 ? 0.3 : 0;
        // The start moves by 0.5 s for the windows from 64 and 100, by 0.3 s for the one from 203,
        // and not at all for 0, -20 and -4000. Both ends are counted from the local time of the
        // base, the form the queries take.
        const TDateTime start = DateGMTToLocal(layout.base) + (from + decalage) / 86400.0;
        const TDateTime end = DateGMTToLocal(layout.base) + to / 86400.0;
        // Counts the seconds as the period queries do, both bounds included: the window from 0 to
        // 250 has 251.
        const std::int64_t n = DelphiRound((end - start) * 86400) + 1;
        // The same starting values the query gives for a period without records, so windows that
        // meet no speed compare equal.
        std::int32_t maxi = 0, mini = 200;
        std::int64_t sum = 0;
        double distance = 0;
        for (std::int64_t k = 0; k < n; ++k) {
            // Each time is computed from the start rather than by adding a second to the one
            // before, so rounding errors do not pile up over thousands of steps.
            const TDateTime t = start + static_cast<double>(k) / 86400.0;
            const std::int32_t v = list.GetVitesseAt(t);
            if (v != -1) {
                sum += v;
                maxi = std::max(maxi, v);
                mini = std::min(mini, v);
            }
            if (const double d = list.GetDistanceAt(t); d >= 0) distance += d;
        }
        std::int32_t max = 0, min = 0, moy = 0;
        list.GetVitesseMinMaxMoy(max, min, moy, start, end);
        EXPECT_EQ(max, maxi) << from;
        EXPECT_EQ(min, mini) << from;
        // The sum is divided by the seconds of the whole window, covered or not, and the fraction
        // is cut off.
        EXPECT_EQ(moy, static_cast<std::int32_t>(sum / n)) << from;
        EXPECT_DOUBLE_EQ(list.GetDistancePeriod(start, end), distance) << from;
    }
}

// The base lies two minutes before the change, so offset 120 is the change itself. The record that
// starts at 100 and lasts 40 seconds runs across it.
const TDateTime kPrintemps = EncodeDateTime(2026, 3, 29, 0, 58);  // summer time from 01:00 UTC
const TDateTime kAutomne = EncodeDateTime(2026, 10, 25, 0, 58);   // winter time from 01:00 UTC
// The starts at 40 and 100 come after those at 200 to 202, which breaks the order. The first two
// records touch, those at 65 and 70 overlap, and the one at 40 lies inside the second.
const std::vector<std::pair<int, int>> kEnDesordre{{0, 30}, {30, 30}, {65, 10}, {70, 20}, {200, 1}, {201, 1}, {202, 1}, {40, 5}, {100, 40}};
// In order of UTC start, with two records of different length at 100 and an empty one at 3000
// before a full one. In autumn the base is 2:58 local while offset 3000 is 1:48 UTC, or 2:48
// local, so a later record has an earlier local start.
const std::vector<std::pair<int, int>> kEnOrdre{{0, 30}, {30, 30}, {40, 5}, {65, 10}, {70, 20}, {100, 40}, {100, 3}, {200, 1}, {201, 1}, {202, 1}, {3000, 0}, {3000, 60}};

INSTANTIATE_TEST_SUITE_P(
    Layouts, EventListSpeedLayouts,
    ::testing::Values(SpeedLayout{"DesordreAuPrintemps", kPrintemps, kEnDesordre},
                      SpeedLayout{"OrdreAuPrintemps", kPrintemps, kEnOrdre},
                      SpeedLayout{"DesordreEnAutomne", kAutomne, kEnDesordre},
                      SpeedLayout{"OrdreUtcEnAutomne", kAutomne, kEnOrdre}),
    [](const ::testing::TestParamInfo<SpeedLayout>& info) { return std::string(info.param.name); });

// An activity and a null entry raise the same exception, std::bad_cast, so the caller gets a speed
// record or an error and does not have to test for null.
TEST(EventListSpeed, GetVitesseRefusesOtherEvents) {
    TEventList list;
    list.Add(Activite(atConduite, At(8), At(9)));
    list.Add(Vitesses(At(10), {1}));
    list.Add(std::unique_ptr<TEventZEM>());
    EXPECT_THROW(list.GetVitesse(0), std::bad_cast);
    EXPECT_EQ(list.GetVitesse(1)->GetVitesse(0), 1);
    EXPECT_THROW(list.GetVitesse(2), std::bad_cast);
}

// A list class reference is a pointer to a function that builds the list, its argument saying
// whether the list owns its events. typeid looks at the object behind the returned pointer, so it
// shows the class really created.
TEST(EventListClassReference, CreatesEitherKind) {
    const TEventListClass kinds[] = {&NewEventList<TEventList>, &NewEventList<TEventVitesseList>};
    EXPECT_EQ(typeid(*kinds[0](true)), typeid(TEventList));
    auto vitesses = kinds[1](false);
    EXPECT_EQ(typeid(*vitesses), typeid(TEventVitesseList));
    EXPECT_FALSE(vitesses->GetOwnsObjects());
}

}  // namespace
}  // namespace karvelon::test_zemEventList
