#pragma once
// Decodes a stream handed to the import as the main window would read it: the 1B file source on
// the stream, then the analysis into a reading.
#include <sstream>
#include <string>

#include "acquisition/sources/uZemSources.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"

namespace karvelon::acquisition::testing {

// False when the analysis gives no reading; nomFichier tells a card ("C_...") from a unit.
inline bool DecodeFlux(const TByteStream& flux, const std::string& nomFichier, bool flag,
                       TzemLecture& lecture) {
    std::istringstream stream(std::string(flux.begin(), flux.end()));
    TzemSource1bFile source;
    source.TypeSourceBinaire = tsbStream;
    source.BinaryStream = &stream;
    source.binaryFileName = nomFichier;
    TzemAnalyse analyse;
    TDateTime date = 0;
    return analyse.FillLecture(source, lecture, date, 0, flag);
}

}  // namespace karvelon::acquisition::testing
