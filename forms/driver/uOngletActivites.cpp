/*
 * Runs the activities page of the driver form, showing the current reading either in a card panel
 * or in a manual entry panel. Two parallel sets of base, query and range feed them: the Source set
 * serves the weekly chart, the SM set the manual entry chart. A change of reading clears the
 * form's selection and asks the form to refresh its active page, for which this class registers
 * Rafraichit. The model's reading is turned into its engine counterpart through the driver's link,
 * and that counterpart may be null. The form's selection is shared, so one query lets go of it
 * before the other takes it.
 */
#include "forms/driver/uOngletActivites.h"

#include "ui_uFormConducteur.h"
#include "ui_uOngletActivites.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>

#include <cmath>

#include "display/charts/uActiviteSemaine.h"
#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventActivite.h"
#include "display/controls/LocalizerCheckBox.h"
#include "display/controls/zemQtSupport.h"
#include "display/core/zemLocalizer.h"
#include "display/panels/uZemIdentCaract1B.h"
#include "display/panels/uZemListes1B.h"
#include "display/panels/uZemListesAnomaliesDetectees.h"
#include "display/panels/uZemModifActivite.h"
#include "forms/common/uDelegueEtatLecture.h"
#include "forms/common/uGraphiqueEvenements.h"
#include "forms/common/uVisionneuse.h"
#include "forms/driver/core/uReglesActivites.h"
#include "forms/driver/uFormConducteur.h"
#include "forms/driver/uSuiviListeConducteur.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uServicesRapports.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

namespace {

constexpr int kColonneEtat = 3;  // after the indicator, the period and the source
constexpr int kMargeBasSM = 20;  // the scale's labels fall below a margin of 5 pixels

// Double clicks on the detail's dates.
class TFiltreDoubleClic final : public QObject {
public:
    explicit TFiltreDoubleClic(std::function<void(QObject*)> clic) : clic_(std::move(clic)) {}

protected:
    // One callback serves two events: a double click passes the widget, a resize passes null.
    // Returning false lets the event continue to the widget, which still handles it normally.
    bool eventFilter(QObject* objet, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick)
            clic_(objet);
        else if (event->type() == QEvent::Resize)
            clic_(nullptr);
        return false;
    }

private:
    std::function<void(QObject*)> clic_;
};

// The caption in the same row of the panel's grid as the widget.
QWidget* LibelleDeLigne(QWidget& champ) {
    auto* grille = qobject_cast<QGridLayout*>(champ.parentWidget() != nullptr ? champ.parentWidget()->layout() : nullptr);
    const int index = grille != nullptr ? grille->indexOf(&champ) : -1;
    // The index is -1 when there is no parent, when the parent's layout is not a grid, or when the
    // widget is not placed directly in that grid.
    if (index < 0)
        return nullptr;
    int ligne = 0, colonne = 0, lignes = 0, colonnes = 0;
    grille->getItemPosition(index, &ligne, &colonne, &lignes, &colonnes);
    // The caption is expected in column 0 of the widget's row; an empty cell gives null.
    QLayoutItem* item = grille->itemAtPosition(ligne, 0);
    return item != nullptr ? item->widget() : nullptr;
}

}  // namespace

