#pragma once
// The archive mark of the files on a key: set once a file has been fetched, so that it is not
// offered again.
#include <cstddef>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

namespace karvelon::acquisition {

class ArchiveMarks {
public:
    virtual ~ArchiveMarks();
    virtual bool IsArchived(const std::filesystem::path& file) = 0;
    // Marks the file; a file that no longer exists is skipped.
    virtual void SetArchived(const std::filesystem::path& file) = 0;
};

// The archive attribute of FAT volumes where the file has one. Other file systems have none: the
// marks of their files are kept by the workstation in a store file (never on the key), one line
// per file made of its name, size and modification time. A file counts as archived when either
// says so.
class TArchiveAttribute : public ArchiveMarks {
public:
    // storeFile: the workstation's store (read now, rewritten whole at each new mark); empty:
    // the marks last as long as the object.
    explicit TArchiveAttribute(std::filesystem::path storeFile = {});

    bool IsArchived(const std::filesystem::path& file) override;
    void SetArchived(const std::filesystem::path& file) override;

    // The oldest marks of the store are forgotten beyond this count.
    static constexpr std::size_t kMaxStoredMarks = 20000;

private:
    void AddMark(const std::string& key);
    void Save() const;

    std::filesystem::path storeFile_;
    std::vector<std::string> order_;  // oldest first
    std::unordered_set<std::string> marks_;
};

}  // namespace karvelon::acquisition
