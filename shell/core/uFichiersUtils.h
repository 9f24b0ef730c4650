#pragma once
// Files and folders of the shell: copies of the scanner programs' files, the check value of a
// file, temporary folders, random names and the emptying of a folder.
//
// Path texts may keep their Windows form: "\" reads as a separator, and an existing file or
// folder is found whatever the case of its name.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace karvelon {

// The path text as a path of this system: "\" read as "/", existing components spelt as on disk.
std::filesystem::path CheminSysteme(const std::string& text);

// Copies source to dest when dest does not exist, or whatever it holds when forcer is true. The
// copy lands whole or not at all (a temporary file beside dest renamed onto it) and keeps the
// source's permissions. Failures are not reported: dest is then as it was.
void CopyFileIfMissing(const std::string& source, const std::string& dest, bool forcer);

// The check value of a file: the SHA-1 digest of its whole content (20 zero bytes for an empty
// file), a CRC-32 over the digest started at 0 and not inverted, in upper-case hexadecimal
// without leading zeros; empty when the CRC is 0. A file that can't be read raises
// std::runtime_error.
std::string CalculeCodeControleFichier(const std::string& path);

// The system's temporary folder ($TMPDIR, else "/tmp") with a trailing "/", made when missing.
// EZEMException with the system's text when it can't be made.
std::string GetRepertoireTemp();

// A new empty file of the temporary folder, "~" + unique signs + suffix, readable by its owner
// only; EZEMException with the system's text when it can't be made.
std::string GetFichierTemporaire(const std::string& suffixe = ".pdf");

// True when the file can't be opened for writing (a missing file counts as locked).
bool FichierVerrouille(const std::string& path);

// From the last entry to the first, deletes each file that is not locked and takes it off the
// list; a locked file stays for a later walk, a failure on one entry does not stop the walk.
void SupprimeFichiersTemporaires(std::vector<std::string>& fichiers,
                                 const std::function<bool(const std::string&)>& verrouille = FichierVerrouille);

// count signs drawn uniformly from "013456789ABCDEFGHIJKLMNOPQRSTUVWXYZ" (no "2") by one generator
// seeded once from the system's random source; empty for a count of 0 or less.
std::string ChaineAleatoire(std::int32_t count);

// Makes, readable by its owner only, a new folder of the temporary folder named by five random
// groups of 8, 4, 4, 4 and 12 signs joined by "-", and returns it with a trailing "/". Empty when
// a folder of that name exists already; EZEMException "Impossible de créer le répertoire " + path
// when it can't be made.
std::string CreeRepertoireTempAleatoire();

// base := CreeRepertoireTempAleatoire(); when it is not empty, makes in it a folder named by the
// current local time ("yyyy_mm_dd___hh_nn_ss") and returns it with a trailing "/" in dated (same
// error); dated is empty when base is.
void CreeRepertoireTempDate(std::string& base, std::string& dated);

// Deletes every file directly in the folder whose name does not begin with "."; sub-folders and
// their content stay. Failures are ignored.
void VideRepertoire(const std::string& folder);

}  // namespace karvelon