TOngletActivites::TOngletActivites(TFormConducteur& forme)
    : forme_(forme),
      ui_(std::make_unique<Ui::OngletActivites>()),
      baseSource_(std::make_unique<TzemEventBase>()),
      querySource_(std::make_unique<TzemEventQuery>()),
      plageSource_(std::make_unique<TzemPlage>()),
      baseSM_(std::make_unique<TzemEventBase>()),
      querySM_(std::make_unique<TzemEventQuery>()),
      plageSM_(std::make_unique<TzemPlage>()),
      echelleSM_(std::make_unique<TzemCalqueEchelleTemps>()),
      activitesSM_(std::make_unique<TzemCalqueEventActivite>()) {
    QWidget& onglet = *forme_.ui_->TabSheetActivites;
    auto* layout = MakeChild<QVBoxLayout>(&onglet);
    layout->setContentsMargins(0, 0, 0, 0);
    // The page is a single child widget holding the whole interface, so the destructor can delete
    // all the views at once, ahead of the objects they use.
    page_ = MakeChild<QWidget>(&onglet);
    ui_->setupUi(page_);
    layout->addWidget(page_);

    querySource_->SetzemEventBase(baseSource_.get());
    // The card chart covers 7 days and moves by the week.
    plageSource_->SetAmplitude(7);
    plageSource_->SetAmplitudeMove(amSemaine);
    plageSource_->zemLocalizer = &GetZemLocalizer();
    querySM_->SetzemEventBase(baseSM_.get());
    // The manual entry chart starts with one day and moves by the day; RafraichitSaisie later
    // replaces the amplitude with the one worked out for the reading.
    plageSM_->SetAmplitude(1);
    plageSM_->SetAmplitudeMove(amJour);
    plageSM_->zemLocalizer = &GetZemLocalizer();

    CreeGrille();
    CreePanneaux();
    CreeGraphiqueSM();
    LieMessages();
    LieCommandes();
    AppliqueAlarmes();
    // Both panels stay hidden until Rafraichit picks one from the reading's source type.
    ui_->PanelCarteDC->hide();
    ui_->PanelSaisieManuelle->hide();
    forme_.EnregistreRafraichissement(onglet, [this](bool recharge) { Rafraichit(recharge); });
    // Created last, so that a change of reading finds the grid, panels and charts already built.
    // Only notifications about the current element lead to LectureChange.
    suiviLecture_ = std::make_unique<TFormConducteur::TSuiviListe>(forme_.BoldListHandleLecture(), [this](bool courant) {
        if (courant)
            LectureChange();
    });
}

TOngletActivites::~TOngletActivites() {
    // The observer goes first, so that nothing calls LectureChange while the page is being taken
    // apart.
    suiviLecture_.reset();
    // The layers belong to this object, but their container belongs to the page. They are detached
    // before the page is deleted.
    echelleSM_->SetParent(nullptr);
    activitesSM_->SetParent(nullptr);
    // The views leave the queries, bases and windows before these go.
    delete page_;
    for (TzemEventQuery* query : {querySource_.get(), querySM_.get()}) {
        // The selection belongs to the form, so each query gives it up, then leaves its base,
        // before the members are destroyed.
        LacheSelection(*query);
        query->SetzemEventBase(nullptr);
    }
}

// ---- creation ----

void TOngletActivites::CreeGrille() {
    TzemBoldSortingGrid& grille = *ui_->zemBoldSortingGridLecture;
    grille.AddColumn(QStringLiteral("Période enregistrée"), "ChaineDefaut", 180);
    grille.AddColumn(QStringLiteral("Source de donnees"), "TypeTXT", 110);
    grille.AddColumn(QStringLiteral(" "), "EtatLecture", 12);
    // The state column has a blank title and is drawn by the delegate. The index must follow the
    // order of the columns added above, counted after the grid's own indicator column.
    grille.setItemDelegateForColumn(kColonneEtat, MakeChild<TDelegueEtatLecture>(&grille));
    grille.SetReadOnly(true);
    grille.SetAllowDelete(false);
    grille.SetAllowKeyDelete(false);
    // The grid works on the form's reading list, the same handle that LectureCourante and the
    // observer use.
    grille.SetBoldHandle(&forme_.BoldListHandleLecture());
}

