#include "model/persistence/zemArchive.h"

#include <zip.h>

#include <memory>

namespace karvelon {

namespace {

std::string ErrorText(zip_error_t& error) {
    const char* text = zip_error_strerror(&error);
    return text != nullptr ? text : "erreur inconnue";
}

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what) {
    throw EArchiveError("Archive \"" + path.string() + "\" : " + what);
}

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

TZemArchive::TZemArchive(const std::filesystem::path& path, bool create) : path_(path) {
    int code = 0;
    archive_ = zip_open(path.c_str(), create ? ZIP_CREATE : 0, &code);
    if (archive_ == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string text = ErrorText(error);
        zip_error_fini(&error);
        Fail(path, text);
    }
}

TZemArchive::~TZemArchive() {
    if (archive_ != nullptr) zip_discard(archive_);
}

zip* TZemArchive::Handle() const {
    if (archive_ == nullptr) Fail(path_, "archive fermée");
    return archive_;
}

long TZemArchive::Locate(const std::string& name) const {
    const zip_int64_t index = zip_name_locate(Handle(), name.c_str(), ZIP_FL_NOCASE);
    return index < 0 ? -1 : static_cast<long>(index);
}

std::vector<std::string> TZemArchive::Names() const {
    std::vector<std::string> names;
    const zip_int64_t count = zip_get_num_entries(Handle(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
        if (name != nullptr) names.emplace_back(name);
    }
    return names;
}

bool TZemArchive::Contains(const std::string& name) const { return Locate(name) >= 0; }

std::optional<std::string> TZemArchive::Extract(const std::string& name, std::size_t maxBytes) const {
    const long index = Locate(name);
    if (index < 0) return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        Fail(path_, "entrée \"" + name + "\" illisible");
    if (stat.size > maxBytes) Fail(path_, "entrée \"" + name + "\" trop grande");
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0));
    if (!file) Fail(path_, "entrée \"" + name + "\" illisible : " + zip_strerror(archive_));
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const zip_int64_t read = zip_fread(file.get(), bytes.data() + done, bytes.size() - done);
        if (read <= 0) Fail(path_, "entrée \"" + name + "\" illisible : " + zip_file_strerror(file.get()));
        done += static_cast<std::size_t>(read);
    }
    char extra;
    if (zip_fread(file.get(), &extra, 1) != 0) Fail(path_, "entrée \"" + name + "\" illisible");
    return bytes;
}

void TZemArchive::Replace(const std::string& name, std::string bytes) {
    zip* archive = Handle();
    buffers_.push_back(std::move(bytes));
    const std::string& kept = buffers_.back();
    zip_source_t* source = zip_source_buffer(archive, kept.data(), kept.size(), 0);
    if (source == nullptr) Fail(path_, zip_strerror(archive));
    const long index = Locate(name);
    const zip_int64_t done = index >= 0 ? zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0)
                                        : zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (done < 0) {
        zip_source_free(source);
        Fail(path_, "entrée \"" + name + "\" : " + zip_strerror(archive));
    }
}

bool TZemArchive::Delete(const std::string& name) {
    const long index = Locate(name);
    return index >= 0 && zip_delete(archive_, static_cast<zip_uint64_t>(index)) == 0;
}

bool TZemArchive::Rename(const std::string& name, const std::string& newName) {
    const long index = Locate(name);
    if (index < 0 || Contains(newName)) return false;
    return zip_file_rename(archive_, static_cast<zip_uint64_t>(index), newName.c_str(), ZIP_FL_ENC_UTF_8) == 0;
}

void TZemArchive::Close() {
    zip* archive = Handle();
    if (zip_close(archive) != 0) {
        const std::string text = zip_strerror(archive);
        zip_discard(archive);
        archive_ = nullptr;
        buffers_.clear();
        Fail(path_, text);
    }
    archive_ = nullptr;
    buffers_.clear();
}

}  // namespace karvelon
