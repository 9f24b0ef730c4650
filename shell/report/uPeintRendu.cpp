/*
 * Paints a finished layout onto a Qt paged device, either a PDF file or a printer. The page format
 * is derived from the layout and set on the device before painting begins; PeintRendu then maps
 * the layout's 0.1 mm units to the device's pixels and draws each page's elements in their stored
 * order. Preview, PDF and print share this painting, and failures are raised as EReportError.
 */
#include "shell/report/uPeintRendu.h"

#include <QtCore/QSaveFile>
#include <QtGui/QPageLayout>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPrinter>

#include "shell/forms/uImpressionFenetre.h"
#include "shell/report/uMiseEnPage.h"
#include "shell/report/uReportLayout.h"

namespace karvelon {

namespace {

void PeintElement(QPainter& painter, const TElementRendu& element) {
    switch (element.Genre) {
        case TElementRendu::gTexte:
            painter.setFont(element.Police);
            // Qt clips the text to this rectangle, which is how a text shortened at a page limit
            // appears cut.
            painter.drawText(element.Rect, element.Alignement, element.Chaine);
            break;
        case TElementRendu::gImage:
            painter.drawImage(element.Rect, element.Image, element.Source);
            break;
        case TElementRendu::gLigne:
            painter.drawLine(element.Trait);
            break;
    }
}

// Qt expects the paper size upright and the orientation apart: a 2970 by 2100 landscape layout
// becomes 210 by 297 mm turned to landscape. The margins are zero because the elements' positions
// already include the layout's own.
QPageLayout MiseEnPageDevice(const TRendu& rendu) {
    const QSizeF mm(std::min(rendu.Page.width(), rendu.Page.height()) / 10,
                    std::max(rendu.Page.width(), rendu.Page.height()) / 10);
    return QPageLayout(QPageSize(mm, QPageSize::Millimeter), rendu.Paysage() ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

void PrepareDevice(const TRendu& rendu, QPagedPaintDevice& device) {
    device.setPageLayout(MiseEnPageDevice(rendu));
}

void PeintRendu(const TRendu& rendu, QPagedPaintDevice& device, const TStatutPage& statut) {
    QPainter painter;
    if (!painter.begin(&device))
        throw EReportError("Impossible d'imprimer le rapport");
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::black);
    pen.setWidthF(2);  // 0.2 mm
    for (std::size_t i = 0; i < rendu.Pages.size(); ++i) {
        // The device already has its first page once painting begins, so a new one is requested
        // only from the second on.
        if (i > 0 && !device.newPage()) {
            painter.end();
            throw EReportError("Impossible d'imprimer le rapport");
        }
        if (statut)
            statut(static_cast<int>(i) + 1);
        painter.setViewport(0, 0, device.width(), device.height());
        // The whole page in 0.1 mm is stretched over the device's pixels, so positions,
        // pixel-sized fonts and the pen's width scale together at any resolution.
        painter.setWindow(QRectF(QPointF(0, 0), rendu.Page).toRect());
        painter.setPen(pen);
        for (const TElementRendu& element : rendu.Pages[i].Elements)
            PeintElement(painter, element);
    }
    if (!painter.end())
        throw EReportError("Impossible d'imprimer le rapport");
}

void EcritRenduPdf(const TRendu& rendu, const std::string& chemin, const std::string& titre, const TStatutPage& statut) {
    const QString nom = QString::fromStdString(chemin);
    QSaveFile fichier(nom);
    if (!fichier.open(QIODevice::WriteOnly))
        throw EReportError("Impossible d'écrire le fichier " + chemin);
    {
        // QSaveFile writes to a temporary file and replaces the target at commit, so a failed run
        // leaves an existing file as it was. The inner block ends the writer's life before the
        // commit.
        QPdfWriter writer(&fichier);
        writer.setResolution(300);
        writer.setTitle(QString::fromStdString(titre));
        writer.setCreator(QStringLiteral("Karvelon"));
        PrepareDevice(rendu, writer);
        try {
            PeintRendu(rendu, writer, statut);
        } catch (...) {
            fichier.cancelWriting();
            throw;
        }
    }
    if (!fichier.commit())
        throw EReportError("Impossible d'écrire le fichier " + chemin);
}

void ImprimeRendu(const TRendu& rendu, QPrinter& printer, const TStatutPage& statut) {
    // Set again here because the print dialog may have changed the printer's paper or orientation
    // since ImprimeRenduDialogue prepared it.
    printer.setFullPage(true);
    PrepareDevice(rendu, printer);
    PeintRendu(rendu, printer, statut);
}

// Returns false without printing when the dialog is declined. The printer is prepared beforehand
// so that the dialog opens with the report's format.
bool ImprimeRenduDialogue(const TRendu& rendu, const TStatutPage& statut) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Edition"));
    printer.setFullPage(true);
    PrepareDevice(rendu, printer);
    if (!GetDialogueImpression().Execute(printer))
        return false;
    ImprimeRendu(rendu, printer, statut);
    return true;
}

}  // namespace karvelon
