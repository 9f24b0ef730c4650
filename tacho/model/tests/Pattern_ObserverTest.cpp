/*
 * Checks how a TGestionObserver orders its calls, holds and merges notifications, treats status
 * ownership, and behaves when observers change the registry or throw in mid-notification.
 * TestSubject forwards to the registry, and each RecordingObserver appends "name:kind" to a log
 * shared by the test's observers, so one expected vector proves both the call order and the status
 * class. An observer's action runs inside Update, which is how a test detaches, attaches or throws
 * while the registry is still walking its observers.
 */
#include "tacho/model/Pattern_Observer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tacho/model/zemExceptions.h"

namespace karvelon::test_Pattern_Observer {
namespace {

std::string KindOf(const TSubjectStatus* status) {
    // Null is tested first, since dynamic_cast of a null pointer gives null and would end up as
    // "other".
    if (status == nullptr) return "nil";
    if (dynamic_cast<const TSubjectHasChanged*>(status)) return "changed";
    if (dynamic_cast<const TSubjectIsBeingRemoved*>(status)) return "removed";
    return "other";
}

// A subject forwarding its interface to its registry, as the display's time window does.
class TestSubject : public ISubject {
public:
    // The registry only stores this pointer on construction. As a member it is destroyed while the
    // subject's other functions can still be reached, so observers may call Detach during the
    // removal notice.
    TGestionObserver registry{this};
    void Attach(IObserver* o) override { registry.Attach(o); }
    void Detach(IObserver* o) override { registry.Detach(o); }
    void Notify(std::unique_ptr<TSubjectStatus> s) override { registry.Notify(std::move(s)); }
    void Notify(TSubjectStatus* s) override { registry.Notify(s); }
    void BeginUpdate() override { registry.BeginUpdate(); }
    void EndUpdate(bool notifier) override { registry.EndUpdate(notifier); }
};

class RecordingObserver : public IObserver {
public:
    RecordingObserver(std::string name, std::vector<std::string>& log)
        : name_(std::move(name)), log_(log) {}
    void Update(ISubject* subject, TSubjectStatus* status) override {
        lastSubject = subject;
        lastStatus = status;
        // Logged before the action runs, so an observer that throws still leaves its entry.
        log_.push_back(name_ + ":" + KindOf(status));
        if (action) action();
    }
    std::function<void()> action;
    ISubject* lastSubject = nullptr;
    // Not owned: after an owned status has been notified this pointer dangles, so tests compare it
    // only with a status of their own.
    TSubjectStatus* lastStatus = nullptr;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Status that records its destruction.
class TrackedStatus : public TSubjectStatus {
public:
    explicit TrackedStatus(bool& destroyed) : destroyed_(destroyed) {}
    ~TrackedStatus() override { destroyed_ = true; }

private:
    // Refers to a flag in the test body, which must outlive the status.
    bool& destroyed_;
};

class ObserverRegistry : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the subject goes first and sends its removal notice
    // while the observers and the log still exist.
    std::vector<std::string> log;
    RecordingObserver a{"a", log}, b{"b", log}, c{"c", log};
    TestSubject subject;
    // Gives access to what ISubject does not offer, such as HeldCount and UpdateDepth.
    TGestionObserver& registry = subject.registry;

    // Actions capture locals of the test body; the registry still calls the observers when the
    // subject goes away.
    void TearDown() override { a.action = b.action = c.action = nullptr; }

