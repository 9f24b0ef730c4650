/*
 * Shows the selected activities of an event query in editable fields and sends the user's edits
 * back to that query. RefreshActivites is the way in for display: it reloads the activities of the
 * plage, recomputes the totals, then merges the selection into one TChampsSelection from which the
 * Affiche methods fill the widgets. In the other direction, each click or date change becomes a
 * Modif call on the query, followed by Notifie. The updating_ flag separates the two directions,
 * so that values written by a refresh are not taken for user input. The panel is registered with
 * both the query and the plage, and leaves them when they are replaced or when it is destroyed.
 */
#include "display/panels/uZemModifActivite.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include "display/controls/LocalizerGroupBox.h"
#include "display/controls/ZemDateTimePicker.h"
#include "display/core/zemLocalizer.h"
#include "display/panels/zemActivitePanels.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemEventContext.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLecture.h"

namespace karvelon {

namespace {

// Stands in the selection totals when there is no selection object at all, as opposed to an empty
// selection.
const char* const kSansValeur = "---:--";

std::string TexteDuree(TDateTime duree) { return DureeToStr(1, ":", duree); }

// The date of one picker and the time of another, to the minute (the time pickers hold one
// second more than they show).
TDateTime Combine(const TZemDateTimePicker& date, const TZemDateTimePicker& heure) {
    // The whole part of a TDateTime is the day and the fraction is the time: 45000.75 as date and
    // 45010.5 as time give 45000.5, noon of day 45000.
    const TDateTime jour = std::trunc(date.Value());
    const TDateTime temps = heure.Value() - std::trunc(heure.Value());
    // Before day zero the fraction comes out negative, so its size is taken: -1.25 yields -0.25,
    // then 0.25, which is 06:00. Cutting the seconds also removes the extra second of the time
    // pickers.
    return TruncateSeconds(jour + std::fabs(temps));
}

QLabel* Libelle(QWidget& parent, const QString& text) {
    auto* label = MakeChild<QLabel>(&parent);
    label->setText(text);
    return label;
}

TZemJvDateTimePicker* Picker(QWidget& parent, bool heure) {
    auto* picker = MakeChild<TZemJvDateTimePicker>(&parent);
    if (heure) picker->SetKind(TZemDateTimePicker::TKind::dtkTime);
    return picker;
}

QLineEdit* Boite(QWidget& parent, const QString& modele) {
    auto* edit = MakeChild<QLineEdit>(&parent);
    edit->setReadOnly(true);
    // The model is a sample of the longest text expected, so the box does not have to grow when
    // its value changes.
    edit->setMinimumWidth(LargeurPourTexte(*edit, modele));
    return edit;
}

TLocalizerRadioGroup* Groupe(QWidget& parent, const QString& title, const QStringList& items) {
    auto* groupe = MakeChild<TLocalizerRadioGroup>(&parent);
    groupe->setTitle(title);
    groupe->SetItems(items);
    groupe->ConstruireBoutons();
    return groupe;
}

// A box layout nested in another, without margins of its own.
template <class TLayout>
TLayout* Imbrique(QBoxLayout& parent, int espacement) {
    auto* layout = AddChildLayout<TLayout>(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(espacement);
    return layout;
}

// A field the selected activities share: the first value met counts, a later different value
// makes it mixed. With skipZero, values equal to the empty value do not count as met.
template <class T>
struct TChamp {
    T valeur{};
    bool connu = false;
    bool mixte = false;

    // With skipZero, the sequence 0, 2, 2, 3 passes over 0, stores 2, accepts the second 2 and
    // sets mixte on 3. valeur still holds 2 after that, so readers have to test mixte before they
    // use it.
    void Ajoute(const T& v, bool skipZero) {
        if (!connu) {
            if (skipZero && v == T{}) return;
            valeur = v;
            connu = true;
        } else if (v != valeur) {
            mixte = true;
        }
    }
};

// Two odometer values, each with its own flag telling whether it is an estimate.
struct TPaireKms {
    std::int32_t premier = 0;
    std::int32_t dernier = 0;
    bool premierEstime = false;
    bool dernierEstime = false;
};

// The earliest and latest reading of the identity's odometer sub-context.
bool PaireDe(const TSubContext* sub, TPaireKms& paire) {
    // The cast of a null sub yields null, so callers may pass the result of a failed search. On
    // false, paire is left as it was.
    const auto* kms = dynamic_cast<const TSubContextKilometrage*>(sub);
    if (kms == nullptr || kms->GetEarliestKilometrage() == nullptr) return false;
    const TKilometrage& premier = *kms->GetEarliestKilometrage();
    const TKilometrage& dernier = *kms->GetLatestKilometrage();
    paire = {premier.Valeur, dernier.Valeur, premier.Estime, dernier.Estime};
    return true;
}

}  // namespace

// Accumulator for one refresh: Ajoute is called once per selected activity, and the Affiche
// methods read the result. It starts fresh each time, so nothing carries over from the previous
// selection.
struct TzemModifActivite::TChampsSelection {
    int nombre = 0;
    // The bounds start inverted, later than fin, so that the first activity replaces both through
    // min and max. AffichePeriode compares with these same two dates to detect that no activity
    // was added; change them in both places.
    TDateTime debut = EncodeDateTime(3000, 2, 1, 0, 0);
    TDateTime fin = EncodeDateTime(1000, 1, 1, 0, 0);
    std::int32_t distance = 0;
    // These two count the activities with a non-zero distance, split by GetAvecKms. TexteDistance
    // chooses its mark from them.
    int saisies = 0;
    int estimees = 0;
    std::string lieux;
    TChamp<TActiviteType> type;
    TChamp<const TzemLecture*> lecture;
    TChamp<std::uint8_t> reposType;
    TChamp<std::uint8_t> reposLieu;
    TChamp<std::uint8_t> horsChamps;
    TChamp<std::string> libelle;
    TChamp<std::uint8_t> equipage;
    bool avecPaire = false;
    bool paireMixte = false;
    TPaireKms paire;   // values of the first activity with a pair
    TPaireKms marques; // marks of the last one

