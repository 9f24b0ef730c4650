/*
 * Checks how events are picked from a reading or a manager, how a query passes edits to its
 * handlers, and how views, selections, bases and managers let go of one another. A reading is
 * filled, sorted and linked, then given to a manager whose Rebuild produces merged lists; a base
 * selects from those lists and a query joins the base to a selection. The merged events belong to
 * the manager, so a pointer to one is good only until the next Rebuild. Date settings are global,
 * so tests that change them hold a guard.
 */
#include "tacho/model/zemEventQuerys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tacho/model/tests/EventListTestSupport.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemSelectionActivite2.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_zemEventQuerys {
namespace {

using testing::At;

// The three activities cover slots 0, 1 and -1: driving and work share 08:00 to 09:00, and the
// rest follows from 09:00. The counts 1, 2 and 3 in the slot filter test depend on this layout.
// The caller keeps ownership, because a manager is only given the raw pointer.
std::unique_ptr<TzemLecture> VehicleReading() {
    auto lecture = std::make_unique<TzemLecture>();
    lecture->SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoTachy>());
    TEventList& events = lecture->Getevents();
    events.Add(testing::Activite(atConduite, At(8), At(9), 1, 0));
    events.Add(testing::Activite(atTravail, At(8), At(9), 1, 1));
    events.Add(testing::Activite(atRepos, At(9), At(10), 1, -1));
    events.Sort();
    events.LinkActivites(-1);
    return lecture;
}

// A driver reading: rest 1 h, driving, rest 59 min, work, rest 2 h in two parts.
std::unique_ptr<TzemLecture> DriverReading() {
    auto lecture = std::make_unique<TzemLecture>();
    lecture->SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoCarte1B>());
    // The suite starts at 06:00 and the numbers are minutes, so the items begin at 06:00, 07:00,
    // 08:00, 08:59, 10:00 and 11:00, and the last one ends at 12:00. Tests address them by
    // position, 0 to 5, so an entry inserted here shifts the indexes used with Merged.
    testing::AddSuite(lecture->Getevents(), At(6),
                      {{atRepos, 60}, {atConduite, 60}, {atRepos, 59}, {atTravail, 61}, {atRepos, 60}, {atRepos, 60}});
    lecture->Getevents().Sort();
    lecture->Getevents().LinkActivites(-1);
    return lecture;
}

// The returned pointers are used after dest has gone, so dest must not own what it collects. They
// still belong to the source of base and become invalid when that source is rebuilt or destroyed.
std::vector<TEventZEM*> Select(const TzemEventBase& base) {
    TEventList dest(false);
    base.SelectEvents(TEventClass::Of<TEventZEM>(), dest, At(0), At(0, 0, 0, 1), nullptr);
    std::vector<TEventZEM*> events;
    for (int i = 0; i < dest.GetCount(); ++i) events.push_back(dest.GetItem(i));
    return events;
}

// Members are destroyed in reverse order: selection, query and base go before the manager, the
// manager before the reading it was given, and the guard last. Reordering the fields would change
// which object outlives which. SetUp turns local time off before Rebuild, then links base to
// manager and query to base and selection.
class EventQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetDateSettings().EnableLocalTime = false;
        manager.AddLecture(lecture.get(), true);
        manager.Rebuild(false);
        base.SetlectureManager(&manager);
        query.SetzemEventBase(&base);
        query.SetFZemSelectionActivite(&selection);
    }
    // The cast is unchecked and holds because DriverReading adds only activities. Fetch the
    // pointer again after a Rebuild.
    TEventActivite* Merged(int index) { return static_cast<TEventActivite*>(manager.GetEventList(0).GetItem(index)); }

    DateSettingsGuard guard;
    std::unique_ptr<TzemLecture> lecture = DriverReading();
    TzemLectureManager manager;
    TzemEventBase base;
    TzemEventQuery query;
    TzemSelectionActiviteEvent selection;
};

