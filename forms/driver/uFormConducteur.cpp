/*
 * Keeps the detail pages, reference lists, chart windows and event queries in step with the
 * current element of the driver list. The constructor binds the widgets, builds the page contents
 * and then attaches an observer that sends a change of current driver to ConducteurChange. That
 * method releases the previous driver's events, loads the new readings, picks a page, attaches the
 * new events, sets the windows and then refreshes the visible page. Page contents register a
 * refresh callback under their tab widget, and PageChange, SelectLecture and ConducteurChange run
 * it. The flags affiche_, pret_ and selectionEnCours_ decide when a change is published as the
 * global driver or reaches the charts.
 */
#include "forms/driver/uFormConducteur.h"

#include "ui_uFormConducteur.h"

#include <QtWidgets/QGridLayout>

#include "forms/driver/uSuiviListeConducteur.h"
#include "forms/common/uFormCalqueInfraction.h"
#include "forms/driver/uOngletActivites.h"
#include "forms/driver/uOngletGraphiques.h"
#include "forms/driver/core/uReglesGraphiques.h"

#include <QtCore/QScopeGuard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLayout>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabBar>

#include <algorithm>
#include <cmath>

#include "display/charts/uActiviteMois.h"
#include "display/charts/zemCalquesEchelle.h"
#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemCalquesEventInfraction.h"
#include "display/controls/ZemMessageDlg.h"
#include "display/controls/zemBoldGrid.h"
#include "display/controls/zemBoldSortingGrid.h"
#include "display/controls/zemQtSupport.h"
#include "display/core/zemLocalizer.h"
#include "display/core/zemModelLookups.h"
#include "display/core/zemPlages.h"
#include "forms/record/core/uFicheControlable.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/core/uImportControle.h"
#include "shell/forms/uFenetrePrincipale.h"
#include "shell/forms/uRegistreFormes.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemInfosVehicule.h"
#include "tacho/model/zemSelectionActivite2.h"
#include "tacho/sources/zemBase64.h"

namespace karvelon {

namespace {

// The rows the identity tab's check-box column keeps empty for the settings that move things.
constexpr int kRangeeIndependantRemontee = 11;
constexpr int kRangeeEcartChronoservices = 12;

// Null when there is no persistence module; the caller has to test for it before binding a list.
TModelSpace* EspaceReference() {
    TDataModulePersistance* module = GetDataModulePersistanceGlobal();
    return module != nullptr ? &module->Reference() : nullptr;
}

// The disc-image state of the driver grid's second column: 0 grey, 1 green, 2 orange.
class TDelegueImagesDisque final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base paint is not called, so the cell shows a plain colour and neither its text nor a
    // selection highlight. The text "1" gives green; an empty or non-numeric text fails the
    // conversion and leaves the cell unpainted, as does a number outside 0 to 2, which would index
    // past the table.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        static const QColor couleurs[] = {Qt::gray, Qt::green, QColor(255, 153, 0)};
        bool ok = false;
        const int etat = index.data(Qt::DisplayRole).toString().toInt(&ok);
        if (ok && etat >= 0 && etat <= 2)
            painter->fillRect(option.rect, couleurs[etat]);
    }
};

// Each object of a text list bound to the current driver's member.
template <class Widget>
void Lie(Widget* widget, TModelReferenceHandle& courant, const char* membre) {
    widget->SetBoldHandle(&courant);
    widget->SetExpression(membre);
}

}  // namespace