    void Ajoute(const TEventActivite& a, TTypeProprietaire proprietaire, const IZemLocalizer& mots);

private:
    void AjouteContexte(const TEventActivite& a, TTypeProprietaire proprietaire, const IZemLocalizer& mots);
    void AjoutePaire(const TPaireKms& p);
};

void TzemModifActivite::TChampsSelection::Ajoute(const TEventActivite& a, TTypeProprietaire proprietaire,
                                                 const IZemLocalizer& mots) {
    ++nombre;
    // Cleared for each activity, so the places shown are those of the last one added and not a
    // merge.
    lieux.clear();
    if (!a.LieuDebut.empty()) lieux = "o-> " + a.LieuDebut;
    if (!a.LieuFin.empty()) lieux += "  |  o<- " + a.LieuFin;
    if (a.GetKms() != 0) {
        distance += a.GetKms();
        // Both operands are int lvalues, so the increment applies to whichever counter the
        // condition picks.
        ++(a.GetAvecKms() ? saisies : estimees);
    }
    debut = std::min(debut, a.GetstartDateLocal());
    fin = std::max(fin, a.GetendDateLocal());
    // Until one of these fields has met a value, an empty one is passed over: a null Lecture
    // followed by a real one gives the real one, not a mixed field.
    type.Ajoute(a.GetTypeActivite(), true);
    lecture.Ajoute(a.Lecture, true);
    reposType.Ajoute(a.GetReposType(), true);
    reposLieu.Ajoute(a.GetReposLieu(), true);
    horsChamps.Ajoute(a.GetTypeHorsChamps(), true);
    AjouteContexte(a, proprietaire, mots);
}

void TzemModifActivite::TChampsSelection::AjouteContexte(const TEventActivite& a, TTypeProprietaire proprietaire,
                                                         const IZemLocalizer& mots) {
    const bool conducteur = proprietaire == tpConducteur;
    const TSubContext* sub = nullptr;
    std::string texte;
    if (a.GetContext() != nullptr) {
        // The identity looked for is the counterpart of the owner: the vehicle for a driver,
        // otherwise the driver.
        sub = a.GetContext()->FindSubContext(
            conducteur ? TID1BClass::Of<TID1BVehicule>() : TID1BClass::Of<TID1BConducteur>(), {});
        if (sub != nullptr && sub->GetIdentity() != nullptr) texte = sub->GetIdentity()->GetLibelle();
        else texte = (conducteur ? mots.Lang_PasDeVehicule() : mots.Lang_PasDeConducteur()) + " ...";
    }
    // An empty text counts as a value here. An activity without context next to one with a vehicle
    // therefore makes the field mixed; when all texts are empty, Valeur turns them into the "no
    // data" wording.
    libelle.Ajoute(texte, false);
    // The codes 2 and 3 are what AfficheLignes passes to GetLibelleEquipage. For other owners the
    // field stays unknown.
    if (conducteur) equipage.Ajoute(a.Equipage ? 3 : 2, false);
    TPaireKms p;
    if (PaireDe(sub, p)) AjoutePaire(p);
}

// Each later pair is compared with the first one, and both ends must differ for the selection to
// count as mixed: 100-200 followed by 100-250 does not, 100-200 followed by 200-250 does.
void TzemModifActivite::TChampsSelection::AjoutePaire(const TPaireKms& p) {
    if (!avecPaire) {
        paire = p;
        avecPaire = true;
    } else if (p.premier != paire.premier && p.dernier != paire.dernier) {
        paireMixte = true;
    }
    marques = p;
}

// ---- construction ----

// Laid out from the texts of its fields: in a layout it asks for the room they need.
TzemModifActivite::TzemModifActivite(QWidget* parent) : TCustomVisualContainer(parent) {
    setObjectName(QStringLiteral("zemModifActivite"));
    // Fixed vertically: the height is the one the layout asks for, while the width may stretch.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* colonnes = MakeChild<QHBoxLayout>(this);
    colonnes->setContentsMargins(0, 0, 0, 0);
    colonnes->setSpacing(4);
    ConstruitSelection(*colonnes);
    ConstruitCumuls(*colonnes);
    // Has to follow the builders, since it dereferences the widgets they create.
    UpdateEnabled();
}

// Creates the editable fields first and connects them at the end, so that setting them up triggers
// no modification. The widget members are assigned inside the addWidget calls.
void TzemModifActivite::ConstruitSelection(QBoxLayout& colonnes) {
    auto* groupe = MakeChild<QGroupBox>(this);
    groupe->setTitle(QStringLiteral("Sélection"));
    colonnes.addWidget(groupe, 1);
    auto* contenu = MakeChild<QHBoxLayout>(groupe);
    contenu->setContentsMargins(4, 2, 4, 4);
    auto* gauche = Imbrique<QVBoxLayout>(*contenu, 4);
    auto* champs = AddChildLayout<QGridLayout>(*gauche);
    champs->setSpacing(3);
    champs->addWidget(Libelle(*groupe, QStringLiteral("Début")), 0, 0);
    champs->addWidget(dateDebut_ = Picker(*groupe, false), 0, 1);
    champs->addWidget(heureDebut_ = Picker(*groupe, true), 0, 2);
    champs->addWidget(duree_ = Boite(*groupe, QStringLiteral("000:00")), 0, 3);
    champs->addWidget(Libelle(*groupe, QStringLiteral("Fin")), 1, 0);
    champs->addWidget(dateFin_ = Picker(*groupe, false), 1, 1);
    champs->addWidget(heureFin_ = Picker(*groupe, true), 1, 2);
    champs->addWidget(distance_ = Boite(*groupe, QStringLiteral("0000 km (?)")), 1, 3);
    champs->addWidget(Libelle(*groupe, QStringLiteral("Activité")), 2, 0);
    types_ = MakeChild<TzemActivitePanelCTDR>(groupe);
    // Pins the panel's own size as its minimum, otherwise the grid could squeeze it.
    types_->setMinimumSize(types_->size());
    champs->addWidget(types_, 2, 1, 1, 2);
    champs->addWidget(information_ = Libelle(*groupe, QString()), 2, 3);
    champs->setColumnStretch(3, 1);
    ConstruitLignes(*groupe, *gauche);
    ConstruitReposEtConditions(*groupe, *contenu);
    // The filter turns focus on a picker into DateTimePickerHeureFinCourantEnter, which records
    // the allowed bounds before the user starts to change the date.
    for (TZemJvDateTimePicker* picker : {dateDebut_, heureDebut_, dateFin_, heureFin_}) picker->installEventFilter(this);
    // dateTimeChanged also fires when the code sets a picker. ModifDate relies on updating_ to
    // ignore those changes.
    for (TZemJvDateTimePicker* picker : {dateDebut_, heureDebut_})
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this] { DateTimePickerHeureDebutCourantChange(); });
    for (TZemJvDateTimePicker* picker : {dateFin_, heureFin_})
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, [this] { DateTimePickerHeureFinCourantChange(); });
    types_->OnCTDRClick = [this](TzemActivitePanelCTDR&, TActiviteType type) {
        zemActivitePanelCTDRCourantCTDRClick(type);
    };
}

