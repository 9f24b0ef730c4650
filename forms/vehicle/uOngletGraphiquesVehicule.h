#pragma once
// The "Graphiques" page of the vehicle form: the month, week and day charts of the vehicle's slot
// 0 coupled through their windows and the date button, read-only, and the block graph beside the
// day chart with its settings in "BlockGraph_FV": the vehicle, its co-driver slot, its speed (with
// the speed zoom) and a driver of the control.
#include <memory>
#include <string>
#include <vector>

#include "tacho/model/zemDates.h"

class QLineEdit;
class QTabWidget;
class QWidget;

namespace karvelon {

class TActiviteJour;
class TActiviteMois;
class TActiviteSemaine;
class TConducteur;
class TControle;
class TCouplageGraphiques;
class TEvenementsVehicule;
class TFormVehicule;
class TReglagesBlockGraph;
class TVehicule;
class TzemBlockGraph;
class TzemEventQuery;
class TzemModifActivite;
class TzemParamsBlockGraph;
class TzemPlage;
class TzemSpeedDateTime;

// The dictionary key of the block graph's settings.
inline constexpr const char* kCleBlockGraphVehicule = "BlockGraph_FV";

class TOngletGraphiquesVehicule {
public:
    TOngletGraphiquesVehicule(TFormVehicule& forme, QWidget& page, TEvenementsVehicule& sources);
    ~TOngletGraphiquesVehicule();
    TOngletGraphiquesVehicule(const TOngletGraphiquesVehicule&) = delete;
    TOngletGraphiquesVehicule& operator=(const TOngletGraphiquesVehicule&) = delete;

    // ---- the form's calls ----
    // The settings of "BlockGraph_FV" with the speed of the vehicle's last calibration, applied and
    // stored; at showing the speed page's reference line takes the marker too.
    void AppliqueParametres();
    void EnregistreParametres();
    // After a vehicle change: the windows bounded to the slot-0 activities and placed on the
    // display date (derived and stored when the control has none).
    void VehiculeChange(TVehicule* vehicule);
    // The visible sub-page's window and views refreshed.
    void Rafraichit();
    // Page Up (-1) and Page Down (1) on the visible sub-page.
    bool PageFenetre(int sens);
    // The block graph read-only in consultation.
    void SetConsultation(bool consultation);
    // The month chart redrawn (after "&Annuler").
    void Redessine();

    // ---- the block graph's handlers ----
    // The "Conducteur" graph's lines: "Nom Prénom" of each driver that is no company.
    std::vector<std::string> ListeConducteurs() const;
    // The n-th of those drivers attached to the "Conducteur" graph (-1 detaches).
    void ListCond(int index);
    void ZoomVitesse(TzemEventQuery* query, TDateTime debut, TDateTime fin);
    // The title's complement of a speed zoom: " - " + vehicle + " - " + card.
    std::string ComplementZoom(TzemEventQuery& query, TDateTime debut, TDateTime fin) const;

    // ---- components ----
    QTabWidget& SousPages() const { return *pages_; }
    TActiviteMois& ActiviteMois() const { return *mois_; }
    TActiviteSemaine& ActiviteSemaine() const { return *semaine_; }
    TActiviteJour& ActiviteJour() const { return *jour_; }
    TzemParamsBlockGraph& ParamsBlockGraph() const { return *params_; }
    TzemBlockGraph& BlockGraph() const { return *blockGraph_; }
    TzemSpeedDateTime& Navigateur() const { return *navigateur_; }
    QLineEdit& EditDate() const { return *editDate_; }
    TCouplageGraphiques& Couplage() const { return *couplage_; }
    TReglagesBlockGraph& Reglages() const { return *reglages_; }

private:
    void CreeVues();
    void CreeJour(QWidget& onglet);
    void CreeNavigation();
    void CreeGraphes();
    void PlaceNavigation();
    void BornePlage(TzemPlage& plage);
    TControle* Controle() const;

    TFormVehicule& forme_;
    QWidget& page_;
    TEvenementsVehicule& sources_;
    // Qt children of the page, freed first by the destructor.
    QTabWidget* pages_ = nullptr;
    TActiviteMois* mois_ = nullptr;
    TActiviteSemaine* semaine_ = nullptr;
    TActiviteJour* jour_ = nullptr;
    TzemModifActivite* modifSemaine_ = nullptr;
    TzemModifActivite* modifJour_ = nullptr;
    TzemParamsBlockGraph* params_ = nullptr;
    TzemBlockGraph* blockGraph_ = nullptr;
    QWidget* panneauJour_ = nullptr;
    QLineEdit* editDate_ = nullptr;
    TzemSpeedDateTime* navigateur_ = nullptr;
    std::unique_ptr<QObject> filtre_;
    std::unique_ptr<TCouplageGraphiques> couplage_;
    std::unique_ptr<TReglagesBlockGraph> reglages_;
};

}  // namespace karvelon