// The order of the steps matters: the widgets must exist before they are bound, and
// AppliqueCreation looks widgets up by object name, so it can act on those built before it runs.
// The observer comes near the end because its callback uses the page objects.
TFormConducteur::TFormConducteur(QWidget* owner)
    : TFormAncetreListeDetail(owner, "Conducteurs"),
      ui_(std::make_unique<Ui::TFormConducteur>()),
      eventBase_(std::make_unique<TzemEventBase>()),
      eventBaseBrutes_(std::make_unique<TzemEventBase>()),
      eventQuery_(std::make_unique<TzemEventQuery>()),
      plageSemaine_(std::make_unique<TzemPlage>()),
      plageJour_(std::make_unique<TzemPlage>()),
      plageZoom_(std::make_unique<TzemPlage>()),
      eventQueryInfraction_(std::make_unique<TzemEventQuery>()),
      plageInfraction_(std::make_unique<TzemPlage>()),
      echelleInfraction_(std::make_unique<TzemCalqueEchelleTemps>()),
      activitesInfraction_(std::make_unique<TzemCalqueEventActivite>()),
      calqueInfraction_(std::make_unique<TzemCalqueEventInfractionSimple>()),
      dateSaisieManuelle_(EncodeDate(1980, 1, 1)) {
    setWindowTitle(QStringLiteral("Conducteurs"));
    ui_->setupUi(&Detail());
    Detail().show();
    // Assigned before the page objects are built, because a later assignment would discard the
    // rows they add through AjouteRaccourci.
    raccourcis_ = RaccourcisConducteur();

    BoldListHandle().SetOrder(OrderByText<TConducteur>([](const TConducteur& c) { return c.GetNom(); }));
    BoldListHandle().SetFilter(FilterBy<TConducteur>([](const TConducteur& c) { return !c.GetisEntreprise(); }));
    BoldListHandle().SetRoot(nullptr, "rConducteur");
    Grille().AddColumn(QStringLiteral("Conducteurs"), "", 200);
    Grille().AddColumn(QString(), "EtatLectureImagesDisque", 20);
    // The grid counts a column 0 before the two added here, so the names are column 1 and the
    // image state is column 2. AppliqueCreation relies on the same indexes.
    Grille().setItemDelegateForColumn(2, MakeChild<TDelegueImagesDisque>(&Grille()));

    lectures_.SetOrder(OrderByNumber<TLecture>([](const TLecture& l) { return l.GetactivityEndDate(); }));
    // Rooted on the current handle rather than on a driver object, so the readings list follows
    // the driver list without being bound again.
    lectures_.SetRoot(&BoldListHandle().CurrentHandle(), "rLecture");
    LieListes();
    LieIdentite();
    LieComportements();

    // LieEvenements gives both event bases the same reading manager; this flag is what sets them
    // apart.
    eventBaseBrutes_->DonneesBrutes = true;
    plageSemaine_->SetAmplitude(7);
    plageSemaine_->SetAmplitudeMove(amSemaine);
    plageJour_->SetAmplitude(1);
    plageJour_->SetAmplitudeMove(amJour);
    eventQuery_->SetzemEventBase(eventBase_.get());

    activites_ = std::make_unique<TOngletActivites>(*this);
    AppliqueCreation();
    graphiques_ = std::make_unique<TOngletGraphiques>(*this);
    CreeOngletInfractions();
    LieRapports();
    AjouteBoutonsOnglet(PageControl(), 350);
    // Connected once the pages are built, so tab changes made during their construction do not
    // reach PageChange. Those made later by ChoisitPage do.
    connect(&PageControl(), &QTabWidget::currentChanged, this, [this](int index) { PageChange(index); });
    // A change of current element runs the whole driver change; the other notifications just
    // update which tabs are visible.
    suiviConducteur_ = std::make_unique<TSuiviListe>(BoldListHandle(), [this](bool courant) {
        if (courant)
            ConducteurChange();
        else
            VisibiliteOnglets();
    });
    // Brings the pages in step with the initial current element. The flags affiche_ and pret_ are
    // still false, so this first pass neither replaces the global current driver nor applies the
    // chart settings.
    ConducteurChange();
}

// Teardown runs from users to used: the observers go first so that no list change calls back into
// a half-destroyed form, then the export callback, which reaches activites_, and then the page
// objects, while the query, bases and windows they work on still exist.
TFormConducteur::~TFormConducteur() {
    DetacheSuivis();
    eventQuery_->OnActiviteExport = nullptr;
    activites_.reset();
    graphiques_.reset();
    // The child widgets belong to the base part of the form and outlive the members of this class.
    // Clearing their pointers keeps them from holding windows and queries that have already been
    // freed.
    ui_->zemConteneurInfraction->SetzemPlage(nullptr);
    ui_->ModifActiviteInfraction->SetzemPlage(nullptr);
    ui_->ModifActiviteInfraction->SetzemEventQuery(nullptr);
    eventQueryInfraction_->SetFZemSelectionActivite(nullptr);
    eventQueryInfraction_->SetzemEventBase(nullptr);
    // Has to run while eventQuery_ and both bases still exist, since it clears the selection and
    // the reading managers they hold.
    DelieEvenements();
    eventQuery_->SetzemEventBase(nullptr);
}

QTabWidget& TFormConducteur::PageControl() const { return *ui_->zemPageControl; }
QTabWidget& TFormConducteur::PageControlGraphiques() const { return *ui_->PageControlGraphiques; }
// The month window belongs to the charts page, unlike the week, day and zoom windows, so this may
// be called only while graphiques_ exists.
TzemPlage& TFormConducteur::PlageMois() const { return graphiques_->ActiviteMois().Plage(); }

// The const_cast is there because the list accessor is not const; nothing is modified. An empty
// list, or a current element of another type, gives null.
TConducteur* TFormConducteur::GetConducteur() const {
    return dynamic_cast<TConducteur*>(const_cast<TFormConducteur*>(this)->BoldListHandle().CurrentElement());
}

// The control at the root of the driver list has priority. When the list has no root, or its root
// holds something else, the globally current control is used, and that may be null, as the
// callers' tests expect.
TControle* TFormConducteur::Controle() const {
    TModelReferenceHandle* racine = const_cast<TFormConducteur*>(this)->BoldListHandle().Root();
    if (racine != nullptr)
        if (auto* controle = dynamic_cast<TControle*>(racine->Value()))
            return controle;
    return GetControleCourant();
}

// ---- creation ----

