#pragma once
// The company form: the company of the open control on the pages "Identité", "Licence" and
// "Contact" (the pages "Cartes lues" and "Infractions" are filled elsewhere), the checks of its
// identifiers and licence numbers, "Valider" with its ordered checks and the company-register
// lookups. The main window embeds it with its list rooted on the current control.
#include <functional>
#include <memory>
#include <string>

#include "display/core/zemListHandle.h"
#include "forms/company/core/uReglesEntreprise.h"
#include "shell/forms/uFormAncetreListeDetail.h"

class QLineEdit;
class QTabWidget;

namespace Ui {
class TFormEntreprise;
}

namespace karvelon {

class TControle;
class TConducteur;
class TEntreprise;

class TFormEntreprise : public TFormAncetreListeDetail {
    Q_OBJECT

public:
    explicit TFormEntreprise(QWidget* owner);
    ~TFormEntreprise() override;

    // The current company; nullptr.
    TEntreprise* GetEntreprise() const;
    // The company's pseudo-driver: the first driver of the control by name that is a company; nullptr.
    TConducteur* ConducteurEntreprise() const;
    QTabWidget& PageControl() const;
    // The year the licence check counts from (tests replace the clock).
    void SetAnneeCourante(std::function<int()> annee) { anneeCourante_ = std::move(annee); }

    // ---- the ancestor's calls ----
    bool SetModeConsultation(bool consultation) override;
    void UpdateRights() override;
    void BitBtnCreerClick() override;
    void BitBtnModifierClick() override;
    void BitBtnValiderClick() override;
    void BitBtnAnnulerClick() override;

    // ---- what leaving a field does (also run by the focus leaving it) ----
    void RaisonSocialeQuittee();
    void SirenQuitte();
    void NicQuitte();
    // Result of the licence check: 0, 1 or 2.
    int LicenceQuittee(bool interieure);
    void PaysQuitte();
    // The country box's selection.
    void PaysChoisi();

    // ---- register ----
    void InterrogeGreco();
    void ValideLicenceGreco(bool interieure);

    // The current company changed.
    void EntrepriseChange();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objet, QEvent* event) override;
    void EcritChampsNonLies() override;

private:
    class TSuiviListe;

    void AppliqueCreation();
    void AppliqueHauteurs();
    void LieChamps();
    void LieComportements();
    void AppliqueLectureSeule(bool consultation);
    void AfficheFranceOuNon();
    void AfficheTva();
    void AfficheGreco();
    void SynchronisePays();
    void EcritSiren();
    void EcritNic();
    void EcritLicence(bool interieure);
    void Focalise(int page, QWidget* champ);
    void RetientSiren();
    TControle* Controle() const;

    std::unique_ptr<Ui::TFormEntreprise> ui_;
    TModelListHandle pays_;
    TModelListHandle conducteurs_;
    std::unique_ptr<TSuiviListe> suivi_;
    TCreationEntreprise creation_;
    std::function<int()> anneeCourante_;
    bool sirenSignale_ = false;
    bool nicSignale_ = false;
    // The SIREN at the start of the current edit (or at showing).
    std::string sirenRetenu_;
    bool affichage_ = false;
};

// Registers the company form under its class name.
void EnregistreFormesEntreprise();

}  // namespace karvelon
