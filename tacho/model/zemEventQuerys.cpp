/*
 * The code here links a set of selected activities, the event base they come from and the views
 * that show them, and carries modifications from the selection to handlers set from outside. The
 * links run both ways: the query is listed in its base, the selection points back to it, and
 * registered views are told when it is destroyed. A modification passes through ModifSelection to
 * DoAddModif and on to the handler for its value type, bracketed by BeginModif and EndModif when
 * asked. NotifyViews is a separate call, so modifying the selection does not refresh views by
 * itself.
 */
#include "tacho/model/zemEventQuerys.h"

#include <algorithm>
#include <unordered_set>

#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemSelectionActivite2.h"
#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

std::string OptionsToText(const TzemEventQueryOptions& options) {
    const auto& names = EventQueryOptionNames();
    std::vector<std::string> members;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (options.Contains(static_cast<TzemEventQueryOption>(i))) members.push_back(names[i]);
    return SetText(members);
}

// "[eqoA, eqoB]": unknown identifiers raise EPropertyError.
TzemEventQueryOptions TextToOptions(const std::string& text) {
    // Starts from an empty set, so the text replaces the former options instead of adding to them.
    TzemEventQueryOptions options;
    const auto& names = EventQueryOptionNames();
    for (const std::string& member : SetTextMembers(text)) {
        const auto found = std::find_if(names.begin(), names.end(),
                                        [&](const std::string& name) { return SameTextAscii(name, member); });
        if (found == names.end()) throw EPropertyError("option inconnue : " + member);
        options.Include(static_cast<TzemEventQueryOption>(found - names.begin()));
    }
    return options;
}

std::string Address(const void* object) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(object));
}

}  // namespace

// The position of a name is the numeric value of its option: "eqoAvecHorsChamps" at index 3 is
// read and written as value 3. Reordering this table without the enumeration would change the
// meaning of stored texts.
const std::vector<std::string>& EventQueryOptionNames() {
    static const std::vector<std::string> names{
        "eqoAvecSaisieDecoupage", "eqoAvecSaisieLieuReposHebdo", "eqoAvecCodeJournees",
        "eqoAvecHorsChamps",      "eqoAvecTrajetPrive",          "eqoSpecifCoupureSuisse",
        "eqoAvecReposEquipage",   "eqoTransoHorsChampsEnDispo",  "eqoTransoHorsChampsEnTravail"};
    return names;
}

TzemEventQuery::~TzemEventQuery() {
    // The list is moved out and emptied first, so a view that unregisters itself from
    // QueryDestroying does not alter the vector being walked.
    const std::vector<IZemEventQueryView*> views = std::move(views_);
    views_.clear();
    for (IZemEventQueryView* view : views) view->QueryDestroying(*this);
    if (selection_ != nullptr) {
        selection_->SetQuery(nullptr);
        ZemDebugOutput("FZemSelectionActivite.Query := nil;");
    }
    // Takes the query out of the base's list, which would otherwise keep a pointer to a destroyed
    // object.
    SetzemEventBase(nullptr);
}

const TPublishedInfo& TzemEventQuery::PublishedInfo() {
    using T = TzemEventQuery;
    static const TPublishedInfo info =
        TPublishedTable<T>()
            .Object("zemEventBase")
            .Prop("Options", TPropKind::pkSet, [](const T& q) { return OptionsToText(q.options_); },
                  [](T& q, const std::string& text) { q.options_ = TextToOptions(text); })
            .Field("RefreshAtPost", TPropKind::pkBoolean, &T::RefreshAtPost)
            .Build();
    return info;
}

void TzemEventQuery::SetzemEventBase(TzemEventBase* base) {
    if (base == base_) return;
    if (base_ != nullptr) std::erase(base_->queries_, this);
    base_ = base;
    if (base_ != nullptr) base_->queries_.push_back(this);
    WatchBaseManager();
}

