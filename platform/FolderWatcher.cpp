/*
 * Reports names created, deleted or moved in a folder through a callback on a thread of its own.
 * Start arms the inotify watches on the caller's thread; Run then polls them, ReadChanges turns
 * waiting events into FolderChange records, and non-empty batches go to the callback. The watcher
 * and the thread share State, so the thread can outlive the object. Stop sets the atomic flag,
 * then waits on the condition variable for finished, which the mutex guards.
 */
#include "platform/FolderWatcher.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace karvelon::platform {

struct FolderWatcher::State {
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    std::thread thread;
    Callback onChange;
};

namespace {

constexpr std::uint32_t kMaskNames = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

// The inotify descriptor and its watches (descriptor to folder relative to the root).
class Inotify {
public:
    Inotify() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~Inotify() {
        if (fd_ >= 0) close(fd_);
    }
    Inotify(const Inotify&) = delete;
    Inotify& operator=(const Inotify&) = delete;

    int Fd() const { return fd_; }
    bool Add(const std::filesystem::path& root, const std::string& relative) {
        const std::filesystem::path folder = relative.empty() ? root : root / relative;
        // A folder renamed within the tree keeps its inode, so inotify returns its existing
        // descriptor and the assignment below records the new path. IN_ONLYDIR makes anything but
        // a folder fail.
        const int wd = inotify_add_watch(fd_, folder.c_str(), kMaskNames | IN_ONLYDIR);
        if (wd < 0) return false;
        folders_[wd] = relative;
        return true;
    }
    void AddTree(const std::filesystem::path& root) {
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error)) {
            // An inotify watch doesn't reach below its folder, so each sub-folder needs its own.
            // Symbolic links are left out.
            if (it->is_directory(error) && !it->is_symlink(error))
                Add(root, std::filesystem::relative(it->path(), root, error).string());
        }
    }
    bool Watches(int wd) const { return folders_.count(wd) != 0; }
    const std::string& Folder(int wd) const { return folders_.at(wd); }
    void Forget(int wd) { folders_.erase(wd); }

private:
    int fd_;
    std::map<int, std::string> folders_;
};

bool Wanted(const inotify_event& event, std::uint32_t filter) {
    const bool folder = (event.mask & IN_ISDIR) != 0;
    return (event.mask & kMaskNames) != 0 && (folder ? (filter & kChangeDirName) : (filter & kChangeFileName));
}

FolderChange::Kind KindOf(std::uint32_t mask) {
    if (mask & IN_CREATE) return FolderChange::Kind::Created;
    if (mask & IN_DELETE) return FolderChange::Kind::Deleted;
    if (mask & IN_MOVED_FROM) return FolderChange::Kind::MovedFrom;
    return FolderChange::Kind::MovedTo;
}

// Reads what is waiting; false once the watched folder itself is gone.
bool ReadChanges(Inotify& watch, const std::filesystem::path& root, bool subtree, std::uint32_t filter,
                 std::vector<FolderChange>& changes) {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        // A read returns whole events, whose length varies with the name; the loop goes on until
        // the non-blocking descriptor has nothing left.
        const ssize_t size = read(watch.Fd(), buffer, sizeof buffer);
        if (size <= 0) return true;
        for (ssize_t at = 0; at < size;) {
            const auto& event = *reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            // Folder throws for an unknown descriptor. The queue-overflow event, whose descriptor
            // is -1, is skipped here too.
            if (!watch.Watches(event.wd)) continue;
            const std::string& folder = watch.Folder(event.wd);
            // The kernel sends IN_IGNORED when a watch ends, as when its folder is deleted. An
            // empty relative path stands for the root, the one folder whose loss ends the whole
            // watch.
            if (event.mask & IN_IGNORED) {
                if (folder.empty()) return false;
                watch.Forget(event.wd);
                continue;
            }
            const std::string name = event.len > 0 ? std::string(event.name) : std::string();
            const std::string relative = folder.empty() ? name : (std::filesystem::path(folder) / name).string();
            if (subtree && (event.mask & IN_ISDIR) && (event.mask & (IN_CREATE | IN_MOVED_TO)))
                watch.Add(root, relative);
            if (Wanted(event, filter)) changes.push_back({KindOf(event.mask), relative});
        }
    }
}

