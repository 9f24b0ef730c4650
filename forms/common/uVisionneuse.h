#pragma once
// The outside viewer of tachograph files ("DumpLens" of the executable's folder) and the showing
// of a reading's source file in it.
#include <filesystem>

#include "forms/common/core/uFichierSource.h"

namespace karvelon {

class TControle;
class TLecture;

// The viewer's program name.
inline constexpr const char* kVisionneuse = "DumpLens";

// Starts the viewer with the file's absolute path as its one argument (a list, never a shell);
// false after the "Fichier manquant" box when it is missing or can't start.
bool DemarreVisionneuse(const std::filesystem::path& fichier);

// The reading's source file put in the working folder's "Temp/" from the current control's
// archive (ZIP mode) or from the reading, each file written handed to the main window to delete
// at its close; then the viewer on it. A write failure shows "Impossible d'enregistrer le
// fichier" with the path and starts nothing.
void AfficheFichierSource(const TLecture& lecture, const TControle& controle, const TNomFichierSecours& nomSecours);

}  // namespace karvelon
