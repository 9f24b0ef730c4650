/*
 * Shows an already paginated report in a dialog and lets the user browse, zoom, print or save it
 * as PDF. The constructor sets the printer's page format from the layout, hands that printer to
 * the preview widget and repaints the stored pages whenever the widget asks. Navigation goes
 * through the widget, and the page label is read back from it. Printing and saving start again
 * from the same stored pages, so they match what is on screen.
 */
#include "shell/report/uFormPrevisualisation.h"

#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QVBoxLayout>

#include "ui_uFormPrevisualisation.h"

namespace karvelon {

TFormPrevisualisation::TFormPrevisualisation(TRendu rendu, TOptionsPrevisualisation options, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFormPrevisualisation>()), rendu_(std::move(rendu)),
      options_(std::move(options)), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    ui_->setupUi(this);
    setWindowTitle(QString::fromStdString(options_.Titre));
    printer_->setFullPage(true);
    PrepareDevice(rendu_, *printer_);
    apercu_ = new QPrintPreviewWidget(printer_.get(), ui_->HotePreview);
    auto* layout = new QVBoxLayout(ui_->HotePreview);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(apercu_);
    apercu_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    apercu_->setZoomFactor(1);
    // Painting reads only the stored layout, so a redraw never goes back to the report's
    // connections.
    connect(apercu_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        PeintRendu(rendu_, *printer);
    });
    connect(apercu_, &QPrintPreviewWidget::previewChanged, this, [this] { MajPage(); });
    connect(ui_->BtnPremiere, &QToolButton::clicked, this, [this] { apercu_->setCurrentPage(1); MajPage(); });
    // Qt ignores a number outside the existing pages, so this does nothing on the first page.
    connect(ui_->BtnPrecedente, &QToolButton::clicked, this, [this] {
        apercu_->setCurrentPage(apercu_->currentPage() - 1);
        MajPage();
    });
    connect(ui_->BtnSuivante, &QToolButton::clicked, this, [this] {
        apercu_->setCurrentPage(apercu_->currentPage() + 1);
        MajPage();
    });
    connect(ui_->BtnDerniere, &QToolButton::clicked, this, [this] {
        apercu_->setCurrentPage(apercu_->pageCount());
        MajPage();
    });
    connect(ui_->BtnZoomPlus, &QToolButton::clicked, apercu_, [this] { apercu_->zoomIn(); });
    connect(ui_->BtnZoomMoins, &QToolButton::clicked, apercu_, [this] { apercu_->zoomOut(); });
    // Custom mode is set first because BtnPageEntiere leaves the view in its fitting mode, which
    // would rescale the page at the next resize.
    connect(ui_->BtnZoom100, &QToolButton::clicked, apercu_, [this] {
        apercu_->setZoomMode(QPrintPreviewWidget::CustomZoom);
        apercu_->setZoomFactor(1);
    });
    connect(ui_->BtnPageEntiere, &QToolButton::clicked, apercu_, [this] { apercu_->fitInView(); });
    ui_->BtnImprimer->setVisible(options_.ImpressionPermise);
    ui_->BtnEnregistrerPdf->setVisible(options_.SauvegardePdf);
    connect(ui_->BtnImprimer, &QPushButton::clicked, this, [this] { Imprime(); });
    connect(ui_->BtnEnregistrerPdf, &QPushButton::clicked, this, [this] { EnregistrePdf(); });
    connect(ui_->BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Defined here, where the generated form class and QPrinter are complete types, as the unique_ptr
// members need for deletion.
TFormPrevisualisation::~TFormPrevisualisation() = default;

void TFormPrevisualisation::MajPage() {
    ui_->LabelPage->setText(QStringLiteral("%1 / %2").arg(apercu_->currentPage()).arg(apercu_->pageCount()));
}

// The option is checked again because this method is public and can be called without the button.
// ImprimeRenduDialogue makes its own printer, so choices in the print dialog leave the preview's
// printer alone.
void TFormPrevisualisation::Imprime() {
    if (options_.ImpressionPermise)
        ImprimeRenduDialogue(rendu_, options_.StatutImpression);
}

// With no function to ask for the file, nothing is written even if saving is permitted.
void TFormPrevisualisation::EnregistrePdf() {
    if (!options_.SauvegardePdf || !options_.ChoisitFichierPdf)
        return;
    const std::string chemin = options_.ChoisitFichierPdf();
    if (!chemin.empty())
        EcritRenduPdf(rendu_, chemin, options_.TitreDocument);
}

void TPrevisualisationDialogue::Montre(const TRendu& rendu, const TOptionsPrevisualisation& options) {
    TFormPrevisualisation form(rendu, options);
    if (options.Maximisee)
        form.setWindowState(form.windowState() | Qt::WindowMaximized);
    form.exec();
}

}  // namespace karvelon
