/*
 * Puts a reading's source file on disk, from the control's archive or from the reading's own data.
 * PrepareFichierSource cleans the name, makes the folder and picks the branch; both branches look
 * for an existing file first and go through Ecrit when there is none. A result without file is a
 * plain return of the default Absent state, while real failures travel as exceptions up to
 * PrepareFichierSource, which turns them into Echec.
 */
#include "forms/common/core/uFichierSource.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <random>
#include <system_error>

#include "model/control/BusinessClassesControle.h"
#include "model/persistence/zemArchive.h"
#include "model/reference/uPosteSession.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"
#include "shell/core/uOutilsControle.h"
#include "tacho/download/zemFileName1B.h"
#include "tacho/download/zemUnzip1B.h"
#include "tacho/sources/zemBase64.h"

namespace karvelon {

namespace fs = std::filesystem;

namespace {

// The company-control data the archive keeps beside the source files.
constexpr const char* kEntreeEntreprise = "CTRLENTREPRISE.DAT";

// The name without its folder, whichever separator the workstation wrote.
std::string SansRepertoire(const std::string& nom) {
    // A name ending in a separator gives an empty name, which EstNomFichier then refuses.
    const std::size_t separateur = nom.find_last_of("/\\");
    return separateur == std::string::npos ? nom : nom.substr(separateur + 1);
}

// Joined to the folder, these names would designate the folder itself or its parent.
bool EstNomFichier(const std::string& nom) { return !nom.empty() && nom != "." && nom != ".."; }

std::string Nettoye(const std::string& nom) { return SanitizeFileName(nom, "_"); }

// The file of that name already in the folder (any case), when it is a regular file.
std::optional<fs::path> FichierExistant(const fs::path& dossier, const std::string& nom) {
    const std::optional<fs::path> trouve = platform::FindNoCase(dossier, nom);
    std::error_code erreur;
    // With the error code, a failed check counts as "no such file" instead of throwing.
    if (trouve && fs::is_regular_file(*trouve, erreur))
        return trouve;
    return std::nullopt;
}

TFichierSource Pret(fs::path chemin) { return {TEtatFichierSource::Pret, std::move(chemin)}; }

// The callback comes after the write, so a write that throws is never reported. It is tested first
// because calling an empty std::function throws.
TFichierSource Ecrit(const fs::path& chemin, std::string_view octets, const TFichierEcrit& ecrit) {
    platform::WriteFileAtomic(chemin, octets);
    if (ecrit)
        ecrit(chemin);
    return Pret(chemin);
}

TFichierSource DepuisArchive(const std::string& nom, const fs::path& dossier, const fs::path& cheminArchive,
                             const TFichierEcrit& ecrit) {
    if (!EstNomFichier(nom))
        return {};
    const TZemArchive archive(cheminArchive, false);
    for (const std::string& entree : archive.Names()) {
        const std::string nettoye = Nettoye(entree);
        // The company-control entry is recognised by its raw name, the wanted one by its cleaned
        // name, since nom has been cleaned too.
        if (platform::SameNameNoCase(entree, kEntreeEntreprise) || !platform::SameNameNoCase(nettoye, nom))
            continue;
        // Looked up before extracting, so a file already in the folder is neither unpacked again
        // nor overwritten.
        if (const std::optional<fs::path> existant = FichierExistant(dossier, nom))
            return Pret(*existant);
        const std::optional<std::string> octets = archive.Extract(entree);
        if (!octets)
            return {};
        // The file takes the entry's spelling, not the reading's. Returning here makes the first
        // matching entry the one used.
        return Ecrit(dossier / nettoye, *octets, ecrit);
    }
    return {};
}

// cible: the file written, for the failure message.
TFichierSource DepuisLecture(const TLecture& lecture, std::string nom, const fs::path& dossier,
                             const TNomFichierSecours& nomSecours, const TFichierEcrit& ecrit, fs::path& cible) {
    // The fallback name gets the same cleaning as a reading's name, and is checked again below
    // because it may be unusable as well.
    if (!EstNomFichier(nom) && nomSecours)
        nom = Nettoye(SansRepertoire(nomSecours()));
    if (!EstNomFichier(nom))
        return {};
    // Set before decoding and writing, which may throw, so that the caller can name the file even
    // when the fallback name was chosen here.
    cible = dossier / nom;
    if (const std::optional<fs::path> existant = FichierExistant(dossier, nom))
        return Pret(*existant);
    const std::string& texte = lecture.GetDataBinary();
    if (texte.empty())
        return {};
    std::vector<std::uint8_t> octets = DecodeBase64(texte);
    // The unzip step works on a copy of the name, so the file is written under cible whatever
    // happens to the copy.
    std::string nomDecompresse = nom;
    UnzipTachoStream(octets, nomDecompresse);
    return Ecrit(cible, std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size()), ecrit);
}

}  // namespace

fs::path RepertoireFichiersSource() { return fs::path(GetRepertoireTravail()) / "Temp/"; }

TFichierSource PrepareFichierSource(const TLecture& lecture, const TControle& controle, const fs::path& dossier,
                                    const fs::path& archive, const TNomFichierSecours& nomSecours,
                                    const TFichierEcrit& ecrit) {
    const std::string nom = Nettoye(SansRepertoire(lecture.GetFileName()));
    // Until a file is settled, the folder is what a failure names.
    fs::path cible = EstNomFichier(nom) ? dossier / nom : dossier;
    try {
        // Inside the try, so a folder that can't be made also gives Echec.
        fs::create_directories(dossier);
        if (controle.GetModeZIP())
            return DepuisArchive(nom, dossier, archive, ecrit);
        return DepuisLecture(lecture, nom, dossier, nomSecours, ecrit, cible);
    } catch (const std::exception&) {
        return {TEtatFichierSource::Echec, cible};
    }
}

std::string NombreAleatoireFichier() {
    // Seeded once, at the first call; later calls go on with the same sequence.
    static std::mt19937 generateur{std::random_device{}()};
    // Both bounds are included.
    std::uniform_int_distribution<int> tirage(0, 99999998);
    return std::to_string(tirage(generateur));
}

std::string NomFichierSecoursCarte(const std::string& dcPays, const std::string& dcNumero) {
    // For a number shorter than 14 characters substr gives all of it, without padding.
    return NationHexToAlpha(dcPays) + dcNumero.substr(0, 14) + NombreAleatoireFichier() + ".C1B";
}

}  // namespace karvelon
