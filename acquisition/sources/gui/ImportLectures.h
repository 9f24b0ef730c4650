#pragma once
// The main window's import routines, as the acquisition dialogs hand readings to them: a card's
// or a vehicle unit's data stream with its source code ("CC", "CF", "TT", "TF") and, for a file,
// its name.
#include <string>

#include "acquisition/sources/uZemSources.h"
#include "tacho/model/zemDates.h"

namespace karvelon::acquisition {

class IImportLectures {
public:
    virtual ~IImportLectures();
    virtual void ImportLectureCarte(const std::string& nomFichier, const TByteStream& donnees,
                                    TDateTime dateDechargement, const std::string& code) = 0;
    virtual void ImportLectureVU(const std::string& nomFichier, const TByteStream& donnees,
                                 const std::string& code) = 0;
};

}  // namespace karvelon::acquisition
