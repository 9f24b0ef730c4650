// Selection, handle drags and the context menu of the full activity layer.
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include "display/charts/zemCalquesEventActivite.h"
#include "display/charts/zemConteneurs.h"
#include "display/controls/zemQtSupport.h"
#include "display/core/zemLocalizer.h"
#include "tacho/model/zemActivites.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemSelectionActivite2.h"

namespace karvelon {

namespace {

// Must stay in the order of the menu items from miConduite on: PrepareMenu and Execute both index
// it by the item's distance from miConduite.
constexpr TActiviteType kTypesMenu[] = {atConduite, atTravail, atDispo, atRepos};
// Specific-condition items and the mark each sends.
constexpr std::int32_t kHorsChampsItem[] = {0, 1, 2, 4, 3};

}  // namespace

TzemCalqueEventActivite::TzemCalqueEventActivite() = default;
TzemCalqueEventActivite::~TzemCalqueEventActivite() = default;

// ---- selection and drags ----

void TzemCalqueEventActivite::DoCalqueClick() {
    const TzemConteneur* conteneur = zemConteneur();
    SelectionClick(ActiviteSousCurseur(), mbLeft, conteneur != nullptr ? conteneur->LastShift : TShiftState{});
}

// Hands the click to the selection together with the event list that the base reads from. A
// reading manager takes precedence over a single reading, and only its list 0 is used; with an
// empty manager the selection is left as it was. The views are notified in every case where there
// is a query, even when the click hit no activity.
void TzemCalqueEventActivite::SelectionClick(TEventActivite* a, TMouseButton button, TShiftState shift) {
    TzemEventQuery* query = GetzemEventQuery();
    if (query == nullptr) return;
    TzemSelectionActiviteEvent* selection = zemSelectionActivite();
    const TzemEventBase* base = query->GetzemEventBase();
    if (selection != nullptr && a != nullptr && base != nullptr) {
        if (TzemLectureManager* manager = base->GetlectureManager()) {
            if (manager->GetEventListCount() > 0) selection->SelectEvent(a, button, shift, &manager->GetEventList(0));
        } else if (TzemLecture* lecture = base->Getlecture()) {
            selection->SelectEvent(a, button, shift, &lecture->Getevents());
        }
    }
    query->NotifyViews(nullptr);
}

// Starts a drag from the handle under the mouse, and opens the modification that FinGlisser
// closes. Where there is no zone, neither happens.
void TzemCalqueEventActivite::DebutGlisser(int x, int y) {
    const TZoneMouse* zone = Zones().ZoneAt(x, y);
    if (zone == nullptr) return;
    ModeGlisser = zone->Poignee;
    if (!GetReadOnly() && GetzemEventQuery() != nullptr) GetzemEventQuery()->BeginModif();
}

// Serves both hovering and dragging. While ModeGlisser is 0 it only picks the cursor for the
// handle under the mouse; otherwise the handle taken in DebutGlisser decides what changes, even if
// the mouse has since left that zone.
void TzemCalqueEventActivite::Glisser(int x, int y) {
    TzemEventQuery* query = GetzemEventQuery();
    if (ModeGlisser == 0) {
        const TZoneMouse* zone = Zones().ZoneAt(x, y);
        const std::uint8_t poignee = zone != nullptr ? zone->Poignee : 0;
        SetCurseur(poignee == 1 || poignee == 2 ? Qt::SizeHorCursor
                   : poignee == 3               ? Qt::SizeVerCursor
                                                : Qt::ArrowCursor);
        return;
    }
    if (query == nullptr) return;
    if (ModeGlisser == 1 || ModeGlisser == 2) {
        SetCurseur(Qt::SizeHorCursor);
        // Handle 1 edits the start and handle 2 the duration, but both send the date under the
        // mouse. The last argument is false during a drag, whereas the menu commands pass true.
        query->ModifSelectionDateTime(ModeGlisser == 1 ? tmDHDebut : tmDuree, XToDate(GraphX(x)), false);
    } else if (ModeGlisser == 3) {
        SetCurseur(Qt::SizeVerCursor);
        // A vertical drag turns the height of the mouse in the chart into an activity type, sent
        // as its letter.
        const TActiviteType type = ActiviteTypeFromHauteur(GraphY(y), RHeight());
        query->ModifSelectionString(tmTypeActivite, ActiviteTypeToLettre(type), false);
    }
    query->NotifyViews(nullptr);
}

// The IsModifying test keeps EndModif paired with a modification that was really opened, since
// DebutGlisser skips BeginModif in read-only mode. Resetting ModeGlisser returns mouse moves to
// hovering.
void TzemCalqueEventActivite::FinGlisser() {
    TzemEventQuery* query = GetzemEventQuery();
    if (!GetReadOnly() && query != nullptr && query->IsModifying()) query->EndModif();
    ModeGlisser = 0;
}

// ---- context menu ----

void TzemCalqueEventActivite::DoCalqueContextPopup(QPoint pos, bool& handled) {
    TEventActivite* a = ActiviteSousCurseur();
    if (menu_ == nullptr) CreeMenu();
    TzemConteneur* conteneur = zemConteneur();
    if (conteneur != nullptr && conteneur->OnDestroyHintWindow) conteneur->OnDestroyHintWindow(*conteneur);
    SelectionClick(a, mbRight, conteneur != nullptr ? conteneur->LastShift : TShiftState{});
    // Tested again because CreeMenu leaves menu_ null when it finds no localizer; the next right
    // click then tries once more.
    if (menu_ != nullptr) {
        PrepareMenu(a);
        const QPoint global = conteneur != nullptr ? conteneur->mapToGlobal(pos) : pos;
        // A form that sets OnPopupMenu takes over showing the menu; otherwise it pops up here.
        if (OnPopupMenu) OnPopupMenu(*menu_, global);
        else menu_->popup(global);
    }
    handled = true;
}

// Registers the action under its item so that PrepareMenu can find it later. The callback captures
// this layer, which also owns the menu holding the action.
QAction* TzemCalqueEventActivite::AjouteItem(TMenuItem item, const std::string& caption) {
    QAction* action = menu_->addAction(ToQString(caption));
    action->setCheckable(true);
    // Qt flips a checkable item before it reports it: the item was checked when it is no more.
    QObject::connect(action, &QAction::triggered, [this, item](bool checked) { Execute(item, !checked); });
    items_[item] = action;
    return action;
}

void TzemCalqueEventActivite::AjouteSeparateur(TMenuItem item) {
    QAction* separateur = menu_->addSeparator();
    // miCount stands for no item: such a separator is not recorded, so PrepareMenu cannot hide it.
    if (item != miCount) items_[item] = separateur;
}

// Only activities whose base belongs to a tpConducteur owner can have their type, crew flag or
// rest changed from the menu.
bool TzemCalqueEventActivite::IsModifiable() const {
    const TzemEventQuery* query = GetzemEventQuery();
    return query != nullptr && query->GetzemEventBase() != nullptr &&
           query->GetzemEventBase()->GetTypeProprietaire() == tpConducteur;
}

// Called only while menu_ is null, so the query's options, its handlers and the owner type are
// read when the menu is built, not at each popup. What varies from one activity to the next is
// left to PrepareMenu.
void TzemCalqueEventActivite::CreeMenu() {
    const TzemPlage* plage = zemConteneur() != nullptr ? zemConteneur()->GetzemPlage() : nullptr;
    if (plage == nullptr || plage->zemLocalizer == nullptr) return;
    const IZemLocalizer& l = *plage->zemLocalizer;
    menu_ = std::make_unique<QMenu>();
    AjouteItem(miConduite, l.Lang_Conduite());
    AjouteItem(miTravail, l.Lang_Travail());
    AjouteItem(miDispo, l.Lang_Dispo());
    AjouteItem(miRepos, l.Lang_Repos());
    AjouteSeparateur();
    AjouteItem(miEquipage, l.Lang_Equipage());
    const TzemEventQuery* query = GetzemEventQuery();
    const TzemEventQueryOptions options = query != nullptr ? query->GetOptions() : TzemEventQueryOptions{};
    if (IsModifiable()) {
        AjouteSeparateur(miSeparateurRepos);
        AjouteItem(miReposJ, l.Lang_ReposJ());
        AjouteItem(miReposHDomicile, l.Lang_ReposHDomicile());
        AjouteItem(miReposHDeplacement, l.Lang_ReposHDeplacement());
        const std::pair<TzemEventQueryOption, TMenuItem> facultatifs[] = {
            {eqoAvecReposEquipage, miReposEquipage},
            {eqoTransoHorsChampsEnDispo, miTransfoDispo},
            {eqoTransoHorsChampsEnTravail, miTransfoTravail}};
        // Runs parallel to facultatifs: caption i belongs to entry i, so both lists must be
        // changed together.
        const std::string captions[] = {l.Lang_ReposEquipage(), l.Lang_TransfoHorsChampsEnDispo(),
                                        l.Lang_TransfoHorsChampsEnTravail()};
        for (int i = 0; i < 3; ++i) {
            if (!options.Contains(facultatifs[i].first)) continue;
            AjouteSeparateur();
            AjouteItem(facultatifs[i].second, captions[i]);
        }
    }
    const TzemEventBase* base = query != nullptr ? query->GetzemEventBase() : nullptr;
    // Export and card-used need a reading behind the base as well as a handler on the query;
    // without them the items are never created.
    if (base != nullptr && (base->GetlectureManager() != nullptr || base->Getlecture() != nullptr)) {
        if (query->OnActiviteExport) {
            AjouteSeparateur();
            AjouteItem(miExport, l.Lang_Export());
        }
        if (query->OnUpdateManualCardUsed) {
            AjouteSeparateur();
            AjouteItem(miCardUsed, l.Lang_CardUsed());
        }
    }
    if (options.Contains(eqoAvecHorsChamps)) {
        AjouteSeparateur();
        AjouteItem(miHcInconnu, l.Lang_hcInconnu());
        AjouteItem(miHcHorsChamps, l.Lang_hcHorsChamps());
        AjouteItem(miHcFerryTrain, l.Lang_hcFerryTrain());
        AjouteItem(miHcActiviteFerryTrain, l.Lang_hcActiviteFerryTrain());
        if (options.Contains(eqoAvecTrajetPrive)) AjouteItem(miHcTrajetPrive, l.Lang_hcTrajetPrive());
    }
}

QAction* TzemCalqueEventActivite::MenuItem(TMenuItem item) const {
    return item >= 0 && item < miCount ? items_[item] : nullptr;
}

// Sets every item's state for the clicked activity and keeps that activity for the commands. With
// a null activity the kinds fall back to 0, so the rest items are hidden and no type is checked.
void TzemCalqueEventActivite::PrepareMenu(TEventActivite* a) {
    activiteMenu_ = a;
    const TzemEventQuery* query = GetzemEventQuery();
    const bool modifiable = IsModifiable() && !GetReadOnly();
    const bool allRepos = query == nullptr || query->IsSelectionAllRepos();
    const bool repos = a != nullptr && a->GetTypeActivite() == atRepos;
    const std::uint8_t reposType = a != nullptr ? a->GetReposType() : 0;
    const std::uint8_t lieu = a != nullptr ? a->GetReposLieu() : 0;
    const std::uint8_t horsChamps = a != nullptr ? a->GetTypeHorsChamps() : 0;
    auto regle = [this](TMenuItem item, bool enabled, bool checked, bool visible) {
        // Optional items that CreeMenu left out have no action and are skipped here. Separators
        // are not checkable, so their checked argument has no effect.
        if (QAction* action = items_[item]) {
            action->setEnabled(enabled);
            if (action->isCheckable()) action->setChecked(checked);
            action->setVisible(visible);
        }
    };
    for (int i = 0; i < 4; ++i)
        regle(static_cast<TMenuItem>(miConduite + i), modifiable, a != nullptr && a->GetTypeActivite() == kTypesMenu[i],
              true);
    regle(miEquipage, modifiable, a != nullptr && a->Equipage, true);
    regle(miSeparateurRepos, modifiable, false, repos);
    // The rest kinds need a selection made only of rests, since the command changes all of it.
    // Kind 2 is shared by two items and told apart by place: 1 for miReposHDomicile, 2 for
    // miReposHDeplacement.
    regle(miReposJ, modifiable && allRepos, reposType == 1, repos);
    regle(miReposHDomicile, modifiable && allRepos, reposType == 2 && lieu == 1, repos);
    regle(miReposHDeplacement, modifiable && allRepos, reposType == 2 && lieu == 2, repos);
    // reposType is 0 when a is null, so the test before && also keeps a from being dereferenced.
    regle(miReposEquipage, modifiable && allRepos, reposType != 0 && a->GetReposEquipage(), true);
    // Export is enabled only in read-only mode, the reverse of the editing items.
    regle(miExport, GetReadOnly(), false, true);
    for (TMenuItem item : {miTransfoDispo, miTransfoTravail, miCardUsed}) regle(item, !GetReadOnly(), false, true);
    // These items need only a layer that is not read-only, not a tpConducteur owner. The table is
    // not in plain order: a mark of 3 checks the fifth item and 4 the fourth.
    for (int i = 0; i < 5; ++i)
        regle(static_cast<TMenuItem>(miHcInconnu + i), !GetReadOnly(), horsChamps == kHorsChampsItem[i], true);
}

// ---- menu actions ----

void TzemCalqueEventActivite::Execute(TMenuItem item, bool etaitCoche) {
    TzemEventQuery* query = GetzemEventQuery();
    if (query == nullptr) return;
    switch (item) {
        case miConduite:
        case miTravail:
        case miDispo:
        case miRepos: ModifType(kTypesMenu[item - miConduite]); break;
        case miEquipage: ModifEquipage(); break;
        case miReposJ: ModifReposJ(); break;
        case miReposHDomicile: ModifReposH(1, etaitCoche); break;
        case miReposHDeplacement: ModifReposH(2, etaitCoche); break;
        case miReposEquipage: ModifReposEquipage(); break;
        case miTransfoDispo: TransfoHorsChamps("D"); break;
        case miTransfoTravail: TransfoHorsChamps("T"); break;
        case miExport: Export(); break;
        case miCardUsed: break;  // offered, and changes nothing
        case miHcInconnu:
        case miHcHorsChamps:
        case miHcFerryTrain:
        case miHcActiviteFerryTrain:
        case miHcTrajetPrive:
            query->ModifSelectionInteger(tmTypeHorsChamps, kHorsChampsItem[item - miHcInconnu], true);
            break;
        default: break;
    }
    // The handlers may have removed the query (a rebuild of the form).
    if (GetzemEventQuery() != nullptr) GetzemEventQuery()->NotifyViews(nullptr);
}

void TzemCalqueEventActivite::ModifType(TActiviteType type) {
    // Choosing the type the clicked activity already has sends nothing, even if other selected
    // activities have another type.
    if (activiteMenu_ != nullptr && activiteMenu_->GetTypeActivite() == type) return;
    if (zemSelectionActivite() == nullptr) return;
    GetzemEventQuery()->ModifSelectionString(tmTypeActivite, ActiviteTypeToLettre(type), true);
}

// Flips the flag on the clicked activity and sends the result to the whole selection, so a mixed
// selection ends up uniform: clicking one without the flag sends true for all.
void TzemCalqueEventActivite::ModifEquipage() {
    if (activiteMenu_ == nullptr) return;
    activiteMenu_->Equipage = !activiteMenu_->Equipage;
    GetzemEventQuery()->ModifSelectionBoolean(tmEquipage, activiteMenu_->Equipage, true);
}

void TzemCalqueEventActivite::ModifReposJ() {
    const bool aUnType = activiteMenu_ != nullptr && activiteMenu_->GetReposType() != 0;
    GetzemEventQuery()->ModifSelectionString(tmReposType, aUnType ? "XM" : "JM", true);
    GetzemEventQuery()->ModifSelectionBoolean(tmReposModifManuelle, true, true);
}

// Choosing the checked item again takes the kind away: with lieu 2, an unchecked item sends "HM"
// and place 2, a checked one sends "XM" and place 0. Both mark the rest as changed by hand.
void TzemCalqueEventActivite::ModifReposH(std::int32_t lieu, bool coche) {
    TzemEventQuery* query = GetzemEventQuery();
    query->ModifSelectionString(tmReposType, coche ? "XM" : "HM", true);
    query->ModifSelectionInteger(tmReposLieu, coche ? 0 : lieu, true);
    query->ModifSelectionBoolean(tmReposModifManuelle, true, true);
}

// Works as ModifEquipage does, with the clicked activity's new value sent to the whole selection,
// and also marks the rests as changed by hand.
void TzemCalqueEventActivite::ModifReposEquipage() {
    if (activiteMenu_ == nullptr) return;
    activiteMenu_->SetReposEquipage(!activiteMenu_->GetReposEquipage());
    GetzemEventQuery()->ModifSelectionBoolean(tmReposEquipage, activiteMenu_->GetReposEquipage(), true);
    GetzemEventQuery()->ModifSelectionBoolean(tmReposModifManuelle, true, true);
}

void TzemCalqueEventActivite::TransfoHorsChamps(const std::string& lettre) {
    TzemSelectionActiviteEvent* selection = zemSelectionActivite();
    if (selection == nullptr) return;
    // Narrows the selection itself to activities with mark 1 before the type is sent. It runs
    // backwards because removing an item shifts those after it: marks 1, 0, 1 leave the first and
    // third selected.
    for (int i = selection->GetCount() - 1; i >= 0; --i) {
        auto* a = dynamic_cast<TEventActivite*>(selection->GetItem(i));
        if (a == nullptr || a->GetTypeHorsChamps() != 1) selection->Remove(selection->GetItem(i));
    }
    GetzemEventQuery()->ModifSelectionString(tmTypeActivite, lettre, true);
}

void TzemCalqueEventActivite::Export() {
    TzemEventQuery* query = GetzemEventQuery();
    const TzemSelectionActiviteEvent* selection = zemSelectionActivite();
    if (!query->OnActiviteExport) return;
    TEventList toutes(false);
    // The wide date range takes in the activities outside the visible window too, since the
    // selection may reach beyond it. Filtering this list by selection gives the handler the
    // activities in query order, not in the order they were clicked.
    query->SelectEvents(TEventClass::Of<TEventActivite>(), toutes, EncodeDate(1000, 1, 1), EncodeDate(3000, 2, 1),
                        nullptr);
    TEventList choisies(false);
    for (int i = 0; i < toutes.GetCount(); ++i) {
        TEventZEM* event = toutes.GetItem(i);
        if (selection != nullptr && selection->IsSelected(event)) choisies.Add(event);
    }
    query->OnActiviteExport(*query, choisies);
}

}  // namespace karvelon
