#pragma once
// The manual disc-entry form: the activities of one driver day typed line by line ("Segments"),
// as totals ("Résumé") or read from an analog disc by the scanner programs, with two comments,
// over a one-day chart of the entry and of the driver's existing activities. For a scanned disc
// image it works beside the disc-image form.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/disc/EnregistreDisque.h"
#include "acquisition/disc/gui/uSaisieManuelleImages.h"
#include "acquisition/disc/gui/uSaisieManuelleOutils.h"
#include "acquisition/disc/uImagesDisque.h"
#include "display/core/zemPlages.h"
#include "shell/forms/uFormAncetre.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemSelectionActivite2.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace karvelon {

namespace platform {
class IniFile;
}

class IDiscImageView;
class TContexteVehicule;
class TFormAffichageImageDisque;
class TZemActiviteDisplayCTDR_Kms;
class TZemJvDateTimePicker;
class TzemActiviteResume;
class TzemActiviteScrollBox;
class TzemCalqueEchelleTemps;
class TzemCalqueEventActivite;
class TzemConteneur;
class TzemLectureManager;

// What the form needs of the main window: the hour offset it keeps between entries and whether
// the current request comes from the disc scanner; the message texts of the shell.
struct TServicesSaisieManuelle {
    int DecalageHeures = 0;        // the offset last chosen in the form
    bool DemandeScanner = false;   // the current request is a disc-scanner one (offset 0 proposed)
    std::string TexteMaximum255car =
        "La taille maximum de 255 caractères a été atteinte !  meci de limiter le commentaire.";
};
TServicesSaisieManuelle& ServicesSaisieManuelle();

class TFormSaisieManuelle : public TFormAncetre, public IHoteSaisieImages {
    Q_OBJECT
public:
    explicit TFormSaisieManuelle(QWidget* owner = nullptr);
    ~TFormSaisieManuelle() override;

    // ---- the main window's sequence ----
    bool ModeLumo7() const { return modeLumo7_; }
    void SetModeLumo7(bool value);
    bool ModeScanAuto = false;
    void SetListesVehicules(const QStringList& immats, const QStringList& pays) override;
    void SetListesPays(const QStringList& codes, const QStringList& intitules);
    // The driver's existing activities shown under the entry and checked against it (not owned).
    void SetActiviteesExistantes(TzemLectureManager* manager);
    // The window's position and the date picker on the day, then DateTimePickerChange.
    void SetDateSaisie(TDateTime date);
    void zemActiviteScrollBox_LoadFromEventList(const TEventList& list);
    void Init(const TInfosLastLectureW6OuM* infos, const std::string& modeSource);
    // The events of the form's reading (owned by the form).
    TEventList& GetEventList() { return zemLecture->Getevents(); }
    TDateTime GetDateSaisie() const;
    // ModeScanAuto in disc-scanner mode, else whether the "Résumé" page is the active one.
    bool IsResume() const;
    std::string CommentDriver() const;
    std::string CommentController() const;
    void SetComments(const std::string& driver, const std::string& controller);

    // Shows the form modally (Montre when set); the modal result: 1 "Valider", 2 "Annuler",
    // 3 "Mettre en queue", 0 closed otherwise.
    int ShowModal();
    // The entry of a disc-image record: image mode, the modal show, then the record's Resultat.
    int Execute(TImageDiskData& image);
    int ModalResult() const { return modalResult_; }
    // Runs the form modally in place of an event loop (tests press the buttons in it).
    std::function<int(TFormSaisieManuelle&)> Montre;
    // Makes the disc-image form's view (tests give a scripted one; empty: the real view).
    std::function<IDiscImageView*(QWidget& parent)> FabriqueVueImages;

    // ---- scanner ----
    void BitBtnLectureAutoClick();
    void BitBtnLectureSemiClick();
    void BitBtnLecteurReglageClick();
    void Exec1Click(const std::string& fichier);
    void LoadLigneParametres();
    void SaveLigneParametres();
    const std::string& LigneParametres() const { return ligneParametres_; }
    std::string LangueReglage;
    bool EnLecture() const { return enLecture_; }

    // ---- the entry ----
    void DateTimePickerChange();
    void MajLecture();
    void ActionValiderUpdate();
    bool CommentairesModifies = false;
    bool ContexteAInitialiser = true;
    TContexteVehicule& ContexteVehicule() override { return *contexteVehicule_; }
    TzemLecture& Lecture() { return *zemLecture; }
    TzemPlage& Plage() { return zemPlage; }

    // ---- disc images ----
    void DebutModeImages();
    void OuvreImagesDisque();
    void FermeImagesDisque();
    void MajTitreImages();
    TFormAffichageImageDisque* FormImagesDisque() const { return formImagesDisque_.get(); }
    const TImageDiskData* ImageDisque() override { return imageDisque_; }
    TSaisieManuelleImages& Images() { return *images_; }
    bool ModeImages = false;
    bool ModeFileImages = false;

    // ---- the image side's host ----
    TzemActiviteScrollBox& Grille() override;
    TFormAffichageImageDisque* FormImages() override;
    TDateTime DateChoisie() override;
    void SetDecalageGMT(int heures) override;
    void SetCommentaireConducteur(const std::string& texte) override;
    void SetCommentaireControleur(const std::string& texte) override;
    void PosteSelectionneLigne(int index) override;
    void PosteRechargeImage() override;
    void RafraichitCalques() override;
    void MontreErreur(const std::string& texte) override;

