/*
 * Checks how TzemLectureManager merges several readings of one card or vehicle unit into event
 * lists. Reading builds the input, AddLecture registers it as a sub-reading limited to the span it
 * contributes, and Rebuild clones the events of those spans into the merged lists, which Describe
 * turns into short texts to compare. The manager receives raw pointers to the readings, so each
 * test keeps them alive while it uses them. Later tests work on the merged lists themselves:
 * changed activities, surrounding rests, and notices to observers.
 */
#include "tacho/model/zemLectureManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tacho/model/tests/EventListTestSupport.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemInfosVehicule.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon::test_zemLectureManager {
namespace {

using testing::At;
using testing::Segment;

// A reading of the holder kind with activities end to end from start (slot -1 for cards).
std::unique_ptr<TzemLecture> Reading(TTypeProprietaire kind, TDateTime start,
                                     const std::vector<Segment>& segments, std::int32_t slot = -1) {
    // The kind is never set directly. It follows from the source information: a vehicle unit
    // block, a card block with type "04" for a company or "01" for the other card kinds, or none
    // at all for the unknown kind.
    auto lecture = std::make_unique<TzemLecture>();
    if (kind == tpVehicule) {
        lecture->SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoTachy>());
    } else if (kind != tpInconnu) {
        auto card = std::make_unique<TsourceSpecificInfoCarte1B>();
        card->typeOfTachographCardId = kind == tpEntreprise ? "04" : "01";
        lecture->SetsourceSpecificInfos(std::move(card));
    }
    TEventList& events = lecture->Getevents();
    for (const Segment& s : segments) {
        // Dates count in days, so minutes are divided by 1440. Each segment starts exactly where
        // the one before it ended.
        const TDateTime end = start + s.minutes / 1440.0;
        events.Add(testing::Activite(s.type, start, end, s.etatCarte, slot));
        start = end;
    }
    events.Sort();
    // Linking comes after sorting because each link points to the next activity in list order.
    events.LinkActivites(-1);
    return lecture;
}

// "C" driving, "R" rest, "T" work and "D" availability of the current activities of a list,
// with their local times "hh:mm-hh:mm" (UTC in these tests).
std::string Describe(const TEventList& list, std::int32_t slot = -1) {
    std::string text;
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* a = dynamic_cast<const TEventActivite*>(list.GetItem(i));
        // Originals replaced by a changed copy are left out, so the text shows an activity once.
        // The default slot of -1 lets every slot through.
        if (a == nullptr || !a->IsVersionCourante() || (slot != -1 && a->Slot != slot)) continue;
        // The letter is picked by the numeric value of the activity type, so the order of this
        // string must follow the enumeration.
        const char* kinds = "?CRTD";
        auto hm = [](TDateTime t) {
            // Fractions of a day are rarely exact in binary. Cutting instead of rounding could
            // show 10:00 as 09:59.
            const int minutes = static_cast<int>(DelphiRound((t - At(0)) * 1440));
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes / 60, minutes % 60);
            return std::string(buffer);
        };
        if (!text.empty()) text += " ";
        text += std::string(1, kinds[a->GetTypeActivite()]) + hm(a->GetstartDateGMT()) + "-" +
                hm(a->GetendDateGMT());
    }
    return text;
}

class LectureManagerTest : public ::testing::Test {
protected:
    DateSettingsGuard guard;
    // The setting is shared through GetDateSettings, so it is set before each test; the expected
    // hours then do not depend on local time.
    void SetUp() override { GetDateSettings().EnableLocalTime = false; }
    TzemLectureManager manager;
};

