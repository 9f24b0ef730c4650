#pragma once
// The "Activités" page of the driver form: the driver's readings in their grid and the selected
// one shown, a card reading in the reading panels (identification, characteristics, events and
// faults, lists with their one-day charts, activity week, detected anomalies), a manual or disc
// reading as a chart over its days with the comments noted at entry; its source file in the
// outside viewer.
#include <functional>
#include <memory>
#include <string>

#include "tacho/model/zemDates.h"

class QDialog;
class QMenu;
class QWidget;

namespace Ui {
class OngletActivites;
}

namespace karvelon {

class IObserver;
class TConducteur;
class TEventList;
class TFormConducteur;
class TImageDiskData;
class TLecture;
class TzemDemandeImageDisque;
class TzemCalqueEchelleTemps;
class TzemCalqueEventActivite;
class TzemEventBase;
class TzemEventQuery;
class TzemLecture;
class TzemPlage;

// How the page's dialogs (the disc-image manager, the activity-shift form) are shown; the
// dialog's result. Empty restores the modal run.
using TMontreDialogue = std::function<int(QDialog&)>;
void SetMontreDialogueActivites(TMontreDialogue montre);

class TOngletActivites {
public:
    // Builds the page's components in the form's "Activités" page; the form's base, lists and
    // selections outlive them.
    explicit TOngletActivites(TFormConducteur& forme);
    ~TOngletActivites();
    TOngletActivites(const TOngletActivites&) = delete;
    TOngletActivites& operator=(const TOngletActivites&) = delete;

    // The page's refresh: the panel of the current reading's source, filled (the lists rebuilt
    // with recharge).
    void Rafraichit(bool recharge);
    // A change of current reading: the editing states again, the readings selection emptied, the
    // page refreshed.
    void LectureChange();
    // Message 1199: the row of list 1 (events and faults) or 2 (information) in its chart.
    void AfficheEvenementSelectionne(int liste);
    // Message 1699 and "Afficher les données brutes": the reading's source file in the viewer.
    void AfficheFichierSource();
    // The event panel's warnings by the settings: its filter box shown and checked with
    // CP_Avertissements, its two rest treatments on or off with theirs.
    void AppliqueAvertissements();

    // ---- commands ----
    // "Lecture fichier carte": the card import on the open dialog.
    void BitBtnLectureFichierCarteClick();
    // "Saisie manuelle" ("MV") and "Lecture Lumo 7" ("4A").
    void BitBtnSaisieManuelleClick();
    void BitBtnSaisieAutoClick();
    // "Images disque": the driver's disc-image manager, its images read as "DI" entries.
    void BitBtnImagesDisqueClick();
    void SaisieDepuisImageDisque(TImageDiskData& image);
    // "&Supprimer la source", after the question.
    void BitBtnSupprimerSourceClick();
    // A double click on a reading: a manual or disc entry again, else (edition 2) its shifts.
    void LectureDoubleClic();
    // The readings grid's menu (edition 2, a card file current); nullptr when none is offered.
    std::unique_ptr<QMenu> MenuLecture();
    // "&Décaler la sélection": the shift form with one shift over the readings selection.
    void DecaleSelection();
    // "&Modifier un décalage": the shift form alone.
    void ModifieDecalage();
    // The activity export (debug mode): the activities as a disc table in the working folder.
    void ExporteActivites(const TEventList& activites);

    Ui::OngletActivites& Ui() const { return *ui_; }
    TzemPlage& PlageSource() const { return *plageSource_; }
    TzemPlage& PlageSM() const { return *plageSM_; }
    TzemEventQuery& QuerySource() const { return *querySource_; }
    TzemEventQuery& QuerySM() const { return *querySM_; }
    TzemEventBase& BaseSource() const { return *baseSource_; }
    TzemEventBase& BaseSM() const { return *baseSM_; }

private:
    void CreeGrille();
    void CreePanneaux();
    void CreeGraphiqueSM();
    void LieMessages();
    void AppliqueAlarmes();
    TLecture* LectureCourante() const;
    TzemLecture* LectureMoteur(const TLecture* lecture) const;
    void RafraichitCarte(TzemLecture* moteur, bool recharge);
    void RafraichitSaisie(TzemLecture* moteur);
    void PlaceCommentaires();
    void PlaceSource(bool debut);
    void ImprimeListe(bool evenements);
    void LieCommandes();
    // The disc-count warning before an entry.
    void AlerteNombreDisques();
    void Saisie(const std::string& code, TzemDemandeImageDisque* image, bool option, TDateTime date, TLecture* existante);
    void SupprimeSource(TConducteur& conducteur, TLecture& lecture);
    void MajEtatImagesDisque(TConducteur& conducteur);
    void OuvrePreModify(bool avecSelection);

    TFormConducteur& forme_;
    std::unique_ptr<Ui::OngletActivites> ui_;
    std::unique_ptr<TzemEventBase> baseSource_;
    std::unique_ptr<TzemEventQuery> querySource_;
    std::unique_ptr<TzemPlage> plageSource_;
    std::unique_ptr<TzemEventBase> baseSM_;
    std::unique_ptr<TzemEventQuery> querySM_;
    std::unique_ptr<TzemPlage> plageSM_;
    std::unique_ptr<TzemCalqueEchelleTemps> echelleSM_;
    std::unique_ptr<TzemCalqueEventActivite> activitesSM_;
    std::unique_ptr<IObserver> suiviLecture_;  // of the readings list
    QWidget* page_ = nullptr;  // the page's content, a Qt child freed first by the destructor
    bool identificationVue_ = false;
    bool suppressionEnCours_ = false;
};

}  // namespace karvelon
