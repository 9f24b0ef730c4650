/*
 * Builds the vehicle's chart page, with month, week and day views and a block graph for the zoom,
 * and keeps them on the same dates. The views read shared event queries and ranges held by
 * TEvenementsVehicule, while the month view has a range of its own. On a change of vehicle the
 * ranges are bounded by the slot-0 activities and placed on the control's display day. Later moves
 * by the navigator go through the coupling. The driver graph follows a separate query base, whose
 * reading manager changes with the chosen driver.
 */
#include "forms/vehicle/uOngletGraphiquesVehicule.h"

#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include <algorithm>
#include <cmath>

#include "display/charts/uActiviteJour.h"
#include "display/charts/uActiviteMois.h"
#include "display/charts/uActiviteSemaine.h"
#include "display/charts/zemBlockGraph.h"
#include "display/charts/zemParamsBlockGraph.h"
#include "display/charts/zemScrollBars.h"
#include "display/controls/zemQtSupport.h"
#include "display/controls/zemSpeedDateTimes.h"
#include "display/core/zemLocalizer.h"
#include "display/panels/uZemModifActivite.h"
#include "forms/common/uCouplageGraphiques.h"
#include "forms/common/uFiltreTaille.h"
#include "forms/common/uPanneauJour.h"
#include "forms/common/uReglagesBlockGraph.h"
#include "forms/driver/core/uReglesGraphiques.h"
#include "forms/record/core/uFicheControlable.h"
#include "forms/vehicle/core/uGraphiquesVehicule.h"
#include "forms/vehicle/uEvenementsVehicule.h"
#include "forms/vehicle/uFormVehicule.h"
#include "model/company-control/uControleCourant.h"
#include "model/control/BusinessClassesControle.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLectureManager.h"