void TFormConducteur::LieListes() {
    // Without a reference space the five reference lists stay unbound and the form still opens.
    TModelSpace* reference = EspaceReference();
    if (reference == nullptr)
        return;
    const auto tri = OrderByText<TPays>([](const TPays& p) { return p.GetTri(); });
    // Three handles cover the same country class because a combo shows the current element of its
    // own handle: the licence, nationality and card countries can then differ for one driver.
    paysPermis_.SetOrder(tri);
    paysPermis_.SetClass(*reference, TPays::StaticClassInfo());
    paysNationalite_.SetOrder(OrderByText<TPays>([](const TPays& p) { return p.GetTriNationalite(); }));
    paysNationalite_.SetExpression("Nationalite");
    paysNationalite_.SetClass(*reference, TPays::StaticClassInfo());
    paysCarte_.SetOrder(tri);
    // Countries whose numeric code is 0 cannot be picked for the card, though they remain in the
    // licence and nationality lists.
    paysCarte_.SetFilter(FilterBy<TPays>([](const TPays& p) { return p.GetCodeNum() != 0; }));
    paysCarte_.SetClass(*reference, TPays::StaticClassInfo());
    categories_.SetExpression("Intitule");
    categories_.SetClass(*reference, TPermisCategorie::StaticClassInfo());
    reglementations_.SetExpression("Intitule");
    reglementations_.SetClass(*reference, TInfractionReglementation::StaticClassInfo());
}

void TFormConducteur::LieIdentite() {
    // The edits are bound to the handle, not to a driver, so moving the current element is enough
    // to make them show another one.
    TModelReferenceHandle& courant = BoldListHandle().CurrentHandle();
    for (auto [edit, membre] : {std::pair{ui_->EditNom, "Nom"}, std::pair{ui_->EditPrenom, "Prenom"},
                                std::pair{ui_->EditLieuNaissance, "torvacndlieunais"},
                                std::pair{ui_->EditPermisNumero, "PermisNumero"},
                                std::pair{ui_->EditPermisAutorite, "PermisAutorite"},
                                std::pair{ui_->EditPermisCategorie, "PermisCategorie"},
                                std::pair{ui_->EditDCNumero, "DCNumero"},
                                std::pair{ui_->EditIdentifiant, "NumeroIdentification"},
                                std::pair{ui_->EditCertificat, "CertificatMatiereDangereuse"},
                                std::pair{ui_->EditNumeroCarteADR, "CarteQualification_Numero"}})
        Lie(edit, courant, membre);
    // A date without time: shown as the date, ten blanks when there is none.
    ui_->EditNaissance->SetSaisieDate(true);
    Lie(ui_->EditNaissance, courant, "Naissance");
    Lie(ui_->MemoRemarques, courant, "Remarques");
    Lie(ui_->ComboBoxCivilite, courant, "Civilite");
    ui_->ComboBoxCivilite->SetItems({"-", "M.", "Mme", "Mlle"});
    for (auto [picker, membre] : {std::pair{ui_->DateTimePickerNaissance, "Naissance"},
                                  std::pair{ui_->DateTimePickerCarteFormation, "CarteFormation_FinValidite"},
                                  std::pair{ui_->DateTimePickerFinValiditeADR, "CarteQualification_FinValidite"},
                                  std::pair{ui_->DateTimePickerExamPsycho, "DateExamPsychoBulgare"}})
        picker->BindBoldDate(&courant, membre);
    for (auto [box, membre] : {std::pair{ui_->CheckBoxIndependant, "Independant"}, std::pair{ui_->CheckBoxFIMO, "FIMO"},
                               std::pair{ui_->CheckBoxFCOS, "FCOS"},
                               std::pair{ui_->CheckBoxCarteFormation, "CarteFormation_Disponible"},
                               std::pair{ui_->CheckBoxADR, "ADR"}}) {
        Lie(box, courant, membre);
        // The caption is taken from the text before the next line empties it; in the opposite
        // order the caption would be empty.
        box->SetCaption(box->text());
        box->setText(QString());
    }
    // The country, category and regulation combos show their list's current element.
    for (auto [combo, liste] : {std::pair{ui_->ComboBoxNationalite, &paysNationalite_},
                                std::pair{ui_->ComboBoxPermisPays, &paysPermis_},
                                std::pair{ui_->ComboBoxCartePays, &paysCarte_},
                                std::pair{ui_->ComboBoxPermisCategorie, &categories_},
                                std::pair{ui_->ComboBoxReglementation, &reglementations_}}) {
        // These combos follow the current element of a reference list, not a member of the driver.
        // The driver's own value has to be selected in that list: RepareEtAffichePays does it for
        // the countries and AfficheReglementation for the regulation.
        combo->SetBoldListHandle(liste);
        combo->SetBoldHandle(&liste->CurrentHandle());
        combo->SelectChangeAction = TBoldComboSelectChangeAction::bdcsNone;
    }
    ui_->EditLanguePreferee->SetReadOnly(true);
}

