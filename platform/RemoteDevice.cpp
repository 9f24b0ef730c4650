/*
 * Carries out file, listing and registry requests on a folder that stands for a device. File and
 * folder methods send their path through Resolve, then check the type of what it names without
 * following a link, and only then touch it. The object holds nothing but the root path, so calls
 * don't depend on each other and Start needn't come first. OpenRegistryKey reads and parses the
 * registry file anew at each call. What is absent, refused or unreadable comes back as an empty
 * result or false.
 */
#include "platform/RemoteDevice.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "platform/FatAttributes.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "platform/SettingsStore.h"

namespace karvelon::platform {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxRegistryBytes = 1024 * 1024;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The parts of a device path; nothing when one of them could step out of its folder.
std::optional<std::vector<std::string>> SplitDevicePath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    // Runs one step past the last character so that the end of the text closes the last part as a
    // separator would. "\Program Files\\My App" gives "Program Files" and "My App": the empty
    // parts are dropped.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i])) {
            part += path[i];
            continue;
        }
        // One such part refuses the whole path. A zero byte is refused because system calls would
        // take the name as ending there.
        if (part == "." || part == ".." || part.find('\0') != std::string::npos) return std::nullopt;
        if (!part.empty()) parts.push_back(part);
        part.clear();
    }
    return parts;
}

// Reports a link as a link, not as its target. A failure gives a status that is neither file nor
// folder, so the callers' type tests turn it down without looking at an error.
fs::file_status StatusNoFollow(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error);
}

std::uint32_t EntryAttributes(const fs::path& path, bool folder) {
    // The mask keeps other bits of the file system out; the directory bit comes from folder alone.
    // A read-only hidden file gives 0x03, a plain file 0x80 and a plain folder 0x10.
    constexpr std::uint32_t kept =
        kRemoteAttrReadOnly | kRemoteAttrHidden | kRemoteAttrSystem | kRemoteAttrArchive;
    const std::uint32_t fat = GetFatAttributes(path).value_or(0) & kept;
    if (folder) return kRemoteAttrDirectory | fat;
    return fat != 0 ? fat : kRemoteAttrNormal;
}

// The listed form of one folder entry; nothing for what a listing leaves out.
std::optional<RemoteFindData> ListedEntry(const fs::directory_entry& entry) {
    RemoteFindData data;
    data.Name = entry.path().filename().string();
    // Such a name could never be asked for again, as SplitDevicePath would cut it at the
    // backslash.
    if (data.Name.find('\\') != std::string::npos) return std::nullopt;
    const fs::file_status status = StatusNoFollow(entry.path());
    const bool folder = fs::is_directory(status);
    if (!folder && !fs::is_regular_file(status)) return std::nullopt;
    data.Attributes = EntryAttributes(entry.path(), folder);
    if (!folder) {
        std::error_code error;
        const auto size = fs::file_size(entry.path(), error);
        // A file whose size can't be read stays in the listing with size 0.
        data.Size = error ? 0 : size;
    }
    return data;
}

}  // namespace

std::optional<std::string> RemoteRegistryKey::QueryValue(const std::string& name) const {
    // When names differ only in case, the first in file order wins.
    for (const auto& [key, value] : values_)
        if (SameNameNoCase(key, name)) return value;
    return std::nullopt;
}

RemoteDevice::RemoteDevice(fs::path root) : root_(std::move(root)) {}

bool RemoteDevice::Start() const {
    if (root_.empty()) return false;
    std::error_code error;
    return fs::is_directory(root_, error);
}

