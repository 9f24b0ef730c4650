/*
 * Draws the four technical-control pictures once, in the constructor, from two box images in the
 * program's resources. Afterwards they are only looked up, by index or by report name, or encoded
 * as PNG bytes.
 */
#include "shell/main/uImagesRapport.h"

#include <QtCore/QBuffer>
#include <QtGui/QPainter>

// Q_INIT_RESOURCE can't be used inside a namespace, so this function stays outside karvelon.
static void InitRessourcesRapport() { Q_INIT_RESOURCE(uImagesRapport); }

namespace karvelon {

namespace {

QImage ImageCh(const QImage& coche, const QImage& nonCoche, int cochee) {
    QImage image(TImagesRapport::kLargeur, TImagesRapport::kHauteur, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter peintre(&image);
        // With cochee at 2, the box at x 1536 is ticked; with 0, none is.
        for (int boite = 0; boite < 3; ++boite)
            peintre.drawImage(TImagesRapport::kPositions[boite], 0, boite + 1 == cochee ? coche : nonCoche);
    }
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

}  // namespace

TImagesRapport::TImagesRapport() {
    InitRessourcesRapport();
    coche_ = QImage(QStringLiteral(":/rapport/CHECKED"));
    nonCoche_ = QImage(QStringLiteral(":/rapport/NOTCHECKED"));
    for (int k = 0; k < 4; ++k) ch_[k] = karvelon::ImageCh(coche_, nonCoche_, k);
}

// at() throws std::out_of_range when k is outside 0 to 3.
const QImage& TImagesRapport::ImageCh(int k) const { return ch_.at(static_cast<std::size_t>(k)); }

const QImage& TImagesRapport::Variable(const std::string& nom) const {
    static const QImage aucune;
    for (int k = 0; k < 4; ++k)
        if (nom == "varCh" + std::to_string(k + 1)) return ch_[k];
    return aucune;
}

QByteArray TImagesRapport::Png(const QImage& image) {
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return octets;
}

}  // namespace karvelon
