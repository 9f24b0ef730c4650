#pragma once
// Ordered list of the events of one reading (or of one card slot of merged readings): container,
// search cursor, and the date, duration, speed and distance queries asked of a reading.
//
// Ownership is fixed at creation. An owning list frees an event when it is deleted, removed,
// replaced, or when the list is cleared or destroyed; it takes events as std::unique_ptr and
// sets their Owner. A scratch list (OwnsObjects false) only refers to events another list owns:
// it takes plain pointers, never touches Owner and never frees. Handing an event of the wrong
// form to a list raises EListError, so an event is never owned twice nor lost.
//
// The anomaly detectors and the ferry/train rest check are defined in zemEventListAnomalies.cpp.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemEventFilters.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

class TID1BList;
struct TEvenementsParClasse;

// Cursor of a search through an event list (kept by the caller; the list does not remember it).
struct TFindEvent {
    std::int32_t Index = -1;     // current event; -1 before the first
    TEventClass EventClass;      // events of this class or a descendant
    TZemEventFilterRef Filter;   // nullptr accepts every event of the class
};

class TEventList : public IEventOwner {
public:
    explicit TEventList(bool OwnsObjects = true);
    virtual ~TEventList();
    TEventList(const TEventList&) = delete;
    TEventList& operator=(const TEventList&) = delete;

    bool GetOwnsObjects() const { return ownsObjects_; }
    // True after Sort, false after every Add.
    bool Sorted() const { return sorted_; }

    // ---- container ----
    // Owning list: takes the event (nullptr allowed) and sets its Owner. Scratch list: EListError.
    template <class E>
    E* Add(std::unique_ptr<E> event) {
        E* raw = event.get();
        AddOwned(std::unique_ptr<TEventZEM>(std::move(event)));
        return raw;
    }
    // Scratch list: refers to an event owned elsewhere. Owning list: EListError (but nullptr).
    void Add(TEventZEM* event);
    // Inserts before the index (0 .. count); same ownership rules as Add.
    void Insert(int index, std::unique_ptr<TEventZEM> event);
    void Insert(int index, TEventZEM* event);
    // Replaces the entry; the old event is freed by an owning list. Same rules as Add.
    void SetItem(int index, std::unique_ptr<TEventZEM> event);
    void SetItem(int index, TEventZEM* event);

    // EListError outside 0 .. count-1.
    TEventZEM* GetItem(int index) const override {
        CheckListIndex(index, GetCount());
        return items_[static_cast<std::size_t>(index)];
    }
    int GetCount() const override { return static_cast<int>(items_.size()); }
    // The entry at the index, unchecked and without a virtual call: for the walks of the list.
    TEventZEM* At(int index) const { return items_[static_cast<std::size_t>(index)]; }
    int Size() const { return GetCount(); }
    int IndexOf(const TEventZEM* event) const override;  // -1 when absent
    // True when the identity belongs to the list's identity list (shared by its events).
    bool HoldsID1B(const TID1B* identity) const;

    void Clear();
    void Delete(int index);            // frees the event when owning; EListError out of range
    int Remove(TEventZEM* event);      // Delete at its index; its former index, -1 when absent
    // Removes the event without freeing it. From an owning list the caller receives it, whole
    // (its identities are shared with it, see TEventIdentity) and without owner; from a scratch
    // list the result is empty. Empty when the event is absent.
    std::unique_ptr<TEventZEM> Extract(TEventZEM* event);

    // Start, end, class name, then GetSortKey; -1, 0 or 1.
    static int CompareEvents(const TEventZEM& a, const TEventZEM& b);
    void Sort();
    // Sort of a list in order but for the events given (moved or added since it was): the order
    // Sort gives, found by searching the places of these events only.
    void SortMoved(const std::vector<TEventZEM*>& moved);

    // The event at the index as a speed record; std::bad_cast when it is not one.
    TEventVitesse* GetVitesse(int index) const;
    // Identities shared by the events of the list, created on first use.
    TID1BList& GetID1BList();

    // Without Copy: a scratch list appends the source's events themselves; an owning list takes
    // them over from an owning source (which ends empty, its identity list moving along) and
    // raises EListError for a scratch source. With Copy (owning list only): appends a Clone of
    // each; with KeepFinRepos each activity copy gets FinReposMemorisee := the source activity's
    // IsFinRepos and ChaineCalculee := true.
    void AddEventsFrom(TEventList& source, bool Copy, bool KeepFinRepos);
    // AddEventsFrom with Copy from an owning source that is not used again, then emptied: the
    // events whose clone is their copy (IsCloneCopy) are taken over instead of copied.
    void HandOverFrom(TEventList& source, bool KeepFinRepos);
    // Appends to the (scratch) destination every event of the class accepted by the filter and
    // overlapping [Start, End] in UTC, in list order.
    void CopyPeriodEvents(TEventClass EventClass, TEventList& destination, TDateTime Start,
                          TDateTime End, const TZemEventFilterRef& filter) const;
    bool HasEqualEvent(const TEventZEM& event) const;
    TEventActivite* FindActiviteByID(std::int32_t ID) const;  // any version; nullptr
    static bool MatchDonneesBrutes(const TEventActivite& activite, bool Brutes);
    // The activities of the slot in list order, as a search with FiltreSlot finds them: every
    // activity for slot -1, else those of the slot and those without one.
    std::vector<TEventActivite*> ActivitesDuSlot(std::int32_t slot) const;
    // Deletes the (non-null) events given in one pass, as Remove of each (an event absent or
    // given twice is deleted once).
    void RemoveEvents(const std::vector<TEventZEM*>& events);
    // Rebuilds the current-version chain and the raw-version chain of the slot's activities in
    // list order (the list must be sorted).
    void LinkActivites(std::int32_t slot);
    // Fills the time before, between and after the activities with card-withdrawn rests.
    void FillGaps(std::int32_t slot);