TEST(EventBaseTest, SlotFilterOnAVehicleManagerShowsTheCoDriverList) {
    DateSettingsGuard guard;
    auto lecture = VehicleReading();
    TzemLectureManager manager;
    manager.AddLecture(lecture.get(), true);
    manager.Rebuild(false);
    TzemEventBase base;
    base.SetlectureManager(&manager);
    // With a manager the index chooses one of its slot lists, so only the work activity of slot 1
    // comes back. The same index on the bare reading below also lets the slot -1 rest through,
    // which gives two.
    base.IndexEventsSelected = 1;
    const auto events = Select(base);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(static_cast<TEventActivite*>(events[0])->Slot, 1);
    EXPECT_EQ(base.GetTypeProprietaire(), tpVehicule);
    // Over the reading itself: slot 1 and slot -1 activities.
    TzemEventBase readingBase;
    readingBase.Setlecture(lecture.get());
    readingBase.IndexEventsSelected = 1;
    EXPECT_EQ(Select(readingBase).size(), 2u);
    // With the filter off the index 1 no longer matters, and the slot 0 driving joins the other
    // two.
    readingBase.FiltrageSlot = false;
    EXPECT_EQ(Select(readingBase).size(), 3u);
    // A slot list the manager does not have gives nothing.
    base.IndexEventsSelected = 2;
    EXPECT_TRUE(Select(base).empty());
}

// A base without a source answers with a null list, an empty selection and an unknown owner type.
// The inner block makes the manager die first, so the last check shows that the base drops its
// pointer instead of keeping a dangling one.
TEST(EventBaseTest, NoSourceGivesNothingAndADestroyedManagerIsForgotten) {
    TzemEventBase base;
    EXPECT_EQ(base.GetEventList(), nullptr);
    EXPECT_TRUE(Select(base).empty());
    EXPECT_EQ(base.GetTypeProprietaire(), tpInconnu);
    {
        TzemLectureManager manager;
        base.SetlectureManager(&manager);
    }
    EXPECT_EQ(base.GetlectureManager(), nullptr);
}

// Events, faults and places have no versions: a base selects them whether it shows raw or
// current data, while activities still come in one version only.
TEST(EventBaseTest, OtherEventClassesPassTheVersionFilter) {
    DateSettingsGuard guard;
    GetDateSettings().EnableLocalTime = false;
    TzemLecture lecture;
    testing::ParseEvents(
        "Activite 08:00 09:00 C 1 0 brut=1\n"  // superseded original
        "Activite 08:00 09:00 T 1 0 brut=2\n"  // its hand-modified copy
        "Activite 09:00 10:00 R 1 0\n"
        "CardEvent 08:30 08:40 - - - type=8\n"
        "PlaceRecord 08:00 - - - - odo=100 type=begin\n",
        lecture.Getevents());
    lecture.Getevents().Sort();
    TzemEventBase base;
    base.Setlecture(&lecture);
    // Activities are reduced to their letter and other events to their class name, so one list of
    // strings shows both which classes passed and which version of an activity was taken.
    auto select = [&](TEventClass eventClass) {
        TEventList dest(false);
        base.SelectEvents(eventClass, dest, At(0), At(0, 0, 0, 1), nullptr);
        std::vector<std::string> kinds;
        for (int i = 0; i < dest.GetCount(); ++i) {
            const auto* a = dynamic_cast<const TEventActivite*>(dest.GetItem(i));
            kinds.push_back(a != nullptr ? ActiviteTypeToLettre(a->GetTypeActivite()) : std::string(dest.GetItem(i)->ClassName()));
        }
        return kinds;
    };
    for (const bool brutes : {false, true}) {
        SCOPED_TRACE(brutes);
        base.DonneesBrutes = brutes;
        EXPECT_EQ(select(TEventClass::Of<TEventCardEvent>()), std::vector<std::string>{"TEventCardEvent"});
        EXPECT_EQ(select(TEventClass::Of<TEventPlaceRecord>()), std::vector<std::string>{"TEventPlaceRecord"});
        const std::vector<std::string> activites = select(TEventClass::Of<TEventActivite>());
        // The 08:00 activity exists twice, as C for the raw view and T for the current one, and
        // exactly one of them may appear. The rest has no second version and shows in both views.
        // That makes two activities, plus the card event and the place record: the 4 expected
        // below.
        EXPECT_EQ(activites, (std::vector<std::string>{brutes ? "C" : "T", "R"}));
        EXPECT_EQ(select(TEventClass::Of<TEventZEM>()).size(), 4u);
    }
}

