#pragma once
// The import of control areas from a text file: one area a line, fields separated by ";" (0 not
// used, 1 department code, 2 postal code, 3 commune name for a new commune, 4 place type, 5 code,
// 6 label, 7 road type, 8 road). The whole file is read and checked before anything changes.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace karvelon {

class TDataModulePersistance;
class TModelSpace;

using TChampsAire = std::vector<std::string>;

// A line of the file that can't make an area; nothing was changed.
class EImportAires : public std::runtime_error {
public:
    EImportAires(int ligne, const std::string& message) : std::runtime_error(message), ligne_(ligne) {}
    // The line's number, from 1.
    int Ligne() const { return ligne_; }

private:
    int ligne_;
};

// The text as lines (LF, CR LF or CR end a line; a final break adds none) of fields: a final ";"
// adds no field, and each field is cut to 1000 characters.
std::vector<TChampsAire> DecoupeLignesAires(const std::string& texte);
// The file's lines: UTF-8 (a leading byte-order mark dropped), or ISO 8859-1 when the file is not
// valid UTF-8. std::runtime_error when it can't be read.
std::vector<TChampsAire> LitFichierAires(const std::filesystem::path& fichier);
// EImportAires for the first line with fewer than 7 fields.
void VerifieLignesAires(const std::vector<TChampsAire>& lignes);
// A new area per line whose code no area has yet, in the line's department (matched exactly) and
// the department's commune of that postal code (the last one; a new one when none); the number
// of areas made.
int CreeAires(TModelSpace& reference, const std::vector<TChampsAire>& lignes);
// Reads and checks the file, then deletes the existing areas (when asked) and makes the new ones.
// Raises before any change when the file can't be read or a line is short. Nothing is saved.
int ImporteAires(TDataModulePersistance& module, const std::filesystem::path& fichier, bool efface);

}  // namespace karvelon
