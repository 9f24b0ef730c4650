/*
 * Shows one reading in read-only views that all draw on three event bases, each behind its own
 * query: slot 0, the same data raw, and slot 1. The constructor wires views, queries and time
 * windows once; SetLecture then binds a reading to them, adapts the pages to the owner kind and
 * puts the windows on the last day of activity. Moves pass from coarse to fine: a click in the
 * month places the week and the day, a click in the week places the day, and the mouse over the
 * day view centres the zoom. The week also pulls the month along when it was not moved by a month
 * click.
 */
#include "forms/readings/uFormAffichageCTRLEntreprise.h"

#include "ui_uFormAffichageCTRLEntreprise.h"

#include "display/controls/zemQtSupport.h"
#include "forms/readings/uImpressionListesLecture.h"
#include "forms/readings/uOutilsLecture.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

namespace {

constexpr int kHauteurIdentConducteur = 255;
constexpr int kHauteurIdentAutre = 300;
constexpr int kHauteurListes = 150;

// Other owner kinds have no month, week or day page; AfficheParties hides them.
bool AvecActivites(TTypeProprietaire proprietaire) {
    return proprietaire == tpConducteur || proprietaire == tpVehicule;
}

// The graph belongs to the given collection, which hands back a reference to it. The query is kept
// by address, so it has to outlive the graph; the form's destructor sees to that.
TzemParamsGraph& AjouteGraphe(TzemParamsGraphs& graphes, TTypeGraph type, const char* titre, TzemEventQuery& query,
                              const char* classe = "TzemParamsGraphPanelStandard") {
    TzemParamsGraph& graphe = graphes.Add();
    graphe.TypeGraph = type;
    graphe.ClassParams = classe;
    graphe.zemEventQuery = &query;
    graphe.Hauteur = 100;
    graphe.SetCaptionCheckbox(titre);
    graphe.SetCaptionGraph(titre);
    return graphe;
}

}  // namespace

