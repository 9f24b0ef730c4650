#pragma once
// "Données de la carte entreprise": the company name and the card number, both required; the
// card's serial number shown only.
#include <memory>

#include "shell/forms/uDialoguesSaisie.h"
#include "shell/forms/uFormAncetreDetail.h"

namespace Ui {
class TFormDonneesCarteEntreprise;
}  // namespace Ui

namespace karvelon {

class TFormDonneesCarteEntreprise final : public TFormAncetreDetail, public IFormeDonneesCarteEntreprise {
    Q_OBJECT
public:
    explicit TFormDonneesCarteEntreprise(QWidget* owner = nullptr);
    ~TFormDonneesCarteEntreprise() override;

    Ui::TFormDonneesCarteEntreprise& ui() { return *ui_; }

    void SetDonneesCarte(const TDonneesCarteEntreprise& donnees) override;
    TDonneesCarteEntreprise DonneesCarte() const override;

    // Refuses a blank name, then a blank number, with the focus on the field.
    void BitBtn1Click() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TFormDonneesCarteEntreprise> ui_;
};

}  // namespace karvelon
