#pragma once
// The activities the user has selected in the views, with the mouse selection rules.
//
// The selection refers to events owned by the merged lists of a reading manager. It watches
// that manager (given directly, or through the base of the query it is attached to) and empties
// itself before the merged lists are rebuilt or dropped, so it never names a freed event.
#include <cstdint>
#include <functional>

#include "tacho/model/zemActivites.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemLectureManager.h"

namespace karvelon {

class TzemEventQuery;

enum TMouseButton : std::uint8_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };
enum TShiftStateFlag : std::uint8_t { ssShift = 0, ssAlt = 1, ssCtrl = 2 };
using TShiftState = TByteSet<TShiftStateFlag>;

class TzemSelectionActiviteEvent : private IZemLectureManagerObserver {
public:
    TzemSelectionActiviteEvent();
    // Detaches from its query (which forgets it) and from the watched manager.
    ~TzemSelectionActiviteEvent();
    TzemSelectionActiviteEvent(const TzemSelectionActiviteEvent&) = delete;
    TzemSelectionActiviteEvent& operator=(const TzemSelectionActiviteEvent&) = delete;

    void Clear();
    void Add(TEventZEM* event);            // appends when absent
    void Remove(TEventZEM* event);         // OnChange only when it was selected
    bool IsSelected(const TEventZEM* event) const;
    void ReplaceEvent(TEventZEM* oldEvent, TEventZEM* newEvent);
    // Applies a click on the event (rules: Shift selects a range, Ctrl toggles, a right click on
    // a selected event keeps the selection, any other click selects the event alone).
    void SelectEvent(TEventZEM* event, TMouseButton button, TShiftState shift, TEventList* list);
    // Selects the current activities of the sorted list from first's ID to last's, forwards or
    // backwards; OnChange once at the end.
    void SelectRange(TEventZEM* first, TEventZEM* last, TEventList& list);
    void DoChange();

    int GetCount() const { return events_.GetCount(); }
    TEventZEM* GetItem(int index) const { return events_.GetItem(index); }
    const TEventList& Events() const { return events_; }
    // Counts the times the selection was emptied (lets a walk notice it).
    std::uint64_t ClearCount() const { return clearCount_; }

    std::function<void(TzemSelectionActiviteEvent& sender)> OnChange;

    TzemEventQuery* GetQuery() const { return query_; }
    void SetQuery(TzemEventQuery* query) { query_ = query; }
    // The manager whose merged lists hold the selected events (nullptr: none).
    TzemLectureManager* GetLectureManager() const { return manager_; }
    void SetLectureManager(TzemLectureManager* manager);

private:
    void MergedListsChanging(TzemLectureManager& manager) override;
    void LectureManagerDestroying(TzemLectureManager& manager) override;
    bool Append(TEventZEM* event);  // without OnChange; false when already selected
    bool AddWalk(TEventZEM* from, TEventZEM* to, TEventList& list);

    TEventList events_{false};
    TzemEventQuery* query_ = nullptr;
    TzemLectureManager* manager_ = nullptr;
    std::uint64_t clearCount_ = 0;
};

}  // namespace karvelon
