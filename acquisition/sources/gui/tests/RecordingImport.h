/*
 * Card and vehicle-unit deliveries are appended to one list, so a test sees them in the order they
 * were made and tells them apart by their code.
 */
#pragma once
// An import sink that remembers what the dialogs hand it.
#include <string>
#include <vector>

#include "acquisition/sources/gui/ImportLectures.h"

namespace karvelon::acquisition::testing {

class RecordingImport final : public IImportLectures {
public:
    struct Remise {
        std::string nomFichier;
        TByteStream donnees;
        std::string code;
    };
    // The date is not kept. The bytes are copied, so they can be checked after the caller's stream
    // is gone.
    void ImportLectureCarte(const std::string& nom, const TByteStream& donnees, TDateTime,
                            const std::string& code) override {
        remises.push_back({nom, donnees, code});
    }
    void ImportLectureVU(const std::string& nom, const TByteStream& donnees,
                         const std::string& code) override {
        remises.push_back({nom, donnees, code});
    }
    std::vector<Remise> remises;
};

}  // namespace karvelon::acquisition::testing