void TOngletActivites::CreePanneaux() {
    const IZemLocalizer& vocabulaire = GetZemLocalizer();
    // Two panels of the same class split the card's data: one shows the identification, the other
    // the characteristics.
    for (auto [panneau, affichage] : {std::pair{ui_->zemIdentCaract1B1, aicIdent}, std::pair{ui_->zemIdentCaract1B2, aicCaract}}) {
        panneau->SetZemLocalizer(&vocabulaire);
        panneau->SetTypeProprietaire(tpConducteur);
        panneau->SetAffichageIdentCaract1B(affichage);
        // The button needs the country setting and an application mode other than 1.
        panneau->BtnChronoSvcVisible = ConfigPays().CP_AffichageChronoservices && GetModeApplication() != 1;
    }
    // Named for the creation table.
    TzemIdentCaract1B& identification = *ui_->zemIdentCaract1B1;
    identification.btnContenuArchiveDriver().setObjectName(QStringLiteral("btnContenuArchiveDriver"));
    // The panel may have no such field. When it has one, its caption is found through the grid row
    // and named as well.
    if (QWidget* edit = identification.Edit("DernierDechargement")) {
        edit->setObjectName(QStringLiteral("EditDernierDechargement"));
        if (QWidget* libelle = LibelleDeLigne(*edit))
            libelle->setObjectName(QStringLiteral("LabelDernierDechargement"));
    }
    auto* brutes = MakeChild<QAction>(QStringLiteral("Afficher les données brutes"), &identification);
    brutes->setObjectName(QStringLiteral("MenuItemDonneesBrutes"));
    identification.addAction(brutes);
    // With this policy Qt builds the context menu from the widget's own actions, so adding the
    // action is enough.
    identification.setContextMenuPolicy(Qt::ActionsContextMenu);
    QObject::connect(brutes, &QAction::triggered, &forme_, [this] { AfficheFichierSource(); });

    for (auto [panneau, affichage] : {std::pair{ui_->zemListes1BEventFault, alEventFault}, std::pair{ui_->zemListes1BList, alList}}) {
        panneau->SetZemLocalizer(&vocabulaire);
        panneau->SetTypeProprietaire(tpConducteur);
        panneau->SetAffichageListe(affichage);
    }
    ui_->zemListes1BEventFault->SetEventPrintEventFault([this] { ImprimeListe(true); });
    ui_->zemListes1BList->SetEventPrintList([this] { ImprimeListe(false); });
    ui_->zemListes1BEventFault->UpperPart().PrintButton().setObjectName(QStringLiteral("BitBtnImprimeEvenements"));
    ui_->zemListes1BList->LowerPart().PrintButton().setObjectName(QStringLiteral("BitBtnImprimeListes"));
    // Builds the condition of a shortcut: the card panel must be visible and the given page in
    // front. The inner lambda copies the page pointer, as it outlives this method.
    const auto surPage = [this](QWidget* page) {
        return [this, page] { return ui_->PanelCarteDC->isVisible() && ui_->PageControlCarte->currentWidget() == page; };
    };
    forme_.AjouteRaccourci({pgActivites, 'H', "BitBtnImprimeEvenements", surPage(ui_->TabSheet5)});
    forme_.AjouteRaccourci({pgActivites, 'O', "BitBtnImprimeListes", surPage(ui_->TabSheet1)});

    ui_->zemListesAnomaliesDetectees1->SetZemLocalizer(&vocabulaire);
    ui_->zemListesAnomaliesDetectees1->SetTypeProprietaire(tpConducteur);
    // These two charts draw from the form's own event base, not from baseSource_, which serves the
    // weekly chart.
    for (TGraphiqueEvenements* graphique : {ui_->zemConteneurEvenementAnomalie, ui_->zemConteneurListes})
        graphique->SetzemEventBase(&forme_.EventBase());

    TActiviteSemaine& semaine = *ui_->ActiviteSemaineSource;
    semaine.SetzemPlage(plageSource_.get());
    semaine.SetzemEventQuery(querySource_.get());
    semaine.SetReadOnly(true);
    // The two dates and the number of days are bound to the handle of the current reading, which
    // is why no refresh method here fills them.
    TModelReferenceHandle& courante = forme_.BoldListHandleLecture().CurrentHandle();
    for (auto [edit, membre] : {std::pair{ui_->BoldMaskEditDateTime1, "activityStartDateLocal"},
                                std::pair{ui_->BoldMaskEditDateTime2, "activityEndDateLocal"}}) {
        edit->SetBoldHandle(&courante);
        edit->SetExpression(membre);
        edit->SetReadOnly(true);
    }
    ui_->EditNombreJours->SetBoldHandle(&courante);
    ui_->EditNombreJours->SetExpression("activityDays");
    ui_->EditNombreJours->SetReadOnly(true);
}

