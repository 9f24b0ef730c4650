#pragma once
// Outside programs: started with an argument list (never through a shell), waited for while the
// user interface keeps running, killed when the user gives up.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace karvelon::platform {

// What to start and how.
struct ProcessStart {
    std::filesystem::path program;        // the file run; no search along PATH
    std::vector<std::string> arguments;   // after the program's own name, each passed as it is
    std::filesystem::path workingFolder;  // empty: the caller's current folder
    // When set, the standard output goes to this file (made or emptied, readable by its owner).
    std::filesystem::path outputFile = {};
    bool highPriority = false;            // best effort: a lower nice value when the system allows it
    // The window wish of the workstations the programs come from. A hidden program gets
    // /dev/null as its standard input and outputs; a shown one shares the caller's.
    bool shown = true;
};

// One started program. The object collects its end; a program still running when the object goes
// is left to run and collected in the background (no zombie is left behind).
class Process {
    struct Key {
        explicit Key() = default;
    };

public:
    // Starts the program. nullptr when it can't be started, with the reason in *error if given.
    static std::unique_ptr<Process> Start(const ProcessStart& start, std::string* error = nullptr);
    // Made by Start only.
    Process(Key, pid_t pid, int pidFd) : pid_(pid), pidFd_(pidFd) {}
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Id() const { return pid_; }
    // True once the program has ended; never waits.
    bool HasEnded();
    // Waits at most timeout for the end; true when the program has ended.
    bool WaitFor(std::chrono::milliseconds timeout);
    // Waits for the end, however long it takes; returns the exit code.
    int Wait();
    // Kills a running program (SIGKILL) and collects it; its exit code is then exitCode. A program
    // that has already ended keeps its own code.
    void Kill(int exitCode);
    // The exit code once ended: the program's own, or 128 + the signal that ended it.
    std::optional<int> ExitCode() const { return exitCode_; }

private:
    bool Collect(bool block);

    pid_t pid_;
    int pidFd_;  // -1 when the system has no process descriptors
    std::optional<int> exitCode_;
};

// How WaitPumping waits.
struct WaitOptions {
    std::chrono::milliseconds step{200};            // longest wait between two pumps
    std::function<void()> pump;                     // the user interface's pending events
    std::function<bool()> abort;                    // asked after each pump: true gives up
    std::chrono::milliseconds limit = std::chrono::milliseconds::max();  // from the call
    int killedExitCode = 1;                         // exit code of a program given up on
};

// Waits for the end of the program in steps, calling the pump after each step whatever it gave.
// When the limit is passed or abort answers true before the end, the program is killed. Returns
// the exit code.
int WaitPumping(Process& process, const WaitOptions& options);

}  // namespace karvelon::platform
