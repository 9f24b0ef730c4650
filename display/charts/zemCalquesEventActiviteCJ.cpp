/*
 * Draws the day codes of the visible window as small raised boxes. RefreshCalque fills the code
 * list from the query, and Paint walks that list, asking BoiteCode where each box goes before
 * drawing it. Without a query or a window the list stays empty, so nothing is added to the base
 * painting.
 */
#include "display/charts/zemCalquesEventActiviteCJ.h"

#include <QtGui/QPainter>

#include "display/controls/zemQtSupport.h"
#include "tacho/model/zemEvents.h"

namespace karvelon {

void TzemCalqueEventActiviteCJ::SetPositionCodeJournee(TPositionCodeJournee value) {
    position_ = value;
    Invalidate();
}

void TzemCalqueEventActiviteCJ::RefreshCalque() {
    Invalidate();
    codes_.Clear();
    if (GetzemEventQuery() == nullptr || !HasFenetre()) return;
    SelectEvenements<TEventActiviteCJ>(*GetzemEventQuery(), codes_, Debut(), Fin());
}

QRect TzemCalqueEventActiviteCJ::BoiteCode(int i, int n) const {
    // Month boxes are packed against the right edge, 20 px wide at a pitch of 21. With a width of
    // 100 and two codes, code 0 covers x 58 to 77 and code 1 covers 79 to 98.
    if (position_ == pcjMois) {
        const int droite = Width() - 2 - 21 * (n - 1 - i);
        return QRect(QPoint(droite - 19, 3), QPoint(droite, 15));
    }
    // Day boxes fill two columns row by row, whatever n is: code 3 gives column 1, row 1, so its
    // top left is (23, 31).
    const int colonne = i % 2, ligne = i / 2;
    return QRect(QPoint(2 + 21 * colonne, 17 + 14 * ligne), QPoint(21 + 21 * colonne, 29 + 14 * ligne));
}

void TzemCalqueEventActiviteCJ::DessineCode(QPainter& painter, int i, int n, const std::string& texte) const {
    const QRect boite = BoiteCode(i, n);
    painter.fillRect(boite, QColor(240, 240, 240));
    painter.setPen(Qt::white);
    painter.drawLine(boite.topLeft(), boite.topRight());
    painter.drawLine(boite.topLeft(), boite.bottomLeft());
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(boite.bottomLeft(), boite.bottomRight());
    painter.drawLine(boite.topRight(), boite.bottomRight());
    const QString q = ToQString(texte);
    const int x = boite.left() + (20 - painter.fontMetrics().horizontalAdvance(q)) / 2;
    painter.setPen(QColor(255, 0, 255));
    painter.drawText(x, boite.top() + painter.fontMetrics().ascent(), q);
}

void TzemCalqueEventActiviteCJ::Paint(QPainter& painter) {
    TzemCalqueEvent::Paint(painter);
    const int n = codes_.GetCount();
    for (int i = 0; i < n; ++i)
        if (const auto* code = dynamic_cast<const TEventActiviteCJ*>(codes_.GetItem(i)))
            DessineCode(painter, i, n, code->Code);
}

}  // namespace karvelon
