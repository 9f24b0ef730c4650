/*
 * Tests file name handling that ignores ASCII case, on real files in a temporary folder: comparing
 * two names, finding one entry in a folder and resolving a whole path. Each test builds its own
 * folder, so none depends on what another left.
 */
#include "platform/FileNames.h"

#include <gtest/gtest.h>

#include "platform/testing/TempFolder.h"

namespace karvelon::platform {
namespace {

using testing::TempFolder;

TEST(FileNames, SameNameNoCaseFoldsAsciiOnly) {
    EXPECT_TRUE(SameNameNoCase("QXMEM.DBF", "qxmem.dbf"));
    EXPECT_FALSE(SameNameNoCase("QXMEM.DBF", "QXMEM.DB"));
    EXPECT_FALSE(SameNameNoCase("\xC3\x89", "\xC3\xA9"));  // É and é are other bytes
}

TEST(FileNames, FindNoCasePrefersTheExactName) {
    TempFolder folder;
    folder.WriteFile("Infraction.REF", "a");
    folder.WriteFile("INFRACTION.REF", "b");
    EXPECT_EQ(FindNoCase(folder.Path(), "INFRACTION.REF")->filename(), "INFRACTION.REF");
    EXPECT_EQ(FindNoCase(folder.Path(), "Infraction.REF")->filename(), "Infraction.REF");
    // Neither stored name matches byte for byte, so either may come back; the test fixes only that
    // the result matches without regard to case.
    const auto any = FindNoCase(folder.Path(), "infraction.ref");
    ASSERT_TRUE(any);
    EXPECT_TRUE(SameNameNoCase(any->filename().string(), "infraction.ref"));
}

TEST(FileNames, FindNoCaseGivesNothingForMissingNamesAndFolders) {
    TempFolder folder;
    EXPECT_FALSE(FindNoCase(folder.Path(), "none.txt"));
    EXPECT_FALSE(FindNoCase(folder.File("no-folder"), "none.txt"));
}

TEST(FileNames, ResolveNoCaseKeepsTheMissingTail) {
    TempFolder folder;
    folder.WriteFile("Option7/Queue/Disk_1_metadata.ini", "x");
    EXPECT_EQ(ResolveNoCase(folder.File("OPTION7/QUEUE/DISK_1_METADATA.INI")),
              std::filesystem::path(folder.File("Option7/Queue/Disk_1_metadata.ini")));
    // Only Option7 exists, so it takes its stored spelling; NEW has no match, and from there on
    // the path stays as given.
    EXPECT_EQ(ResolveNoCase(folder.File("OPTION7/NEW/File.txt")),
              std::filesystem::path(folder.File("Option7/NEW/File.txt")));
}

}  // namespace
}  // namespace karvelon::platform