namespace karvelon {

namespace {

// The least width of the date edit, in pixels; CreeNavigation widens it when the font needs more
// room.
constexpr int kLargeurDate = 66;

// The whole part of a date is its day and the fraction its time, so 45000.75 becomes 45000.
TDateTime JourDe(TDateTime date) { return std::floor(date); }

// The vehicle's slot-0 events; nullptr before its readings are loaded.
TEventList* Slot0(TVehicule* vehicule) {
    TzemLectureManager* manager = vehicule != nullptr ? ManagerLectures(*vehicule) : nullptr;
    return manager != nullptr ? &manager->GetEventList(0) : nullptr;
}

// The list can hold other kinds of events, so it is searched from its end for the first activity.
// The result is the last one in list order, or nullptr.
const TEventActivite* DerniereActivite(const TEventList& liste) {
    for (int i = liste.GetCount() - 1; i >= 0; --i)
        if (const auto* activite = dynamic_cast<const TEventActivite*>(liste.GetItem(i)))
            return activite;
    return nullptr;
}


}  // namespace

// The order of creation counts: the coupling takes pointers to the views and the navigator, and
// the graphs need the parameters that CreeJour supplies.
TOngletGraphiquesVehicule::TOngletGraphiquesVehicule(TFormVehicule& forme, QWidget& page, TEvenementsVehicule& sources)
    : forme_(forme), page_(page), sources_(sources) {
    auto* layout = MakeChild<QVBoxLayout>(&page_);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = MakeChild<QTabWidget>(&page_);
    pages_->setObjectName("PageControlGraph");
    layout->addWidget(pages_);
    CreeVues();
    CreeNavigation();
    couplage_ = std::make_unique<TCouplageGraphiques>(
        TCouplageGraphiques::TVues{mois_, &sources_.PlageSemaine, &sources_.PlageJour, &sources_.PlageZoom, navigateur_, pages_},
        [this] { return Controle(); }, [this](TzemPlage& plage) { BornePlage(plage); });
    CreeGraphes();
    const TControle* controle = Controle();
    // The remembered sub-page is restored before the signal is connected, so opening the page
    // neither writes the index back nor refreshes the form.
    pages_->setCurrentIndex(SousPageGraphique(controle != nullptr ? controle->GetVisu_OngletActivite() : 0));
    QObject::connect(pages_, &QTabWidget::currentChanged, &forme_, [this](int index) {
        // Qt signals -1 when no page is left; that value must not be stored as the user's choice.
        if (TControle* c = Controle(); c != nullptr && index >= 0)
            c->SetVisu_OngletActivite(index);
        forme_.RafraichitOngletActif(true);
    });
}

TOngletGraphiquesVehicule::~TOngletGraphiquesVehicule() {
    // The coupling holds pointers to the views deleted below, so it goes first.
    couplage_.reset();
    // The filter's callback moves editDate_ and navigateur_, so it must not fire once they are
    // deleted.
    pages_->removeEventFilter(filtre_.get());
    // The views leave the queries and windows before these go; the blocks keep links to the
    // strip's items: the graph goes before the strip.
    delete editDate_;
    delete navigateur_;
    delete mois_;
    delete semaine_;
    delete modifSemaine_;
    delete blockGraph_;
    delete panneauJour_;
}

// Prefers the control that the vehicle belongs to and falls back on the current control. The
// result can still be nullptr, so callers test it.
TControle* TOngletGraphiquesVehicule::Controle() const {
    const TVehicule* vehicule = forme_.GetVehicule();
    return vehicule != nullptr && vehicule->GetrControle() != nullptr ? vehicule->GetrControle() : GetControleCourant();
}

// ---- creation ----

void TOngletGraphiquesVehicule::CreeVues() {
    const IZemLocalizer& vocabulaire = GetZemLocalizer();
    auto* ongletMois = MakeChild<QWidget>(pages_);
    ongletMois->setObjectName("TabSheetMois");
    mois_ = MakeChild<TActiviteMois>(ongletMois);
    mois_->setObjectName("ActiviteMois1");
    MakeChild<QVBoxLayout>(ongletMois)->addWidget(mois_);
    mois_->SetZemLocalizer(&vocabulaire);
    mois_->SetzemEventQuery(&sources_.Query);
    pages_->addTab(ongletMois, QStringLiteral("Mois"));

    auto* ongletSemaine = MakeChild<QWidget>(pages_);
    ongletSemaine->setObjectName("TabSheetSemaine");
    auto* layout = MakeChild<QVBoxLayout>(ongletSemaine);
    semaine_ = MakeChild<TActiviteSemaine>(ongletSemaine);
    semaine_->setObjectName("GraphiqueSemaine");
    semaine_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    semaine_->SetzemPlage(&sources_.PlageSemaine);
    semaine_->SetzemEventQuery(&sources_.Query);
    semaine_->SetReadOnly(true);
    layout->addWidget(semaine_, 1);
    modifSemaine_ = MakeChild<TzemModifActivite>(ongletSemaine);
    modifSemaine_->setObjectName("ModifActiviteSemaine");
    layout->addWidget(modifSemaine_);
    pages_->addTab(ongletSemaine, QStringLiteral("Semaine"));

    auto* ongletJour = MakeChild<QWidget>(pages_);
    ongletJour->setObjectName("TabSheetJour");
    CreeJour(*ongletJour);
    pages_->addTab(ongletJour, QStringLiteral("Jour"));

    // modifJour_ exists only once CreeJour has run, which is why both editors get their common
    // settings here, after all the pages.
    for (TzemModifActivite* editeur : {modifSemaine_, modifJour_}) {
        editeur->SetTypeProprietaire(tpVehicule);
        editeur->SetAffichageEstimationKilometrage(false);
        editeur->SetzemEventQuery(&sources_.Query);
        editeur->SetReadOnly(true);
    }
    modifSemaine_->SetzemPlage(&sources_.PlageSemaine);
    modifJour_->SetzemPlage(&sources_.PlageJour);
}

// The day page's widgets are made by CreePanneauJour, and the members only keep its pointers. The
// day chart also reads the second crew member's query, next to the main one.
void TOngletGraphiquesVehicule::CreeJour(QWidget& onglet) {
    const TPanneauJour panneau = CreePanneauJour(onglet, "PanelJour", "ActiviteJour1", sources_.PlageJour, sources_.Query);
    panneauJour_ = panneau.Panneau;
    params_ = panneau.Params;
    jour_ = panneau.Jour;
    blockGraph_ = panneau.BlockGraph;
    modifJour_ = panneau.Modif;
    jour_->SetzemEventQueryConvoyeur(&sources_.QueryConvoyeur);
    jour_->SetTypeProprietaire(tpVehicule);
    jour_->SetReadOnly(true);
    // The mouse over the day chart centres the block graph's window.
    jour_->OnMouseMove = [this](TzemCalqueEvent&, TDateTime date) { sources_.PlageZoom.SetPositionAffecteeCentre(date); };
}

void TOngletGraphiquesVehicule::CreeNavigation() {
    editDate_ = MakeChild<QLineEdit>(pages_);
    editDate_->setObjectName("MaskEditDateNavigation");
    // The sample text has the same length as the mask, so a full date fits whatever the font.
    editDate_->setFixedWidth(std::max(kLargeurDate, LargeurPourTexte(*editDate_, QStringLiteral("00/00/0000"))));
    editDate_->setReadOnly(true);
    editDate_->setInputMask(QStringLiteral("99/99/9999;_"));
    navigateur_ = MakeChild<TzemSpeedDateTime>(pages_);
    navigateur_->setObjectName("zemSpeedDateTimeNavigation");
    navigateur_->SetEditControl(editDate_);
    // The coupling does not exist yet at this point of the construction; the lambda looks it up
    // when a date arrives.
    QObject::connect(navigateur_, &TzemSpeedDateTime::DateChange, &forme_, [this](double date) { couplage_->DateChange(date); });
    filtre_ = std::make_unique<TFiltreTaille>([this] { PlaceNavigation(); });
    pages_->installEventFilter(filtre_.get());
    // Gives the first position; after that the filter calls for it again.
    PlaceNavigation();
}

// The two widgets lie over the tabs without a layout, at the right edge. With pages 800 wide, a
// navigator of 60 and an edit of 80, the navigator goes to 800 - 60 - 2 = 738 and the edit to 738
// - 30 - 80 = 628. They are raised so that the tabs do not cover them.
void TOngletGraphiquesVehicule::PlaceNavigation() {
    navigateur_->move(pages_->width() - navigateur_->width() - 2, 1);
    editDate_->move(navigateur_->x() - 30 - editDate_->width(), 1);
    editDate_->raise();
    navigateur_->raise();
}

void TOngletGraphiquesVehicule::CreeGraphes() {
    TzemParamsGraphs& graphes = params_->zemParamsGraphsVehicule;
    AjouteGraphe(graphes, sources_.Query, tgVehi1, "Zoom", "Vehicule");
    AjouteGraphe(graphes, sources_.QueryConvoyeur, tgVehi2, "Convoyeur", "Convoyeur");
    TzemParamsGraph& vitesse = AjouteGraphe(graphes, sources_.Query, tgVitesse, "Vitesse", "Vitesse", "TzemParamsGraphPanelVitesse");
    vitesse.SetCaptionAnnexe("Repere");
    vitesse.OnZoomSpeed = [this](TzemEventQuery* query, TzemPlage*, TDateTime debut, TDateTime fin) { ZoomVitesse(query, debut, fin); };
    TzemParamsGraph& conducteur = AjouteGraphe(graphes, sources_.QueryConducteur, tgCond1, "Conducteur", "Conducteur");
    // The driver graph offers a list filled through OnNeedList, and a choice comes back to
    // ListCond as an index into that same list.
    conducteur.SelectionListe = true;
    conducteur.OnListChange = [this](int index) { ListCond(index); };
    // Created once the graphs are added to the parameters, and before OnEventFired, which hands it
    // the events.
    reglages_ = std::make_unique<TReglagesBlockGraph>(*params_, kCleBlockGraphVehicule, [this] { return Controle(); });
    params_->SetZemBlockGraph(blockGraph_);
    params_->SetzemPlage(&sources_.PlageZoom);
    // Other graph types leave the list as they received it.
    params_->OnNeedList = [this](TTypeGraph type, std::vector<std::string>& liste) {
        if (type == tgCond1)
            liste = ListeConducteurs();
    };
    params_->OnEventFired = [this](TzemParamsBlockGraph&, int type, int valeur) { reglages_->EventFired(type, valeur); };
    params_->SetTypeProprietaire(tpVehicule);
}

// ---- the form's calls ----

void TOngletGraphiquesVehicule::AppliqueParametres() {
    // Before the readings are loaded no calibration speed can be given, and the settings are
    // applied without one.
    const TEventList* slot0 = Slot0(forme_.GetVehicule());
    reglages_->Applique(slot0 != nullptr ? VitesseDernierEtalonnage(*slot0) : std::nullopt);
}

void TOngletGraphiquesVehicule::EnregistreParametres() { reglages_->Enregistre(); }

// Limits a range to whole days around the activities. The end takes one more day so that the last
// one is covered: activities from 45000.3 to 45010.6 give 45000 and 45011. Without any activity
// the former limits stay.
void TOngletGraphiquesVehicule::BornePlage(TzemPlage& plage) {
    const TEventList* slot0 = Slot0(forme_.GetVehicule());
    if (slot0 == nullptr || DerniereActivite(*slot0) == nullptr)
        return;
    plage.SetPositionMinMax(static_cast<int>(JourDe(slot0->GetActivityStartDate())),
                            static_cast<int>(JourDe(slot0->GetActivityEndDate())) + 1);
}

void TOngletGraphiquesVehicule::VehiculeChange(TVehicule* vehicule) {
    TControle* controle = Controle();
    const TEventList* slot0 = Slot0(vehicule);
    if (controle == nullptr || slot0 == nullptr)
        return;
    // 0 means that no display date has been chosen yet. Only then is one derived from the last
    // activity, so a day already chosen in this control is kept from one vehicle to the next.
    if (controle->GetVisu_DateAffichage() == 0)
        if (const TEventActivite* derniere = DerniereActivite(*slot0)) {
            const TDateAffichage date = DateAffichageVehicule(derniere->GetstartDateLocal(), derniere->GetendDateLocal());
            if (date.Stockee)
                controle->SetVisu_DateAffichage(date.Date);
        }
    // The limits come before the positions, so that the day is placed within the new vehicle's
    // period.
    for (TzemPlage* plage : {&mois_->Plage(), &sources_.PlageSemaine, &sources_.PlageJour})
        BornePlage(*plage);
    const TDateTime jour = JourDe(controle->GetVisu_DateAffichage());
    if (jour == 0)
        return;
    for (TzemPlage* plage : {&mois_->Plage(), &sources_.PlageSemaine, &sources_.PlageJour})
        plage->SetPositionAffectee(jour);
    sources_.PlageZoom.SetPositionAffecteeCentre(jour);
    navigateur_->SetDate(jour);
    // The driver graph is emptied until a driver is chosen again.
    sources_.BaseConducteur.SetlectureManager(nullptr);
}

// Only the range of the sub-page on show is bounded again; the views are then told to read their
// events anew.
void TOngletGraphiquesVehicule::Rafraichit() {
    switch (pages_->currentIndex()) {
        case spMois:
            BornePlage(mois_->Plage());
            break;
        case spSemaine:
            BornePlage(sources_.PlageSemaine);
            break;
        case spJour:
            BornePlage(sources_.PlageJour);
            break;
        default:
            break;
    }
    sources_.Query.NotifyViews(nullptr);
}

// The coupling counts the sub-pages from 1 and the tab widget from 0, so the first one is passed
// as 1.
bool TOngletGraphiquesVehicule::PageFenetre(int sens) { return couplage_->PageFenetre(pages_->currentIndex() + 1, sens); }

// Only the block graph follows the mode: the day and week charts and their editors were made
// read-only at creation and stay so.
void TOngletGraphiquesVehicule::SetConsultation(bool consultation) { blockGraph_->SetReadOnly(consultation); }

void TOngletGraphiquesVehicule::Redessine() { mois_->update(); }

// ---- block graph ----

std::vector<std::string> TOngletGraphiquesVehicule::ListeConducteurs() const {
    // Companies are left out. ListCond counts the drivers by the same rule and in the same order,
    // so a change here must be made there too.
    std::vector<std::string> lignes;
    if (const TControle* controle = Controle())
        for (const TConducteur* conducteur : const_cast<TControle*>(controle)->GetrConducteur())
            if (!conducteur->GetisEntreprise())
                lignes.push_back(conducteur->GetNom() + " " + conducteur->GetPrenom());
    return lignes;
}

void TOngletGraphiquesVehicule::ListCond(int index) {
    TControle* controle = Controle();
    // A negative index means that no driver is chosen, and the graph is emptied.
    if (index < 0) {
        sources_.BaseConducteur.SetlectureManager(nullptr);
    } else if (controle != nullptr) {
        int rang = 0;
        for (TConducteur* conducteur : controle->GetrConducteur()) {
            // The rank grows only for real drivers, since a company ends the test before rang++.
            // With a company, then A, then B, index 1 passes over the company, counts A as 0 and
            // stops at B.
            if (conducteur->GetisEntreprise() || rang++ != index)
                continue;
            // The driver's readings are filled before their manager is asked for, so that the
            // graph has events to show.
            RemplitLectures(*conducteur);
            sources_.BaseConducteur.SetlectureManager(ManagerLectures(*conducteur));
            break;
        }
    }
    params_->RefreshGraphes();
}

// Makes the end of the zoom's title from the vehicle's identifier and the cards found between the
// two dates, each card given by its label and full identifier. Without a vehicle its part stays
// empty but the dashes remain.
std::string TOngletGraphiquesVehicule::ComplementZoom(TzemEventQuery& query, TDateTime debut, TDateTime fin) const {
    const TVehicule* vehicule = forme_.GetVehicule();
    const std::string carte = TexteCarteZoom(query, debut, fin, [](const TID1BConducteur& identite) {
        return identite.GetLibelle() + " (" + identite.GetIdentifiantComplet() + ")";
    });
    return " - " + (vehicule != nullptr ? vehicule->GetIdentifiantTXT() : std::string()) + " - " + carte;
}

// A missing query is still passed on, with an empty title complement, because ComplementZoom needs
// a real one.
void TOngletGraphiquesVehicule::ZoomVitesse(TzemEventQuery* query, TDateTime debut, TDateTime fin) {
    reglages_->ZoomVitesse(&forme_, query, query != nullptr ? ComplementZoom(*query, debut, fin) : std::string(), debut, fin);
}

}  // namespace karvelon
