#pragma once
// The main window's imports: the import sequence over the window (its list of stored controls, its
// embedded form, its queued action, message 1412), the read result dialogs and the texts; the file
// buttons; the vehicle-unit download and folder import forms over the tray's sink.
#include <filesystem>
#include <functional>
#include <memory>

#include "shell/core/uImportControle.h"

class QDialog;
class QPushButton;

namespace karvelon {

class TFormLocalisationConst;
class TFormMain;
class TDialoguesImportFormes;
class TImportSourcesMain;
class TSaisieManuelleMain;

namespace acquisition {
class IImportSourcesTorva;
class TControlePDAList;
}  // namespace acquisition

class TImportMain {
public:
    // The window and the texts (nullptr: the built-in ones) outlive this object; the import is
    // installed while it lives.
    TImportMain(TFormMain& main, const TFormLocalisationConst* textes, std::filesystem::path repertoireExe);
    ~TImportMain();
    TImportMain(const TImportMain&) = delete;
    TImportMain& operator=(const TImportMain&) = delete;

    TImportControle& Import() { return *import_; }
    // The manual entry over the import's manual-entry source.
    TSaisieManuelleMain& SaisieManuelle() { return *saisieManuelle_; }
    // The sink of the tray and of the download and folder import forms.
    acquisition::IImportSourcesTorva& Sink();

    // "Déchargement tachy" and the hidden "Recuperer des fichiers": their form, modal.
    void Dechargement();
    void RecupereFichiers();
    QPushButton* BoutonRecupFiles() const { return btnRecupFiles_; }

    // Shows the download or folder import form modally; tests put their own in place.
    std::function<void(QDialog& forme)> MontreModal;

    // The controls the PDA watch hands over: their choice, then their import.
    void ImportePDA(acquisition::TControlePDAList& controles);
    // The choice of the PDA controls in the current language (1 goes on); tests put their own in place.
    std::function<int(acquisition::TControlePDAList& controles)> ChoixPDA;

private:
    class TFenetre;
    class TTextes;

    TFormMain& main_;
    std::filesystem::path repertoireExe_;
    std::unique_ptr<TFenetre> fenetre_;
    std::unique_ptr<TTextes> textes_;
    std::unique_ptr<TDialoguesImportFormes> dialogues_;
    std::unique_ptr<TImportControle> import_;
    std::unique_ptr<TImportSourcesMain> sink_;
    std::unique_ptr<TSaisieManuelleMain> saisieManuelle_;
    QPushButton* btnRecupFiles_ = nullptr;
};

}  // namespace karvelon