TEST_F(LectureManagerTest, FirstReadingFixesTheKindAndRebuildClonesItsEvents) {
    auto lecture = Reading(tpConducteur, At(8), {{atConduite, 120}, {atRepos, 60}, {atRepos, 30, 2}});
    TzemSubLecture* sub = manager.AddLecture(lecture.get(), true);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(manager.GetTypeProprietaire(), tpConducteur);
    EXPECT_EQ(sub->DateDebut, At(8));
    EXPECT_EQ(sub->DateFin, At(11));  // the uncertain rest at the end is left out
    ASSERT_EQ(manager.GetEventListCount(), 1);
    // A driver card has a single merged list, so index 1 is already out of range.
    EXPECT_THROW(manager.GetEventList(1), EListError);
    manager.Rebuild(false);
    const TEventList& merged = manager.GetEventList(0);
    EXPECT_EQ(Describe(merged), "C08:00-10:00 R10:00-11:00");
    // The merged list holds clones, linked among themselves, and the reading keeps its own events.
    // Changing a merged activity therefore leaves the reading as it was.
    EXPECT_NE(merged.GetItem(0), lecture->Getevents().GetItem(0));
    EXPECT_EQ(static_cast<TEventActivite*>(merged.GetItem(0))->Suivant, merged.GetItem(1));
}

TEST_F(LectureManagerTest, ReadingOfAnotherKindIsNotRegistered) {
    auto card = Reading(tpConducteur, At(8), {{atConduite, 60}});
    auto vu = Reading(tpVehicule, At(10), {{atConduite, 60}}, 0);
    ASSERT_NE(manager.AddLecture(card.get(), true), nullptr);
    // The first reading made this a driver's manager. The refusal is reported by null and leaves
    // both the kind and the sub-readings unchanged.
    EXPECT_EQ(manager.AddLecture(vu.get(), true), nullptr);
    EXPECT_EQ(manager.GetSubLectureCount(), 1);
    EXPECT_EQ(manager.GetTypeProprietaire(), tpConducteur);
}

TEST_F(LectureManagerTest, UnknownKindKeepsSubReadingsWithoutMergedList) {
    auto lecture = Reading(tpInconnu, At(8), {{atConduite, 60}});
    ASSERT_NE(manager.AddLecture(lecture.get(), true), nullptr);
    EXPECT_EQ(manager.GetEventListCount(), 0);
    // Without a known kind there is no merged list to fill, and the call must leave the registered
    // sub-reading in place.
    manager.Rebuild(true);  // nothing to do
    EXPECT_EQ(manager.GetSubLectureCount(), 1);
    manager.Clear();
    EXPECT_EQ(manager.GetSubLectureCount(), 0);
}

TEST_F(LectureManagerTest, IdenticalLeadIsTrimmedAndTheOlderOpenActivityHandsOver) {
    auto older = Reading(tpConducteur, At(8), {{atConduite, 120}, {atRepos, 60}, {atTravail, 60}});
    // Both readings agree up to 11:00. The work that the older one ends at 12:00 was still running
    // when it was read, and the newer one shows it lasting until 12:30, so it must come whole from
    // the newer reading.
    auto newer = Reading(tpConducteur, At(8),
                         {{atConduite, 120}, {atRepos, 60}, {atTravail, 90}, {atRepos, 90}});
    TzemSubLecture* first = manager.AddLecture(older.get(), true);
    TzemSubLecture* second = manager.AddLecture(newer.get(), true);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->DateFin, At(11));    // ends where its last, open, activity began
    EXPECT_EQ(second->DateDebut, At(11));
    manager.Rebuild(false);
    EXPECT_EQ(Describe(manager.GetEventList(0)), "C08:00-10:00 R10:00-11:00 T11:00-12:30 R12:30-14:00");
}

