#pragma once
// The import of card and vehicle-unit files into the control: the file source, the manual-entry
// source, their manager and the analyser of the main window; the driver-card, vehicle-unit,
// company-card and control-card imports; the opening of a control when none is open; the defaults
// of a new driver or vehicle of the control. No widget: the main window, the dialogs and the
// texts come through the interfaces below (tests install fakes).
#include <cstdint>
#include <deque>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/core/zemListHandle.h"
#include "model/control/BusinessClassesControle.h"
#include "model/framework/zemModelHandles.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class TControleRef;
class TzemAnalyse;
class TzemLecture;
class TzemSource1bFile;
class TzemSourceManager;
class TzemSourceSaisieManuelle;
class IZemFileChooser;

// The menu action queued after an interactive import.
enum class TActionImport { ConducteurImport, Entreprise };

// What the import asks of the main window. Without a main window: a control is open when the
// control space holds one, a new entry's control is opened in the control space, the models are
// saved by the persistence module, and the other members do nothing (answer false, nullptr); a
// test's fake overrides only what it needs.
class IFenetreImport {
public:
    virtual ~IFenetreImport();
    virtual bool ControleOuvert() const;
    virtual bool ModeExpress() const { return false; }
    // Makes the new index entry the current entry of the list of stored controls (which loads
    // the control of its file, a new one when there is none).
    virtual void SelectionneEntree(TControleRef& entree);
    // The control model saved, then the reference model (undone instead in the discard mode).
    virtual void ValideModeles();
    // The current entry of the list of stored controls; nullptr.
    virtual TControleRef* EntreeCourante() const { return nullptr; }
    // The hooks of the embedded record form (nothing without one).
    virtual void RefreshEntete() {}
    virtual void UpdateEtatControles() {}
    virtual void SelectionneLecture(TConducteur* conducteur) { (void)conducteur; }
    virtual bool FormeConducteurEmbarquee() const { return false; }
    virtual void MetEnAttente(TActionImport action) { (void)action; }
    // Message 1412: the reading is displayed from the event loop, then released.
    virtual void PosteAfficheActivitesLecture(std::unique_ptr<TzemLecture> lecture) { (void)lecture; }
    // One pass over the pending window messages.
    virtual void TraiteMessages() {}
};

// The driver or vehicle choice of a read result form, filled before it shows.
struct TDemandeLecture {
    TzemLecture* Lecture = nullptr;       // the decoded reading
    TLecture* LectureBold = nullptr;      // the new stored reading
    // The week window: from PlageDebut to PlageFin, placed on PlagePosition (dates only).
    TDateTime PlageDebut = 0;
    TDateTime PlageFin = 0;
    TDateTime PlagePosition = 0;
    // The control's drivers or vehicles; its current element is the one found, if any.
    TModelListHandle* Liste = nullptr;
    bool Trouve = false;  // a driver or vehicle matched (the list's current element)
};

// What the user chose; Confirme false when cancelled.
struct TChoixLecture {
    bool Confirme = false;
    bool Affecter = false;                 // "assign to" checked
    TControlable* Element = nullptr;       // the chosen driver or vehicle when Affecter
};

// The company-card data typed at the import of an unnamed company-card stream.
struct TDonneesCarteImport {
    std::string RaisonSociale;
    std::string NumeroCarte;
    std::string NumeroSerie;  // shown, not edited
};

// The dialogs of the imports. A dialog that is not there (no form registered) answers nothing.
class IDialoguesImport {
public:
    virtual ~IDialoguesImport();
    virtual std::optional<TChoixLecture> LectureCarte(const TDemandeLecture& demande);
    virtual std::optional<TChoixLecture> LectureVU(const TDemandeLecture& demande);
    // True when confirmed, false when cancelled.
    virtual std::optional<bool> DonneesCarteEntreprise(TDonneesCarteImport& donnees);
    // The company-card display of the stored reading, modal; false when there is none.
    virtual bool AffichageCarteEntreprise(TzemLecture& lecture, bool archive);
    // An error box with an OK button; a question with Yes and No (true on Yes); a message.
    virtual void Erreur(const std::string& texte);
    virtual bool Question(const std::string& texte);
    virtual void Message(const std::string& texte);
};

// The texts of the imports; the defaults are the built-in French ones.
class ITextesImport {
public:
    virtual ~ITextesImport();
    virtual std::string GetSControleContientDejaConducteursContinuer() const;
    virtual std::string GetSControleContientDejaVehiculesContinuer() const;
    virtual std::string GetSControleEntrepriseContinuer() const;
    virtual std::string GetSErrArchCart() const;
    virtual std::string GetSErrArchVehi() const;
    virtual std::string GetSErrArchEnt() const;
    virtual std::string GetSArchivePasComplete() const;
    virtual std::string GetFiltreArchiveConducteur() const;
    virtual std::string GetFiltreArchiveVehicule() const;
    virtual std::string GetFiltreArchivesEntreprise() const;
};

