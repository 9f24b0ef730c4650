#pragma once
// The main window's import sink of the source tray and of the download and folder import forms:
// each reading handed over goes to the import sequence, its bytes copied (queued while an import
// runs).
#include "acquisition/sources/gui/tray/uFrmSourcesTorva.h"

namespace karvelon {

class TImportControle;

class TImportSourcesMain final : public acquisition::IImportSourcesTorva {
public:
    // The import sequence outlives this object.
    explicit TImportSourcesMain(TImportControle& import) : import_(import) {}

    void ImportLectureCarte(const std::string& nomFichier, const acquisition::TByteStream& donnees, TDateTime dateDechargement,
                            const std::string& code) override;
    void ImportLectureVU(const std::string& nomFichier, const acquisition::TByteStream& donnees, const std::string& code) override;
    void ImportLectureCarteEntreprise(const acquisition::TByteStream& donnees, const std::string& code) override;
    void LectureCarteControleur(const acquisition::TByteStream& donnees) override;

private:
    TImportControle& import_;
};

}  // namespace karvelon
