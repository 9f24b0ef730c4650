/*
 * Checks a RemoteDevice that serves a local folder as the file system and registry of a device.
 * Paths may use either separator and any letter case; Resolve maps them to real paths below the
 * root or to nothing. Listing, reading, writing, deleting and registry look-up are each tried with
 * good paths and with paths that lead out through links. The fixture puts an outside folder next
 * to the device root, so a test can prove that its file stayed untouched.
 */
#include "platform/RemoteDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/TempFolder.h"

namespace karvelon::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::vector<std::string> Names(const std::vector<RemoteFindData>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.Name);
    return names;
}

// A device root beside an outside folder, with links from the device to the outside.
class RemoteDeviceTest : public ::testing::Test {
protected:
    // The device is given its root before the folder exists; the WriteFile calls below create it.
    // The root is therefore not needed until the device is used.
    RemoteDeviceTest() : device(base.File("device")) {
        base.WriteFile("outside/secret.txt", "secret");
        base.WriteFile("device/Program Files/App/Controle/2403151045/CONTROLE.XML", "<x/>");
        base.WriteFile("device/Program Files/App/Controle/2403151045/C_DRIVER.DDD", "card");
        fs::create_directory(base.File("device/Program Files/App/Controle/2403161200"));
        // One link to a folder and one to a file, both leading out of the root, so each operation
        // can be tried on a link itself and on a path through one.
        fs::create_directory_symlink(base.File("outside"), base.File("device/LinkOut"));
        fs::create_symlink(base.File("outside/secret.txt"), base.File("device/secret.lnk"));
    }

    // Must stay before device: members are built in this order, and device takes its root path
    // from base.
    TempFolder base;
    RemoteDevice device;
};

TEST_F(RemoteDeviceTest, ResolvesPartsWithoutRegardToCaseAndKeepsTheMissingTail) {
    // The result carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(device.Resolve("\\PROGRAM FILES\\app\\controle"),
              fs::path(base.File("device/Program Files/App/Controle")));
    // "New" does not exist, so from there on the caller's spelling is kept. WriteFile can name a
    // new file this way.
    EXPECT_EQ(device.Resolve("/program files/App/New/file.txt"),
              fs::path(base.File("device/Program Files/App/New/file.txt")));
    EXPECT_EQ(device.Resolve(""), fs::path(base.File("device")));
}

TEST_F(RemoteDeviceTest, PathsThatCouldLeaveTheRootNameNothing) {
    // Refused are "." and ".." parts, links at the end or on the way, a path one character over
    // the limit, and an embedded null character. The last string needs its explicit length 3, or
    // it would stop at "a".
    const std::string unsafe[] = {
        "..",
        "\\..\\outside\\secret.txt",
        "Program Files\\..\\..\\outside",
        "\\.\\Program Files",
        "LinkOut\\secret.txt",
        "\\secret.lnk",
        "LinkOut",
        std::string(kMaxDevicePath + 1, 'a'),
        std::string("a\0b", 3),
    };
    for (const std::string& path : unsafe) EXPECT_FALSE(device.Resolve(path)) << path;
}

TEST_F(RemoteDeviceTest, ADeviceWithoutRootHasNothing) {
    // An empty root and a root folder that does not exist must behave alike: each call answers
    // with nothing.
    for (const RemoteDevice& absent : {RemoteDevice(""), RemoteDevice(base.File("none"))}) {
        EXPECT_FALSE(absent.Start());
        EXPECT_TRUE(absent.FindFiles("\\").empty());
        EXPECT_FALSE(absent.OpenRegistryKey("Software\\Apps\\App"));
    }
    EXPECT_FALSE(RemoteDevice("").Resolve("x"));
    EXPECT_TRUE(device.Start());
}

TEST_F(RemoteDeviceTest, ListsFilesAndFoldersButNoLinks) {
    // On Linux a backslash is an ordinary character in a file name, but here it separates parts,
    // so no device path could name this file. It is left out of the listing, as are the two links.
    base.WriteFile("device/a back\\slash", "x");
    const auto root = device.FindFiles("\\");
    EXPECT_EQ(Names(root), (std::vector<std::string>{"Program Files"}));
    EXPECT_EQ(root[0].Attributes, kRemoteAttrDirectory);

    const auto control = device.FindFiles("\\program files\\app\\controle\\2403151045");
    // The order is part of the check: by byte value "O" (0x4F) comes before "_" (0x5F).
    ASSERT_EQ(Names(control), (std::vector<std::string>{"CONTROLE.XML", "C_DRIVER.DDD"}));
    EXPECT_EQ(control[1].Attributes, kRemoteAttrNormal);
    EXPECT_EQ(control[1].Size, 4u);
}

TEST_F(RemoteDeviceTest, ListingsOfWhatIsNoFolderAreEmpty) {
    // A missing name, a link, a file and a refused path all give an empty list, so a caller cannot
    // tell them from an empty folder.
    EXPECT_TRUE(device.FindFiles("\\None").empty());
    EXPECT_TRUE(device.FindFiles("\\LinkOut").empty());
    EXPECT_TRUE(device.FindFiles("Program Files\\App\\Controle\\2403151045\\CONTROLE.XML").empty());
    EXPECT_TRUE(device.FindFiles("..").empty());
}

