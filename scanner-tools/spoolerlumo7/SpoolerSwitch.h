#pragma once
// What the printer/scanner port switch does, without its window: hands the parallel port to the
// disc scanner (print scheduler stopped) or back to the printer, by running the workstation's
// batch files beside the program or the print scheduler's service command.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace karvelon::spooler {

enum class Mode { Printer, Scanner };

// The command texts as shown, trailing blanks included.
inline constexpr const char* kStopBatch = "spoolstop.bat ";
inline constexpr const char* kStartBatch = "spoolstart.bat ";
inline constexpr const char* kServiceCommand = "systemctl ";
inline constexpr const char* kServiceName = "cups";
inline constexpr const char* kServiceStop = "stop cups";
inline constexpr const char* kServiceStart = "start cups";

// Result numbers other than a program's exit status.
inline constexpr int kFileNotFound = 2;
inline constexpr int kNotExecutable = 13;
inline constexpr int kNotStarted = -1;

struct SpoolerHooks {
    std::function<void(const std::string&)> message;  // tell the user
    std::function<void()> pump;                       // let the user interface run while waiting
};

class TSpoolerSwitch {
public:
    // The batch files are looked for in programFolder (the program's own folder).
    explicit TSpoolerSwitch(std::filesystem::path programFolder, SpoolerHooks hooks = {});

    SpoolerHooks& Hooks() { return hooks_; }
    Mode CurrentMode() const { return mode_; }
    // The two labels of the window.
    const std::string& CommandLine() const { return commandLine_; }
    const std::string& ReturnCode() const { return returnCode_; }
    // True while a command runs; a toggle asked meanwhile is ignored.
    bool Busy() const { return busy_; }

    // Printer mode: "spoolstop.bat", scanner mode: "spoolstart.bat". The mode flips whatever the
    // command gives.
    void ToggleBatch();
    // The print scheduler's service command: "stop cups" in printer mode, "start cups" in
    // scanner mode; the label keeps the command line.
    void ToggleService();
    // Closing the window: back to printer mode through "spoolstart.bat", whatever the mode.
    void Closing();

private:
    // Flips the mode and runs the command of the way asked; nothing while a command runs.
    void Toggle(const std::function<void(bool toScanner)>& run);
    // Runs the program (absolute path) and waits; the exit status or the start error.
    int Run(const std::filesystem::path& program, const std::vector<std::string>& arguments);
    void Report(int result, const std::string& command);

    std::filesystem::path folder_;
    SpoolerHooks hooks_;
    Mode mode_ = Mode::Printer;
    std::string commandLine_;
    std::string returnCode_;
    bool busy_ = false;
};

// The first executable file named name in the absolute folders of the search path.
std::filesystem::path FindOnSearchPath(const std::string& name);

}  // namespace karvelon::spooler
