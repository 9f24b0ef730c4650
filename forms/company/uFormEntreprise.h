#pragma once
// The company form: the company of the open control on the pages "Identité", "Licence" and
// "Contact", the checks of its identifiers and licence numbers, "Valider" with its ordered checks
// and the company-register lookups; the control's company cards ("Cartes lues"), the infringements
// of the company's pseudo-driver ("Infractions") and the printed company sheet. The main window
// embeds it with its list rooted on the current control.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "display/core/zemListHandle.h"
#include "forms/company/core/uReglesEntreprise.h"
#include "shell/forms/uFormAncetreListeDetail.h"
#include "tacho/model/zemDates.h"

class QLineEdit;
class QTabWidget;

namespace Ui {
class TFormEntreprise;
}

namespace karvelon {

class TCarteEntreprise;
class TControle;
class TConducteur;
class TEntreprise;
class TInfraction;
class TSuiviListeCourante;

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

    // ---- "Cartes lues" ----
    TModelListHandle& ListeCartes() { return cartes_; }
    TCarteEntreprise* GetCarteCourante() const;
    // "Lecture fichier carte": the import of a company-card file into the control.
    void LectureFichierCarte();
    // "Contenu Archive": the current card's reading shown by the main window.
    void ContenuArchive();
    // On "Cartes lues", the current card after the question; elsewhere the ancestor's.
    void BitBtnSupprimerClick() override;

    // ---- "Infractions" ----
    TModelListHandle& ListeInfractions() { return infractions_; }
    TInfraction* GetInfractionCourante() const;
    // "&Ajouter une infraction" and the grid's double click.
    void AjouteInfraction();
    void ModifieInfraction();
    // "Supprimer une infraction".
    void SupprimeInfraction();
    // The manual entry of a new or changed infringement of the pseudo-driver; true when accepted
    // (a new one refused is deleted, a changed one refused gets its values back).
    bool AjoutOuModifieInfractionManuelleEntreprise(TInfraction& infraction, bool creation, int code,
                                                    const std::string& titre, const std::string& constat,
                                                    TDateTime debut, TDateTime fin);

    // "&Imprimer": the company sheet.
    void ImprimeFiche();

    void AncetreKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift) override;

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
    // The cards and the infringements pages.
    void LieCartes();
    void LieInfractions();
    void MajRacines();
    void MajBoutonsPage();
    void MajRecaps();
    bool InfractionsModifiablesIci() const;
    std::string Libelle(std::string_view objet) const;

    std::unique_ptr<Ui::TFormEntreprise> ui_;
    TModelListHandle pays_;
    TModelListHandle conducteurs_;
    TModelReferenceHandle controle_;  // the current company's control
    TModelReferenceHandle pseudo_;    // its pseudo-driver
    TModelListHandle cartes_;
    TModelListHandle infractions_;
    std::unique_ptr<TSuiviListeCourante> suiviInfractions_;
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