TEST_F(EventQueryTest, RawVersionsIgnoreHandModifications) {
    TEventActivite* original = Merged(1);
    // The second argument becomes the ID of the copy. The original stays in the list beside it, so
    // the version filter alone decides which of the two Select returns; the checks compare
    // addresses, not contents.
    TEventActivite* copy = manager.DuplicateForModif(original, 7);
    copy->SetTypeActivite(atTravail);
    std::vector<TEventZEM*> current = Select(base);
    EXPECT_NE(std::find(current.begin(), current.end(), copy), current.end());
    EXPECT_EQ(std::find(current.begin(), current.end(), original), current.end());
    base.DonneesBrutes = true;
    std::vector<TEventZEM*> raw = Select(base);
    EXPECT_EQ(std::find(raw.begin(), raw.end(), copy), raw.end());
    EXPECT_NE(std::find(raw.begin(), raw.end(), original), raw.end());
}

// Views write their names into one log held by reference, so the order of calls across several
// views can be compared. The log must outlive the views.
struct View : IZemEventQueryView {
    View(std::string n, bool s, std::vector<std::string>& l) : name(std::move(n)), showing(s), log(l) {}
    void RefreshView() override { log.push_back(name); }
    bool IsViewShowing() const override { return showing; }
    std::string GetViewName() const override { return name; }
    std::string name;
    bool showing;
    std::vector<std::string>& log;
};

TEST_F(EventQueryTest, ViewsAreRefreshedLastToFirstExceptTheSenderAndHiddenOnes) {
    std::vector<std::string> log;
    View a("a", true, log), b("b", true, log), hidden("hidden", false, log), c("c", true, log);
    // View a is registered twice but counted once, which leaves a, b, hidden, c. Walking back from
    // the end with b as sender gives c, then skips hidden and b, then gives a. With a null sender
    // nobody is left out for sending, so after c is removed the log reads b, a.
    for (View* v : {&a, &b, &hidden, &c, &a}) query.RegisterView(v);
    EXPECT_EQ(query.GetViewCount(), 4);
    query.NotifyViews(&b);
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a"}));
    query.UnregisterView(&c);
    log.clear();
    query.NotifyViews(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    for (View* v : {&a, &b, &hidden}) query.UnregisterView(v);  // views go before the query
}

struct ForgettingView : View {
    using View::View;
    void QueryDestroying(TzemEventQuery& q) override { forgotten = &q; }
    TzemEventQuery* forgotten = nullptr;
};

// Only a view still registered when the query is destroyed gets QueryDestroying. The address is
// saved beforehand and merely compared afterwards, since the query behind it no longer exists.
TEST(EventQueryViewsTest, ViewsStillRegisteredHearOfTheQuerysEnd) {
    std::vector<std::string> log;
    ForgettingView kept("kept", true, log), gone("gone", true, log);
    auto query = std::make_unique<TzemEventQuery>();
    TzemEventQuery* address = query.get();
    query->RegisterView(&kept);
    query->RegisterView(&gone);
    query->UnregisterView(&gone);
    query.reset();
    EXPECT_EQ(kept.forgotten, address);
    EXPECT_EQ(gone.forgotten, nullptr);
}

TEST_F(EventQueryTest, ModificationsAreBracketedAndPassedOn) {
    std::vector<std::string> calls;
    // The handler runs inside the bracket, so IsModifying is true here and false again once
    // DoAddModifString returns. The expected text starts with 0 because that is the ordinal of
    // tmReposType.
    query.OnAddModifString = [&](TTypeModif t, TEventActivite* a, const std::string& v) {
        EXPECT_TRUE(query.IsModifying());
        calls.push_back(std::to_string(t) + ":" + std::to_string(a->ID) + ":" + v);
    };
    query.DoAddModifString(tmReposType, Merged(0), "JM", true);
    EXPECT_FALSE(query.IsModifying());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "0:" + std::to_string(Merged(0)->ID) + ":JM");
    // Unassigned event: only the bracket.
    query.DoAddModifInteger(tmReposLieu, Merged(0), 1, true);
    EXPECT_FALSE(query.IsModifying());
}

