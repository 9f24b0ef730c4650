/*
 * Sets up a private program folder for the simulated scanner library and runs programs against it.
 * The constructor copies the library in, writes a scenario and points the environment variable at
 * it; the destructor puts the process back as it was. Tests then either bind this process to the
 * folder or start a copied program with RunProgram, which inherits the variable. Afterwards they
 * read the simulator's call log back from the same folder.
 */
#include "scanner-tools/testing/Lumo7Bench.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "scanner-tools/lumo7/Lumo7Dll.h"

extern char** environ;

namespace karvelon::testing {

namespace fs = std::filesystem;

namespace {

constexpr const char* kScenarioVariable = "LUMO7SIM_SCENARIO";
constexpr const char* kScenarioFile = "scenario.txt";
constexpr const char* kLogFile = "calls.log";

// A final newline adds no empty entry, and empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Closes both ends of a pipe on every path out.
struct Pipe {
    // -1 marks an end that is not open, so the destructor skips it.
    int ends[2] = {-1, -1};
    ~Pipe() {
        for (int fd : ends)
            if (fd >= 0)
                ::close(fd);
    }
    void Close(int which) {
        ::close(ends[which]);
        // Resetting the end keeps the destructor from closing the same number again, which might
        // by then belong to another file.
        ends[which] = -1;
    }
};

}  // namespace

fs::path Lumo7SimulatorModule(Lumo7SimulatorBuild build) {
    return build == Lumo7SimulatorBuild::Full ? fs::path(LUMO7SIM_MODULE) : fs::path(LUMO7SIM_MODULE_NO_VIDPID);
}

fs::path Lumo7ProbeProgram() { return LUMO7_PROBE_PROGRAM; }

Lumo7Bench::Lumo7Bench(const std::vector<std::string>& names, Lumo7SimulatorBuild build) {
    for (const std::string& name : names)
        InstallSimulator(name, build);
    // The old value is copied, since the pointer from getenv may not survive the setenv below.
    if (const char* previous = std::getenv(kScenarioVariable)) {
        hadScenario_ = true;
        previousScenario_ = previous;
    }
    // The file is written before the variable names it, so a library loaded from now on finds a
    // scenario that at least sets the log.
    Scenario("");
    ::setenv(kScenarioVariable, folder_.File(kScenarioFile).c_str(), 1);
}

Lumo7Bench::~Lumo7Bench() {
    // Only a bench that called BindHere touches the binding. The library is unloaded here, before
    // the member folder_ is destroyed after this body.
    if (boundHere_) {
        UnloadLumo7Dll();
        SetLumo7DllFolder({});
    }
    if (hadScenario_)
        ::setenv(kScenarioVariable, previousScenario_.c_str(), 1);
    else
        ::unsetenv(kScenarioVariable);
}

void Lumo7Bench::InstallSimulator(const std::string& name, Lumo7SimulatorBuild build) const {
    fs::copy_file(Lumo7SimulatorModule(build), folder_.File(name), fs::copy_options::overwrite_existing);
}

std::string Lumo7Bench::InstallProgram(const fs::path& program) const {
    const std::string copy = folder_.File(program.filename().string());
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    // Adds the owner's rights to those copied from the source, so the copy can be run whatever
    // mode the original had.
    fs::permissions(copy, fs::perms::owner_all, fs::perm_options::add);
    return copy;
}

void Lumo7Bench::Scenario(const std::string& lines) const {
    std::string text = lines;
    // Without this newline the log setting would be glued to the caller's last line.
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    folder_.WriteFile(kScenarioFile, text + "log = " + kLogFile + "\n");
}

std::string Lumo7Bench::WriteDisc(const DiscPainter& painter, const std::string& name) const {
    return folder_.WriteFile(name, painter.Pgm());
}

void Lumo7Bench::BindHere() {
    SetLumo7DllFolder(folder_.Path());
    boundHere_ = true;
}

std::vector<std::string> Lumo7Bench::Calls() const { return Lines(folder_.ReadFile(kLogFile)); }

// Cuts each line at its first parenthesis: "lumo7Close() = 0" gives "lumo7Close". A line without
// one is kept whole.
std::vector<std::string> Lumo7Bench::CallNames() const {
    std::vector<std::string> names;
    for (const std::string& line : Calls())
        names.push_back(line.substr(0, line.find('(')));
    return names;
}

// The parenthesis is part of the comparison, so an entry whose name merely begins with the same
// letters does not match.
std::vector<std::string> Lumo7Bench::CallsOf(const std::string& entry) const {
    std::vector<std::string> calls;
    for (const std::string& line : Calls())
        if (line.compare(0, entry.size() + 1, entry + "(") == 0)
            calls.push_back(line);
    return calls;
}

void Lumo7Bench::ClearCalls() const { folder_.WriteFile(kLogFile, ""); }

// Captures standard output only; standard error goes where this process's does. The working folder
// is changed before the program is started, so a relative program path is resolved from there.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder) {
    Pipe output;
    if (::pipe(output.ends) != 0)
        throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output.ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output.ends[0]);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers refer into words, which therefore must be complete before this loop and stay
    // untouched until the spawn.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write end before reading; while it held it open, read would
    // never report the end of the output.
    output.Close(1);
    ProgramRun run;
    if (started != 0)
        return run;
    char buffer[4096];
    // The output is drained before waiting for the child. The other way round, a child that fills
    // the pipe would block for ever. An interrupted read is simply repeated.
    for (ssize_t got; (got = ::read(output.ends[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        run.output.append(buffer, static_cast<std::size_t>(got));
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status, so exitCode stays -1.
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

}  // namespace karvelon::testing
