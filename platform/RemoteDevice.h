#pragma once
// A handheld device seen as a folder. The device's root folder (wherever the device's storage is
// mounted or mirrored) holds the device's files and a small registry file, "REGISTRY.INI", whose
// sections are keys under the device's HKEY_LOCAL_MACHINE ("[Software\Apps\My App]") and whose
// lines are their text values ("InstallDir=\Program Files\My App").
//
// Device paths are relative to the root; "\" and "/" separate their parts, which are found without
// regard to case as on the device. A path never leaves the root: a part "." or "..", a path longer
// than kMaxDevicePath, or one that passes through a symbolic link names nothing. Listings leave out
// links, entries that are neither files nor folders, and names holding "\".
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace karvelon::platform {

constexpr std::size_t kMaxDevicePath = 512;
constexpr const char* kRemoteRegistryFile = "REGISTRY.INI";

// Attribute bits of a listed entry, as the device reports them.
constexpr std::uint32_t kRemoteAttrReadOnly = 0x01;
constexpr std::uint32_t kRemoteAttrHidden = 0x02;
constexpr std::uint32_t kRemoteAttrSystem = 0x04;
constexpr std::uint32_t kRemoteAttrDirectory = 0x10;
constexpr std::uint32_t kRemoteAttrArchive = 0x20;
constexpr std::uint32_t kRemoteAttrNormal = 0x80;  // a file without any other attribute

struct RemoteFindData {
    std::string Name;  // the entry's name, without its folder
    std::uint32_t Attributes = 0;
    std::uint64_t Size = 0;  // 0 for a folder
};

// One key of the device registry: its values in file order.
class RemoteRegistryKey {
public:
    explicit RemoteRegistryKey(std::vector<std::pair<std::string, std::string>> values)
        : values_(std::move(values)) {}
    // The value of that name (found without regard to case); nothing when the key has none.
    std::optional<std::string> QueryValue(const std::string& name) const;

private:
    std::vector<std::pair<std::string, std::string>> values_;
};

class RemoteDevice {
public:
    // root: the device's folder; an empty root is a device that is never there.
    explicit RemoteDevice(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }

    // Opens the link to the device: true when the root folder is there. (The folder needs no
    // start-up, so the wait is nil.)
    bool Start() const;
    // Closes the link; nothing to release.
    void Stop() const {}

    // The entries of a folder (what a search for "*.*" in it finds), sorted by name; empty when
    // the folder can't be read.
    std::vector<RemoteFindData> FindFiles(const std::string& folder) const;
    // The whole content of a file; nothing when it isn't a readable file or holds more than
    // maxBytes.
    std::optional<std::string> ReadFile(const std::string& path, std::size_t maxBytes) const;
    // Creates the file, or replaces the one there, with bytes (all or nothing). False when its
    // folder is missing, the name is a folder, or the write fails.
    bool WriteFile(const std::string& path, std::string_view bytes) const;
    // Deletes a file (never a folder); false when there is none or it can't be deleted.
    bool DeleteFile(const std::string& path) const;
    // Removes an empty folder (never the root); false otherwise.
    bool RemoveDirectory(const std::string& path) const;
    // A key of the device registry (HKEY_LOCAL_MACHINE); nothing when the device or the key is
    // absent. Keys are written as the settings store's keys ("\Software\X" = "software/x").
    std::optional<RemoteRegistryKey> OpenRegistryKey(const std::string& key) const;

    // The file or folder a device path names, as a path under the root: existing parts in their
    // on-disk spelling, the rest as written. Nothing when the path is unsafe (see above).
    std::optional<std::filesystem::path> Resolve(const std::string& path) const;

private:
    std::filesystem::path root_;
};

}  // namespace karvelon::platform