void TFormConducteur::AppliqueCreation() {
    const TControle* controle = Controle();
    // The visibility rules depend on the country settings, the application mode and the place type
    // of the control, which counts as 0 when there is no control.
    const TContexteCreation contexte{ConfigPays(), GetModeApplication(), controle != nullptr ? controle->GetLieuType() : 0};
    for (const TLigneCreation& ligne : LignesCreation()) {
        // This loop handles rows that act on named widgets. The column, mask and layout choices
        // are asked for one by one further down.
        if (ligne.Effet == TEffetCreation::Drapeau)
            continue;
        for (const std::string& nom : ligne.Controles) {
            // A name from the table that matches no widget of the form is passed over silently.
            QWidget* widget = findChild<QWidget*>(QString::fromStdString(nom));
            if (widget == nullptr)
                continue;
            // The state is asked for by name and not by row, so a widget named in several rows
            // gets the same answer whichever row comes last.
            const TEtatCreation etat = EtatCreation(contexte, nom);
            widget->setVisible(etat.Visible);
            widget->setEnabled(etat.Actif);
        }
    }
    if (!EtatCreation(contexte, kColonneImagesDisque).Visible) {
        // The name column takes over the width of the hidden one: with the widths given at
        // creation, 200 + 20 = 220, so the grid keeps its total width.
        Grille().Column(1).SetLargeur(Grille().Column(1).GetLargeur() + Grille().Column(2).GetLargeur());
        Grille().setColumnHidden(2, true);
    }
    if (EtatCreation(contexte, kDatesSansMasque).Visible)
        ui_->EditNaissance->SetNoMask(true);
    QGridLayout& cases = *ui_->LayoutCases;
    if (EtatCreation(contexte, kChronoservicesDecale).Visible) {
        // The layout adds its vertical spacing to the row, so the spacing is subtracted to make
        // the gap 22 pixels in total: with a spacing of 6 the row gets 16.
        cases.setRowMinimumHeight(kRangeeEcartChronoservices, 22 - cases.verticalSpacing());
        ui_->BitBtnChronoservices->setFixedHeight(ui_->BitBtnChronoservices->sizeHint().height() - 10);
    }
    // Moved up (the memo and the OTR boxes hidden), the independent box follows the ADR dates.
    if (EtatCreation(contexte, kCasesRemontees).Visible) {
        // The box leaves its old cell before it is added to the new one, where it spans two
        // columns.
        cases.removeWidget(ui_->CheckBoxIndependant);
        cases.addWidget(ui_->CheckBoxIndependant, kRangeeIndependantRemontee, 0, 1, 2);
    }
}

// ---- showing ----

void TFormConducteur::showEvent(QShowEvent* event) {
    // The base handles each show, while the rest is for the first one: affiche_ is set further
    // down, so hiding and showing the form again keeps the selected driver and page.
    TFormAncetreListeDetail::showEvent(event);
    if (affiche_)
        return;
    // The driver list in its own order again (the readings grid comes with its page).
    if (auto* triable = dynamic_cast<TzemBoldSortingGrid*>(&Grille()))
        triable->SetValueOrderCol(-1);
    // Read before the list moves. Since affiche_ is still false, the driver change triggered by
    // the selection below does not overwrite the global driver.
    TConducteur* global = GestionGlobal().GetConducteurCourant();
    TModelListHandle& liste = BoldListHandle();
    if (global != nullptr && liste.IndexOf(global) >= 0)
        liste.SetCurrentElement(global);
    // Falls back on the first driver when the global one is missing or is not in this list.
    if (liste.CurrentElement() == nullptr && liste.Count() > 0)
        liste.SetCurrentIndex(0);
    // This form's driver becomes the global one only if there was none; a global driver absent
    // from the list is left as it is.
    if (global == nullptr)
        GestionGlobal().SetConducteurCourant(GetConducteur());
    graphiques_->AppliqueParametres();
    // The activity layer's export, in debug mode.
    if (IsModeMiseAuPoint())
        eventQuery_->OnActiviteExport = [this](TzemEventQuery&, TEventList& activites) { activites_->ExporteActivites(activites); };
    // From here on ConducteurChange publishes the driver as the global one (affiche_) and
    // reapplies the chart settings (pret_).
    affiche_ = true;
    pret_ = true;
    PageChange(PageControl().currentIndex());
    CalculeDistancesVehicules();
    // PageChange above may have switched the tab buttons on; they go off here, and ApresAffichage
    // sets them again according to the page.
    SetAvecBoutonsOnglet(false);
}

void TFormConducteur::ApresAffichage() {
    UpdateRights();
    SetAvecBoutonsOnglet(PageControl().currentIndex() != pgIdentite);
}

void TFormConducteur::closeEvent(QCloseEvent* event) {
    TFormAncetreListeDetail::closeEvent(event);
    // From here list changes no longer reach the form, even if the object lives on after being
    // closed.
    DetacheSuivis();
    graphiques_->EnregistreParametres();
}

// Runs on closing and again from the destructor, and passes over an observer that does not exist.
void TFormConducteur::DetacheSuivis() {
    if (suiviConducteur_)
        suiviConducteur_->Detache();
    if (suiviInfraction_)
        suiviInfraction_->Detache();
}