void TOngletActivites::CreeGraphiqueSM() {
    TzemConteneur& conteneur = *ui_->zemConteneurSM;
    conteneur.SetzemPlage(plageSM_.get());
    // The bottom margin leaves room for the labels of the time scale layer attached below.
    conteneur.SetMarge(&TMarge::Bas, kMargeBasSM);
    echelleSM_->SetParent(&conteneur);
    activitesSM_->SetParent(&conteneur);
    activitesSM_->SetzemEventQuery(querySM_.get());
    activitesSM_->ModeAffichage = ceamaDuree;
    activitesSM_->SetReadOnly(true);
    ui_->zemModifActivite1->SetAffichageEstimationKilometrage(false);
    // The detail panel shares the query and range of the activity layer, so both show the same
    // entry and the same days.
    ui_->zemModifActivite1->SetzemEventQuery(querySM_.get());
    ui_->zemModifActivite1->SetzemPlage(plageSM_.get());
    ui_->zemModifActivite1->SetReadOnly(true);
}

void TOngletActivites::LieMessages() {
    for (TzemListes1B* panneau : {ui_->zemListes1BEventFault, ui_->zemListes1BList}) {
        // The panel sends the number of its list, from which AfficheEvenementSelectionne finds the
        // panel and chart again.
        QObject::connect(panneau, &TzemListes1B::GridRowTouched, &forme_, [this](int liste) { AfficheEvenementSelectionne(liste); });
        QObject::connect(panneau, &TzemListes1B::EventFaultDoubleClicked, &forme_,
                         [this, panneau] { forme_.AjouteInfractionDepuisEvenement(*panneau); });
    }
    for (TzemIdentCaract1B* panneau : {ui_->zemIdentCaract1B1, ui_->zemIdentCaract1B2})
        QObject::connect(panneau, &TzemIdentCaract1B::RawDataRequested, &forme_, [this] { AfficheFichierSource(); });
    // The identification panels lay their signature grids out when first shown.
    QObject::connect(ui_->PageControlCarte, &QTabWidget::currentChanged, &forme_, [this](int) {
        QWidget* page = ui_->PageControlCarte->currentWidget();
        // Runs once, on the first visit to either of the two pages. The flag is raised even if no
        // engine reading is found; RafraichitCarte sets the reading again at each card refresh
        // anyway.
        if (identificationVue_ || (page != ui_->TabSheetCarteDetail && page != ui_->TabSheetCarteCaracteristique))
            return;
        identificationVue_ = true;
        if (TzemLecture* moteur = LectureMoteur(LectureCourante())) {
            ui_->zemIdentCaract1B1->SetLecture(moteur);
            ui_->zemIdentCaract1B2->SetLecture(moteur);
        }
    });
    auto* filtre = MakeChild<TFiltreDoubleClic>([this](QObject* objet) {
        // True stands for the start date, false for the end date. A double click on the manual
        // entry panel matches neither branch and does nothing; its resize arrives as null and lays
        // the comments out again.
        if (objet == ui_->BoldMaskEditDateTime1 || objet == ui_->BoldMaskEditDateTime2)
            PlaceSource(objet == ui_->BoldMaskEditDateTime1);
        else if (objet == nullptr)
            PlaceCommentaires();
    });
    // The page becomes the owner of the filter, so the filter is deleted together with the widgets
    // it watches.
    filtre->setParent(page_);
    ui_->BoldMaskEditDateTime1->installEventFilter(filtre);
    ui_->BoldMaskEditDateTime2->installEventFilter(filtre);
    ui_->PanelSaisieManuelle->installEventFilter(filtre);
}

void TOngletActivites::AppliqueAvertissements() {
    const TConfigPays& pays = ConfigPays();
    TzemListes1B& evenements = *ui_->zemListes1BEventFault;
    evenements.EnableTraiterReposPlusDe7HNonEntoureDeLieu = pays.CP_EnableTraiterReposPlusDe7HNonEntoureDeLieu;
    evenements.EnableTraiterReposMoinsDe3HCarteNonInsereeReposNonValide =
        pays.CP_EnableTraiterReposMoinsDe3HCarteNonInsereeReposNonValide;
    // The warnings and their check box take the same setting, so that the box agrees with what the
    // list shows.
    evenements.SetWarningVisible(pays.CP_Avertissements);
    evenements.lcbWarnings->setChecked(pays.CP_Avertissements);
}

