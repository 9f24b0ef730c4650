#pragma once
// A reading's source file put in a folder for the outside viewer: the matching entry of the
// control's ZIP archive, or the reading's own base64 copy decoded (and unzipped).
#include <filesystem>
#include <functional>
#include <string>

namespace karvelon {

class TControle;
class TLecture;

// "Temp/" under the working folder, where the source files go.
std::filesystem::path RepertoireFichiersSource();

// The name a reading without file name gets outside ZIP mode.
using TNomFichierSecours = std::function<std::string()>;
// Told of each file written (the main window deletes them when it closes).
using TFichierEcrit = std::function<void(const std::filesystem::path&)>;

enum class TEtatFichierSource {
    Pret,    // Chemin is the regular file to open
    Absent,  // nothing to open (no matching entry, no data)
    Echec,   // Chemin is the file (or folder) that couldn't be written
};
struct TFichierSource {
    TEtatFichierSource Etat = TEtatFichierSource::Absent;
    std::filesystem::path Chemin;
};

// The reading's source file in dossier (made when missing). In ZIP mode the first entry of the
// archive whose cleaned name equals the reading's file name (any case; the company-control entry
// left out) is extracted once; otherwise DataBinary is decoded, unzipped when zipped, and written
// under the file name, or the fallback name when the reading has none. A file already there is
// reused. An empty, "." or ".." name is no file name.
TFichierSource PrepareFichierSource(const TLecture& lecture, const TControle& controle,
                                    const std::filesystem::path& dossier, const std::filesystem::path& archive,
                                    const TNomFichierSecours& nomSecours, const TFichierEcrit& ecrit);

// A random integer from 0 to 99,999,998, in decimal: the middle of the fallback names.
std::string NombreAleatoireFichier();
// A driver card's fallback name: the card nation in three letters, the first 14 characters of
// the card number, a random integer and ".C1B".
std::string NomFichierSecoursCarte(const std::string& dcPays, const std::string& dcNumero);

}  // namespace karvelon