TEST_F(EventQueryTest, BeginModifFindsTheSurroundingRestsOnlyForASingleSelection) {
    selection.Add(Merged(1));
    selection.Add(Merged(3));
    // The value -5 is a marker that a real search would overwrite, so finding it unchanged proves
    // that no search was made with two activities selected.
    manager.DateDebutReposAvant = -5;
    query.ModifSelectionDateTime(tmDHDebut, At(7), true);
    EXPECT_EQ(manager.DateDebutReposAvant, -5);  // two selected: not run
    selection.Remove(Merged(3));
    // Once only the driving at 07:00 is selected, BeginModif resets its Tag from 12 to -1 and
    // finds the rest before it, item 0, which starts at 06:00. EndModif closes the bracket opened
    // here by hand.
    Merged(1)->Tag = 12;
    query.BeginModif();
    EXPECT_EQ(Merged(1)->Tag, -1);
    EXPECT_EQ(manager.DateDebutReposAvant, At(6));
    EXPECT_EQ(manager.ReposAvant, Merged(0));
    query.EndModif();
}

TEST_F(EventQueryTest, SelectionModificationReplacesActivitiesByTheirCopies) {
    selection.Add(Merged(1));
    selection.Add(Merged(3));
    std::int32_t nextID = 500;
    std::vector<std::int32_t> seen;
    // The handler swaps the selected activity for its copy while the query is still going through
    // the selection. Both originals must still be visited once each, and the copies, numbered 500
    // and 501, must take over the same positions.
    query.OnAddModifBoolean = [&](TTypeModif, TEventActivite* a, bool value) {
        seen.push_back(a->ID);
        TEventActivite* copy = manager.DuplicateForModif(a, nextID++);
        copy->Equipage = value;
        selection.ReplaceEvent(a, copy);
    };
    query.ModifSelectionBoolean(tmEquipage, true, true);
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_EQ(selection.GetCount(), 2);
    EXPECT_EQ(selection.GetItem(0)->ID, 500);
    EXPECT_EQ(selection.GetItem(1)->ID, 501);
    EXPECT_TRUE(static_cast<TEventActivite*>(selection.GetItem(0))->Equipage);
}