TEST_F(LectureManagerTest, EqualRunsOfOneKindSplitDifferentlyAreSkippedTogether) {
    // The older reading splits the rest run in two; the run lasts as long in both.
    auto older = Reading(tpConducteur, At(8),
                         {{atConduite, 60}, {atRepos, 30}, {atRepos, 30}, {atTravail, 60}, {atConduite, 30}});
    // Rest from 09:00 to 10:00 stands here against two halves of 30 minutes. Work from 10:00 to
    // 11:00 is equal in both, and at 11:00 driving meets rest, which gives the common limit
    // checked below.
    auto newer = Reading(tpConducteur, At(8),
                         {{atConduite, 60}, {atRepos, 60}, {atTravail, 60}, {atRepos, 60}});
    manager.AddLecture(older.get(), true);
    TzemSubLecture* second = manager.AddLecture(newer.get(), true);
    ASSERT_NE(second, nullptr);
    // Past the rest run, work is identical, then driving and rest diverge on the older's last.
    EXPECT_EQ(second->DateDebut, At(11));
    EXPECT_EQ(manager.GetSubLecture(0)->DateFin, At(11));
}

TEST_F(LectureManagerTest, DrivingOverMergedDrivingIsRefusedAndRestsAreCutAtRebuild) {
    auto first = Reading(tpConducteur, At(8), {{atConduite, 120}, {atRepos, 240}});
    manager.AddLecture(first.get(), true);
    // The rebuild puts the driving from 08:00 to 10:00 into the merged list, which the next
    // reading, driving from 09:30, then collides with.
    manager.Rebuild(false);
    auto clash = Reading(tpConducteur, At(9, 30), {{atConduite, 60}});
    EXPECT_EQ(manager.AddLecture(clash.get(), true), nullptr);
    EXPECT_EQ(manager.GetSubLectureCount(), 1);
    auto later = Reading(tpConducteur, At(12), {{atRepos, 60}, {atConduite, 120}});
    // This reading overlaps merged rest only, from 12:00 to 14:00, so it is accepted.
    ASSERT_NE(manager.AddLecture(later.get(), true), nullptr);
    manager.Rebuild(false);
    // The earlier rest is cut at 12:00, where the later one begins. The two rests stay separate
    // activities instead of being joined.
    EXPECT_EQ(Describe(manager.GetEventList(0)), "C08:00-10:00 R10:00-12:00 R12:00-13:00 C13:00-15:00");
}

TEST_F(LectureManagerTest, LaterRestStartingWithTheMergedRestReplacesIt) {
    auto first = Reading(tpConducteur, At(8), {{atConduite, 60}, {atRepos, 60}});
    auto second = Reading(tpConducteur, At(9), {{atRepos, 30}, {atConduite, 30}});
    // The limits are given by hand, so both sub-readings keep the hour from 09:00 to 10:00 and the
    // overlap is left for Rebuild to settle.
    manager.AddSubLecture(first.get(), 0, At(8), At(10));
    manager.AddSubLecture(second.get(), 0, At(9), At(10));
    manager.Rebuild(false);
    // Both rests start at 09:00. Cutting the first one there would leave it no duration, so it
    // disappears and the later one stands alone.
    EXPECT_EQ(Describe(manager.GetEventList(0)), "C08:00-09:00 R09:00-09:30 C09:30-10:00");
}

TEST_F(LectureManagerTest, WithoutCheckAnOverlappedSubReadingIsSplitAroundTheNewSpan) {
    auto company = Reading(tpEntreprise, At(8),
                           {{atConduite, 60}, {atRepos, 60}, {atTravail, 60}, {atRepos, 60}, {atConduite, 60}});
    auto inside = Reading(tpEntreprise, At(9, 15), {{atRepos, 30}});
    manager.AddLecture(company.get(), false);
    ASSERT_NE(manager.AddLecture(inside.get(), false), nullptr);
    // Three entries: the part before, its clone for the part after, and the new reading.
    ASSERT_EQ(manager.GetSubLectureCount(), 3);
    // The new span, 09:15 to 09:45, lies within the rest from 09:00 to 10:00. The cuts fall on the
    // limits of that activity, so the whole rest is dropped and not just its middle.
    EXPECT_EQ(manager.GetSubLecture(0)->DateFin, At(9));     // keeps what lies before
    EXPECT_EQ(manager.GetSubLecture(1)->DateDebut, At(10));  // the clone keeps what follows
    // 13:00 was reached by adding fractions of a day, so it is compared by CompareDateTime and not
    // bit by bit.
    EXPECT_EQ(CompareDateTime(manager.GetSubLecture(1)->DateFin, At(13)), 0);
    manager.Rebuild(false);
    // The gaps from 09:00 to 09:15 and from 09:45 to 10:00 stay empty because this rebuild does
    // not fill them.
    EXPECT_EQ(Describe(manager.GetEventList(0)),
              "C08:00-09:00 R09:15-09:45 T10:00-11:00 R11:00-12:00 C12:00-13:00");
}

