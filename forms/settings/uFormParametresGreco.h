#pragma once
// "Paramètres généraux" of the two web services: the company-register and card-status addresses,
// read from the settings store when made. Leaving the register edit copies both into the
// workstation; "Valider" saves both spaces, then writes both store values; "Annuler" undoes both
// spaces, then reads the edits back from the store.
#include <memory>

#include "shell/forms/uFormAncetreDetail.h"

namespace Ui {
class TFormParametresGreco;
}  // namespace Ui

namespace karvelon {

class TFormParametresGreco final : public TFormAncetreDetail {
    Q_OBJECT
public:
    explicit TFormParametresGreco(QWidget* owner = nullptr);
    ~TFormParametresGreco() override;

    Ui::TFormParametresGreco& ui() { return *ui_; }

    void BitBtn1Click() override;
    void BitBtn2Click() override;
    void EditUrlGrecoExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The edits from the store; a store error is shown.
    void LitAdresses();

    std::unique_ptr<Ui::TFormParametresGreco> ui_;
};

}  // namespace karvelon
