#pragma once
// "Sélection d'un répertoire ...": a tree of the folders from "/", opened on the user's home unless
// a folder is preset. The caller creates it, runs it and reads GetDossier when Valide().
#include <memory>
#include <string>

#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uFormeChoixChemin.h"

class QFileSystemModel;

namespace Ui {
class TFormChoixChemin;
}  // namespace Ui

namespace karvelon {

class TFormChoixChemin final : public TFormAncetre, public IFormeChoixChemin {
    Q_OBJECT
public:
    explicit TFormChoixChemin(QWidget* owner = nullptr);
    ~TFormChoixChemin() override;

    Ui::TFormChoixChemin& ui() { return *ui_; }

    // The first folder given is the initial one; the tree selects the folder when it exists, and
    // nothing otherwise.
    void SetDossier(const std::string& dossier) override;
    // The selected folder with one trailing "/"; empty when none is selected.
    std::string GetDossier() const override;
    // Whether the dialog ended by "Valider".
    bool Valide() const override { return valide_; }

    void BitBtnValiderClick();
    // Selects the initial folder again when it exists.
    void BitBtnAnnulerClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Selectionne(const QString& dossier);

    std::unique_ptr<Ui::TFormChoixChemin> ui_;
    QFileSystemModel* modele_;
    std::string initial_;
    bool valide_ = false;
};

}  // namespace karvelon
