#pragma once
// The main window: loading (settings file, command line, country settings, alarms), the first
// and later showings (single running copy, workstation defaults, placement, session, newest stored
// control, language menu, scanner program copies, PDA watch), the session, the change of language
// and the closing. The menu's record forms come later; the header and the menu buttons are here.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include "model/framework/zemModelHandles.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/main/uDecoupagesDebug.h"
#include "shell/main/uImagesRapport.h"
#include "shell/main/uReglagesMain.h"

class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace karvelon::acquisition {
class TControlePDAList;
class TfrmSourcesTorva;
class TThreadLecturePDA;
}  // namespace karvelon::acquisition

namespace karvelon {

class IConnexionsRapport;
class TBoldLabelMain;
class TCadreMain;
class TControleRef;
class TDataModuleGestionSystemeID;
class TDataModulePersistance;
class TFormLocalisationConst;
class TGestionLangues;
class TImportMain;
class TInstanceUnique;
class TListeControlesMain;
class IFenetreControles;
class TDialoguesControleFormes;
class TSession;
class TRapportsMain;
class TSuiviReglementation;
class TZemBtnMenu;
using acquisition::TControlePDAList;
using acquisition::TThreadLecturePDA;
using acquisition::TfrmSourcesTorva;

struct TConfigFormMain {
    std::vector<std::string> Arguments;  // the command line after the program's name
    std::string RepertoireExecutable;    // with a trailing "/"
    // Not owned; they outlive the window.
    TDataModulePersistance* Persistance = nullptr;
    TDataModuleGestionSystemeID* SystemeID = nullptr;
    TFormLocalisationConst* Textes = nullptr;
    TGestionLangues* Langues = nullptr;
    TInstanceUnique* Instance = nullptr;
    // The session form: true when accepted. Empty: the registered "TFormSession" when there is one,
    // else the session is accepted without a form.
    std::function<bool(TSession& session)> FormSession;
    // Group membership of the rights-controlled mode; empty: the system's group database.
    TAppartenanceGroupe Appartenance;
    // Shows the debug-and-trace window.
    std::function<void()> MontreDebugTrace;
    // The imports of the PDA watch; empty: the window's own (TImportMain::ImportePDA).
    std::function<void(TControlePDAList& controles)> ImportePDA;
    // Called once the window has closed (the program's other windows close with it).
    std::function<void()> SurFermeture;
};

// The program-wide format settings from the system's regional settings (numbers in the C
// library stay in the "C" form the core reads and writes).
void InstalleFormatsSysteme();

class TFormMain final : public QWidget {
    Q_OBJECT

public:
    explicit TFormMain(TConfigFormMain config, QWidget* parent = nullptr);
    ~TFormMain() override;

    // Set by a bad command line of the rights-controlled mode: the program ends at once with it.
    int CodeFinDemandee() const { return codeFin_; }

    // ---- state read by the rest of the program ----
    bool ControleOuvert() const { return controleOuvert_; }
    void SetControleOuvert(bool ouvert);
    bool PremierAffichage() const { return premierAffichage_; }
    bool SessionOuverte() const { return sessionOuverte_; }
    const TReglagesMain& Reglages() const { return reglages_; }
    TReglagesMain& Reglages() { return reglages_; }
    const TAlarmes& Alarmes() const { return alarmes_; }
    const TUtilisateurSET& Utilisateur() const { return utilisateur_; }
    const std::string& ModeEmploi() const { return modeEmploi_; }
    bool ImportationActive() const { return importationActive_; }
    TModelReferenceHandle& HandleControle() { return handleControle_; }
    TThreadLecturePDA* ThreadPDA() const { return threadPDA_.get(); }
    const TConfigFormMain& Config() const { return config_; }
    // Files extracted for the outside viewer, deleted at close.
    std::vector<std::string>& FichiersVisionneuse() { return fichiersVisionneuse_; }

