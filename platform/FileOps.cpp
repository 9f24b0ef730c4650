/*
 * Writes, renames, reads and lists files on POSIX calls and std::filesystem. An atomic write goes
 * through AtomicFile: the constructor creates a temporary beside the target, Write appends to it,
 * and Commit flushes it, renames it onto the target and flushes the folder, in that order.
 * ReadFileBounded and FolderFiles::Read share ReadBounded. Successful flushes are reported by Sync
 * to one process-wide observer. Atomic writes and bounded reads throw on failure.
 */
#include "platform/FileOps.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "platform/FileNames.h"

namespace karvelon::platform {

namespace fs = std::filesystem;

namespace {

// Closes a descriptor on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

// write may take only part of the bytes, so the view advances by what was taken until it is empty.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The longest file name a folder takes.
constexpr std::size_t kMaxNameBytes = 255;

// "." + name + "." + digits + ".part". The stem of a long name is cut (never inside a UTF-8
// character) so that the temporary's name is no longer than the file's limit.
fs::path TemporaryBeside(const fs::path& path) {
    std::random_device random;
    const std::string suffix = "." + std::to_string(random()) + ".part";
    const std::string name = path.filename().string();
    // With a ten-digit number the suffix is 16 bytes, so 255 - 1 - 16 leaves 238 for the stem.
    const std::size_t room = kMaxNameBytes - 1 - suffix.size();
    std::size_t length = std::min(name.size(), room);
    // name[length] is the first byte dropped; a continuation byte (10xxxxxx) there means the cut
    // splits a character. With a two-byte character at 237 and 238, length goes from 238 to 237
    // and the whole character is dropped.
    while (length > 1 && length < name.size() && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    return path.parent_path() / ("." + name.substr(0, length) + suffix);
}

std::function<void(const fs::path&)>& SyncObserver() {
    static std::function<void(const fs::path&)> observer;
    return observer;
}

bool Sync(int fd, const fs::path& path) {
    if (::fsync(fd) != 0)
        return false;
    if (SyncObserver())
        SyncObserver()(path);
    return true;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    // This lookup covers spellings that differ in case, which the calls below miss on a
    // case-sensitive file system. It also refuses a rename that only changes case, since from
    // itself then matches.
    if (to.has_filename() && FindNoCase(to.parent_path(), to.filename().string()))
        return false;
    // The flag makes check and rename one step, so a target of that exact name created since the
    // lookup isn't overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the flag: a hard link fails when the target exists.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    return true;
}

AtomicFile::AtomicFile(fs::path path) : path_(std::move(path)) {
    for (int attempt = 1; fd_ < 0; ++attempt) {
        temporary_ = TemporaryBeside(path_);
        // O_EXCL refuses a name already taken, and only that failure draws a new number, up to ten
        // tries. The target ends up with this file's mode, not that of the file it replaces.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd_ < 0 && (errno != EEXIST || attempt == 10)) {
            const fs::path failed = std::exchange(temporary_, fs::path());
            ThrowErrno("cannot create", failed, errno);
        }
    }
}

// An empty temporary_ marks a committed file; otherwise the temporary is deleted, also when Commit
// threw before the rename was done.
AtomicFile::~AtomicFile() {
    if (fd_ >= 0)
        ::close(fd_);
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
}

void AtomicFile::Write(std::string_view bytes) {
    // A closed descriptor or a write of zero bytes sets no errno; clearing it first lets those
    // cases fall to EIO.
    errno = 0;
    if (fd_ < 0 || !WriteAll(fd_, bytes))
        ThrowErrno("cannot write", temporary_, errno ? errno : EIO);
}

void AtomicFile::Commit() {
    // The flush comes before the rename, or a crash could leave the final name on incomplete data.
    if (fd_ < 0 || !Sync(fd_, temporary_))
        ThrowErrno("cannot write", temporary_, fd_ < 0 ? EBADF : errno);
    // fd_ becomes -1 before the result of close is known, so the destructor can't close it twice.
    // A second Commit then fails with EBADF.
    if (::close(std::exchange(fd_, -1)) != 0 || ::rename(temporary_.c_str(), path_.c_str()) != 0)
        ThrowErrno("cannot replace", path_, errno);
    temporary_.clear();
    // The file is in place; a folder that can't be flushed changes nothing for the caller.
    SyncFolder(path_.has_parent_path() ? path_.parent_path() : fs::path("."));
}

void WriteFileAtomic(const fs::path& path, std::string_view bytes) {
    AtomicFile file(path);
    file.Write(bytes);
    file.Commit();
}

// ".a.txt.123.part" without its first dot and its ending is "a.txt.123"; the last dot splits off
// the digits "123". An empty digit part is refused separately because all_of accepts an empty
// range.
bool IsAtomicWriteTemporary(std::string_view fileName) {
    if (fileName.size() < 2 || fileName[0] != '.')
        return false;
    std::string_view rest = fileName.substr(1);
    if (EndsWith(rest, ".part"))
        rest.remove_suffix(5);
    else if (EndsWith(rest, ".tmp"))
        rest.remove_suffix(4);
    else
        return false;
    const std::size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size())
        return false;
    const std::string_view digits = rest.substr(dot + 1);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The match is by name and file type alone, so this must not run while an AtomicFile in the folder
// is uncommitted: its temporary would go too.
void RemoveAtomicWriteTemporaries(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (IsAtomicWriteTemporary(it->path().filename().string()) && it->is_regular_file(ignored))
            fs::remove(it->path(), ignored);
    }
}

bool SyncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.Get() >= 0 && Sync(fd.Get(), folder);
}

