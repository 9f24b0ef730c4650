#pragma once
// Pagination of a report run into pages of placed elements, in 0.1 mm on the page, in painting
// order: plain data that the painter, the preview and the tests read.
#include <functional>
#include <string>
#include <vector>

#include <QtCore/QLineF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QImage>

namespace karvelon {

class TReportProject;

struct TElementRendu {
    enum TGenre { gTexte, gImage, gLigne };
    TGenre Genre = gTexte;
    std::string Nom;            // the layout's element name, may be empty
    QRectF Rect;                // a text's or picture's rectangle
    QString Chaine;             // a text
    QFont Police;               // pixel size in 0.1 mm
    int Alignement = 0;         // Qt::AlignmentFlag values, with Qt::TextWordWrap for a memo
    QImage Image;
    QRectF Source;              // the part of the picture shown (all of it unless cut)
    QLineF Trait;               // a line
};

struct TPageRendu {
    std::vector<TElementRendu> Elements;
};

struct TRendu {
    QSizeF Page;                // 0.1 mm, turned for landscape
    std::vector<TPageRendu> Pages;

    bool Paysage() const { return Page.width() > Page.height(); }
    // The texts of a page in painting order.
    std::vector<std::string> Textes(int page) const;
};

// One logical unit is 0.1 mm; a font of the given points in those units.
QFont PoliceRapport(const std::string& famille, double points, bool gras);

// Lays out the project's chosen report with its bound connections. Before the first page every
// connection a band names must be bound and every field an item names declared (EReportError with
// the layout file, line and name); the connections are restored at the end, also on failure.
TRendu MiseEnPage(TReportProject& projet);

}  // namespace karvelon