void TFormConducteur::resizeEvent(QResizeEvent* event) {
    TFormAncetreListeDetail::resizeEvent(event);
    PlaceBoutonsOnglet();
}

// ---- driver change ----

void TFormConducteur::ConducteurChange() {
    // Releases the previous driver first: conducteurLie_ still names that one, although the
    // current element of the list has already moved on.
    DelieEvenements();
    dateSaisieManuelle_ = EncodeDate(1980, 1, 1);
    TConducteur* conducteur = GetConducteur();
    if (conducteur != nullptr) {
        if (auto* images = findChild<QWidget*>(QStringLiteral("BitBtnImagesDisque")))
            images->setEnabled(conducteur->GetidOption7() != 0);
        AfficheConducteurPrincipal();
        if (ConfigPays().CP_CommentDriverModifications) {
            ui_->MemoModifications->setPlainText(QString::fromStdString(DecodeCommentaires(conducteur->GetCommentModifications())));
        }
        LieConnexionConducteurUnique(*conducteur);
        // The readings come before LieEvenements and FixeFenetres, which work from the reading
        // manager and the activity bounds of the driver.
        ChargeLectures(*conducteur);
        if (pret_)
            graphiques_->AppliqueParametres();
        AfficheLanguePreferee();
        if (conducteur->GetTypeConducteurOTR2() == 0)
            ui_->RadioButtonRegulier->setChecked(true);
        else if (conducteur->GetTypeConducteurOTR2() == 1)
            ui_->RadioButtonOccasionnel->setChecked(true);
        RepareEtAffichePays();
    }
    // These two steps also run without a driver, so that an empty list still gets its edit states
    // and hidden tabs; everything after them needs a driver.
    AppliqueEtatsEdition(EstEnConsultation());
    VisibiliteOnglets();
    if (conducteur == nullptr)
        return;
    ChoisitPage(*conducteur);
    LieEvenements(*conducteur);
    FixeFenetres(*conducteur);
    AfficheReglementation();
    // Skipped while the form is being built or first shown, and during SelectLecture, which
    // publishes the driver itself once its own steps are done.
    if (affiche_ && !selectionEnCours_)
        GestionGlobal().SetConducteurCourant(conducteur);
    CalculeDistancesVehicules();
    RestaureListeInfractions();
    AfficheInfraction();
    // ChoisitPage may already have triggered a refresh through PageChange, but before the events
    // and windows of this driver were set. This one shows the final state.
    RafraichitOngletActif(true);
    graphiques_->ConducteurChange();
}

void TFormConducteur::AfficheConducteurPrincipal() {
    const TControle* controle = Controle();
    // setChecked emits the same signal as a user's click, so majPrincipal_ marks the change as
    // coming from the program while it lasts.
    majPrincipal_ = true;
    // The test on the driver matters: without it, a control with no main driver and a list with no
    // current driver would compare null with null and tick the box.
    ui_->CheckBoxConducteurPrincipal->setChecked(controle != nullptr && GetConducteur() != nullptr &&
                                                 controle->GetrConducteurPrincipal() == GetConducteur());
    majPrincipal_ = false;
}

void TFormConducteur::ChargeLectures(TConducteur& conducteur) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack in Qt, so each set needs its restore; the guard provides it
    // even if loading throws.
    const auto curseur = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    RemplitLectures(conducteur);
}

void TFormConducteur::AfficheLanguePreferee() {
    const TConducteur* conducteur = GetConducteur();
    const std::string code = conducteur != nullptr ? conducteur->GetDCPreferredLanguage() : std::string();
    const IZemLocalizer& localizer = GetZemLocalizer();
    ui_->EditLanguePreferee->setText(ToQString(localizer.GetLibellePreferredLanguage(code)));
    QComboBox& combo = *ui_->ComboBoxLanguePreferee;
    // Refilling the combo changes its current index several times; the blocked signals keep this
    // from passing for a choice by the user.
    const QSignalBlocker bloque(combo);
    combo.clear();
    for (const std::string& ligne : localizer.Lang_PreferredLanguage()) {
        // A line "xx=Name" gives the key "xx" and shows "Name". The split is at the first "=", and
        // a line without one serves as both key and label.
        const std::size_t egal = ligne.find('=');
        const std::string cle = egal == std::string::npos ? ligne : ligne.substr(0, egal);
        combo.addItem(ToQString(egal == std::string::npos ? ligne : ligne.substr(egal + 1)), ToQString(cle));
        if (!code.empty() && cle == code)
            combo.setCurrentIndex(combo.count() - 1);
    }
    // Qt makes the first item added to an empty combo current, so the absence of a choice has to
    // be restored when there is no code, which includes the case of no driver.
    if (code.empty())
        combo.setCurrentIndex(-1);
}

