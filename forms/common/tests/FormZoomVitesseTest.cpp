// The speed zoom's print: the main window's caption as title, told UTC when the workstation
// shifts dates.
#include <gtest/gtest.h>

#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QPushButton>

#include "forms/common/uFormZoomVitesse.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uPosteSession.h"
#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/uImpressionFenetre.h"
#include "shell/report/testing/PdfOutils.h"

namespace karvelon::test_FormZoomVitesse {
namespace {

// The print dialog answered at once, the page going to a PDF file.
class DialogueVersPdf final : public IDialogueImpression {
public:
    // Registers itself for its own lifetime: the destructor withdraws it, so no later print can
    // reach a destroyed object.
    explicit DialogueVersPdf(std::string pdf) : pdf_(std::move(pdf)) { SetDialogueImpression(this); }
    ~DialogueVersPdf() override { SetDialogueImpression(nullptr); }
    // Returning true stands for a user who accepted the dialog, so the print goes ahead on the
    // printer just redirected to the file.
    bool Execute(QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf_));
        return true;
    }

private:
    std::string pdf_;
};

using ZoomVitesseTest = testing::FormesTest;

TEST_F(ZoomVitesseTest, ImprimerPrintsTheMainWindowsCaptionToldUTCWhenDatesAreShifted) {
    QWidget principale;
    principale.setWindowTitle(QStringLiteral("Karvelon Contrôle"));
    const std::string pdf = temp.File("zoom.pdf");
    DialogueVersPdf dialogue(pdf);
    // The shifted case runs first; both passes print to the same path, and the file is read before
    // the next pass replaces it.
    for (const int decalage : {1, 0}) {
        SCOPED_TRACE(decalage);
        // Set before the zoom is built and clicked, so the print sees this pass's value.
        GetPoste(module->Reference()).SetEnableDecalage(decalage);
        // The main window is handed over as parent; its title is the one expected on the page.
        TFormZoomVitesse zoom(&principale);
        auto* imprimer = zoom.findChild<QPushButton*>(QStringLiteral("BitBtnImprimer"));
        ASSERT_NE(imprimer, nullptr);
        imprimer->click();
        // Read straight after the click, so the PDF must be complete by the time the click handler
        // returns.
        const std::string texte = testing::PdfTexte(pdf);
        EXPECT_NE(texte.find("Karvelon Contrôle"), std::string::npos) << texte;
        // Compares two truths: the " - UTC" ending must be there with a shift of 1 and missing
        // with 0.
        EXPECT_EQ(texte.find("Karvelon Contrôle - UTC") != std::string::npos, decalage == 1) << texte;
    }
}

}  // namespace
}  // namespace karvelon::test_FormZoomVitesse
