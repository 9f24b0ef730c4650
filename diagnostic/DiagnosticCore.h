#pragma once
// The diagnostic tool's behaviour apart from its window: the 300 ms timer's steps (cleanup,
// ejection, programming of blank components, automatic test), the rescan with its status lines
// and the reading test. The window shows State() and forwards the user's actions.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diagnostic/devices/DeviceChange.h"
#include "diagnostic/devices/DeviceCleanup.h"
#include "diagnostic/devices/DeviceDialogs.h"
#include "diagnostic/devices/DiagnosticSettings.h"
#include "diagnostic/devices/ReaderDevices.h"
#include "diagnostic/devices/SerialBridge.h"

namespace karvelon::diagnostic {

constexpr int kStepCount = 7;
extern const char* const kStepTexts[kStepCount];
constexpr const char* kHubWriter = "HubWriter.exe";
constexpr const char* kRomFlasher = "RomFlasher.exe";
constexpr const char* kCellScribe = "CellScribe.exe";
constexpr const char* kHubWriterTitle = "Serial ROM Writing Tool for USB2.0 Hub";
constexpr std::uint32_t kTimerInterval = 300;
constexpr std::uint32_t kTestPauseInterval = 2000;

enum class StepColour { Grey, Yellow };

// The four results of a reading test.
enum class Indicator { CardInsertion, CardReading, KeyInsertion, KeyReading };
constexpr int kIndicatorCount = 4;
// An indicator's state: not tested (grey), passed (green), failed (red).
constexpr int kNotTested = 0;
constexpr int kPassed = 1;
constexpr int kFailed = 2;

// The outside programs of the executable's folder and the workstation's processes.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // True when the program is in the executable's folder (name in any case).
    virtual bool Exists(const std::string& program) const = 0;
    // Starts the program of the executable's folder with no argument: nothing when it started,
    // else the error number.
    virtual std::optional<int> Start(const std::string& program) = 0;
    virtual std::vector<std::string> ProcessNames() const = 0;
};

class DiagnosticClock {
public:
    virtual ~DiagnosticClock() = default;
    virtual std::uint32_t NowMs() const = 0;
    // Lets the user interface run for about ms; never a blocking sleep.
    virtual void Wait(std::uint32_t ms) = 0;
};

using IndicatorEvent = std::function<void(Indicator indicator, int state)>;

// The sources a reading test runs.
class ReadingTest {
public:
    virtual ~ReadingTest() = default;
    // The sources' periodic step.
    virtual void Step(std::uint32_t nowMs) = 0;
    // Both readings are done.
    virtual bool Done() const = 0;
    // Stops the sources.
    virtual void Stop() = 0;
};

class ReadingTestFactory {
public:
    virtual ~ReadingTestFactory() = default;
    // A test of the card reader and, when wellPort is known, of the download key on that port;
    // each result goes to onIndicator.
    virtual std::unique_ptr<ReadingTest> Create(const std::string& wellPort, IndicatorEvent onIndicator) = 0;
};

// What the window shows.
struct DiagnosticState {
    std::string action;  // the current operation
    std::vector<std::string> present, absent, presentPorts;
    std::string unusedPorts;
    bool notProgrammed = false;
    bool cleanNeeded = false;  // the status line and the cleanup button
    bool readerOk = false;
    bool moreThan3 = false;
    bool lessThan3 = false;
    bool testEnabled = false;
    bool ejectVisible = false;
    bool hubEnabled = false;
    bool cancelVisible = false;  // "&Annuler le test" in place of "&Lancer le test"
    bool progressVisible = false;
    int progress = 0;
    std::array<int, kIndicatorCount> indicators{};
    std::array<StepColour, kStepCount> steps{};
    bool programming = false;
    bool automatic = false;  // "Programmation automatique"
    bool confirm = false;    // "Confirmer les actions"
    std::string serial;
    std::uint32_t interval = kTimerInterval;
    bool cleanupPending = false;
    bool ejectPending = false;
    bool unplugPending = false;
    bool firstTest = true;
    bool testRunning = false;
};

// What the core acts upon; all outlive it.
struct DiagnosticLinks {
    DeviceScan& scan;
    SerialBridge& bridge;
    const DiagnosticSettings& settings;
    DeviceCleanup& cleanup;
    DeviceDialogs& dialogs;
    ProgramStarter& starter;
    DiagnosticClock& clock;
    ReadingTestFactory& tests;
    // Ejects the scan's card readers; EjectCardReaders when unset.
    std::function<int(const ScanResults&)> ejectReaders;
    // Ejects one device; EjectDevice when unset.
    std::function<bool(const TDeviceEnumDevice&, std::error_code&)> ejectDevice;
};

class DiagnosticCore {
public:
    explicit DiagnosticCore(DiagnosticLinks links);
    DiagnosticCore(const DiagnosticCore&) = delete;
    DiagnosticCore& operator=(const DiagnosticCore&) = delete;

    // Called after every change of State().
    std::function<void()> OnChanged;
    const DiagnosticState& State() const { return state_; }
    bool RescanRequested() const { return rescanRequested_; }

    // Every device-change event of watch requests a rescan.
    void Watch(TDeviceChange& watch);
    void RequestRescan() { rescanRequested_ = true; }
    // One pass of the main timer; the next interval is State().interval.
    void Tick();
    // The 2 s timer: "Hub USB" enabled while no hub programmer runs.
    void HubTimer();
    void Rescan();
    // "&Lancer le test"; false when refused or already running.
    bool RunTest();
    // "&Annuler le test".
    void CancelTest();
    void HubButton();
    void Clean();
    // "Débrancher le lecteur de cartes": ejects the card readers, then cleanup is pending.
    void EjectReaders();
    // "Ejecter" on the present list's item index (-1: none).
    void EjectPresent(int index);
    void DeleteDriverFiles();
    void Highlight(int step);
    void SetAutomatic(bool on);
    void SetConfirm(bool on);
    void SetSerial(const std::string& serial);

private:
    void Changed();
    void Action(const std::string& text);
    void TickCleanup();
    void TickEject();
    void TickProgramming();
    void ProgramBridge(const ScanResults& scan);
    void ProgramReader();
    void AutomaticTest(const ScanResults& scan);
    bool RefuseTest();
    void RunTestLoop(ReadingTest& test);
    void AdvanceTest(ReadingTest& test, std::uint32_t& lastProgress, std::uint32_t& lastStep);
    void EndTest();
    void SetIndicator(Indicator indicator, int state);
    void ResetTestDisplay();
    void IdleTestDisplay();
    void ShowScan(const ScanResults& scan, const PortLists& ports);

    DiagnosticLinks links_;
    DiagnosticState state_;
    bool rescanRequested_ = false;
    bool cancelled_ = false;
};

}  // namespace karvelon::diagnostic