TFormAffichageCTRLEntreprise::TFormAffichageCTRLEntreprise(QWidget* owner)
    : TFormAncetre(owner), ui_(std::make_unique<Ui::TFormAffichageCTRLEntreprise>()) {
    ui_->setupUi(this);
    setWindowTitle(QString::fromUtf8("Activités de l'archive ..."));
    base1Brutes_.DonneesBrutes = true;
    // Index 1 makes this base supply the second slot: its query feeds the co-driver line of the
    // day view and the graph titled "Zoom slot 2".
    base2_.IndexEventsSelected = 1;
    query1_.RefreshAtPost = false;
    query1_.SetzemEventBase(&base1_);
    query1Brutes_.SetzemEventBase(&base1Brutes_);
    query2_.SetzemEventBase(&base2_);

    // The week window spans seven days and moves by weeks, the day window spans one and moves by
    // days.
    plageSemaine_.SetAmplitudeMove(amSemaine);
    plageSemaine_.SetAmplitude(7);
    plageJour_.SetAmplitudeMove(amJour);
    plageJour_.SetAmplitude(1);

    ui_->ActiviteMois1->SetzemEventQuery(&query1_);
    ui_->ActiviteSemaine1->SetzemPlage(&plageSemaine_);
    ui_->ActiviteSemaine1->SetzemEventQuery(&query1_);
    ui_->zemModifActivite1->SetzemPlage(&plageSemaine_);
    ui_->zemModifActivite1->SetzemEventQuery(&query1_);
    ui_->ActiviteJour1->SetzemPlage(&plageJour_);
    ui_->ActiviteJour1->SetzemEventQuery(&query1_);
    ui_->ActiviteJour1->SetzemEventQueryConvoyeur(&query2_);
    ui_->ActiviteJour1->SetzemParamsBlockGraph(ui_->zemParamsBlockGraph1);
    ui_->zemScrollBar2->SetzemPlage(&plageJour_);
    ui_->zemModifActivite2->SetzemPlage(&plageJour_);
    ui_->zemModifActivite2->SetzemEventQuery(&query1_);
    ui_->zemParamsBlockGraph1->SetZemBlockGraph(ui_->zemBlockGraph1);
    ui_->zemParamsBlockGraph1->SetzemPlage(&plageZoom_);
    CreeGraphes();
    for (TzemModifActivite* editeur : {ui_->zemModifActivite1, ui_->zemModifActivite2})
        editeur->SetAffichageEstimationKilometrage(false);

    ui_->ActiviteMois1->OnPositionChange = [this](TActiviteMois& mois, TDateTime) {
        ui_->PageControl1->setTabText(ui_->PageControl1->indexOf(ui_->TabSheetMois), ToQString(mois.GetLibellePeriode()));
    };
    // The flag goes up before the week moves, because that move calls SemaineDeplacee. Without it,
    // a click on 1 December could send the month view back to November if the week's position
    // falls on a November day.
    ui_->ActiviteMois1->OnCalqueClick = [this](TActiviteMois&, TDateTime date) {
        semaineParClic_ = true;
        plageSemaine_.SetPositionAffectee(JourDe(date));
        plageJour_.SetPositionAffectee(JourDe(date));
    };
    plageSemaine_.OnPositionChange = [this](TzemPlage&, TDateTime) { SemaineDeplacee(); };
    plageSemaine_.OnCalqueClick = [this](TzemPlage&, TDateTime date) { plageJour_.SetPositionAffectee(JourDe(date)); };
    plageJour_.OnPositionChange = [this](TzemPlage& plage, TDateTime) {
        ui_->PageControl1->setTabText(ui_->PageControl1->indexOf(ui_->TabSheetJour), ToQString(plage.GetLibellePeriode()));
    };
    // The graph strip follows the zoom window, so moving the mouse over the day view scrolls the
    // zoomed graphs.
    ui_->ActiviteJour1->OnMouseMove = [this](TzemCalqueEvent&, TDateTime date) { plageZoom_.SetPositionAffecteeCentre(date); };
    connect(ui_->PageControl1, &QTabWidget::currentChanged, this, [this] { PageChange(); });

    // The lambdas read lecture_ and archive_ when they are called, so the printing can be wired
    // here although no reading is bound yet.
    BrancheImpressionListes(*ui_->zemListes1B1, {.Lecture = [this] { return static_cast<const TzemLecture*>(lecture_); },
                                                 .AvecEntete = [this] { return archive_; },
                                                 .TitreEnAttente = true});
}