// The arguments of a driver-card or vehicle-unit import. Path: the file name (may be empty);
// Stream: the file in memory (may be none; then Path is only its name).
struct TArgumentsImport {
    std::string Path;
    std::istream* Stream = nullptr;  // not owned
    std::string SourceType;          // "CF", "CC", "TF", "TT", "EC"
    std::string InitialDir;
    bool Automatique = false;
    TDateTime ReadingDate = 0;       // local date and time of the download; 0: now (cards only)
    bool NoWarning = false;
    std::int32_t IdOption7 = 0;      // 0: none
    std::int32_t TypeActivite = 0;   // copied to a new vehicle when above 0
    std::int32_t ModeFonctionnement = 0;
};

class TImportControle {
public:
    // The main window, dialogs and texts outlive this object (nullptr: the built-in ones).
    TImportControle(IFenetreImport* fenetre = nullptr, IDialoguesImport* dialogues = nullptr,
                    const ITextesImport* textes = nullptr);
    ~TImportControle();
    TImportControle(const TImportControle&) = delete;
    TImportControle& operator=(const TImportControle&) = delete;

    // ---- the main window's components ----
    TzemSource1bFile& Source1bFile() { return *source1bFile_; }
    TzemSourceSaisieManuelle& SourceSaisieManuelle() { return *sourceSaisieManuelle_; }
    TzemSourceManager& SourceManager() { return *sourceManager_; }
    TzemAnalyse& Analyse() { return *analyse_; }
    // The drivers and the vehicles of the control being imported into (BoldListHandleConducteur,
    // BoldListHandleVehicule); empty outside an import.
    TModelListHandle& ListeConducteurs() { return conducteurs_; }
    TModelListHandle& ListeVehicules() { return vehicules_; }
    // The chooser of the file source (nullptr: the installed one).
    void SetFileChooser(IZemFileChooser* chooser);

    // ---- the imports: true when the reading was stored in the control model ----
    bool ImportLectureCarte(const TArgumentsImport& arguments);
    bool ImportLectureVU(const TArgumentsImport& arguments);
    bool ImportLectureCarteEntreprise(const TArgumentsImport& arguments);
    // Decodes a control card and posts it for display; nothing is stored.
    void LectureCarteControleur(std::istream& stream);
    // True when a control is open or was just opened; created tells the latter.
    bool OuvreControleSiNecessaire(bool& created);

    // The file buttons: "Lecture fichier carte" ("CF", the card import folder) and "Lecture
    // fichier tachy" ("TF", the download-key import folder), after the company-control question.
    bool LectureFichierCarte();
    bool LectureFichierTachy();
    // Whether the company-control question is asked (its setting, a session place type below 2).
    static bool AvertirControleEntreprise();

    // ---- hand-offs of the source tray and the download forms ----
    // Run now, or, while an import runs, queued with their bytes and run once it has finished.
    void RemetLectureCarte(const std::string& nomFichier, std::vector<std::uint8_t> donnees,
                           TDateTime dateDechargement, const std::string& code);
    void RemetLectureVU(const std::string& nomFichier, std::vector<std::uint8_t> donnees, const std::string& code);
    void RemetLectureCarteEntreprise(std::vector<std::uint8_t> donnees, const std::string& code);
    void RemetLectureCarteControleur(std::vector<std::uint8_t> donnees);
    // An import is running (a hand-off now would be queued).
    bool ImportEnCours() const { return profondeur_ > 0; }

    // ---- a new driver or vehicle of the control ----
    static void InitConducteurControle(TConducteur* conducteur);
    static void InitVehiculeControle(TVehicule* vehicule);

private:
    struct TEtape;
    class TGarde;
    bool ImporteLecture(const TArgumentsImport& arguments, bool carte);
    bool StockeLecture(TEtape& etape, TDateTime dateLecture);
    bool StockeConducteur(TEtape& etape, TControle& controle, TLecture& lecture, TConducteur* conducteur,
                          bool correspondance, int etoiles);
    bool StockeVehicule(TEtape& etape, TControle& controle, TLecture& lecture, TVehicule* vehicule);
    bool StockeCarteEntreprise(TEtape& etape, std::string nom, std::string numero, TDateTime dateArchive);
    void AfficheCarte(TEtape& etape);
    void Differe(std::function<void()> action);
    void VideFileAttente();

    IFenetreImport* fenetre_;
    IDialoguesImport* dialogues_;
    const ITextesImport* textes_;
    std::unique_ptr<TzemSource1bFile> source1bFile_;
    std::unique_ptr<TzemSourceSaisieManuelle> sourceSaisieManuelle_;
    std::unique_ptr<TzemSourceManager> sourceManager_;
    std::unique_ptr<TzemAnalyse> analyse_;
    TModelReferenceHandle controleOuvert_;
    TModelReferenceHandle entreeCreee_;  // the index entry OuvreControleSiNecessaire made last
    TModelListHandle conducteurs_;
    TModelListHandle vehicules_;
    int profondeur_ = 0;
    std::deque<std::function<void()>> fileAttente_;
    bool videEnCours_ = false;
};

// The import sequence of the main window (not owned; nullptr when there is none).
TImportControle* GetImportControle();
void SetImportControle(TImportControle* import);

}  // namespace karvelon
