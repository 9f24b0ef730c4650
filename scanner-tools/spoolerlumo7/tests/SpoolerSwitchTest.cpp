/*
 * Checks the port switch without a window: which command a toggle runs, which mode, label and
 * return code it leaves, and when it reports a message. The fixture's stub scripts append to a
 * log, so the tests compare what was really run with what the switch claims. Stubs have to be
 * written before the toggle that should find them. The cases cover the batch files, the service
 * command, closing, and calls that arrive while a command is still running.
 */
#include "scanner-tools/spoolerlumo7/SpoolerSwitch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scanner-tools/spoolerlumo7/tests/SpoolerFixture.h"

namespace karvelon::spooler {
namespace {

using Lines = std::vector<std::string>;

// Collects the switch's messages next to the fixture's run log. The fixture's destructor restores
// the search path, so a test may change PATH freely.
class SpoolerSwitch : public SpoolerFixture {
protected:
    // The hook captures this fixture, so the messages of every switch made here land in the same
    // messages_.
    TSpoolerSwitch Switch() {
        SpoolerHooks hooks;
        hooks.message = [this](const std::string& text) { messages_.push_back(text); };
        return TSpoolerSwitch(program_.Path(), hooks);
    }
    Lines messages_;
};

TEST_F(SpoolerSwitch, TheBatchFilesBesideTheProgramTakeTurns) {
    Batches();
    TSpoolerSwitch spooler = Switch();
    struct Step {
        Mode mode;
        const char* label;
        Lines runs;
    };
    // Runs is cumulative: the log is not cleared between steps, so each row lists the whole
    // history up to that toggle.
    const Step steps[] = {
        {Mode::Scanner, "LUMO7 activé", {"stop "}},
        {Mode::Printer, "Imprimante activée", {"stop ", "start "}},
        {Mode::Scanner, "LUMO7 activé", {"stop ", "start ", "stop "}},
    };
    for (const Step& step : steps) {
        spooler.ToggleBatch();
        EXPECT_EQ(spooler.CurrentMode(), step.mode);
        EXPECT_EQ(spooler.CommandLine(), step.label);
        EXPECT_EQ(spooler.ReturnCode(), "0");
        EXPECT_EQ(Runs(), step.runs);
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(SpoolerSwitch, ResultsOfTheBatchFiles) {
    struct Case {
        const char* name;  // the stop file written, "" for none
        int exitCode;
        bool executable;
        const char* returnCode;
        Lines messages;
    };
    // The rows cover a failing stop file, a name in other letter case, no file at all and a file
    // without execute permission. Only the missing file yields a message; the others report
    // through the return code alone.
    const Case cases[] = {
        {"spoolstop.bat", 5, true, "5", {}},
        {"SPOOLSTOP.BAT", 0, true, "0", {}},
        {"", 0, true, "2", {"Commande spoolstop.bat   non exécutée !!"}},
        {"spoolstop.bat", 0, false, "13", {}},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps the previous row's stop file from being found, above
        // all in the row that expects none.
        testing::TempFolder folder;
        if (*c.name) {
            const std::string file = Stub(folder, c.name, "stop", c.exitCode);
            if (!c.executable)
                ::chmod(file.c_str(), 0644);
        }
        messages_.clear();
        SpoolerHooks hooks;
        hooks.message = [this](const std::string& text) { messages_.push_back(text); };
        TSpoolerSwitch spooler(folder.Path(), hooks);
        spooler.ToggleBatch();
        EXPECT_EQ(spooler.ReturnCode(), c.returnCode) << c.name;
        EXPECT_EQ(spooler.CurrentMode(), Mode::Scanner) << "the mode flips whatever the result";
        EXPECT_EQ(spooler.CommandLine(), "LUMO7 activé");
        EXPECT_EQ(messages_, c.messages) << c.name;
    }
}

TEST_F(SpoolerSwitch, OnlyTheProgramsFolderIsSearchedForTheBatchFiles) {
    // The stub sits in a folder on the search path while the program folder stays empty. An
    // ordinary path lookup would find and run it, which the empty log rules out.
    Stub(bin_, "spoolstop.bat", "stop on the search path");
    TSpoolerSwitch spooler = Switch();
    spooler.ToggleBatch();
    EXPECT_EQ(spooler.ReturnCode(), "2");
    EXPECT_TRUE(Runs().empty());
}

TEST_F(SpoolerSwitch, ClosingRunsTheStartFileFromEitherMode) {
    Batches();
    // A new switch starts in printer mode, so the first round closes from there and the second
    // after one toggle. In the second round the toggle logs "stop " last, so the final "start "
    // must come from Closing.
    for (bool fromScanner : {false, true}) {
        TSpoolerSwitch spooler = Switch();
        if (fromScanner)
            spooler.ToggleBatch();
        spooler.Closing();
        EXPECT_EQ(spooler.CurrentMode(), Mode::Printer);
        EXPECT_EQ(Runs().back(), "start ");
    }
}

TEST_F(SpoolerSwitch, TheServiceCommandStopsAndStartsThePrintScheduler) {
    // A nonzero exit code shows that the service command's result is passed on and that the mode
    // flips even so.
    Systemctl(4);
    TSpoolerSwitch spooler = Switch();
    spooler.ToggleService();
    EXPECT_EQ(spooler.CurrentMode(), Mode::Scanner);
    EXPECT_EQ(spooler.CommandLine(), "systemctl stop cups");
    EXPECT_EQ(spooler.ReturnCode(), "4");
    spooler.ToggleService();
    EXPECT_EQ(spooler.CurrentMode(), Mode::Printer);
    EXPECT_EQ(spooler.CommandLine(), "systemctl start cups");
    EXPECT_EQ(Runs(), (Lines{"systemctl stop cups", "systemctl start cups"}));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(SpoolerSwitch, AServiceCommandNotOnTheSearchPathIsReported) {
    ::setenv("PATH", ("relative:" + program_.Path()).c_str(), 1);
    TSpoolerSwitch spooler = Switch();
    // This toggle finds no batch file but still flips to scanner mode, so the service toggle that
    // follows asks for start.
    spooler.ToggleBatch();
    spooler.ToggleService();
    EXPECT_EQ(spooler.ReturnCode(), "2");
    EXPECT_EQ(spooler.CommandLine(), "systemctl start cups");
    // messages_ also holds the batch file's message from the first toggle, so only the last entry
    // is compared.
    EXPECT_EQ(messages_.back(), "Commande systemctl  start cups non exécutée !!");
    EXPECT_EQ(spooler.CurrentMode(), Mode::Printer);
}

TEST_F(SpoolerSwitch, TogglesAskedWhileACommandRunsAreIgnored) {
    Batches();
    SpoolerHooks hooks;
    TSpoolerSwitch* self = nullptr;
    int pumps = 0;
    // The pump hook runs while the command is under way and calls back into the same switch. If
    // one of these calls got through, there would be a second line in the run log or another final
    // mode.
    hooks.pump = [&] {
        ++pumps;
        EXPECT_TRUE(self->Busy());
        self->ToggleBatch();
        self->ToggleService();
        self->Closing();
    };
    TSpoolerSwitch spooler(program_.Path(), hooks);
    // The hook needs the switch's address, which exists only after construction; it must be set
    // before the first toggle pumps.
    self = &spooler;
    spooler.ToggleBatch();
    // Without at least one pump the nested calls would never have been tried and the checks below
    // would prove nothing.
    EXPECT_GE(pumps, 1);
    EXPECT_FALSE(spooler.Busy());
    EXPECT_EQ(Runs(), Lines{"stop "});
    EXPECT_EQ(spooler.CurrentMode(), Mode::Scanner);
}

}  // namespace
}  // namespace karvelon::spooler
