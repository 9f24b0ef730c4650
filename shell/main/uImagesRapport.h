#pragma once
// The check-box pictures of the reports: the ticked and the empty box, and the four images of a
// vehicle's technical-control rows ("varCh1" to "varCh4"), each 3264 x 192 pixels, one bit per
// pixel, white, with three boxes at x 0, 1536 and 3072: box k is ticked in image k (none in the
// first). Built once; they never change.
#include <array>
#include <string>

#include <QtCore/QByteArray>
#include <QtGui/QImage>

namespace karvelon {

class TImagesRapport {
public:
    static constexpr int kLargeur = 3264;
    static constexpr int kHauteur = 192;
    static constexpr std::array<int, 3> kPositions{0, 1536, 3072};

    TImagesRapport();

    const QImage& Coche() const { return coche_; }      // "CHECKED"
    const QImage& NonCoche() const { return nonCoche_; }  // "NOTCHECKED"
    // Image k (0 to 3) of the technical-control rows.
    const QImage& ImageCh(int k) const;
    // By report variable name, "varCh1" to "varCh4"; a null image for another name.
    const QImage& Variable(const std::string& nom) const;
    // The image as PNG bytes.
    static QByteArray Png(const QImage& image);

private:
    QImage coche_;
    QImage nonCoche_;
    std::array<QImage, 4> ch_;
};

}  // namespace karvelon
