/*
 * Checks FolderPrograms against real temporary folders, where copies of the test child program
 * stand in for outside programs, and checks how DiagnosticCore reacts to what it finds. A started
 * stub leaves a record of its arguments in its folder, and the tests poll for that record to know
 * that it really ran. Two tests use FolderPrograms alone; the other two hand it to a core built on
 * the CoreBench parts and look at the core's state or its dialogs.
 */
#include "diagnostic/FolderPrograms.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "diagnostic/tests/CoreBench.h"
#include "platform/Process.h"
#include "platform/testing/TestChild.h"

namespace karvelon::diagnostic {
namespace {

namespace fs = std::filesystem;

// The test child under another name in folder: a stub of an outside program.
fs::path PlaceStub(const std::string& folder, const std::string& name) {
    const fs::path stub = fs::path(folder) / name;
    fs::copy_file(testing::TestChildProgram(), stub, fs::copy_options::overwrite_existing);
    // Replaces the copied mode, so the stub can be executed whatever the source file allowed.
    fs::permissions(stub, fs::perms::owner_all);
    return stub;
}

// The started stub has recorded its arguments; a loaded machine may take seconds to run it.
bool WaitForArguments(const std::string& folder) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!testing::ChildArguments(folder) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Asked once more, because the loop ends alike for a found record and for a passed limit.
    return testing::ChildArguments(folder).has_value();
}

TEST(FolderPrograms, FindsProgramsInAnyCase) {
    testing::TempFolder folder;
    PlaceStub(folder.Path(), "romflasher.EXE");
    // A directory bearing a program's exact name, which a check of names alone would accept.
    fs::create_directory(fs::path(folder.Path()) / "HubWriter.exe");
    FolderPrograms programs(folder.Path());
    EXPECT_TRUE(programs.Exists(kRomFlasher));
    EXPECT_FALSE(programs.Exists(kHubWriter)) << "a folder is no program";
    EXPECT_FALSE(programs.Exists(kCellScribe));
}

TEST(FolderPrograms, StartsWithoutArgumentsInTheFolder) {
    testing::TempFolder folder;
    PlaceStub(folder.Path(), "RomFlasher.exe");
    FolderPrograms programs(folder.Path());
    EXPECT_EQ(programs.Start("ROMFLASHER.EXE"), std::nullopt);
    ASSERT_TRUE(WaitForArguments(folder.Path()));
    // An empty record differs from a missing one: the stub ran and got no arguments.
    EXPECT_TRUE(testing::ChildArguments(folder.Path())->empty());
    // No stub has this name, so the start yields a value where the successful one gave nullopt.
    EXPECT_EQ(programs.Start(kHubWriter), std::optional<int>(2));
}

TEST(FolderPrograms, ProgrammingModeNeedsAllThreePrograms) {
    CoreBench bench;
    FolderPrograms programs(bench.folder.Path());
    // Builds a new core at each call, so the second answer can't come from what an earlier core
    // saw in the folder.
    const auto programming = [&] {
        DiagnosticCore core(DiagnosticLinks{bench.devices, bench.bridge, bench.settings, bench.cleanup,
                                            bench.dialogs, programs, bench.clock, bench.tests, {}, {}});
        return core.State().programming;
    };
    PlaceStub(bench.folder.Path(), kHubWriter);
    PlaceStub(bench.folder.Path(), kRomFlasher);
    EXPECT_FALSE(programming());
    PlaceStub(bench.folder.Path(), "cellscribe.exe");
    EXPECT_TRUE(programming());
}

// A running stub whose name holds "pellmoor" or "ruxreader" refuses the test.
TEST(FolderPrograms, RunningReaderProgramRefusesTheTest) {
    struct Row {
        const char* stub;
        const char* first;
    };
    for (const Row row : {Row{"pellmoor_stub", "Pellmoor est actif sur ce poste."},
                          Row{"RuxReaderStub", "RUX-Reader est actif sur ce poste."}}) {
        CoreBench bench;
        bench.PlugProgrammed();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the child starts.
        std::ofstream(fs::path(bench.folder.Path()) / "CHILD.TXT") << "sleep 20000\n";
        platform::ProcessStart start;
        start.program = PlaceStub(bench.folder.Path(), row.stub);
        start.workingFolder = bench.folder.Path();
        const auto stub = platform::Process::Start(start);
        ASSERT_NE(stub, nullptr);
        // The stub must be running before RunTest is called, or there would be nothing to refuse.
        ASSERT_TRUE(WaitForArguments(bench.folder.Path()));
        FolderPrograms programs(bench.folder.Path());
        DiagnosticCore core(DiagnosticLinks{bench.devices, bench.bridge, bench.settings, bench.cleanup, bench.dialogs,
                                            programs, bench.clock, bench.tests, {}, {}});
        EXPECT_FALSE(core.RunTest());
        ASSERT_EQ(bench.dialogs.shown.size(), 1u);
        // Compares the first line only; without a line break, find gives npos and substr keeps the
        // whole text.
        EXPECT_EQ(bench.dialogs.shown[0].substr(0, bench.dialogs.shown[0].find('\n')), row.first);
        EXPECT_TRUE(bench.tests.wellPorts.empty());
        stub->Kill(1);
    }
}

}  // namespace
}  // namespace karvelon::diagnostic
