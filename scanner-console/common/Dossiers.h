#pragma once
// Where the scanner programs keep their files: the data folder (QXMEM.DBF and the programs' data
// files) and the program's own folder (QXLECT.INI), with the settings of QXLECT.INI.
#include <filesystem>
#include <string>
#include <string_view>

namespace karvelon::console {

// The running program's file (empty when the system does not tell).
std::filesystem::path CheminProgramme();
// Its folder, with a trailing separator.
std::string DossierProgramme();

// The data folder a program of that path uses without a V item: the path's folder when the six
// characters before the first "." of the path, upper-cased (a "." appended when it has none),
// are the mark ("RLECT7", "RSEMI7"); else empty, the current folder. A folder ends in "/".
std::string DossierDonneesProgramme(std::string_view chemin, std::string_view marque);

// The data folder of a V item: "\" separates folders as "/" does; a last component holding a "."
// (other than "." and "..") is a file name and is dropped; "/" is appended when missing. An empty
// result is the current folder.
std::string DossierDeV(std::string_view valeur);

// A file of a folder (empty: the current folder): the one there whatever its case, else the
// name as spelled, to be created.
std::filesystem::path FichierDans(const std::string& dossier, const std::string& nom);

// The settings of QXLECT.INI, section "LUMO7", for the disc-reading program.
struct TOptionsQxLect {
    char ActivitePrioritaire = ' ';  // the letter whose short periods are kept; blank: none
    char SeuilR = 'N';               // "N": one threshold for the whole disc
};

// QXLECT.INI of the folder (found in any case): each key's first character upper-cased; a
// missing file or key, or an empty value, keeps the default.
TOptionsQxLect LitQxLectIni(const std::string& dossierProgramme);

}  // namespace karvelon::console
