/*
 * Starts programs with posix_spawn, hands their output on line by line and collects their exit
 * codes. Start() prepares the pipe and the spawn attributes before the spawn, so a failure there
 * leaves no program behind. Output is read only inside HasEnded(), WaitFor(), Wait() and Kill(),
 * and the line callback runs on the thread that calls them. Once exitCode_ is set the process has
 * been collected, and its id must not be waited for or signalled again. WaitPumping() builds on
 * WaitFor() and Kill() to add a time limit, an abort test and a callback between steps.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>
#include <thread>

extern char** environ;

namespace karvelon::platform {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

namespace {

constexpr int kPriorityRaise = 5;  // nice steps above the caller's own priority
constexpr std::size_t kLongestLine = 65536;  // longer output is handed in pieces of this size

// The spawn attributes and file actions of one start, released on every path out.
class SpawnSetup {
public:
    // outputFd: the pipe's writing end for the program's outputs, -1 for none.
    SpawnSetup(const ProcessStart& start, int outputFd) {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawnattr_init(&attributes_);
        // File actions run in the new process in the order they are added. With the folder change
        // first, a relative outputFile is created in the working folder.
        if (!start.workingFolder.empty())
            Check(::posix_spawn_file_actions_addchdir_np(&actions_, start.workingFolder.c_str()));
        if (outputFd >= 0) {
            Check(::posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0));
            Check(::posix_spawn_file_actions_adddup2(&actions_, outputFd, 1));
            Check(::posix_spawn_file_actions_adddup2(&actions_, outputFd, 2));
        } else if (!start.shown) {
            Check(::posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0));
            Check(::posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0));
            Check(::posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0));
        }
        // Added after the pipe and /dev/null actions, so it replaces descriptor 1 only. With both
        // a line callback and a file, standard output goes to the file and the callback gets
        // standard error.
        if (!start.outputFile.empty())
            Check(::posix_spawn_file_actions_addopen(&actions_, 1, start.outputFile.c_str(),
                                                     O_WRONLY | O_CREAT | O_TRUNC, 0600));
        // Nothing of ours (lock files, sockets, serial ports) is handed down.
        Check(::posix_spawn_file_actions_addclosefrom_np(&actions_, 3));
        sigset_t none;
        sigset_t restored;
        sigemptyset(&none);
        sigemptyset(&restored);
        // Ignored signals stay ignored across exec, as does the signal mask. Without this reset a
        // caller that ignores SIGPIPE would pass that on to the program.
        for (int signal : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2})
            sigaddset(&restored, signal);
        Check(::posix_spawnattr_setsigmask(&attributes_, &none));
        Check(::posix_spawnattr_setsigdefault(&attributes_, &restored));
        Check(::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF));
    }
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attributes() const { return &attributes_; }
    int Error() const { return error_; }

private:
    // Keeps the first failure only; Start() looks at Error() before it spawns anything.
    void Check(int result) {
        if (result != 0 && error_ == 0)
            error_ = result;
    }

    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
    int error_ = 0;
};

// Relative program names are taken from the caller's folder, not from the working folder.
fs::path ProgramPath(const ProcessStart& start) {
    // The change of folder takes effect before exec, so a relative name would otherwise be looked
    // up in the working folder. If no absolute path can be made, the name is used as given.
    std::error_code ignored;
    const fs::path absolute = fs::absolute(start.program, ignored);
    return absolute.empty() ? start.program : absolute;
}

// getpriority may rightly return -1, so only errno tells a failure. From 0 the program gets -5;
// from -18 the limit makes it -20 rather than -23. A refused setpriority is ignored and the
// program runs on at its inherited priority.
void RaisePriority(pid_t pid) {
    errno = 0;
    const int own = ::getpriority(PRIO_PROCESS, 0);
    if (errno == 0)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), std::max(own - kPriorityRaise, -20));
}

int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// A signal's number is added to 128, as shells do: SIGKILL (9) gives 137.
int ExitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

void SetError(std::string* error, const std::string& what, int code) {
    if (error)
        *error = what + ": " + std::strerror(code);
}

// Both ends of the output pipe, closed on every path out unless taken.
class OutputPipe {
public:
    explicit OutputPipe(bool wanted) {
        if (wanted && ::pipe2(ends_, O_CLOEXEC) != 0)
            error_ = errno;
    }
    ~OutputPipe() {
        for (int end : ends_)
            if (end >= 0)
                ::close(end);
    }
    OutputPipe(const OutputPipe&) = delete;
    OutputPipe& operator=(const OutputPipe&) = delete;

    int Error() const { return error_; }
    int WritingEnd() const { return ends_[1]; }
    // The reading end, non-blocking, now the caller's; the writing end closed.
    int TakeReadingEnd() {
        ::close(ends_[1]);
        ends_[1] = -1;
        const int end = ends_[0];
        ends_[0] = -1;
        if (end >= 0)
            ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
        return end;
    }

private:
    int ends_[2] = {-1, -1};
    int error_ = 0;
};

}  // namespace

std::unique_ptr<Process> Process::Start(const ProcessStart& start, std::string* error) {
    const fs::path program = ProgramPath(start);
    OutputPipe output(static_cast<bool>(start.outputLine));
    if (output.Error() != 0) {
        SetError(error, "cannot make an output pipe for " + program.string(), output.Error());
        return nullptr;
    }
    SpawnSetup setup(start, output.WritingEnd());
    if (setup.Error() != 0) {
        SetError(error, "cannot prepare " + program.string(), setup.Error());
        return nullptr;
    }
    // posix_spawn wants writable char pointers, so argv points into these local copies, which have
    // to stay unchanged until the call returns.
    std::string name = program.string();
    std::vector<std::string> arguments = start.arguments;
    std::vector<char*> argv{name.data()};
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int result = ::posix_spawn(&pid, name.c_str(), setup.Actions(), setup.Attributes(), argv.data(), environ);
    if (result != 0) {
        SetError(error, "cannot start " + name, result);
        return nullptr;
    }
    if (start.highPriority)
        RaisePriority(pid);
    // TakeReadingEnd() also closes our copy of the writing end; while that stayed open, read would
    // never report the end of the output.
    return std::make_unique<Process>(Key(), pid, OpenPidFd(pid), output.TakeReadingEnd(), start.outputLine);
}

Process::~Process() {
    if (pidFd_ >= 0)
        ::close(pidFd_);
    if (outputFd_ >= 0)
        ::close(outputFd_);  // what is left unread is not handed any more
    if (exitCode_)
        return;
    try {
        // A running program is not stopped, only collected when it ends. The thread holds a copy
        // of the pid because it outlives this object.
        std::thread([pid = pid_] {
            while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: the ended program stays a zombie until we end.
    }
}

// True once the exit code is known. The early return keeps waitpid from being called again for an
// id that the system may have given to another process.
bool Process::Collect(bool block) {
    if (exitCode_)
        return true;
    int status = 0;
    pid_t result;
    do
        result = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    while (result < 0 && errno == EINTR);
    if (result == 0)
        return false;
    // ECHILD: someone else collected it (the caller ignores SIGCHLD); its code is lost.
    exitCode_ = result == pid_ ? ExitCodeOf(status) : -1;
    return true;
}

bool Process::HasEnded() {
    ReadOutput();
    if (!Collect(false))
        return false;
    // Everything an ended program wrote is in the pipe already.
    ReadOutput();
    CloseOutput();
    return true;
}

void Process::ReadOutput() {
    if (outputFd_ >= 0 && !ReadAvailable())
        CloseOutput();
}

// True when the pipe is empty but still open; false at its end or on an error, upon which
// ReadOutput() closes it.
bool Process::ReadAvailable() {
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(outputFd_, buffer, sizeof buffer);
        if (count > 0) {
            pending_.append(buffer, static_cast<std::size_t>(count));
            HandLines(false);
        } else if (count == 0) {
            return false;
        } else if (errno != EINTR) {
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
    }
}

// Hands over the complete lines and keeps the rest: "ab\r\ncd" gives "ab", and "cd" waits for more
// data or for atEnd. A piece cut for its length or left at the end keeps a trailing CR. Handed
// lines are erased only after the loop, so outputLine_ must not call back into this object's
// reading methods.
void Process::HandLines(bool atEnd) {
    std::string::size_type start = 0;
    for (;;) {
        std::string::size_type end = pending_.find('\n', start);
        const bool tooLong = end == std::string::npos && pending_.size() - start >= kLongestLine;
        if (end == std::string::npos && !tooLong)
            break;
        std::string line = pending_.substr(start, tooLong ? kLongestLine : end - start);
        start = tooLong ? start + kLongestLine : end + 1;
        if (!tooLong && !line.empty() && line.back() == '\r')
            line.pop_back();
        outputLine_(line);
    }
    pending_.erase(0, start);
    if (atEnd && !pending_.empty()) {
        outputLine_(pending_);
        pending_.clear();
    }
}

void Process::CloseOutput() {
    if (outputFd_ < 0)
        return;
    ::close(outputFd_);
    outputFd_ = -1;
    HandLines(true);
}

bool Process::WaitFor(milliseconds timeout) {
    // The cap lets the remaining time fit poll's int argument. HasEnded() runs before the time is
    // looked at, so a timeout of zero still makes one check.
    const steady_clock::time_point deadline = steady_clock::now() + std::min(timeout, milliseconds(INT_MAX));
    while (!HasEnded()) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left <= milliseconds::zero())
            return false;
        pollfd watched[2];
        nfds_t count = 0;
        if (pidFd_ >= 0)
            watched[count++] = pollfd{pidFd_, POLLIN, 0};
        if (outputFd_ >= 0)
            watched[count++] = pollfd{outputFd_, POLLIN, 0};
        // Without a process descriptor the end is looked for every 10 ms.
        const milliseconds step = pidFd_ >= 0 ? left : std::min(left, milliseconds(10));
        if (count > 0)
            ::poll(watched, count, static_cast<int>(step.count()));
        else
            std::this_thread::sleep_for(step);
    }
    return true;
}

// With a pipe open, a plain waitpid could hang forever: a program blocked on a full pipe doesn't
// end until someone reads. WaitFor() therefore drains it, and the blocking Collect() serves the
// case without a pipe.
int Process::Wait() {
    if (outputFd_ >= 0) {
        while (!WaitFor(milliseconds(INT_MAX))) {
        }
    }
    Collect(true);
    return *exitCode_;
}

void Process::Kill(int exitCode) {
    if (HasEnded())
        return;
    ::kill(pid_, SIGKILL);  // not collected yet, so the id is still ours
    int status = 0;
    pid_t result;
    do
        result = ::waitpid(pid_, &status, 0);
    while (result < 0 && errno == EINTR);
    // The program may end by itself between the check and the signal; its own code is then kept,
    // so an exit with 3 stays 3. The caller's code stands for a SIGKILL end or a lost status.
    const bool killed = result == pid_ && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    exitCode_ = (killed || result != pid_) ? exitCode : ExitCodeOf(status);
    ReadOutput();
    CloseOutput();
}

// The pump runs once more after the program has ended. The end is tested before the limit, so a
// program that finishes in the last step isn't killed. The limit is looked at only between steps:
// with a limit of 1000 ms and steps of 300 ms, the kill comes after about 1200 ms.
int WaitPumping(Process& process, const WaitOptions& options) {
    const steady_clock::time_point start = steady_clock::now();
    for (;;) {
        const bool ended = process.WaitFor(options.step);
        if (options.pump)
            options.pump();
        if (ended)
            return *process.ExitCode();
        const bool late = std::chrono::duration_cast<milliseconds>(steady_clock::now() - start) > options.limit;
        if (late || (options.abort && options.abort()))
            break;
    }
    process.Kill(options.killedExitCode);
    return *process.ExitCode();
}

}  // namespace karvelon::platform
