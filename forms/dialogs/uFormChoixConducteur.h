#pragma once
// "Choix d'un conducteur ...": an existing driver of the control (its company driver left out) or
// a new one named here. The new driver is made in the control space at once and prepared by the
// opener's initialisation; it joins the control's drivers on "Valider" and is deleted otherwise.
#include <functional>
#include <memory>

#include "display/core/zemListHandle.h"
#include "model/framework/zemModelHandles.h"
#include "shell/forms/uFormAncetreDetail.h"

namespace Ui {
class TFormChoixConducteur;
}  // namespace Ui

namespace karvelon {

class TConducteur;
class TControle;

class TFormChoixConducteur final : public TFormAncetreDetail {
    Q_OBJECT
public:
    using TInitConducteur = std::function<void(TConducteur&)>;
    enum TChoix { ConducteurExistant = 0, NouveauConducteur = 1 };

    // The control space must be active and hold the control.
    TFormChoixConducteur(QWidget* owner, TInitConducteur initialisation);
    ~TFormChoixConducteur() override;

    Ui::TFormChoixConducteur& ui() { return *ui_; }

    TChoix Choix() const;
    void SetChoix(TChoix choix);
    // The new driver for "Nouveau conducteur" (also once "Valider" gave it to the control), else
    // the current driver of the combo.
    TConducteur* GetConducteurChoisi() const;
    TConducteur* Candidat() const { return candidat_; }
    TModelListHandle& Conducteurs() { return conducteurs_; }

    bool PeutValider() override;
    void BitBtn1Click() override;
    void BitBtn2Click() override;

private:
    void ChoixChange();
    void RemplitCombo();
    void OublieCandidat();

    std::unique_ptr<Ui::TFormChoixConducteur> ui_;
    TModelReferenceHandle controle_;
    TModelReferenceHandle candidatHandle_;
    TModelListHandle conducteurs_;
    TConducteur* candidat_ = nullptr;
    // The new driver "Valider" gave to the control.
    TConducteur* cree_ = nullptr;
};

}  // namespace karvelon
