#pragma once
// "Paramètres généraux": the workstation's own settings (controls kept, speed marker, local hours,
// file-name format, PDA, incoherent control type, night hours). Each control writes its member as
// soon as it changes; "Valider" saves both spaces, then writes the night hours and the incoherent
// choice and sets the date settings from the workstation.
#include <memory>

#include "shell/forms/uFormAncetreDetail.h"

namespace Ui {
class TFormParametresGeneraux;
}  // namespace Ui

namespace karvelon {

class TPoste;

class TFormParametresGeneraux final : public TFormAncetreDetail {
    Q_OBJECT
public:
    explicit TFormParametresGeneraux(QWidget* owner = nullptr);
    ~TFormParametresGeneraux() override;

    Ui::TFormParametresGeneraux& ui() { return *ui_; }

    void BitBtn1Click() override;

    void rbConserverTousLesControlesClick();
    void SpinEditRepereVitesseChange(int valeur);
    void CheckBoxValeurEtalonnageClick();
    void rbHeuresLocalesClick();
    void rbHeuresUTCClick();
    void SpinEditDecalageGMTChange(int valeur);
    void cbHeureDEteClick();
    void cmbFormatNomsFichiersChange(int index);
    void cbEnablePdaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Affiche(const TPoste& poste);
    void Connecte();

    std::unique_ptr<Ui::TFormParametresGeneraux> ui_;
};

}  // namespace karvelon
