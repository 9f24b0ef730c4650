/*
 * Resolves path texts to real paths and builds the shell's file work on them: guarded copies, a
 * check value, temporary files and folders, and emptying a folder. The temporary names stack up:
 * GetRepertoireTemp gives the root, ChaineAleatoire the random part, CreeRepertoireTempAleatoire
 * the private folder and CreeRepertoireTempDate a dated folder inside it. Failures take two forms:
 * creating something raises, while copying and deleting give up quietly.
 */
#include "shell/core/uFichiersUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <mutex>
#include <random>
#include <span>
#include <string_view>
#include <system_error>

#include "model/reference/uPosteSession.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "tacho/download/zemCRC.h"
#include "tacho/download/zemCrypto.h"
#include "tacho/download/zemFileName1B.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

// Files the shell reads whole or copies: parameter files, scanner programs and their files.
constexpr std::size_t kTailleMaxFichier = 256u << 20;

constexpr std::string_view kSignesAleatoires = "013456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Seeded inside the initialiser of a local static, so on the first call only. It takes no lock for
// the draws: the caller must hold one, as ChaineAleatoire does.
std::mt19937_64& GenerateurAleatoire() {
    static std::mt19937_64 generator = [] {
        std::random_device source;
        std::seed_seq seed{source(), source(), source(), source(), source(), source(), source(), source()};
        return std::mt19937_64(seed);
    }();
    return generator;
}

// Makes the folder, readable by its owner only; false when it exists already.
bool CreeRepertoirePrive(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    // A name already taken is told apart from a real failure, so CreeRepertoireTempAleatoire can
    // answer with an empty text instead of raising.
    if (errno == EEXIST) return false;
    throw EZEMException("Impossible de créer le répertoire " + path);
}

}  // namespace

fs::path CheminSysteme(const std::string& text) { return platform::ResolveNoCase(CheminFichier(text)); }

void CopyFileIfMissing(const std::string& source, const std::string& dest, bool forcer) {
    // Resolved before the existence test, so a dest spelt in another case counts as present and is
    // the file replaced when forcer is true.
    const fs::path to = CheminSysteme(dest);
    std::error_code error;
    if (!forcer && fs::exists(to, error)) return;
    try {
        const fs::path from = CheminSysteme(source);
        // The source is read whole, and its permissions fetched, before dest is touched: an
        // exception up to here leaves dest alone.
        const std::string bytes = platform::ReadFileBounded(from, kTailleMaxFichier);
        const fs::perms permissions = fs::status(from).permissions();
        platform::WriteFileAtomic(to, bytes);
        // Uses the error code form: a copy already in place stays even when its permissions can't
        // be set.
        fs::permissions(to, permissions, error);
    } catch (const std::exception&) {
        // Nothing is reported: dest stays as it was.
    }
}

std::string CalculeCodeControleFichier(const std::string& path) {
    const std::string bytes = platform::ReadFileBounded(CheminSysteme(path), kTailleMaxFichier);
    // Stays at its zeros for an empty file. A CRC started at 0 and not inverted remains 0 over
    // zero bytes, so such a file ends with the empty text.
    TSHA1Digest digest{};
    if (!bytes.empty())
        digest = ComputeSHA1(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    std::uint32_t crc = 0;
    TCRCCalculator().UpdateCRC32(digest.data(), digest.size(), crc);
    return crc == 0 ? std::string() : HexText(crc, 1);
}

std::string GetRepertoireTemp() {
    const char* variable = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, which also guarantees that back() below has a character to
    // read.
    std::string folder = variable != nullptr && *variable != '\0' ? variable : "/tmp";
    if (folder.back() != '/') folder += '/';
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw EZEMException(error.message());
    return folder;
}

std::string GetFichierTemporaire(const std::string& suffixe) {
    std::string modele = GetRepertoireTemp() + "~XXXXXX" + suffixe;
    // mkstemps overwrites the six X in place and needs the suffix length to find them, so modele
    // holds the final name afterwards. The file is created open; closing the descriptor leaves it
    // empty on disk, reserving the name.
    const int fd = ::mkstemps(modele.data(), static_cast<int>(suffixe.size()));
    if (fd < 0)
        throw EZEMException(std::strerror(errno));
    ::close(fd);
    return modele;
}

bool FichierVerrouille(const std::string& path) {
    // "r+b" asks for write access without creating or truncating, so the probe leaves the content
    // unchanged.
    FILE* handle = std::fopen(path.c_str(), "r+b");
    if (handle == nullptr)
        return true;
    std::fclose(handle);
    return false;
}

void SupprimeFichiersTemporaires(std::vector<std::string>& fichiers,
                                 const std::function<bool(const std::string&)>& verrouille) {
    // Walking backwards keeps the indexes valid: erasing entry i shifts only entries already
    // visited. With A, B, C and B locked, C goes, B stays, A goes, and the list is B.
    for (std::size_t i = fichiers.size(); i-- > 0;) {
        try {
            if (verrouille(fichiers[i]))
                continue;
            std::error_code erreur;
            // A file already gone is no error for remove, so its entry leaves the list if the
            // predicate let it through; the default predicate calls a missing file locked and
            // keeps the entry.
            fs::remove(fichiers[i], erreur);
            if (!erreur)
                fichiers.erase(fichiers.begin() + static_cast<std::ptrdiff_t>(i));
        } catch (const std::exception&) {  // the next entries are still tried
        }
    }
}

std::string ChaineAleatoire(std::int32_t count) {
    static std::mutex lock;
    // Guards the shared generator for the whole text, not sign by sign.
    const std::lock_guard<std::mutex> guard(lock);
    std::uniform_int_distribution<std::size_t> sign(0, kSignesAleatoires.size() - 1);
    std::string text;
    for (std::int32_t i = 0; i < count; ++i) text += kSignesAleatoires[sign(GenerateurAleatoire())];
    return text;
}

std::string CreeRepertoireTempAleatoire() {
    const std::string path = GetRepertoireTemp() + ChaineAleatoire(8) + "-" + ChaineAleatoire(4) + "-" +
                             ChaineAleatoire(4) + "-" + ChaineAleatoire(4) + "-" + ChaineAleatoire(12);
    return CreeRepertoirePrive(path) ? path + "/" : std::string();
}

void CreeRepertoireTempDate(std::string& base, std::string& dated) {
    // Cleared first, so dated is also empty when a later step raises.
    dated.clear();
    base = CreeRepertoireTempAleatoire();
    if (base.empty()) return;
    const std::string path =
        base + FormatDateTimeZem("yyyy_mm_dd___hh_nn_ss", NowLocalDateTime(), CurrentZemFormatSettings());
    CreeRepertoirePrive(path);
    dated = path + "/";
}

void VideRepertoire(const std::string& folder) {
    std::error_code error;
    // With the error code form, a folder that can't be opened ends the loop at once instead of
    // raising.
    for (fs::directory_iterator it(CheminSysteme(folder), error), end; !error && it != end; it.increment(error)) {
        // Kept apart from error, which the loop tests: a file that can't be deleted must not stop
        // the walk.
        std::error_code ignored;
        if (it->path().filename().string().starts_with('.') || it->is_directory(ignored)) continue;
        fs::remove(it->path(), ignored);
    }
}

}  // namespace karvelon
