/*
 * Fills two stacked grids, events and faults above and other records below, from one event list
 * picked by ListeEvenementsAffichee. The refresh methods turn the check boxes, the stored period
 * and the owner kind into option structures, and the Build functions turn those into grid rows.
 * Changes of reading, manager or display mode refill directly, while a toggled box refills just
 * the grid its tag belongs to. A localizer and an event list must both be set before a refill has
 * any effect, so a caller that sets the localizer or the period last has to call RefreshListes
 * itself.
 */
#include "display/panels/uZemListes1B.h"

#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include "display/controls/LocalizerCheckBox.h"
#include "display/core/zemLocalizer.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"

namespace karvelon {

namespace {

const std::array<QString, 5> kUpperTitles{QStringLiteral("Heure de début"), QStringLiteral("Heure de fin"),
                                          QStringLiteral("Durée"), QStringLiteral("Catégorie"),
                                          QStringLiteral("Type d'événement")};
const std::array<QString, 5> kLowerTitles{QStringLiteral("Heure de début"), QStringLiteral("Heure de fin"),
                                          QStringLiteral("Durée"), QStringLiteral("Type "),
                                          QStringLiteral("Intitulé")};

}  // namespace

const TEventList* ListeEvenementsAffichee(const TzemLecture* lecture,
                                          const TzemLectureManager* manager) {
    if (lecture != nullptr) return &lecture->Getevents();
    // The count is tested first because index 0 exists only in a manager that holds at least one
    // list; an empty manager gives nullptr, which the refresh methods take as "leave the rows
    // alone".
    if (manager != nullptr && manager->GetEventListCount() > 0) return &manager->GetEventList(0);
    return nullptr;
}

TzemListes1B::TzemListes1B(QWidget* parent)
    : TCustomVisualContainer(parent),
      splitter_(MakeChild<QSplitter>(Qt::Vertical, this)),
      upper_(MakeChild<TzemReadingListPart>(kUpperTitles, splitter_)),
      lower_(MakeChild<TzemReadingListPart>(kLowerTitles, splitter_)) {
    auto* column = MakeChild<QVBoxLayout>(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(splitter_);
    splitter_->setChildrenCollapsible(true);
    lcbEvents = AddCheckBox(*upper_, "Evénements", 1, true);
    lcbFaults = AddCheckBox(*upper_, "Anomalies", 1, true);
    lcbWarnings = AddCheckBox(*upper_, "Avertissements", 1, false);
    lcbVehicleUsed = AddCheckBox(*lower_, "Véhicules utilisés", 2, true);
    lcbCarteUtilise = AddCheckBox(*lower_, "Cartes utilisées", 2, true);
    lcbPlace = AddCheckBox(*lower_, "Lieux", 2, true);
    lcbSpecificCondition = AddCheckBox(*lower_, "Conditions spécifiques", 2, true);
    lcbOverSpeeding = AddCheckBox(*lower_, "Vitesses excessives", 2, true);
    lcbCompanyLock = AddCheckBox(*lower_, "Verrouillages entreprises", 2, true);
    lcbVuCalibration = AddCheckBox(*lower_, "Etalonnage", 2, true);
    lcbControle = AddCheckBox(*lower_, "Contrôle", 2, true);
    lcbCompanyActivityRecord = AddCheckBox(*lower_, "Activité entreprises", 2, true);
    lcbCompanyLockUnlock = AddCheckBox(*lower_, "Verrouillage", 2, true);
    lcbCompanyDownload = AddCheckBox(*lower_, "Déchargement", 2, true);
    // Until SetTypeProprietaire supplies a known kind, just these two boxes show; the others
    // already exist and carry their initial check state.
    for (TLocalizerCheckBox* box : boxes_) box->setVisible(box == lcbEvents || box == lcbFaults);
    connect(&EventFaultGrid(), &TzemReadingGrid::RowDoubleClicked, this,
            &TzemListes1B::EventFaultDoubleClicked);
    // The numbers 1 and 2 sent here match the tags that tie the check boxes to the upper and lower
    // grid.
    connect(&EventFaultGrid(), &TzemReadingGrid::RowTouched, this, [this] { emit GridRowTouched(1); });
    connect(&ListGrid(), &TzemReadingGrid::RowTouched, this, [this] { emit GridRowTouched(2); });
    ApplyLayout();
}

TLocalizerCheckBox* TzemListes1B::AddCheckBox(TzemReadingListPart& part, const char* caption, int tag,
                                              bool checked) {
    auto* box = MakeChild<TLocalizerCheckBox>(&part.Header());
    box->SetCaption(QString::fromUtf8(caption));
    box->SetTag(tag);
    // Set before toggled is connected, so the initial state starts no refill while later box
    // pointers are still unassigned.
    box->setChecked(checked);
    part.AddToHeader(*box);
    connect(box, &QCheckBox::toggled, this, [this, tag] { tag == 1 ? RefreshEventFault() : RefreshList(); });
    connect(box, &TLocalizerCheckBox::RightClicked, this, &TzemListes1B::CheckBoxRightClick);
    boxes_.push_back(box);
    return box;
}

// Passing nullptr falls back to the manager's first list; if there is none either, the refill
// returns early and the old rows stay. Sorting comes last so that it works on the new rows.
void TzemListes1B::SetLecture(const TzemLecture* lecture) {
    lecture_ = lecture;
    RefreshListes();
    SortBoth();
}

void TzemListes1B::SetLectureManager(const TzemLectureManager* manager) {
    manager_ = manager;
    RefreshListes();
    SortBoth();
}

void TzemListes1B::SortBoth() {
    EventFaultGrid().SortByIndex("DHBeginDSC");
    ListGrid().SortByIndex("DHBeginDSC");
}

void TzemListes1B::SetTypeProprietaire(TTypeProprietaire kind) {
    if (kind == tpInconnu) return;
    typeProprietaire_ = kind;
    if (arranged_) return;
    // Set on the first known kind, so later calls leave box visibility alone; the new kind reaches
    // the upper rows at the next refill.
    arranged_ = true;
    ArrangeCheckBoxes(kind);
}

// Hiding a box does not uncheck it, and RefreshList reads the check state alone. For a driver,
// lcbCompanyLock is hidden but still passes CompanyLock as true.
void TzemListes1B::ArrangeCheckBoxes(TTypeProprietaire kind) {
    const bool driver = kind == tpConducteur;
    const bool vehicle = kind == tpVehicule;
    const bool company = kind == tpEntreprise;
    lcbWarnings->setVisible(warningVisible_);
    lcbVehicleUsed->setVisible(driver);
    lcbCarteUtilise->setVisible(vehicle);
    lcbPlace->setVisible(driver || vehicle);
    lcbSpecificCondition->setVisible(driver || vehicle);
    for (TLocalizerCheckBox* box : {lcbOverSpeeding, lcbCompanyLock, lcbVuCalibration, lcbControle})
        box->setVisible(vehicle);
    lcbCompanyActivityRecord->setVisible(false);
    lcbCompanyLockUnlock->setVisible(company);
    lcbCompanyDownload->setVisible(company);
    // The box starts checked, so this first uncheck fires toggled and refills the lower list.
    if (company) lcbCompanyActivityRecord->setChecked(false);
}

void TzemListes1B::SetWarningVisible(bool visible) {
    // Kept as well as applied, because ArrangeCheckBoxes may run later and sets the box's
    // visibility from this value.
    warningVisible_ = visible;
    lcbWarnings->setVisible(visible);
}

void TzemListes1B::SetAffichageListe(TAffichageListe affichage) {
    affichage_ = affichage;
    ApplyLayout();
    // The refresh methods skip the half that is not displayed, so a half that has just reappeared
    // needs this refill to catch up.
    RefreshListes();
}

void TzemListes1B::ApplyLayout() {
    upper_->setVisible(affichage_ != alList);
    lower_->setVisible(affichage_ != alEventFault);
    splitter_->setHandleWidth(affichage_ == alAll ? 3 : 0);
    if (affichage_ == alAll) {
        // The remainder goes to the lower half: a height of 401 gives 200 and 201. Since
        // resizeEvent also comes here, each resize in alAll mode puts a dragged splitter back to
        // the middle.
        const int half = height() / 2;
        splitter_->setSizes({half, height() - half});
    }
}

void TzemListes1B::resizeEvent(QResizeEvent* event) {
    TCustomVisualContainer::resizeEvent(event);
    ApplyLayout();
}

void TzemListes1B::SetEventPrintEventFault(std::function<void()> action) {
    upper_->SetPrintAction(std::move(action));
}

void TzemListes1B::SetEventPrintList(std::function<void()> action) {
    lower_->SetPrintAction(std::move(action));
}

void TzemListes1B::RefreshListes() {
    RefreshEventFault();
    RefreshList();
}

void TzemListes1B::RefreshEventFault() {
    const TEventList* events = Events();
    // Returning here keeps the current rows rather than clearing the grid.
    if (events == nullptr || localizer_ == nullptr || affichage_ == alList) return;
    TEventFaultOptions options;
    options.TypeProprietaire = typeProprietaire_;
    options.Events = lcbEvents->isChecked();
    options.Faults = lcbFaults->isChecked();
    options.Warnings = lcbWarnings->isChecked();
    options.ReposPlusDe7HNonEntoureDeLieu = EnableTraiterReposPlusDe7HNonEntoureDeLieu;
    options.ReposMoinsDe3HCarteNonInseree = EnableTraiterReposMoinsDe3HCarteNonInsereeReposNonValide;
    // The period is read at this moment, so new StartDate or EndDate values count from the next
    // refill.
    EventFaultGrid().SetRows(BuildEventFaultRows(*events, options, {StartDate, EndDate}, *localizer_));
}

void TzemListes1B::RefreshList() {
    const TEventList* events = Events();
    if (events == nullptr || localizer_ == nullptr || affichage_ == alEventFault) return;
    TListOptions o;
    o.VehicleUsed = lcbVehicleUsed->isChecked();
    o.CarteUtilise = lcbCarteUtilise->isChecked();
    o.Place = lcbPlace->isChecked();
    o.SpecificCondition = lcbSpecificCondition->isChecked();
    o.OverSpeeding = lcbOverSpeeding->isChecked();
    o.CompanyLock = lcbCompanyLock->isChecked();
    o.VuCalibration = lcbVuCalibration->isChecked();
    o.Controle = lcbControle->isChecked();
    o.CompanyActivityRecord = lcbCompanyActivityRecord->isChecked();
    o.CompanyLockUnlock = lcbCompanyLockUnlock->isChecked();
    o.CompanyDownload = lcbCompanyDownload->isChecked();
    ListGrid().SetRows(BuildListRows(*events, o, {StartDate, EndDate}, *localizer_));
}

// Covers the boxes of both tags, not just the clicked group. With unchecked 1 and tag 2, the lower
// boxes not hidden become checked and the upper ones are cleared; with any other unchecked value
// all boxes are cleared. Each box that really changes fires toggled, so one call can refill a grid
// several times. isHidden looks at the box's own hidden state, so boxes still count while the
// whole panel is not on screen.
void TzemListes1B::CheckBoxRightClick(int unchecked, int tag) {
    for (TLocalizerCheckBox* box : boxes_)
        box->setChecked(unchecked == 1 && box->Tag() == tag && !box->isHidden());
}

}  // namespace karvelon
