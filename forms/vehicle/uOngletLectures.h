#pragma once
// The "Activités" page of the vehicle form: the vehicle's readings in their grid, the selected
// reading in the panel of six pages (identification, characteristics, the two lists with their
// small charts, the detected anomalies and the detail of the activities), the vehicle-unit import,
// the removal of a source, the raw data, the list prints and the manual infringement of an event
// row.
#include <memory>

#include "display/core/zemListHandle.h"

class QAction;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace karvelon {

class TActiviteSemaine;
class TEvenementsVehicule;
class TGraphiqueEvenements;
class TFormVehicule;
class TLecture;
class TSuiviListeCourante;
class TzemBoldSortingGrid;
class TzemIdentCaract1B;
class TzemLecture;
class TzemListes1B;
class TzemListesAnomaliesDetectees;
class TzemSelectionActiviteEvent;

class TOngletLecturesVehicule {
public:
    TOngletLecturesVehicule(TFormVehicule& forme, TEvenementsVehicule& evenements);
    ~TOngletLecturesVehicule();
    TOngletLecturesVehicule(const TOngletLecturesVehicule&) = delete;
    TOngletLecturesVehicule& operator=(const TOngletLecturesVehicule&) = delete;

    // The page's refresh: the panel only with a reading, the reading in the five panels and the
    // detail, both lists refreshed, "Anomalies détectées" in front when it found some.
    void Rafraichit();
    // The print actions as the rights show the print buttons.
    void AppliqueDroits();
    // Ctrl+H and Ctrl+O: the print button of the visible list; true when pressed.
    bool Raccourci(int key, bool ctrl, bool alt, bool shift);

    // ---- the commands ----
    // "Lire un fichier VU": the import from the download-key folder as "TF".
    void LireFichierVU();
    // "Supprimer la source": after the question, the reading out of the vehicle, into the removed
    // list, its engine reading freed and the readings merged again.
    void SupprimeSource();
    // Message 1198: the current row of the events list as a manual infringement of a driver.
    void InfractionDepuisEvenement();
    // Message 1699 and the pop-up entry: the selected reading's source file in the viewer.
    void AfficheDonneesBrutes();
    // Message 1199: the row's period in the chart under the list (1 events, 2 information).
    void LigneTouchee(int liste);
    void ImprimeEvenements();
    void ImprimeListe();
    // "Slot conducteur" (0) or "Slot convoyeur" (1) in the week view.
    void ChoisitSlot(int slot);
    // A double click on a detail date: the week view on that day.
    void PlaceSurDate(bool fin);

    // ---- components ----
    TModelListHandle& Lectures() { return lectures_; }
    // The control's drivers by name, handed to the manual infringement.
    TModelListHandle& Conducteurs() { return conducteurs_; }
    TLecture* LectureCourante() const;
    // The engine reading paired with the selected one; nullptr.
    TzemLecture* LectureMoteur() const;
    TzemBoldSortingGrid& Grille() const { return *grille_; }
    QWidget& Panneau() const { return *panneau_; }
    QTabWidget& PagesLecture() const { return *pages_; }
    TzemIdentCaract1B& Identification() const { return *identification_; }
    TzemIdentCaract1B& Caracteristiques() const { return *caracteristiques_; }
    TzemListes1B& Evenements() const { return *listeEvenements_; }
    TzemListes1B& Listes() const { return *listes_; }
    TzemListesAnomaliesDetectees& Anomalies() const { return *anomalies_; }
    TActiviteSemaine& Semaine() const { return *semaine_; }
    QLineEdit& EditDebut() const { return *debut_; }
    QLineEdit& EditFin() const { return *fin_; }
    QLineEdit& EditJours() const { return *jours_; }
    QRadioButton& SlotConducteur() const { return *slotConducteur_; }
    QRadioButton& SlotConvoyeur() const { return *slotConvoyeur_; }
    QAction& ActionDonneesBrutes() const { return *donneesBrutes_; }
    // The small charts under the events list (1) and the information list (2).
    TGraphiqueEvenements& GraphiqueListe(int liste) const { return liste == 1 ? *graphiqueEvenements_ : *graphiqueListes_; }

private:
    void CreeGrille(QWidget& hote);
    void CreePanneau(QWidget& hote);
    QWidget& CreeDetail();
    QWidget& AvecGraphique(QWidget& liste, TGraphiqueEvenements*& graphique, const char* nom);
    void LieSignaux();
    void AfficheDetail(const TLecture& lecture);
    void VideLecture();
    void Imprime(bool evenements);

    TFormVehicule& forme_;
    TEvenementsVehicule& sources_;
    TModelListHandle lectures_;
    TModelListHandle conducteurs_;
    std::unique_ptr<TSuiviListeCourante> suiviLecture_;
    // Qt children of the page.
    TzemBoldSortingGrid* grille_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* donneesBrutes_ = nullptr;
    QWidget* panneau_ = nullptr;
    QTabWidget* pages_ = nullptr;
    TzemIdentCaract1B* identification_ = nullptr;
    TzemIdentCaract1B* caracteristiques_ = nullptr;
    TzemListes1B* listeEvenements_ = nullptr;
    TzemListes1B* listes_ = nullptr;
    TzemListesAnomaliesDetectees* anomalies_ = nullptr;
    TGraphiqueEvenements* graphiqueEvenements_ = nullptr;
    TGraphiqueEvenements* graphiqueListes_ = nullptr;
    TActiviteSemaine* semaine_ = nullptr;
    QLineEdit* debut_ = nullptr;
    QLineEdit* fin_ = nullptr;
    QLineEdit* jours_ = nullptr;
    QRadioButton* slotConducteur_ = nullptr;
    QRadioButton* slotConvoyeur_ = nullptr;
    std::unique_ptr<QObject> filtre_;
    // The small charts' selections, made on first use.
    std::unique_ptr<TzemSelectionActiviteEvent> selectionEvenements_;
    std::unique_ptr<TzemSelectionActiviteEvent> selectionListes_;
};

}  // namespace karvelon