void TFormConducteur::RepareEtAffichePays() {
    // Needs a current driver, as the pointer is not tested here; ConducteurChange calls this
    // inside its own null check.
    TConducteur& c = *GetConducteur();
    const auto pays = [](const TModelListHandle& liste) {
        std::vector<const TPays*> tous;
        for (TModelObject* objet : liste.Objects())
            if (const auto* p = dynamic_cast<const TPays*>(objet))
                tous.push_back(p);
        return tous;
    };
    // Writes back only when the repaired identifier differs, so a driver whose countries are
    // already right is not touched.
    const auto repare = [](const std::string& actuel, const std::string& repare, auto ecrit) {
        if (repare != actuel)
            ecrit(repare);
    };
    // Each identifier is repaired against the list its own combo shows; for the card this is the
    // list without the countries of numeric code 0.
    repare(c.GetdcPays_ID(), IdentifiantPaysRepare(c.GetDCPaysTXT(), c.GetdcPays_ID(), pays(paysCarte_), false),
           [&](const std::string& id) { c.SetdcPays_ID(id); });
    repare(c.GetPermisPays_ID(), IdentifiantPaysRepare(c.GetPermisPays(), c.GetPermisPays_ID(), pays(paysPermis_), false),
           [&](const std::string& id) { c.SetPermisPays_ID(id); });
    repare(c.GetNationalite_ID(),
           IdentifiantPaysRepare(c.GetNationalite(), c.GetNationalite_ID(), pays(paysNationalite_), true),
           [&](const std::string& id) { c.SetNationalite_ID(id); });
    // The selections read the identifiers back from the driver, so they have to follow the
    // repairs.
    SelectPaysByCode(paysCarte_, c.GetdcPays_ID());
    SelectPaysByCode(paysPermis_, c.GetPermisPays_ID());
    SelectPaysByCode(paysNationalite_, c.GetNationalite_ID());
}

void TFormConducteur::AfficheReglementation() {
    const TConducteur* conducteur = GetConducteur();
    // With no driver the current element is set to null, so the previous driver's regulation does
    // not remain on display.
    reglementations_.SetCurrentElement(
        conducteur != nullptr ? FindListElementByMember(reglementations_, "SystemeID", conducteur->GetReglementation()) : nullptr);
}

void TFormConducteur::VisibiliteOnglets() {
    // The identity page is not in the list below and stays visible without a driver, so the form
    // keeps a page to show.
    const bool avecConducteur = GetConducteur() != nullptr;
    for (int page : {pgActivites, pgGraphiques, pgInfractions})
        PageControl().setTabVisible(page, avecConducteur);
}

void TFormConducteur::ChoisitPage(TConducteur& conducteur) {
    (void)conducteur;
    // An import in express mode goes straight to the week chart. Otherwise a change of driver
    // returns to the identity page.
    const IFenetrePrincipale* fenetre = GetFenetrePrincipale();
    if (fenetre != nullptr && fenetre->ModeExpress() && fenetre->ModeImport()) {
        PageControl().setCurrentIndex(pgGraphiques);
        PageControlGraphiques().setCurrentIndex(spSemaine);
        return;
    }
    PageControl().setCurrentIndex(pgIdentite);
    const TControle* controle = Controle();
    const int onglet = controle != nullptr ? controle->GetVisu_OngletActivite() : 0;
    // The value stored in the control selects the chart page in advance: 1 is the week, 2 the day,
    // and anything else the month, including the 0 used when there is no control.
    PageControlGraphiques().setCurrentIndex(onglet == 1 ? spSemaine : onglet == 2 ? spJour : spMois);
}

void TFormConducteur::DelieEvenements() {
    // The link of a driver being deleted is gone already: only a living link takes its selection
    // back.
    if (conducteurLie_ != nullptr && conducteurLie_->HasLink())
        if (auto* lien = dynamic_cast<TLinkZemBold*>(&conducteurLie_->GetLink()))
            lien->EventQuery().SetFZemSelectionActivite(&lien->SelectionActivite());
    // Forgotten at once, so a second call, such as the one from the destructor, does not reach for
    // the old link again. The lines below then empty the form's own query and bases, whether or
    // not a driver was attached.
    conducteurLie_ = nullptr;
    eventQuery_->ClearSelectionActivite();
    eventBase_->SetlectureManager(nullptr);
    eventBaseBrutes_->SetlectureManager(nullptr);
}

void TFormConducteur::LieEvenements(TConducteur& conducteur) {
    // A driver whose link is of another type gets no events: the bases keep the null managers left
    // by DelieEvenements, and conducteurLie_ stays null.
    auto* lien = dynamic_cast<TLinkZemBold*>(&conducteur.GetLink());
    if (lien == nullptr)
        return;
    eventBase_->SetlectureManager(&lien->LectureManager());
    eventBaseBrutes_->SetlectureManager(&lien->LectureManager());
    TzemEventQueryOptions options{eqoAvecSaisieDecoupage, eqoAvecSaisieLieuReposHebdo, eqoAvecHorsChamps,
                                  eqoAvecTrajetPrive, eqoAvecReposEquipage};
    if (GetModeApplication() == 2)
        options.Include(eqoSpecifCoupureSuisse);
    if (ConfigPays().CP_TransfoHorsChampsEnDispo)
        options.Include(eqoTransoHorsChampsEnDispo);
    if (ConfigPays().CP_TransfoHorsChampsEnTravail)
        options.Include(eqoTransoHorsChampsEnTravail);
    eventQuery_->SetOptions(options);
    // The query of the form borrows the selection owned by the link; DelieEvenements hands it back
    // to the link's own query.
    eventQuery_->SetFZemSelectionActivite(&lien->SelectionActivite());
    // Recorded once the selection has been taken, since this pointer tells DelieEvenements whose
    // link to give it back to.
    conducteurLie_ = &conducteur;
}

