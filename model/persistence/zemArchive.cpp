/*
 * Reads and edits a ZIP archive through libzip so that the file on disk changes only when Close
 * succeeds. TZemArchive opens libzip on a SourceArchive, which answers libzip's commands: reads go
 * to the file as it stands, writes to an atomic file that takes its place at the commit. Replace,
 * Delete and Rename only record changes in the open archive; Close carries them out, and
 * destroying the object without Close drops them. Once Close has run, whether it succeeded or
 * raised, the methods that need the archive raise EArchiveError. A separate function clears a
 * folder of leftover temporary archives.
 */
#include "model/persistence/zemArchive.h"

#include <unistd.h>
#include <zip.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <memory>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/FileOps.h"

namespace karvelon {

namespace {

std::string ErrorText(zip_error_t& error) {
    const char* text = zip_error_strerror(&error);
    return text != nullptr ? text : "erreur inconnue";
}

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what) {
    throw EArchiveError("Archive \"" + path.string() + "\" : " + what);
}

// Deleter for an entry opened by libzip, so that Extract closes it on each path, including when
// Fail throws.
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The archive file as libzip sees it: read as it stands on disk through a file source, written
// through an atomic file (flushed before and after its rename, removed when the write fails).
class SourceArchive {
public:
    // Null with the error when the archive can't be looked at.
    static zip_source_t* Create(const std::filesystem::path& path, zip_error_t& error) {
        auto source = std::make_unique<SourceArchive>(path);
        // On failure lecture_ stays null, and the destructor, run by the unique_ptr, then frees
        // only the error.
        source->lecture_ = zip_source_file_create(path.c_str(), 0, -1, &error);
        if (source->lecture_ == nullptr) return nullptr;
        zip_source_t* created = zip_source_function_create(&SourceArchive::Appel, source.get(), &error);
        if (created != nullptr) source.release();  // freed through ZIP_SOURCE_FREE from now on
        return created;
    }

    explicit SourceArchive(std::filesystem::path path) : path_(std::move(path)) { zip_error_init(&erreur_); }
    // Runs when Create fails before handing the object over, or when libzip sends ZIP_SOURCE_FREE;
    // the inner file source is released with it.
    ~SourceArchive() {
        if (lecture_ != nullptr) zip_source_free(lecture_);
        zip_error_fini(&erreur_);
    }
    SourceArchive(const SourceArchive&) = delete;
    SourceArchive& operator=(const SourceArchive&) = delete;

private:
    static zip_int64_t Appel(void* user, void* data, zip_uint64_t length, zip_source_cmd_t command) {
        auto* source = static_cast<SourceArchive*>(user);
        // Handled before Commande because it destroys the object: the unique_ptr deletes it on
        // return, and nothing may touch source afterwards.
        if (command == ZIP_SOURCE_FREE) {
            const std::unique_ptr<SourceArchive> owned(source);
            return 0;
        }
        return source->Commande(data, length, command);
    }