std::optional<fs::path> RemoteDevice::Resolve(const std::string& path) const {
    if (root_.empty() || path.size() > kMaxDevicePath) return std::nullopt;
    const auto parts = SplitDevicePath(path);
    if (!parts) return std::nullopt;
    fs::path result = root_;
    // While existing holds, each part is looked up on disk. With only "Windows" under the root,
    // "\windows\New\a.txt" becomes Windows/New/a.txt below it.
    bool existing = true;
    for (const std::string& part : *parts) {
        if (existing) {
            if (const auto found = FindNoCase(result, part)) {
                // Tested at every part found, the last included, since following a link could lead
                // out of the root.
                if (fs::is_symlink(StatusNoFollow(*found))) return std::nullopt;
                result = *found;
                continue;
            }
            // Nothing can exist below a missing part, so the rest is appended without a lookup.
            // WriteFile relies on this to get the path of a file still to be made.
            existing = false;
        }
        result /= part;
    }
    return result;
}

std::vector<RemoteFindData> RemoteDevice::FindFiles(const std::string& folder) const {
    std::vector<RemoteFindData> found;
    const auto resolved = Resolve(folder);
    if (!resolved || !fs::is_directory(StatusNoFollow(*resolved))) return found;
    std::error_code error;
    fs::directory_iterator it(*resolved, error);
    for (const fs::directory_iterator end; !error && it != end; it.increment(error)) {
        if (auto data = ListedEntry(*it)) found.push_back(std::move(*data));
    }
    // Directory order is unspecified. The comparison is by bytes, so "Z" comes before "a".
    std::sort(found.begin(), found.end(),
              [](const RemoteFindData& a, const RemoteFindData& b) { return a.Name < b.Name; });
    return found;
}

std::optional<std::string> RemoteDevice::ReadFile(const std::string& path, std::size_t maxBytes) const {
    const auto file = Resolve(path);
    if (!file || !fs::is_regular_file(StatusNoFollow(*file))) return std::nullopt;
    try {
        return ReadFileBounded(*file, maxBytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool RemoteDevice::WriteFile(const std::string& path, std::string_view bytes) const {
    const auto file = Resolve(path);
    // An empty path, or one made only of separators, resolves to the root itself.
    if (!file || *file == root_) return false;
    const fs::file_status status = StatusNoFollow(*file);
    // A missing file passes this test; a folder or special file of that name doesn't.
    if (fs::exists(status) && !fs::is_regular_file(status)) return false;
    // Missing parent folders are not created.
    if (!fs::is_directory(StatusNoFollow(file->parent_path()))) return false;
    try {
        WriteFileAtomic(*file, bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool RemoteDevice::DeleteFile(const std::string& path) const {
    const auto file = Resolve(path);
    if (!file || !fs::is_regular_file(StatusNoFollow(*file))) return false;
    std::error_code error;
    return fs::remove(*file, error) && !error;
}

bool RemoteDevice::RemoveDirectory(const std::string& path) const {
    const auto folder = Resolve(path);
    if (!folder || *folder == root_ || !fs::is_directory(StatusNoFollow(*folder))) return false;
    std::error_code error;
    // Removes one folder and not its contents: a folder that still holds something gives an error,
    // and so false.
    return fs::remove(*folder, error) && !error;
}

std::optional<RemoteRegistryKey> RemoteDevice::OpenRegistryKey(const std::string& key) const {
    const std::string wanted = NormaliseSettingsKey(key);
    // An empty key is refused here, so it can't match a section whose name also normalises to
    // nothing.
    if (wanted.empty() || !Start()) return std::nullopt;
    const auto file = FindNoCase(root_, kRemoteRegistryFile);
    if (!file || !fs::is_regular_file(StatusNoFollow(*file))) return std::nullopt;
    std::string text;
    try {
        text = ReadFileBounded(*file, kMaxRegistryBytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const IniFile registry = IniFile::FromText(text);
    // Both sides are normalised before they are compared, and the first matching section is taken.
    for (const std::string& section : registry.ReadSections())
        if (SameNameNoCase(NormaliseSettingsKey(section), wanted))
            return RemoteRegistryKey(registry.ReadSectionValues(section));
    return std::nullopt;
}

}  // namespace karvelon::platform
