#pragma once
// The session form: who controls (one controller slot, three for customs), the uniformed forces
// present, and the type of place with the place itself. It edits the reference space's session
// between the detail ancestor's undo points; "Valider" is enabled while PeutValider holds.
#include <memory>
#include <vector>

#include "display/core/zemListHandle.h"
#include "display/core/zemModelWatch.h"
#include "shell/forms/uFormAncetreDetail.h"
#include "shell/forms/uFormeSession.h"

class QRadioButton;

namespace Ui {
class TFormSession;
}  // namespace Ui

namespace karvelon {

class TSelectControleur;
class TSession;

// Registers "TFormSession" (made with its owner; none without a persistence module).
void EnregistreFormesSession();

class TFormSession : public TFormAncetreDetail, public IFormeSession {
    Q_OBJECT
public:
    explicit TFormSession(QWidget* owner = nullptr);
    ~TFormSession() override;

    Ui::TFormSession& ui() { return *ui_; }

    // ---- IFormeSession ----
    void CacheForcesEnTenue() override;
    void UpdateControleurs() override;
    void LieSession(TSession& session) override;

    bool PeutValider() override;
    void BitBtn1Click() override;

    void FormActivate();
    void zemPageControlChange();
    void RadioGroupMCClick(int index);
    // A click on RadioButton1 to RadioButton8 (number 1 to 8).
    void RadioButtonClick(int numero);
    void SpeedButtonControleurClick();
    void SpeedButtonFETClick();
    void SpeedButtonLieuAireClick();
    void SpeedButtonLieuCommuneClick();
    void SpeedButtonLieuVoieClick();
    void BoldComboBoxLieuAireChange();

    // The place-check flag, the place panel shown (place type + 1) and the slot bound to the
    // controller combo box (-1: none).
    bool VerifierLieu() const { return verifierLieu_; }
    int PanneauLieu() const { return panneau_; }
    int PlaceChoisie() const { return placeChoisie_; }
    QRadioButton* RadioButton(int numero) const;

protected:
    // Writes LabelInfo (called only when its text changes).
    virtual void AfficheInfo(const QString& texte);
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TSession* Session() const;
    void ChoixLieu(int index);
    void AppliqueLieu(int index);
    void MontreTypeVoie();
    void LiePlace(int index);
    void AfficheControleurs();
    void RemplitControleurs();
    void AfficheControleurChoisi();
    void ControleurChoisi(int index);
    void Message1505();
    // Runs a list form, then takes in what it changed (activation included).
    void OuvreListe(const char* classe, QWidget* owner);

    std::unique_ptr<Ui::TFormSession> ui_;
    TModelReferenceHandle session_;
    TModelReferenceHandle poste_;
    TModelReferenceHandle placeHandle_;  // the slot bound to the controller combo box
    TModelListHandle controleurs_;
    TModelListHandle typesFET_;
    TModelListHandle aires_;
    TModelListHandle departements_;
    TModelListHandle communes_;
    TModelListHandle voies_;
    TModelMemberFollower suiviPlace_;  // the bound slot's controller
    std::vector<QRadioButton*> itemsMC_;
    bool avertissement_ = false;
    bool verifierLieu_ = false;
    int panneau_ = 0;
    int indexDetail_ = 0;
    int indexLieu_ = 0;
    int placeChoisie_ = -1;
};

}  // namespace karvelon
