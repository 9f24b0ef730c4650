#pragma once
// The workstation's own control force, a plain dialog over the reference space alone: made, it
// binds the workstation, saves the reference space and sets an undo point on it; "Valider" saves
// the reference space, "Annuler" and Escape take it back to that point.
#include <memory>

#include "display/core/zemListHandle.h"
#include "shell/forms/uFormAncetre.h"

namespace Ui {
class TFormForcesDeControle;
}  // namespace Ui

namespace karvelon {

class TFormForcesDeControle final : public TFormAncetre {
    Q_OBJECT
public:
    explicit TFormForcesDeControle(QWidget* owner = nullptr);
    ~TFormForcesDeControle() override;

    Ui::TFormForcesDeControle& ui() { return *ui_; }
    // Whether the dialog ended by "Valider".
    bool Valide() const { return valide_; }

    void BitBtnValiderClick();
    void BitBtnAnnulerClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::TFormForcesDeControle> ui_;
    TModelReferenceHandle poste_;
    TModelListHandle types_;
    TModelListHandle departements_;
    bool termine_ = false;
    bool valide_ = false;
};

}  // namespace karvelon
