/*
 * Gives the import interface its out-of-line virtual destructor.
 */
#include "acquisition/sources/gui/ImportLectures.h"

namespace karvelon::acquisition {

IImportLectures::~IImportLectures() = default;

}  // namespace karvelon::acquisition
