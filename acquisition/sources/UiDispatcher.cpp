/*
 * Carries work from any thread to the user-interface thread, either without waiting (Post) or with
 * a wait for the result (UiSyncCall). The queued dispatcher collects tasks under its mutex until
 * its owner's thread drains them. UiSyncCall posts a wrapper that shares a Pending record with the
 * waiting thread, and the flags in that record settle whether the task ran, raised or was
 * cancelled first.
 */
#include "acquisition/sources/UiDispatcher.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <utility>

namespace karvelon::acquisition {

namespace {

std::atomic<UiDispatcher*> installedDispatcher{nullptr};

}  // namespace

UiDispatcher::~UiDispatcher() = default;

void InlineUiDispatcher::Post(std::function<void()> task) {
    if (task) task();
}

QueuedUiDispatcher::QueuedUiDispatcher() : uiThread_(std::this_thread::get_id()) {}

void QueuedUiDispatcher::Post(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    queued_.notify_all();
}

bool QueuedUiDispatcher::OnUiThread() const { return std::this_thread::get_id() == uiThread_; }

int QueuedUiDispatcher::ProcessPending() {
    std::deque<std::function<void()>> tasks;
    {
        const std::lock_guard lock(mutex_);
        // Taking the whole queue lets the tasks run without the mutex, so a task may itself call
        // Post without deadlock. What it posts stays queued for the next call.
        tasks.swap(tasks_);
    }
    for (auto& task : tasks) {
        if (task) task();
    }
    return static_cast<int>(tasks.size());
}

int QueuedUiDispatcher::WaitAndProcess(int timeoutMs) {
    {
        std::unique_lock lock(mutex_);
        // The condition returns at once for tasks queued before the wait and ignores spurious
        // wake-ups. After a time-out ProcessPending finds an empty queue and returns 0.
        queued_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [this] { return !tasks_.empty(); });
    }
    return ProcessPending();
}

UiDispatcher& GetUiDispatcher() {
    static InlineUiDispatcher inlineDispatcher;
    UiDispatcher* installed = installedDispatcher.load();
    return installed ? *installed : inlineDispatcher;
}

void SetUiDispatcher(UiDispatcher* dispatcher) { installedDispatcher.store(dispatcher); }

// One posted call: the waiting thread and the user-interface thread meet here.
struct UiSyncCall::Pending {
    std::mutex mutex;
    std::condition_variable changed;
    // Tells a cancel that came before the task started, which frees the waiter, from one that came
    // during it, which does not.
    bool running = false;
    bool done = false;
    bool cancelled = false;
    std::exception_ptr error;
};

bool UiSyncCall::Run(UiDispatcher& dispatcher, std::function<void()> task) {
    if (dispatcher.OnUiThread()) {
        if (Cancelled()) return false;
        task();
        return true;
    }
    // Shared ownership is needed because a cancelled Run returns while the posted wrapper may
    // still sit in the queue and read this record later.
    auto pending = std::make_shared<Pending>();
    {
        const std::lock_guard lock(mutex_);
        if (cancelled_) return false;
        pending_ = pending;
    }
    dispatcher.Post([pending, task = std::move(task)] {
        {
            const std::lock_guard lock(pending->mutex);
            if (pending->cancelled) return;
            pending->running = true;
        }
        std::exception_ptr error;
        try {
            task();
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(pending->mutex);
        pending->error = error;
        pending->done = true;
        pending->changed.notify_all();
    });
    std::unique_lock lock(pending->mutex);
    // Once the task is running, a cancel no longer ends the wait, so whatever the task refers to
    // in the caller outlives it. A cancel made between Post and this line is seen by the first
    // check.
    pending->changed.wait(lock, [&] {
        return pending->done || (pending->cancelled && !pending->running);
    });
    const bool ran = pending->done;
    const std::exception_ptr error = pending->error;
    lock.unlock();
    {
        const std::lock_guard own(mutex_);
        pending_.reset();
    }
    if (error) std::rethrow_exception(error);
    return ran;
}

// The cancelled state is never reset, so later calls of Run return false. The pointer is copied
// under the object's mutex and that mutex released before the record's is taken, so the two are
// never held together.
void UiSyncCall::Cancel() {
    std::shared_ptr<Pending> pending;
    {
        const std::lock_guard lock(mutex_);
        cancelled_ = true;
        pending = pending_;
    }
    if (!pending) return;
    const std::lock_guard lock(pending->mutex);
    pending->cancelled = true;
    pending->changed.notify_all();
}

bool UiSyncCall::Cancelled() const {
    const std::lock_guard lock(mutex_);
    return cancelled_;
}

}  // namespace karvelon::acquisition
