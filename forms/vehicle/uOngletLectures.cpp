/*
 * Builds and drives a form page where a grid of readings feeds a tabbed panel. The grid's current
 * element is the single selection: commands look it up again through LectureCourante, and the
 * vehicle's link pairs it with the engine reading that the views display. Rafraichit loads that
 * engine reading into the event base and window of sources_ and into the panels, while VideLecture
 * withdraws it from the base and the lists. Import and removal change the set of readings and then
 * hand control to the form's VehiculeChange. The widgets belong to Qt parents, so the destructor
 * only cuts their pointers to objects it does not share a lifetime with.
 */
#include "forms/vehicle/uOngletLectures.h"

#include "ui_uFormVehicule.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <cmath>

#include "display/charts/uActiviteSemaine.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemBoldSortingGrid.h"
#include "display/controls/zemQtSupport.h"
#include "display/core/zemChartsFormat.h"
#include "display/core/zemLocalizer.h"
#include "display/panels/uZemIdentCaract1B.h"
#include "display/panels/uZemListes1B.h"
#include "display/panels/uZemListesAnomaliesDetectees.h"
#include "forms/common/core/uFichierSource.h"
#include "forms/common/uDelegueEtatLecture.h"
#include "forms/common/uGraphiqueEvenements.h"
#include "forms/common/uVisionneuse.h"
#include "forms/infringement/uAjoutInfractionEnModeManuel.h"
#include "forms/record/core/uFicheControlable.h"
#include "forms/vehicle/core/uEditionVehicule.h"
#include "forms/vehicle/core/uLecturesVehicule.h"
#include "forms/vehicle/uEvenementsVehicule.h"
#include "forms/vehicle/uFormVehicule.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/results/uRecapInfraction.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDroitsUtilisateur.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uImportControle.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemSelectionActivite2.h"

