/*
 * Fills the chart sub-pages of the driver form and links them together. The form's main query
 * feeds the month, week and day charts and both activity editors, while private queries feed the
 * comparison graphs from bases that receive their readings when a co-driver or a vehicle is picked
 * from a list. The zoom window joins the two sides: the mouse over the day chart moves it, and the
 * comparison graphs are drawn over it. Edits pass through callbacks to the current driver's link,
 * and validation then recomputes the activities before handing over to the form. The creation
 * steps use each other's widgets, so their order in the constructor matters.
 */
#include "forms/driver/uOngletGraphiques.h"

#include "ui_uFormConducteur.h"

#include <QtCore/QDateTime>
#include <QtCore/QEvent>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>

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
#include "display/charts/zemCalques.h"
#include "forms/common/uCouplageGraphiques.h"
#include "forms/common/uFiltreTaille.h"
#include "forms/common/uPanneauJour.h"
#include "forms/common/uFormZoomVitesse.h"
#include "forms/common/uReglagesBlockGraph.h"
#include "forms/driver/core/uReglesGraphiques.h"
#include "forms/driver/uFormModifActiviteList.h"
#include "forms/driver/uFormConducteur.h"
#include "forms/record/core/uFicheControlable.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uPosteSession.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uMarqueurVitesse.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFormCommentModifications.h"
#include "tacho/model/zemEventContext.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventQuerys.h"