TEST_F(LectureManagerTest, VehicleManagerSortsEventsIntoSlotLists) {
    auto vu = Reading(tpVehicule, At(8), {{atConduite, 60}}, 0);
    // The last argument is the slot: 1 sends this work to the second list, while the driving above
    // has slot 0.
    vu->Getevents().Add(testing::Activite(atTravail, At(8), At(9), 1, 1));
    vu->Getevents().Add(testing::Vitesses(At(8, 10), {50, 60}));
    vu->Getevents().Add(std::make_unique<TEventPlaceRecord>(100, At(8), "F", 0, etdBegin));
    vu->Getevents().Add(std::make_unique<TeventVuCardIWRecord>(0, At(8), At(9), 0, 1, "", 0, 0, nullptr,
                                                               "", "", true, false));
    ASSERT_NE(manager.AddLecture(vu.get(), true), nullptr);
    ASSERT_EQ(manager.GetEventListCount(), 2);
    manager.Rebuild(false);
    auto count = [](const TEventList& list, TEventClass kind) {
        int n = 0;
        for (int i = 0; i < list.GetCount(); ++i) n += kind.Matches(list.GetItem(i)) ? 1 : 0;
        return n;
    };
    // A vehicle has one list per slot. Speeds go to the driver's list alone and places to both,
    // while this card record goes to the co-driver's list alone.
    const TEventList& driver = manager.GetEventList(0);
    const TEventList& coDriver = manager.GetEventList(1);
    EXPECT_EQ(Describe(driver), "C08:00-09:00");
    EXPECT_EQ(Describe(coDriver), "T08:00-09:00");
    EXPECT_EQ(count(driver, TEventClass::Of<TEventVitesse>()), 1);
    EXPECT_EQ(count(coDriver, TEventClass::Of<TEventVitesse>()), 0);
    EXPECT_EQ(count(driver, TEventClass::Of<TEventPlaceRecord>()), 1);
    EXPECT_EQ(count(coDriver, TEventClass::Of<TEventPlaceRecord>()), 1);
    EXPECT_EQ(count(driver, TEventClass::Of<TeventVuCardIWRecord>()), 0);
    EXPECT_EQ(count(coDriver, TEventClass::Of<TeventVuCardIWRecord>()), 1);
}

TEST_F(LectureManagerTest, ACompanyLockStillInForceSurvivesTheMerge) {
    auto vu = Reading(tpVehicule, At(8), {{atConduite, 60}}, 0);
    // Locked in three days before the activities, no lock-out (0 read as 1970-01-01).
    TEventCompanyLock* open = vu->Getevents().Add(std::make_unique<TEventCompanyLock>(
        "Transports", At(6, 0, 0, -3), EncodeDateTime(1970, 1, 1, 0, 0), "Rue 1", "C1", 0x11));
    // A closed lock with an earlier start, so finding "Transports" below shows that the open one
    // was chosen.
    vu->Getevents().Add(
        std::make_unique<TEventCompanyLock>("Ancienne", At(1, 0, 0, -5), At(2, 0, 0, -5), "", "C0", 0x11));
    vu->Getevents().Sort();
    ASSERT_NE(manager.AddLecture(vu.get(), true), nullptr);
    manager.Rebuild(false);
    const TEventCompanyLock* last = GetLastCompanyLock(&manager);
    // The lock began days before the merged activities, so a merge keeping just the events that
    // start inside the span would lose it.
    ASSERT_NE(last, nullptr);
    EXPECT_NE(last, open);  // a copy in the merged events
    EXPECT_EQ(last->companyName, "Transports");
    EXPECT_EQ(last->GetstartDateGMT(), At(6, 0, 0, -3));
}