void TOngletActivites::AppliqueAlarmes() {
    const IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    // The anomalies page is shown only when the main window exists and returns a non-empty alarm
    // text. The early return below therefore also guarantees that fenetre is not null when the
    // thresholds are read.
    const bool alarme = fenetre != nullptr && !fenetre->Alarme().empty();
    ui_->PageControlCarte->setTabVisible(ui_->PageControlCarte->indexOf(ui_->TabSheetAnomaliesDetectees), alarme);
    if (!alarme)
        return;
    const TAlarmes alarmes = fenetre->Alarmes();
    TzemListesAnomaliesDetectees& anomalies = *ui_->zemListesAnomaliesDetectees1;
    anomalies.SetSeuilVitesse(alarmes.SeuilVitesse);
    anomalies.SetwithCoupuresCourant(alarmes.AvecCoupuresCourant);
    anomalies.SetwithSessionsTermineesIncorrectement(alarmes.AvecSessionsTermineesIncorrectement);
    anomalies.SetwithAnomalieGenerateurImpulsion(alarmes.AvecAnomalieGenerateurImpulsion);
    anomalies.SetUniteAcceleration(ConfigPays().CP_UniteAcceleration);
}

// ---- refresh ----

TLecture* TOngletActivites::LectureCourante() const {
    // Gives null both when the list has no current element and when that element is not a reading.
    return dynamic_cast<TLecture*>(forme_.BoldListHandleLecture().CurrentElement());
}

TzemLecture* TOngletActivites::LectureMoteur(const TLecture* lecture) const {
    TLinkZemBold* lien = forme_.Lien();
    // The lookup needs both the reading and the driver's link; null if either is missing, which
    // the callers must handle.
    return lecture != nullptr && lien != nullptr ? lien->LiensLectures().GetObject(lecture) : nullptr;
}

void TOngletActivites::Rafraichit(bool recharge) {
    TLecture* lecture = LectureCourante();
    const TPanneauLecture panneau = PanneauLecture(lecture != nullptr ? lecture->GetSourceType() : std::string());
    // The visibility is set before the null test, so it is also brought up to date when no reading
    // is current.
    ui_->PanelCarteDC->setVisible(panneau == TPanneauLecture::Carte);
    ui_->PanelSaisieManuelle->setVisible(panneau == TPanneauLecture::Manuel);
    if (lecture == nullptr)
        return;
    // Only the card panel makes use of recharge; a manual entry is reloaded at each refresh.
    if (panneau == TPanneauLecture::Carte)
        RafraichitCarte(LectureMoteur(lecture), recharge);
    else if (panneau == TPanneauLecture::Manuel)
        RafraichitSaisie(LectureMoteur(lecture));
}

