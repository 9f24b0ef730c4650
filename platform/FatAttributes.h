#pragma once
// The attribute byte of files on FAT volumes (vfat), which USB keys mostly carry.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace karvelon::platform {

constexpr std::uint32_t kFatAttrReadOnly = 0x01;
constexpr std::uint32_t kFatAttrHidden = 0x02;
constexpr std::uint32_t kFatAttrSystem = 0x04;
constexpr std::uint32_t kFatAttrArchive = 0x20;

// The FAT attributes of a file; nothing when the file can't be opened or its file system has no
// FAT attributes.
std::optional<std::uint32_t> GetFatAttributes(const std::filesystem::path& file);

// Replaces the FAT attributes of a file; false when that can't be done (file system without them,
// no right to change them, missing file).
bool SetFatAttributes(const std::filesystem::path& file, std::uint32_t attributes);

}  // namespace karvelon::platform
