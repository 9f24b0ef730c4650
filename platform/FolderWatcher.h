#pragma once
// A folder watched for files that appear, disappear or are renamed, by a thread of its own on
// inotify. The thread polls with a 200 ms time-out so that a stop request is seen within that
// time; each batch of changes goes to a callback, run on the watcher's thread (the caller hands it
// over to its own thread without waiting for it, so a stop never deadlocks).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace karvelon::platform {

// The kinds of change a watcher listens to (a mask).
enum FolderChangeFilter : std::uint32_t {
    kChangeFileName = 1,  // files created, deleted or renamed
    kChangeDirName = 2,   // folders created, deleted or renamed
};

struct FolderChange {
    enum class Kind { Created, Deleted, MovedFrom, MovedTo };
    Kind What = Kind::Created;
    std::string Name;  // relative to the watched folder
};

class FolderWatcher {
public:
    using Callback = std::function<void(const std::vector<FolderChange>& changes)>;
    static constexpr std::chrono::milliseconds kPoll{200};
    static constexpr std::chrono::milliseconds kStopWait{10000};

    FolderWatcher() = default;
    // Stops a running watcher (at most kStopWait).
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // Stops a running watcher first, then starts the thread on the folder (its sub-folders too
    // with subtree). A folder that can't be watched ends the thread at once.
    void Start(const std::filesystem::path& folder, bool subtree, std::uint32_t filter, Callback onChange);
    // Asks the thread to end and waits for it at most wait; a thread still running then is
    // detached and forgotten (it ends by itself at its next poll and calls nothing more). Nothing
    // when none runs.
    void Stop(std::chrono::milliseconds wait = kStopWait);
    // True while a started thread has not ended.
    bool Running() const;

    struct State;  // shared with the thread, which may outlive the watcher

private:
    std::shared_ptr<State> state_;
};

// The folder without one final "/" or "\"; a root ("/", "C:\") stays as it is.
std::string SupprimeDelimiteurFinal(const std::string& path);

}  // namespace karvelon::platform