    // ---- controls (children of the form) ----
    TzemConteneur* Conteneur = nullptr;
    TZemJvDateTimePicker* DateTimePicker = nullptr;
    QSpinBox* SpinEditDecalageGMT = nullptr;
    QLabel* LabelHeureDebut = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    TZemActiviteDisplayCTDR_Kms* ZemActiviteDisplayCTDR_Kms1 = nullptr;
    QFrame* Panel1 = nullptr;
    QComboBox* ComboBoxFiltreDisque = nullptr;
    QGroupBox* RadioGroupLargeurDispo = nullptr;
    QGroupBox* RadioGroupUtilisationDuDisque = nullptr;
    QPushButton* BitBtnLectureAuto = nullptr;
    QPushButton* BitBtnLectureSemi = nullptr;
    QPushButton* BitBtnLecteurReglage = nullptr;
    QPushButton* BitBtn1 = nullptr;  // "D": tables of the executable's folder (debug mode)
    QPushButton* BitBtn2 = nullptr;  // aborts a scanner run
    QLabel* LabelLecture = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* TabSheetSegments = nullptr;
    QWidget* TabSheetResume = nullptr;
    QWidget* TabSheetCommentaires = nullptr;
    TzemActiviteScrollBox* zemActiviteScrollBox = nullptr;
    TzemActiviteResume* zemActiviteResume = nullptr;
    QPlainTextEdit* MemoCommentDriver = nullptr;
    QPlainTextEdit* MemoCommentController = nullptr;
    QPushButton* btnPlateViews = nullptr;
    QPushButton* btnAddQueue = nullptr;
    QPushButton* BitBtnValider = nullptr;
    QPushButton* BitBtnAnnuler = nullptr;

    // Radio index of a group (-1: none) and its setting.
    static int ChoixRadio(QGroupBox& groupe);
    static void SetChoixRadio(QGroupBox& groupe, int choix);

signals:
    void Fermee();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Construit();
    QWidget* ConstruitGraphique();
    QWidget* ConstruitEntete();
    QWidget* ConstruitScanner();
    QWidget* ConstruitPages();
    QWidget* ConstruitBoutons();
    void ConnecteEvenements();
    void InitialiseFiltre();
    void RadiosDepuisLigne();
    void SelectionneFiltre();
    void FiltreChange();
    std::string LettreFiltre() const;
    std::string FiltreIni() const;
    void VideGrille();
    // "Auto" and "Semi": the start time checked, the grid cleared, the run, the disc table read.
    void LectureDisque(char mode, const QPushButton& bouton, const std::string& filtre);
    // Runs one scanner program in the reading state; true when it succeeded.
    bool LanceLecture(char mode, const std::string& caption, const std::string& filtre, TDateTime heure);
    void ChargeTable(const std::string& fichier);
    bool HeureDebut(TDateTime& heure);
    void EtatLecture(bool actif, const std::string& caption);
    void AfficheTotaux();
    void MemoChange(QPlainTextEdit& memo);
    void Termine(int resultat);
    void FermeFormulaire();
    void SelectionChange();
    void MenuTables();
    // The image side and the disc table's lines (the entry grid's loading of disc periods).
    void ChargeListeGrille(const std::vector<TPeriodeDisque>& periodes);
    void LoadActivitesImages();
    void ConnecteImages(TFormAffichageImageDisque& forme);
    void EnvoieActivitesImageGrille();
    void DecalageHeureEteImages();
    void SelectionChangeImages();

    bool modeLumo7_ = false;
    bool enCreation_ = true;
    bool premierAffichage_ = true;
    bool enLecture_ = false;
    bool ferme_ = false;
    int modalResult_ = 0;
    std::string ligneParametres_;
    std::unique_ptr<platform::IniFile> fichierQXLECT_;
    std::unique_ptr<TContexteVehicule> contexteVehicule_;
    std::unique_ptr<TzemLecture> zemLecture;
    TzemPlage zemPlage;
    TzemEventBase zemEventBase;
    TzemEventQuery zemEventQuery;
    TzemEventBase zemEventBaseActiviteesExistantes;
    TzemEventQuery zemEventQueryExistantes;
    TzemLectureManager* activiteesExistantes_ = nullptr;
    std::unique_ptr<TzemSelectionActiviteEvent> selection_;
    std::unique_ptr<TzemCalqueEchelleTemps> calqueEchelle_;
    std::unique_ptr<TzemCalqueEventActivite> calqueSaisie_;
    std::unique_ptr<TzemCalqueEventActivite> calqueExistantes_;
    std::unique_ptr<TFormAffichageImageDisque> formImagesDisque_;
    TImageDiskData* imageDisque_ = nullptr;  // not owned
    std::unique_ptr<TSaisieManuelleImages> images_;
    QButtonGroup* groupeLargeur_ = nullptr;
    QButtonGroup* groupeUtilisation_ = nullptr;
    QMenu* menuTables_ = nullptr;
};

}  // namespace karvelon
