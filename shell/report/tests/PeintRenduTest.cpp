// The same run painted on the PDF writer, a printer in PDF mode and the preview widget.
#include <filesystem>

#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include "shell/report/testing/PdfOutils.h"
#include "shell/forms/uImpressionFenetre.h"
#include "shell/report/tests/RapportFixture.h"
#include "shell/report/uFormPrevisualisation.h"
#include "shell/report/uPeintRendu.h"

namespace karvelon::testing {
namespace {

using ::testing::HasSubstr;

// Forty masters with one detail make a run of two pages. The accented and Cyrillic texts need a
// font that holds both scripts, which the PDF test then looks for.
class PeintRenduTest : public RapportTest {
protected:
    PeintRenduTest()
        : RapportTest(NomsNumerotes(40), {{"Ligne 2", {"détail deux"}}}, "Contrôle de l'élève à Genève", "Водитель Иванов") {}
};

TEST_F(PeintRenduTest, APdfHoldsTheTextsThePagesAndTheEmbeddedFont) {
    const TRendu rendu = MiseEnPage(projet_);
    ASSERT_EQ(rendu.Pages.size(), 2u);
    std::vector<int> pages;
    const std::string pdf = dossier_.File("rapport.pdf");
    // The callback receives page numbers counted from 1, once per page and in order.
    EcritRenduPdf(rendu, pdf, "Rapport de test", [&](int page) { pages.push_back(page); });
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
    const std::string texte = PdfTexte(pdf);
    EXPECT_THAT(texte, HasSubstr("Contrôle de l'élève à Genève"));
    EXPECT_THAT(texte, HasSubstr("Водитель Иванов"));
    // The line end keeps "Ligne 1" from matching "Ligne 10" and its followers.
    const auto ligne1 = texte.find("Ligne 1\n");
    const auto detail = texte.find("détail deux");
    const auto ligne3 = texte.find("Ligne 3\n");
    const auto ligne40 = texte.find("Ligne 40");
    // The only detail belongs to row 2, so it must stand between rows 1 and 3 in the text.
    EXPECT_TRUE(ligne1 < detail && detail < ligne3 && ligne3 < ligne40) << texte;
    EXPECT_THAT(texte, HasSubstr("Page N° 2"));
    EXPECT_EQ(PdfPages(pdf), 2);
    EXPECT_THAT(PdfInfo(pdf), HasSubstr("Rapport de test"));
    const std::string fonts = PdfFonts(pdf);
    EXPECT_THAT(fonts, HasSubstr("DejaVuSans"));
    // The "yes" has to stand on the font's own line of the table.
    EXPECT_THAT(fonts, ::testing::ContainsRegex("DejaVuSans[^\n]* yes"));
    // The helper's temporary output beside the PDF must be gone after the call.
    EXPECT_FALSE(std::filesystem::exists(pdf + ".pdftotext.txt"));
}

TEST_F(PeintRenduTest, APrinterInPdfModeAndThePreviewGiveTheSamePageCount) {
    const TRendu rendu = MiseEnPage(projet_);
    QPrinter printer(QPrinter::HighResolution);
    // In PDF mode the printer writes a file, so the test needs no printing device.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string pdf = dossier_.File("imprimante.pdf");
    printer.setOutputFileName(QString::fromStdString(pdf));
    ImprimeRendu(rendu, printer);
    EXPECT_EQ(PdfPages(pdf), static_cast<int>(rendu.Pages.size()));

    TOptionsPrevisualisation options;
    // Saving as PDF is left at its default, which is why both buttons are expected to be hidden
    // below.
    options.ImpressionPermise = false;
    TFormPrevisualisation form(rendu, options);
    // The form is never shown, so the preview has to be told to paint before its pages can be
    // counted.
    form.Apercu().updatePreview();
    EXPECT_EQ(form.Apercu().pageCount(), static_cast<int>(rendu.Pages.size()));
    EXPECT_EQ(form.Apercu().zoomMode(), QPrintPreviewWidget::CustomZoom);
    EXPECT_DOUBLE_EQ(form.Apercu().zoomFactor(), 1);
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
    // isHidden tells whether the button itself was hidden; isVisible would be false for every
    // button of a form that is not shown.
    EXPECT_TRUE(form.findChild<QPushButton*>("BtnImprimer")->isHidden());
    EXPECT_TRUE(form.findChild<QPushButton*>("BtnEnregistrerPdf")->isHidden());
}

TEST_F(PeintRenduTest, ThePreviewSavesAPdfWhenAllowed) {
    TOptionsPrevisualisation options;
    options.SauvegardePdf = true;
    const std::string pdf = dossier_.File("apercu.pdf");
    // Takes the place of a file dialog. It captures the path by reference, so the path must
    // outlive the form.
    options.ChoisitFichierPdf = [&] { return pdf; };
    TFormPrevisualisation form(MiseEnPage(projet_), options);
    EXPECT_FALSE(form.findChild<QPushButton*>("BtnEnregistrerPdf")->isHidden());
    form.findChild<QPushButton*>("BtnEnregistrerPdf")->click();
    EXPECT_EQ(PdfPages(pdf), 2);
}

// The print dialog of the tests: the printer writes a PDF file.
class TDialogueVersPdf final : public IDialogueImpression {
public:
    // Registers itself as the program's print dialog for as long as it lives, so it must exist
    // before the print button is clicked.
    explicit TDialogueVersPdf(std::string pdf) : pdf_(std::move(pdf)) { SetDialogueImpression(this); }
    ~TDialogueVersPdf() override { SetDialogueImpression(nullptr); }
    bool Execute(QPrinter& printer) override {
        // The document name is noted on entry, as the preview has set it before asking.
        documents.push_back(printer.docName().toStdString());
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf_));
        // True stands for a user who confirmed the dialog, and lets printing go on.
        return true;
    }
    std::vector<std::string> documents;

private:
    std::string pdf_;
};

