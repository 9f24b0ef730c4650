/*
 * Finds the event list a query reads from and copies the wanted events out of it. The links to the
 * manager and the queries are plain pointers, kept valid by registering as the manager's observer
 * and by undoing both links on destruction. A selection turns the local period into UTC, stacks
 * its filters into one and leaves the walk to the list.
 */
#include "tacho/model/zemEventBases.h"

#include <memory>

#include "tacho/model/zemEventFilters.h"
#include "tacho/model/zemEventQuerys.h"
#include "tacho/model/zemEvents.h"

namespace karvelon {

namespace {

// The version filter asked of activities only: every other event passes.
class TVersionActivitesFilter : public TZemEventFilter {
public:
    explicit TVersionActivitesFilter(bool brutes) : version_(FiltreVersion(brutes)) {}
    std::int32_t accept(const TEventZEM& event) const override {
        return ClassCast<TEventActivite>(&event) != nullptr ? version_->accept(event) : kFilterAccepte;
    }

private:
    TZemEventFilterRef version_;
};

}  // namespace

TzemEventBase::~TzemEventBase() {
    // Works on a copy, so that queries_ may change while the queries let go of this base.
    const auto queries = queries_;
    for (TzemEventQuery* query : queries) query->SetzemEventBase(nullptr);
    if (lectureManager_ != nullptr) lectureManager_->DetachObserver(this);
}

const TPublishedInfo& TzemEventBase::PublishedInfo() {
    using T = TzemEventBase;
    static const TPublishedInfo info = TPublishedTable<T>()
                                           .Object("lecture")
                                           .Object("lectureManager")
                                           .Field("IndexEventsSelected", TPropKind::pkInteger, &T::IndexEventsSelected)
                                           .Field("FiltrageSlot", TPropKind::pkBoolean, &T::FiltrageSlot)
                                           .Field("DonneesBrutes", TPropKind::pkBoolean, &T::DonneesBrutes)
                                           .Build();
    return info;
}

void TzemEventBase::SetlectureManager(TzemLectureManager* manager) {
    // Setting the same manager again must not attach this observer twice.
    if (manager == lectureManager_) return;
    if (lectureManager_ != nullptr) lectureManager_->DetachObserver(this);
    lectureManager_ = manager;
    if (lectureManager_ != nullptr) lectureManager_->AttachObserver(this);
    // Runs after the new pointer is stored, so the queries see the new manager, or none.
    for (TzemEventQuery* query : queries_) query->WatchBaseManager();
}

void TzemEventBase::LectureManagerDestroying(TzemLectureManager& manager) {
    if (&manager == lectureManager_) lectureManager_ = nullptr;
}

TEventList* TzemEventBase::GetEventList() const {
    if (lectureManager_ != nullptr) {
        // An index outside the manager's lists does not fall back to lecture_.
        if (IndexEventsSelected < 0 || IndexEventsSelected >= lectureManager_->GetEventListCount())
            return nullptr;
        return &lectureManager_->GetEventList(IndexEventsSelected);
    }
    return lecture_ != nullptr ? &lecture_->Getevents() : nullptr;
}

void TzemEventBase::SelectEvents(TEventClass eventClass, TEventList& dest, TDateTime dateDebutLocal,
                                 TDateTime dateFinLocal, const TZemEventFilterRef& filter) const {
    // Each bound gets its own summer offset, so the local day of the March change covers 23 hours
    // in UTC when local and summer time are enabled.
    const TDateTime start = DateLocalToGMT(dateDebutLocal);
    const TDateTime end = DateLocalToGMT(dateFinLocal);
    const TEventList* list = GetEventList();
    if (list == nullptr) return;
    std::vector<TZemEventFilterRef> filters;
    if (filter) filters.push_back(filter);
    // Added in every case, so filters is never empty and front() below is valid.
    filters.push_back(std::make_shared<TVersionActivitesFilter>(DonneesBrutes));
    if (FiltrageSlot) filters.push_back(FiltreSlot(IndexEventsSelected));
    const TZemEventFilterRef combined =
        filters.size() == 1 ? filters.front() : std::make_shared<TZemEventFilterAnd>(std::move(filters));
    list->CopyPeriodEvents(eventClass, dest, start, end, combined);
}

TTypeProprietaire TzemEventBase::GetTypeProprietaire() const {
    if (lectureManager_ != nullptr) return lectureManager_->GetTypeProprietaire();
    if (lecture_ != nullptr) return lecture_->GetTypeProprietaire();
    return tpInconnu;
}

}  // namespace karvelon
