/*
 * Runs the core without a window, tick by tick, against a generated device tree and recording
 * fakes. The tests cover the programming sequence from blank parts to a tested, ejected and
 * cleaned unit, the reading test's timing and ending, the statuses a rescan derives, and the hub,
 * eject and clean actions. Most follow one pattern: plug parts, build the core with Make, call
 * Rescan, then compare the state with what the fakes recorded. Table tests reuse the bench between
 * rows, so they reset what the previous row left.
 */
#include "diagnostic/DiagnosticCore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "diagnostic/tests/CoreBench.h"

namespace karvelon::diagnostic {
namespace {

constexpr std::uint16_t kMaker = kBenchMaker;
constexpr int kCard = static_cast<int>(Indicator::CardInsertion);
constexpr int kCardRead = static_cast<int>(Indicator::CardReading);
constexpr int kKey = static_cast<int>(Indicator::KeyInsertion);
constexpr int kKeyRead = static_cast<int>(Indicator::KeyReading);

// The steps shown yellow, from 1.
std::vector<int> Yellow(const DiagnosticState& state) {
    // The result is in ascending step order whatever the order of highlighting: {3, 2} reads back
    // as {2, 3}.
    std::vector<int> yellow;
    for (int i = 0; i < kStepCount; ++i) {
        if (state.steps[static_cast<std::size_t>(i)] == StepColour::Yellow)
            yellow.push_back(i + 1);
    }
    return yellow;
}

// A workstation in a generated device tree, its ports pseudo-terminals, with the core's links
// faked: the unit's parts are plugged and unplugged by the test.
class CoreTest : public ::testing::Test, public CoreBench {
public:
    // Stored before Make, since a new core already shows it. The last digit F makes the next
    // serial 00000010, which proves hexadecimal counting with a carry at a fixed width of eight.
    void SetUp() override { settings.StoreNextSerial("0000000F"); }

