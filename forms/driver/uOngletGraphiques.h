#pragma once
// The "Graphiques" page of the driver form: the month, week and day charts coupled through their
// windows and the date navigator, the two activity editors, the comparison graph beside the day
// chart with its settings kept in "BlockGraph_FC", and the validation of activity modifications.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "tacho/model/zemDates.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace karvelon {

class TActiviteJour;
class TActiviteMois;
class TActiviteSemaine;
class TConducteur;
class TCouplageGraphiques;
class TReglagesBlockGraph;
class TControle;
class TFormConducteur;
class TzemBlockGraph;
class TzemEventBase;
class TzemEventQuery;
class TzemModifActivite;
class TzemNGScrollBar;
class TzemParamsBlockGraph;
class TzemPlage;
class TzemSpeedDateTime;

// The dictionary key of the day chart's settings.
inline constexpr const char* kCleBlockGraph = "BlockGraph_FC";

// Asks the comment on the modifications, the earlier ones shown; the comment, none when the
// dialog was not validated.
using TDemandeCommentaire = std::function<std::optional<std::string>(QWidget* owner, const std::string& historique)>;
// Installs the question (an empty one restores the modal "Commentaires sur les modifications").
void SetDemandeCommentaireModifications(TDemandeCommentaire demande);

class TOngletGraphiques {
public:
    // Builds the page's components on the form's sub-pages; the form's query, base and windows
    // outlive them.
    explicit TOngletGraphiques(TFormConducteur& forme);
    ~TOngletGraphiques();
    TOngletGraphiques(const TOngletGraphiques&) = delete;
    TOngletGraphiques& operator=(const TOngletGraphiques&) = delete;

    // ---- the form's calls ----
    // The day chart's settings from "BlockGraph_FC" with the driver's speed marker, applied and
    // stored back (showing, and a driver change once the form is ready).
    void AppliqueParametres();
    // Stores the day chart's settings in "BlockGraph_FC" (closing).
    void EnregistreParametres();
    // After a driver change: the navigator on the display date, the graphs rebuilt and the
    // co-driver graph emptied.
    void ConducteurChange();
    // The visible sub-page's window gets the driver's range, then the views are told.
    void Rafraichit();
    // Moves the window of the visible sub-page one page (sens < 0 back); false without one.
    bool PageFenetre(int vue, int sens);
    // The charts' validation: the comment block, the activities recomputed, then the form's
    // "&Valider".
    void BitBtnValiderGraphClick();

    // ---- the handlers ----
    // The coupling of the three charts, the date button and the zoom window.
    TCouplageGraphiques& Couplage() const { return *couplage_; }
    void ReposClick(bool coche);
    void ListChangeCond2(int index);
    void ListChangeVehi1(int index);
    void EventFired(int type, int valeur);
    // The speed zoom over start..end of the query, shown modally; whatever happens, the control's
    // marker and "BlockGraph_FC" take its reference speed afterwards.
    void ZoomVitesse(TzemEventQuery* query, TDateTime debut, TDateTime fin);
    // The title's complement of a speed zoom: " - " + vehicle + " - " + card.
    std::string ComplementZoom(TzemEventQuery& query, TDateTime debut, TDateTime fin) const;
    // "Modifications": the list of the driver's stored modifications, modally.
    void ListeModifications();

    // ---- components ----
    TActiviteMois& ActiviteMois() const { return *mois_; }
    TActiviteSemaine& ActiviteSemaine() const { return *semaine_; }
    TActiviteJour& ActiviteJour() const { return *jour_; }
    TzemModifActivite& ModifActiviteSemaine() const { return *modifSemaine_; }
    TzemModifActivite& ModifActiviteJour() const { return *modifJour_; }
    TzemParamsBlockGraph& ParamsBlockGraph() const { return *params_; }
    TzemBlockGraph& BlockGraph() const { return *blockGraph_; }
    QCheckBox& CaseRepos() const { return *repos_; }
    QLineEdit& EditDate() const { return *editDate_; }
    TzemSpeedDateTime& Navigateur() const { return *navigateur_; }
    QPushButton& BoutonRedecoupage() const { return *redecoupage_; }
    QPushButton& BoutonModifications() const { return *modifications_; }
    TzemEventBase& BaseConvoyeur() const { return *baseConvoyeur_; }
    TzemEventBase& BaseVehicule() const { return *baseVehicule_; }
    TzemEventBase& BaseVehiculeSlot2() const { return *baseVehiculeSlot2_; }
    TzemEventQuery& QueryVehicule() const { return *queryVehicule_; }
    // The vehicle chosen in the comparison graph (its index in the control), -1 without one.
    int IndexVehicule() const { return indexVehicule_; }

private:
    void CreeMois();
    void CreeSemaine();
    void CreeJour();
    void CreeNavigation();
    void CreeGraphes();
    void LieModifications();
    void PlaceNavigation();
    // The week chart's daily-rest layers and day margins.
    void AfficheRepos(bool coche);
    void BornePlage(TzemPlage& plage);
    TControle* Controle() const;

    TFormConducteur& forme_;
    std::unique_ptr<TzemEventBase> baseConvoyeur_;
    std::unique_ptr<TzemEventBase> baseVehicule_;
    std::unique_ptr<TzemEventBase> baseVehiculeSlot2_;
    std::unique_ptr<TzemEventQuery> queryConvoyeur_;
    std::unique_ptr<TzemEventQuery> queryVehicule_;
    std::unique_ptr<TzemEventQuery> queryVehiculeSlot2_;
    std::unique_ptr<TzemEventQuery> queryBrutes_;
    // Qt children of the sub-pages, freed first by the destructor.
    TActiviteMois* mois_ = nullptr;
    TActiviteSemaine* semaine_ = nullptr;
    TActiviteJour* jour_ = nullptr;
    TzemNGScrollBar* scrollJour_ = nullptr;
    TzemModifActivite* modifSemaine_ = nullptr;
    TzemModifActivite* modifJour_ = nullptr;
    TzemParamsBlockGraph* params_ = nullptr;
    TzemBlockGraph* blockGraph_ = nullptr;
    QCheckBox* repos_ = nullptr;
    QLineEdit* editDate_ = nullptr;
    TzemSpeedDateTime* navigateur_ = nullptr;
    QPushButton* redecoupage_ = nullptr;
    QPushButton* modifications_ = nullptr;
    QWidget* panneauJour_ = nullptr;
    std::unique_ptr<QObject> filtre_;
    std::unique_ptr<TCouplageGraphiques> couplage_;
    std::unique_ptr<TReglagesBlockGraph> reglages_;
    int indexVehicule_ = -1;
};

}  // namespace karvelon
