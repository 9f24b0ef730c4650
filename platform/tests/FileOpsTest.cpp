#include "platform/FileOps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "platform/testing/TempFolder.h"

namespace karvelon::platform {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

TEST(RenameNoReplace, MovesOnlyOntoAFreeName) {
    TempFolder folder;
    folder.WriteFile("a.xml", "first");
    folder.WriteFile("B.XML", "second");
    EXPECT_FALSE(RenameNoReplace(folder.File("a.xml"), folder.File("B.XML")));
    EXPECT_FALSE(RenameNoReplace(folder.File("a.xml"), folder.File("b.xml")));  // any case
    EXPECT_EQ(folder.ReadFile("B.XML"), "second");
    EXPECT_TRUE(RenameNoReplace(folder.File("a.xml"), folder.File("c.xml")));
    EXPECT_EQ(folder.ReadFile("c.xml"), "first");
    EXPECT_FALSE(fs::exists(folder.File("a.xml")));
    EXPECT_FALSE(RenameNoReplace(folder.File("missing"), folder.File("d.xml")));
}

TEST(WriteFileAtomic, ReplacesTheFileWholeAndLeavesNoTemporary) {
    TempFolder folder;
    WriteFileAtomic(folder.File("control.xml"), "one");
    WriteFileAtomic(folder.File("control.xml"), "two");
    EXPECT_EQ(folder.ReadFile("control.xml"), "two");
    int count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path()))
        ++count;
    EXPECT_EQ(count, 1);
}

TEST(WriteFileAtomic, FailureLeavesTheOldFile) {
    TempFolder folder;
    WriteFileAtomic(folder.File("control.xml"), "kept");
    EXPECT_THROW(WriteFileAtomic(folder.File("missing/control.xml"), "x"), fs::filesystem_error);
    EXPECT_EQ(folder.ReadFile("control.xml"), "kept");
}

TEST(ReadFileBounded, RefusesLargerFiles) {
    TempFolder folder;
    folder.WriteFile("f.bin", std::string(100, 'x'));
    EXPECT_EQ(ReadFileBounded(folder.File("f.bin"), 100).size(), 100u);
    EXPECT_THROW(ReadFileBounded(folder.File("f.bin"), 99), std::runtime_error);
    EXPECT_THROW(ReadFileBounded(folder.File("none"), 99), std::runtime_error);
}

TEST(MakeFolders, MakesParentsAndAcceptsExisting) {
    TempFolder folder;
    EXPECT_TRUE(MakeFolders(folder.File("a/b/c")));
    EXPECT_TRUE(MakeFolders(folder.File("a/b/c")));
    folder.WriteFile("file", "x");
    EXPECT_FALSE(MakeFolders(folder.File("file/sub")));
}

}  // namespace
}  // namespace karvelon::platform