namespace karvelon {

namespace {

// The week view of the detail on the day of a double-clicked date.
class TFiltreDoubleClic final : public QObject {
public:
    // One filter serves both date fields. It keeps a reference to the start field so that it can
    // tell by identity which of the two was clicked.
    TFiltreDoubleClic(QObject& debut, std::function<void(bool fin)> action) : debut_(debut), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* objet, QEvent* event) override {
        // Whatever watched object is not the start field counts as the end, so installing the
        // filter on a third widget would make that one act as the end date.
        if (event->type() == QEvent::MouseButtonDblClick)
            action_(objet != &debut_);
        // The event is not consumed, so the line edit still gets its own double click.
        return false;
    }

private:
    QObject& debut_;
    std::function<void(bool)> action_;
};

// Gives nullptr for a null object, for one without a link and for a link of another class. HasLink
// comes before GetLink because the latter's result is dereferenced as an object that must exist.
TLinkZemBold* LienDe(TControlable* controlable) {
    return controlable != nullptr && controlable->HasLink() ? dynamic_cast<TLinkZemBold*>(&controlable->GetLink()) : nullptr;
}

// nullptr when no import service is registered; the caller hands the result on to Remplissage.
TzemAnalyse* Analyseur() {
    TImportControle* import = GetImportControle();
    return import != nullptr ? &import->Analyse() : nullptr;
}

QLineEdit* EditLectureSeule(const char* nom, QWidget& parent) {
    auto* edit = MakeChild<QLineEdit>(&parent);
    edit->setObjectName(QString::fromUtf8(nom));
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

// The order of the steps matters: the handles get their order and root before the grid binds to
// lectures_, and LieSignaux and AppliqueDroits dereference widgets that CreeGrille and CreePanneau
// create.
TOngletLecturesVehicule::TOngletLecturesVehicule(TFormVehicule& forme, TEvenementsVehicule& sources)
    : forme_(forme), sources_(sources) {
    lectures_.SetOrder(OrderByNumber<TLecture>([](const TLecture& l) { return l.GetactivityStartDate(); }));
    // The root is the form's current handle, not a vehicle, so it is named once here. conducteurs_
    // gets its root only when an infringement is entered.
    lectures_.SetRoot(&forme_.BoldListHandle().CurrentHandle(), "rLecture");
    conducteurs_.SetOrder(OrderByText<TConducteur>([](const TConducteur& c) { return c.GetNom(); }));

    Ui::TFormVehicule& ui = *forme_.ui_;
    // removeItem gives the spacer back without freeing it, so it is deleted here and the pointer
    // cleared to leave nothing dangling in the generated ui structure.
    ui.LayoutActivitesPage->removeItem(ui.SpacerActivites);
    delete ui.SpacerActivites;
    ui.SpacerActivites = nullptr;
    auto* separation = MakeChild<QSplitter>(Qt::Horizontal, ui.TabSheetActivites);
    separation->setObjectName("SplitterLectures");
    ui.LayoutActivitesPage->addWidget(separation, 1);
    CreeGrille(*separation);
    CreePanneau(*separation);
    // Index 1 is the panel, because the grid was created in the splitter first; the panel thus
    // takes the extra width when the form grows.
    separation->setStretchFactor(1, 3);
    LieSignaux();
    AppliqueDroits();
    // Created last, when every widget its callback can reach exists. A change of the current
    // reading goes through the form's refresh of the active page, and is ignored while there is no
    // vehicle or no current reading.
    suiviLecture_ = std::make_unique<TSuiviListeCourante>(lectures_, [this](bool) {
        if (forme_.GetVehicule() != nullptr && LectureCourante() != nullptr)
            forme_.RafraichitOngletActif(true);
    });
    forme_.EnregistreRafraichissement(*ui.TabSheetActivites, [this](bool) { Rafraichit(); });
}

// The list tracking is detached first, so that nothing during the teardown calls back into a
// refresh. The selections are members and die after this body, which is why the charts' queries
// must release them here.
TOngletLecturesVehicule::~TOngletLecturesVehicule() {
    if (suiviLecture_)
        suiviLecture_->Detache();
    semaine_->SetzemEventQuery(nullptr);
    semaine_->SetzemPlage(nullptr);
    VideLecture();
    // The charts' queries leave the selections and the base before these go.
    for (TGraphiqueEvenements* graphique : {graphiqueEvenements_, graphiqueListes_}) {
        graphique->Query().ClearSelectionActivite();
        graphique->SetzemEventBase(nullptr);
    }
}

// ---- creation ----

void TOngletLecturesVehicule::CreeGrille(QWidget& hote) {
    grille_ = MakeChild<TzemBoldSortingGrid>(&hote);
    grille_->setObjectName("zemBoldSortingGridSource");
    grille_->SetReadOnly(true);
    grille_->SetBoldHandle(&lectures_);
    grille_->AddColumn(QString::fromUtf8("Période enregistrée"), "", 200);
    grille_->AddColumn(QStringLiteral("Source de données"), "TypeTXT", 120);
    grille_->AddColumn(QString(), "EtatLecture", 5);
    // Three columns are added above, so index 3 means the last of them with the grid's own column
    // 0 ahead. Adding or moving a column means changing this number too.
    grille_->setItemDelegateForColumn(3, MakeChild<TDelegueEtatLecture>(grille_));
    menu_ = MakeChild<QMenu>(grille_);
    menu_->setObjectName("PopupMenuAfficherVardex");
    donneesBrutes_ = menu_->addAction(QString::fromUtf8("Afficher les données brutes"));
    donneesBrutes_->setObjectName("MenuItemDonneesBrutes");
    // Without this policy Qt does not emit customContextMenuRequested, and the menu would never
    // open.
    grille_->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the signal's point is in viewport coordinates, hence the mapping
    // through viewport() and not through the grid. The form is the context object, so the
    // connection ends with it.
    QObject::connect(grille_, &QWidget::customContextMenuRequested, &forme_,
                     [this](const QPoint& point) { menu_->popup(grille_->viewport()->mapToGlobal(point)); });
    QObject::connect(donneesBrutes_, &QAction::triggered, &forme_, [this] { AfficheDonneesBrutes(); });
}

// The order of the addTab calls is part of the contract: Raccourci passes the current page index
// to BoutonRaccourciLecture. Events are page 2, lists page 3, anomalies page 4 and the detail page
// 5.
void TOngletLecturesVehicule::CreePanneau(QWidget& hote) {
    panneau_ = MakeChild<QWidget>(&hote);
    panneau_->setObjectName("PanelLecture");
    auto* layout = MakeChild<QVBoxLayout>(panneau_);
    layout->setContentsMargins(0, 0, 0, 0);
    pages_ = MakeChild<QTabWidget>(panneau_);
    pages_->setObjectName("PageControlLecture");
    layout->addWidget(pages_);
    const IZemLocalizer& vocabulaire = GetZemLocalizer();
    const auto identite = [&](const char* nom, TAffichageIdentCaract1B affichage) {
        auto* panneau = MakeChild<TzemIdentCaract1B>(pages_);
        panneau->setObjectName(QString::fromUtf8(nom));
        panneau->SetZemLocalizer(&vocabulaire);
        panneau->SetTypeProprietaire(tpVehicule);
        panneau->SetAffichageIdentCaract1B(affichage);
        return panneau;
    };
    identification_ = identite("zemIdentCaract1BIdentification", aicIdent);
    caracteristiques_ = identite("zemIdentCaract1BCaracteristiques", aicCaract);
    pages_->addTab(identification_, QStringLiteral("Identification"));
    pages_->addTab(caracteristiques_, QString::fromUtf8("Caractéristiques"));
    const auto liste = [&](const char* nom, TAffichageListe affichage) {
        auto* panneau = MakeChild<TzemListes1B>(pages_);
        panneau->setObjectName(QString::fromUtf8(nom));
        panneau->SetZemLocalizer(&vocabulaire);
        panneau->SetTypeProprietaire(tpVehicule);
        panneau->SetAffichageListe(affichage);
        return panneau;
    };
    listeEvenements_ = liste("zemListes1BEvenements", alEventFault);
    listes_ = liste("zemListes1BListes", alList);
    // These names do double duty: AppliqueDroits compares the same constants with the rights, and
    // Raccourci finds buttons in the panel by object name. The events list prints from the upper
    // part of its panel, the information list from the lower part.
    listeEvenements_->UpperPart().PrintButton().setObjectName(kCommandesImpression[2]);
    listes_->LowerPart().PrintButton().setObjectName(kCommandesImpression[3]);
    pages_->addTab(&AvecGraphique(*listeEvenements_, graphiqueEvenements_, "GraphiqueEvenementAnomalie"),
                   QString::fromUtf8("Evénements - Anomalies"));
    pages_->addTab(&AvecGraphique(*listes_, graphiqueListes_, "GraphiqueListes"), QStringLiteral("Listes"));
    anomalies_ = MakeChild<TzemListesAnomaliesDetectees>(pages_);
    anomalies_->setObjectName("zemListesAnomaliesDetectees");
    anomalies_->SetZemLocalizer(&vocabulaire);
    anomalies_->SetTypeProprietaire(tpVehicule);
    pages_->addTab(anomalies_, QString::fromUtf8("Anomalies détectées"));
    pages_->addTab(&CreeDetail(), QString::fromUtf8("Détail des activités"));
    // Stays hidden until Rafraichit finds a current reading.
    panneau_->hide();
}

// The chart is returned through the reference to the member pointer, so one helper fills
// graphiqueEvenements_ and graphiqueListes_. Adding the list to the splitter moves it there from
// the tab widget, its first parent.
QWidget& TOngletLecturesVehicule::AvecGraphique(QWidget& liste, TGraphiqueEvenements*& graphique, const char* nom) {
    auto* page = MakeChild<QSplitter>(Qt::Vertical, pages_);
    page->addWidget(&liste);
    graphique = MakeChild<TGraphiqueEvenements>(page);
    graphique->setObjectName(QString::fromUtf8(nom));
    // Both small charts read sources_.Base, not the BaseSource that Rafraichit loads with the
    // selected reading and the week view draws from.
    graphique->SetzemEventBase(&sources_.Base);
    graphique->setMinimumHeight(80);
    page->addWidget(graphique);
    // Stretch 3 to 1: of 400 spare pixels the list gets about 300 and the chart about 100.
    page->setStretchFactor(0, 3);
    page->setStretchFactor(1, 1);
    return *page;
}

QWidget& TOngletLecturesVehicule::CreeDetail() {
    auto* detail = MakeChild<QWidget>(pages_);
    detail->setObjectName("TabSheetDetailActivites");
    auto* layout = MakeChild<QVBoxLayout>(detail);
    auto* champs = AddChildLayout<QGridLayout>(*layout);
    debut_ = EditLectureSeule("BoldMaskEditDateTime1", *detail);
    fin_ = EditLectureSeule("BoldMaskEditDateTime2", *detail);
    jours_ = EditLectureSeule("BoldEditNombreJours", *detail);
    champs->addWidget(MakeChild<QLabel>(QString::fromUtf8("Début"), detail), 0, 0);
    champs->addWidget(debut_, 0, 1);
    champs->addWidget(MakeChild<QLabel>(QStringLiteral("Fin"), detail), 0, 2);
    champs->addWidget(fin_, 0, 3);
    champs->addWidget(MakeChild<QLabel>(QStringLiteral("Nombre de jours"), detail), 0, 4);
    champs->addWidget(jours_, 0, 5);
    slotConducteur_ = MakeChild<QRadioButton>(QStringLiteral("Slot conducteur"), detail);
    slotConducteur_->setObjectName("RadioButtonSlotCond");
    // Checked before LieSignaux connects the toggled signal, so this initial choice does not run
    // ChoisitSlot while the panel is still being built.
    slotConducteur_->setChecked(true);
    slotConvoyeur_ = MakeChild<QRadioButton>(QStringLiteral("Slot convoyeur"), detail);
    slotConvoyeur_->setObjectName("RadioButtonSlotConv");
    champs->addWidget(slotConducteur_, 1, 0, 1, 2);
    champs->addWidget(slotConvoyeur_, 1, 2, 1, 2);
    semaine_ = MakeChild<TActiviteSemaine>(detail);
    semaine_->setObjectName("ActiviteSemaineSource");
    semaine_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    semaine_->SetzemPlage(&sources_.PlageSource);
    semaine_->SetzemEventQuery(&sources_.QuerySource);
    semaine_->SetReadOnly(true);
    layout->addWidget(semaine_, 1);
    // The filter has no Qt parent and is owned by filtre_; Qt drops a destroyed filter from the
    // objects it watched.
    filtre_ = std::make_unique<TFiltreDoubleClic>(*debut_, [this](bool fin) { PlaceSurDate(fin); });
    debut_->installEventFilter(filtre_.get());
    fin_->installEventFilter(filtre_.get());
    return *detail;
}

void TOngletLecturesVehicule::LieSignaux() {
    Ui::TFormVehicule& ui = *forme_.ui_;
    QObject::connect(ui.BitBtnLireVU, &QPushButton::clicked, &forme_, [this] { LireFichierVU(); });
    QObject::connect(ui.BitBtnSupprimerSource, &QPushButton::clicked, &forme_, [this] { SupprimeSource(); });
    // One connection is enough: the two buttons share a parent and exclude each other, so picking
    // the other slot toggles this one off and arrives as false, slot 1. Connecting both would run
    // ChoisitSlot twice per change.
    QObject::connect(slotConducteur_, &QRadioButton::toggled, &forme_, [this](bool coche) { ChoisitSlot(coche ? 0 : 1); });
    // Queued as the panels post their messages.
    QObject::connect(listeEvenements_, &TzemListes1B::EventFaultDoubleClicked, &forme_, [this] { InfractionDepuisEvenement(); },
                     Qt::QueuedConnection);
    // Both panels lead to the same handler, which goes by the list number in the signal and not by
    // the sender.
    for (TzemListes1B* panneau : {listeEvenements_, listes_})
        QObject::connect(panneau, &TzemListes1B::GridRowTouched, &forme_, [this](int liste) { LigneTouchee(liste); },
                         Qt::QueuedConnection);
    QObject::connect(identification_, &TzemIdentCaract1B::RawDataRequested, &forme_, [this] { AfficheDonneesBrutes(); },
                     Qt::QueuedConnection);
}

// Sets both print actions each time, to a callback or to none, so it can be called again after the
// rights change.
void TOngletLecturesVehicule::AppliqueDroits() {
    const TDroitsVehicule droits = DroitsVehicule(ConfigPays().CP_ActiveDirectory, DroitsUtilisateur());
    const auto montre = [&droits](const char* commande) {
        for (const TEtatControle& etat : droits.Visibles)
            if (etat.Controle == commande)
                return etat.Valeur;
        // A command that the rights do not list counts as visible; only an explicit entry can hide
        // it.
        return true;
    };
    // The explicit std::function type is needed because a lambda and nullptr have no common type
    // in a conditional expression.
    listeEvenements_->SetEventPrintEventFault(montre(kCommandesImpression[2]) ? std::function<void()>([this] { Imprime(true); })
                                                                               : nullptr);
    listes_->SetEventPrintList(montre(kCommandesImpression[3]) ? std::function<void()>([this] { Imprime(false); }) : nullptr);
}

// ---- refresh ----

TLecture* TOngletLecturesVehicule::LectureCourante() const {
    // The const_cast is there because CurrentElement is not const. With no current element the
    // dynamic_cast passes the null on, so callers must test the result.
    return dynamic_cast<TLecture*>(const_cast<TModelListHandle&>(lectures_).CurrentElement());
}

// The model reading is the key into the link's table of engine readings. No selection, no vehicle
// or no link of the expected class gives nullptr, which Rafraichit treats as nothing to show.
TzemLecture* TOngletLecturesVehicule::LectureMoteur() const {
    const TLecture* lecture = LectureCourante();
    TLinkZemBold* lien = LienDe(forme_.GetVehicule());
    return lecture != nullptr && lien != nullptr ? lien->LiensLectures().GetObject(lecture) : nullptr;
}

// Used when there is no engine reading to show, before a source is removed and at destruction.
void TOngletLecturesVehicule::VideLecture() {
    sources_.BaseSource.Setlecture(nullptr);
    for (TzemListes1B* panneau : {listeEvenements_, listes_})
        panneau->SetLecture(nullptr);
    anomalies_->SetLecture(nullptr);
}

void TOngletLecturesVehicule::Rafraichit() {
    const TLecture* lecture = forme_.GetVehicule() != nullptr ? LectureCourante() : nullptr;
    // Visibility follows the model reading, not the engine one: a reading without an engine
    // counterpart still shows the panel, with its lists emptied below.
    panneau_->setVisible(lecture != nullptr);
    TzemLecture* moteur = lecture != nullptr ? LectureMoteur() : nullptr;
    if (moteur == nullptr) {
        VideLecture();
        return;
    }
    // The base and the window are loaded before the panels, and the week view is refreshed last,
    // so that it draws from the new reading.
    sources_.BaseSource.Setlecture(moteur);
    TzemPlage& plage = sources_.PlageSource;
    // Whole days, with one added so that the last day is fully inside: activities from 45000.25 to
    // 45002.75 give the bounds 45000 and 45003. The bounds come first, then the position is set to
    // the local end of the activities.
    plage.SetPositionMinMax(static_cast<int>(std::floor(moteur->GetactivityStartDate())),
                            static_cast<int>(std::floor(moteur->GetactivityEndDate())) + 1);
    plage.SetPositionAffectee(moteur->GetactivityEndDateLocal());
    identification_->SetLecture(moteur);
    caracteristiques_->SetLecture(moteur);
    listeEvenements_->SetLecture(moteur);
    listes_->SetLecture(moteur);
    anomalies_->SetLecture(moteur);
    listeEvenements_->RefreshListes();
    listes_->RefreshListes();
    // The page is switched only when anomalies were found; otherwise the user stays on the page
    // last chosen while moving through the readings.
    if (anomalies_->RefreshListe())
        pages_->setCurrentWidget(anomalies_);
    AfficheDetail(*lecture);
    semaine_->RefreshConteneurs();
}

// Shows local times taken from the model reading. The number of days is the reading's own value,
// not the difference between the two dates shown.
void TOngletLecturesVehicule::AfficheDetail(const TLecture& lecture) {
    debut_->setText(ToQString(DateTimeToStrCharts(lecture.GetactivityStartDateLocal())));
    fin_->setText(ToQString(DateTimeToStrCharts(lecture.GetactivityEndDateLocal())));
    jours_->setText(QString::number(lecture.GetactivityDays()));
}

// The index is set before the views are notified, so that they redraw with the events of the
// chosen slot.
void TOngletLecturesVehicule::ChoisitSlot(int slot) {
    sources_.BaseSource.IndexEventsSelected = slot;
    sources_.QuerySource.NotifyViews(nullptr);
    semaine_->RefreshConteneurs();
}

void TOngletLecturesVehicule::PlaceSurDate(bool fin) {
    const TLecture* lecture = LectureCourante();
    if (lecture == nullptr)
        return;
    const TDateTime date = fin ? lecture->GetactivityEndDateLocal() : lecture->GetactivityStartDateLocal();
    // floor drops the time of day: an end at 45002.75 places the window on 45002, the start of
    // that day.
    sources_.PlageSource.SetPositionAffectee(std::floor(date));
}

// ---- commands ----

void TOngletLecturesVehicule::LireFichierVU() {
    TImportControle* import = GetImportControle();
    if (import == nullptr)
        return;
    TArgumentsImport arguments;
    arguments.SourceType = "TF";
    arguments.InitialDir = GetPoste().GetCheminImportCleMemoireComplet();
    // The form reloads the vehicle only when the import reports success; otherwise the page keeps
    // its present state.
    if (import->ImportLectureVU(arguments))
        forme_.VehiculeChange();
}

void TOngletLecturesVehicule::SupprimeSource() {
    TVehicule* vehicule = forme_.GetVehicule();
    TLecture* lecture = LectureCourante();
    if (vehicule == nullptr || lecture == nullptr)
        return;
    const QString question = ToQString(GetTextesFormes().GetValidationSuppressionSource());
    // Any answer but Yes, closing the dialog included, leaves the vehicle untouched.
    if (ZemMessageDlg(question, TMsgDlgType::mtConfirmation, {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) != mrYes)
        return;
    // From here to the merge the views still point into the freed reading: no event loop runs.
    forme_.LecturesRetirees().emplace_back(lecture->GetFileName(), lecture->GetSourceType());
    // The base, the lists and the anomalies let go of the engine reading before the link removes
    // it below.
    VideLecture();
    // The model reading is taken out of the vehicle first but deleted last, since it is still the
    // key by which the link finds the engine reading. Remplissage then works on the remaining
    // readings only, and VehiculeChange brings the form up to date.
    vehicule->GetrLecture().Remove(lecture);
    if (TLinkZemBold* lien = LienDe(vehicule))
        lien->LiensLectures().Remove(lecture);
    lecture->Delete();
    vehicule->Remplissage(Analyseur());
    forme_.VehiculeChange();
}

void TOngletLecturesVehicule::InfractionDepuisEvenement() {
    // The right is read at each call, as this handler is reached from a double click and not from
    // a button that could be hidden.
    if (!DroitsVehicule(ConfigPays().CP_ActiveDirectory, DroitsUtilisateur()).InfractionManuellePermise)
        return;
    TControle* controle = forme_.Controle();
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    if (controle == nullptr || module == nullptr)
        return;
    // Both helpers read the current row of the events list by field name, the dates as day numbers
    // held in doubles.
    const auto texte = [this](const char* champ) { return ToStdString(listeEvenements_->EventFaultField(champ).toString()); };
    const auto date = [this](const char* champ) { return listeEvenements_->EventFaultField(champ).toDouble(); };
    // Set again at each call, so that the dialog offers the drivers of the control now open.
    conducteurs_.SetRoot(forme_.BoldListHandle().Root(), "rConducteur");
    // Created before the dialog because the dialog works on it; every way out without acceptance
    // must therefore delete it.
    TInfraction& infraction = module->Controle().Create<TInfraction>();
    TConducteur* conducteur = nullptr;
    const bool accepte = TAjoutInfractionEnModeManuel::Execute(&forme_, &infraction, date("DHBegin"), date("DHEnd"), texte("TXT1"),
                                                              texte("TXT2"), 9999, conducteur, &conducteurs_, true);
    // Acceptance without a chosen driver is also discarded, as an infringement has to hang on a
    // driver.
    if (!accepte || conducteur == nullptr) {
        infraction.Delete();
        return;
    }
    // Attached to the driver before the summaries are updated, so that they take it into account:
    // first the driver's, then the flag for the whole control.
    conducteur->GetrInfraction().Add(&infraction);
    UpdateRecapInfraction(controle, conducteur, module->Reference());
    UpdateRecapInfractionFlagNotOk(controle, module->Reference());
}

void TOngletLecturesVehicule::ImprimeEvenements() { Imprime(true); }
void TOngletLecturesVehicule::ImprimeListe() { Imprime(false); }

// Common end of the print buttons and the two public print methods. It prints the rows held by the
// grid of the list concerned, and does nothing without a report service or a vehicle.
void TOngletLecturesVehicule::Imprime(bool evenements) {
    IServicesRapports* services = GetServicesRapports();
    const TVehicule* vehicule = forme_.GetVehicule();
    if (services == nullptr || vehicule == nullptr)
        return;
    constexpr int kProprietaireVehicule = 2;
    if (evenements)
        services->EditionListeEvenementsAnomalies(vehicule->AsString(), listeEvenements_->EventFaultGrid().Rows(), true,
                                                  kProprietaireVehicule);
    else
        services->EditionListeInformations(vehicule->AsString(), listes_->ListGrid().Rows(), true, kProprietaireVehicule);
}

bool TOngletLecturesVehicule::Raccourci(int key, bool ctrl, bool alt, bool shift) {
    // Qt's codes for A to Z equal their ASCII codes, so the cast to char below keeps them: Key_H
    // is 72, 'H'. Other keys must be kept out, since F1, 0x01000030, would shrink to '0'.
    if (key < Qt::Key_A || key > Qt::Key_Z || !panneau_->isVisible())
        return false;
    const std::string nom =
        BoutonRaccourciLecture(pages_->currentIndex(), static_cast<char>(key), ctrl, alt, shift, ConfigPays().CP_ShortcutsSET);
    auto* bouton = nom.empty() ? nullptr : panneau_->findChild<QAbstractButton*>(QString::fromStdString(nom));
    // A button hidden by its page or disabled does not take the key; false tells the caller that
    // it was not used.
    if (bouton == nullptr || !bouton->isVisible() || !bouton->isEnabled())
        return false;
    // click() follows the same path as the mouse, so the print action set by AppliqueDroits
    // applies here too.
    bouton->click();
    return true;
}

void TOngletLecturesVehicule::AfficheDonneesBrutes() {
    const TLecture* lecture = LectureCourante();
    const TVehicule* vehicule = forme_.GetVehicule();
    const TControle* controle = forme_.Controle();
    // The country setting can switch the viewer off; the control is needed as well because the
    // source file is opened through it.
    if (!ConfigPays().CP_AfficherArchiveDansVardex || lecture == nullptr || vehicule == nullptr || controle == nullptr)
        return;
    // Copied as a string and captured by value, so the name generator holds no pointer to the
    // vehicle and builds a name only when called.
    const std::string immatriculation = vehicule->GetImmatriculation();
    AfficheFichierSource(*lecture, *controle,
                         [immatriculation] { return NomFichierSourceVehicule(immatriculation, NombreAleatoireFichier()); });
}

void TOngletLecturesVehicule::LigneTouchee(int liste) {
    // Only the two lists with a chart are served; any other number is ignored.
    if (liste != 1 && liste != 2)
        return;
    // A reference to the member pointer, so that the object made on first use is stored there and
    // reused for later rows. Each chart keeps its own selection, which must outlive its use by the
    // chart's query.
    std::unique_ptr<TzemSelectionActiviteEvent>& selection = liste == 1 ? selectionEvenements_ : selectionListes_;
    if (!selection)
        selection = std::make_unique<TzemSelectionActiviteEvent>();
    const auto champ = [this, liste](const char* nom) {
        return (liste == 1 ? listeEvenements_->EventFaultField(nom) : listes_->ListField(nom)).toDouble();
    };
    // The list number picks panel, selection and chart together: 1 takes the period from the
    // events row, 2 from the information row.
    GraphiqueListe(liste).AfficheEvenement(champ("DHBegin"), champ("DHEnd"), *selection);
}

}  // namespace karvelon
