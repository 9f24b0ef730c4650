#pragma once
// The state column of a readings grid: the cell filled red, green or grey for a reading state
// of 0, 1 or 2, its text drawn 2 pixels in from the left and top.
#include <QtGui/QColor>
#include <QtWidgets/QStyledItemDelegate>

namespace karvelon {

class TDelegueEtatLecture final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The colour of a state; invalid for any other value.
    static QColor Couleur(int etat);
};

}  // namespace karvelon