TEST_F(LectureManagerTest, GapsAreFilledWithCardWithdrawnRests) {
    auto lecture = Reading(tpConducteur, At(8), {{atConduite, 60}});
    manager.AddLecture(lecture.get(), true);
    manager.Rebuild(true);
    const TEventList& merged = manager.GetEventList(0);
    // One hour of driving was read; the other two events are the rests added before and after it.
    ASSERT_EQ(merged.GetCount(), 3);
    EXPECT_EQ(static_cast<TEventActivite*>(merged.GetItem(0))->EtatCarte, 2);
    EXPECT_EQ(static_cast<TEventActivite*>(merged.GetItem(1))->GetTypeActivite(), atConduite);
}

TEST_F(LectureManagerTest, AnActivityIsDuplicatedOnlyOnce) {
    auto lecture = Reading(tpConducteur, At(8), {{atConduite, 60}, {atRepos, 60}});
    manager.AddLecture(lecture.get(), true);
    manager.Rebuild(false);
    TEventList& merged = manager.GetEventList(0);
    auto* original = static_cast<TEventActivite*>(merged.GetItem(0));
    TEventActivite* copy = manager.DuplicateForModif(original, 99);
    ASSERT_NE(copy, original);
    // The original goes from current to replaced but stays in the list, and the copy points back
    // to it through IDPremiereVersion.
    EXPECT_EQ(original->GetEtatBrut(), 1);
    EXPECT_EQ(copy->GetEtatBrut(), 2);
    EXPECT_EQ(copy->ID, 99);
    EXPECT_EQ(copy->IDPremiereVersion, original->ID);
    EXPECT_EQ(copy->IDAuxiliaire, -1);
    EXPECT_EQ(merged.GetCount(), 3);
    // The copy sits directly after its original, at index 1, so the activity following it is at
    // index 2.
    EXPECT_EQ(copy->Suivant, merged.GetItem(2));  // linked among the current versions
    // Asking again returns the activity passed in, whether it is the copy or the replaced
    // original. The new ID is not used and the list does not grow.
    EXPECT_EQ(manager.DuplicateForModif(copy, 100), copy);
    EXPECT_EQ(manager.DuplicateForModif(original, 101), original);
    EXPECT_EQ(merged.GetCount(), 3);
}

// An activity changed by hand is counted once, as changed, in the sums of the merged list (which
// keeps the original beside its copy); a list of raw versions still counts the original.
TEST_F(LectureManagerTest, SumsOfAPeriodCountAModifiedActivityOnce) {
    auto lecture = Reading(tpConducteur, At(8), {{atConduite, 60}, {atRepos, 60}});
    manager.AddLecture(lecture.get(), true);
    manager.Rebuild(false);
    TEventList& merged = manager.GetEventList(0);
    auto* original = static_cast<TEventActivite*>(merged.GetItem(0));
    // The returned copy becomes work, while the original remains driving. The two sums can
    // therefore tell which version was counted.
    manager.DuplicateForModif(original, 99)->SetTypeActivite(atTravail);
    const auto minutes = [](const TEventList& list, TActiviteType kind) {
        return DelphiRound(list.SumActiviteDurationInPeriod({kind}, false, At(8), At(10), 0, false) * 1440);
    };
    EXPECT_EQ(minutes(merged, atConduite), 0);
    EXPECT_EQ(minutes(merged, atTravail), 60);
    TEventList brutes(false);
    // The filter selects raw versions, so the copied list holds the original driving and not the
    // changed work.
    merged.CopyPeriodEvents(TEventClass::Of<TEventActivite>(), brutes, At(8), At(10), FiltreVersion(true));
    EXPECT_EQ(minutes(brutes, atConduite), 60);
    EXPECT_EQ(minutes(brutes, atTravail), 0);
}

