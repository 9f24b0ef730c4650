#pragma once
// The download date that the name of a downloaded file carries, as the file and USB-key sources
// read it.
#include <string>

#include "tacho/model/zemDates.h"

namespace karvelon::acquisition {

enum class TFileDateReader {
    UsbKey,  // plain extensions only; a name with bad digits gives 0
    File,    // also the zipped extensions and ".TGD"/".TGZ"; bad digits give the current time
};

// The date (seconds 0) of a file name (its folder, if any, is ignored):
//   ".DDD" (".DDZ")  first character C, M or S, at least 15 characters: year 3-6, month 7-8,
//                    day 9-10, hour 12-13, minute 14-15
//   ".C1B" (".C1Z")  at least 27 characters: 2000 + 18-19, 20-21, 22-23, 24-25, 26-27
//   ".V1B" (".V1Z")  at least 30 characters: 2000 + 21-22, 23-24, 25-26, 27-28, 29-30
//   ".TGD", ".TGZ"   first character V or C: counted from the end L of the name, year L-16 to
//                    L-13, month L-12, day L-10, hour L-7, minute L-5
// Positions are characters, 1 = first; extensions and first characters in any case. A name
// that meets no row gives 0.
TDateTime DateFromFileName(const std::string& name, TFileDateReader reader);

}  // namespace karvelon::acquisition
