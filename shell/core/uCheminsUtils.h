#pragma once
// Paths and names: paths relative to the working folder, names safe as one folder, the folders of
// scanned disc images, fixed-width fields and braced texts. The working folder itself and
// CheminAbsolu are those of model/reference/uPosteSession.h.
#include <cstdint>
#include <string>

#include "acquisition/disc/uImagesDisque.h"

namespace karvelon {

// The rest of the path after the working folder when the path begins with it (compared exactly:
// file names keep their case here); otherwise the path unchanged.
std::string CheminRelatif(const std::string& path);

// NettoieNomFichier, the name made into one ordinary path component, is the disc images' own.

// The folder part of a file name with its trailing "/" ("\" reads as a separator); empty when the
// name has no folder.
std::string RepertoireDuFichier(const std::string& file);

// Folder of the file + "OPTION7/" + cleaned name + "/QUEUE/": the queue of unprocessed disc sheets.
std::string GetRepertoireQueueDisques(const std::string& file, const std::string& conducteur);
// Folder of the file + "OPTION7/" + cleaned name + "/DRIVER/" + number + "/": a driver's sheets.
std::string GetRepertoireDisquesConducteur(const std::string& file, const std::string& conducteur,
                                           std::int32_t numero);

// The first count characters of the text, padded on the right with "_" to count characters, every
// blank made "_".
std::string FormateChampFixe(const std::string& text, std::int32_t count);

// The text between the first "{" and the first "}" after it; the rest after the "{" when no "}"
// follows; empty when the text has no "{".
std::string ExtraitEntreAccolades(const std::string& text);

}  // namespace karvelon
