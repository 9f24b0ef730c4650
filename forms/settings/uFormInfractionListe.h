#pragma once
// "Réglementation": the workstation's default regulation and its four rest options, and the
// detection flags of the current regulation's infringement families (not shown, written back as
// loaded). "Valider" is always available; it saves both spaces, then writes the options back.
#include <memory>
#include <string>
#include <vector>

#include "shell/forms/uFormAncetreDetail.h"

namespace Ui {
class TFormInfractionListe;
}  // namespace Ui

namespace karvelon {

class TInfractionListe;
class TInfractionReglementation;

class TFormInfractionListe final : public TFormAncetreDetail {
    Q_OBJECT
public:
    // The family codes of the form's rows, in row order.
    static const std::vector<std::string>& CodesFamilles();

    explicit TFormInfractionListe(QWidget* owner = nullptr);
    ~TFormInfractionListe() override;

    Ui::TFormInfractionListe& ui() { return *ui_; }

    void BitBtn1Click() override;
    void CheckBox1Click() { modifie_ = true; }
    void CheckBox19Click();
    void CheckBox21Click();
    void CheckBoxRepos7hClick();
    void ComboBoxReglementationChange(int index);

    // The families loaded into the rows (row order, rows without a family left out).
    std::vector<TInfractionListe*> FamillesChargees() const;
    bool Modifie() const { return modifie_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // One row: the family of its code for the current regulation and its "A détecter" state.
    struct TLigne {
        TInfractionListe* Famille = nullptr;
        bool ADetecter = false;
    };

    void RemplitReglementations();
    void Charge();

    std::unique_ptr<Ui::TFormInfractionListe> ui_;
    std::vector<TInfractionReglementation*> reglementations_;
    std::vector<TLigne> lignes_;
    bool modifie_ = false;
};

}  // namespace karvelon