void TFormConducteur::FixeFenetres(TConducteur& conducteur) {
    const std::optional<TBornesActivites> bornes = BornesActivites(conducteur);
    TControle* controle = Controle();
    // A display date of 0 counts as not chosen yet and takes the driver's last activity, provided
    // it falls after 1 January 2000. A date already chosen is kept when the driver changes.
    if (controle != nullptr && controle->GetVisu_DateAffichage() == 0 && bornes && bornes->Dernier > EncodeDate(2000, 1, 1))
        controle->SetVisu_DateAffichage(bornes->Dernier);
    // A driver without activities leaves the windows where the previous one put them.
    if (!bornes)
        return;
    // The whole part of the date is the day and the fraction its time, so 45000.75 becomes 45000
    // and the windows start at midnight.
    const TDateTime jour = std::floor(controle != nullptr ? controle->GetVisu_DateAffichage() : bornes->Dernier);
    // The month, week and day windows share the same limits and the same day, so moving between
    // chart pages stays around one date.
    for (TzemPlage* plage : {&PlageMois(), plageSemaine_.get(), plageJour_.get()}) {
        plage->SetPositionMinMax(bornes->JourMin(), bornes->JourMax());
        plage->SetPositionAffectee(jour);
    }
    // The zoom window gets the day as its centre and no limits from here.
    plageZoom_->SetPositionAffecteeCentre(jour);
}

void TFormConducteur::CalculeDistancesVehicules() { CalculeDistancesControle(Controle()); }

TzemLectureManager* TFormConducteur::Manager(TControlable& controlable) { return ManagerLectures(controlable); }

// ---- selection ----

void TFormConducteur::SelectLecture(TConducteur* conducteur) {
    // Changing the current element below can lead back here through the observer; the flag stops
    // that second entry.
    if (selectionEnCours_)
        return;
    selectionEnCours_ = true;
    if (conducteur != nullptr)
        BoldListHandle().SetCurrentElement(conducteur);
    // The reading is selected after the driver, because the readings list depends on the current
    // driver.
    if (TConducteur* courant = GetConducteur())
        lectures_.SetCurrentElement(courant->GetrLectureCourante());
    RafraichitOngletActif(true);
    // Published once, after the driver and reading are in place; the flag kept ConducteurChange
    // from doing so midway.
    GestionGlobal().SetConducteurCourant(GetConducteur());
    selectionEnCours_ = false;
}

void TFormConducteur::SelectionneLecture(TConducteur* conducteur) { SelectLecture(conducteur); }

void TFormConducteur::SelectionneConducteur(TConducteur& conducteur) { SelectLecture(&conducteur); }

void TFormConducteur::RafraichitOngletActif(bool recharge) {
    // The lookup is by the visible tab widget; a page that registered no callback has nothing to
    // refresh.
    const auto it = rafraichissements_.find(PageControl().currentWidget());
    if (it != rafraichissements_.end() && it->second)
        it->second(recharge);
}

void TFormConducteur::EnregistreRafraichissement(QWidget& onglet, std::function<void(bool)> rafraichit) {
    // Registering again for the same tab replaces its earlier callback. The key must be the page
    // widget itself, as that is what RafraichitOngletActif looks up.
    rafraichissements_[&onglet] = std::move(rafraichit);
}

int TFormConducteur::GetVueGraphiqueActive() const {
    return VueGraphiqueActive(PageControl().currentIndex(), PageControlGraphiques().currentIndex());
}

namespace {

// A selection made on its first use.
TzemSelectionActiviteEvent& SurPremierUsage(std::unique_ptr<TzemSelectionActiviteEvent>& selection) {
    if (!selection)
        selection = std::make_unique<TzemSelectionActiviteEvent>();
    return *selection;
}

}  // namespace

TzemSelectionActiviteEvent& TFormConducteur::GetSelectionInfraction() { return SurPremierUsage(selectionInfraction_); }
TzemSelectionActiviteEvent& TFormConducteur::GetSelectionSource() { return SurPremierUsage(selectionSource_); }
TzemSelectionActiviteEvent& TFormConducteur::GetSelectionEvenements() { return SurPremierUsage(selectionEvenements_); }
TzemSelectionActiviteEvent& TFormConducteur::GetSelectionListes() { return SurPremierUsage(selectionListes_); }

// ---- pages ----

