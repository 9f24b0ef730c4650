#pragma once
// The stored control files of the control folder as the index of stored controls reads them: files
// left under a temporary extension, the kind of place and the clean-up of old control files, the
// control's date and time read from the file name.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

// Moves every entry of the folder named "*.TMP" (any case) to the same name ending in "XML"
// instead; an entry whose target exists (in any case) stays, and so does the temporary of an
// interrupted save (platform::IsAtomicWriteTemporary), which is never a control. A folder that
// can't be read gives nothing.
void RepareFichiersTMP(const std::filesystem::path& folder);

// Names (without folder) of the regular files of the folder named "*.XML" (any case), in the
// order the folder lists them.
std::vector<std::string> ListeFichiersXML(const std::filesystem::path& folder);

// RepareFichiersTMP, then ListeFichiersXML, the folder listed once: the XML files listed, then
// those the repair made in the listing's order.
std::vector<std::string> RepareEtListeFichiersXML(const std::filesystem::path& folder);

// The kind of place stored in a control file (the digit of its lieuType element), -1 when it
// holds none. Removes the obsolete elements rSubLectureOK, rSubLectureAValider, rSubLecture and
// SubLecture that stand whole on one line, and rewrites the file (lines ended by CR LF) when it
// removed any. Raises when the file can't be read or written.
int PrepareControleXMLFile(const std::filesystem::path& fileName);

// What PrepareControleXMLFile finds in a control file's text: its kind of place, and the text to
// write back when it removed an obsolete element.
struct TControleNettoye {
    int LieuType = -1;
    std::optional<std::string> Texte;
};
TControleNettoye NettoieControleXML(const std::string& text);

// One line of a control file: the kind of place it gives (kept in lieuType when it gives none),
// and the line without its obsolete elements (true when it lost one).
void LitLieuType(const std::string& line, int& lieuType);
bool RetireElementsObsoletes(std::string& line);

// The control's date and time from characters 6-17 of its file name (yyyymmddhhnn, seconds not
// read); false when they are not a date and time.
bool DateHeureNomFichierControle(const std::string& fileName, TDateTime& dateHeure);

// The file's last-write time as a local date and time; 0 when it can't be read.
TDateTime DateFichierLocale(const std::filesystem::path& fileName);
// The same for a time given in seconds since 1970 (UTC).
TDateTime DateLocaleSecondes(std::int64_t seconds);

}  // namespace karvelon
