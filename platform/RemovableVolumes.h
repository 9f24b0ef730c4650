#pragma once
// The mounted volumes of removable drives (USB keys, memory cards), as the kernel lists them.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace karvelon::platform {

struct MountedVolume {
    std::string mountPoint;  // where its files are seen
    std::string source;      // the mounted device, such as /dev/sdb1
    std::string fsType;      // vfat, exfat, ntfs3, ...
    unsigned major = 0;      // device numbers of the mounted block device
    unsigned minor = 0;
};

// Every mount of a mountinfo text (the format of /proc/self/mountinfo), in its order. Malformed
// lines are skipped; octal escapes of the mount point (\040 for a blank) are decoded.
std::vector<MountedVolume> ParseMountInfo(std::string_view text);

// True when the block device major:minor, or the disk it is a partition of, is flagged removable
// in the sysfs tree under sysRoot.
bool IsRemovableBlockDevice(unsigned major, unsigned minor,
                            const std::filesystem::path& sysRoot = "/sys");

// The volumes of this process's mount table whose device is removable (nothing when the table
// can't be read).
std::vector<MountedVolume> ListRemovableVolumes();

}  // namespace karvelon::platform