TEST_F(EventQueryTest, RebuildEmptiesTheSelectionEvenInTheMiddleOfAModification) {
    selection.Add(Merged(1));
    selection.Add(Merged(3));
    int changes = 0;
    // The handler is set after the two Add calls, so changes counts only what the modification
    // causes. Rebuild frees the events being iterated, the selection empties itself with a single
    // notification, and the query must stop after the first call instead of going on to the
    // second, freed activity.
    selection.OnChange = [&](TzemSelectionActiviteEvent&) { ++changes; };
    int calls = 0;
    query.OnAddModifInteger = [&](TTypeModif, TEventActivite* a, std::int32_t) {
        ++calls;
        a->SetReposLieu(1);
        manager.Rebuild(false);  // frees every merged event
    };
    query.ModifSelectionInteger(tmReposLieu, 1, true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(selection.GetCount(), 0);
    EXPECT_EQ(changes, 1);
    // The same for a selection watching a manager given directly.
    TzemSelectionActiviteEvent direct;
    direct.SetLectureManager(&manager);
    direct.Add(Merged(0));
    manager.Rebuild(true);
    EXPECT_EQ(direct.GetCount(), 0);
}

// The selection outlives the manager it watches. When that manager is destroyed its merged events
// go too, so the selection must lose both its items and its manager pointer.
TEST_F(EventQueryTest, SelectionIsClearedWhenItsManagerDies) {
    TzemSelectionActiviteEvent local;
    {
        TzemLectureManager other;
        auto reading = DriverReading();
        other.AddLecture(reading.get(), true);
        other.Rebuild(false);
        local.SetLectureManager(&other);
        local.Add(other.GetEventList(0).GetItem(0));
    }
    EXPECT_EQ(local.GetCount(), 0);
    EXPECT_EQ(local.GetLectureManager(), nullptr);
}

TEST_F(EventQueryTest, AllReposNeedsRestRunsOfAnHour) {
    struct Case {
        std::vector<int> selected;
        bool expected;
    };
    // The whole run of adjoining rests counts, not just the selected item: item 4 lasts 60 minutes
    // but forms 120 with item 5. Exactly 60 minutes is enough, as item 0 shows, and 59 is not. One
    // activity that is not a rest makes the answer false.
    const std::vector<Case> cases = {
        {{}, true},         // empty selection
        {{0}, true},        // a 1 h rest
        {{4}, true},        // part of a 2 h run
        {{2}, false},       // 59 min
        {{0, 1}, false},    // driving
    };
    for (const Case& c : cases) {
        selection.Clear();
        for (int index : c.selected) selection.Add(Merged(index));
        EXPECT_EQ(query.IsSelectionAllRepos(), c.expected) << c.selected.size();
    }
    // An attached but empty selection answers true, as the first case shows.
    // ClearSelectionActivite detaches the selection from the query, and without one the answer is
    // false, as for the bare query below.
    query.ClearSelectionActivite();
    EXPECT_FALSE(query.IsSelectionAllRepos());
    TzemEventQuery bare;
    EXPECT_FALSE(bare.IsSelectionAllRepos());
}

// The before, clicked and after fields are positions in the merged list. The order in after
// matters, because the selection is compared item by item in the order it was built.
struct ClickCase {
    const char* what;
    std::vector<int> before;
    int clicked;
    TMouseButton button;
    TShiftState shift;
    std::vector<int> after;
};

TEST_F(EventQueryTest, ClicksFollowTheSelectionRules) {
    const std::vector<ClickCase> cases = {
        {"plain click", {1, 2}, 3, mbLeft, {}, {3}},
        {"shift on empty", {}, 2, mbLeft, {ssShift}, {2}},
        {"shift forwards", {1}, 3, mbLeft, {ssShift}, {1, 2, 3}},
        {"shift backwards", {4}, 1, mbLeft, {ssShift}, {4, 1, 2, 3}},
        {"ctrl removes", {1, 2, 3}, 2, mbLeft, {ssCtrl}, {1, 3}},
        {"ctrl adds", {1}, 3, mbLeft, {ssCtrl}, {1, 3}},
        {"right on selected keeps", {1, 2}, 2, mbRight, {}, {1, 2}},
        {"right elsewhere", {1, 2}, 4, mbRight, {}, {4}},
    };
    TEventList& merged = manager.GetEventList(0);
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        selection.Clear();
        for (int index : c.before) selection.Add(Merged(index));
        // A shift click keeps what is selected and appends the missing items of the range in list
        // order: with 4 selected, a click on 1 gives 4, 1, 2, 3 and not 1, 2, 3, 4.
        selection.SelectEvent(Merged(c.clicked), c.button, c.shift, &merged);
        std::vector<TEventZEM*> expected;
        for (int index : c.after) expected.push_back(Merged(index));
        std::vector<TEventZEM*> actual;
        for (int i = 0; i < selection.GetCount(); ++i) actual.push_back(selection.GetItem(i));
        EXPECT_EQ(actual, expected);
    }
    // Shift without a list leaves a selection as it is.
    selection.Clear();
    selection.Add(Merged(1));
    selection.SelectEvent(Merged(3), mbLeft, {ssShift}, nullptr);
    EXPECT_EQ(selection.GetCount(), 1);
}