// Called by both setters, so the selection gets the reading manager whichever of base and
// selection is set first.
void TzemEventQuery::WatchBaseManager() {
    if (selection_ != nullptr && base_ != nullptr && base_->GetlectureManager() != nullptr)
        selection_->SetLectureManager(base_->GetlectureManager());
}

void TzemEventQuery::SelectEvents(TEventClass eventClass, TEventList& dest, TDateTime dateDebutLocal,
                                  TDateTime dateFinLocal, const TZemEventFilterRef& filter) const {
    // Without a base, dest keeps whatever it already held.
    if (base_ != nullptr) base_->SelectEvents(eventClass, dest, dateDebutLocal, dateFinLocal, filter);
}

void TzemEventQuery::RegisterView(IZemEventQueryView* view) {
    if (view != nullptr && std::find(views_.begin(), views_.end(), view) == views_.end())
        views_.push_back(view);
}

void TzemEventQuery::UnregisterView(IZemEventQueryView* view) { std::erase(views_, view); }

void TzemEventQuery::NotifyViews(const IZemEventQueryView* sender) {
    // A refresh may register or unregister views: walk a copy, skipping those gone meanwhile.
    const auto views = views_;
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        IZemEventQueryView* view = *it;
        // The search compares addresses only and must come before any call on the view, which may
        // have been destroyed since the copy. With A, B and C registered and B as sender, C is
        // refreshed first, then A.
        if (view == sender || std::find(views_.begin(), views_.end(), view) == views_.end()) continue;
        if (view->IsViewShowing()) view->RefreshView();
    }
}

void TzemEventQuery::BeginModif() {
    // A flag, not a counter: the first EndModif ends the modification even if brackets were
    // nested.
    modifying_ = true;
    if (selection_ == nullptr) return;
    for (int i = 0; i < selection_->GetCount(); ++i)
        if (TEventZEM* event = selection_->GetItem(i)) event->Tag = -1;
    // The surrounding rests are looked up only when exactly one event is selected and it is an
    // activity.
    if (selection_->GetCount() != 1 || base_ == nullptr || base_->GetlectureManager() == nullptr) return;
    if (const auto* activite = dynamic_cast<const TEventActivite*>(selection_->GetItem(0)))
        base_->GetlectureManager()->FindReposEncadrant(*activite);
}

void TzemEventQuery::EndModif() {
    modifying_ = false;
    if (selection_ == nullptr) return;
    for (int i = 0; i < selection_->GetCount(); ++i)
        if (TEventZEM* event = selection_->GetItem(i)) event->Tag = -1;
}

template <class V, class Handler>
void TzemEventQuery::DoAddModif(const Handler& handler, TTypeModif typeModif, TEventActivite* activite,
                                const V& value, bool encadrer) {
    if (encadrer) BeginModif();
    try {
        if (handler) handler(typeModif, activite, value);
    } catch (...) {
        // Closes the bracket before passing the error on, otherwise modifying_ would stay set.
        if (encadrer) EndModif();
        throw;
    }
    if (encadrer) EndModif();
}

template <class V, class Handler>
void TzemEventQuery::ModifSelection(const Handler& handler, TTypeModif typeModif, const V& value,
                                    bool encadrer) {
    if (selection_ == nullptr) return;
    if (encadrer) BeginModif();
    // The handler replaces activities by their copies in place; it may also empty the selection
    // (a rebuild): the walk then stops rather than use events that are gone.
    const std::uint64_t clears = selection_->ClearCount();
    for (int i = 0; selection_ != nullptr && i < selection_->GetCount(); ++i) {
        if (selection_->ClearCount() != clears) break;
        // Passes false because the bracket, if wanted, is already open around the whole walk.
        if (auto* activite = dynamic_cast<TEventActivite*>(selection_->GetItem(i)))
            DoAddModif(handler, typeModif, activite, value, false);
    }
    if (encadrer) EndModif();
}

