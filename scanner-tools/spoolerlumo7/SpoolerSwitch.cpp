/*
 * Switches between printer and scanner mode by running an external command and keeping its outcome
 * as label text. Both toggles go through Toggle, which flips the mode and then has Run start the
 * program and wait, and Report store the result. The wait calls the pump hook, so interface events
 * can call back into this object in the middle of a command; busy_ keeps such a call from starting
 * a second one.
 */
#include "scanner-tools/spoolerlumo7/SpoolerSwitch.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <system_error>

#include "platform/FileNames.h"
#include "platform/Process.h"

namespace karvelon::spooler {

namespace fs = std::filesystem;

namespace {

constexpr std::chrono::milliseconds kPumpStep{50};

// Makes a file name of a displayed text: "spoolstop.bat " has its last nonblank at index 12 and
// keeps 13 characters. For blanks alone, npos + 1 wraps to 0 and gives an empty string.
std::string Trimmed(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

// Clears the flag on every path out.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyScope() { busy_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
};

}  // namespace

fs::path FindOnSearchPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // Relative entries (the current folder among them) are never searched.
        if (folder.empty() || folder.front() != '/')
            continue;
        const fs::path candidate = fs::path(folder) / name;
        std::error_code error;
        if (fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

TSpoolerSwitch::TSpoolerSwitch(fs::path programFolder, SpoolerHooks hooks)
    : folder_(std::move(programFolder)), hooks_(std::move(hooks)) {}

int TSpoolerSwitch::Run(const fs::path& program, const std::vector<std::string>& arguments) {
    std::error_code error;
    if (program.empty() || !fs::is_regular_file(program, error))
        return kFileNotFound;
    if (::access(program.c_str(), X_OK) != 0)
        return kNotExecutable;
    platform::ProcessStart start;
    start.program = program;
    start.arguments = arguments;
    const std::unique_ptr<platform::Process> process = platform::Process::Start(start);
    if (!process)
        return kNotStarted;
    platform::WaitOptions options;
    options.step = kPumpStep;
    options.pump = hooks_.pump;
    return platform::WaitPumping(*process, options);
}

void TSpoolerSwitch::Report(int result, const std::string& command) {
    returnCode_ = std::to_string(result);
    if (result == kFileNotFound && hooks_.message)
        hooks_.message("Commande " + command + " non exécutée !!");
}

void TSpoolerSwitch::Toggle(const std::function<void(bool toScanner)>& run) {
    if (busy_)
        return;
    const BusyScope scope(busy_);
    const bool toScanner = mode_ == Mode::Printer;
    // Set before the command runs, so a refresh during the wait already shows the new mode.
    mode_ = toScanner ? Mode::Scanner : Mode::Printer;
    run(toScanner);
}

void TSpoolerSwitch::ToggleBatch() {
    Toggle([this](bool toScanner) {
        const std::string parameters;
        const std::string file = toScanner ? kStopBatch : kStartBatch;
        commandLine_ = file + parameters;
        const auto found = platform::FindNoCase(folder_, Trimmed(file));
        // No match gives an empty path, which Run turns into kFileNotFound and Report into a
        // message.
        Report(Run(found ? fs::absolute(*found) : fs::path(), {}), file + " " + parameters);
        commandLine_ = toScanner ? "LUMO7 activé" : "Imprimante activée";
    });
}

void TSpoolerSwitch::ToggleService() {
    Toggle([this](bool toScanner) {
        const std::string folder;
        const std::string parameters = toScanner ? kServiceStop : kServiceStart;
        commandLine_ = std::string(kServiceCommand) + parameters;
        // The verb and the service name go as two arguments; the joined "stop cups" is for
        // display.
        Report(Run(FindOnSearchPath(Trimmed(kServiceCommand)), {toScanner ? "stop" : "start", kServiceName}),
               folder + kServiceCommand + " " + parameters);
    });
}

void TSpoolerSwitch::Closing() {
    if (busy_)
        return;
    // Posing as scanner mode makes Toggle choose the start batch and end in printer mode. The busy
    // test must come first, or the mode would change under a running command.
    mode_ = Mode::Scanner;
    ToggleBatch();
}

}  // namespace karvelon::spooler