void SetSyncObserver(std::function<void(const fs::path&)> observer) { SyncObserver() = std::move(observer); }

namespace {

// The whole file at the path, relative to the folder descriptor: one fstat, then one read of a
// byte more than its size, which meets the end of a regular file that kept its size. Shown(): the
// file's name in the errors.
template <class Shown>
FileContent ReadBounded(int folder, const char* path, std::size_t maxBytes, const Shown& shown) {
    const auto tooLarge = [&] {
        return std::runtime_error(shown() + " is larger than " + std::to_string(maxBytes) + " bytes");
    };
    const FileDescriptor fd(::openat(folder, path, O_RDONLY | O_CLOEXEC));
    if (fd.Get() < 0)
        throw std::runtime_error("cannot open " + shown());
    FileContent content;
    std::size_t expected = 0;  // the size of a regular file
    struct stat status {};
    if (::fstat(fd.Get(), &status) == 0) {
        content.ModifiedSeconds = status.st_mtim.tv_sec;
        // Other kinds of file, and a regular one that reports size 0, leave expected at 0 and are
        // read until read returns 0.
        if (S_ISREG(status.st_mode)) {
            if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
                throw tooLarge();
            expected = static_cast<std::size_t>(status.st_size);
        }
    }
    std::string& bytes = content.Bytes;
    std::size_t size = 0;
    for (;;) {
        // A 100-byte regular file gets a 101-byte buffer, so a read that returns 100 shows the end
        // without a second call. Past the expected size the buffer grows by at least 64 KiB,
        // within the cap. The cap of maxBytes + 1 leaves room for the one byte that shows a file
        // is too large, and keeps the requested count above zero, so that a count of 0 means end
        // of file.
        const std::size_t wanted = size < expected ? expected + 1 : size + std::max<std::size_t>(size, 65536);
        bytes.resize(std::min(wanted, maxBytes + 1));
        const ssize_t count = ::read(fd.Get(), bytes.data() + size, bytes.size() - size);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            throw std::runtime_error("cannot read " + shown());
        size += static_cast<std::size_t>(count);
        if (size > maxBytes)
            throw tooLarge();
        // A regular file ends at a short read.
        if (count == 0 || (expected > 0 && size >= expected && size < bytes.size())) {
            bytes.resize(size);
            return content;
        }
    }
}

}  // namespace

std::string ReadFileBounded(const fs::path& path, std::size_t maxBytes) {
    return ReadBounded(AT_FDCWD, path.c_str(), maxBytes, [&] { return path.string(); }).Bytes;
}

FolderFiles::FolderFiles(const fs::path& folder)
    : folder_(folder), fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

FolderFiles::~FolderFiles() {
    if (fd_ >= 0)
        ::close(fd_);
}

FileContent FolderFiles::Read(const std::string& name, std::size_t maxBytes) const {
    const auto shown = [&] { return (folder_ / name).string(); };
    if (fd_ < 0)
        throw std::runtime_error("cannot open " + shown());
    // A relative name is looked up through the descriptor, so it stays in the folder first opened
    // even if that is renamed; folder_ only serves the error messages.
    return ReadBounded(fd_, name.c_str(), maxBytes, shown);
}

std::vector<FolderEntry> ListFolder(const fs::path& folder) {
    std::vector<FolderEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // A separate error code, so that an entry whose type can't be read is listed as not
        // regular without ending the loop.
        std::error_code typeError;
        entries.push_back({it->path().filename().string(), it->is_regular_file(typeError)});
    }
    return entries;
}

std::string FileIdentity(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    std::string identity;
    // The change time also moves when a writer sets the modification time back. The spaces keep
    // neighbours apart: 1 and 23 don't read like 12 and 3.
    for (const long long field : {static_cast<long long>(status.st_dev), static_cast<long long>(status.st_ino),
                                  static_cast<long long>(status.st_size), static_cast<long long>(status.st_mtim.tv_sec),
                                  static_cast<long long>(status.st_mtim.tv_nsec),
                                  static_cast<long long>(status.st_ctim.tv_sec),
                                  static_cast<long long>(status.st_ctim.tv_nsec)})
        identity += std::to_string(field) + ' ';
    return identity;
}

bool MakeFolders(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    return !error && fs::is_directory(folder, error);
}

}  // namespace karvelon::platform
