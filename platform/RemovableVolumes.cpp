/*
 * Finds the mounted volumes of removable drives by joining two kernel sources: the mount table
 * gives each mount with its device numbers, and sysfs tells whether that device is removable.
 * ListRemovableVolumes reads the table up to a size limit, ParseMountInfo turns its lines into
 * volumes, and IsRemovableBlockDevice is asked about those with a block device. No state is kept
 * between calls.
 */
#include "platform/RemovableVolumes.h"

#include <cstddef>
#include <exception>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/FileOps.h"

namespace karvelon::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxMountInfoBytes = 4 * 1024 * 1024;

// Splitting at blanks works because the kernel writes a blank inside a field as an escape.
// Decoding therefore has to come after the split.
std::vector<std::string> SplitBlanks(std::string_view line) {
    std::vector<std::string> fields;
    std::istringstream in{std::string(line)};
    std::string field;
    while (in >> field)
        fields.push_back(field);
    return fields;
}

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// "\040" and the like back to the character they stand for.
std::string DecodeOctalEscapes(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size() && IsOctalDigit(text[i + 1]) &&
            IsOctalDigit(text[i + 2]) && IsOctalDigit(text[i + 3])) {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash without three octal
            // digits after it is copied as it stands.
            const int value = (text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0');
            result += static_cast<char>(value & 0xFF);
            i += 3;
        } else {
            result += text[i];
        }
    }
    return result;
}

// The used count refuses trailing text such as "8x:1"; stoul throws on an empty or too large
// number. On false, major may already have been changed, so the caller must drop both.
bool ParseDeviceNumbers(const std::string& text, unsigned& major, unsigned& minor) {
    const auto colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    try {
        std::size_t used = 0;
        major = static_cast<unsigned>(std::stoul(text.substr(0, colon), &used));
        if (used != colon)
            return false;
        const std::string rest = text.substr(colon + 1);
        minor = static_cast<unsigned>(std::stoul(rest, &used));
        return used == rest.size();
    } catch (const std::exception&) {
        return false;
    }
}

// id parent major:minor root mountPoint options [optional fields] - fsType source superOptions
bool ParseMountLine(std::string_view line, MountedVolume& volume) {
    const auto fields = SplitBlanks(line);
    // Six fixed fields, the dash, the type and the source make nine; superOptions isn't needed.
    if (fields.size() < 9 || !ParseDeviceNumbers(fields[2], volume.major, volume.minor))
        return false;
    // The number of optional fields varies, so the dash is searched for. With one such field it
    // stands at index 7, the type at 8 and the source at 9.
    std::size_t dash = 6;
    while (dash < fields.size() && fields[dash] != "-")
        ++dash;
    if (dash + 2 >= fields.size())
        return false;
    volume.mountPoint = DecodeOctalEscapes(fields[4]);
    volume.fsType = fields[dash + 1];
    volume.source = DecodeOctalEscapes(fields[dash + 2]);
    return true;
}

bool ReadsOne(const fs::path& file) {
    std::ifstream in(file);
    char c = 0;
    return in.get(c) && c == '1';
}

}  // namespace

std::vector<MountedVolume> ParseMountInfo(std::string_view text) {
    std::vector<MountedVolume> volumes;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // Without a final newline end is npos and substr takes the rest, so the last line is
        // parsed too.
        const std::string_view line = text.substr(0, end);
        MountedVolume volume;
        if (ParseMountLine(line, volume))
            volumes.push_back(std::move(volume));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return volumes;
}

bool IsRemovableBlockDevice(unsigned major, unsigned minor, const fs::path& sysRoot) {
    std::error_code error;
    // The entry under dev/block is a link into the device tree. It is resolved first so that
    // parent_path below leads to the disk and not to dev/block.
    const fs::path device = fs::canonical(
        sysRoot / "dev" / "block" / (std::to_string(major) + ":" + std::to_string(minor)), error);
    if (error)
        return false;
    if (fs::exists(device / "removable", error))
        return ReadsOne(device / "removable");
    // A partition has no removable file of its own; its disk is the folder above, as sdb is for
    // sdb/sdb1.
    if (fs::exists(device / "partition", error))
        return ReadsOne(device.parent_path() / "removable");
    return false;
}

std::vector<MountedVolume> ListRemovableVolumes() {
    std::string text;
    try {
        text = ReadFileBounded("/proc/self/mountinfo", kMaxMountInfoBytes);
    } catch (const std::exception&) {
        return {};
    }
    std::vector<MountedVolume> removable;
    for (auto& volume : ParseMountInfo(text)) {
        // Major 0 is what the kernel gives mounts without a block device of their own, such as
        // proc or tmpfs.
        if (volume.major != 0 && IsRemovableBlockDevice(volume.major, volume.minor))
            removable.push_back(std::move(volume));
    }
    return removable;
}

}  // namespace karvelon::platform
