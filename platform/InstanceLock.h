#pragma once
// One running copy per user: a lock file held with flock (freed by the kernel when the process
// ends, also on a crash) and a local socket on which the running copy hears requests of later
// ones. Both live in the user's runtime folder ($XDG_RUNTIME_DIR/karvelon, else
// /tmp/karvelon-<uid>), made with mode 0700 and checked to be ours before use.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace karvelon::platform {

class EInstanceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The runtime folder, made when missing. EInstanceError when it is not a folder owned by this user
// with no access for others (a link, another owner, a group or others bit).
std::filesystem::path RuntimeFolder();
// Tests point the runtime folder elsewhere (an empty path restores the default).
void SetRuntimeFolder(const std::filesystem::path& folder);

// An exclusive lock on "<runtime folder>/<name>.lock".
class InstanceLock {
public:
    explicit InstanceLock(std::string name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without waiting; true when this object holds it (also when it held it
    // already). False when another holder has it. EInstanceError when the file can't be opened.
    bool TryAcquire();
    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    std::string name_;
    int fd_ = -1;
};

// The listening end of "<runtime folder>/<name>.sock". A peer is heard only when its user
// (SO_PEERCRED) is ours and it sends exactly the expected word; nothing else is read.
class LocalSocketServer {
public:
    using TPeerUid = std::function<uid_t(int fd)>;

    LocalSocketServer(std::string name, std::string word);
    ~LocalSocketServer();
    LocalSocketServer(const LocalSocketServer&) = delete;
    LocalSocketServer& operator=(const LocalSocketServer&) = delete;

    // Listens, replacing a stale socket file. EInstanceError when it can't.
    void Listen();
    void Close();
    bool Listening() const { return fd_ >= 0; }
    // The listening descriptor (for an event loop's notifier); -1 when closed.
    int Handle() const { return fd_; }
    // Accepts every waiting peer; the number of valid requests among them.
    int AcceptPending();
    // Tests replace the credential read.
    void SetPeerUid(TPeerUid peerUid) { peerUid_ = std::move(peerUid); }

private:
    bool ServePeer(int peer) const;

    std::string name_;
    std::string word_;
    int fd_ = -1;
    std::filesystem::path path_;
    TPeerUid peerUid_;
};

// Connects to the socket of that name and sends the word; false when nobody listens.
bool SendLocalRequest(const std::string& name, const std::string& word);

}  // namespace karvelon::platform
