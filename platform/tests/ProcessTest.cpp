/*
 * Starts a small scripted child program through Process and checks what the parent sees of it:
 * exit codes, captured output, inherited descriptors, priority, and what Kill or dropping the
 * handle leaves behind. StartChild hands the child its orders as CHILD.TXT in a temporary folder,
 * and the child's report is read back from that same folder. The output tests collect lines
 * through a callback into an Output, which has to outlive the process. The last test drives
 * WaitPumping, which waits in steps and ends the program itself on abort or time-out.
 */
#include "platform/Process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/testing/TempFolder.h"
#include "platform/testing/TestChild.h"

namespace karvelon::platform {
namespace {

using std::chrono::milliseconds;
using testing::ChildArguments;
using testing::ChildReport;
using testing::TempFolder;
using testing::TestChildProgram;

// Starts the test child in folder after writing its script there.
std::unique_ptr<Process> StartChild(const TempFolder& folder, const std::string& script, ProcessStart start = {}) {
    folder.WriteFile("CHILD.TXT", script);
    start.program = TestChildProgram();
    start.workingFolder = folder.Path();
    std::string error;
    std::unique_ptr<Process> process = Process::Start(start, &error);
    // An expectation rather than an assertion, because ASSERT_TRUE returns without a value and
    // would not compile in this function. Callers get null after a failed start and have to check
    // for it.
    EXPECT_TRUE(process) << error;
    return process;
}

// Runs the test child to its end in a folder of its own; its report.
std::map<std::string, std::string> RunChild(const std::string& script, const ProcessStart& start) {
    TempFolder folder;
    auto process = StartChild(folder, script, start);
    if (process)
        process->Wait();
    return ChildReport(folder.Path());
}

TEST(Process, PassesEachArgumentAsItIsAndRunsInTheWorkingFolder) {
    TempFolder folder;
    // Leading and double spaces, an empty argument, quotes and shell characters: any joining,
    // splitting or shell between parent and child would change at least one of them.
    const std::vector<std::string> arguments{" M=1200  P= U=_", "", "a;b $(id) `id` \"q\" 'r' *", "B K W=fr"};
    ProcessStart start;
    start.arguments = arguments;
    auto process = StartChild(folder, "", start);
    ASSERT_TRUE(process);
    EXPECT_EQ(process->Wait(), 0);
    EXPECT_EQ(ChildArguments(folder.Path()), arguments);
    // Compared with the canonical path, so a temporary folder that is itself reached through a
    // link does not upset the test.
    EXPECT_EQ(std::filesystem::path(ChildReport(folder.Path())["folder"]),
              std::filesystem::canonical(folder.Path()));
}

TEST(Process, ReportsTheExitCode) {
    // The first exit ends the script, so "exit 3, exit 4" gives 3. Death by a signal is reported
    // as 128 plus its number: signal 15 gives 143.
    const struct {
        const char* script;
        int code;
    } cases[] = {
        {"", 0},
        {"exit 3\nexit 4\n", 3},
        {"exit 255\n", 255},
        {"signal 15\n", 128 + SIGTERM},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        auto process = StartChild(folder, c.script);
        ASSERT_TRUE(process);
        EXPECT_EQ(process->Wait(), c.code) << c.script;
        // The result stays available after Wait: asking again gives the same code.
        EXPECT_TRUE(process->HasEnded());
        EXPECT_EQ(process->ExitCode(), c.code);
    }
}

TEST(Process, RefusesWhatCannotRun) {
    TempFolder folder;
    // The file gets its execute permission below, so the refusal has to come from its content and
    // not from its mode.
    folder.WriteFile("data.txt", "not a program");
    ::chmod(folder.File("data.txt").c_str(), 0755);
    for (const std::string& name : {folder.File("missing"), folder.File("data.txt"), folder.Path()}) {
        std::string error;
        ProcessStart start;
        start.program = name;
        EXPECT_FALSE(Process::Start(start, &error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
    }
    // Here the program itself is good and only the working folder is missing. The call also shows
    // that the error argument may be left out.
    ProcessStart inMissingFolder;
    inMissingFolder.program = TestChildProgram();
    inMissingFolder.workingFolder = folder.File("none");
    EXPECT_FALSE(Process::Start(inMissingFolder));
}

TEST(Process, HiddenProgramsWriteNowhereAndInheritNoDescriptor) {
    constexpr int kHeldFd = 200;
    TempFolder folder;
    const int held = ::open(folder.WriteFile("held", "x").c_str(), O_RDONLY);  // no close-on-exec
    ASSERT_GE(held, 0);
    // The copy gives the descriptor a number the script can name. dup2 never carries close-on-exec
    // over, so without action by Process the child would inherit number 200.
    ASSERT_EQ(::dup2(held, kHeldFd), kHeldFd);
    for (bool shown : {false, true}) {
        ProcessStart start;
        start.shown = shown;
        auto report = RunChild("fd 200\n", start);
        // Only the standard output depends on shown: a hidden child gets the null device, a shown
        // one the same kind of output as the test. Descriptor 200 is closed in both cases.
        EXPECT_EQ(report["stdout"], shown ? testing::StandardOutputKind() : "null");
        EXPECT_EQ(report["fd200"], "closed");
    }
    ::close(kHeldFd);
    ::close(held);
}

TEST(Process, HighPriorityIsAskedForButNeverLowersThePriority) {
    // getpriority may return -1 as a valid priority, so only errno, cleared beforehand, tells a
    // failure apart.
    errno = 0;
    const int own = ::getpriority(PRIO_PROCESS, 0);
    ASSERT_EQ(errno, 0);
    for (bool high : {false, true}) {
        ProcessStart start;
        start.highPriority = high;
        // A lower nice value means a higher priority: with an own value of 0, a high-priority
        // child may report -5 or 0, but not 5.
        const int nice = std::stoi(RunChild("sleep 50\n", start)["nice"]);
        if (high)
            EXPECT_LE(nice, own);  // raised where the system allows it
        else
            EXPECT_EQ(nice, own);
    }
}

TEST(Process, KillEndsARunningProgramWithTheGivenCode) {
    TempFolder folder;
    auto process = StartChild(folder, "sleep 60000\n");
    ASSERT_TRUE(process);
    EXPECT_FALSE(process->HasEnded());
    // A limit of zero only asks and returns at once. Until the program has ended, ExitCode holds
    // no value.
    EXPECT_FALSE(process->WaitFor(milliseconds(0)));
    EXPECT_FALSE(process->ExitCode());
    // Kill has to return only once the program is gone and collected, since the checks below
    // follow without any wait.
    process->Kill(1);
    EXPECT_TRUE(process->HasEnded());
    EXPECT_EQ(process->ExitCode(), 1);
    EXPECT_EQ(::kill(process->Id(), 0), -1);  // collected: no zombie left
}

TEST(Process, KillKeepsTheCodeOfAnEndedProgram) {
    TempFolder folder;
    auto process = StartChild(folder, "exit 4\n");
    ASSERT_TRUE(process);
    // The child must have ended by itself before Kill is called; its own code 4 then has to
    // survive the 1 passed to Kill.
    EXPECT_TRUE(process->WaitFor(milliseconds(60000)));
    process->Kill(1);
    EXPECT_EQ(process->ExitCode(), 4);
}

TEST(Process, AProgramLeftRunningIsCollectedInTheBackground) {
    TempFolder folder;
    auto process = StartChild(folder, "sleep 20\n");
    ASSERT_TRUE(process);
    // The id is saved first, because the handle is destroyed while the child still runs. The loop
    // below then allows up to 1000 times 10 ms, about ten seconds, for the collection.
    const pid_t pid = process->Id();
    process.reset();
    // A zombie still answers kill(pid, 0); a collected program does not.
    for (int i = 0; i < 1000 && ::kill(pid, 0) == 0; ++i)
        std::this_thread::sleep_for(milliseconds(10));
    EXPECT_EQ(::kill(pid, 0), -1);
}

// The lines of a child started with an output pipe, and whether each came while it still ran.
struct Output {
    // Both vectors grow together, so whileRunning[i] belongs to lines[i].
    std::vector<std::string> lines;
    std::vector<bool> whileRunning;
    bool running = true;
};

// The callback keeps a reference to output, so output must be declared before the process and thus
// destroyed after it. Output has no lock and counts on lines being handed over on the thread that
// polls.
ProcessStart PipedStart(Output& output) {
    ProcessStart start;
    start.outputLine = [&output](const std::string& line) {
        output.lines.push_back(line);
        output.whileRunning.push_back(output.running);
    };
    return start;
}

TEST(ProcessOutput, LinesOfBothOutputsArriveInOrderWhileItRunsAndTheEndIsSeenWithoutWaiting) {
    TempFolder folder;
    Output output;
    auto process = StartChild(folder, "out un\nerr deux\nout trois\nawait GO\nerr quatre\nexit 3\n",
                              PipedStart(output));
    ASSERT_TRUE(process);
    // Polled as a user interface's timer would: the first lines come before the end, which waits
    // for the test's go-ahead however slow the machine is.
    while (output.lines.size() < 3 && !process->HasEnded())
        std::this_thread::sleep_for(milliseconds(10));
    EXPECT_FALSE(process->HasEnded());
    folder.WriteFile("GO", "");
    while (!process->HasEnded())
        std::this_thread::sleep_for(milliseconds(10));
    // Cleared only after HasEnded has returned true, so a line delivered later than that would be
    // recorded as false and fail the last check.
    output.running = false;
    EXPECT_EQ(process->ExitCode(), 3);
    EXPECT_EQ(output.lines, (std::vector<std::string>{"un", "deux", "trois", "quatre"}));
    EXPECT_EQ(output.whileRunning, (std::vector<bool>{true, true, true, true}));
}

TEST(ProcessOutput, MuchOutputNeverStopsAWaitAndNothingIsLost) {
    // The 20000 lines come to about 209,000 bytes, more than the 64 KiB a Linux pipe holds by
    // default. A wait that did not empty the pipe would leave the child blocked in its write and
    // never see it end.
    for (bool kill : {false, true}) {
        TempFolder folder;
        Output output;
        auto process = StartChild(folder, kill ? "outs 20000\nsleep 60000\n" : "outs 20000\n", PipedStart(output));
        ASSERT_TRUE(process);
        if (kill) {
            EXPECT_FALSE(process->WaitFor(milliseconds(500)));
            // All lines must be in before Kill, or the count below would depend on how far the
            // child had come. WaitFor has to take in output while it waits.
            while (output.lines.size() < 20000 && !process->HasEnded())
                process->WaitFor(milliseconds(10));
            process->Kill(7);
            EXPECT_EQ(process->ExitCode(), 7);
        } else {
            EXPECT_EQ(process->Wait(), 0);
        }
        ASSERT_EQ(output.lines.size(), 20000u) << kill;
        EXPECT_EQ(output.lines.front(), "line 0");
        EXPECT_EQ(output.lines.back(), "line 19999");
    }
}

TEST(ProcessOutput, TheLastLineNeedsNoEndOfLineAndCarriageReturnsAreDropped) {
    TempFolder folder;
    // Only a carriage return right before the line feed is dropped; the one inside "bare\rinside"
    // stays. The empty line counts as a line, and "last" is handed over when the output ends.
    folder.WriteFile("in.txt", "crlf\r\nbare\rinside\n\nlast");
    Output output;
    auto process = StartChild(folder, "cat in.txt\n", PipedStart(output));
    ASSERT_TRUE(process);
    EXPECT_EQ(process->Wait(), 0);
    EXPECT_EQ(output.lines, (std::vector<std::string>{"crlf", "bare\rinside", "", "last"}));
}

TEST(WaitPumping, PumpsUntilTheEndOrGivesUp) {
    const struct {
        const char* name;
        const char* script;
        bool abortAtFirstPump;
        milliseconds limit;
        int code;
        bool onePump;  // the loop left after the first step
    } cases[] = {
        {"ends by itself", "sleep 300\nexit 5\n", false, milliseconds::max(), 5, false},
        {"aborted", "sleep 60000\n", true, milliseconds::max(), 9, true},
        {"past the limit", "sleep 60000\n", false, milliseconds(0), 9, true},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        auto process = StartChild(folder, c.script);
        ASSERT_TRUE(process);
        int pumps = 0;
        // The code 9 differs from the child's own 5, so the result tells who ended the program.
        // With an abort or a zero limit exactly one pump is expected, so the first step is pumped
        // before the loop gives up.
        WaitOptions options{.step = milliseconds(50), .pump = [&] { ++pumps; },
                            .abort = [&] { return c.abortAtFirstPump; }, .limit = c.limit, .killedExitCode = 9};
        EXPECT_EQ(WaitPumping(*process, options), c.code) << c.name;
        EXPECT_TRUE(process->HasEnded()) << c.name;
        if (c.onePump)
            EXPECT_EQ(pumps, 1) << c.name;
        else
            EXPECT_GE(pumps, 1) << c.name;
    }
}

}  // namespace
}  // namespace karvelon::platform
