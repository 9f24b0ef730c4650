#pragma once
// "Données du contrôle", asked when a control is created: regulation, dangerous goods, activity
// and operating mode, SIREN and (edition 0) NIC. A wrong SIREN or NIC is reported once per change
// when its edit is left; "OK" checks nothing more.
#include <memory>
#include <string>

#include "shell/forms/uDialoguesControle.h"
#include "shell/forms/uFormAncetreDetail.h"

namespace Ui {
class TFormDonneesControle;
}  // namespace Ui

class QLineEdit;

namespace karvelon {

class TFormDonneesControle final : public TFormAncetreDetail, public IFormeDonneesControle {
    Q_OBJECT
public:
    explicit TFormDonneesControle(QWidget* owner = nullptr);
    ~TFormDonneesControle() override;

    Ui::TFormDonneesControle& ui() { return *ui_; }

    void SetDonnees(const TDonneesControle& donnees) override;
    TDonneesControle Donnees() const override;

    // The SystemeID of the chosen regulation; empty until preset or chosen.
    const std::string& GetReglementation() const { return reglementation_; }
    void SetReglementation(const std::string& code);
    bool GetMarchandiseDangereuse() const;
    // Radio indexes, -1 when none is checked.
    int GetTypeActivite() const;
    int GetModeFonctionnement() const;
    // The texts without the mask's blank characters.
    std::string GetSiren() const;
    std::string GetNic() const;
    bool IsNicVisible() const;

    // Leaving the edits.
    void EditSirenExit();
    void EditNicExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ChoisitReglementation(int index);
    // The warning, the focus back on the edit.
    void Signale(const std::string& message, QLineEdit& edit);

    std::unique_ptr<Ui::TFormDonneesControle> ui_;
    std::string reglementation_;
    bool sirenSignale_ = false;
    bool nicSignale_ = false;
    bool retourFocus_ = false;
};

}  // namespace karvelon
