#pragma once
// The tool's objects put together over the workstation (or over a generated device tree and
// fakes for tests): the device side, the bridge programming, the cleanup, the outside programs,
// the reading test and the core that drives them.
#include <filesystem>
#include <memory>
#include <optional>

#include "diagnostic/DiagnosticCore.h"
#include "diagnostic/FolderPrograms.h"
#include "diagnostic/TestForm.h"
#include "diagnostic/gui/QtLinks.h"

namespace karvelon::diagnostic {

struct ToolOptions {
    std::filesystem::path sysRoot = "/sys";
    std::filesystem::path devRoot = "/dev";
    std::filesystem::path procRoot = "/proc";
    std::filesystem::path programFolder;                // the executable's folder when empty
    std::optional<std::filesystem::path> settingsFile;  // the user's DiagnosticVQ.ini when unset
    DeviceDialogs* dialogs = nullptr;                   // message boxes when unset
    DiagnosticClock* clock = nullptr;                   // the event loop's when unset
    ProgramStarter* starter = nullptr;                  // the program folder's when unset
    TestFormOptions test;                               // update folder: the program folder
};

class DiagnosticTool {
public:
    explicit DiagnosticTool(ToolOptions options = {});
    ~DiagnosticTool();
    DiagnosticTool(const DiagnosticTool&) = delete;
    DiagnosticTool& operator=(const DiagnosticTool&) = delete;

    DiagnosticCore& Core() { return *core_; }
    TDeviceChange& Watch() { return *watch_; }
    QtDeviceDialogs& MessageBoxes() { return messageBoxes_; }
    const std::filesystem::path& ProgramFolder() const { return programFolder_; }

private:
    std::filesystem::path programFolder_;
    platform::DeviceList list_;
    SystemPortNumberStore portStore_;
    DiagnosticSettings settings_;
    std::unique_ptr<ReaderDevices> devices_;
    SystemBridgeProgrammer programmer_;
    std::unique_ptr<SerialBridge> bridge_;
    QtDeviceDialogs messageBoxes_;
    SystemDriverFiles driverFiles_;
    std::unique_ptr<DeviceCleanup> cleanup_;
    std::unique_ptr<FolderPrograms> programs_;
    QtClock clock_;
    QtUiDispatcher dispatcher_;
    std::unique_ptr<TestFormFactory> tests_;
    std::unique_ptr<DiagnosticCore> core_;
    std::unique_ptr<TDeviceChange> watch_;
};

}  // namespace karvelon::diagnostic