    // ---- cursor ----
    TEventZEM* FindFirst(TFindEvent& find, TEventClass EventClass,
                         TZemEventFilterRef filter = nullptr) const;
    TEventZEM* FindLast(TFindEvent& find, TEventClass EventClass,
                        TZemEventFilterRef filter = nullptr) const;
    TEventZEM* FindNext(TFindEvent& find) const;
    TEventZEM* FindPrior(TFindEvent& find) const;
    // The same with the class and filter given here (the cursor keeps only its index).
    TEventZEM* SearchFirst(TFindEvent& find, TEventClass EventClass,
                           const TZemEventFilterRef& filter) const;
    TEventZEM* SearchLast(TFindEvent& find, TEventClass EventClass,
                          const TZemEventFilterRef& filter) const;
    TEventZEM* SearchPrior(TFindEvent& find, TEventClass EventClass,
                           const TZemEventFilterRef& filter) const;

    // Typed forms of the cursor searches.
    template <class E>
    E* FindFirstOf(TFindEvent& find, TZemEventFilterRef filter = nullptr) const {
        return static_cast<E*>(FindFirst(find, TEventClass::Of<E>(), std::move(filter)));
    }
    template <class E>
    E* FindLastOf(TFindEvent& find, TZemEventFilterRef filter = nullptr) const {
        return static_cast<E*>(FindLast(find, TEventClass::Of<E>(), std::move(filter)));
    }
    template <class E>
    E* FindNextOf(TFindEvent& find) const { return static_cast<E*>(FindNext(find)); }
    template <class E>
    E* FindPriorOf(TFindEvent& find) const { return static_cast<E*>(FindPrior(find)); }

    // ---- dates (UTC unless Local; 0 when nothing is found) ----
    TDateTime GetFirstEventStart(TEventClass EventClass) const;
    TDateTime GetFirstEventStartLocal(TEventClass EventClass) const;
    TDateTime GetLastEventEnd(TEventClass EventClass) const;
    TDateTime GetLastEventEndLocal(TEventClass EventClass) const;
    TDateTime GetFirstEventDate() const;
    TDateTime GetFirstEventDateLocal() const;
    TDateTime GetLastEventEndDate() const;
    TDateTime GetLastEventEndDateLocal() const;
    TDateTime GetLastKnownActiviteEnd(TEventClass EventClass) const;
    TDateTime GetLastKnownEventEnd() const;
    TDateTime GetFirstActivityStart() const;
    // First activity that is not a rest without an inserted card; else the first activity.
    TDateTime GetActivityStartDate() const;
    TDateTime GetActivityEndDate() const;
    TDateTime GetActivityEndDateLocal() const;
    // -1: GetActivityEndDate; else the later end of slots 0 and 1.
    TDateTime GetActivityEndDateSlots(std::int32_t slot) const;

    // ---- sums of durations (days) ----
    TDateTime SumActiviteDurationInPeriod(TActiviteTypes kinds, bool ShortRestsAsWork,
                                          TDateTime PeriodStart, TDateTime PeriodEnd,
                                          TDateTime Threshold, bool UncertainAsRest) const;
    // Every entry of the selection must be an activity (std::bad_cast otherwise).
    TDateTime SumActiviteDuration(TActiviteTypes kinds, const TEventList& selection,
                                  TDateTime Threshold, bool ShortRestsAsWork,
                                  bool UncertainAsRest) const;
    TDateTime SumCodeJourneeDuration(TDateTime PeriodStart, TDateTime PeriodEnd) const;

    // ---- speed (km/h) and distance (metres); instants in local time ----
    std::int32_t GetVitesseAt(TDateTime T) const;  // -1 when no record holds the second
    double GetDistanceAt(TDateTime T) const;       // -1.0 when none
    // Over every second of [Start, End]: Max from 0, Min from 200, Moy = integer mean.
    void GetVitesseMinMaxMoy(std::int32_t& Max, std::int32_t& Min, std::int32_t& Moy,
                             TDateTime Start, TDateTime End) const;
    double GetDistancePeriod(TDateTime Start, TDateTime End) const;
    // Speed change per second between two instants; 0 when they are in the same second.
    double GetAcceleration(TDateTime T1, TDateTime T2) const;

