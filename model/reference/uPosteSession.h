#pragma once
// The workstation, the session and the dictionary of a reference space, the working folder and
// the folders of the workstation.
//
// Folder texts are stored as the workstation writes them ("Controle\", "D:\Ctrl\"); where one is
// used as a path, "\" reads as a separator (CheminFichier).
#include <filesystem>
#include <string>

#include "model/reference/BusinessClassesPyx.h"

namespace karvelon {

// The folder current at the first call, absolute, with a trailing "/"; the same for the run.
const std::string& GetRepertoireTravail();
// Sets the working folder (start-up, tests); a trailing "/" is added when missing.
void SetRepertoireTravail(const std::string& folder);

// The path unchanged when it is absolute: it begins with "/" or "\\", or ":\" first occurs at
// its second character (a drive); otherwise the working folder followed by the path. An empty
// path gives the working folder.
std::string CheminAbsolu(const std::string& path);
// A stored path text as a path of this system: every "\" becomes "/".
std::filesystem::path CheminFichier(const std::string& text);
// The text with a trailing delimiter: unchanged when it ends with "\" or "/", else "/" added when
// it holds a "/" and no "\", else "\" added.
std::string AvecDelimiteurFinal(const std::string& text);

// The first workstation of the space; when there is none, a new one linked to the session.
TPoste& GetPoste(TModelSpace& space);
// The first session of the space; when there is none, a new one linked to the workstation.
TSession& GetSession(TModelSpace& space);
// The session's dictionary, created and linked when missing.
TDictionnaire& GetDictionnaire(TModelSpace& space);

// Creates the control, card-import, vehicle-unit-import, download-key-import and temporary
// folders of the workstation (absolute forms) with their parents; false when one can't be made.
bool CreeRepertoiresPoste(const TPoste& poste);

}  // namespace karvelon
