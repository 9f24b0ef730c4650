#pragma once
// Subject-observer registry: a subject owns one TGestionObserver and forwards ISubject to it.
#include <cstdint>
#include <memory>
#include <vector>

namespace karvelon {

// Status sent to observers; they tell the kinds apart by class.
class TSubjectStatus {
public:
    virtual ~TSubjectStatus() = default;
};
class TSubjectHasChanged : public TSubjectStatus {};
class TSubjectIsBeingRemoved : public TSubjectStatus {};

class ISubject;

class IObserver {
public:
    virtual ~IObserver() = default;
    // Receives one notification; status may be nullptr and stays owned by the sender.
    virtual void Update(ISubject* Subject, TSubjectStatus* Status) = 0;
    // The observing object behind the interface (the implementer itself unless it serves another
    // observer, such as its container); callers pick out kinds with dynamic_cast.
    virtual IObserver* GetObject() { return this; }
};

// Ownership of a notified status: the unique_ptr form frees the status once every observer has
// been called (also when one throws); the raw-pointer form leaves it with the caller.
class ISubject {
public:
    virtual ~ISubject() = default;
    virtual void Attach(IObserver* Observer) = 0;
    virtual void Detach(IObserver* Observer) = 0;
    virtual void Notify(std::unique_ptr<TSubjectStatus> Status) = 0;
    virtual void Notify(TSubjectStatus* Status) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate(bool Notifier) = 0;
};

// Observers are not owned and kept once each, in registration order; they are notified from
// the last registered to the first.
class TGestionObserver {
public:
    explicit TGestionObserver(ISubject* Subject);
    // Sends a TSubjectIsBeingRemoved to the observers still registered; an exception raised by
    // an observer at that point is swallowed.
    ~TGestionObserver();
    TGestionObserver(const TGestionObserver&) = delete;
    TGestionObserver& operator=(const TGestionObserver&) = delete;

    void Attach(IObserver* Observer);
    void Detach(IObserver* Observer);
    std::int32_t GetObserverCount() const;
    IObserver* GetObserver(std::int32_t Index) const;  // EListError outside 0..count-1

    void Notify(std::unique_ptr<TSubjectStatus> Status);
    void Notify(TSubjectStatus* Status);

    // Holds notifications back until the outermost EndUpdate; held ones are merged into one
    // TSubjectHasChanged sent by EndUpdate(true) and dropped by EndUpdate(false).
    TGestionObserver& BeginUpdate();
    void EndUpdate(bool Notifier);

    std::int32_t UpdateDepth() const { return updateDepth_; }
    std::int32_t HeldCount() const { return heldCount_; }

private:
    void Send(TSubjectStatus* Status);

    ISubject* subject_;
    std::vector<IObserver*> observers_;
    std::int32_t updateDepth_ = 0;
    std::int32_t heldCount_ = 0;
};

}  // namespace karvelon
