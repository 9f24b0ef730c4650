#pragma once
// The ZIP archive beside a control file: entries read into memory, added, replaced, renamed and
// deleted. Changes are written when the archive is closed, to a temporary file in the same folder
// flushed to disk and renamed into place (the folder flushed after), so the archive on disk is
// always whole.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tacho/model/zemExceptions.h"

struct zip;

namespace karvelon {

// An archive that cannot be opened, read or written.
class EArchiveError : public EZEMException {
public:
    using EZEMException::EZEMException;
};

// The largest entry read into memory.
inline constexpr std::size_t kMaxArchiveEntryBytes = std::size_t{256} << 20;

// Removes from the folder the temporary archives ("name.ZIP.XXXXXX") that saves killed by an
// earlier version left; the temporaries of atomic writes go with platform::RemoveAtomicWriteTemporaries.
void RetireTemporairesArchives(const std::filesystem::path& folder);

class TZemArchive {
public:
    // Opens the archive; with create, a missing archive starts empty (it is written on Close
    // when it holds an entry). EArchiveError for a file that is not a readable archive, or a
    // missing one without create.
    TZemArchive(const std::filesystem::path& path, bool create);
    // Changes not closed are dropped.
    ~TZemArchive();
    TZemArchive(const TZemArchive&) = delete;
    TZemArchive& operator=(const TZemArchive&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Entry names, in archive order.
    std::vector<std::string> Names() const;
    // Entry names are found without regard to case.
    bool Contains(const std::string& name) const;
    // The entry's bytes; nothing when there is no such entry. EArchiveError when it can't be read
    // (damaged) or is larger than maxBytes.
    std::optional<std::string> Extract(const std::string& name, std::size_t maxBytes = kMaxArchiveEntryBytes) const;
    // Adds the entry, replacing one of that name (any case).
    void Replace(const std::string& name, std::string bytes);
    // False when there is no such entry.
    bool Delete(const std::string& name);
    // False when there is no such entry or newName is taken.
    bool Rename(const std::string& name, const std::string& newName);

    // Writes the changes and closes; EArchiveError when the archive can't be written (it is then
    // left as it was). Nothing more can be done with the object afterwards.
    void Close();

private:
    long Locate(const std::string& name) const;  // -1 when absent
    zip* Handle() const;

    std::filesystem::path path_;
    zip* archive_ = nullptr;
    std::deque<std::string> buffers_;  // bytes of the entries added, kept until the archive is written
};

}  // namespace karvelon
