/*
 * Copies the files that readings came from into the ZIP archive of the open control, reads entries
 * back, and takes the control's number out of its file name. Both directions find the archive
 * through the global persistence module, so a control has to be open first. Adding is best effort
 * and swallows its errors, whereas extracting lets them reach the caller. An entry is known by the
 * bare file name, so two readings whose files share a name share one entry.
 */
#include "shell/core/uArchiveControle.h"

#include <charconv>

#include "model/persistence/uDataModulePersistance.h"
#include "model/persistence/zemArchive.h"
#include "model/reference/uPosteSession.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "shell/core/uGestionGlobal.h"

namespace karvelon {

namespace {

// The file name without folder ("\" and "/" both separate).
std::string SansDossier(const std::string& chemin) { return chemin.substr(chemin.find_last_of("\\/") + 1); }

bool SourceFichier(const std::string& type) { return type == "TF" || type == "TT" || type == "CF"; }

// The reading's file where it was read from, else in the workstation's card or vehicle-unit
// import folder.
std::optional<std::filesystem::path> FichierImporte(const std::string& chemin, const std::string& nom) {
    std::error_code error;
    // A relative path is not tried as it stands, since it would depend on the process's current
    // directory; the search then goes on by bare name. The error_code overload makes an
    // unreachable path count as no file instead of throwing.
    if (const std::filesystem::path origine = CheminFichier(chemin);
        origine.is_absolute() && std::filesystem::is_regular_file(origine, error))
        return origine;
    const TPoste& poste = GetPoste();
    // The card folder is searched before the vehicle-unit folder, so it wins when both hold the
    // name.
    for (const std::string& dossier : {poste.GetCheminImportFichierCarteComplet(), poste.GetCheminImportFichierTachyComplet()})
        if (auto fichier = platform::FindNoCase(CheminFichier(dossier), nom))
            return fichier;
    return std::nullopt;
}

// The open control's archive, found whatever the case of its name.
std::filesystem::path NomArchiveControle() {
    const TDataModulePersistance* persistance = GetDataModulePersistanceGlobal();
    const std::string nom = persistance != nullptr ? persistance->GetControleZIPFileName() : std::string();
    // ArchiveFichierLecture swallows this exception, but it passes through
    // ExtraitFichierArchiveControle to its caller.
    if (nom.empty())
        throw EArchiveError("no control archive is open");
    return platform::ResolveNoCase(nom);
}

}  // namespace

std::string GetNomFichierControle() {
    const TDataModulePersistance* persistance = GetDataModulePersistanceGlobal();
    return persistance != nullptr ? persistance->GetNomFichierControle() : std::string();
}

std::int32_t NumeroControleDeNomFichier(const std::string& nom) {
    const std::size_t premier = nom.find('_');
    if (premier == std::string::npos || premier == 0)
        return 0;
    const std::size_t second = nom.find('_', premier + 1);
    if (second == std::string::npos)
        return 0;
    std::int32_t numero = 0;
    const char* debut = nom.data() + premier + 1;
    const char* fin = nom.data() + second;
    const auto [end, error] = std::from_chars(debut, fin, numero);
    // The whole field must be consumed: "A_123_B" gives 123, while "A_12x_B", "A__B" and a number
    // too large for 32 bits give 0. A leading "-" is accepted, so "A_-5_B" gives -5.
    return debut != fin && error == std::errc() && end == fin ? numero : 0;
}

std::int32_t GetNumeroControleFichier() { return NumeroControleDeNomFichier(GetNomFichierControle()); }

void ArchiveFichierLecture(const TControle* controle, const TLecture* lecture) {
    if (lecture != nullptr)
        ArchiveFichierLecture(controle, lecture->GetFileName(), lecture->GetSourceType());
}

void ArchiveFichierLecture(const TControle* controle, const std::string& fileName, const std::string& sourceType) {
    if (controle == nullptr || !controle->GetModeZIP() || !SourceFichier(sourceType))
        return;
    try {
        const std::string nom = SansDossier(fileName);
        if (nom.empty())
            return;
        TZemArchive archive(NomArchiveControle(), true);
        // This test comes before the disk search, so a reading archived earlier costs no file
        // access and its entry is not overwritten.
        if (archive.Contains(nom))
            return;
        const auto fichier = FichierImporte(fileName, nom);
        if (!fichier)
            return;
        archive.Replace(nom, platform::ReadFileBounded(*fichier, kMaxArchiveEntryBytes));
        archive.Close();
    } catch (const std::exception&) {
        // Archiving a reading's file is best effort.
    }
}

void ExtraitFichierArchiveControle(const std::string& nom, std::string& contenu) {
    const TZemArchive archive(NomArchiveControle(), false);
    // Cleared only once the archive is open: a failed opening leaves the caller's text as it was,
    // a missing entry leaves it empty.
    contenu.clear();
    auto octets = archive.Extract(nom);
    if (!octets)
        throw EArchiveError("the control archive has no entry " + nom);
    contenu = std::move(*octets);
}

}  // namespace karvelon