// The rest marks over the specific conditions, right of the fields.
void TzemModifActivite::ConstruitReposEtConditions(QWidget& groupe, QBoxLayout& contenu) {
    auto* droite = Imbrique<QVBoxLayout>(contenu, 2);
    // The rest marks have a widget of their own so that RefreshSelection can hide them together,
    // label and place included.
    panneauRepos_ = MakeChild<QWidget>(&groupe);
    droite->addWidget(panneauRepos_);
    auto* repos = MakeChild<QVBoxLayout>(panneauRepos_);
    repos->setContentsMargins(0, 0, 0, 0);
    repos->setSpacing(1);
    auto* cases = Imbrique<QHBoxLayout>(*repos, 6);
    cases->addWidget(Libelle(*panneauRepos_, QStringLiteral("Repos")));
    reposJ_ = MakeChild<QCheckBox>(QStringLiteral("R J"), panneauRepos_);
    reposH_ = MakeChild<QCheckBox>(QStringLiteral("R H"), panneauRepos_);
    cases->addWidget(reposJ_);
    cases->addWidget(reposH_);
    cases->addStretch(1);
    lieu_ = Groupe(*panneauRepos_, QStringLiteral("Lieu"), {QStringLiteral("Domicile"), QStringLiteral("Déplacement")});
    repos->addWidget(lieu_);
    // QCheckBox emits clicked for user action and not for setCheckState, so AfficheRepos can fill
    // the boxes without entering ModifRepos.
    connect(reposJ_, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(reposH_, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    connect(lieu_, &TLocalizerRadioGroup::Click, this, [this] { RadioGroupLieuRHClick(); });

    panneauHorsChamps_ = MakeChild<QWidget>(&groupe);
    droite->addWidget(panneauHorsChamps_);
    droite->addStretch(1);
    auto* conditions = MakeChild<QVBoxLayout>(panneauHorsChamps_);
    conditions->setContentsMargins(0, 0, 0, 0);
    // The order of these items is part of the data: the item index is written as the
    // tmTypeHorsChamps value and read back as such in AfficheRepos. Inserting or moving an entry
    // would change the meaning of stored codes.
    horsChamps_ = Groupe(*panneauHorsChamps_, QStringLiteral("Conditions spéc."),
                         {QStringLiteral("Aucun"), QStringLiteral("Hors champs"), QStringLiteral("Ferry/Train"),
                          QStringLiteral("Trajet privé"), QStringLiteral("Activité F/T")});
    conditions->addWidget(horsChamps_);
    connect(horsChamps_, &TLocalizerRadioGroup::Click, this, [this] { RadioGroupHorsChampsClick(); });
}

void TzemModifActivite::ConstruitLignes(QWidget& groupe, QBoxLayout& colonne) {
    auto* panneau = MakeChild<QFrame>(&groupe);
    panneau->setFrameShape(QFrame::StyledPanel);
    colonne.addWidget(panneau, 1);
    auto* lignes = MakeChild<QVBoxLayout>(panneau);
    lignes->setContentsMargins(4, 2, 4, 2);
    lignes->setSpacing(0);
    const auto ligne = [panneau, lignes] {
        auto* label = Libelle(*panneau, QString());
        // Names and places come from data. Plain text keeps a label from reading something like
        // "<b>" in them as markup.
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(1);  // a long line is cut at the frame rather than widen the editor
        lignes->addWidget(label);
        return label;
    };
    // The calls run from top to bottom of the frame, because each one appends its label to the
    // layout.
    ligneVehicule_ = ligne();
    ligneKms_ = ligne();
    ligneLieux_ = ligne();
    ligneEquipier_ = ligne();
    ligneSource_ = ligne();
    lignes->addStretch(1);
}

// Two columns of totals side by side: on the left those of the whole period, on the right those of
// the selection. Rows 0 to 2 follow the order of kTypesCTDR, by which RefreshCumuls indexes the
// labels; row 4 holds the sum.
void TzemModifActivite::ConstruitCumuls(QBoxLayout& colonnes) {
    auto* groupe = MakeChild<QGroupBox>(this);
    groupe->setTitle(QStringLiteral("Cumuls"));
    colonnes.addWidget(groupe);
    auto* grille = MakeChild<QGridLayout>(groupe);
    grille->setContentsMargins(4, 2, 4, 4);
    grille->setHorizontalSpacing(6);
    grille->setVerticalSpacing(2);
    const char* const fenetre[] = {"C :", "T :", "D :", "CJ:", "S :"};
    const char* const selection[] = {"C :", "T :", "D :", "R:", "S :"};
    const auto valeur = [groupe] {
        QLabel* label = Libelle(*groupe, QString());
        // Keeps room for a value even while the label is empty, so the columns do not move.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("00:00")));
        return label;
    };
    for (int row = 0; row < 5; ++row) {
        const auto i = static_cast<std::size_t>(row);
        QLabel* gauche = Libelle(*groupe, QString::fromUtf8(fenetre[row]));
        QLabel* droite = Libelle(*groupe, QString::fromUtf8(selection[row]));
        cumulsFenetre_[i] = valeur();
        cumulsSelection_[i] = valeur();
        grille->addWidget(gauche, row, 0);
        grille->addWidget(cumulsFenetre_[i], row, 1);
        grille->addWidget(droite, row, 2);
        grille->addWidget(cumulsSelection_[i], row, 3);
        // Row 3 is the one whose captions differ from left to right. They are kept because
        // RefreshCumuls shows one or the other depending on the day code option.
        if (row == 3) {
            libelleCJ_ = gauche;
            libelleR_ = droite;
        }
    }
    // The row below the last one takes the spare height, which keeps the five rows together at the
    // top.
    grille->setRowStretch(5, 1);
}

// The query and the plage were given a pointer to this panel and would go on calling it. A query
// destroyed earlier has already reset query_ through QueryDestroying.
TzemModifActivite::~TzemModifActivite() {
    if (query_ != nullptr) query_->UnregisterView(this);
    if (plage_ != nullptr) plage_->Detach(this);
}

// ---- properties ----

void TzemModifActivite::SetReadOnly(bool value) {
    readOnly_ = value;
    UpdateEnabled();
}

// Puts placeholders in the lines until the next refresh, which this setter does not start itself.
// The owner kind also decides whether the rest marks can be edited, hence the call at the end.
void TzemModifActivite::SetTypeProprietaire(TTypeProprietaire value) {
    typeProprietaire_ = value;
    const IZemLocalizer& mots = Mots();
    if (value == tpConducteur) {
        ligneVehicule_->setText(ToQString(mots.Lang_Vehicule() + " : ????"));
        ligneEquipier_->setText(ToQString(mots.Lang_Equipier() + " : ????"));
    } else {
        ligneVehicule_->setText(ToQString(mots.Lang_Conducteur() + " 1 : ????"));
        ligneEquipier_->setText(ToQString(mots.Lang_Conducteur() + " 2 : ????"));
    }
    UpdateEnabled();
}

// Null without a query, so callers test the result before they use it.
TzemSelectionActiviteEvent* TzemModifActivite::zemSelectionActivite() const {
    return query_ != nullptr ? query_->GetSelectionActivite() : nullptr;
}

void TzemModifActivite::SetzemEventQuery(TzemEventQuery* query) {
    // Setting the same query again would otherwise unregister and register the view and refresh
    // for nothing.
    if (query == query_) return;
    if (query_ != nullptr) query_->UnregisterView(this);
    query_ = query;
    if (query_ != nullptr) query_->RegisterView(this);
    // Also runs for a null query, to drop the activities that came from the previous one.
    RefreshActivites();
}

void TzemModifActivite::SetzemPlage(TzemPlage* plage) {
    if (plage == plage_) return;
    if (plage_ != nullptr) plage_->Detach(this);
    plage_ = plage;
    // Attaching makes Update run on the plage's notifications, and Update refreshes everything.
    if (plage_ != nullptr) plage_->Attach(this);
    RefreshActivites();
}

void TzemModifActivite::SetAffichageEstimationKilometrage(bool value) {
    affichageEstimation_ = value;
    RefreshActivites();
}

const IZemLocalizer& TzemModifActivite::Mots() const {
    // Looked up on each call because the plage, and its localizer with it, can change. The general
    // localizer serves as fallback, so the result can be used without a test.
    return plage_ != nullptr && plage_->zemLocalizer != nullptr ? *plage_->zemLocalizer : GetZemLocalizer();
}

bool TzemModifActivite::Option(TzemEventQueryOption option) const {
    // Without a query each option reads as off.
    return query_ != nullptr && query_->GetOptions().Contains(option);
}

// ---- views and observer ----

bool TzemModifActivite::IsViewShowing() const {
    // Climbs from the panel to its window. Every tab widget on the way must have the panel inside
    // its current page, so with nested tabs one hidden level is enough to answer false. The window
    // test comes after the tab test, so a tab widget that is itself the window is still checked.
    for (const QWidget* parent = parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        if (const auto* onglets = qobject_cast<const QTabWidget*>(parent)) {
            const QWidget* page = onglets->currentWidget();
            if (page == nullptr || !page->isAncestorOf(this)) return false;
        }
        if (parent->isWindow()) break;
    }
    return true;
}

std::string TzemModifActivite::GetViewName() const { return objectName().toStdString(); }

void TzemModifActivite::QueryDestroying(TzemEventQuery& query) {
    if (&query != query_) return;
    // Cleared first so that the refresh does not select events from a query being destroyed. There
    // is no UnregisterView here, unlike in SetzemEventQuery.
    query_ = nullptr;
    RefreshActivites();
}

void TzemModifActivite::Update(ISubject*, TSubjectStatus*) { RefreshActivites(); }

bool TzemModifActivite::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) DateTimePickerHeureFinCourantEnter();
    // The event is observed and then passed on, so the picker still receives its focus.
    return TCustomVisualContainer::eventFilter(watched, event);
}

