/*
 * Remembers which files have been fetched, through the FAT archive bit or a text key held in
 * memory and in a store file. Marking tries the bit first and adds a key only when that fails,
 * while a query accepts either. The constructor's load and new marks both go through AddMark,
 * which keeps the lookup set and the age-ordered list in step.
 */
#include "acquisition/sources/ArchiveMarks.h"

#include <exception>
#include <system_error>

#include "platform/FatAttributes.h"
#include "platform/FileOps.h"

namespace karvelon::acquisition {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxStoreBytes = 4 * 1024 * 1024;

// The store's key of a file: name, size and modification time; empty when the file is missing.
std::string MarkKey(const fs::path& file) {
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error) return {};
    const auto modified = fs::last_write_time(file, error);
    if (error) return {};
    std::string name = file.filename().string();
    // A line break in a name would split the key over two lines of the store, and it would no
    // longer match once reloaded.
    for (char& c : name) {
        if (c == '\n' || c == '\r') c = '?';
    }
    // A file "A.DDD" of 1200 bytes gives "A.DDD|1200|" and its time count. A rewrite that changes
    // size or time yields another key, so the file counts as not archived.
    return name + "|" + std::to_string(size) + "|" +
           std::to_string(modified.time_since_epoch().count());
}

}  // namespace

ArchiveMarks::~ArchiveMarks() = default;

TArchiveAttribute::TArchiveAttribute(fs::path storeFile) : storeFile_(std::move(storeFile)) {
    if (storeFile_.empty()) return;
    std::string text;
    try {
        text = platform::ReadFileBounded(storeFile_, kMaxStoreBytes);
    } catch (const std::exception&) {
        return;  // no store yet
    }
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) AddMark(text.substr(start, end - start));
        start = end + 1;
    }
}

bool TArchiveAttribute::IsArchived(const fs::path& file) {
    const auto attributes = platform::GetFatAttributes(file);
    if (attributes && (*attributes & platform::kFatAttrArchive) != 0) return true;
    const std::string key = MarkKey(file);
    return !key.empty() && marks_.contains(key);
}

void TArchiveAttribute::SetArchived(const fs::path& file) {
    const auto attributes = platform::GetFatAttributes(file);
    if (attributes &&
        platform::SetFatAttributes(file, *attributes | platform::kFatAttrArchive)) {
        return;
    }
    const std::string key = MarkKey(file);
    if (key.empty() || marks_.contains(key)) return;
    AddMark(key);
    Save();
}

void TArchiveAttribute::AddMark(const std::string& key) {
    if (!marks_.insert(key).second) return;
    order_.push_back(key);
    if (order_.size() <= kMaxStoredMarks) return;
    // The set entry goes first because it is looked up through the front of the list, which the
    // next line removes.
    marks_.erase(order_.front());
    order_.erase(order_.begin());
}

void TArchiveAttribute::Save() const {
    if (storeFile_.empty()) return;
    std::string text;
    for (const std::string& key : order_) text += key + "\n";
    try {
        platform::WriteFileAtomic(storeFile_, text);
    } catch (const std::exception&) {
        // The mark still holds for this run; the store keeps its previous marks.
    }
}

}  // namespace karvelon::acquisition