// The thread body; a watch that could not be armed ends it at once.
void Run(const std::shared_ptr<FolderWatcher::State>& state, std::unique_ptr<Inotify> watch,
         const std::filesystem::path& root, bool subtree, std::uint32_t filter) {
    if (watch) {
        pollfd waiting{watch->Fd(), POLLIN, 0};
        while (!state->stop) {
            const int ready = poll(&waiting, 1, static_cast<int>(FolderWatcher::kPoll.count()));
            if (ready <= 0 || state->stop) continue;
            std::vector<FolderChange> changes;
            const bool alive = ReadChanges(*watch, root, subtree, filter, changes);
            // Changes read just before the root vanished are still delivered, hence the call
            // before the test of alive; a stop requested meanwhile drops the batch.
            if (!changes.empty() && !state->stop && state->onChange) state->onChange(changes);
            if (!alive) break;
        }
    }
    // The descriptor is closed before finished is set, so a Stop that sees the end also finds the
    // watches released.
    watch.reset();
    const std::lock_guard<std::mutex> lock(state->mutex);
    state->finished = true;
    state->ended.notify_all();
}

// Armed before the thread starts, so that no change made after Start is missed.
std::unique_ptr<Inotify> Arme(const std::filesystem::path& root, bool subtree) {
    auto watch = std::make_unique<Inotify>();
    if (watch->Fd() < 0 || !watch->Add(root, "")) return nullptr;
    if (subtree) watch->AddTree(root);
    return watch;
}

}  // namespace

FolderWatcher::~FolderWatcher() { Stop(); }

void FolderWatcher::Start(const std::filesystem::path& folder, bool subtree, std::uint32_t filter, Callback onChange) {
    Stop();
    auto state = std::make_shared<State>();
    state->onChange = std::move(onChange);
    const std::filesystem::path root(SupprimeDelimiteurFinal(folder.string()));
    // Arme runs in the capture, before the thread exists. A null watch still starts a thread, so
    // that finished gets set and Stop needs no special case.
    state->thread = std::thread(
        [state, watch = Arme(root, subtree), root, subtree, filter]() mutable {
            Run(state, std::move(watch), root, subtree, filter);
        });
    state_ = std::move(state);
}

void FolderWatcher::Stop(std::chrono::milliseconds wait) {
    if (!state_) return;
    // Taking the pointer makes Running false and a second Stop return at once.
    std::shared_ptr<State> state = std::move(state_);
    state->stop = true;
    bool finished = false;
    {
        std::unique_lock<std::mutex> lock(state->mutex);
        finished = state->ended.wait_for(lock, wait, [&] { return state->finished; });
    }
    // Destroying a joinable std::thread ends the program, so it is joined or detached. Once
    // detached, its own copy of the pointer keeps State alive. A callback that called Stop would
    // wait out the full time, as its thread can't finish meanwhile.
    if (finished)
        state->thread.join();
    else
        state->thread.detach();
}

bool FolderWatcher::Running() const {
    if (!state_) return false;
    const std::lock_guard<std::mutex> lock(state_->mutex);
    return !state_->finished;
}

std::string SupprimeDelimiteurFinal(const std::string& path) {
    // "C:\" has three characters with a colon second and stays whole; "a//" loses one delimiter
    // and becomes "a/".
    const bool racine = path == "/" || path == "\\" || (path.size() == 3 && path[1] == ':');
    if (racine || path.empty() || (path.back() != '/' && path.back() != '\\')) return path;
    return path.substr(0, path.size() - 1);
}

}  // namespace karvelon::platform