void TzemEventQuery::DoAddModifBoolean(TTypeModif t, TEventActivite* a, bool value, bool encadrer) {
    DoAddModif(OnAddModifBoolean, t, a, value, encadrer);
}
void TzemEventQuery::DoAddModifString(TTypeModif t, TEventActivite* a, const std::string& value, bool encadrer) {
    DoAddModif(OnAddModifString, t, a, value, encadrer);
}
void TzemEventQuery::DoAddModifDateTime(TTypeModif t, TEventActivite* a, TDateTime value, bool encadrer) {
    DoAddModif(OnAddModifDateTime, t, a, value, encadrer);
}
void TzemEventQuery::DoAddModifInteger(TTypeModif t, TEventActivite* a, std::int32_t value, bool encadrer) {
    DoAddModif(OnAddModifInteger, t, a, value, encadrer);
}
void TzemEventQuery::ModifSelectionBoolean(TTypeModif t, bool value, bool encadrer) {
    ModifSelection(OnAddModifBoolean, t, value, encadrer);
}
void TzemEventQuery::ModifSelectionString(TTypeModif t, const std::string& value, bool encadrer) {
    ModifSelection(OnAddModifString, t, value, encadrer);
}
void TzemEventQuery::ModifSelectionDateTime(TTypeModif t, TDateTime value, bool encadrer) {
    ModifSelection(OnAddModifDateTime, t, value, encadrer);
}
void TzemEventQuery::ModifSelectionInteger(TTypeModif t, std::int32_t value, bool encadrer) {
    ModifSelection(OnAddModifInteger, t, value, encadrer);
}

// Selected events are matched by address against the list, in one walk. Those absent from it, or
// that are not activities, do not count, so an empty selection gives true as long as a list
// exists.
bool TzemEventQuery::IsSelectionAllRepos() const {
    if (base_ == nullptr || selection_ == nullptr) return false;
    const TEventList* list = nullptr;
    // A manager takes precedence: when it has no lists the answer is false, and the base's single
    // reading is not tried.
    if (TzemLectureManager* manager = base_->GetlectureManager())
        list = manager->GetEventListCount() > 0 ? &manager->GetEventList(0) : nullptr;
    else if (base_->Getlecture() != nullptr)
        list = &base_->Getlecture()->Getevents();
    if (list == nullptr) return false;
    const auto& selected = selection_->Events();
    std::unordered_set<const TEventZEM*> chosen;
    for (int i = 0; i < selected.GetCount(); ++i) chosen.insert(selected.GetItem(i));
    for (int i = 0; i < list->GetCount(); ++i) {
        const auto* activite = dynamic_cast<const TEventActivite*>(list->GetItem(i));
        if (activite == nullptr || chosen.count(activite) == 0) continue;
        // The whole block's duration counts, not the activity's own: a block of exactly one hour
        // passes, one of 59 minutes fails.
        if (activite->GetTypeActivite() != atRepos || CompareDateTime(activite->GetDureeBloc(), kOneHour) < 0)
            return false;
    }
    return true;
}

void TzemEventQuery::SetFZemSelectionActivite(TzemSelectionActiviteEvent* selection) {
    ZemDebugOutput("TzemEventQuery.SetFZemSelectionActivite(" + Address(selection) + ")");
    if (selection == nullptr) return;
    // The old selection is detached before selection_ changes, so the new one stays in place even
    // if detaching calls ClearSelectionActivite.
    if (selection_ != nullptr && selection_ != selection) selection_->SetQuery(nullptr);
    selection_ = selection;
    selection_->SetQuery(this);
    WatchBaseManager();
}

// Forgets the selection without calling SetQuery on it, so its pointer back to this query is left
// to the caller.
void TzemEventQuery::ClearSelectionActivite() {
    selection_ = nullptr;
    ZemDebugOutput("TzemEventQuery.ClearSelectionActivite");
}

}  // namespace karvelon