    void AttachAll() {
        subject.Attach(&a);
        subject.Attach(&b);
        subject.Attach(&c);
    }
};

TEST_F(ObserverRegistry, AttachKeepsOneRegistrationInOrder) {
    subject.Attach(&a);
    subject.Attach(&b);
    // The second Attach of a is ignored and does not move it: a stays at index 0 and b at 1.
    subject.Attach(&a);
    subject.Attach(nullptr);
    ASSERT_EQ(registry.GetObserverCount(), 2);
    EXPECT_EQ(registry.GetObserver(0), &a);
    EXPECT_EQ(registry.GetObserver(1), &b);
    EXPECT_THROW(registry.GetObserver(2), EListError);
    EXPECT_THROW(registry.GetObserver(-1), EListError);
    subject.Detach(&a);
    subject.Detach(&c);  // not registered: nothing happens
    ASSERT_EQ(registry.GetObserverCount(), 1);
    EXPECT_EQ(registry.GetObserver(0), &b);
}

TEST_F(ObserverRegistry, GetObserverGivesTheObservingObject) {
    class Delegating : public IObserver {
    public:
        explicit Delegating(IObserver* container) : container_(container) {}
        void Update(ISubject*, TSubjectStatus*) override {}
        IObserver* GetObject() override { return container_; }

    private:
        IObserver* container_;
    } delegating(&c);
    registry.Attach(&delegating);
    EXPECT_EQ(registry.GetObserver(0), &c);
    // Detach needs the pointer that was attached, not the container GetObserver returns. The local
    // observer must also leave before the fixture's subject notifies on destruction.
    registry.Detach(&delegating);
}

TEST_F(ObserverRegistry, NotifyCallsLastRegisteredFirstWithTheSubject) {
    AttachAll();
    TSubjectHasChanged status;
    subject.Notify(&status);
    EXPECT_EQ(log, (std::vector<std::string>{"c:changed", "b:changed", "a:changed"}));
    EXPECT_EQ(a.lastSubject, &subject);
    EXPECT_EQ(a.lastStatus, &status);
}

TEST_F(ObserverRegistry, NilStatusIsDelivered) {
    AttachAll();
    // The cast picks the raw-pointer overload; a bare nullptr would fit both forms. Three
    // observers and two calls give the six entries below.
    registry.Notify(static_cast<TSubjectStatus*>(nullptr));
    registry.Notify(std::unique_ptr<TSubjectStatus>());
    EXPECT_EQ(log.size(), 6u);
    EXPECT_EQ(log.front(), "c:nil");
}

TEST_F(ObserverRegistry, OwnedStatusIsFreedAfterwardsAndBorrowedOneIsNot) {
    AttachAll();
    bool destroyed = false;
    bool destroyedBeforeLastCall = false;
    // a was attached first and is therefore called last, so its action sees whether the status was
    // freed too early.
    a.action = [&] { destroyedBeforeLastCall = destroyed; };
    registry.Notify(std::make_unique<TrackedStatus>(destroyed));
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(destroyedBeforeLastCall);

    bool borrowedDestroyed = false;
    {
        TrackedStatus borrowed(borrowedDestroyed);
        registry.Notify(&borrowed);
        EXPECT_FALSE(borrowedDestroyed);
    }
}

TEST_F(ObserverRegistry, OwnedStatusIsFreedWhenAnObserverThrows) {
    AttachAll();
    // c has already been called when b throws, and a is never reached. The status is freed as the
    // unique_ptr parameter is destroyed.
    b.action = [] { throw std::runtime_error("observer failed"); };
    bool destroyed = false;
    EXPECT_THROW(registry.Notify(std::make_unique<TrackedStatus>(destroyed)), std::runtime_error);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log, (std::vector<std::string>{"c:other", "b:other"}));
}

TEST_F(ObserverRegistry, HeldNotificationsAreMergedIntoOneChange) {
    AttachAll();
    EXPECT_EQ(&registry.BeginUpdate(), &registry);
    // Only the number of held notifications is kept, not their kind: three removals come out as a
    // single "changed" for each observer.
    for (int i = 0; i < 3; ++i) registry.Notify(std::make_unique<TSubjectIsBeingRemoved>());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(registry.HeldCount(), 3);
    registry.EndUpdate(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:changed", "b:changed", "a:changed"}));
    EXPECT_EQ(registry.HeldCount(), 0);
}

TEST_F(ObserverRegistry, HeldStatusIsNotDeliveredButOwnedOneIsFreed) {
    AttachAll();
    subject.BeginUpdate();
    bool destroyed = false;
    registry.Notify(std::make_unique<TrackedStatus>(destroyed));
    // Already true while the update is open: Notify counts the call and lets its unique_ptr free
    // the status on return.
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(log.empty());
    subject.EndUpdate(false);
    EXPECT_TRUE(log.empty());
}

TEST_F(ObserverRegistry, NestedPairsSendOnlyAtTheOutermostEnd) {
    AttachAll();
    subject.BeginUpdate();
    subject.BeginUpdate();
    subject.Notify(std::make_unique<TSubjectHasChanged>());
    // The depth goes from 2 to 1, so even EndUpdate(true) sends nothing yet. The last EndUpdate
    // reaches 0 and merges the two held calls into one, giving three log entries for three
    // observers.
    subject.EndUpdate(true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(registry.UpdateDepth(), 1);
    subject.Notify(std::make_unique<TSubjectHasChanged>());
    subject.EndUpdate(true);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(ObserverRegistry, EndUpdateWithoutHeldNotificationsSendsNothing) {
    AttachAll();
    subject.BeginUpdate();
    subject.EndUpdate(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(ObserverRegistry, EndUpdateFalseDropsHeldNotifications) {
    AttachAll();
    subject.BeginUpdate();
    subject.Notify(std::make_unique<TSubjectHasChanged>());
    subject.EndUpdate(false);
    EXPECT_TRUE(log.empty());
    // Nothing is left over for a later pair.
    subject.BeginUpdate();
    // The held count was reset to 0, so even a notifying end has nothing to send.
    subject.EndUpdate(true);
    EXPECT_TRUE(log.empty());
}

TEST_F(ObserverRegistry, UnbalancedEndUpdateDoesNotStopTheNextHold) {
    AttachAll();
    // The depth is clamped at 0. At -1, the next BeginUpdate would only bring it back to 0 and the
    // Notify below would be sent at once.
    subject.EndUpdate(true);
    EXPECT_EQ(registry.UpdateDepth(), 0);
    subject.BeginUpdate();
    subject.Notify(std::make_unique<TSubjectHasChanged>());
    EXPECT_TRUE(log.empty());
    subject.EndUpdate(true);
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(ObserverRegistry, ObserverDetachedDuringNotificationIsSkipped) {
    AttachAll();
    // c is called first and removes b, which is then skipped because it is no longer in the live
    // list. late is attached by a but is not in the copy being walked, so it gets no call. The
    // registry ends with a, c and late.
    c.action = [&] { subject.Detach(&b); };
    RecordingObserver late{"late", log};
    b.action = [&] { subject.Attach(&late); };  // never runs: b is detached first
    a.action = [&] { subject.Attach(&late); };
    subject.Notify(std::make_unique<TSubjectHasChanged>());
    EXPECT_EQ(log, (std::vector<std::string>{"c:changed", "a:changed"}));
    EXPECT_EQ(registry.GetObserverCount(), 3);
    // late is a local that dies before the fixture's subject, so it must not stay registered.
    subject.Detach(&late);
}

TEST_F(ObserverRegistry, ObserverDetachingItselfDuringNotification) {
    AttachAll();
    // Erasing b changes the live list but not the copy being walked, so a is still called.
    b.action = [&] { subject.Detach(&b); };
    subject.Notify(std::make_unique<TSubjectHasChanged>());
    EXPECT_EQ(log, (std::vector<std::string>{"c:changed", "b:changed", "a:changed"}));
    EXPECT_EQ(registry.GetObserverCount(), 2);
}

TEST(ObserverRegistryDestruction, RemainingObserversAreToldTheSubjectGoes) {
    std::vector<std::string> log;
    RecordingObserver a{"a", log}, b{"b", log};
    {
        TestSubject subject;
        subject.Attach(&a);
        subject.Attach(&b);
        // Leaves b as the one observer to be told when the block ends.
        subject.Detach(&a);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"b:removed"}));
    log.clear();
    { TestSubject empty; }
    // With no observers the registry's destructor returns before building a status.
    EXPECT_TRUE(log.empty());
}

TEST(ObserverRegistryDestruction, ExceptionOfAnObserverIsSwallowed) {
    std::vector<std::string> log;
    RecordingObserver a{"a", log}, b{"b", log};
    b.action = [] { throw std::runtime_error("observer failed"); };
    auto subject = std::make_unique<TestSubject>();
    subject->Attach(&a);
    subject->Attach(&b);
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    // b throws first, which also stops the walk: a is not told.
    EXPECT_NO_THROW(subject.reset());
    EXPECT_EQ(log, (std::vector<std::string>{"b:removed"}));
}

TEST(ObserverRegistryDestruction, ObserverMayDetachOnRemoval) {
    std::vector<std::string> log;
    RecordingObserver a{"a", log}, b{"b", log};
    {
        TestSubject subject;
        subject.Attach(&a);
        subject.Attach(&b);
        // lastSubject is set before the action runs, so it already points to the subject being
        // destroyed. Its registry still accepts Detach, and the copy being walked still leads on
        // to a.
        b.action = [&] { b.lastSubject->Detach(&b); };
        a.action = [&] { a.lastSubject->Detach(&a); };
    }
    EXPECT_EQ(log, (std::vector<std::string>{"b:removed", "a:removed"}));
}

}  // namespace
}  // namespace karvelon::test_Pattern_Observer