void TOngletActivites::RafraichitCarte(TzemLecture* moteur, bool recharge) {
    baseSource_->Setlecture(moteur);
    if (moteur != nullptr) {
        // Dates are day numbers with the time as a fraction, so floor gives the day. A reading
        // from 45000.3 to 45027.75 gets the bounds 45000 and 45028 and is positioned on 45027, its
        // last day. The added 1 keeps that last day whole inside the bounds.
        const TDateTime dernier = std::floor(moteur->GetactivityEndDateLocal());
        plageSource_->SetPositionMinMax(static_cast<int>(std::floor(moteur->GetactivityStartDateLocal())),
                                        static_cast<int>(dernier) + 1);
        plageSource_->SetPositionAffectee(dernier);
    }
    ui_->zemIdentCaract1B1->SetLecture(moteur);
    ui_->zemIdentCaract1B2->SetLecture(moteur);
    // The event lists are rebuilt only when asked for. A plain refresh leaves their rows as they
    // are.
    if (recharge)
        for (TzemListes1B* panneau : {ui_->zemListes1BEventFault, ui_->zemListes1BList}) {
            panneau->SetLecture(moteur);
            panneau->RefreshListes();
        }
    TzemListesAnomaliesDetectees& anomalies = *ui_->zemListesAnomaliesDetectees1;
    anomalies.SetLecture(moteur);
    // A hidden anomalies page is not refreshed, because the test stops there. When the refresh
    // returns true, the page is brought to the front.
    if (ui_->PageControlCarte->isTabVisible(ui_->PageControlCarte->indexOf(ui_->TabSheetAnomaliesDetectees)) &&
        anomalies.RefreshListe())
        ui_->PageControlCarte->setCurrentWidget(ui_->TabSheetAnomaliesDetectees);
    // The manual entry query gives up the form's selection first. The card query takes it in mode
    // 2 only, and otherwise lets go of it too.
    LacheSelection(*querySM_);
    if (GetModeApplication() == 2)
        querySource_->SetFZemSelectionActivite(&forme_.GetSelectionSource());
    else
        LacheSelection(*querySource_);
    // Views are notified last, once the base, the range and the selection all belong to the new
    // reading.
    querySource_->NotifyViews(nullptr);
}

void TOngletActivites::RafraichitSaisie(TzemLecture* moteur) {
    baseSM_->Setlecture(moteur);
    // The comments are laid out even without an engine reading, so the panel keeps its
    // proportions.
    PlaceCommentaires();
    if (moteur != nullptr) {
        // The rule turns the entry's start and end into a first day and a number of days. The
        // range and the container must receive the same number, or the scale and the chart would
        // not cover the same period.
        const TFenetreSaisie fenetre = FenetreSaisie(moteur->GetactivityStartDateLocal(), moteur->GetactivityEndDateLocal());
        plageSM_->SetAmplitude(fenetre.Jours);
        ui_->zemConteneurSM->SetAmplitude(fenetre.Jours);
        plageSM_->SetPositionAffectee(fenetre.Jour);
        if (GetModeApplication() == 2) {
            // The options are read, extended and written back as a whole, which keeps those
            // already set.
            TzemEventQueryOptions options = querySM_->GetOptions();
            options.Include(eqoSpecifCoupureSuisse);
            querySM_->SetOptions(options);
        }
        LacheSelection(*querySource_);
        querySM_->SetFZemSelectionActivite(&forme_.GetSelectionSource());
        // An entry without this kind of source information clears both memos, so that the comments
        // of the previous reading do not stay on screen.
        const auto* saisie = dynamic_cast<const TsourceSpecificInfoSaisieManuelle*>(moteur->GetsourceSpecificInfos());
        ui_->MemoCommentaireConducteur->setPlainText(saisie != nullptr ? ToQString(saisie->CommentDriver) : QString());
        ui_->MemoCommentaireControleur->setPlainText(saisie != nullptr ? ToQString(saisie->CommentController) : QString());
    }
    querySM_->NotifyViews(nullptr);
    ui_->zemConteneurSM->RefreshCalques();
}

void TOngletActivites::PlaceCommentaires() {
    // The driver's memo half the form's width less 10 pixels, the controller's 5 pixels to its
    // right and 10 narrower, each under its label.
    QWidget& panneau = *ui_->PanelCommentaires;
    // For a form 1000 pixels wide the driver's memo takes 490, and the controller's starts at 495
    // with a width of 480, ending at 975.
    const int largeur = forme_.width() / 2 - 10;
    const int hautLibelle = ui_->LabelCommentaireConducteur->sizeHint().height();
    // The memo gets the height left under the label and a gap of 2, but at least 20. A panel of
    // 120 with a label of 16 gives 102; a panel of 30 would give 12 and is raised to 20.
    const int hautMemo = std::max(20, panneau.height() - hautLibelle - 2);
    ui_->LabelCommentaireConducteur->setGeometry(0, 0, largeur, hautLibelle);
    ui_->MemoCommentaireConducteur->setGeometry(0, hautLibelle + 2, largeur, hautMemo);
    const int gauche = largeur + 5;
    ui_->LabelCommentaireControleur->setGeometry(gauche, 0, largeur - 10, hautLibelle);
    ui_->MemoCommentaireControleur->setGeometry(gauche, hautLibelle + 2, largeur - 10, hautMemo);
}