    void MajLabelMode();
    bool OuvreSession(const std::function<void()>& action);
    void MajInfosUtilisateur();
    // Rights-controlled mode: the utilities menu with right 6.
    void UpdateRights();
    // The control force's logo in the header, when its file exists.
    void ChargeLogoFDC();
    QLabel* Logo() const { return logo_; }
    // Called after a change of language.
    void SurChangementLangue();
    // Stores the choice and loads the language.
    void ChoisitLangue(const std::string& code);
    QMenu* MenuLangue() const { return menuLangue_; }
    // The source tray, made after the window (not owned; nullptr when there is none).
    void SetSourcesTorva(TfrmSourcesTorva* sources) { sources_ = sources; }

    // ---- the frame: embedded record forms, menu, keys, outside programs ----
    TCadreMain& Cadre() { return *cadre_; }
    // The report runner, installed as the forms' report services while the window lives.
    TRapportsMain& Rapports() { return *rapports_; }
    // Starts the restart launcher and closes the window; false when it is missing.
    bool RelanceApplication();
    // Closes the embedded form and disables the commands (before a restart).
    void DesactiveCommandes();

    // ---- the list of stored controls ----
    TListeControlesMain& ListeControles() { return *listeControles_; }
    // The imports of card and vehicle-unit files, the file buttons and the tray's sink.
    TImportMain& Imports() { return *imports_; }
    // The control search window; nullptr before the first F3.
    TFormAncetre* RechercheForm() const { return rechercheForm_; }
    // The check-box pictures of the reports ("varCh1" to "varCh4" and the two boxes).
    const TImagesRapport& ImagesRapport() const { return imagesRapport_; }
    // The report connections over the current control (nullptr when none is registered).
    IConnexionsRapport* ConnexionsRapport() const { return connexionsRapport_.get(); }
    // The folder watcher on the control folder (nothing starts it in normal use).
    void StartSurveillanceControles();
    void StopSurveillanceControles();
    QPushButton* BoutonStartRefresh() const { return btnStartRefresh_; }
    QPushButton* BoutonStopRefresh() const { return btnStopRefresh_; }