// ---- refresh ----

void TzemModifActivite::RefreshActivites() {
    // Emptied before the early return, so that no activity of a former query or period stays in
    // the list.
    activites_.Clear();
    // Forgets for which activity the bounds were found: the data may have changed, so the next
    // date edit looks them up again.
    activiteBornee_ = nullptr;
    if (query_ == nullptr || plage_ == nullptr) return;
    query_->SelectEvents(TEventClass::Of<TEventActiviteCustom>(), activites_, plage_->GetDebut(), plage_->GetFin(),
                         nullptr);
    // Both steps read activites_: the totals directly, the selection through the duration in
    // AffichePeriode. They must follow SelectEvents.
    RefreshCumuls();
    RefreshSelection();
}

std::vector<TEventActivite*> TzemModifActivite::ActivitesSelectionnees() const {
    std::vector<TEventActivite*> result;
    const TzemSelectionActiviteEvent* selection = zemSelectionActivite();
    // Items of another event class are left out, so the result can be shorter than the selection.
    // Without a selection object it is empty.
    for (int i = 0; selection != nullptr && i < selection->GetCount(); ++i)
        if (auto* a = dynamic_cast<TEventActivite*>(selection->GetItem(i))) result.push_back(a);
    return result;
}

namespace {

// The selected activities into a list the sums accept.
void Remplit(TEventList& list, const std::vector<TEventActivite*>& activites) {
    for (TEventActivite* a : activites) list.Add(static_cast<TEventZEM*>(a));
}

}  // namespace