    // One command from libzip; a negative result tells it to ask for the details with
    // ZIP_SOURCE_ERROR, so each failure must first be stored in erreur_. The write commands use
    // ecriture_ unchecked: it exists only from a successful BEGIN_WRITE to the commit or rollback,
    // the order libzip follows.
    zip_int64_t Commande(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
            case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_WRITABLE;
            case ZIP_SOURCE_OPEN: return Lecture(zip_source_open(lecture_));
            case ZIP_SOURCE_READ: return Lecture(zip_source_read(lecture_, data, length));
            case ZIP_SOURCE_CLOSE: return Lecture(zip_source_close(lecture_));
            case ZIP_SOURCE_STAT: return Lecture(zip_source_stat(lecture_, static_cast<zip_stat_t*>(data)));
            case ZIP_SOURCE_TELL: return Lecture(zip_source_tell(lecture_));
            case ZIP_SOURCE_SEEK: {
                // The macro checks that length covers the argument structure and sets erreur_
                // itself when it does not, so -1 is enough here.
                const auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &erreur_);
                return args == nullptr ? -1 : Lecture(zip_source_seek(lecture_, args->offset, args->whence));
            }
            case ZIP_SOURCE_ERROR: return zip_error_to_data(&erreur_, data, length);
            case ZIP_SOURCE_BEGIN_WRITE: return DebutEcriture();
            case ZIP_SOURCE_WRITE: return Ecrit(data, length);
            // libzip moves back in the output to complete an entry's header once its sizes are
            // known, so this acts on the file being written, not on lecture_.
            case ZIP_SOURCE_SEEK_WRITE: {
                const auto* args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &erreur_);
                return args == nullptr ? -1 : Position(::lseek(ecriture_->Descriptor(), args->offset, args->whence));
            }
            case ZIP_SOURCE_TELL_WRITE: return Position(::lseek(ecriture_->Descriptor(), 0, SEEK_CUR));
            case ZIP_SOURCE_COMMIT_WRITE: return FinEcriture();
            // Dropping the atomic file without Commit abandons the new content; the archive on
            // disk keeps its old one.
            case ZIP_SOURCE_ROLLBACK_WRITE: ecriture_.reset(); return 0;
            case ZIP_SOURCE_REMOVE: return Supprime();
            default: return Echec(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    zip_int64_t Echec(int zipError, int systemError) {
        zip_error_set(&erreur_, zipError, systemError);
        return -1;
    }

    // The file source's result, its error taken over on failure.
    zip_int64_t Lecture(zip_int64_t result) {
        // Zero is a success too: the end of the data for a read, the start of the file for a tell.
        if (result >= 0) return result;
        zip_error_t* error = zip_source_error(lecture_);
        return Echec(zip_error_code_zip(error), zip_error_code_system(error));
    }

    zip_int64_t Position(off_t position) {
        return position < 0 ? Echec(ZIP_ER_SEEK, errno) : static_cast<zip_int64_t>(position);
    }

    // The callers are C code, so file system exceptions are turned into libzip error codes here
    // and in the two methods below.
    zip_int64_t DebutEcriture() {
        try {
            ecriture_ = std::make_unique<platform::AtomicFile>(path_);
            return 0;
        } catch (const std::filesystem::filesystem_error& error) {
            return Echec(ZIP_ER_TMPOPEN, error.code().value());
        }
    }

    zip_int64_t Ecrit(const void* data, zip_uint64_t length) {
        try {
            ecriture_->Write(std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(length)));
            return static_cast<zip_int64_t>(length);
        } catch (const std::filesystem::filesystem_error& error) {
            return Echec(ZIP_ER_WRITE, error.code().value());
        }
    }

    zip_int64_t FinEcriture() {
        // Moved out first, so ecriture_ is empty whether Commit succeeds or throws, and a rollback
        // that follows a failed commit finds nothing to undo.
        const std::unique_ptr<platform::AtomicFile> ecriture = std::move(ecriture_);
        try {
            ecriture->Commit();
            return 0;
        } catch (const std::filesystem::filesystem_error& error) {
            return Echec(ZIP_ER_RENAME, error.code().value());
        }
    }

    // An archive left without entries disappears.
    zip_int64_t Supprime() {
        if (::unlink(path_.c_str()) != 0) return Echec(ZIP_ER_REMOVE, errno);
        // Flushes the folder so that the removal itself lasts. A bare name such as "a.ZIP" has no
        // parent path, hence the current folder.
        platform::SyncFolder(path_.has_parent_path() ? path_.parent_path() : std::filesystem::path("."));
        return 0;
    }

    std::filesystem::path path_;
    zip_source_t* lecture_ = nullptr;  // the archive as it stands on disk
    std::unique_ptr<platform::AtomicFile> ecriture_;
    zip_error_t erreur_;
};

// A temporary "name.ZIP.XXXXXX" that a killed save of an earlier version left: six letters and
// digits as mkstemp makes them (with a digit, or both cases), empty or the start of a ZIP file.
bool EstTemporaireZipAncien(const std::filesystem::path& file) {
    const std::string name = file.filename().string();
    // Twelve characters is the shortest match: in "A.ZIP.aB3xYz" the dot before the suffix is at
    // index 5 and ".ZIP" starts at index 1. The size test also keeps the subtractions below from
    // wrapping around.
    if (name.size() < 12 || name[name.size() - 7] != '.') return false;
    std::string extension = name.substr(name.size() - 11, 4);
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension != ".ZIP") return false;
    bool digit = false, upper = false, lower = false;
    for (const char c : name.substr(name.size() - 6)) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) return false;
        digit = digit || std::isdigit(u);
        upper = upper || std::isupper(u);
        lower = lower || std::islower(u);
    }
    // Keeps files someone named by hand: "x.ZIP.backup" has neither a digit nor both cases and is
    // refused, while "x.ZIP.aB3xYz" goes on to the content test.
    if (!digit && !(upper && lower)) return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    std::ifstream in(file, std::ios::binary);
    char start[2] = {};
    in.read(start, 2);
    // A single byte is not enough: the file must yield either nothing or both letters.
    return in.gcount() == 0 || (in.gcount() == 2 && start[0] == 'P' && start[1] == 'K');
}

}  // namespace

// Looks at the folder itself, not its subfolders. A folder that can't be opened ends the loop at
// once, and a file that can't be removed is passed over.
void RetireTemporairesArchives(const std::filesystem::path& folder) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code ignored;
        if (EstTemporaireZipAncien(it->path())) std::filesystem::remove(it->path(), ignored);
    }
}

