/*
 * Runs a pcscd as a child process for as long as the object lives. Start checks the installation,
 * picks two adjacent ports, writes the reader configuration into a temporary folder, then calls
 * Spawn, which binds the socket and forks, and WaitReady, which polls the log. A failing step sets
 * reason_ and ends the start; Stop, run by the destructor, cleans up what is left, going by pid_
 * and socketMade_. The socket path from SetClientSocket is fixed for the process, so client and
 * daemon meet at the same place.
 */
#include "acquisition/pcsc/testing/PrivatePcscd.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/FileOps.h"

namespace karvelon::testing {

namespace fs = std::filesystem;

namespace {

const char* const kSocketVariable = "PCSCLITE_CSOCK_NAME";
const char* const kVpcdDriver = "/usr/lib/pcsc/drivers/serial/libifdvpcd.so";
const char* const kSystemPidFile = "/run/pcscd/pcscd.pid";
constexpr int kHighFd = 10;

std::string FindPcscd() {
    for (const char* candidate : {"/usr/sbin/pcscd", "/usr/bin/pcscd", "/sbin/pcscd"}) {
        if (access(candidate, X_OK) == 0) return candidate;
    }
    return {};
}

bool PortFree(int fd, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    return bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// A port p such that p and p + 1 are free now (0 when none was found).
std::uint16_t FreePortPair() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int first = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int second = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        std::uint16_t port = 0;
        sockaddr_in bound{};
        socklen_t size = sizeof bound;
        // Both sockets stay open until the second port is tested, then close so that vpcd can bind
        // the pair. If the kernel picks 40000, 40001 is tried next; 65535 has no successor, so
        // that attempt is dropped.
        if (first >= 0 && second >= 0 && PortFree(first, 0) &&
            getsockname(first, reinterpret_cast<sockaddr*>(&bound), &size) == 0) {
            port = ntohs(bound.sin_port);
            if (port == 65535 || !PortFree(second, static_cast<std::uint16_t>(port + 1))) port = 0;
        }
        if (first >= 0) close(first);
        if (second >= 0) close(second);
        if (port != 0) return port;
    }
    return 0;
}

// A listening socket at path, moved above the standard descriptors; -1 on failure.
int ListenAt(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // A socket file left at this path would make bind fail.
    unlink(path.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 64) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Moves fd to 10 or above and closes the old one, even when duplication fails. The child puts its
// descriptors at 0 to 3 with dup2; a source already in that range could be overwritten before its
// turn, or be its own target and keep close-on-exec.
int High(int fd) {
    if (fd < 0) return -1;
    const int high = fcntl(fd, F_DUPFD_CLOEXEC, kHighFd);
    close(fd);
    return high;
}

// Writes value as decimal digits at text (async-signal-safe).
void WriteDecimal(char* text, long value) {
    char digits[24];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && count < 23);
    for (int i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
    text[count] = '\0';
}

}  // namespace

std::string PrivatePcscd::SetClientSocket() {
    static const std::string path = [] {
        const std::string own = (fs::temp_directory_path() /
                                 ("karvelon-pcscd-" + std::to_string(getpid()) + ".comm"))
                                    .string();
        setenv(kSocketVariable, own.c_str(), 1);
        return own;
    }();
    return path;
}

PrivatePcscd::PrivatePcscd(std::chrono::milliseconds timeout) { started_ = Start(timeout); }

PrivatePcscd::~PrivatePcscd() { Stop(); }

bool PrivatePcscd::Start(std::chrono::milliseconds timeout) {
    const std::string program = FindPcscd();
    if (program.empty()) {
        reason_ = "pcscd is not installed";
        return false;
    }
    if (access(kVpcdDriver, R_OK) != 0) {
        reason_ = "vpcd (vsmartcard-vpcd) is not installed";
        return false;
    }
    port_ = FreePortPair();
    if (port_ == 0) {
        reason_ = "no free port pair for vpcd";
        return false;
    }
    char config[512];
    // The first port goes into both fields in hex: 40000 appears as 0x9C40.
    std::snprintf(config, sizeof config,
                  "FRIENDLYNAME \"Virtual PCD\"\nDEVICENAME   /dev/null:0x%04X\n"
                  "LIBPATH      %s\nCHANNELID    0x%04X\n",
                  port_, kVpcdDriver, port_);
    folder_.WriteFile("reader.conf.d/vpcd", config);
    // Read before Spawn, as the new daemon may replace this file; Stop needs the old text to put
    // it back.
    try {
        savedPidFile_ = platform::ReadFileBounded(kSystemPidFile, 64);
    } catch (const std::exception&) {
        savedPidFile_.clear();  // no other pcscd
    }
    return Spawn(program, SetClientSocket()) && WaitReady(timeout);
}

bool PrivatePcscd::Spawn(const std::string& program, const std::string& socketPath) {
    const int listenFd = High(ListenAt(socketPath));
    // Noted before the other descriptors are checked, so that Stop removes the socket file even
    // when Spawn fails below.
    socketMade_ = listenFd >= 0;
    const int logFd = High(open(folder_.File("pcscd.log").c_str(),
                                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    const int nullFd = High(open("/dev/null", O_RDONLY | O_CLOEXEC));
    if (listenFd < 0 || logFd < 0 || nullFd < 0) {
        for (const int fd : {listenFd, logFd, nullFd}) {
            if (fd >= 0) close(fd);
        }
        reason_ = "cannot prepare pcscd's socket or log";
        return false;
    }
    const std::string configDir = folder_.File("reader.conf.d");
    // Strings, pointers and environment are all built before the fork: the child of a threaded
    // process must not allocate.
    std::vector<std::string> args = {program, "--foreground", "--info", "--config", configDir};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    char listenFds[] = "LISTEN_FDS=1";
    char listenPid[40] = "LISTEN_PID=";
    char path[] = "PATH=/usr/sbin:/usr/bin:/sbin:/bin";
    char* envp[] = {listenFds, listenPid, path, nullptr};
    const pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        dup2(listenFd, 3);
        dup2(nullFd, 0);
        dup2(logFd, 1);
        dup2(logFd, 2);
        // Descriptors 0 to 3 are now the only ones pcscd gets; anything else the test had open
        // without close-on-exec would otherwise leak into it.
        close_range(4, UINT_MAX, 0);
        // The handover protocol has the service compare LISTEN_PID with its own pid, which is
        // known only here, after the fork; exec keeps it.
        WriteDecimal(listenPid + std::strlen("LISTEN_PID="), static_cast<long>(getpid()));
        execve(program.c_str(), argv.data(), envp);
        _exit(127);
    }
    // The child has its own copies. With the listening socket closed here, a dead pcscd makes
    // clients fail to connect instead of leaving them queued.
    close(listenFd);
    close(logFd);
    close(nullFd);
    if (pid < 0) {
        reason_ = "cannot start pcscd";
        return false;
    }
    pid_ = pid;
    return true;
}

bool PrivatePcscd::WaitReady(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Already reaped: the pid may be reused, so Stop must not signal it.
            pid_ = -1;
            reason_ = "pcscd ended at start:\n" + Output();
            return false;
        }
        if (Output().find("daemon ready") != std::string::npos) return true;
        // Checked after the log, so even a zero timeout gets one look. The child keeps running on
        // this path until Stop ends it.
        if (std::chrono::steady_clock::now() >= deadline) {
            reason_ = "pcscd not ready in time:\n" + Output();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void PrivatePcscd::Stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // 0 means still running. After three seconds SIGKILL follows, and the blocking wait leaves
        // no zombie.
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
    }
    if (!socketMade_) return;
    unlink(SetClientSocket().c_str());
    std::error_code error;
    // Only a missing pid file is put back; one that exists now may belong to a running pcscd.
    if (!savedPidFile_.empty() && !fs::exists(kSystemPidFile, error)) {
        try {
            platform::WriteFileAtomic(kSystemPidFile, savedPidFile_);
        } catch (...) {
            // the other pcscd's pid file is only a convenience
        }
    }
}

std::string PrivatePcscd::Output() const { return folder_.ReadFile("pcscd.log"); }

}  // namespace karvelon::testing