// Expects plage_ to be set, which RefreshActivites has checked.
void TzemModifActivite::RefreshCumuls() {
    const bool suisse = Option(eqoSpecifCoupureSuisse);
    const TDateTime debut = plage_->GetDebut();
    const TDateTime fin = plage_->GetFin();
    TDateTime total = 0;
    for (int row = 0; row < 3; ++row) {
        // The period is passed so that the left column sums durations within the plage and not
        // beyond its ends.
        const TDateTime d = activites_.SumActiviteDurationInPeriod({kTypesCTDR[static_cast<std::size_t>(row)]}, suisse,
                                                                  debut, fin, 0, false);
        cumulsFenetre_[static_cast<std::size_t>(row)]->setText(ToQString(TexteDuree(d)));
        total += d;
    }
    // With day codes, row 3 on the left shows their duration and adds it to the total: 4:00, 3:00
    // and 1:00 with 2:00 of codes give 10:00. Without them the row shows the R caption and the
    // left total stays at 8:00.
    const bool codes = Option(eqoAvecCodeJournees);
    libelleCJ_->setVisible(codes);
    libelleR_->setVisible(!codes);
    // Removes the value of an earlier refresh, made when the option may have been on.
    cumulsFenetre_[3]->clear();
    if (codes) {
        const TDateTime cj = activites_.SumCodeJourneeDuration(debut, fin);
        cumulsFenetre_[3]->setText(ToQString(TexteDuree(cj)));
        total += cj;
    }
    cumulsFenetre_[4]->setText(ToQString(TexteDuree(total)));

    if (zemSelectionActivite() == nullptr) {
        for (QLabel* label : cumulsSelection_) label->setText(QString::fromLatin1(kSansValeur));
        return;
    }
    TEventList selection(false);
    Remplit(selection, ActivitesSelectionnees());
    TDateTime somme = 0;
    for (std::size_t row = 0; row < 4; ++row) {
        const TDateTime d = activites_.SumActiviteDuration({kTypesCTDR[row]}, selection, 0, suisse, false);
        cumulsSelection_[row]->setText(ToQString(TexteDuree(d)));
        // The rest in row 3 is shown but not summed: 4:00, 2:00, 1:00 and 9:00 of rest give 7:00.
        if (row < 3) somme += d;
    }
    cumulsSelection_[4]->setText(ToQString(TexteDuree(somme)));
}

