// Whether a program is running, by the names of the running processes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestChild.h"
#include "shell/core/uProcessus.h"

namespace karvelon {
namespace {

namespace fs = std::filesystem;

TEST(Processus, AnEmptyListIsFalse) { EXPECT_FALSE(IsAppliActive({})); }

TEST(Processus, AChildIsFoundWhileItRunsWhateverTheCase) {
    const testing::TempFolder folder;
    // The copy gives the child process the name the test looks for.
    const std::string program = folder.File("TorvaBackUp");
    fs::copy_file(testing::TestChildProgram(), program);
    folder.WriteFile("CHILD.TXT", "sleep 20000\n");
    const std::vector<std::string> names{"autre.exe", "TORVABACKUP.EXE"};
    // Without this check, a process of that name already running would make the later results
    // meaningless.
    ASSERT_FALSE(IsAppliActive(names));

    std::string error;
    const std::unique_ptr<platform::Process> child =
        platform::Process::Start({.program = program, .arguments = {}, .workingFolder = folder.Path(), .shown = false}, &error);
    ASSERT_NE(child, nullptr) << error;
    EXPECT_TRUE(IsAppliActive(names));
    EXPECT_TRUE(IsAppliActive({"torvabackup"}));
    // The whole name must match; a running name that is only the beginning of the one asked for is
    // not enough.
    EXPECT_FALSE(IsAppliActive({"TorvaBackUp2"}));

    // The list is read again without any wait, so the process must be gone from it once Kill
    // returns.
    child->Kill(1);
    EXPECT_FALSE(IsAppliActive(names));
}

TEST(ProgrammeSurPath, NeverLooksInTheWorkingFolder) {
    testing::TempFolder temp;
    const std::filesystem::path travail = temp.File("travail");
    std::filesystem::create_directories(travail / "sous");
    // An empty PATH entry means the current folder. The first program would be found through "" or
    // ".", the second through "sous" or "./sous".
    for (const char* nom : {"travail/clavier", "travail/sous/clavier"}) {
        temp.WriteFile(nom, "#!/bin/sh\n");
        std::filesystem::permissions(temp.File(nom), std::filesystem::perms::owner_all);
    }
    const std::filesystem::path avant = std::filesystem::current_path();
    const char* pathAvant = std::getenv("PATH");
    // Copied, because setenv may invalidate the pointer from getenv.
    const std::string ancienPath = pathAvant != nullptr ? pathAvant : "";
    std::filesystem::current_path(travail);
    for (const char* path : {":/nulle-part", "/nulle-part::/ailleurs", ".", "sous", "./sous:/nulle-part"}) {
        ::setenv("PATH", path, 1);
        EXPECT_EQ(ProgrammeSurPath("clavier"), std::nullopt) << path;
    }
    ::setenv("PATH", ("/nulle-part:" + (travail / "sous").string()).c_str(), 1);
    // The same folder is accepted once PATH names it by an absolute path.
    EXPECT_EQ(ProgrammeSurPath("clavier"), travail / "sous" / "clavier");
    ::setenv("PATH", ancienPath.c_str(), 1);
    std::filesystem::current_path(avant);
}

}  // namespace
}  // namespace karvelon
