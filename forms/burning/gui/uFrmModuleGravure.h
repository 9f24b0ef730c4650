#pragma once
// "Module de gravure": the modal dialog that writes the whole content of a folder onto a CD or
// DVD. A thin view over its logic (TModuleGravure): it shows the logic's state, forwards clicks,
// the drop-down of the speed list and two 500 ms timers (the progress bar's, and the watch of a
// running erase or write), and refuses to close while busy. It always closes with the cancel
// result; DerniereGravureReussie tells how the last write ended.
#include <filesystem>
#include <functional>
#include <memory>

#include "forms/burning/uModuleGravure.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFormAncetre.h"

class QTimer;

namespace Ui {
class TfrmModuleGravure;
}

namespace karvelon {

class TfrmModuleGravure : public TFormAncetre {
    Q_OBJECT

public:
    // graveur and textes are not owned; they outlive the dialog. The debug capability listing
    // follows IsModeMiseAuPoint (the backup program clears Logique().ModeMiseAuPoint).
    TfrmModuleGravure(IBurner& graveur, const ITextesGravure& textes, QWidget* owner = nullptr);
    ~TfrmModuleGravure() override;

    void SetDossierAGraver(const std::filesystem::path& dossier) { logique_.DossierAGraver = dossier; }
    // Escape closes the dialog (not in the backup program).
    bool FermeParEchap = true;
    // The system beep at the end of an erase (tests count it).
    std::function<void()> Bip;
    bool DerniereGravureReussie() const { return logique_.DerniereGravureReussie(); }
    TModuleGravure& Logique() { return logique_; }

    // Shows the dialog modally through the installed runner; always the cancel result.
    TResultatModal ShowModal();

protected:
    void ApresAffichage() override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class TDialogues;

    void MontreEtat();
    void MontreListes();

    std::unique_ptr<Ui::TfrmModuleGravure> ui_;
    std::unique_ptr<TDialogues> dialogues_;
    TModuleGravure logique_;
    QTimer* timer1_;  // the progress bar's
    QTimer* sonde_;   // the end of a running erase or write
};

// Burns the folder's content through the dialog, shown modally over owner, on the burner (nullptr:
// xorriso along PATH); prepare gets the dialog before it shows. Whether the last write succeeded.
bool GraveDossier(const std::filesystem::path& dossier, IBurner* graveur, const ITextesGravure& textes, QWidget* owner,
                  const std::function<void(TfrmModuleGravure&)>& prepare = {});

}  // namespace karvelon
