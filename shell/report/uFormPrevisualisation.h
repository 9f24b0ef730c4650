#pragma once
// The preview of a run: its pages in a print-preview widget, opened maximised at 100 %, with page
// and zoom buttons, printing when the run allows it and a PDF save when the settings allow it.
#include <functional>
#include <memory>
#include <string>

#include <QtWidgets/QDialog>

#include "shell/report/uMiseEnPage.h"
#include "shell/report/uPeintRendu.h"

class QPrinter;
class QPrintPreviewWidget;

namespace Ui {
class TFormPrevisualisation;
}

namespace karvelon {

struct TOptionsPrevisualisation {
    std::string Titre = "Prévisualisation";  // the window's caption
    bool ImpressionPermise = true;
    bool SauvegardePdf = false;
    // The PDF file to write (empty: cancelled), asked when the user saves.
    std::function<std::string()> ChoisitFichierPdf;
    std::string TitreDocument;                // the PDF's title
    TStatutPage StatutImpression;
    bool Maximisee = false;  // the window opens maximised
};

class TFormPrevisualisation : public QDialog {
    Q_OBJECT
public:
    TFormPrevisualisation(TRendu rendu, TOptionsPrevisualisation options, QWidget* parent = nullptr);
    ~TFormPrevisualisation() override;

    QPrintPreviewWidget& Apercu() { return *apercu_; }
    const TRendu& Rendu() const { return rendu_; }
    // What the buttons do.
    void Imprime();
    void EnregistrePdf();

private:
    void MajPage();

    std::unique_ptr<Ui::TFormPrevisualisation> ui_;
    TRendu rendu_;
    TOptionsPrevisualisation options_;
    std::unique_ptr<QPrinter> printer_;
    QPrintPreviewWidget* apercu_ = nullptr;  // owned by the dialog
};

// How the runner shows a run; the program's shows the preview dialog modally, tests record.
class IPrevisualisation {
public:
    virtual ~IPrevisualisation() = default;
    virtual void Montre(const TRendu& rendu, const TOptionsPrevisualisation& options) = 0;
};

class TPrevisualisationDialogue final : public IPrevisualisation {
public:
    void Montre(const TRendu& rendu, const TOptionsPrevisualisation& options) override;
};

}  // namespace karvelon
