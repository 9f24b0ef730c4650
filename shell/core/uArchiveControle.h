#pragma once
// The open control's file name and number, and its ZIP archive.
#include <cstdint>
#include <string>

#include "model/control/BusinessClassesControle.h"

namespace karvelon {

// The name, without folder, of the control file open now; empty when none (or no persistence).
std::string GetNomFichierControle();
// The text between the first and second "_" of that name as an integer; 0 when the name is
// empty, has no "_", starts with "_", has no second "_" or the text is not a number.
std::int32_t GetNumeroControleFichier();
std::int32_t NumeroControleDeNomFichier(const std::string& nom);

// When the control keeps an archive (ModeZIP) and the reading came from a file ("TF", "TT",
// "CF"), adds the reading's file, by its name without folder, to the open control's archive. An
// entry of that name already there is left as it is; otherwise the file is taken from the
// workstation's card or vehicle-unit import folder. Errors are ignored.
void ArchiveFichierLecture(const TControle* controle, const TLecture* lecture);
// The same from the reading's file name and source type, kept when the reading was removed.
void ArchiveFichierLecture(const TControle* controle, const std::string& fileName, const std::string& sourceType);
// The bytes of the entry of the open control's archive. EArchiveError when there is no archive,
// no such entry or it can't be read.
void ExtraitFichierArchiveControle(const std::string& nom, std::string& contenu);

}  // namespace karvelon
