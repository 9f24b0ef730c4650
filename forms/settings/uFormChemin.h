#pragma once
// "Répertoires": the workstation's five working folders, each typed or chosen with the folder
// chooser. A new control folder (chosen elsewhere, or typed) sets the folder-changed flag that the
// opener reads once the form is closed; "Valider" also writes the control folder to the settings
// file, "Annuler" clears the flag.
#include <memory>
#include <string>

#include "model/framework/zemModelHandles.h"
#include "shell/forms/uFormAncetreDetail.h"

namespace Ui {
class TFormChemin;
}  // namespace Ui

namespace karvelon {

class TPoste;

class TFormChemin final : public TFormAncetreDetail {
    Q_OBJECT
public:
    // Bound to the workstation of the reference space.
    explicit TFormChemin(QWidget* owner = nullptr);
    ~TFormChemin() override;

    Ui::TFormChemin& ui() { return *ui_; }
    TModelReferenceHandle& BoldReferenceHandleSession() { return poste_; }
    // Whether the control folder changed (read by the opener after the form closed).
    bool RepertoireModifie() const { return repertoireModifie_; }

    void BitBtn1Click() override;
    void BitBtn2Click() override;
    // The chooser buttons of the rows, 1 to 5 (control, cards, vehicle units, download key,
    // temporary).
    void SpeedButtonClick(int numero);
    void BoldEditCheminFichierControleChange() { repertoireModifie_ = true; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TPoste* Poste() const;
    // The folder chosen from that start folder; empty when the chooser is not confirmed.
    std::string ChoisitDossier(const std::string& depart);

    std::unique_ptr<Ui::TFormChemin> ui_;
    TModelReferenceHandle poste_;
    bool repertoireModifie_ = false;
};

}  // namespace karvelon
