#pragma once
// The main window's import sink of the source tray. The imports into the control are not built
// yet: a reading handed over is noted on the debug trace and left.
#include "acquisition/sources/gui/tray/uFrmSourcesTorva.h"

namespace karvelon {

class TImportSourcesMain final : public acquisition::IImportSourcesTorva {
public:
    void ImportLectureCarte(const std::string& nomFichier, const acquisition::TByteStream& donnees, TDateTime dateDechargement,
                            const std::string& code) override;
    void ImportLectureVU(const std::string& nomFichier, const acquisition::TByteStream& donnees, const std::string& code) override;
    void ImportLectureCarteEntreprise(const acquisition::TByteStream& donnees, const std::string& code) override;
    void LectureCarteControleur(const acquisition::TByteStream& donnees) override;
};

}  // namespace karvelon
