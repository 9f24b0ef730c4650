/*
 * Keeps one running copy per user and carries a short word from a later copy to the running one.
 * Lock and socket paths both come from RuntimeFolder(), which checks the folder again on each
 * call, so taking the lock, listening and sending can all throw EInstanceError because of the
 * folder. Listen() removes a socket file it finds without asking whether anyone still listens on
 * it, so the caller needs to hold the InstanceLock first. AcceptPending() then drains the waiting
 * peers and reports only a count; nothing is sent back to them.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace karvelon::platform {

namespace {

std::mutex gFolderMutex;
std::filesystem::path gFolderOverride;

std::string SystemText(const std::string& what) { return what + ": " + std::strerror(errno); }

std::filesystem::path DefaultRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] != '\0')
        return std::filesystem::path(runtime) / "karvelon";
    return std::filesystem::path("/tmp") / ("karvelon-" + std::to_string(geteuid()));
}

// EEXIST is accepted, so two copies starting together both get through. lstat judges the entry
// itself, which refuses a link even when its target is a private folder. The mode test wants the
// six group and others bits clear: 0700 passes, while 0750 & 077 leaves 050 and is refused.
void CheckOwnFolder(const std::filesystem::path& folder) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw EInstanceError(SystemText("Cannot create " + folder.string()));
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0)
        throw EInstanceError(SystemText("Cannot read " + folder.string()));
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 077) != 0)
        throw EInstanceError("Not a private folder of this user: " + folder.string());
}

class FdGuard {
public:
    explicit FdGuard(int fd) : fd_(fd) {}
    ~FdGuard() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FdGuard(const FdGuard&) = delete;
    FdGuard& operator=(const FdGuard&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

// False when the path and its closing NUL don't fit sun_path: with the 108 bytes of Linux, 107
// characters pass and 108 are refused.
bool SocketAddress(const std::filesystem::path& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    if (text.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// A failed read gives the uid -1, which never equals geteuid(), so ServePeer() turns such a peer
// away.
uid_t SocketPeerUid(int fd) {
    ucred credentials {};
    socklen_t length = sizeof(credentials);
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return static_cast<uid_t>(-1);
    return credentials.uid;
}

}  // namespace

std::filesystem::path RuntimeFolder() {
    std::filesystem::path folder;
    {
        std::lock_guard lock(gFolderMutex);
        folder = gFolderOverride.empty() ? DefaultRuntimeFolder() : gFolderOverride;
    }
    CheckOwnFolder(folder);
    return folder;
}

void SetRuntimeFolder(const std::filesystem::path& folder) {
    std::lock_guard lock(gFolderMutex);
    gFolderOverride = folder;
}

// ---- InstanceLock ----

InstanceLock::InstanceLock(std::string name) : name_(std::move(name)) {}

InstanceLock::~InstanceLock() { Release(); }

bool InstanceLock::TryAcquire() {
    if (fd_ >= 0)
        return true;
    const std::filesystem::path file = RuntimeFolder() / (name_ + ".lock");
    // O_CLOEXEC matters for the lock itself: flock belongs to the open file, so a program that
    // inherited the descriptor would keep the lock held after Release().
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        throw EInstanceError(SystemText("Cannot open " + file.string()));
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void InstanceLock::Release() {
    if (fd_ >= 0) {
        ::close(fd_);  // frees the lock
        fd_ = -1;
    }
}

// ---- LocalSocketServer ----

LocalSocketServer::LocalSocketServer(std::string name, std::string word)
    : name_(std::move(name)), word_(std::move(word)), peerUid_(SocketPeerUid) {}

LocalSocketServer::~LocalSocketServer() { Close(); }

void LocalSocketServer::Listen() {
    if (fd_ >= 0)
        return;
    path_ = RuntimeFolder() / (name_ + ".sock");
    sockaddr_un address;
    if (!SocketAddress(path_, address))
        throw EInstanceError("Socket path too long: " + path_.string());
    struct stat info {};
    if (lstat(path_.c_str(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode))
            throw EInstanceError("Not a socket: " + path_.string());
        ::unlink(path_.c_str());  // left by a copy that ended without closing it
    }
    // Non-blocking, so that accept4 in AcceptPending() fails once the queue is empty instead of
    // waiting for the next peer.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw EInstanceError(SystemText("Cannot create a socket"));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 8) != 0) {
        // The text is built before close, which may change errno.
        const std::string error = SystemText("Cannot listen on " + path_.string());
        ::close(fd);
        throw EInstanceError(error);
    }
    fd_ = fd;
}

// Returning early when not listening also protects another copy's socket file: an object whose
// Listen() didn't succeed unlinks nothing here.
void LocalSocketServer::Close() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(path_.c_str());
}

int LocalSocketServer::AcceptPending() {
    int requests = 0;
    while (fd_ >= 0) {
        const int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) {
            if (errno == EINTR)
                continue;
            break;  // nothing more waiting (or an error the next notice retries)
        }
        FdGuard guard(peer);
        if (ServePeer(peer))
            ++requests;
    }
    return requests;
}

bool LocalSocketServer::ServePeer(int peer) const {
    if (peerUid_(peer) != geteuid())
        return false;
    // 200 ms for each recv, so that a silent peer can't hold up the caller for long; accepted
    // sockets are blocking.
    timeval timeout {0, 200000};
    setsockopt(peer, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    // One byte more than the word, so that excess shows: for "show" up to 5 bytes are read, and
    // "shows" fails the comparison. After the exact word the loop still waits for the sender to
    // end its side or for the timeout.
    std::string received(word_.size() + 1, '\0');
    std::size_t length = 0;
    while (length < received.size()) {
        const ssize_t count = ::recv(peer, received.data() + length, received.size() - length, 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        length += static_cast<std::size_t>(count);
    }
    received.resize(length);
    return received == word_;
}

// True means that the kernel took the whole word, not that the listener accepted it. Shutting down
// the writing side at the end lets ServePeer() finish without waiting for its timeout.
bool SendLocalRequest(const std::string& name, const std::string& word) {
    sockaddr_un address;
    if (!SocketAddress(RuntimeFolder() / (name + ".sock"), address))
        return false;
    FdGuard fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.Get() < 0 || ::connect(fd.Get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        return false;
    std::size_t sent = 0;
    while (sent < word.size()) {
        const ssize_t count = ::send(fd.Get(), word.data() + sent, word.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        sent += static_cast<std::size_t>(count);
    }
    ::shutdown(fd.Get(), SHUT_WR);
    return true;
}

}  // namespace karvelon::platform