    // A rescan is asked, then the timer ticks.
    const DiagnosticState& Rescan() {
        // The request alone changes no list; the tick does the scan, and in programming mode it
        // may also write a bridge or run a whole reading test before returning. The returned
        // reference follows later ticks but ends with the core, so it must not be kept across
        // another Make.
        core->RequestRescan();
        core->Tick();
        return core->State();
    }
};

TEST_F(CoreTest, StartState) {
    struct Row {
        bool programming;
        bool confirm;
    };
    // Confirmation starts as the opposite of programming mode: asked for in ordinary use, skipped
    // when units are programmed in series.
    for (const Row row : {Row{false, true}, Row{true, false}}) {
        const DiagnosticState& state = Make(row.programming).State();
        EXPECT_EQ(state.programming, row.programming);
        EXPECT_EQ(state.confirm, row.confirm);
        EXPECT_EQ(state.serial, "0000000F");
        EXPECT_TRUE(state.firstTest);
        EXPECT_EQ(Yellow(state), std::vector<int>{1});
    }
}

TEST_F(CoreTest, StepColours) {
    struct Row {
        std::vector<int> highlights;
        std::vector<int> yellow;
    };
    // Steps 2 and 3 can be yellow together; every other step clears the rest. For {2, 3, 5}, the
    // yellow steps go from {1} to {2}, then {2, 3}, then {5}.
    const Row rows[] = {
        {{1}, {1}},
        {{2}, {2}},
        {{2, 3}, {2, 3}},     // a blank bridge and a blank reader in one pass
        {{3, 2}, {2, 3}},
        {{2, 3, 5}, {5}},
        {{3, 4}, {4}},
        {{2, 3, 2}, {2, 3}},
        {{6, 7, 1}, {1}},
    };
    Make(true);
    for (const Row& row : rows) {
        // The rows share one core, so each starts again from step 1 alone.
        core->Highlight(1);
        for (int step : row.highlights)
            core->Highlight(step);
        EXPECT_EQ(Yellow(core->State()), row.yellow) << ::testing::PrintToString(row.highlights);
    }
}

TEST_F(CoreTest, BlankBridgeWithoutAutomaticProgrammingIsOnlyOpened) {
    Make(true);
    PlugBlankBridge();
    const DiagnosticState& state = Rescan();
    EXPECT_EQ(Yellow(state), std::vector<int>{2});
    EXPECT_TRUE(programmer.calls.empty());
    EXPECT_FALSE(bridge.IsOpen());
    // Nothing was written, so the serial is not used up, neither on display nor in the settings.
    EXPECT_EQ(state.serial, "0000000F");
    EXPECT_EQ(settings.ReadNextSerial(), "0000000F");
    EXPECT_FALSE(state.unplugPending);
}

TEST_F(CoreTest, BlankBridgeIsProgrammedWithTheNextSerial) {
    Make(true);
    // Must come before the rescan, because the write happens inside that tick.
    core->SetAutomatic(true);
    PlugBlankBridge();
    Rescan();
    ASSERT_EQ(programmer.calls.size(), 1u);
    EXPECT_EQ(programmer.calls[0].code, kBridgeWriteControlCode);
    // The bytes are expected to carry the serial shown before the write, 0000000F; the count moves
    // on afterwards.
    const auto buffer = BridgeBuffer(kMaker, "0000000F");
    EXPECT_EQ(programmer.calls[0].input, std::vector<std::uint8_t>(buffer.begin(), buffer.end()));
    EXPECT_FALSE(bridge.IsOpen());
    // 0000000F plus one is 00000010. It is saved at once, so a later core continues from there.
    EXPECT_EQ(core->State().serial, "00000010");
    EXPECT_EQ(settings.ReadNextSerial(), "00000010");
    // The request to unplug appears on the tick after the write.
    core->Tick();
    EXPECT_EQ(core->State().action, "Débranchez le RUX-Reader.");
}

// A refused write is made once in the tick and uses up no serial, so the next attempt can take the
// same number.
TEST_F(CoreTest, RefusedWriteKeepsTheSerial) {
    Make(true);
    core->SetAutomatic(true);
    programmer.result = -1;
    PlugBlankBridge();
    Rescan();
    EXPECT_EQ(programmer.calls.size(), 1u);
    EXPECT_EQ(core->State().serial, "0000000F");
    EXPECT_FALSE(core->State().unplugPending);
}

TEST_F(CoreTest, BlankReaderStartsItsProgrammer) {
    struct Row {
        std::optional<int> failure;
        std::vector<std::string> shown;
    };
    // A start that succeeds shows nothing; a failed one shows the program's name with the error
    // number. Step 3 turns yellow in both cases.
    const Row rows[] = {
        {std::nullopt, {}},
        {2, {"RomFlasher.exe : Erreur 2"}},
        {13, {"RomFlasher.exe : Erreur 13"}},
    };
    // Plugged once for all rows: each new core finds the reader afresh, while the starter and the
    // dialogs keep their records and are cleared by hand.
    PlugBlankReader();
    for (const Row& row : rows) {
        Make(true);
        starter.failures.clear();
        if (row.failure)
            starter.failures[kRomFlasher] = *row.failure;
        starter.started.clear();
        dialogs.shown.clear();
        Rescan();
        EXPECT_EQ(Yellow(core->State()), std::vector<int>{3});
        EXPECT_EQ(starter.started, std::vector<std::string>{kRomFlasher});
        EXPECT_EQ(dialogs.shown, row.shown);
    }
}

TEST_F(CoreTest, NothingIsProgrammedOutsideProgrammingMode) {
    Make(false);
    // Automatic is switched on so that the mode alone is what holds back the bridge write, the
    // reader's programmer and the test of the complete unit.
    core->SetAutomatic(true);
    PlugBlankBridge();
    PlugBlankReader();
    PlugProgrammed();
    Rescan();
    EXPECT_TRUE(programmer.calls.empty());
    EXPECT_TRUE(starter.started.empty());
    EXPECT_TRUE(tests.wellPorts.empty());
    EXPECT_EQ(Yellow(core->State()), std::vector<int>{1});
}

// The programmed unit is tested once; a passed card reading ejects the readers, and the
// cleanup waits for the unit to go.
TEST_F(CoreTest, ProgrammedUnitIsTestedOnceThenEjectedAndCleanedOnceUnplugged) {
    Make(true);
    // Card and key are both read by the third step, so the test is done there without waiting for
    // the bar to fill.
    tests.script = {{1, {Indicator::CardInsertion, Indicator::KeyInsertion}},
                    {2, {Indicator::CardReading}},
                    {3, {Indicator::KeyReading}}};
    store.Reserve(7);  // an unused port number for the cleanup
    PlugProgrammed();
    // This reference is read again after each tick below and shows the state of that moment.
    const DiagnosticState& state = Rescan();
    EXPECT_EQ(tests.wellPorts, std::vector<std::string>{WellPort()});
    EXPECT_EQ(state.indicators, (std::array<int, 4>{kPassed, kPassed, kPassed, kPassed}));
    EXPECT_EQ(state.action, "Test terminé.");
    EXPECT_EQ(Yellow(state), std::vector<int>{6});
    EXPECT_TRUE(tests.lastStopped);
    EXPECT_FALSE(state.firstTest);
    EXPECT_TRUE(state.ejectPending);
    // The longer of two waits is not implied here: the test sets its own pause interval, and the
    // tick that ejects puts the usual one back.
    EXPECT_EQ(state.interval, kTestPauseInterval);

    core->Tick();  // the readers are ejected
    EXPECT_EQ(state.interval, kTimerInterval);
    EXPECT_FALSE(state.ejectPending);
    EXPECT_TRUE(state.cleanupPending);
    // Ejecting shows in the tree as the reader at 1-5 losing its authorization.
    EXPECT_EQ(tree.Authorized("1-5"), "0");
    EXPECT_EQ(Yellow(state), std::vector<int>{6});

    core->Tick();  // the unit is still there
    EXPECT_TRUE(state.cleanupPending);
    EXPECT_EQ(tests.wellPorts.size(), 1u) << "tested once";
    // Port number 7 is still reserved: cleaning waits until the unit has gone.
    EXPECT_EQ(store.Reserved(7), true);

    UnplugAll();
    // Two ticks are needed, one to notice that the unit has gone and one to clean.
    core->Tick();  // the rescan sees the unit gone
    core->Tick();  // cleanup
    EXPECT_FALSE(state.cleanupPending);
    EXPECT_FALSE(store.Reserved(7));
    EXPECT_EQ(Yellow(state), std::vector<int>{1});
    // With firstTest set again, the next unit gets its own test; while it is false, the same unit
    // is not tested twice.
    EXPECT_TRUE(state.firstTest);

    PlugProgrammed();  // the next unit is tested again
    Rescan();
    EXPECT_EQ(tests.wellPorts.size(), 2u);
}

TEST_F(CoreTest, FailedCardReadingLeavesTheUnit) {
    Make(true);
    // No reading is scripted, so the test lasts until the bar is full at 100. Step 5 then stays
    // yellow, and without a passed card reading nothing is ejected.
    tests.script = {{1, {Indicator::CardInsertion}}};
    PlugProgrammed();
    const DiagnosticState& state = Rescan();
    EXPECT_EQ(state.indicators, (std::array<int, 4>{kPassed, kFailed, kFailed, kFailed}));
    EXPECT_EQ(Yellow(state), std::vector<int>{5});
    EXPECT_FALSE(state.ejectPending);
    EXPECT_EQ(state.interval, kTimerInterval);
    EXPECT_EQ(state.progress, 100);
    Rescan();
    EXPECT_EQ(tests.wellPorts.size(), 1u) << "tested once";
}

TEST_F(CoreTest, MissingReaderOrWellAsksForANewTest) {
    struct Row {
        bool reader, well;
    };
    // The hub is plugged in each row. Without a reader or a well no test is created, though the
    // empty bar and the Cancel button are shown, and firstTest stays set so that a later rescan
    // can still test the unit.
    for (const Row row : {Row{false, true}, Row{true, false}, Row{false, false}}) {
        Make(true);
        tests.wellPorts.clear();
        PlugProgrammed(row.reader, row.well);
        core->SetSerial("x");
        const DiagnosticState& state = Rescan();
        EXPECT_TRUE(tests.wellPorts.empty());
        EXPECT_TRUE(state.firstTest);
        EXPECT_EQ(state.indicators, (std::array<int, 4>{}));
        EXPECT_EQ(state.progress, 0);
        EXPECT_TRUE(state.progressVisible);
        EXPECT_TRUE(state.cancelVisible);
        UnplugAll();
    }
}

TEST_F(CoreTest, TestWithoutWellPortEndsWhenTheBarIsFull) {
    Make(false);
    // Without a well port the scripted test does not record a key reading, so Done stays false and
    // the full bar is what ends it, even after the card is read at step 3.
    tests.script = {{1, {Indicator::CardInsertion}}, {3, {Indicator::CardReading}}};
    PlugProgrammed(true, false);
    Rescan();
    const std::uint32_t start = clock.now;
    std::vector<int> progress;
    clock.onWait = [&] { progress.push_back(core->State().progress); };
    EXPECT_TRUE(core->RunTest());
    // An empty port name is how the factory is told that there is no well port.
    EXPECT_EQ(tests.wellPorts, std::vector<std::string>{""});
    // The clock moves only in waits, so this is the exact length of the test: 50 times 200 ms, or
    // 10 seconds.
    EXPECT_EQ(clock.now - start, 50u * 200u);
    EXPECT_EQ(core->State().progress, 100);
    EXPECT_EQ(core->State().indicators, (std::array<int, 4>{kPassed, kPassed, kFailed, kFailed}));
    EXPECT_FALSE(core->State().cancelVisible);
    EXPECT_FALSE(core->State().progressVisible);
    EXPECT_EQ(core->State().action, "Test terminé.");
    // The sources step every 250 ms with the time.
    ASSERT_GE(tests.lastStepTimes.size(), 2u);
    // Time advances in whole waits, so a 250 ms period is noticed at the end of the wait that
    // passes it: 300 ms after the start, then 300 ms later.
    EXPECT_EQ(tests.lastStepTimes[0], start + 300);
    EXPECT_EQ(tests.lastStepTimes[1] - tests.lastStepTimes[0], 300u);
}

TEST_F(CoreTest, CancelEndsTheTest) {
    Make(false);
    PlugProgrammed();
    Rescan();
    clock.onWait = [&] {
        // Cancelling during the fifth wait ends the loop with no sixth one, as the count below
        // shows.
        if (clock.waits == 5) {
            EXPECT_TRUE(core->State().cancelVisible);
            core->CancelTest();
        }
    };
    // True means that the test ran, not that it passed: a cancelled test returns true with all
    // four indicators failed.
    EXPECT_TRUE(core->RunTest());
    EXPECT_EQ(clock.waits, 5);
    EXPECT_EQ(core->State().indicators, (std::array<int, 4>{kFailed, kFailed, kFailed, kFailed}));
    EXPECT_TRUE(tests.lastStopped);
}

TEST_F(CoreTest, InsertionShowsTestUnderWay) {
    Make(false);
    PlugProgrammed();
    Rescan();
    tests.script = {{1, {Indicator::KeyInsertion}}};
    std::vector<std::string> actions;
    // The core can report a change without a new action text, so repeats in a row are dropped. The
    // first entry is the rescan's text, still in place when the first report comes.
    core->OnChanged = [&] {
        if (actions.empty() || actions.back() != core->State().action)
            actions.push_back(core->State().action);
    };
    core->RunTest();
    EXPECT_EQ(actions, (std::vector<std::string>{"Fin recherche des périphériques", "Test à faire",
                                                 "Test en cours ...", "Test terminé."}));
}

TEST_F(CoreTest, TestRefusedWhileAReaderProgramRuns) {
    struct Row {
        std::string process;
        std::string shown;
    };
    // The process name is matched whatever its case, and with a folder before it or an ending such
    // as .exe or -app after it.
    const Row rows[] = {
        {"Pellmoor.exe", "Pellmoor est actif sur ce poste.\nVeuillez quitter Pellmoor avant de faire le test."},
        {"PELLMOOR", "Pellmoor est actif sur ce poste.\nVeuillez quitter Pellmoor avant de faire le test."},
        {"ruxreader-app",
         "RUX-Reader est actif sur ce poste.\nVeuillez quitter RUX-Reader avant de faire le test."},
        {"/opt/zem/RuxReader", "RUX-Reader est actif sur ce poste.\nVeuillez quitter RUX-Reader avant de faire le test."},
    };
    Make(false);
    PlugProgrammed();
    for (const Row& row : rows) {
        dialogs.shown.clear();
        // The harmless process comes first, so the search has to go past it.
        starter.processes = {"bash", row.process};
        EXPECT_FALSE(core->RunTest());
        EXPECT_EQ(dialogs.shown, std::vector<std::string>{row.shown});
    }
    EXPECT_TRUE(tests.wellPorts.empty());
    // A hyphen inside the name makes it a different program, so the test runs.
    starter.processes = {"bash", "pell-moor"};
    EXPECT_TRUE(core->RunTest());
}

TEST_F(CoreTest, RescanStatuses) {
    struct Row {
        const char* name;
        std::function<void(CoreTest&)> plug;
        bool ok, notProgrammed, clean, less, more, test, eject;
    };
    // The less and more columns count the maker's programmed parts against three. A blank unit has
    // three devices but none programmed, so it is less; a programmed hub and well with a blank
    // reader make two, also less. Three give neither, and a fourth sets more while the unit
    // remains ok. The unused port number affects only the clean column.
    const Row rows[] = {
        {"nothing", [](CoreTest&) {}, false, false, false, true, false, false, false},
        {"programmed unit", [](CoreTest& t) { t.PlugProgrammed(); }, true, false, false, false, false, true, true},
        {"blank unit",
         [](CoreTest& t) {
             t.tree.AddUsbDevice("1-1", 0x0409, 0x0050);
             t.PlugBlankReader();
             t.PlugBlankBridge();
         },
         false, true, false, true, false, true, true},
        {"programmed hub and well, blank reader",
         [](CoreTest& t) {
             t.PlugProgrammed(false, true);
             t.PlugBlankReader();
         },
         false, true, false, true, false, true, true},
        {"unused port number", [](CoreTest& t) { t.store.Reserve(5); }, false, false, true, true, false, false, false},
        {"a fourth maker's component",
         [](CoreTest& t) {
             t.PlugProgrammed();
             t.tree.AddUsbDevice("2-1", kMaker, 0x0201, "ZEM", "Hub RUX-Reader");
         },
         true, false, false, false, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UnplugAll();
        // UnplugAll does not cover 2-1, and the emptied bitmap frees the port number reserved by
        // an earlier row. Without both, one row would spoil the next.
        tree.RemoveUsbDevice("2-1");
        store.bitmap = std::vector<std::uint8_t>(kPortBitmapBytes, 0);
        row.plug(*this);
        Make(false);
        const DiagnosticState& state = Rescan();
        EXPECT_EQ(state.readerOk, row.ok);
        EXPECT_EQ(state.notProgrammed, row.notProgrammed);
        EXPECT_EQ(state.cleanNeeded, row.clean);
        EXPECT_EQ(state.lessThan3, row.less);
        EXPECT_EQ(state.moreThan3, row.more);
        EXPECT_EQ(state.testEnabled, row.test);
        EXPECT_EQ(state.ejectVisible, row.eject);
        EXPECT_EQ(state.action, "Fin recherche des périphériques");
    }
}

TEST_F(CoreTest, RescanFillsTheLists) {
    store.Reserve(5);
    store.Reserve(9);
    PlugProgrammed();
    Make(false);
    const DiagnosticState& state = Rescan();
    EXPECT_EQ(state.present.size(), 3u);
    // Unused numbers are joined in one text, while a port in use is listed as its path, an equals
    // sign and its kind.
    EXPECT_EQ(state.unusedPorts, "COM5, COM9");
    EXPECT_EQ(state.presentPorts, std::vector<std::string>{WellPort() + "=" + kPortKindWell});
    EXPECT_FALSE(state.hubEnabled);
}

TEST_F(CoreTest, DeviceChangesRequestARescan) {
    Make(false);
    TDeviceChange watch(list);
    // The watch is connected before the reader is plugged, so that Check has a change to report.
    // It only raises the request; the list is filled by the next tick.
    core->Watch(watch);
    EXPECT_FALSE(core->RescanRequested());
    PlugBlankReader();
    watch.Check();
    EXPECT_TRUE(core->RescanRequested());
    core->Tick();
    EXPECT_FALSE(core->RescanRequested());
    EXPECT_EQ(core->State().present.size(), 1u);
}

TEST_F(CoreTest, HubButton) {
    struct Row {
        bool present;
        std::vector<std::string> processes;
        std::vector<std::string> shown;
        std::vector<std::string> started;
        bool enabledByTimer;
    };
    // A missing program is reported when the button is pressed, yet the timer still enables the
    // button; it is disabled only while the program runs. The process in the last row is in lower
    // case, so the match ignores case.
    const Row rows[] = {
        {false, {}, {"\"HubWriter.exe\" est absent du répertoire."}, {}, true},
        {true, {}, {}, {kHubWriter}, true},
        {true, {"hubwriter.exe"}, {"Serial ROM Writing Tool for USB2.0 Hub est déjà ouvert !"}, {}, false},
    };
    for (const Row& row : rows) {
        Make(false);
        starter.programs.clear();
        if (row.present)
            starter.programs.insert(kHubWriter);
        starter.processes = row.processes;
        starter.started.clear();
        dialogs.shown.clear();
        core->HubButton();
        EXPECT_EQ(dialogs.shown, row.shown);
        EXPECT_EQ(starter.started, row.started);
        core->HubTimer();
        EXPECT_EQ(core->State().hubEnabled, row.enabledByTimer);
    }
}

TEST_F(CoreTest, EjectPresentDevice) {
    PlugProgrammed();
    Make(false);
    Rescan();
    // Three devices make 0 to 2 the valid indexes; -1, 3 and 99 are ignored.
    for (int index : {-1, 3, 99})
        core->EjectPresent(index);
    EXPECT_NE(tree.Authorized("1-4"), "0");
    // The list follows the bus paths 1-4, 1-5 and 1-6, so index 1 is the reader. Once ejected it
    // leaves the list, and two devices remain.
    core->EjectPresent(1);
    EXPECT_EQ(tree.Authorized("1-5"), "0");
    EXPECT_TRUE(core->RescanRequested());
    EXPECT_EQ(Rescan().present.size(), 2u);
}

TEST_F(CoreTest, CleanAsksWhenConfirming) {
    store.Reserve(5);
    Make(false);
    Rescan();
    core->Clean();  // confirm is on outside programming mode: the question is declined
    EXPECT_TRUE(store.Reserved(5));
    EXPECT_EQ(dialogs.shown.size(), 1u);
    // With confirmation off, the same call frees the port number without waiting for an answer and
    // requests a rescan.
    core->SetConfirm(false);
    core->Clean();
    EXPECT_FALSE(store.Reserved(5));
    EXPECT_TRUE(core->RescanRequested());
}

}  // namespace
}  // namespace karvelon::diagnostic