TZemArchive::TZemArchive(const std::filesystem::path& path, bool create) : path_(path) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = SourceArchive::Create(path, error);
    if (source != nullptr) {
        // With create, a missing archive opens as an empty one instead of failing; no file is made
        // until Close has entries to write.
        archive_ = zip_open_from_source(source, create ? ZIP_CREATE : 0, &error);
        // libzip takes the source over only when the open succeeds; after a failure it must be
        // freed here, which also deletes the SourceArchive behind it.
        if (archive_ == nullptr) zip_source_free(source);
    }
    if (archive_ == nullptr) {
        // Copied before zip_error_fini, which may free the text the error points to.
        const std::string text = ErrorText(error);
        zip_error_fini(&error);
        Fail(path, text);
    }
    zip_error_fini(&error);
}

// Discards whatever Close has not written. The buffers given to Replace are members, so they
// outlive this call.
TZemArchive::~TZemArchive() {
    if (archive_ != nullptr) zip_discard(archive_);
}

zip* TZemArchive::Handle() const {
    if (archive_ == nullptr) Fail(path_, "archive fermée");
    return archive_;
}

// Index of the entry whose name matches in any case, -1 when there is none. It goes through
// Handle, so callers may use archive_ directly after it.
long TZemArchive::Locate(const std::string& name) const {
    const zip_int64_t index = zip_name_locate(Handle(), name.c_str(), ZIP_FL_NOCASE);
    return index < 0 ? -1 : static_cast<long>(index);
}

std::vector<std::string> TZemArchive::Names() const {
    std::vector<std::string> names;
    const zip_int64_t count = zip_get_num_entries(Handle(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
        // An entry deleted since the opening still counts in the total but has no name, so it is
        // left out.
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
    // The size must be known, since it sets the buffer and the number of bytes to expect.
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0)
        Fail(path_, "entrée \"" + name + "\" illisible");
    // Tested on the declared size, before any memory is reserved for the content.
    if (stat.size > maxBytes) Fail(path_, "entrée \"" + name + "\" trop grande");
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0));
    if (!file) Fail(path_, "entrée \"" + name + "\" illisible : " + zip_strerror(archive_));
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const zip_int64_t read = zip_fread(file.get(), bytes.data() + done, bytes.size() - done);
        // Zero is a failure here as well: the data ended before the declared size.
        if (read <= 0) Fail(path_, "entrée \"" + name + "\" illisible : " + zip_file_strerror(file.get()));
        done += static_cast<std::size_t>(read);
    }
    char extra;
    // One more read must find the end of the data. It catches an entry longer than declared, and
    // lets libzip report a checksum mismatch, which it detects only on reaching the end; an empty
    // entry is checked this way too.
    if (zip_fread(file.get(), &extra, 1) != 0) Fail(path_, "entrée \"" + name + "\" illisible");
    return bytes;
}

void TZemArchive::Replace(const std::string& name, std::string bytes) {
    zip* archive = Handle();
    // libzip keeps a pointer to these bytes without copying them and reads them during Close, so
    // they must stay in buffers_ until then.
    buffers_.push_back(std::move(bytes));
    const std::string& kept = buffers_.back();
    zip_source_t* source = zip_source_buffer(archive, kept.data(), kept.size(), 0);
    if (source == nullptr) Fail(path_, zip_strerror(archive));
    const long index = Locate(name);
    // Replacing keeps the entry's stored name: giving "DATA.DAT" when the archive holds "Data.dat"
    // changes the content, not the case of the name.
    const zip_int64_t done = index >= 0 ? zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0)
                                        : zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (done < 0) {
        // A source is owned by the archive only once it has been accepted; after a refusal it is
        // still ours to free.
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
    // The target is searched in any case, so a rename that changes only the case, "a.dat" to
    // "A.DAT", finds the entry itself and returns false.
    if (index < 0 || Contains(newName)) return false;
    return zip_file_rename(archive_, static_cast<zip_uint64_t>(index), newName.c_str(), ZIP_FL_ENC_UTF_8) == 0;
}

void TZemArchive::Close() {
    zip* archive = Handle();
    // Runs the write commands of SourceArchive; unchanged entries are copied from the old file,
    // new ones read from buffers_.
    if (zip_close(archive) != 0) {
        const std::string text = zip_strerror(archive);
        // A failed zip_close leaves the archive open, so it is discarded here, after its error
        // text has been copied and before the buffers its sources point to are cleared.
        zip_discard(archive);
        archive_ = nullptr;
        buffers_.clear();
        Fail(path_, text);
    }
    archive_ = nullptr;
    buffers_.clear();
}

}  // namespace karvelon
