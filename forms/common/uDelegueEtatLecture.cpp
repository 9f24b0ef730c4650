/*
 * Paints a grid cell in the colour of the state number found in its display text, then writes that
 * text over it.
 */
#include "forms/common/uDelegueEtatLecture.h"

#include <QtGui/QPainter>

namespace karvelon {

namespace {

constexpr int kRetrait = 2;

}  // namespace

QColor TDelegueEtatLecture::Couleur(int etat) {
    switch (etat) {
        case 0: return QColor(Qt::red);
        case 1: return QColor(Qt::green);
        case 2: return QColor(Qt::gray);
        default: return {};
    }
}

void TDelegueEtatLecture::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QString texte = index.data(Qt::DisplayRole).toString();
    bool ok = false;
    // toInt gives 0 for text that is not a number, so without the ok test an empty cell would turn
    // red.
    const QColor couleur = Couleur(texte.trimmed().toInt(&ok));
    if (ok && couleur.isValid())
        painter->fillRect(option.rect, couleur);
    // The view uses the same painter for other cells, so the pen is put back afterwards.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(option.rect.adjusted(kRetrait, kRetrait, 0, 0), Qt::AlignLeft | Qt::AlignTop, texte);
    painter->restore();
}

}  // namespace karvelon
