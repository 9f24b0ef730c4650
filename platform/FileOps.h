#pragma once
// File operations with the guarantees the stored files need: renames that never replace another
// file, writes that land whole or not at all, reads with a size bound.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace karvelon::platform {

// Renames from to to. Fails (false, nothing changed) when to exists, whatever its case-exact
// spelling, like a rename on the workstations the files come from; never overwrites.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// A file written under a temporary name beside its final one, "." + name + "." + digits +
// ".part" (a name too long for that loses the end of its stem), and renamed onto it once whole: the file is flushed to disk before the rename and its
// folder after it. Dropped uncommitted, the temporary is removed.
class AtomicFile {
public:
    // std::filesystem::filesystem_error when the temporary can't be created.
    explicit AtomicFile(std::filesystem::path path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    int Descriptor() const { return fd_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }
    // Appends the bytes; filesystem_error on failure.
    void Write(std::string_view bytes);
    // Flushes, renames onto the final name (replacing it) and flushes the folder;
    // filesystem_error on failure, the final file then left as it was.
    void Commit();

private:
    std::filesystem::path path_;
    std::filesystem::path temporary_;
    int fd_ = -1;
};

// Writes bytes to a temporary file in path's folder, flushes it to disk and renames it onto
// path (replacing the previous version of that file), then flushes the folder. On failure path is
// left as it was and a std::filesystem::filesystem_error is thrown.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// A name (without folder) that an atomic write uses for its temporary: "." + name + "." +
// digits + ".part", or ".tmp" in place of ".part" as earlier versions wrote them.
bool IsAtomicWriteTemporary(std::string_view fileName);
// Removes the temporaries that interrupted atomic writes left in the folder (files only).
void RemoveAtomicWriteTemporaries(const std::filesystem::path& folder);

// Flushes the folder's entries (renames, removals) to disk; false when it can't.
bool SyncFolder(const std::filesystem::path& folder);
// Called with every file or folder flushed to disk, for tests; an empty function for none.
void SetSyncObserver(std::function<void(const std::filesystem::path&)> observer);

// The whole file. std::runtime_error when it can't be read or is larger than maxBytes.
std::string ReadFileBounded(const std::filesystem::path& path, std::size_t maxBytes);

// A file read whole, and its time of last change in seconds since 1970 (UTC).
struct FileContent {
    std::string Bytes;
    std::int64_t ModifiedSeconds = 0;
};

// The files of one folder read by name, the folder opened once: a file that keeps its size while
// it is read costs one open, one fstat and one read.
class FolderFiles {
public:
    // A folder that can't be opened fails every read.
    explicit FolderFiles(const std::filesystem::path& folder);
    ~FolderFiles();
    FolderFiles(const FolderFiles&) = delete;
    FolderFiles& operator=(const FolderFiles&) = delete;

    // As ReadFileBounded reads the file of that name in the folder.
    FileContent Read(const std::string& name, std::size_t maxBytes) const;

private:
    std::filesystem::path folder_;
    int fd_;
};

// An entry of a folder and whether it is a regular file, as one listing gives them.
struct FolderEntry {
    std::string Name;
    bool Regular = false;
};
// The entries of the folder in the order it lists them; nothing when it can't be read.
std::vector<FolderEntry> ListFolder(const std::filesystem::path& folder);

// What tells this version of the file from any other: its device, inode, size and times of
// change, as a text; empty when the file can't be examined. A file replaced or written to since
// gives another text.
std::string FileIdentity(const std::filesystem::path& path);

// Makes folder and its missing parents; false when it can't (an existing folder is success).
bool MakeFolders(const std::filesystem::path& folder);

}  // namespace karvelon::platform
