/*
 * Paints the button pictures with QPainter calls. ZemGlyph prepares a transparent pixmap, an
 * antialiased painter and a black pen, then passes the painter to one drawing function.
 * ActiviteGlyph only translates an activity type into a glyph and calls ZemGlyph. Nothing is
 * cached, so each call paints again.
 */
#include "display/controls/zemGlyphs.h"

#include <QtGui/QPainter>

namespace karvelon {

namespace {

// The drawing functions use fixed coordinates made for this size; a larger value would leave the
// pictures in the top left corner.
constexpr int kSize = 16;

void DrawWheel(QPainter& p) {
    p.drawEllipse(QPointF(8, 8), 6, 6);
    p.drawEllipse(QPointF(8, 8), 1.5, 1.5);
    // The three spokes start at the hub's edge: 8 - 1.5 = 6.5 and 8 + 1.5 = 9.5.
    p.drawLine(QPointF(2, 8), QPointF(6.5, 8));
    p.drawLine(QPointF(9.5, 8), QPointF(14, 8));
    p.drawLine(QPointF(8, 9.5), QPointF(8, 14));
}

void DrawHammers(QPainter& p) {
    p.drawLine(QPointF(3, 14), QPointF(11, 4));
    p.drawLine(QPointF(13, 14), QPointF(5, 4));
    // The heads are filled with the pen's colour; save and restore confine that brush to them.
    p.save();
    p.setBrush(p.pen().color());
    p.drawPolygon(QPolygonF({QPointF(8.5, 2), QPointF(13.5, 6), QPointF(14.5, 4.5), QPointF(10, 1)}));
    p.drawPolygon(QPolygonF({QPointF(7.5, 2), QPointF(2.5, 6), QPointF(1.5, 4.5), QPointF(6, 1)}));
    p.restore();
}

void DrawBox(QPainter& p) {
    p.drawRect(QRectF(2, 2, 12, 12));
    p.drawLine(QPointF(2, 14), QPointF(14, 2));
}

void DrawBed(QPainter& p) {
    p.drawLine(QPointF(1.5, 5), QPointF(1.5, 14));
    p.drawLine(QPointF(1.5, 12), QPointF(14.5, 12));
    p.drawLine(QPointF(14.5, 10), QPointF(14.5, 14));
    p.drawRect(QRectF(3, 9, 11, 3));
    p.drawRect(QRectF(3, 7, 3, 2));
}

void DrawCalendar(QPainter& p) {
    p.drawRect(QRectF(1.5, 2.5, 13, 12));
    p.fillRect(QRectF(1.5, 2.5, 13, 3), p.pen().color());
    // The dots fall at x = 3.5, 6.5, 9.5, 12.5 and y = 7.5, 10, 12.5, inside the page, which ends
    // at 14.5.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) p.drawPoint(QPointF(3.5 + 3 * column, 7.5 + 2.5 * row));
}

void DrawTick(QPainter& p) {
    p.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
}

void DrawCross(QPainter& p) {
    p.setPen(QPen(QColor(192, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 4), QPointF(12, 12));
    p.drawLine(QPointF(12, 4), QPointF(4, 12));
}

}  // namespace

QPixmap ZemGlyph(TZemGlyph glyph) {
    QPixmap pixmap(kSize, kSize);
    // A new pixmap holds undefined pixels until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.5));
    switch (glyph) {
        case TZemGlyph::MiniConduite: DrawWheel(painter); break;
        case TZemGlyph::MiniTravail: DrawHammers(painter); break;
        case TZemGlyph::MiniDispo: DrawBox(painter); break;
        case TZemGlyph::MiniRepos: DrawBed(painter); break;
        case TZemGlyph::SpeedDateTime: DrawCalendar(painter); break;
        case TZemGlyph::Valider: DrawTick(painter); break;
        case TZemGlyph::Annuler: DrawCross(painter); break;
    }
    return pixmap;
}

QPixmap ActiviteGlyph(TActiviteType type) {
    switch (type) {
        case atConduite: return ZemGlyph(TZemGlyph::MiniConduite);
        case atTravail: return ZemGlyph(TZemGlyph::MiniTravail);
        case atDispo: return ZemGlyph(TZemGlyph::MiniDispo);
        case atRepos: return ZemGlyph(TZemGlyph::MiniRepos);
        // A null pixmap, which leaves a button without a picture.
        default: return QPixmap();
    }
}

}  // namespace karvelon
