#pragma once
// The main window as a frame: the record form embedded in its central panel (made through the form
// registry), the menu buttons, the queued menu action, the window's keys (seen through an
// application event filter before the focused widget), the utilities password, outside programs,
// help documents, printing and the hidden commands.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include "shell/core/uProcessus.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uFormeEmbarquee.h"
#include "shell/main/uDecoupagesDebug.h"

class QWidget;

namespace karvelon {

class TControlable;
class TFormAncetre;
class TzemLecture;
class TFormLocalisationConst;
class TModelReferenceHandle;
class TModelSpace;
class TZemBtnMenu;

// The mouse-downs on the logo that show the debug-and-trace window.
class TGesteLogo {
public:
    // True when this mouse-down fires the gesture.
    bool SourisEnfoncee(Qt::MouseButton bouton, Qt::KeyboardModifiers touches);
    bool Arme() const { return arme_; }

private:
    bool arme_ = false;
};

// The text of the hidden "DirtyObjects" command: per unsaved object "TClass : " and its text, then
// one line per changed member with the member's text.
std::string TexteObjetsModifies(const TModelSpace& espace);

// The help document F1 opens: HelpDocServer when it exists, else "DOC/" + modeEmploi, else
// modeEmploi, in the executable's folder (any case); nothing when none exists.
std::optional<std::filesystem::path> DocumentAide(const std::string& helpDocServer, const std::string& modeEmploi,
                                                  const std::filesystem::path& repertoire);

struct TConfigCadre {
    QWidget* Fenetre = nullptr;  // the main window (not owned)
    QWidget* Panneau = nullptr;  // its central panel
    TModelReferenceHandle* HandleControle = nullptr;
    const TFormLocalisationConst* Textes = nullptr;
    std::filesystem::path RepertoireExecutable;
    std::vector<std::string> Argv;  // the program's own command line, argv[0] first
    std::function<bool()> ControleOuvert;
    std::function<std::int32_t()> MotDePasse;  // the settings' Password hash
    std::function<std::string()> HelpDocServer;
    std::function<std::string()> ModeEmploi;
    std::function<std::string()> ProgrammeClavier;  // the on-screen keyboard ([PARAM] OSKProgram)
    std::function<std::int32_t()> NiveauUtilisateur;
    std::function<std::string()> NumeroBDC;  // of the current control; empty without one
    std::function<bool()> ImpressionVisible; // the print button is visible (Ctrl+P needs it)
    std::function<bool()> DecalageUTC;       // the workstation's EnableDecalage is 1
    // The masked one-line input: the text, nothing when cancelled.
    std::function<std::optional<std::string>(const std::string& titre, const std::string& invite)> SaisieMasquee;
    // The desktop's document opener.
    std::function<void(const std::filesystem::path&)> OuvreDocument;
    // Starts a program without waiting; false when it can't.
    std::function<bool(const platform::ProcessStart&)> Demarre = DemarreDetache;
    // Shows a registered form modally (countries, departments); nothing when not registered.
    std::function<void(const std::string& classe)> MontreModal;
    // F3: shows the control search window.
    std::function<void()> MontreRecherche;
    // Shift+Ctrl+F8 and F12 once confirmed: the infringement lists, the departments.
    std::function<void()> SupprimeInfractions;
    std::function<void()> VideDepartements;
    // The company-card display of a reading, modal (nothing while it is not registered); may raise.
    std::function<void(TzemLecture& lecture, bool controleOuvert)> AfficheLectureEntreprise;
    // Takes the readings kept under CP_ArchivageCarteEntreprise; empty: they are freed.
    std::function<void(std::unique_ptr<TzemLecture> lecture)> ArchiveLecture;
    std::function<void()> MajLabelMode;
    // F9 in debug mode: shows the "Decoup Debug" button.
    std::function<void()> MontreBoutonDecoupage;
    // The day-cutting debug options form, modal: nothing when it is not registered or is cancelled.
    std::function<std::optional<TOptionsDecoupage>()> OptionsDecoupage;
    // The progress of the run, shown on the "Decoup Debug" button.
    std::function<void(const std::string& texte)> ProgressionDecoupage;
    // Where DECOUPAGE.CSV is written (the working folder).
    std::function<std::filesystem::path()> RepertoireTravail;
    // The control model, whose unsaved objects "DirtyObjects" lists.
    std::function<TModelSpace*()> EspaceControle;
    std::function<void()> MontreDebugTrace;
    std::function<void()> PopupLangue;
    std::function<void()> OuvreSession;
    std::function<void()> Ferme;  // closes the main window
};

class TCadreMain final : public QObject {
public:
    explicit TCadreMain(TConfigCadre config);
    ~TCadreMain() override;