TEST(SelectionLinkTest, QueryAndSelectionForgetEachOtherAndTrace) {
    std::vector<std::string> trace;
    SetZemDebugSink([&](const std::string& line) { trace.push_back(line); });
    {
        auto selection = std::make_unique<TzemSelectionActiviteEvent>();
        TzemEventQuery query;
        query.SetFZemSelectionActivite(selection.get());
        EXPECT_EQ(selection->GetQuery(), &query);
        selection.reset();
        EXPECT_EQ(query.GetSelectionActivite(), nullptr);
    }
    {
        TzemSelectionActiviteEvent selection;
        {
            TzemEventQuery query;
            query.SetFZemSelectionActivite(&selection);
            query.SetFZemSelectionActivite(nullptr);  // ignored
            EXPECT_EQ(query.GetSelectionActivite(), &selection);
        }
        EXPECT_EQ(selection.GetQuery(), nullptr);
    }
    // The sink refers to the local trace, so it is removed before the assertions; a failing ASSERT
    // returns at once and would otherwise leave it installed. The size check then protects the
    // fixed indexes used below.
    SetZemDebugSink(nullptr);
    ASSERT_GE(trace.size(), 6u);
    EXPECT_EQ(trace[0].rfind("TzemSelectionActiviteEvent.Create", 0), 0u);
    EXPECT_EQ(trace[1].rfind("TzemEventQuery.SetFZemSelectionActivite(", 0), 0u);
    EXPECT_EQ(trace[3], "Assigned(FQuery)");
    EXPECT_EQ(trace[4], "TzemEventQuery.ClearSelectionActivite");
    EXPECT_NE(std::find(trace.begin(), trace.end(), "FZemSelectionActivite.Query := nil;"), trace.end());
}

TEST(EventQueryOptionsTest, DefaultsAndPublishedText) {
    TzemEventQuery query;
    EXPECT_EQ(query.GetOptions().ToWord(), 0x0003);
    EXPECT_EQ(query.GetPropValue("Options").AsString(), "[eqoAvecSaisieDecoupage,eqoAvecSaisieLieuReposHebdo]");
    query.SetPropValue("Options", TVariant("[eqoSpecifCoupureSuisse, eqoTransoHorsChampsEnTravail]"));
    // Writing the property replaces the whole set: the default bits 0 and 1 are gone and bits 5
    // and 8 remain, 32 + 256 = 288. The space after the comma is accepted, while an unknown name
    // throws.
    EXPECT_EQ(query.GetOptions().ToWord(), (1u << 5) | (1u << 8));
    EXPECT_THROW(query.SetPropValue("Options", TVariant("[eqoNothing]")), EPropertyError);
    TzemEventBase base;
    query.SetzemEventBase(&base);
    TEventList dest(false);
    query.SelectEvents(TEventClass::Of<TEventZEM>(), dest, 0, 1, nullptr);
    EXPECT_EQ(dest.GetCount(), 0);
}

// The base dies before the query that refers to it, and the query's pointer must then be null.
TEST(EventQueryOptionsTest, DestroyedBaseIsForgottenByItsQuery) {
    TzemEventQuery query;
    {
        TzemEventBase base;
        query.SetzemEventBase(&base);
    }
    EXPECT_EQ(query.GetzemEventBase(), nullptr);
}

}  // namespace
}  // namespace karvelon::test_zemEventQuerys
