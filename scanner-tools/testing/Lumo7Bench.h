#pragma once
// A test bench for programs that reach the scanner through its interface library: a temporary
// program folder holding the simulated library under the system's file names, a scenario file
// (format in scanner-tools/testing/lumo7sim/SimScenario.h) named by LUMO7SIM_SCENARIO for the
// bench's life, and the simulator's call log.
//
//   Lumo7Bench bench;                              // LUMO7DLL.DLL and LUMO7DLLTSE.DLL
//   bench.WriteDisc(painter);                      // disc.pgm
//   bench.Scenario("disc = disc.pgm\nskip = 100\n");
//   bench.BindHere();                              // this process loads from the bench folder
//   // ... or bench.InstallProgram(path) and run the copy as a child process ...
//   EXPECT_EQ(bench.CallNames(), (std::vector<std::string>{"lumo7Open", ...}));
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"
#include "scanner-tools/testing/DiscPainter.h"

namespace karvelon::testing {

enum class Lumo7SimulatorBuild {
    Full,
    WithoutGetVidPid,  // lacks the lumo7GetVidPid entry
};

// The built simulated library (a shared object; copy it, never link it).
std::filesystem::path Lumo7SimulatorModule(Lumo7SimulatorBuild build = Lumo7SimulatorBuild::Full);

class Lumo7Bench {
public:
    // The simulator copied under each of the names (none: a program folder without library).
    explicit Lumo7Bench(const std::vector<std::string>& names = {"LUMO7DLL.DLL", "LUMO7DLLTSE.DLL"},
                        Lumo7SimulatorBuild build = Lumo7SimulatorBuild::Full);
    ~Lumo7Bench();
    Lumo7Bench(const Lumo7Bench&) = delete;
    Lumo7Bench& operator=(const Lumo7Bench&) = delete;

    const TempFolder& Folder() const { return folder_; }
    // The program folder, with a trailing separator.
    const std::string& Path() const { return folder_.Path(); }

    // Copies the simulator into the folder under one more name.
    void InstallSimulator(const std::string& name, Lumo7SimulatorBuild build = Lumo7SimulatorBuild::Full) const;
    // Copies a program into the folder (executable); returns the copy's full name.
    std::string InstallProgram(const std::filesystem::path& program) const;
    // Writes the scenario file: the lines given, then "log = calls.log".
    void Scenario(const std::string& lines) const;
    // Writes the painted disc into the folder; returns the file name.
    std::string WriteDisc(const DiscPainter& painter, const std::string& name = "disc.pgm") const;

    // This process's binding loads from the bench folder until the bench ends (then the library
    // is unloaded and the program's own folder searched again).
    void BindHere();

    // The call log's lines, and the entry names alone.
    std::vector<std::string> Calls() const;
    std::vector<std::string> CallNames() const;
    // The lines of the log that begin with the entry's name.
    std::vector<std::string> CallsOf(const std::string& entry) const;
    void ClearCalls() const;

private:
    TempFolder folder_;
    std::string previousScenario_;
    bool hadScenario_ = false;
    bool boundHere_ = false;
};

// Result of a program run by RunProgram.
struct ProgramRun {
    int exitCode = -1;  // -1 when it could not start or did not end normally
    std::string output; // standard output
};

// Runs program with the arguments (no shell), in the given working folder, and waits for it.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder = "");

// The test-only program that loads the library through the binding and runs a few entries
// (see scanner-tools/testing/probe/Lumo7Probe.cpp).
std::filesystem::path Lumo7ProbeProgram();

}  // namespace karvelon::testing
