#pragma once
// Hand-over of work to the user-interface thread. The GUI installs a dispatcher over its event
// loop at start-up; without one, work runs at once on the calling thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace karvelon::acquisition {

class UiDispatcher {
public:
    virtual ~UiDispatcher();
    // Queues task to run on the user-interface thread; never waits for it.
    virtual void Post(std::function<void()> task) = 0;
    // True on the user-interface thread.
    virtual bool OnUiThread() const = 0;
};

// Runs every task at once on the calling thread, which counts as the user-interface thread.
class InlineUiDispatcher : public UiDispatcher {
public:
    void Post(std::function<void()> task) override;
    bool OnUiThread() const override { return true; }
};

// Queues tasks until the thread that created it (the user-interface thread of a console program
// or a test) runs them with ProcessPending.
class QueuedUiDispatcher : public UiDispatcher {
public:
    QueuedUiDispatcher();
    void Post(std::function<void()> task) override;
    bool OnUiThread() const override;
    // Runs the tasks queued so far, in order; returns how many ran.
    int ProcessPending();
    // Waits up to timeoutMs for a task to be queued, then runs the queue; returns how many ran.
    int WaitAndProcess(int timeoutMs);

private:
    std::thread::id uiThread_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> tasks_;
};

// The installed dispatcher (not owned); an inline one while none is installed.
UiDispatcher& GetUiDispatcher();
void SetUiDispatcher(UiDispatcher* dispatcher);

// Runs task on the user-interface thread and waits until it has run, or until Cancel: a call
// cancelled before its task started never runs it. On the user-interface thread the task runs at
// once. An exception of the task is raised again in the waiting thread.
class UiSyncCall {
public:
    // True when the task ran (or raised), false when the call was cancelled first.
    bool Run(UiDispatcher& dispatcher, std::function<void()> task);
    // Ends a pending wait; may be called from any thread, also before Run.
    void Cancel();
    bool Cancelled() const;

private:
    struct Pending;
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::shared_ptr<Pending> pending_;
};

}  // namespace karvelon::acquisition