    // ---- anomaly detection and ferry/train rests (zemEventListAnomalies.cpp) ----
    // The out lists are owning lists of the caller; nullptr makes a detector do nothing.
    void DetectMissingPlaceRecords(TEventList* out, TDateTime Tolerance) const;
    void DetectReposSansCarte(TEventList* out) const;
    // Read the events argument, not this list.
    void DetectVitesseAnomalies(const TEventList* events, TEventList* out, double Threshold,
                                std::int32_t Unit) const;
    void DetectEventFaultAnomalies(TTypeProprietaire kind, const TEventList* events,
                                   bool WithPulseGenerator, bool WithSessions, bool WithPowerCuts,
                                   TEventList* out) const;
    // Marks the accepted interruptions of ferry/train rests AFT; true when a mark changed.
    bool CheckReposFerryTrain(bool Normal);

    // ---- preparation of the activities of a decoded reading (zemEventListPreparation.cpp) ----
    // Slot -1: a card or hand-entered reading; 0 or 1: a vehicle-unit slot. EndDate: UTC instant
    // up to which the last activity lasts, 0 for none. Brutes picks raw or current versions.
    void PrepareActivites(std::int32_t slot, TzemLecture& lecture, TDateTime EndDate);
    void RemoveDoublonsActivite(std::int32_t slot, bool Brutes);
    void MarkCardSessions(std::int32_t slot, bool Brutes);
    // Time-order state of the slot's activities; repairs overlaps in place.
    TEtatActivite ComputeEtatActivite(std::int32_t slot);
    void ShiftOverlapsOneHour(std::int32_t slot);
    void CompleteActiviteDurations(std::int32_t slot, bool Brutes, TDateTime EndDate);
    void CutAtPlacesAndVehicles(std::int32_t slot, bool Brutes, bool IsVehicule);
    void CutAtSpecificConditions();
    void CutAtPowerInterruptions(std::int32_t slot);
    void MarkVitesseBlocks(std::int32_t slot);
    void MarkContextChanges(std::int32_t slot);

    // ---- distance spread over the activities (zemEventListRepartitionKms.cpp) ----
    void RepartitionKms(std::int32_t slot, TzemLecture& lecture);
    // Card reading: over the vehicle uses; a failure on one use goes to the notifier.
    void RepartitionKmsCarte();
    // Vehicle-unit slot 0 or 1: over the card sessions of the slot.
    void RepartitionKmsVU(std::int32_t slot);

private:
    void AddOwned(std::unique_ptr<TEventZEM> event);
    // Checks the list owns and sets Owner; the caller releases the event once it is stored.
    TEventZEM* Adopt(std::unique_ptr<TEventZEM>& event);
    TEventZEM* Refer(TEventZEM* event) const;  // checks the list is a scratch list
    void Free(TEventZEM* event) const;         // only an owning list frees
    TEventZEM* Search(TFindEvent& find, const TEventClass& EventClass,
                      const TZemEventFilterRef& filter, int step) const;
    // Steps of PrepareActivites without the sort that the list, in order already, does not need,
    // reading the other events from their classes gathered in list order.
    void CouperAuxPlaces(std::int32_t slot, bool Brutes, bool IsVehicule, const TEvenementsParClasse& classes);
    void CouperAuxConditions(bool enOrdre, std::unique_ptr<TEvenementsParClasse>& classes);
    bool CouperAuxCoupures(std::int32_t slot, const TEvenementsParClasse& classes);  // true when an activity was cut
    void RepartirKmsCarte(const TEvenementsParClasse& classes);
    void RepartirKmsVU(std::int32_t slot, const TEvenementsParClasse& classes);
    TEventActivite* LastActiviteEnd(const TZemEventFilterRef& filter) const;
    // The last activity other than a rest without card, else the last activity.
    const TEventActivite* LastActiviteCertaine() const;
    void TakeOver(TEventList& source);
    // The clone of AddEventsFrom with Copy.
    static std::unique_ptr<TEventZEM> CopyOf(const TEventZEM* event, bool KeepFinRepos);

    bool ownsObjects_;
    bool sorted_ = false;
    std::unique_ptr<TID1BList> ids_;  // outlives the events (freed after them)
    std::vector<TEventZEM*> items_;  // freed by an owning list
};

// Events gathered for finding among them one equal (IsEqual) to another without comparing it to
// each: equal events start less than 1 ms apart. Not owned; an event keeps its start while it
// is in the index.
class TEqualEventIndex {
public:
    void Add(const TEventZEM* event);
    // Whether an event added is equal to this one, as TEventList::HasEqualEvent answers for a
    // list holding the events added.
    bool HasEqualEvent(const TEventZEM& event) const;

private:
    std::multimap<TDateTime, const TEventZEM*> byStart_;
    std::vector<const TEventZEM*> others_;  // events without a finite start
};

// List of speed records; nothing of its own.
class TEventVitesseList : public TEventList {
public:
    using TEventList::TEventList;
};

// Class reference of the list kinds: creates an empty list of the referenced kind.
using TEventListClass = std::unique_ptr<TEventList> (*)(bool OwnsObjects);
template <class L>
std::unique_ptr<TEventList> NewEventList(bool OwnsObjects) {
    return std::make_unique<L>(OwnsObjects);
}

}  // namespace karvelon
