/*
 * Holds the selected events and turns mouse clicks into additions, removals and ranges, reporting
 * through OnChange. Internal steps use Append, which stays silent, so a range notifies once. The
 * selection observes a reading manager and empties itself when that manager announces a rebuild or
 * its own destruction, because the events belong to the manager's lists.
 */
#include "tacho/model/zemSelectionActivite2.h"

#include <cstdint>
#include <memory>
#include <string>

#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemEventQuerys.h"

namespace karvelon {

namespace {

std::string Address(const void* object) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(object));
}

}  // namespace

TzemSelectionActiviteEvent::TzemSelectionActiviteEvent() {
    ZemDebugOutput("TzemSelectionActiviteEvent.Create" + Address(this));
}

TzemSelectionActiviteEvent::~TzemSelectionActiviteEvent() {
    ZemDebugOutput("TzemSelectionActiviteEvent.Destroy" + Address(this));
    if (query_ != nullptr) {
        ZemDebugOutput("Assigned(FQuery)");
        // The query may have been given another selection since, which must stay attached.
        if (query_->GetSelectionActivite() == this) query_->ClearSelectionActivite();
    }
    if (manager_ != nullptr) manager_->DetachObserver(this);
}

void TzemSelectionActiviteEvent::DoChange() {
    if (OnChange) OnChange(*this);
}

void TzemSelectionActiviteEvent::Clear() {
    events_.Clear();
    // Counted before OnChange runs, so a handler already sees the new value.
    ++clearCount_;
    DoChange();
}

bool TzemSelectionActiviteEvent::Append(TEventZEM* event) {
    if (IsSelected(event)) return false;
    events_.Add(event);
    return true;
}

void TzemSelectionActiviteEvent::Add(TEventZEM* event) {
    // The result is ignored: OnChange fires even when the event was already selected.
    Append(event);
    DoChange();
}

void TzemSelectionActiviteEvent::Remove(TEventZEM* event) {
    if (events_.Remove(event) >= 0) DoChange();
}

bool TzemSelectionActiviteEvent::IsSelected(const TEventZEM* event) const {
    return events_.IndexOf(event) >= 0;
}

void TzemSelectionActiviteEvent::ReplaceEvent(TEventZEM* oldEvent, TEventZEM* newEvent) {
    for (int i = 0; i < events_.GetCount(); ++i)
        if (events_.GetItem(i) == oldEvent) events_.SetItem(i, newEvent);
    DoChange();
}

void TzemSelectionActiviteEvent::SelectEvent(TEventZEM* event, TMouseButton button, TShiftState shift,
                                             TEventList* list) {
    // Shift is tested before Ctrl, so both together select a range. The range starts at the
    // selection's last item; with an empty selection the event is simply added.
    if (shift.Contains(ssShift)) {
        if (GetCount() == 0) Add(event);
        else if (list != nullptr) SelectRange(GetItem(GetCount() - 1), event, *list);
    } else if (shift.Contains(ssCtrl)) {
        if (IsSelected(event)) Remove(event);
        else Add(event);
    } else if (button != mbRight || !IsSelected(event)) {
        // OnChange fires twice here, first with an empty selection and then with the event.
        Clear();
        Add(event);
    }
}

// From the current activity with from's ID forwards to to's ID: adds the run when found.
bool TzemSelectionActiviteEvent::AddWalk(TEventZEM* from, TEventZEM* to, TEventList& list) {
    if (from == nullptr || to == nullptr) return false;
    const TZemEventFilterRef courantes = FiltreVersion(false);
    TFindEvent find;
    auto* activite = list.FindFirstOf<TEventActivite>(
        find, FiltreEt(courantes, std::make_shared<TZemEventFilterAcceptID>(from->ID)));
    // The ID filter only served to find the start; keeping it would limit the following steps to
    // that same ID.
    find.Filter = courantes;
    // The run is collected apart so that a walk that never meets the end leaves the selection
    // untouched, and SelectRange can retry the other way.
    std::vector<TEventActivite*> run;
    for (; activite != nullptr; activite = list.FindNextOf<TEventActivite>(find)) {
        run.push_back(activite);
        if (activite->ID == to->ID) {
            for (TEventActivite* selected : run) Append(selected);
            return true;
        }
    }
    return false;
}

void TzemSelectionActiviteEvent::SelectRange(TEventZEM* first, TEventZEM* last, TEventList& list) {
    // The walk follows list order, so the caller's list is sorted first.
    list.Sort();
    if (first == last) {
        Append(first);
    } else if (!AddWalk(first, last, list)) {
        AddWalk(last, first, list);
    }
    DoChange();
}

void TzemSelectionActiviteEvent::SetLectureManager(TzemLectureManager* manager) {
    if (manager == manager_) return;
    if (manager_ != nullptr) manager_->DetachObserver(this);
    manager_ = manager;
    if (manager_ != nullptr) manager_->AttachObserver(this);
}

void TzemSelectionActiviteEvent::MergedListsChanging(TzemLectureManager&) {
    if (GetCount() > 0) Clear();
}

void TzemSelectionActiviteEvent::LectureManagerDestroying(TzemLectureManager& manager) {
    if (&manager != manager_) return;
    // Forgotten before Clear, so an OnChange handler no longer gets the dying manager from
    // GetLectureManager, and the destructor will not detach from it.
    manager_ = nullptr;
    if (GetCount() > 0) Clear();
}

}  // namespace karvelon
