/*
 * Prints a widget as one scaled picture on a page. ImprimeFenetre runs the installed dialog, or
 * the system one when none is set, then fixes the orientation, computes the target rectangle and
 * draws the title and the widget. The installed dialog and the caption are process-wide and are
 * read at each print.
 */
#include "shell/forms/uImpressionFenetre.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtPrintSupport/QPrintDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QWidget>

namespace karvelon {

namespace {

std::string gTitreDialogue;

class TDialogueSysteme final : public IDialogueImpression {
public:
    bool Execute(QPrinter& printer) override {
        QPrintDialog dialogue(&printer);
        if (!gTitreDialogue.empty())
            dialogue.setWindowTitle(QString::fromStdString(gTitreDialogue));
        return dialogue.exec() == QDialog::Accepted;
    }
};

IDialogueImpression* gDialogue = nullptr;

// The title 10 pixels above the rectangle, in the small sans font of the forms.
void DessineTitre(QPainter& painter, const TRectangleImpression& rect, const std::string& titre) {
    QFont font("DejaVu Sans");
    font.setPointSize(8);
    painter.setFont(font);
    // Measured against the printer, not the screen, so the height is in the same pixels as the
    // rectangle.
    const QFontMetrics metrics(font, painter.device());
    const int haut = rect.Haut - metrics.height() - 10;
    // drawText takes the baseline, hence the ascent added to the top of the line.
    painter.drawText(QPoint(rect.Gauche, haut + metrics.ascent()), QString::fromStdString(titre));
}

}  // namespace

IDialogueImpression::~IDialogueImpression() = default;

void SetDialogueImpression(IDialogueImpression* dialogue) { gDialogue = dialogue; }

IDialogueImpression& GetDialogueImpression() {
    static TDialogueSysteme systeme;
    return gDialogue != nullptr ? *gDialogue : systeme;
}

void SetTitreDialogueImpression(const std::string& titre) { gTitreDialogue = titre; }

TRectangleImpression RectangleImpression(int largeurPage, int hauteurPage) {
    TRectangleImpression rect;
    // Integer arithmetic: a page 2001 wide gives 1800, and the margin 201 / 2 gives 100 on the
    // left.
    rect.Largeur = largeurPage * 90 / 100;
    rect.Hauteur = hauteurPage * 90 / 100;
    rect.Gauche = (largeurPage - rect.Largeur) / 2;
    rect.Haut = (hauteurPage - rect.Hauteur) / 2;
    return rect;
}

bool ImprimeFenetre(QWidget& fenetre, const std::string& titre) {
    QPrinter printer;
    if (!GetDialogueImpression().Execute(printer) || printer.printerState() == QPrinter::Active)
        return false;
    const bool paysage = fenetre.width() > fenetre.height();
    // Set before begin(), since an active print job keeps its orientation; it replaces the one
    // picked in the dialog. The page size is read afterwards, so it follows the orientation.
    printer.setPageOrientation(paysage ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const TRectangleImpression rect = RectangleImpression(printer.width(), printer.height());
    // Drawn before the painter is moved and scaled, which keeps its size independent of the
    // window's.
    if (!titre.empty())
        DessineTitre(painter, rect, titre);
    // A window without area would divide by zero below; the page then holds at most the title.
    if (fenetre.width() > 0 && fenetre.height() > 0) {
        painter.translate(rect.Gauche, rect.Haut);
        // Each axis has its own factor, so the window fills the rectangle even if its proportions
        // change.
        painter.scale(static_cast<double>(rect.Largeur) / fenetre.width(), static_cast<double>(rect.Hauteur) / fenetre.height());
        fenetre.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return painter.end();
}

}  // namespace karvelon
