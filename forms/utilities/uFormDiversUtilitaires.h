#pragma once
// "Utilitaires ...", the workstation's settings hub the main window embeds: its buttons open the
// reference-table, regulation, folders, settings and statistics forms by class name through the
// modal runner (a button whose form is not registered is disabled), import a list of control
// areas, empty the departments, switch the working modes, pop up the language menu and open the
// log of deleted controls. With the rights-controlled mode, each button follows its right.
#include <memory>
#include <string>
#include <vector>

#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uFormeEmbarquee.h"

class QAbstractButton;
class QButtonGroup;
class QPushButton;

namespace Ui {
class TFormDiversUtilitaires;
}  // namespace Ui

namespace karvelon {

// Registers "TFormDiversUtilitaires" (made with its owner).
void EnregistreFormesUtilitaires();

class TFormDiversUtilitaires final : public TFormAncetre, public IFormeEmbarquee {
    Q_OBJECT
public:
    explicit TFormDiversUtilitaires(QWidget* owner = nullptr);
    ~TFormDiversUtilitaires() override;

    Ui::TFormDiversUtilitaires& ui() { return *ui_; }

    // The buttons enabled by their form's registration and, with CP_ActiveDirectory, their right.
    void UpdateRights() override;
    // The visibility refresh: the general lists and the web-service button follow the debug mode.
    void Message1408() override { RafraichitVisibilite(); }

    void BitBtnRepertoiresClick();
    void BitBtnViderDepartementsClick();
    void BitBtnImportAiresClick();
    void BitBtnModeExpressClick();
    void BitBtnModeFormationClick();
    void BitBtnModeMiseAuPointClick();
    void rgLecteursClick(int index);
    void CheckBoxDecalHoraireClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // A button of the rights table (or one that opens a form), the form class it opens (empty:
    // none) and its right entry (-1: none).
    struct TBouton {
        QPushButton* Bouton;
        const char* Classe;
        int Droit;
    };

    void ConstruitBoutons();
    void PlaceModes();
    void LitLecteur();
    void RafraichitVisibilite();
    // Runs the registered form modally, owned by this form.
    void Ouvre(const char* classe);

    std::unique_ptr<Ui::TFormDiversUtilitaires> ui_;
    std::vector<TBouton> boutons_;
    QButtonGroup* lecteurs_ = nullptr;
    int lecteurPrecedent_ = -1;  // none yet
};

}  // namespace karvelon
