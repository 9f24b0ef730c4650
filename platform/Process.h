#pragma once
// Outside programs: started with an argument list (never through a shell), waited for while the
// user interface keeps running, killed when the user gives up; their output read line by line
// without blocking when the caller asks for it.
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
    // Set: the program's standard output and error go into one pipe (its standard input is
    // /dev/null, whatever shown says) and each line read from it is handed here without its end
    // of line, in the order written, by ReadOutput, HasEnded and the waits.
    std::function<void(const std::string& line)> outputLine;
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
    Process(Key, pid_t pid, int pidFd, int outputFd, std::function<void(const std::string&)> outputLine)
        : pid_(pid), pidFd_(pidFd), outputFd_(outputFd), outputLine_(std::move(outputLine)) {}
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t Id() const { return pid_; }
    // True once the program has ended, its output then read to the end; never waits.
    bool HasEnded();
    // Hands the complete lines the program has written so far; never waits. Nothing without an
    // output pipe.
    void ReadOutput();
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
    // Reads what the pipe holds; false once it is at its end (or there is none).
    bool ReadAvailable();
    void HandLines(bool atEnd);
    void CloseOutput();

    pid_t pid_;
    int pidFd_;  // -1 when the system has no process descriptors
    int outputFd_;  // the pipe's reading end, non-blocking; -1 when none or read to its end
    std::function<void(const std::string&)> outputLine_;
    std::string pending_;  // output read but not yet handed as a line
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