namespace karvelon {

namespace {

constexpr int kMargeReposCoche = 25;
constexpr int kMargeRepos = 9;
constexpr int kEcartParametres = 95;
constexpr int kLargeurDate = 66;
constexpr int kCouleurDate = 12961221;

// Held in a function-local static, built on the first call, so it exists whichever source file
// installs or reads the question first.
TDemandeCommentaire& DemandeCommentaire() {
    static TDemandeCommentaire demande;
    return demande;
}

// A refused dialog gives no value, which stays distinct from an accepted empty comment. The dialog
// lives on the stack, so its text is taken before it goes.
std::optional<std::string> DemandeParDialogue(QWidget* owner, const std::string& historique) {
    TFormCommentModifications dialogue(owner);
    dialogue.SetHistorique(historique);
    if (dialogue.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogue.Commentaire();
}

// Dates count in days, with the time as the fraction: 45000.75 (18:00) becomes 45000.
TDateTime JourDe(TDateTime date) { return std::floor(date); }

// Empty when there is no main window, so an edit can still be recorded, without a user.
std::string UtilisateurSET() {
    const IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    return fenetre != nullptr ? fenetre->Utilisateur().Infos : std::string();
}

// Null both without a driver and when the driver's link is of another kind. The callers test the
// result and then do nothing, so such an edit is dropped without a message.
TLinkZemBold* LienDe(TConducteur* conducteur) {
    return conducteur != nullptr ? dynamic_cast<TLinkZemBold*>(&conducteur->GetLink()) : nullptr;
}



}  // namespace

// An empty function is accepted: it tests false at validation, which then falls back on the
// dialog.
void SetDemandeCommentaireModifications(TDemandeCommentaire demande) { DemandeCommentaire() = std::move(demande); }

TOngletGraphiques::TOngletGraphiques(TFormConducteur& forme)
    : forme_(forme),
      baseConvoyeur_(std::make_unique<TzemEventBase>()),
      baseVehicule_(std::make_unique<TzemEventBase>()),
      baseVehiculeSlot2_(std::make_unique<TzemEventBase>()),
      queryConvoyeur_(std::make_unique<TzemEventQuery>()),
      queryVehicule_(std::make_unique<TzemEventQuery>()),
      queryVehiculeSlot2_(std::make_unique<TzemEventQuery>()),
      queryBrutes_(std::make_unique<TzemEventQuery>()) {
    // Both vehicle bases later receive the same reading manager; this index is what sets the
    // second one apart.
    baseVehiculeSlot2_->IndexEventsSelected = 1;
    queryConvoyeur_->SetzemEventBase(baseConvoyeur_.get());
    queryVehicule_->SetzemEventBase(baseVehicule_.get());
    queryVehiculeSlot2_->SetzemEventBase(baseVehiculeSlot2_.get());
    // This base belongs to the form, unlike the three others, which are members here.
    queryBrutes_->SetzemEventBase(forme_.eventBaseBrutes_.get());
    const IZemLocalizer& vocabulaire = GetZemLocalizer();
    forme_.PlageSemaine().zemLocalizer = &vocabulaire;
    forme_.PlageJour().zemLocalizer = &vocabulaire;

    // The week page comes before the day page, which also configures the week editor. Navigation
    // needs the day panel and its settings strip, already created by then.
    CreeMois();
    CreeSemaine();
    CreeJour();
    CreeNavigation();
    // Built once the month chart and the navigator exist, since their pointers are copied into it.
    // Until this line couplage_ is null while the navigator's handler already uses it, so no
    // earlier step may cause a date change.
    couplage_ = std::make_unique<TCouplageGraphiques>(
        TCouplageGraphiques::TVues{mois_, &forme_.PlageSemaine(), &forme_.PlageJour(), &forme_.PlageZoom(), navigateur_,
                                   &forme_.PageControlGraphiques()},
        [this] { return Controle(); }, [this](TzemPlage& plage) { BornePlage(plage); });
    CreeGraphes();
    LieModifications();
    QTabWidget& pages = forme_.PageControlGraphiques();
    // Qt sends -1 when no page is current; that index is not stored in the control, but the
    // refresh runs all the same.
    QObject::connect(&pages, &QTabWidget::currentChanged, &forme_, [this](int index) {
        if (TControle* controle = Controle(); controle != nullptr && index >= 0)
            controle->SetVisu_OngletActivite(index);
        forme_.RafraichitOngletActif(true);
    });
    forme_.EnregistreRafraichissement(*forme_.ui_->TabSheetGroha, [this](bool) { Rafraichit(); });
}

TOngletGraphiques::~TOngletGraphiques() {
    // These callbacks capture this object, and the form's query lives longer: left in place, a
    // later edit through it would reach freed memory.
    forme_.EventQuery().OnAddModifString = nullptr;
    forme_.EventQuery().OnAddModifBoolean = nullptr;
    forme_.EventQuery().OnAddModifInteger = nullptr;
    forme_.EventQuery().OnAddModifDateTime = nullptr;
    // The coupling holds pointers to the month chart and the navigator, so it goes before either
    // is deleted.
    couplage_.reset();
    // The views leave the queries, bases and windows before these go.
    QWidget* pages = &forme_.PageControlGraphiques();
    // The filter's action moves the navigation widgets, so it must not run on a resize of the
    // pages once they are deleted.
    pages->removeEventFilter(filtre_.get());
    // Deleting a Qt child takes it out of its parent's list, so the parent will not free it a
    // second time.
    delete editDate_;
    delete navigateur_;
    delete redecoupage_;
    delete modifications_;
    delete mois_;
    delete semaine_;
    delete modifSemaine_;
    // The blocks keep links to the strip's items: the graph goes before the strip.
    delete blockGraph_;
    delete panneauJour_;
    // The queries are unlinked while all the bases are still alive. The base behind queryBrutes_
    // stays with the form after this object is gone.
    for (TzemEventQuery* query : {queryConvoyeur_.get(), queryVehicule_.get(), queryVehiculeSlot2_.get(), queryBrutes_.get()})
        query->SetzemEventBase(nullptr);
}

TControle* TOngletGraphiques::Controle() const { return forme_.Controle(); }

// ---- creation ----

void TOngletGraphiques::CreeMois() {
    QWidget& onglet = *forme_.ui_->TabSheetMois;
    auto* layout = MakeChild<QVBoxLayout>(&onglet);
    mois_ = MakeChild<TActiviteMois>(&onglet);
    mois_->setObjectName("ActiviteMois1");
    layout->addWidget(mois_);
    mois_->SetZemLocalizer(&GetZemLocalizer());
    // The month chart is given no window: it has its own, reached through Plage(), whereas the
    // week and day charts use those of the form.
    mois_->SetzemEventQuery(&forme_.EventQuery());
}

void TOngletGraphiques::CreeSemaine() {
    QWidget& onglet = *forme_.ui_->TabSheetSemaine;
    auto* layout = MakeChild<QVBoxLayout>(&onglet);
    semaine_ = MakeChild<TActiviteSemaine>(&onglet);
    semaine_->setObjectName("GraphiqueSemaine");
    semaine_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    semaine_->SetzemPlage(&forme_.PlageSemaine());
    semaine_->SetzemEventQuery(&forme_.EventQuery());
    // The stretch of 1 gives the spare height to the chart; the box row and the editor keep their
    // own.
    layout->addWidget(semaine_, 1);
    auto* cases = AddChildLayout<QHBoxLayout>(*layout);
    repos_ = MakeChild<QCheckBox>(QString::fromUtf8("Repos sur 24 heures"), &onglet);
    repos_->setObjectName("CheckBoxRepos24H");
    cases->addWidget(repos_);
    auto* infraction = MakeChild<QCheckBox>(QString::fromUtf8("Infraction"), &onglet);
    infraction->setObjectName("CheckBoxInfraction");
    infraction->hide();
    cases->addWidget(infraction);
    cases->addStretch(1);
    modifSemaine_ = MakeChild<TzemModifActivite>(&onglet);
    modifSemaine_->setObjectName("ModifActiviteSemaine");
    layout->addWidget(modifSemaine_);
    // The toggled signal also fires when code changes the box, not just on a click, so restoring a
    // stored choice passes through ReposClick too.
    QObject::connect(repos_, &QCheckBox::toggled, &forme_, [this](bool coche) { ReposClick(coche); });
    // The driver's stored choice is left alone: the page change sets the box from it.
    AfficheRepos(false);
}

// The shared builder returns the panel's parts, and the members keep plain pointers to them. The
// week editor is finished here as well, so CreeSemaine must have run.
void TOngletGraphiques::CreeJour() {
    const TPanneauJour panneau =
        CreePanneauJour(*forme_.ui_->TabSheetJour, "ZemPanel641", "GraphiqueJour", forme_.PlageJour(), forme_.EventQuery());
    panneauJour_ = panneau.Panneau;
    params_ = panneau.Params;
    jour_ = panneau.Jour;
    jour_->SetTypeProprietaire(tpConducteur);
    scrollJour_ = panneau.Defilement;
    blockGraph_ = panneau.BlockGraph;
    modifJour_ = panneau.Modif;
    QBoxLayout* bas = panneau.Bas;
    // The charts' own commands, hidden: the tab-strip buttons stand for them.
    const std::pair<const char*, const char*> commandes[] = {
        {"BitBtnModifierGraphique", "&Modifier"}, {"BitBtnValiderGraphique", "Valider"}, {"BitBtnAnnulerGraphique", "Annuler"}};
    for (const auto& [nom, texte] : commandes) {
        auto* bouton = MakeChild<QPushButton>(QString::fromUtf8(texte), panneauJour_);
        // The findChild lookups below rely on these names. With a name changed on one side only,
        // the lookup gives null and the button stays unconnected.
        bouton->setObjectName(nom);
        bouton->hide();
        bas->addWidget(bouton);
    }
    QObject::connect(panneauJour_->findChild<QPushButton*>("BitBtnModifierGraphique"), &QPushButton::clicked, &forme_,
                     [this] { forme_.BitBtnModifierClick(); });
    // Validation goes through this class first, for the comment and the recomputation; the other
    // two commands go straight to the form.
    QObject::connect(panneauJour_->findChild<QPushButton*>("BitBtnValiderGraphique"), &QPushButton::clicked, &forme_,
                     [this] { BitBtnValiderGraphClick(); });
    QObject::connect(panneauJour_->findChild<QPushButton*>("BitBtnAnnulerGraphique"), &QPushButton::clicked, &forme_,
                     [this] { forme_.BitBtnAnnulerClick(); });

    // Both editors write through the form's main query, the one whose callbacks LieModifications
    // sets.
    for (TzemModifActivite* editeur : {modifSemaine_, modifJour_}) {
        editeur->SetTypeProprietaire(tpConducteur);
        editeur->SetAffichageEstimationKilometrage(false);
        editeur->SetzemEventQuery(&forme_.EventQuery());
    }
    modifSemaine_->SetzemPlage(&forme_.PlageSemaine());
    modifJour_->SetzemPlage(&forme_.PlageJour());
    // The zoom window follows the mouse over the day chart, except during a modification, when it
    // must stay where it is.
    jour_->OnMouseMove = [this](TzemCalqueEvent&, TDateTime date) {
        if (!forme_.EventQuery().IsModifying())
            forme_.PlageZoom().SetPositionAffecteeCentre(date);
    };
}

void TOngletGraphiques::CreeNavigation() {
    QTabWidget& pages = forme_.PageControlGraphiques();
    editDate_ = MakeChild<QLineEdit>(&pages);
    editDate_->setObjectName("MaskEditDateNavigation");
    // The larger of the fixed width and the measured one: a text needing 80 pixels gives 80, one
    // needing 50 gives 66.
    editDate_->setFixedWidth(std::max(kLargeurDate, LargeurPourTexte(*editDate_, QStringLiteral("00/00/0000"))));
    editDate_->setReadOnly(true);
    if (GetModeApplication() != 1)
        editDate_->setInputMask(QStringLiteral("99/99/9999;_"));
    // The palette is copied, changed and set back, because the widget gives access to its own as
    // read-only.
    QPalette couleurs = editDate_->palette();
    couleurs.setColor(QPalette::Base, ToQColor(kCouleurDate));
    editDate_->setPalette(couleurs);
    navigateur_ = MakeChild<TzemSpeedDateTime>(&pages);
    navigateur_->setObjectName("zemSpeedDateTimeNavigation");
    navigateur_->SetEditControl(editDate_);
    QObject::connect(navigateur_, &TzemSpeedDateTime::DateChange, &forme_, [this](double date) { couplage_->DateChange(date); });
    redecoupage_ = MakeChild<QPushButton>(&pages);
    redecoupage_->setObjectName("BitBtnRedecoupage");
    redecoupage_->setIcon(redecoupage_->style()->standardIcon(QStyle::SP_BrowserReload));  // the recut glyph
    redecoupage_->resize(102, 22);
    QObject::connect(redecoupage_, &QPushButton::clicked, &forme_, [this] { forme_.RecalculeDecoupage(); });
    modifications_ = MakeChild<QPushButton>(&pages);
    modifications_->setObjectName("BitBtnListeModifications");
    modifications_->setText(QStringLiteral("Modifications"));
    modifications_->resize(102, 22);
    // Hidden or not, the button is still positioned by PlaceNavigation.
    modifications_->setVisible(ConfigPays().CP_ModificationsList);
    QObject::connect(modifications_, &QPushButton::clicked, &forme_, [this] { ListeModifications(); });
    // One filter watches two widgets: the buttons depend on the width of the pages, the settings
    // strip on that of the day panel.
    filtre_ = std::make_unique<TFiltreTaille>([this] { PlaceNavigation(); });
    pages.installEventFilter(filtre_.get());
    panneauJour_->installEventFilter(filtre_.get());
    // A first placement, without waiting for a resize event.
    PlaceNavigation();
}

// These widgets are in no layout; they are placed by hand from the right edge of the page control.
// The date field is placed from the navigator and the modifications button from the recut button,
// so the order of the moves counts.
void TOngletGraphiques::PlaceNavigation() {
    const int largeur = forme_.PageControlGraphiques().width();
    navigateur_->move(largeur - navigateur_->width() - 2, 1);
    editDate_->move(navigateur_->x() - 30 - editDate_->width(), 1);
    // With pages 1000 wide, the recut button starts at 782 and the modifications button, 102 wide,
    // at 782 - 102 - 4 = 676.
    redecoupage_->move(largeur - 218, 0);
    modifications_->move(redecoupage_->x() - modifications_->width() - 4, 0);
    // They share their parent with the tab bar and the page area, which could otherwise cover
    // them.
    for (QWidget* widget : {static_cast<QWidget*>(editDate_), static_cast<QWidget*>(navigateur_),
                            static_cast<QWidget*>(redecoupage_), static_cast<QWidget*>(modifications_)})
        widget->raise();
    // A panel narrower than the gap would give a negative width: 60 - 95 is held at 0, while 800
    // gives 705.
    params_->setFixedWidth(std::max(0, panneauJour_->width() - kEcartParametres));
}

void TOngletGraphiques::CreeGraphes() {
    TzemParamsGraphs& graphes = params_->zemParamsGraphsConducteur;
    TzemEventQuery& principale = forme_.EventQuery();
    // Two graphs have the type tgCond1, this one and the raw data one; their queries tell them
    // apart.
    AjouteGraphe(graphes, principale, tgCond1, "Zoom", "Conducteur");
    TzemParamsGraph& convoyeur = AjouteGraphe(graphes, *queryConvoyeur_, tgCond2, "2nd Cond.", "Convoyeur");
    convoyeur.SelectionListe = true;
    // The index received is a position in the list filled by OnNeedList, which is why both sides
    // must walk the same collection.
    convoyeur.OnListChange = [this](int index) { ListChangeCond2(index); };
    TzemParamsGraph& vehicule = AjouteGraphe(graphes, *queryVehicule_, tgVehi1, "UEV Pos.1", "Vehicule slot 1");
    vehicule.SelectionListe = true;
    vehicule.OnListChange = [this](int index) { ListChangeVehi1(index); };
    // No list of its own: the vehicle chosen for slot 1 fills this graph too.
    AjouteGraphe(graphes, *queryVehiculeSlot2_, tgVehi2, "UEV Pos.2", "Vehicule slot 2");
    // Shares the query of slot 1, so the speed curve changes together with that vehicle.
    AjouteGraphe(graphes, *queryVehicule_, tgVitesse, "Vitesse", "Vitesse", "TzemParamsGraphPanelVitesse").OnZoomSpeed =
        [this](TzemEventQuery* query, TzemPlage*, TDateTime debut, TDateTime fin) { ZoomVitesse(query, debut, fin); };
    AjouteGraphe(graphes, *queryBrutes_, tgCond1, "Brutes", "Donnees brutes");
    // The control is passed as a function, asked for when needed, rather than as a pointer that
    // could go stale.
    reglages_ = std::make_unique<TReglagesBlockGraph>(*params_, kCleBlockGraph, [this] { return Controle(); });
    params_->SetZemBlockGraph(blockGraph_);
    // The graphs cover the zoom window, so moving the mouse over the day chart shifts what they
    // show.
    params_->SetzemPlage(&forme_.PlageZoom());
    // Entries must keep the order of ConvoyeursPossibles and GetrVehicule, without sorting or
    // skipping: index 2 is later read back as the third element. Without a control the list is
    // left as received.
    params_->OnNeedList = [this](TTypeGraph type, std::vector<std::string>& liste) {
        TControle* controle = Controle();
        if (controle == nullptr)
            return;
        if (type == tgCond2)
            for (TConducteur* conducteur : ConvoyeursPossibles(*controle, forme_.GetConducteur()))
                liste.push_back(conducteur->GetNom() + " " + conducteur->GetPrenom());
        if (type == tgVehi1 || type == tgVehi2)
            for (TVehicule* vehicule : controle->GetrVehicule())
                liste.push_back(vehicule->GetIdentifiantTXT());
    };
    params_->OnEventFired = [this](TzemParamsBlockGraph&, int type, int valeur) { EventFired(type, valeur); };
    params_->SetTypeProprietaire(tpConducteur);
}

// The changes made through the main query and through the infringement page's editor.
void TOngletGraphiques::LieModifications() {
    // Both queries get the same handlers. The driver is looked up at each edit, so a change of
    // driver needs no new wiring.
    for (TzemEventQuery* query : {&forme_.EventQuery(), forme_.eventQueryInfraction_.get()}) {
        query->OnAddModifString = [this](TTypeModif type, TEventActivite* activite, const std::string& valeur) {
            if (TLinkZemBold* lien = LienDe(forme_.GetConducteur()))
                lien->SetModifString(type, activite, UtilisateurSET(), valeur);
        };
        query->OnAddModifBoolean = [this](TTypeModif type, TEventActivite* activite, bool valeur) {
            if (TLinkZemBold* lien = LienDe(forme_.GetConducteur()))
                lien->SetModifBoolean(type, activite, UtilisateurSET(), valeur);
        };
        query->OnAddModifInteger = [this](TTypeModif type, TEventActivite* activite, std::int32_t valeur) {
            if (TLinkZemBold* lien = LienDe(forme_.GetConducteur()))
                lien->SetModifInteger(type, activite, UtilisateurSET(), valeur);
        };
        query->OnAddModifDateTime = [this](TTypeModif type, TEventActivite* activite, TDateTime valeur) {
            if (TLinkZemBold* lien = LienDe(forme_.GetConducteur()))
                lien->SetModifDate(type, activite, UtilisateurSET(), valeur);
        };
    }
}

// ---- settings of the day chart ----

void TOngletGraphiques::AppliqueParametres() {
    // The speed marker comes from the last calibration found in the driver's first event list;
    // without a usable link the settings are applied with no such speed.
    TLinkZemBold* lien = LienDe(forme_.GetConducteur());
    reglages_->Applique(lien != nullptr ? VitesseDernierEtalonnage(lien->LectureManager().GetEventList(0)) : std::nullopt);
}

void TOngletGraphiques::EnregistreParametres() { reglages_->Enregistre(); }

void TOngletGraphiques::EventFired(int type, int valeur) { reglages_->EventFired(type, valeur); }

// ---- driver change and refresh ----

void TOngletGraphiques::ConducteurChange() {
    // Without a control the navigator keeps its date. The time is dropped, as navigation works on
    // whole days.
    if (const TControle* controle = Controle())
        navigateur_->SetDate(JourDe(controle->GetVisu_DateAffichage()));
    // The possible co-drivers depend on the driver, so the former choice no longer holds. The
    // vehicles come from the control, and their bases are left alone. The base is emptied before
    // the refresh, so that the graphs are rebuilt without it.
    baseConvoyeur_->SetlectureManager(nullptr);
    params_->Refresh(tgNone);
}

// Without a driver, or when no bounds are found for him, the window keeps its former limits.
void TOngletGraphiques::BornePlage(TzemPlage& plage) {
    const TConducteur* conducteur = forme_.GetConducteur();
    const std::optional<TBornesActivites> bornes = conducteur != nullptr ? BornesActivites(*conducteur) : std::nullopt;
    if (bornes)
        plage.SetPositionMinMax(bornes->JourMin(), bornes->JourMax());
}

// Limits are set before the views are notified, so that they redraw within the new range. The
// windows of the other sub-pages are not touched, but the notification goes out whichever page is
// current.
void TOngletGraphiques::Rafraichit() {
    switch (forme_.PageControlGraphiques().currentIndex()) {
        case spMois:
            BornePlage(mois_->Plage());
            break;
        case spSemaine:
            BornePlage(forme_.PlageSemaine());
            break;
        case spJour:
            BornePlage(forme_.PlageJour());
            break;
        default:
            break;
    }
    forme_.EventQuery().NotifyViews(nullptr);
}

bool TOngletGraphiques::PageFenetre(int vue, int sens) { return couplage_->PageFenetre(vue, sens); }

// ---- rest box ----

void TOngletGraphiques::AfficheRepos(bool coche) {
    // The rest layer and the top margin change together, for each day: 25 leaves room above the
    // line when the layer shows, 9 is enough when it is hidden.
    for (int jour = 0; jour < TActiviteSemaine::kJours; ++jour) {
        semaine_->CalqueReposJ(jour).SetVisible(coche);
        semaine_->Ligne(jour).SetMarge(&TMarge::Haut, coche ? kMargeReposCoche : kMargeRepos);
    }
    // One refresh after the loop rather than one per day.
    semaine_->RefreshConteneurs();
}

// The choice is stored as 2 for checked and 1 for unchecked, on the application's current driver
// rather than the one asked from the form. The chart follows the box even when there is no current
// driver.
void TOngletGraphiques::ReposClick(bool coche) {
    if (TConducteur* global = GestionGlobal().GetConducteurCourant())
        global->SetCaseCocherRepos24H(coche ? 2 : 1);
    AfficheRepos(coche);
}

// ---- comparison graph ----

void TOngletGraphiques::ListChangeCond2(int index) {
    TConducteur* courant = forme_.GetConducteur();
    TControle* controle = Controle();
    if (courant == nullptr || controle == nullptr)
        return;
    // A negative index means no co-driver: the base is emptied and the graph redrawn blank.
    if (index < 0) {
        baseConvoyeur_->SetlectureManager(nullptr);
    } else {
        // The list is computed again rather than kept, so an index past its end is possible; it is
        // ignored and the present graph stays.
        const std::vector<TConducteur*> convoyeurs = ConvoyeursPossibles(*controle, courant);
        if (index >= static_cast<int>(convoyeurs.size()))
            return;
        TConducteur& convoyeur = *convoyeurs[static_cast<std::size_t>(index)];
        // The readings are filled before their manager is handed to the base.
        RemplitLectures(convoyeur);
        baseConvoyeur_->SetlectureManager(ManagerLectures(convoyeur));
    }
    params_->RefreshGraphes();
}

// Unlike the co-driver list, a negative index changes nothing here: the previous vehicle stays
// displayed.
void TOngletGraphiques::ListChangeVehi1(int index) {
    TControle* controle = Controle();
    if (index < 0 || controle == nullptr || index >= controle->GetrVehicule().Count())
        return;
    // A cast to a reference throws std::bad_cast on an element of another type, where a pointer
    // cast would give null.
    auto& vehicule = dynamic_cast<TVehicule&>(*controle->GetrVehicule().At(index));
    RemplitLectures(vehicule);
    TzemLectureManager* manager = ManagerLectures(vehicule);
    // One manager serves both slots; each base picks its own events from it.
    baseVehicule_->SetlectureManager(manager);
    baseVehiculeSlot2_->SetlectureManager(manager);
    // Remembered for the title of the speed zoom, and set only once the vehicle has been loaded.
    indexVehicule_ = index;
    params_->RefreshGraphes();
}

// ---- speed zoom and modification list ----

std::string TOngletGraphiques::ComplementZoom(TzemEventQuery& query, TDateTime debut, TDateTime fin) const {
    // The localized "no vehicle" text stands unless the stored index still fits the control's
    // list, which is checked again because it may have changed since the choice. Vehicle V1 and
    // card text C give " - V1 - C".
    std::string vehicule = GetZemLocalizer().Lang_PasDeVehicule();
    TControle* controle = Controle();
    if (controle != nullptr && indexVehicule_ >= 0 && indexVehicule_ < controle->GetrVehicule().Count())
        vehicule = dynamic_cast<TVehicule&>(*controle->GetrVehicule().At(indexVehicule_)).GetIdentifiantTXT();
    const std::string carte = TexteCarteZoom(query, debut, fin, [](const TID1BConducteur& identite) {
        return identite.GetDriverName() + " (" + identite.GetIdentifiant() + ")";
    });
    return " - " + vehicule + " - " + carte;
}

void TOngletGraphiques::ZoomVitesse(TzemEventQuery* query, TDateTime debut, TDateTime fin) {
    // A null query is passed on as it is, with an empty complement, since the title is worked out
    // from the query.
    reglages_->ZoomVitesse(&forme_, query, query != nullptr ? ComplementZoom(*query, debut, fin) : std::string(), debut, fin);
}

void TOngletGraphiques::ListeModifications() {
    TFormModifActiviteList liste(&forme_);
    liste.Remplit(forme_.GetConducteur());
    MontreModal(liste);
}

// ---- validation ----

void TOngletGraphiques::BitBtnValiderGraphClick() {
    // The steps go in order: comment, recomputation, then the form's own validation, which
    // therefore comes after the activities are up to date.
    TConducteur* conducteur = forme_.GetConducteur();
    if (conducteur != nullptr && ConfigPays().CP_CommentDriverModifications) {
        const std::string precedent = conducteur->GetCommentModifications();
        const TDemandeCommentaire& demande = DemandeCommentaire();
        // An installed question takes the place of the dialog; both receive the decoded history.
        const std::optional<std::string> commentaire =
            demande ? demande(&forme_, DecodeCommentaires(precedent)) : DemandeParDialogue(&forme_, DecodeCommentaires(precedent));
        // The new entry is added to the stored text, not to its decoded form, which serves for
        // display. A refused question does not stop the validation: it goes on with an empty
        // comment.
        const std::string texte = AjouteCommentaireModifications(precedent, FromQDateTime(QDateTime::currentDateTime()),
                                                                 UtilisateurSET(), commentaire.value_or(""),
                                                                 CurrentZemFormatSettings());
        conducteur->SetCommentModifications(texte);
        // The memo is filled from the text just stored, so both show the same history.
        forme_.ui_->MemoModifications->setPlainText(QString::fromStdString(DecodeCommentaires(texte)));
    }
    // Skipped when the driver has no link of this kind; the form's validation still runs.
    if (TLinkZemBold* lien = LienDe(conducteur))
        lien->RecalcActivites();
    forme_.BitBtnValiderClick();
}

}  // namespace karvelon