void TOngletActivites::LectureChange() {
    // While this flag is set a change of reading is ignored altogether: no edit states, no
    // clearing of the selection, no refresh.
    if (suppressionEnCours_)
        return;
    // The edit states are applied before the tests below, so they also follow when the driver or
    // the reading has gone.
    forme_.AppliqueEtatsEdition(forme_.EstEnConsultation());
    if (forme_.GetConducteur() == nullptr || LectureCourante() == nullptr)
        return;
    // The selection still refers to the previous reading and must be emptied before the refresh
    // attaches it to a query. The true asks for the event lists to be rebuilt.
    forme_.GetSelectionSource().Clear();
    forme_.RafraichitOngletActif(true);
}

void TOngletActivites::PlaceSource(bool debut) {
    const TzemLecture* moteur = LectureMoteur(LectureCourante());
    if (moteur == nullptr)
        return;
    // Moves the weekly chart to the first or last day of the reading; floor drops the time, since
    // positions are whole days.
    plageSource_->SetPositionAffectee(std::floor(debut ? moteur->GetactivityStartDateLocal() : moteur->GetactivityEndDateLocal()));
}

// ---- event lists ----

void TOngletActivites::AfficheEvenementSelectionne(int liste) {
    // 1 stands for the events and faults list, 2 for the other list. The number chooses the panel,
    // the field reader, the chart and the form's selection, which must all belong to the same
    // list.
    if (liste != 1 && liste != 2)
        return;
    TzemListes1B& panneau = liste == 1 ? *ui_->zemListes1BEventFault : *ui_->zemListes1BList;
    const auto champ = [&](const char* nom) { return liste == 1 ? panneau.EventFaultField(nom) : panneau.ListField(nom); };
    const QVariant debut = champ("DHBegin");
    // Without a start date there is no event to show, and the chart keeps its present content.
    if (!debut.isValid())
        return;
    TGraphiqueEvenements& graphique = liste == 1 ? *ui_->zemConteneurEvenementAnomalie : *ui_->zemConteneurListes;
    // An invalid end date reaches the chart as 0, the value QVariant gives when it has nothing to
    // convert.
    graphique.AfficheEvenement(debut.toDouble(), champ("DHEnd").toDouble(),
                               liste == 1 ? forme_.GetSelectionEvenements() : forme_.GetSelectionListes());
}

void TOngletActivites::ImprimeListe(bool evenements) {
    IServicesRapports* services = GetServicesRapports();
    const TConducteur* conducteur = forme_.GetConducteur();
    if (services == nullptr || conducteur == nullptr)
        return;
    // The title is the driver's own text. The rows are taken from the grid, so the printed list
    // holds what the grid holds.
    const std::string titre = conducteur->AsString();
    if (evenements)
        services->EditionListeEvenementsAnomalies(titre, ui_->zemListes1BEventFault->EventFaultGrid().Rows(), true, tpConducteur);
    else
        services->EditionListeInformations(titre, ui_->zemListes1BList->ListGrid().Rows(), true, tpConducteur);
}

// ---- source file ----

void TOngletActivites::AfficheFichierSource() {
    const TLecture* lecture = LectureCourante();
    const TControle* controle = forme_.Controle();
    if (!ConfigPays().CP_AfficherArchiveDansVardex || lecture == nullptr || controle == nullptr)
        return;
    // The namespace must be written out: inside the class the plain name would find this method
    // and hide the free function.
    karvelon::AfficheFichierSource(*lecture, *controle, [] {
        // The fallback file name is built only if the callable is used. It takes the card's
        // country and number from the global current driver, and is empty without one.
        const TConducteur* global = GestionGlobal().GetConducteurCourant();
        return global != nullptr ? NomFichierSecoursCarte(global->GetDCPays(), global->GetDCNumero()) : std::string();
    });
}

}  // namespace karvelon
