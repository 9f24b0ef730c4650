/*
 * Checks the list of running process names twice: against the live /proc, where the test must find
 * itself, and against a generated tree whose whole result is known.
 */
#include "platform/ProcessList.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/FileOps.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::platform {
namespace {

namespace fs = std::filesystem;

bool Holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(RunningProcessNames, FindsThisProcessByCommandAndExecutable) {
    const auto names = RunningProcessNames();
    const std::string executable = fs::read_symlink("/proc/self/exe").filename().string();
    EXPECT_TRUE(Holds(names, executable)) << executable;
    // Linux keeps only the first 15 characters of a command name, so a longer executable name is
    // also listed cut; a shorter one passes through substr whole.
    EXPECT_TRUE(Holds(names, executable.substr(0, 15)));
    EXPECT_FALSE(Holds(names, "pellmoor"));
}

TEST(RunningProcessNames, ReadsAGeneratedTree) {
    testing::TempFolder proc;
    proc.WriteFile("12/comm", "HubWriter.exe\n");
    proc.WriteFile("13/comm", "a-very-long-nam\n");
    // Process 13 gives two names: its 15-character command name, and the link target without its
    // folder and the " (deleted)" ending.
    fs::create_symlink("/opt/tools/a-very-long-name-indeed (deleted)", proc.File("13/exe"));
    proc.WriteFile("self/comm", "ignored\n");
    proc.WriteFile("14/comm", std::string(1000, 'x'));  // no command name: passed over
    fs::create_directories(proc.File("15"));             // ended meanwhile
    const auto names = RunningProcessNames(proc.Path());
    std::vector<std::string> sorted = names;
    // Sorted first, so the order of the listing is left open.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"HubWriter.exe", "a-very-long-nam", "a-very-long-name-indeed"}));
    EXPECT_TRUE(RunningProcessNames("/nonexistent/proc").empty());
}

}  // namespace
}  // namespace karvelon::platform
