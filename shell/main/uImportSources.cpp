/*
 * Hands readings from the tray and the import forms to the import sequence, one call per reading
 * with its arguments unchanged. Nothing is kept or caught here, so an exception from the sequence
 * reaches the caller.
 */
#include "shell/main/uImportSources.h"

#include "shell/core/uImportControle.h"

namespace karvelon {

void TImportSourcesMain::ImportLectureCarte(const std::string& nomFichier, const acquisition::TByteStream& donnees,
                                            TDateTime dateDechargement, const std::string& code) {
    import_.RemetLectureCarte(nomFichier, donnees, dateDechargement, code);
}

void TImportSourcesMain::ImportLectureVU(const std::string& nomFichier, const acquisition::TByteStream& donnees,
                                         const std::string& code) {
    import_.RemetLectureVU(nomFichier, donnees, code);
}

void TImportSourcesMain::ImportLectureCarteEntreprise(const acquisition::TByteStream& donnees, const std::string& code) {
    import_.RemetLectureCarteEntreprise(donnees, code);
}

// A controller card comes as bytes alone, without a file name or code.
void TImportSourcesMain::LectureCarteControleur(const acquisition::TByteStream& donnees) {
    import_.RemetLectureCarteControleur(donnees);
}

}  // namespace karvelon