    // ---- widgets the tests read ----
    QLabel* LabelMode() const { return labelMode_; }
    // The session's controller, place type and place, as the header shows them.
    std::vector<QLabel*> LabelsSession() const;
    QLabel* LabelControle() const;
    TZemBtnMenu* BoutonMenu(const QString& caption) const;
    QPushButton* BoutonControleur() const { return btnControleur_; }
    QPushButton* BoutonLectureCarte() const { return btnLectureCarte_; }
    QPushButton* BoutonLectureTachy() const { return btnLectureTachy_; }
    QPushButton* BoutonDechargement() const { return btnDechargement_; }
    QPushButton* BoutonImpression() const { return btnPrint_; }
    TZemBtnMenu* BoutonQuitterMenu() const { return btnQuitter_; }
    QPushButton* BoutonDecoupDebug() const { return btnDecoupDebug_; }
    QPushButton* BoutonDirtyObjects() const { return btnDirtyObjects_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConstruitFenetre();
    void ConstruitEntete(QVBoxLayout& colonne);
    void ConstruitMenu(QVBoxLayout& colonne);
    void Loaded();
    void LitReglages();
    void LitUtilisateurSET();
    void FormCreate();
    void FormShow();
    void PremierAffichageEtapes();
    void RestaurePlacement();
    void SuitSession();
    // The registered session form, prepared and run modally; true when validated.
    bool OuvreFormeSession(TSession& session);
    void SessionAcceptee();
    void OuvreDernierControle();
    void RemplitMenuLangue();
    void DemarreThreadPDA();
    void MajLibelles();
    void VerrouParametresCle();
    bool FormCloseQuery();
    void FormClose();
    void SupprimeFichiersVisionneuse();
    void EnregistrePlacement();
    void EcritReglagesFermeture();
    void ConstruitCadre();
    void ConstruitRapports();
    void MontreModal(const std::string& classe);
    // The control search window, made at its first showing.
    void MontreRecherche();
    std::optional<TOptionsDecoupage> DemandeOptionsDecoupage();
    void ConstruitListeControles();
    void RefreshFormeControle();
    class TFenetre;
    class TValidation;

    TConfigFormMain config_;
    TReglagesMain reglages_;
    TAlarmes alarmes_;
    TUtilisateurSET utilisateur_;
    std::string modeEmploi_;
    int codeFin_ = 0;
    bool controleOuvert_ = false;
    bool premierAffichage_ = true;
    bool sessionOuverte_ = false;
    bool importationActive_ = false;
    bool imagesDisqueActives_ = false;
    bool gestionImagesDisqueActive_ = false;
    bool ferme_ = false;          // the closing steps ran
    bool verrouRefuse_ = false;   // another copy holds the lock: nothing is written at close
    std::vector<std::string> fichiersVisionneuse_;
    TModelReferenceHandle handleControle_;
    std::unique_ptr<TThreadLecturePDA> threadPDA_;
    int abonnementLangue_ = 0;
    TfrmSourcesTorva* sources_ = nullptr;

    QLabel* labelControleur_ = nullptr;
    QPushButton* btnControleur_ = nullptr;
    QLabel* labelLieu_ = nullptr;
    TBoldLabelMain* boldControleur_ = nullptr;
    TBoldLabelMain* boldLieuType_ = nullptr;
    TBoldLabelMain* boldLieu_ = nullptr;
    TBoldLabelMain* boldControle_ = nullptr;
    TBoldLabelMain* boldNbConducteurs_ = nullptr;
    TBoldLabelMain* boldNbVehicules_ = nullptr;
    TBoldLabelMain* boldPeriode_ = nullptr;
    TBoldLabelMain* boldBulletin_ = nullptr;
    QLabel* labelMode_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* labelUserInfos_ = nullptr;
    QLabel* labelUserType_ = nullptr;
    std::vector<TZemBtnMenu*> boutonsMenu_;
    TZemBtnMenu* btnQuitter_ = nullptr;
    QPushButton* btnQuitterHaut_ = nullptr;
    QPushButton* btnLectureCarte_ = nullptr;
    QPushButton* btnLectureTachy_ = nullptr;
    QPushButton* btnDechargement_ = nullptr;
    QPushButton* btnOsk_ = nullptr;
    QPushButton* btnPrint_ = nullptr;
    QPushButton* btnDecoupDebug_ = nullptr;   // hidden until F9 in debug mode
    QPushButton* btnDirtyObjects_ = nullptr;  // hidden
    QPushButton* btnStartRefresh_ = nullptr;  // hidden
    QPushButton* btnStopRefresh_ = nullptr;   // hidden
    QWidget* panneauCentral_ = nullptr;
    QMenu* menuLangue_ = nullptr;
    std::unique_ptr<TModelReferenceHandle> handleSession_;
    std::unique_ptr<TCadreMain> cadre_;
    std::unique_ptr<TSuiviReglementation> suiviReglementation_;
    std::unique_ptr<IConnexionsRapport> connexionsRapport_;  // outlives the runner
    std::unique_ptr<TRapportsMain> rapports_;
    std::unique_ptr<IFenetrePrincipale> fenetre_;  // what the forms see of the window (a TFenetre), installed while it lives
    IFenetreControles* fenetreControles_ = nullptr;  // the same TFenetre, as the control helpers see it
    TImagesRapport imagesRapport_;
    std::unique_ptr<TListeControlesMain> listeControles_;
    QPointer<TFormAncetre> rechercheForm_;  // the control search window (a child), once made
    std::unique_ptr<TDialoguesControleFormes> dialoguesControle_;
    std::unique_ptr<TValidation> validation_;
    std::unique_ptr<TImportMain> imports_;
};

}  // namespace karvelon
