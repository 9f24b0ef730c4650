#pragma once
// Event base: where a query's events come from (one reading, or one merged slot list of a
// reading manager, which has priority) and how they are filtered (slot, raw or current versions).
#include <cstdint>
#include <vector>

#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/model/zemPublished.h"

namespace karvelon {

class TzemEventQuery;

class TzemEventBase : public TPublished, private IZemLectureManagerObserver {
public:
    TzemEventBase() = default;
    // Queries still naming this base forget it.
    ~TzemEventBase() override;
    TzemEventBase(const TzemEventBase&) = delete;
    TzemEventBase& operator=(const TzemEventBase&) = delete;
    static const TPublishedInfo& PublishedInfo();
    const TPublishedInfo& Published() const override { return PublishedInfo(); }

    // The reading is not owned; whoever frees it first sets nullptr here.
    TzemLecture* Getlecture() const { return lecture_; }
    void Setlecture(TzemLecture* lecture) { lecture_ = lecture; }
    // The manager is not owned; it is forgotten when it is destroyed.
    TzemLectureManager* GetlectureManager() const { return lectureManager_; }
    void SetlectureManager(TzemLectureManager* manager);

    std::int32_t IndexEventsSelected = 0;  // slot list of the manager, and slot of the filter
    bool FiltrageSlot = true;              // filter activities and card insertions by slot
    bool DonneesBrutes = false;            // raw versions, else current versions

    // The manager's slot list IndexEventsSelected (nullptr when it has no such list), else the
    // reading's events, else nullptr.
    TEventList* GetEventList() const;
    // Appends to the scratch list dest the events of the class overlapping the local period that
    // pass the version filter, the slot filter (with FiltrageSlot) and the caller's filter.
    void SelectEvents(TEventClass eventClass, TEventList& dest, TDateTime dateDebutLocal,
                      TDateTime dateFinLocal, const TZemEventFilterRef& filter) const;
    TTypeProprietaire GetTypeProprietaire() const;

private:
    friend class TzemEventQuery;

    void MergedListsChanging(TzemLectureManager&) override {}
    void LectureManagerDestroying(TzemLectureManager& manager) override;

    TzemLecture* lecture_ = nullptr;
    TzemLectureManager* lectureManager_ = nullptr;
    std::vector<TzemEventQuery*> queries_;  // queries naming this base
};

}  // namespace karvelon
