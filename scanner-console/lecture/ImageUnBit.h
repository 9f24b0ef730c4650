#pragma once
// The one-bit picture of the thresholded activity band: 24 groups of 5 equal rows, one a sensor,
// then 8 blank rows; 1440 columns a row, 8 a byte, the first in the highest bit, a clear sensor
// as 1.
#include <cstdint>
#include <string>

#include "scanner-console/lecture/TablesLecture.h"

namespace karvelon::lecture {

inline constexpr int kLignesParCapteur = 5;
inline constexpr int kLignesBlanches = 8;
inline constexpr int kOctetsLigne = kColonnes / 8;
inline constexpr int kLignesImage = kCapteurs * kLignesParCapteur + kLignesBlanches;

// Columns -9 to 0 receive columns 1431 to 1440, columns 1441 to 1450 columns 1 to 10.
void CopieMargesActivite(TMatriceActivite& matrice);

// The picture's bytes, from column P bounded to -10..10.
std::string ImageUnBit(const TMatriceActivite& matrice, std::int32_t p);

enum class TEcritureImage {
    Ecrite,
    NonCreee,  // the file can't be created: nothing written, the run goes on
    Erreur,    // created, but the writing failed
};

// Copies the margins and writes the picture to the file.
TEcritureImage EcritImageUnBit(const std::string& fichier, TMatriceActivite& matrice, std::int32_t p);

}  // namespace karvelon::lecture