TEST_F(LectureManagerTest, SurroundingRestsGiveTheLimitsOfAMove) {
    auto lecture = Reading(tpConducteur, At(8), {{atRepos, 60}, {atConduite, 60}, {atRepos, 30}, {atTravail, 60}});
    manager.AddLecture(lecture.get(), true);
    manager.Rebuild(false);
    const TEventList& merged = manager.GetEventList(0);
    // The results are left in public members of the manager, and each call overwrites them. For
    // driving from 09:00 to 10:00, the limits are the start of the rest before, 08:00, and the end
    // of the rest after, 10:30.
    manager.FindReposEncadrant(*static_cast<TEventActivite*>(merged.GetItem(1)));
    EXPECT_EQ(manager.DateDebutReposAvant, At(8));
    EXPECT_EQ(manager.DateFinReposApres, At(10, 30));
    EXPECT_EQ(manager.ReposAvant, merged.GetItem(0));
    EXPECT_EQ(manager.ReposApres, merged.GetItem(2));
    // Neighbours that are not rests: the activity's own limits, no rests.
    manager.FindReposEncadrant(*static_cast<TEventActivite*>(merged.GetItem(3)));
    EXPECT_EQ(manager.DateDebutReposAvant, At(10));  // the rest before it
    // No activity follows this work, so its own end is the limit on that side.
    EXPECT_EQ(manager.DateFinReposApres, At(11, 30));
    EXPECT_EQ(manager.ReposApres, nullptr);
    auto stranger = testing::Activite(atConduite, At(20), At(21));
    // An activity that is not in the merged list resets the results, so nothing from the previous
    // call remains.
    manager.FindReposEncadrant(*stranger);
    EXPECT_EQ(manager.DateDebutReposAvant, 0);
    EXPECT_EQ(manager.ReposAvant, nullptr);
}

TEST_F(LectureManagerTest, ClearSubLecturesHandsThemOver) {
    auto lecture = Reading(tpConducteur, At(8), {{atConduite, 60}});
    manager.AddLecture(lecture.get(), true);
    auto taken = manager.ClearSubLectures();
    EXPECT_EQ(taken.size(), 1u);
    EXPECT_EQ(manager.GetSubLectureCount(), 0);
    // The vector now owns the sub-readings, and one can be handed back. The return value is its
    // index, 0 in the emptied list.
    EXPECT_EQ(manager.AddSubLectureObject(std::move(taken.front())), 0);
    EXPECT_THROW(manager.GetSubLecture(1), EListError);
}

struct Watcher : IZemLectureManagerObserver {
    int changes = 0;
    bool destroyed = false;
    void MergedListsChanging(TzemLectureManager&) override { ++changes; }
    void LectureManagerDestroying(TzemLectureManager&) override { destroyed = true; }
};

TEST_F(LectureManagerTest, ObserversHearOfRebuildClearAndDestruction) {
    // Declared outside the block so that it outlives the manager, whose destructor still calls it.
    Watcher watcher;
    {
        TzemLectureManager local;
        local.AttachObserver(&watcher);
        // Attaching the same observer twice must not double the notices: Rebuild and Clear give 2
        // changes, not 4.
        local.AttachObserver(&watcher);
        local.Rebuild(false);
        local.Clear();
        EXPECT_EQ(watcher.changes, 2);
    }
    EXPECT_TRUE(watcher.destroyed);
    EXPECT_EQ(watcher.changes, 2);  // detached by the destruction notice
}

}  // namespace
}  // namespace karvelon::test_zemLectureManager
