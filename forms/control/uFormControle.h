#pragma once
// The control form: the life of a control (create, open, modify, validate, cancel, close, delete,
// archive), the grid of stored controls, the description, place, bulletin and notes pages, the
// states of its buttons and fields, and the walk over the stored controls of the "Decoup Debug"
// command. It reaches the main window through IFenetrePrincipale only.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "display/core/zemListHandle.h"
#include "display/core/zemModelWatch.h"
#include "forms/control/uControleRegles.h"
#include "shell/forms/uDecoupages.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uFormeEmbarquee.h"

class QKeyEvent;
class QPushButton;

namespace Ui {
class TFormControle;
}  // namespace Ui

namespace karvelon {

class IFenetrePrincipale;
class IListeControles;
class TControle;
class TExportFichiersControle;
class TFormControleEntreprise;
class TLocalizerBoldEdit;
class TZemDateTimePicker;

// Registers "TFormControle" (none without a persistence module).
void EnregistreFormesControle();

class TFormControle : public TFormAncetre, public IFormeEmbarquee, public IControlesDecoupage {
    Q_OBJECT
public:
    explicit TFormControle(QWidget* owner = nullptr);
    ~TFormControle() override;

    Ui::TFormControle& ui() { return *ui_; }

    // ---- IFormeEmbarquee ----
    void EffaceTriGrille() override;
    void RefreshAffichage() override;
    void UpdateEtatControles(bool consultation, bool ouvert) override;
    TControle* RefreshEntete() override;

    void UpdateRights() override;

    // ---- the life of a control ----
    void BitBtnCreerClick();
    void BitBtnOuvrirClick();
    void BitBtnModifierClick();
    void BitBtnValiderClick();
    void BitBtnAnnulerClick();
    void BitBtnCloturerClick();
    void BitBtnSupprimerClick();
    void BitBtnArchiverClick();
    // Completes the opened control, then shows it.
    virtual void OpenControle();
    void CloseControle();
    // Starts the backup tool on the control file and waits for its end.
    void LanceSauvegarde(const std::string& fichierControle);

    // ---- fields ----
    void UpdateVisibiliteChamps();
    // Checks the place button of that type and keeps it as the form's place type.
    void AfficheTypeLieu(int type);
    void ChoisitTypeLieu();

    int TypeLieu() const { return typeLieu_; }
    bool NouveauControleEnCours() const { return nouveauControle_; }
    bool Consultation() const { return consultation_; }
    const TEtatControles& Etat() const { return etat_; }
    // The life-cycle and report buttons by name ("Créer", "&Valider", ...); nullptr.
    QPushButton* Bouton(const QString& caption) const;
    // The export and burning of the control's files ("Utilitaires" page).
    TExportFichiersControle& ExportFichiers() { return *export_; }
    // The company-control preparation page.
    TFormControleEntreprise& PageEntreprise() const { return *entreprise_; }

    // ---- IControlesDecoupage ----
    int NombreControles() override;
    std::string OuvreControle(int index) override;
    int NombreConducteurs() override;
    std::string ChargeConducteur(int index) override;
    void Decoupe(int index, TModuleDecoupage module) override;
    std::vector<TReposDecoupe> Repos(int index) override;
    void FermeControle() override;

    // ---- place, controllers, bulletin ----
    void RadioTypeLieuClick(int type);
    void ControleurChoisi(int index);
    void RadioControleursClick();
    // Page change: the form's place type into LieuType, then visibility and rights.
    void PageChange();

    // ---- reports (uFormControleRapports.cpp) ----
    // The company infringement report, with the infringements' pictures or not.
    void ImprimeResumeInfractions(bool avecImages);
    void BitBtnTableauResumeClick();
    void BitBtnMDCTClick();
    void BitBtnBulletinClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* cible, QEvent* event) override;
    void EcritChampsNonLies() override;

private:
    TControle* ControleCourant() const;
    IListeControles* Liste() const;
    bool ListeVide() const;
    void Loaded();
    void FormCreate();
    void FormShow();
    void Lie();
    void Connecte();
    void AppliqueEtat(const TEtatControles& etat);
    void AfficheDates();
    void DateChoisie(TZemDateTimePicker& picker);
    void MontreImmatriculation(bool route);
    void Ouvre();
    void OublieNouveauControle();
    void LieLieu();
    void LieBulletin();
    void AppliqueReglages();
    void Dispose();
    void SetChampsLectureSeule(const TEtatControles& etat);
    void AfficheLieu(const TControle& controle);
    void AfficheControleurs(TControle& controle);
    void LieCompteurs();
    std::array<TLocalizerBoldEdit*, 4> RecapRetenues() const;
    std::array<TLocalizerBoldEdit*, 4> RecapToutes() const;
    void AfficheCompteurs(const TControle& controle);
    void AfficheBulletin();
    void EcritObservations();
    void LimiteObservations();
    bool ToucheMemo(QKeyEvent& touche);
    bool QuitteDate(QObject* cible);
    void OuvreListe(const char* classe, QWidget* owner);
    void ConnecteRapports();
    // The report buttons shown by the page, the settings and the printing right.
    void AppliqueBoutonsRapports(bool modeDroits, bool droitImpression);

    std::unique_ptr<Ui::TFormControle> ui_;
    struct TAnalyse;
    std::unique_ptr<TAnalyse> analyse_;  // reads the drivers' stored readings
    TModelReferenceHandle handlePropre_;  // without a main window
    TModelReferenceHandle* handle_ = nullptr;
    std::vector<std::unique_ptr<TModelMemberFollower>> suiviDates_;  // the control's dates in the pickers
    TEtatControles etat_;
    TModelListHandle aires_;
    TModelListHandle departements_;
    TModelListHandle communes_;
    TModelListHandle voies_;
    TModelListHandle conducteurs_;
    TModelListHandle fuseaux_;
    TModelListHandle recap_;
    TModelListHandle controleurs_;
    TModelListHandle infractions_;  // the infringements kept (flagOK)
    std::vector<std::unique_ptr<TModelMemberFollower>> suiviBulletin_;
    bool avertissement_ = false;  // a date warning is being shown
    bool nouveauControle_ = false;
    TModelReferenceHandle entreeCreee_;    // the entry "Créer" made
    std::int32_t compteurAvantCreation_ = 0;  // the workstation's number counter before it
    bool consultation_ = true;
    bool affichage_ = false;  // the pickers or the observations are being filled from the model
    int longueurObservations_ = 0;  // the observations memo's length before its last change
    int typeLieu_ = 0;
    int panneauLieu_ = 1;
    std::unique_ptr<TExportFichiersControle> export_;
    TFormControleEntreprise* entreprise_ = nullptr;  // in its page
    void CreePageEntreprise();
};

}  // namespace karvelon
