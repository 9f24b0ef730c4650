/*
 * Guides the programming and testing of a RUX-Reader through numbered steps, keeping all that the
 * display needs in state_ and calling OnChanged after changes. Tick drives the work: flags raised
 * by one pass (cleanup, eject, unplug, rescan) are taken up by that pass or a later one, and
 * device notifications merely request a rescan. When the programming tools are present, a rescan
 * is followed by the programming of blank parts and then by an automatic test. The test loop runs
 * inside its caller, so cancelling only raises a flag that the loop reads.
 */
#include "diagnostic/DiagnosticCore.h"

#include <algorithm>

namespace karvelon::diagnostic {

// Step n has its text at index n - 1, the same offset Highlight uses for the colours; a step
// inserted here shifts the numbers passed to Highlight.
const char* const kStepTexts[kStepCount] = {
    "1 - Brancher le RUX-Reader",
    "2 - Programmation du Puits de déchargement",
    "3 - Programmation du lecteur de cartes",
    "4 - Débrancher, placer la carte et les clés, puis rebrancher",
    "5 - Test en cours",
    "6 - Test Ok",
    "7 - Nettoyage système",
};

namespace {

constexpr std::uint32_t kTestWait = 100;
constexpr std::uint32_t kProgressInterval = 200;
constexpr std::uint32_t kSourceInterval = 250;
// 100 / 2 = 50 progress steps of 200 ms each, so a test lasts about ten seconds at most.
constexpr int kProgressStep = 2;
constexpr int kProgressEnd = 100;

std::vector<std::string> Texts(const std::vector<ListedDevice>& devices) {
    std::vector<std::string> texts;
    texts.reserve(devices.size());
    for (const ListedDevice& device : devices)
        texts.push_back(device.text);
    return texts;
}

}  // namespace

DiagnosticCore::DiagnosticCore(DiagnosticLinks links) : links_(std::move(links)) {
    // Eject functions left empty by the caller get the real ones, so they can be called later
    // without a check.
    if (!links_.ejectReaders)
        links_.ejectReaders = [](const ScanResults& scan) { return EjectCardReaders(scan); };
    if (!links_.ejectDevice)
        links_.ejectDevice = [](const TDeviceEnumDevice& device, std::error_code& error) {
            return EjectDevice(device, error);
        };
    // The callback holds this object's address: the core must stay in place for as long as the
    // cleanup may call it.
    links_.cleanup.OnRescanRequest = [this] { RequestRescan(); };
    links_.bridge.ClosePort();
    state_.serial = links_.settings.ReadNextSerial();
    Highlight(1);
    // All three tools must be present for programming mode. Without it, confirmation is switched
    // on for cleaning, and Tick skips the cleanup, eject and programming work.
    state_.programming = links_.starter.Exists(kHubWriter) && links_.starter.Exists(kRomFlasher) &&
                         links_.starter.Exists(kCellScribe);
    state_.confirm = !state_.programming;
}

void DiagnosticCore::Watch(TDeviceChange& watch) {
    // Notifications often come in bursts. Since they only ask for a rescan, several of them before
    // the next Tick cost a single scan.
    const auto request = [this](TDeviceChange&) { RequestRescan(); };
    watch.Arrival = request;
    watch.QueryRemove = request;
    watch.QueryRemoveFailed = request;
    watch.RemovePending = request;
    watch.RemoveComplete = request;
    watch.CustomEvent = request;
}

void DiagnosticCore::Changed() {
    if (OnChanged)
        OnChanged();
}

void DiagnosticCore::Action(const std::string& text) {
    state_.action = text;
    Changed();
}

void DiagnosticCore::Highlight(int step) {
    for (int i = 1; i <= kStepCount; ++i) {
        // Steps 2 and 3 leave each other's colour alone. When both the bridge and the reader are
        // blank, Highlight(2) then Highlight(3) leaves both yellow and the rest grey.
        const bool partner = (step == 2 && i == 3) || (step == 3 && i == 2);
        if (i == step)
            state_.steps[i - 1] = StepColour::Yellow;
        else if (!partner)
            state_.steps[i - 1] = StepColour::Grey;
    }
    Changed();
}

void DiagnosticCore::Tick() {
    if (state_.programming && state_.cleanupPending)
        TickCleanup();
    // Checked after the cleanup, so the cleanup that an ejection asks for starts at the next tick
    // at the earliest.
    if (state_.programming && state_.ejectPending)
        TickEject();
    if (state_.unplugPending) {
        state_.unplugPending = false;
        Action("Débranchez le RUX-Reader.");
    }
    if (rescanRequested_) {
        // Cleared before the scan, so that a request arriving during it is kept for the next tick.
        rescanRequested_ = false;
        Action("Détection");
        Rescan();
        if (state_.programming)
            TickProgramming();
    }
    Changed();
}

void DiagnosticCore::TickCleanup() {
    Action("...");
    // Cleaning waits until the last scan shows no present device. Until then the flag stays set,
    // and the rescan requested below refreshes the list in this same tick.
    if (links_.scan.Scan().present.empty()) {
        state_.cleanupPending = false;
        Highlight(7);
        Clean();
        Highlight(1);
    }
    RequestRescan();
}

void DiagnosticCore::TickEject() {
    Action("Arrêt du Lecteur de cartes ");
    state_.ejectPending = false;
    if (state_.firstTest)
        Highlight(4);
    EjectReaders();
    // Ends the longer pause that AutomaticTest set after a successful card reading.
    state_.interval = kTimerInterval;
}

void DiagnosticCore::TickProgramming() {
    // The scan is not renewed between these steps: a part programmed here still counts as blank
    // until the next rescan.
    const ScanResults& scan = links_.scan.Scan();
    if (scan.found.blankBridge)
        ProgramBridge(scan);
    if (scan.found.blankReader)
        ProgramReader();
    AutomaticTest(scan);
}

void DiagnosticCore::ProgramBridge(const ScanResults& scan) {
    Action("Programmation PL2303X");
    Highlight(2);
    const BridgePass pass =
        ProgramBlankBridge(links_.bridge, scan.blankBridgePort, state_.serial, state_.automatic, links_.settings);
    if (pass.Done())
        state_.unplugPending = true;
    // An empty next serial means the current one is kept.
    if (!pass.nextSerial.empty())
        state_.serial = pass.nextSerial;
    Changed();
}

void DiagnosticCore::ProgramReader() {
    Action("Programmation Lecteur de cartes");
    Highlight(3);
    // Start returns a value only on failure; an empty result means the tool was launched.
    if (const std::optional<int> error = links_.starter.Start(kRomFlasher))
        links_.dialogs.Inform(std::string(kRomFlasher) + " : Erreur " + std::to_string(*error), DialogKind::Warning);
}

void DiagnosticCore::AutomaticTest(const ScanResults& scan) {
    // Losing the reader or the well arms the test again, so it runs once per connection and not at
    // every rescan.
    if (!scan.found.reader || !scan.found.well) {
        state_.firstTest = true;
        ResetTestDisplay();
        return;
    }
    if (!state_.firstTest)
        return;
    state_.interval = kTestPauseInterval;
    state_.firstTest = false;
    RunTest();
    const bool cardRead = state_.indicators[static_cast<int>(Indicator::CardReading)] == kPassed;
    // After a good reading the next Tick ejects the reader and restores the interval; otherwise
    // the interval is restored at once.
    if (cardRead)
        state_.ejectPending = true;
    else
        state_.interval = kTimerInterval;
}

void DiagnosticCore::HubTimer() {
    state_.hubEnabled = !ProcessRunning("HubWriter", links_.starter.ProcessNames());
    Changed();
}

void DiagnosticCore::Rescan() {
    IdleTestDisplay();
    Action("Début recherche des périphériques");
    links_.scan.Rescan();
    ShowScan(links_.scan.Scan(), links_.scan.Ports());
    Action("Fin recherche des périphériques");
}

void DiagnosticCore::ShowScan(const ScanResults& scan, const PortLists& ports) {
    state_.present = Texts(scan.present);
    state_.absent = Texts(scan.absent);
    state_.presentPorts = ports.present;
    state_.unusedPorts = JoinPortNames(ports.unused);
    state_.cleanNeeded = !ports.unused.empty() || !scan.absent.empty();
    state_.readerOk = scan.ReaderOk();
    state_.notProgrammed = !state_.readerOk && scan.blankCount > 0;
    state_.lessThan3 = scan.makerCount < 3;
    state_.moreThan3 = scan.makerCount > 3;
    const ComponentFlags& found = scan.found;
    // Each of the three parts counts whether it is blank or already programmed, but none may be
    // missing.
    state_.testEnabled = (found.hub || found.blankHub) && (found.reader || found.blankReader) &&
                         (found.well || found.blankBridge);
    state_.ejectVisible = found.reader || found.blankReader;
    state_.hubEnabled = links_.starter.Exists(kHubWriter);
}

bool DiagnosticCore::RefuseTest() {
    const std::vector<std::string> names = links_.starter.ProcessNames();
    const auto refuse = [&](const char* process, const char* shown) {
        if (!ProcessRunning(process, names))
            return false;
        links_.dialogs.Inform(std::string(shown) + " est actif sur ce poste.\nVeuillez quitter " + shown +
                                  " avant de faire le test.",
                              DialogKind::Warning);
        return true;
    };
    // The second program is checked only if the first is not running, so at most one message
    // appears.
    return refuse("pellmoor", "Pellmoor") || refuse("ruxreader", "RUX-Reader");
}

bool DiagnosticCore::RunTest() {
    // The loop below runs inside this call, and its notifications or waits may lead back here; a
    // second test is refused while one runs. True means that a test was carried out, not that it
    // passed.
    if (state_.testRunning || RefuseTest())
        return false;
    ResetTestDisplay();
    Action("Test à faire");
    Highlight(5);
    std::unique_ptr<ReadingTest> test = links_.tests.Create(
        links_.scan.Scan().wellPort, [this](Indicator indicator, int state) { SetIndicator(indicator, state); });
    // Without a test object the loop is skipped, and EndTest marks the untested indicators as
    // failed.
    if (test) {
        RunTestLoop(*test);
        test->Stop();
        test.reset();
    }
    EndTest();
    return true;
}

void DiagnosticCore::RunTestLoop(ReadingTest& test) {
    state_.testRunning = true;
    cancelled_ = false;
    std::uint32_t lastProgress = links_.clock.NowMs();
    std::uint32_t lastStep = lastProgress;
    while (!cancelled_ && !test.Done()) {
        links_.clock.Wait(kTestWait);
        AdvanceTest(test, lastProgress, lastStep);
    }
}

void DiagnosticCore::AdvanceTest(ReadingTest& test, std::uint32_t& lastProgress, std::uint32_t& lastStep) {
    const std::uint32_t now = links_.clock.NowMs();
    // Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x000000C0 it
    // gives 208 ms. The bar catches up on late calls, so 650 ms make three steps and leave 50 ms
    // for the next call.
    while (!cancelled_ && now - lastProgress >= kProgressInterval) {
        lastProgress += kProgressInterval;
        state_.progress = std::min(kProgressEnd, state_.progress + kProgressStep);
        // A full bar ends the test through the same flag as a cancellation, and no further source
        // step is made.
        if (state_.progress >= kProgressEnd)
            cancelled_ = true;
    }
    if (!cancelled_ && now - lastStep >= kSourceInterval) {
        // Set to the current time, so missed source steps are dropped rather than caught up.
        lastStep = now;
        test.Step(now);
    }
    Changed();
}

void DiagnosticCore::EndTest() {
    state_.testRunning = false;
    // What was never reached, through time-out or cancellation, counts as failed; results already
    // set are kept.
    for (int& indicator : state_.indicators) {
        if (indicator == kNotTested)
            indicator = kFailed;
    }
    Action("Test terminé.");
    const auto& indicators = state_.indicators;
    // Success needs both the card and the key to be read; the insertion indicators do not decide
    // it.
    if (indicators[static_cast<int>(Indicator::CardReading)] == kPassed &&
        indicators[static_cast<int>(Indicator::KeyReading)] == kPassed)
        Highlight(6);
    IdleTestDisplay();
}

void DiagnosticCore::CancelTest() { cancelled_ = true; }

void DiagnosticCore::SetIndicator(Indicator indicator, int state) {
    state_.indicators[static_cast<int>(indicator)] = state;
    const bool insertion = indicator == Indicator::CardInsertion || indicator == Indicator::KeyInsertion;
    if (insertion && state == kPassed)
        Action("Test en cours ...");
    Changed();
}

void DiagnosticCore::ResetTestDisplay() {
    state_.indicators.fill(kNotTested);
    state_.progress = 0;
    state_.progressVisible = true;
    state_.cancelVisible = true;
    Changed();
}

void DiagnosticCore::IdleTestDisplay() {
    state_.cancelVisible = false;
    state_.progressVisible = false;
    Changed();
}

void DiagnosticCore::HubButton() {
    if (ProcessRunning("HubWriter", links_.starter.ProcessNames())) {
        links_.dialogs.Inform(std::string(kHubWriterTitle) + " est déjà ouvert !", DialogKind::Warning);
    } else if (links_.starter.Exists(kHubWriter)) {
        if (const std::optional<int> error = links_.starter.Start(kHubWriter))
            links_.dialogs.Inform(std::string(kHubWriter) + " : Erreur " + std::to_string(*error),
                                  DialogKind::Warning);
    } else {
        links_.dialogs.Inform("\"" + std::string(kHubWriter) + "\" est absent du répertoire.", DialogKind::Warning);
    }
}

void DiagnosticCore::Clean() {
    // Works on the last scan without making a new one, so the lists cleaned are those last shown.
    links_.cleanup.Clean(links_.scan.Scan(), links_.scan.Ports().unused, state_.confirm);
}

void DiagnosticCore::EjectReaders() {
    links_.ejectReaders(links_.scan.Scan());
    // The cleanup is only noted here; TickCleanup performs it once the devices are gone.
    state_.cleanupPending = true;
    Changed();
}

void DiagnosticCore::EjectPresent(int index) {
    const std::vector<ListedDevice>& present = links_.scan.Scan().present;
    // The negative case is tested first, because the cast would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= present.size())
        return;
    std::error_code error;  // a device that stays shows again at the rescan
    links_.ejectDevice(present[static_cast<std::size_t>(index)].device, error);
    RequestRescan();
}

void DiagnosticCore::DeleteDriverFiles() { links_.cleanup.DeleteDriverFiles(links_.scan.Scan()); }

void DiagnosticCore::SetAutomatic(bool on) { state_.automatic = on; }

void DiagnosticCore::SetConfirm(bool on) { state_.confirm = on; }

void DiagnosticCore::SetSerial(const std::string& serial) { state_.serial = serial; }

}  // namespace karvelon::diagnostic
