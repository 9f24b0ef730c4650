/*
 * Reads the two comment texts of a scanned sheet from its metadata file and supplies the
 * comparisons for sorting image lists. The file is located without regard to case, read whole and
 * parsed as INI text on each call. The comparisons work on two derived keys, the start moment and
 * the joined name.
 */
#include "shell/core/uImagesDisque.h"

#include <filesystem>
#include <optional>

#include "model/control/uControleFormats.h"
#include "platform/FileOps.h"
#include "platform/IniFile.h"
#include "shell/core/uFichiersUtils.h"
#include "shell/core/uTextesUtils.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kTailleMaxMetadata = 1u << 20;
const std::string kFeuille = "DOCUMENT-TACHOGRAPH_SHEET";

// The metadata file read whole; none when it does not exist, an error raised when it can't be read.
std::optional<platform::IniFile> LitMetadata(const std::string& file) {
    const fs::path path = CheminSysteme(file);
    std::error_code error;
    // A folder of that name, or a query that fails, counts as a missing file too.
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    return platform::IniFile::FromText(platform::ReadFileBounded(path, kTailleMaxMetadata));
}

int Compare(TDateTime a, TDateTime b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Date and time are added into one number: day 41450 and time 0.5 give 41450.5, so images of the
// same day sort by their time.
TDateTime Debut(const TImageDiskData& image) { return image.DateDebut + image.HeureDebut; }

std::string NomComplet(const TImageDiskData& image) { return image.Nom + image.Prenom; }

}  // namespace

void ChargeCommentairesDisque(const std::string& file, std::string& note, std::string& commentaires) {
    // Emptied before reading, so the caller's former texts don't survive a missing file or an
    // error.
    note.clear();
    commentaires.clear();
    const std::optional<platform::IniFile> ini = LitMetadata(file);
    if (!ini) return;
    note = ini->ReadString(kFeuille, "Note", "");
    commentaires = ini->ReadString(kFeuille, "CommentsFromOperator", "");
}

int CompareImageDiskDataDateAsc(const TImageDiskData& a, const TImageDiskData& b) { return Compare(Debut(a), Debut(b)); }
// The descending orders swap the arguments rather than negate the result; equal keys still give 0.
int CompareImageDiskDataDateDesc(const TImageDiskData& a, const TImageDiskData& b) { return Compare(Debut(b), Debut(a)); }
int CompareImageDiskDataNomAsc(const TImageDiskData& a, const TImageDiskData& b) { return NomComplet(a).compare(NomComplet(b)); }
int CompareImageDiskDataNomDesc(const TImageDiskData& a, const TImageDiskData& b) { return NomComplet(b).compare(NomComplet(a)); }

}  // namespace karvelon