void TzemModifActivite::RefreshSelection() {
    ligneLieux_->setText(QStringLiteral("o-> ??"));
    // lieu_ sits inside panneauRepos_, so it appears when both options are on.
    lieu_->setVisible(Option(eqoAvecSaisieLieuReposHebdo));
    panneauRepos_->setVisible(Option(eqoAvecSaisieDecoupage));
    panneauHorsChamps_->setVisible(Option(eqoAvecHorsChamps));
    const std::vector<TEventActivite*> selection = ActivitesSelectionnees();
    information_->setText(selection.size() > 1 ? QStringLiteral("(+++)") : QString());
    // Applies to a selection object that holds no activity. Without such an object the code goes
    // on with an empty TChampsSelection, and AffichePeriode then leaves the pickers as they are.
    if (zemSelectionActivite() != nullptr && selection.empty()) {
        AfficheSelectionVide();
        return;
    }
    // From here to the reset, change signals from the widgets are ignored. Otherwise filling the
    // pickers would send the displayed dates back to the query as modifications.
    updating_ = true;
    try {
        TChampsSelection champs;
        for (const TEventActivite* a : selection) champs.Ajoute(*a, typeProprietaire_, Mots());
        if (champs.nombre > 0) ligneLieux_->setText(ToQString(champs.lieux));
        AffichePeriode(champs);
        types_->SetActiviteType(champs.type.mixte ? atInconnu : champs.type.valeur);
        AfficheLignes(champs);
        AfficheRepos(champs);
    } catch (...) {
        // Without this reset an exception would leave the flag set and the handlers that test it
        // would drop later edits.
        updating_ = false;
        throw;
    }
    updating_ = false;
}

void TzemModifActivite::AfficheSelectionVide() {
    updating_ = true;
    types_->SetActiviteType(atInconnu);
    const std::string sep = CurrentZemFormatSettings().DateSeparator;
    // The mask follows the current date separator: with "/" it reads "__/__/____".
    const QString date = ToQString("__" + sep + "__" + sep + "____");
    for (TZemJvDateTimePicker* picker : {dateDebut_, heureDebut_, dateFin_, heureFin_}) {
        picker->SetNoDateText(picker == dateDebut_ || picker == dateFin_ ? date : QStringLiteral("__:__"));
        picker->SetBoldTime(TVariant());
        picker->SetBoldDate(TVariant());
    }
    duree_->clear();
    distance_->clear();
    const IZemLocalizer& mots = Mots();
    if (typeProprietaire_ == tpConducteur) {
        ligneVehicule_->setText(ToQString(mots.Lang_Vehicule() + " : -"));
        ligneEquipier_->setText(ToQString(mots.Lang_Equipier() + " : -"));
    } else if (typeProprietaire_ == tpVehicule) {
        ligneVehicule_->setText(ToQString(mots.Lang_Conducteur() + " 1 : -"));
        ligneEquipier_->clear();
    }
    ligneSource_->setText(ToQString(mots.Lang_Source() + " : -"));
    ligneKms_->setText(ToQString(mots.Lang_KmsInsertion() + " : " + mots.Lang_Aucun()));
    updating_ = false;
}

void TzemModifActivite::AffichePeriode(const TChampsSelection& champs) {
    // False when no activity was added, since both bounds then still hold their starting values.
    // The pickers, the duration and the distance keep what they showed.
    if (!(champs.debut < EncodeDateTime(3000, 2, 1, 0, 0) && champs.fin > EncodeDateTime(1000, 1, 1, 0, 0))) return;
    const TDateTime seconde = 1.0 / 86400;
    // Takes away the masks that AfficheSelectionVide may have set.
    for (TZemJvDateTimePicker* picker : {dateDebut_, heureDebut_, dateFin_, heureFin_}) picker->SetNoDateText({});
    const auto montre = [](TZemJvDateTimePicker& picker, TDateTime value) {
        picker.SetBoldDate(TVariant::FromDate(value));
        picker.SetBoldTime(TVariant::FromDate(value));
    };
    montre(*dateDebut_, champs.debut);
    // One second more protects the minute from rounding: 08:30 is held as 08:30:01 and Combine
    // cuts it back to 08:30, whereas a value a hair below 08:30:00 would be cut to 08:29.
    montre(*heureDebut_, champs.debut + seconde);
    montre(*dateFin_, champs.fin);
    montre(*heureFin_, champs.fin + seconde);
    TEventList selection(false);
    Remplit(selection, ActivitesSelectionnees());
    duree_->setText(ToQString(DureeToStr(
        3, ":", activites_.SumActiviteDuration({atConduite, atTravail, atDispo, atRepos}, selection, 0, false, false))));
    distance_->setText(ToQString(TexteDistance(champs)));
}

std::string TzemModifActivite::TexteDistance(const TChampsSelection& champs) const {
    // One estimated distance is enough to withhold the total when estimates are not displayed,
    // even if the others were entered: the sum would contain the estimate.
    if (champs.estimees > 0 && !affichageEstimation_) return "---";
    const IZemLocalizer& mots = Mots();
    std::string texte = NumeroToStr(champs.distance, mots) + " " + mots.Lang_Kms();
    // The mark tells where the sum comes from: entered distances alone, estimated ones alone, or
    // "(?)" for both, as with 2 entered and 1 estimated. When no activity has a distance there is
    // no mark.
    if (champs.saisies > 0 && champs.estimees == 0) texte += " (" + mots.lang_R() + ")";
    else if (champs.saisies == 0 && champs.estimees > 0) texte += " (" + mots.Lang_C() + ")";
    else if (champs.saisies > 0) texte += " (?)";
    return texte;
}

namespace {

// Several different values win over the text, because the text then describes just the first one.
template <class T>
std::string Valeur(const TChamp<T>& champ, const std::string& texte, const IZemLocalizer& mots) {
    if (champ.mixte) return mots.Lang_SelectionMultiple() + " ...";
    return texte.empty() ? mots.Lang_AucuneDonnee() : texte;
}

// Uses the same two abbreviations as TexteDistance, here for a single odometer value.
std::string Marque(bool estime, const IZemLocalizer& mots) {
    return "(" + (estime ? mots.Lang_C() : mots.lang_R()) + ")";
}

}  // namespace