bool TFormConducteur::PageChangeRefusee() {
    // True means the change is refused and the user has been told; the caller then has to restore
    // the tab.
    if (!ChangementPageRefuse(GestionGlobal().GetEnEdition(), ConfigPays().CP_AllowTabChangeWhenModification))
        return false;
    const TFormLocalisationConst& textes = GetTextesFormes();
    ZemShowMessage(ToQString(textes.GetSImpossibleDeChange() + "\n" + textes.GetSCliquezSurValider1()));
    return true;
}

void TFormConducteur::PageChange(int index) {
    // The tab has already moved when this runs, so a refusal moves it back, with signals blocked
    // to avoid entering again. A call with the current index, as on first show, is not questioned.
    if (index != pageCourante_ && PageChangeRefusee()) {
        const QSignalBlocker bloque(PageControl());
        PageControl().setCurrentIndex(pageCourante_);
        return;
    }
    // Updated only once the change is accepted, since it names the page to return to after a
    // refusal.
    pageCourante_ = index;
    SetAvecBoutonsOnglet(index != pgIdentite);
    largeurPanneau_ = LargeurPanneauDroit(index);
    // A panel width of 0 squeezes the five buttons to nothing without touching their visible
    // state; any other width lifts the limit again.
    for (QPushButton* bouton : {&BitBtnCreer(), &BitBtnSupprimer(), &BitBtnModifier(), &BitBtnValider(), &BitBtnAnnuler()})
        bouton->setMaximumWidth(largeurPanneau_ == 0 ? 0 : QWIDGETSIZE_MAX);
    PlaceBoutonsOnglet();
    if (index != pgIdentite)
        AppliqueRepos24H();
    RafraichitOngletActif(true);
}

void TFormConducteur::PlaceBoutonsOnglet() {
    // A resize may arrive while there is no corner widget yet, in which case there is nothing to
    // place.
    QWidget* coin = PageControl().cornerWidget(Qt::TopRightCorner);
    if (coin == nullptr || coin->layout() == nullptr)
        return;
    // The corner's right margin stands for the panel (or for the "Modifier" button's width).
    const TPlacementOnglet placement = karvelon::PlaceBoutonsOnglet(width(), largeurPanneau_, 0, 0);
    // The margin pushes the buttons left from the edge: with a form 1000 wide and Glyphe2 at 850,
    // it is 1000 - 850 - 40 = 110.
    coin->layout()->setContentsMargins(0, 0, width() - placement.Glyphe2 - 40, 0);
}

void TFormConducteur::AppliqueRepos24H() {
    // Works on the global current driver, not on the current element of this form's list.
    TConducteur* global = GestionGlobal().GetConducteurCourant();
    if (global == nullptr)
        return;
    // The result has two optional parts, a value to store in the driver and a state for the box;
    // an empty one leaves its target unchanged.
    const TEtatRepos24H etat = EtatRepos24H(global->GetCaseCocherRepos24H(), ConfigPays().CP_CaseRepos24HCocheeParDefaut);
    if (etat.Stocke)
        global->SetCaseCocherRepos24H(*etat.Stocke);
    if (etat.Coche)
        if (auto* box = findChild<QAbstractButton*>(QStringLiteral("CheckBoxRepos24H")))
            box->setChecked(*etat.Coche);
}

// ---- keys and modes ----

void TFormConducteur::AncetreKeyDown(QObject* sender, int& key, Qt::KeyboardModifiers shift) {
    // The base goes first and may consume the key by setting it to 0, which the letter test below
    // then rejects.
    TFormAncetreListeDetail::AncetreKeyDown(sender, key, shift);
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return;
    // The cast is valid because the Qt codes for A to Z equal the ASCII capitals. The same letter
    // can lead to different buttons depending on the page and the modifiers.
    const std::string nom =
        BoutonRaccourci(raccourcis_, PageControl().currentIndex(), static_cast<char>(key), shift.testFlag(Qt::AltModifier),
                        shift.testFlag(Qt::ControlModifier), shift.testFlag(Qt::ShiftModifier), ConfigPays().CP_ShortcutsSET);
    if (nom.empty())
        return;
    auto* bouton = findChild<QAbstractButton*>(QString::fromStdString(nom));
    // A shortcut does no more than a mouse click could: a hidden or disabled button is not
    // pressed, and the key is then left unconsumed.
    if (bouton != nullptr && bouton->isVisible() && bouton->isEnabled()) {
        bouton->click();
        key = 0;
    }
}

bool TFormConducteur::PageFenetreGraphique(int sens) { return graphiques_->PageFenetre(GetVueGraphiqueActive(), sens); }

void TFormConducteur::BitBtnValiderOngletClick() { graphiques_->BitBtnValiderGraphClick(); }

void EnregistreFormesConducteur() {
    // Registers a factory, so no form is built here; the form it creates belongs to the given
    // owner as its Qt parent.
    EnregistreForme(kFormConducteur, [](QWidget* owner) -> TFormAncetre* { return new TFormConducteur(owner); });
    // The function handed over is static and takes the driver as its argument, so restoring the
    // infringements does not need an open form.
    SetRestaurationListeInfractions(&TFormConducteur::RestaureInfractionsMoteur);
}

}  // namespace karvelon
