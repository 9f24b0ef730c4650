/*
 * Checks how mounted volumes are read and which of them count as removable. ParseMountInfo is fed
 * text in the format of Linux mountinfo, and IsRemovableBlockDevice is pointed at a made-up sysfs
 * tree through its root argument. ListRemovableVolumes runs on the real machine, so only a general
 * property of its result is checked.
 */
#include "platform/RemovableVolumes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/TempFolder.h"

namespace karvelon::platform {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

TEST(MountInfo, MountsWithTheirDeviceAndFileSystem) {
    // The optional fields before the lone "-" number one, two and none here, so the file system
    // type must be found from the dash and not by a fixed position. "\040" is a space in octal.
    // The malformed line is skipped without losing the one after it.
    const std::string text =
        "22 1 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
        "40 28 8:17 / /media/agent/CLE\\040USB rw,nosuid,nodev shared:300 master:1 - vfat "
        "/dev/sdb1 rw,uid=1000\n"
        "malformed line\n"
        "41 28 259:3 / /home rw - ext4 /dev/nvme0n1p3 rw";
    const auto volumes = ParseMountInfo(text);
    ASSERT_EQ(volumes.size(), 3u);
    EXPECT_EQ(volumes[0].mountPoint, "/proc");
    EXPECT_EQ(volumes[1].mountPoint, "/media/agent/CLE USB");
    EXPECT_EQ(volumes[1].source, "/dev/sdb1");
    EXPECT_EQ(volumes[1].fsType, "vfat");
    EXPECT_EQ(volumes[1].major, 8u);
    EXPECT_EQ(volumes[1].minor, 17u);
    EXPECT_EQ(volumes[2].mountPoint, "/home");
    EXPECT_EQ(volumes[2].major, 259u);
    EXPECT_TRUE(ParseMountInfo("").empty());
    // Device numbers that are not numeric, and a line without the dash, yield no volume.
    EXPECT_TRUE(ParseMountInfo("1 2 x:y / /a rw - vfat /dev/x rw").empty());
    EXPECT_TRUE(ParseMountInfo("1 2 8:1 / /a rw shared:1").empty());
}

// A sysfs tree: a removable disk sdb with partition sdb1, a fixed disk sda with partition sda1.
class FakeSysfs {
public:
    // Only the disks carry a removable file; for a partition the answer has to come from the
    // folder above it.
    FakeSysfs() {
        Disk("sdb", "1");
        Partition("sdb", "sdb1", "8:17");
        Link("sdb", "8:16");
        Disk("sda", "0");
        Partition("sda", "sda1", "8:1");
    }
    fs::path Root() const { return folder.Path(); }

private:
    void Disk(const std::string& disk, const std::string& removable) {
        folder.WriteFile("devices/pci/block/" + disk + "/removable", removable + "\n");
    }
    void Partition(const std::string& disk, const std::string& part, const std::string& numbers) {
        folder.WriteFile("devices/pci/block/" + disk + "/" + part + "/partition", "1\n");
        Link(disk + "/" + part, numbers);
    }
    void Link(const std::string& device, const std::string& numbers) {
        fs::create_directories(folder.File("dev/block"));
        // The target is relative to dev/block, so two steps up reach the root of the tree, as in
        // the real sysfs.
        fs::create_directory_symlink("../../devices/pci/block/" + device,
                                     folder.File("dev/block/" + numbers));
    }

    TempFolder folder;
};

TEST(RemovableVolumes, APartitionIsRemovableWhenItsDiskIs) {
    const FakeSysfs sys;
    // 8:17 leads to sdb/sdb1, whose disk says 1, and 8:16 to sdb itself. 8:1 lies on sda, which
    // says 0, and 8:99 has no link, which counts as not removable.
    EXPECT_TRUE(IsRemovableBlockDevice(8, 17, sys.Root()));
    EXPECT_TRUE(IsRemovableBlockDevice(8, 16, sys.Root()));
    EXPECT_FALSE(IsRemovableBlockDevice(8, 1, sys.Root()));
    EXPECT_FALSE(IsRemovableBlockDevice(8, 99, sys.Root()));
}

TEST(RemovableVolumes, ListingTheMachinesOwnNeverFails) {
    for (const auto& volume : ListRemovableVolumes()) EXPECT_FALSE(volume.mountPoint.empty());
}

}  // namespace
}  // namespace karvelon::platform