void TzemModifActivite::AfficheLignes(const TChampsSelection& champs) {
    const IZemLocalizer& mots = Mots();
    const bool conducteur = typeProprietaire_ == tpConducteur;
    std::string kms;
    if (champs.paireMixte) {
        kms = mots.Lang_SelectionMultiple() + " ...";
    } else if (champs.avecPaire) {
        const TPaireKms& p = champs.paire;
        kms = mots.Lang_De() + " " + std::to_string(p.premier) + Marque(champs.marques.premierEstime, mots) + " " +
              mots.Lang_A() + " " + std::to_string(p.dernier) + Marque(champs.marques.dernierEstime, mots) + " " +
              mots.Lang_Kms();
        // For a driver the difference of the two readings is added: 1200 and 1450 give 250.
        if (conducteur) kms += " (" + std::to_string(p.dernier - p.premier) + " " + mots.Lang_Kms() + ")";
    } else {
        kms = mots.Lang_AucuneDonnee();
    }
    ligneKms_->setText(ToQString(mots.Lang_KmsInsertion() + " : " + kms));
    const std::string libelle = Valeur(champs.libelle, champs.libelle.valeur, mots);
    if (conducteur) {
        ligneVehicule_->setText(ToQString(mots.Lang_Vehicule() + " : " + libelle));
        std::string equipage;
        // With nothing selected the code was not met, so the text stays empty and Valeur shows "no
        // data".
        if (champs.equipage.connu) mots.GetLibelleEquipage(champs.equipage.valeur, equipage);
        ligneEquipier_->setText(ToQString(mots.Lang_Equipier() + " : " + Valeur(champs.equipage, equipage, mots)));
    } else {
        ligneVehicule_->setText(ToQString(mots.Lang_Conducteur() + " 1 : " + libelle));
    }
    // Null when no selected activity has a Lecture; the source text is then empty, which Valeur
    // handles.
    const TzemLecture* lecture = champs.lecture.valeur;
    const std::string source = lecture != nullptr ? mots.GetLibelleTypeSource(lecture->GetSourceType()) : "";
    ligneSource_->setText(ToQString(mots.Lang_Source() + " : " + Valeur(champs.lecture, source, mots)));
}

void TzemModifActivite::AfficheRepos(const TChampsSelection& champs) {
    const auto coche = [](QCheckBox& box, bool checked, bool mixte) {
        // The box accepts the grey state just while the selection is mixed; for a uniform one it
        // goes back to two states.
        box.setTristate(mixte);
        box.setCheckState(mixte ? Qt::PartiallyChecked : checked ? Qt::Checked : Qt::Unchecked);
    };
    const std::uint8_t repos = champs.reposType.valeur;
    // A weekly rest ticks both boxes, any other rest type ticks the first alone, and no rest ticks
    // neither. ModifRepos reads the boxes back by the same convention.
    coche(*reposJ_, repos != kReposTypeAucun, champs.reposType.mixte);
    coche(*reposH_, repos == kReposTypeHebdomadaire, champs.reposType.mixte);
    const std::uint8_t place = champs.reposLieu.valeur;
    // Places 1 and 2 become items 0 and 1. A mixed selection or any other value, 0 included,
    // leaves no item chosen. RadioGroupLieuRHClick does the reverse.
    lieu_->SetItemIndex(champs.reposLieu.mixte || place < 1 || place > 2 ? -1 : place - 1);
    const std::uint8_t code = champs.horsChamps.valeur;
    // A code beyond the list selects nothing rather than a wrong item: with five items, 0 to 4 are
    // shown and 5 gives -1.
    horsChamps_->SetItemIndex(champs.horsChamps.mixte || code >= horsChamps_->Items().size() ? -1 : static_cast<int>(code));
    // Whether the rest marks are enabled depends on the selection, which has just changed.
    UpdateEnabled();
}

void TzemModifActivite::UpdateEnabled() {
    const bool editable = !readOnly_;
    for (QWidget* w : std::initializer_list<QWidget*>{dateDebut_, heureDebut_, dateFin_, heureFin_, types_})
        w->setEnabled(editable);
    horsChamps_->SetEnabled(editable);
    // Rest marks can be edited for a driver's activities and when the whole selection is rest.
    // Without a query they stay enabled, but their handlers return without doing anything.
    const bool repos = editable && typeProprietaire_ == tpConducteur &&
                       (query_ == nullptr || query_->IsSelectionAllRepos());
    reposJ_->setEnabled(repos);
    reposH_->setEnabled(repos);
    lieu_->SetEnabled(repos);
}

// ---- modifications ----

void TzemModifActivite::Notifie(const IZemEventQueryView* sender) {
    // The argument names the view the change came from. ModifDate passes this panel, while the
    // other handlers pass null.
    if (query_ != nullptr) query_->NotifyViews(sender);
}

void TzemModifActivite::zemActivitePanelCTDRCourantCTDRClick(TActiviteType type) {
    // atInconnu is what the panel displays for a mixed or empty selection, not a type that can be
    // assigned.
    if (query_ == nullptr || type == atInconnu) return;
    query_->ModifSelectionString(tmTypeActivite, ActiviteTypeToLettre(type), true);
    Notifie(nullptr);
}