TEST_F(PeintRenduTest, ThePreviewPrintsThroughTheProgramsPrintDialog) {
    const std::string pdf = dossier_.File("apercu-imprime.pdf");
    TDialogueVersPdf dialogue(pdf);
    std::vector<int> pages;
    TOptionsPrevisualisation options;
    options.StatutImpression = [&](int page) { pages.push_back(page); };
    TFormPrevisualisation form(MiseEnPage(projet_), options);
    form.findChild<QPushButton*>("BtnImprimer")->click();
    // One click asks the dialog once. "Edition" is the document name when the options give no
    // title.
    EXPECT_EQ(dialogue.documents, std::vector<std::string>{"Edition"});
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
    EXPECT_EQ(PdfPages(pdf), 2);
}

// The folder itself is missing: the writer must raise and must not create it.
TEST_F(PeintRenduTest, AnUnwritablePdfRaisesAndLeavesNoFile) {
    const TRendu rendu = MiseEnPage(projet_);
    const std::string pdf = dossier_.File("absent/rapport.pdf");
    EXPECT_THROW(EcritRenduPdf(rendu, pdf, "Titre"), EReportError);
    EXPECT_FALSE(std::filesystem::exists(dossier_.File("absent")));
}

TEST_F(PeintRenduTest, OrientationTwoPrintsALandscapeLayoutInPortrait) {
    std::string xml = kLayoutTest;
    xml.replace(xml.find("portrait"), 8, "landscape");
    TReportProject projet = ProjetTest(dossier_, xml, "paysage.xml");
    Lie(projet);
    // The same landscape layout is written twice: 0 keeps it landscape, 2 turns it to portrait.
    // The page size is read back from the PDF, so the turn is checked in the file and not just in
    // the run.
    for (const int orientation : {0, 2}) {
        projet.SetOrientation(orientation);
        const std::string pdf = dossier_.File("orientation" + std::to_string(orientation) + ".pdf");
        EcritRenduPdf(MiseEnPage(projet), pdf, "Titre");
        EXPECT_EQ(PdfPaysage(pdf), orientation == 0) << orientation;
    }
}

}  // namespace
}  // namespace karvelon::testing
