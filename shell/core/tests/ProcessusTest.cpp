// Whether a program is running, by the names of the running processes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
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
    const std::string program = folder.File("TorvaBackUp");
    fs::copy_file(testing::TestChildProgram(), program);
    folder.WriteFile("CHILD.TXT", "sleep 20000\n");
    const std::vector<std::string> names{"autre.exe", "TORVABACKUP.EXE"};
    ASSERT_FALSE(IsAppliActive(names));

    std::string error;
    const std::unique_ptr<platform::Process> child =
        platform::Process::Start({.program = program, .arguments = {}, .workingFolder = folder.Path(), .shown = false}, &error);
    ASSERT_NE(child, nullptr) << error;
    EXPECT_TRUE(IsAppliActive(names));
    EXPECT_TRUE(IsAppliActive({"torvabackup"}));
    EXPECT_FALSE(IsAppliActive({"TorvaBackUp2"}));

    child->Kill(1);
    EXPECT_FALSE(IsAppliActive(names));
}

}  // namespace
}  // namespace karvelon
