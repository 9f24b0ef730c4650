/*
 * Packs the thresholded activity matrix into a one-bit picture and writes it to a file.
 * EcritImageUnBit first fills the matrix's wrap margins, then has ImageUnBit build all the bytes
 * in memory. ImageUnBit relies on those margins when the offset moves the picture past either end
 * of the day.
 */
#include "scanner-console/lecture/ImageUnBit.h"

#include <algorithm>
#include <fstream>

namespace karvelon::lecture {

namespace {

constexpr int kMargeCopiee = 10;
constexpr std::int32_t kDecalageImage = 10;

// The row of a sensor: one bit a column, 1 where the sensor is clear.
std::string Ligne(const TMatriceActivite& matrice, int capteur, int premiere) {
    std::string ligne(static_cast<std::size_t>(kOctetsLigne), '\0');
    // Sensors count from 1 but matrix rows from 0. Column i = 10 goes to byte 1, bit 0x80 >> 2 =
    // 0x20.
    for (int i = 0; i < kColonnes; ++i)
        if (matrice.At(premiere + i, static_cast<std::size_t>(capteur - 1)) == 0)
            ligne[static_cast<std::size_t>(i / 8)] |= static_cast<char>(0x80 >> (i % 8));
    return ligne;
}

}  // namespace

// The columns read, 1 to 10 and 1431 to 1440, are never among those written, so the order of the
// copies doesn't matter.
void CopieMargesActivite(TMatriceActivite& matrice) {
    for (int i = 1; i <= kMargeCopiee; ++i) {
        const auto debut = matrice.Colonne(kColonnes - kMargeCopiee + i);
        std::copy(debut.begin(), debut.end(), matrice.Colonne(i - kMargeCopiee).begin());
        const auto fin = matrice.Colonne(i);
        std::copy(fin.begin(), fin.end(), matrice.Colonne(kColonnes + i).begin());
    }
}

std::string ImageUnBit(const TMatriceActivite& matrice, std::int32_t p) {
    const int premiere = std::clamp(p, -kDecalageImage, kDecalageImage);
    std::string image;
    image.reserve(static_cast<std::size_t>(kLignesImage * kOctetsLigne));
    for (int capteur = 1; capteur <= kCapteurs; ++capteur) {
        const std::string ligne = Ligne(matrice, capteur, premiere);
        for (int fois = 0; fois < kLignesParCapteur; ++fois)
            image += ligne;
    }
    image.append(static_cast<std::size_t>(kLignesBlanches * kOctetsLigne), '\0');
    return image;
}

TEcritureImage EcritImageUnBit(const std::string& fichier, TMatriceActivite& matrice, std::int32_t p) {
    std::ofstream sortie(fichier, std::ios::binary | std::ios::trunc);
    // Tested before the margins are copied, so the matrix is unchanged when the file can't be
    // created.
    if (!sortie)
        return TEcritureImage::NonCreee;
    CopieMargesActivite(matrice);
    const std::string image = ImageUnBit(matrice, p);
    sortie.write(image.data(), static_cast<std::streamsize>(image.size()));
    // Closing flushes the last buffered bytes, so the stream is tested only afterwards to catch a
    // late failure.
    sortie.close();
    return sortie ? TEcritureImage::Ecrite : TEcritureImage::Erreur;
}

}  // namespace karvelon::lecture
