#include "shell/main/uImportSources.h"

#include "tacho/model/zemDebugOutput.h"

namespace karvelon {

namespace {
void Note(const std::string& quoi, const std::string& code, std::size_t taille) {
    ZemDebugOutput("Import not available yet: " + quoi + " " + code + " (" + std::to_string(taille) + " bytes)");
}
}  // namespace

void TImportSourcesMain::ImportLectureCarte(const std::string& nomFichier, const acquisition::TByteStream& donnees, TDateTime,
                                            const std::string& code) {
    Note(nomFichier, code, donnees.size());
}

void TImportSourcesMain::ImportLectureVU(const std::string& nomFichier, const acquisition::TByteStream& donnees,
                                         const std::string& code) {
    Note(nomFichier, code, donnees.size());
}

void TImportSourcesMain::ImportLectureCarteEntreprise(const acquisition::TByteStream& donnees, const std::string& code) {
    Note("company card", code, donnees.size());
}

void TImportSourcesMain::LectureCarteControleur(const acquisition::TByteStream& donnees) {
    Note("control card", "", donnees.size());
}

}  // namespace karvelon