    // The menu buttons and their form classes (not owned).
    void AjouteBoutonMenu(TZemBtnMenu* bouton, std::string classe, std::function<void()> clic);

    void OuvreFormulaire(const std::string& classe);
    void FermeFormulaire();
    void ActiveBoutonMenu(const std::string& classe);
    void MajBoutonsMenu();
    TFormAncetre* FormeCourante() const { return forme_.get(); }

    void Execute(TActionMenu action);
    void MetEnAttente(TActionMenu action) { enAttente_ = action; }
    TActionMenu ActionEnAttente() const { return enAttente_; }
    bool ModeImport() const { return modeImport_; }
    // One tick of the menu timer (also called by the timer every 100 ms).
    void TickMenu();
    // At the window's closing: no queued action runs any more.
    void ArreteTimer() { timer_.stop(); }

    // Message 1412: the reading is shown from the event loop, then freed or handed to the archive.
    void PosteAfficheActivitesLecture(std::unique_ptr<TzemLecture> lecture);
    // The two halves, each installed alone: the company-card display, the import that archives.
    void SetAfficheLecture(decltype(TConfigCadre::AfficheLectureEntreprise) affiche) {
        config_.AfficheLectureEntreprise = std::move(affiche);
    }
    void SetArchiveLecture(decltype(TConfigCadre::ArchiveLecture) archive) { config_.ArchiveLecture = std::move(archive); }
    void AfficheActivitesLecture(std::unique_ptr<TzemLecture> lecture);
    // The same showing of a stored card's current reading, which stays its link's: looked up again
    // from the event loop, nothing when the card or its reading is gone by then.
    void PosteAfficheLectureStockee(TControlable& carte);

    void ClicUtilitaires();
    void Quitter();
    void ClicControleur();
    void ClicClavier();
    // Starts the restart launcher and closes the window; false when it is missing.
    bool RelanceApplication();
    void Imprime();
    void OuvreAide();
    // The window's key handler; true when the key is consumed.
    bool FormKeyDown(int key, Qt::KeyboardModifiers shift);
    // The hidden commands "Decoup Debug" and "DirtyObjects".
    void ClicDecoupDebug();
    void ClicDirtyObjects();
    // The walk over the stored controls the "Decoup Debug" run needs (not owned; installed by the
    // control form; none: the command does nothing).
    void SetControlesDecoupage(IControlesDecoupage* controles) { controlesDecoupage_ = controles; }
    TGesteLogo& GesteLogo() { return geste_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TBouton {
        QPointer<TZemBtnMenu> bouton;
        std::string classe;
    };
    TZemBtnMenu* Bouton(const std::string& classe) const;
    void ActionMenuControle();
    bool RaccourciMenu(int key);
    bool ToucheDebug(int key, Qt::KeyboardModifiers shift);
    // Yes and No; titreNonParDefaut: titled with the application's title, "No" preselected.
    void Confirme(const std::string& question, const std::function<void()>& action, bool titreNonParDefaut = false);
    void Poste1408();
    std::string Texte(const char* label) const;

    TConfigCadre config_;
    std::vector<TBouton> boutons_;
    std::unique_ptr<TFormAncetre> forme_;
    TActionMenu enAttente_ = TActionMenu::Aucune;
    bool modeImport_ = false;
    QTimer timer_;
    TGesteLogo geste_;
    IControlesDecoupage* controlesDecoupage_ = nullptr;
};

}  // namespace karvelon