TEST_F(RemoteDeviceTest, ReadsWholeFilesWithinTheirBound) {
    const std::string file = "\\program files\\app\\controle\\2403151045\\c_driver.ddd";
    EXPECT_EQ(device.ReadFile(file, 100), "card");
    // The file has four bytes. A bound of 3 gives no value at all rather than the first three
    // bytes.
    EXPECT_FALSE(device.ReadFile(file, 3));
    EXPECT_FALSE(device.ReadFile("\\program files\\app\\controle\\2403151045\\none", 100));
    EXPECT_FALSE(device.ReadFile("\\program files", 100));
    EXPECT_FALSE(device.ReadFile("\\secret.lnk", 100));
}

TEST_F(RemoteDeviceTest, WritesCreateOrReplaceWholeFiles) {
    const std::string folder = "\\Program Files\\App\\Controle\\2403151045\\";
    // The lower-case name has to replace the existing CONTROLE.XML; a second file beside it would
    // leave the old content for the next check to find.
    EXPECT_TRUE(device.WriteFile(folder + "controle.xml", "<y/>"));
    EXPECT_EQ(base.ReadFile("device/Program Files/App/Controle/2403151045/CONTROLE.XML"), "<y/>");
    EXPECT_TRUE(device.WriteFile(folder + "New.txt", "new"));
    EXPECT_EQ(base.ReadFile("device/Program Files/App/Controle/2403151045/New.txt"), "new");

    // Missing parent folders are not created, and a folder, the root and links are no targets. The
    // last check shows that nothing was written through a link.
    EXPECT_FALSE(device.WriteFile("\\None\\file.txt", "x"));
    EXPECT_FALSE(device.WriteFile("\\Program Files", "x"));
    EXPECT_FALSE(device.WriteFile("", "x"));
    EXPECT_FALSE(device.WriteFile("\\secret.lnk", "x"));
    EXPECT_FALSE(device.WriteFile("\\LinkOut\\secret.txt", "x"));
    EXPECT_EQ(base.ReadFile("outside/secret.txt"), "secret");
}

TEST_F(RemoteDeviceTest, DeletesFilesAndEmptyFoldersOnly) {
    const std::string control = "\\Program Files\\App\\Controle\\2403151045";
    // The order matters: the folder can go only after both of its files, and deleting the same
    // file twice fails the second time.
    EXPECT_FALSE(device.DeleteFile(control));
    EXPECT_FALSE(device.RemoveDirectory(control));  // not empty
    EXPECT_TRUE(device.DeleteFile(control + "\\CONTROLE.XML"));
    EXPECT_FALSE(device.DeleteFile(control + "\\CONTROLE.XML"));
    EXPECT_TRUE(device.DeleteFile(control + "\\C_DRIVER.DDD"));
    EXPECT_TRUE(device.RemoveDirectory(control));
    EXPECT_FALSE(fs::exists(base.File("device/Program Files/App/Controle/2403151045")));

    // Both spellings of the root are refused, even though deleting elsewhere works.
    EXPECT_FALSE(device.RemoveDirectory(""));
    EXPECT_FALSE(device.RemoveDirectory("\\"));
    EXPECT_FALSE(device.DeleteFile("\\secret.lnk"));
    EXPECT_FALSE(device.DeleteFile("\\LinkOut\\secret.txt"));
    EXPECT_FALSE(device.RemoveDirectory("\\LinkOut"));
    EXPECT_TRUE(fs::exists(base.File("device")));
    // is_symlink looks at the link itself, whereas exists would follow it and say nothing about
    // the link.
    EXPECT_TRUE(fs::is_symlink(base.File("device/secret.lnk")));
    EXPECT_EQ(base.ReadFile("outside/secret.txt"), "secret");
}

TEST_F(RemoteDeviceTest, RegistryKeysAreFoundWithoutRegardToCaseOrSeparators) {
    // The second section is written in capitals with outer backslashes and is asked for in small
    // letters with slashes. Both must come down to the same key.
    base.WriteFile("device/registry.ini",
                   "[Software\\Apps\\First]\n"
                   "Other=1\n"
                   "[\\SOFTWARE\\Apps\\Second\\]\n"
                   "InstallDir=\\Program Files\\App\n");
    const auto second = device.OpenRegistryKey("Software/apps/second");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->QueryValue("installdir"), "\\Program Files\\App");
    const auto first = device.OpenRegistryKey("\\Software\\Apps\\First");
    ASSERT_TRUE(first);
    // InstallDir stands only in the second section; a key must not show values of another one.
    EXPECT_FALSE(first->QueryValue("InstallDir"));
    // A mere prefix of existing keys does not count as a key.
    EXPECT_FALSE(device.OpenRegistryKey("Software\\Apps"));
    EXPECT_FALSE(device.OpenRegistryKey(""));
}

TEST_F(RemoteDeviceTest, ARegistryFileThatIsALinkIsNotRead) {
    // The outside file does contain the key asked for, so opening it would succeed if the link
    // were followed.
    base.WriteFile("outside/registry.ini", "[Software\\Apps\\App]\nInstallDir=\\\n");
    fs::create_symlink(base.File("outside/registry.ini"), base.File("device/REGISTRY.INI"));
    EXPECT_FALSE(device.OpenRegistryKey("Software\\Apps\\App"));
}

}  // namespace
}  // namespace karvelon::platform