void TzemModifActivite::RadioGroupLieuRHClick() {
    if (updating_ || query_ == nullptr) return;
    const int index = lieu_->ItemIndex();
    // No choice is stored as 0, items 0 and 1 as 1 and 2.
    query_->ModifSelectionInteger(tmReposLieu, index < 0 ? 0 : index + 1, true);
    Notifie(nullptr);
}

void TzemModifActivite::RadioGroupHorsChampsClick() {
    // Without a chosen item there is no code to write, unlike for the place, where no choice has
    // its own value.
    if (updating_ || query_ == nullptr || horsChamps_->ItemIndex() < 0) return;
    query_->ModifSelectionInteger(tmTypeHorsChamps, horsChamps_->ItemIndex(), true);
    Notifie(nullptr);
}

void TzemModifActivite::ModifRepos(bool clicReposJ) {
    if (updating_ || query_ == nullptr) return;
    // A greyed box takes a plain state once clicked.
    reposJ_->setTristate(false);
    reposH_->setTristate(false);
    // A box counts when it is fully checked, so one that is still grey because the other was
    // clicked reads as unticked.
    const bool j = reposJ_->checkState() == Qt::Checked;
    const bool h = reposH_->checkState() == Qt::Checked;
    // The box that was clicked decides. With both ticked, unticking J gives neither weekly nor
    // daily, hence "XM"; unticking H leaves J, hence "JM". Ticking H alone gives "HM", and J is
    // ticked by the next refresh.
    const bool hebdo = clicReposJ ? j && h : h;
    const bool journalier = !hebdo && j;
    const std::string type = hebdo ? "HM" : journalier ? "JM" : "XM";
    query_->ModifSelectionString(tmReposType, type, true);
    // A weekly rest starts with place 1, the first item of the group; for the other types the
    // place is reset to 0.
    query_->ModifSelectionInteger(tmReposLieu, hebdo ? 1 : 0, true);
    query_->ModifSelectionBoolean(tmReposModifManuelle, true, true);
    // The views are told once, after the three modifications, so they do not refresh on a
    // half-changed rest.
    Notifie(nullptr);
}

// Gives the one activity whose dates can be edited, or null. Several selected activities have no
// common start or end to move, and the lecture manager is required because BornesPour dereferences
// it.
TEventActivite* TzemModifActivite::ActiviteDatable() const {
    if (query_ == nullptr || query_->GetzemEventBase() == nullptr ||
        query_->GetzemEventBase()->GetlectureManager() == nullptr)
        return nullptr;
    const TzemSelectionActiviteEvent* selection = zemSelectionActivite();
    if (selection == nullptr || selection->GetCount() != 1) return nullptr;
    return dynamic_cast<TEventActivite*>(selection->GetItem(0));
}

// Call it with the result of ActiviteDatable, which has established that the query, its base, the
// manager and the selection exist.
void TzemModifActivite::BornesPour(TEventActivite& activite) {
    TzemLectureManager& manager = *query_->GetzemEventBase()->GetlectureManager();
    // The opposite end of the activity, as shown now, limits the edit: ModifDate refuses an end
    // before this start and a start after this end.
    debutMemorise_ = Combine(*dateDebut_, *heureDebut_);
    finMemorise_ = Combine(*dateFin_, *heureFin_);
    // The search leaves its results in fields of the manager, so they are copied right away,
    // before another search replaces them.
    manager.FindReposEncadrant(activite);
    borneMin_ = manager.DateDebutReposAvant;
    borneMax_ = manager.DateFinReposApres;
    activiteBornee_ = &activite;
    // The pointer alone does not show that the selection was emptied and the same activity chosen
    // again; the count does.
    bornesClearCount_ = zemSelectionActivite()->ClearCount();
}

void TzemModifActivite::DateTimePickerHeureFinCourantEnter() {
    // Runs on focus for the four pickers alike and finds the bounds anew even if they are known.
    if (TEventActivite* activite = ActiviteDatable()) BornesPour(*activite);
}

void TzemModifActivite::DateTimePickerHeureDebutCourantChange() { ModifDate(false); }

void TzemModifActivite::DateTimePickerHeureFinCourantChange() { ModifDate(true); }

void TzemModifActivite::ModifDate(bool fin) {
    // Leaves out the changes made by a refresh, which also arrive here as picker signals.
    if (updating_) return;
    TEventActivite* activite = ActiviteDatable();
    if (activite == nullptr) return;
    // Bounds found for another activity (or before the selection was emptied) are found again.
    if (activite != activiteBornee_ || zemSelectionActivite()->ClearCount() != bornesClearCount_)
        BornesPour(*activite);
    if (fin) {
        const TDateTime nouvelle = Combine(*dateFin_, *heureFin_);
        // The limits themselves are accepted. With a start at 08:00 and borneMax_ at 18:00, an end
        // at 18:00 is taken, while 18:01 and 07:59 are ignored and the picker keeps the typed
        // value.
        if (nouvelle > borneMax_ || nouvelle < debutMemorise_) return;
        // An edited end is sent as a tmDuree modification that carries the new end date, not a
        // length of time.
        query_->DoAddModifDateTime(tmDuree, activite, nouvelle, true);
    } else {
        const TDateTime nouvelle = Combine(*dateDebut_, *heureDebut_);
        // Mirror of the case above: the start may move from borneMin_ up to the memorised end,
        // both included.
        if (nouvelle < borneMin_ || nouvelle > finMemorise_) return;
        query_->DoAddModifDateTime(tmDHDebut, activite, nouvelle, true);
    }
    // Reached after an accepted date; the refused ones have returned without a notification.
    Notifie(this);
}

}  // namespace karvelon