TFormAffichageCTRLEntreprise::~TFormAffichageCTRLEntreprise() {
    // The views leave the queries and the windows before these go.
    plageSemaine_.OnPositionChange = nullptr;
    // Both handlers write tab captions through ui_, so they are cut before the widgets they use
    // are deleted.
    plageJour_.OnPositionChange = nullptr;
    // QWidget deletes its children only in its own destructor, after this class's queries, bases
    // and windows are gone, hence the deletion by hand here. Direct children suffice, since each
    // takes its descendants with it; a recursive list would hold pointers already deleted.
    for (QWidget* enfant : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete enfant;
}

// Fills both sets once, one for a driver and one for a vehicle; the owner kind given in SetLecture
// tells the strip which it is dealing with. Only the raw driver graph uses the raw query.
void TFormAffichageCTRLEntreprise::CreeGraphes() {
    TzemParamsBlockGraph& bandeau = *ui_->zemParamsBlockGraph1;
    AjouteGraphe(bandeau.zemParamsGraphsConducteur, tgCond1, "Zoom", query1_);
    AjouteGraphe(bandeau.zemParamsGraphsConducteur, tgBrutes, "Brutes", query1Brutes_);
    AjouteGraphe(bandeau.zemParamsGraphsVehicule, tgVehi1, "Zoom slot 1", query1_);
    AjouteGraphe(bandeau.zemParamsGraphsVehicule, tgVehi2, "Zoom slot 2", query2_);
    AjouteGraphe(bandeau.zemParamsGraphsVehicule, tgVitesse, "Vitesse", query1_, "TzemParamsGraphPanelVitesse");
}

void TFormAffichageCTRLEntreprise::SetLecture(TzemLecture& lecture, const IZemLocalizer& vocabulaire, bool archive) {
    // 1. The flag, and a new selection for the first query.
    archive_ = archive;
    auto selection = std::make_unique<TzemSelectionActiviteEvent>();
    // The query is pointed at the new selection before the assignment below destroys the old one.
    // In the other order it would hold a freed pointer in between.
    query1_.SetFZemSelectionActivite(selection.get());
    selection_ = std::move(selection);

    // 2. The vocabulary.
    ui_->ActiviteMois1->SetZemLocalizer(&vocabulaire);
    plageSemaine_.zemLocalizer = &vocabulaire;
    plageJour_.zemLocalizer = &vocabulaire;
    ui_->zemListes1B1->SetZemLocalizer(&vocabulaire);
    ui_->zemIdentCaract1B1->SetZemLocalizer(&vocabulaire);

    // 3. The reading; a vehicle's slot-0 bases keep their slot only.
    lecture_ = &lecture;
    const TTypeProprietaire proprietaire = lecture.GetTypeProprietaire();
    ui_->zemListes1B1->SetLecture(&lecture);
    ui_->zemIdentCaract1B1->SetLecture(&lecture);
    for (TzemEventBase* base : {&base1_, &base1Brutes_, &base2_})
        base->Setlecture(&lecture);
    // Computed anew for each reading, so a card bound after a vehicle loses the filter. A card's
    // activities stand in whichever slot the card was in, and filtering would drop part of them.
    base1_.FiltrageSlot = proprietaire == tpVehicule;
    base1Brutes_.FiltrageSlot = proprietaire == tpVehicule;

    // 4. The identification page's caption.
    const TFormLocalisationConst& textes = GetTextesFormes();
    ui_->PageControl1->setTabText(ui_->PageControl1->indexOf(ui_->TabSheetInformation),
                                  ToQString(proprietaire == tpVehicule ? textes.GetSInformationTachygraphe()
                                                                       : textes.GetSInformationCarte()));

    // 5. The owner kind of the day view, the editors and the graph strip.
    ui_->ActiviteJour1->SetTypeProprietaire(proprietaire);
    ui_->zemModifActivite1->SetTypeProprietaire(proprietaire);
    ui_->zemModifActivite2->SetTypeProprietaire(proprietaire);
    ui_->zemParamsBlockGraph1->SetTypeProprietaire(proprietaire);
    ui_->zemParamsBlockGraph1->SetParams(proprietaire == tpVehicule ? "@3O@4O" : "@1O");

    // 6. The windows on the day of the last activity.
    PositionneFenetres();

    // 7. Nothing changes the reading.
    ui_->zemModifActivite1->SetReadOnly(true);
    ui_->zemModifActivite2->SetReadOnly(true);
    ui_->ActiviteSemaine1->SetReadOnly(true);
    ui_->ActiviteJour1->SetReadOnly(true);
    ui_->zemBlockGraph1->SetReadOnly(true);
    ui_->zemParamsBlockGraph1->Refresh(tgNone);
    ui_->zemBlockGraph1->SetReadOnly(true);

    // 8. The panels.
    ui_->zemListes1B1->SetTypeProprietaire(proprietaire);
    ui_->zemIdentCaract1B1->SetTypeProprietaire(proprietaire);
    ui_->zemListes1B1->RefreshListes();
    ui_->zemIdentCaract1B1->RefreshAffichage();
    ui_->zemIdentCaract1B1->setMinimumHeight(proprietaire == tpConducteur ? kHauteurIdentConducteur : kHauteurIdentAutre);
    ui_->zemListes1B1->setMinimumHeight(kHauteurListes);
    // Has to follow RefreshListes, which fills the grids, for the last row to be one of this
    // reading.
    VaALaDerniereLigne(ui_->zemListes1B1->EventFaultGrid());
    VaALaDerniereLigne(ui_->zemListes1B1->ListGrid());

    // 9. The activity pages for drivers and vehicles only.
    AfficheParties(proprietaire);
    ui_->ActiviteMois1->RefreshConteneurs();
    ui_->ActiviteSemaine1->RefreshConteneurs();
    ui_->ActiviteJour1->RefreshConteneurs();
}

// The bounds go in before the positions, so that each position is set against this reading's
// range. With activity from 28 to 30 November, the month, week, day and zoom views are all
// positioned on the 30th.
void TFormAffichageCTRLEntreprise::PositionneFenetres() {
    const TDateTime premier = JourDe(lecture_->GetactivityStartDateLocal());
    const TDateTime jour = JourDe(lecture_->GetactivityEndDateLocal());
    ui_->ActiviteMois1->Plage().SetPositionMinMax(static_cast<int>(premier), static_cast<int>(jour));
    BornePlage(plageSemaine_, premier, jour);
    BornePlage(plageJour_, premier, jour);
    ui_->ActiviteMois1->SetPosition(jour);
    // Drops a flag a former month click may have left, so that the week move below is treated as
    // an ordinary one.
    semaineParClic_ = false;
    plageSemaine_.SetPositionAffectee(jour);
    plageJour_.SetPositionAffectee(jour);
    plageZoom_.SetPositionAffectee(jour);
}

void TFormAffichageCTRLEntreprise::AfficheParties(TTypeProprietaire proprietaire) {
    const bool activites = AvecActivites(proprietaire);
    QTabWidget& pages = *ui_->PageControl1;
    for (QWidget* page : {ui_->TabSheetMois, ui_->TabSheetSemaine, ui_->TabSheetJour})
        pages.setTabVisible(pages.indexOf(page), activites);
    // With only the information page left, the two panels are narrowed to the characteristics and
    // the record list.
    if (!activites) {
        ui_->zemIdentCaract1B1->SetAffichageIdentCaract1B(aicCaract);
        ui_->zemListes1B1->SetAffichageListe(alList);
    }
}

// Called by the week window on each change of position. The flag is read and lowered before the
// early return, so it covers a single move and the next one pulls the month along again.
void TFormAffichageCTRLEntreprise::SemaineDeplacee() {
    QTabWidget& pages = *ui_->PageControl1;
    pages.setTabText(pages.indexOf(ui_->TabSheetSemaine), ToQString(plageSemaine_.GetLibellePeriode()));
    const bool parClic = semaineParClic_;
    semaineParClic_ = false;
    if (parClic)
        return;
    const TDateTime semaine = plageSemaine_.GetPositionAffectee();
    // Comparing months, not days, leaves the month view alone while the week stays within it: a
    // week at 27 November moves a view on December, but not one already on November.
    if (MoisIndex(semaine) != MoisIndex(ui_->ActiviteMois1->GetPosition()))
        ui_->ActiviteMois1->SetPosition(semaine);
}

// The page already current at opening raises no currentChanged, so the refresh is asked for here,
// once the form has been through the base class's show handling.
void TFormAffichageCTRLEntreprise::showEvent(QShowEvent* event) {
    TFormAncetre::showEvent(event);
    PageChange();
}

// Runs on showing and on each tab change; before SetLecture there is nothing to draw, hence the
// null check.
void TFormAffichageCTRLEntreprise::PageChange() {
    // The signature grid takes its column widths from its shown size.
    if (ui_->PageControl1->currentWidget() == ui_->TabSheetInformation && lecture_ != nullptr)
        ui_->zemIdentCaract1B1->RefreshAffichage();
}

}  // namespace karvelon
