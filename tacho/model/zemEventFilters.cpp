/*
 * Decides, for one event at a time, whether a search or a sum keeps it: 0 keeps it, any other
 * value skips it. The leaf filters test an ID, dates, a class or activity properties, while And
 * and Not combine other filters through shared references. Filters keep no state between calls, so
 * one instance can serve several searches. The functions at the end wrap the constructors used by
 * the event list.
 */
#include "tacho/model/zemEventFilters.h"

#include <typeinfo>
#include <utility>

#include "tacho/model/zemEvents.h"

namespace karvelon {

namespace {

template <class T>
bool IsA(const TEventZEM& event) {
    return ClassCast<T>(&event) != nullptr;
}

}  // namespace

// The rejecting filter's own code is passed on unchanged. An empty list, or one holding only
// nulls, accepts every event.
std::int32_t TZemEventFilterAnd::accept(const TEventZEM& event) const {
    for (const TZemEventFilterRef& filter : filters_) {
        if (!filter) continue;
        const std::int32_t result = filter->accept(event);
        if (result != kFilterAccepte) return result;
    }
    return kFilterAccepte;
}

std::int32_t TZemEventFilterNot::accept(const TEventZEM& event) const {
    if (!filter_) return kFilterRejete;  // a missing filter accepts everything
    return Result(filter_->accept(event) != kFilterAccepte);
}

std::int32_t TZemEventFilterAcceptID::accept(const TEventZEM& event) const {
    return Result(event.ID == id_);
}

std::int32_t TZemEventFilterAcceptPeriod::accept(const TEventZEM& event) const {
    // An event from 11:00 to 12:00 is rejected for a period of 10:00 to 11:00, because its start
    // compares equal to the end, not before it.
    if (isGMT_)
        return Result(CompareDateTime(event.GetstartDateGMT(), end_) == -1 &&
                      CompareDateTime(event.GetendDateGMT(), start_) == 1);
    return Result(event.GetstartDateLocal() < end_ && event.GetendDateLocal() > start_);
}

std::int32_t TZemEventFilterAcceptInsidePeriod::accept(const TEventZEM& event) const {
    return Result(event.GetstartDateGMT() >= start_ && event.GetendDateGMT() <= end_);
}

std::int32_t TZemEventFilterAcceptActiviteType::accept(const TEventZEM& event) const {
    // The cast is on a reference, so callers must narrow to activities first, as the list's search
    // does by matching the class before asking the filter.
    return Result(dynamic_cast<const TEventActivite&>(event).GetTypeActivite() == type_);
}

std::int32_t TZemEventFilterAcceptEventVitesse::accept(const TEventZEM& event) const {
    return Result(IsA<TEventVitesse>(event));
}

std::int32_t TZemEventFilterAcceptPlaceRecord::accept(const TEventZEM& event) const {
    return Result(IsA<TEventPlaceRecord>(event));
}

std::int32_t TZemEventFilterAcceptActiviteIncertaine::accept(const TEventZEM& event) const {
    const auto* activite = ClassCast<TEventActivite>(&event);
    return Result(activite != nullptr && activite->IsIncertaine());
}

std::int32_t TZemEventFilterAcceptCompanyLock::accept(const TEventZEM& event) const {
    return Result(IsA<TEventCompanyLock>(event));
}

std::int32_t TZemEventFilterAcceptVuCalibration::accept(const TEventZEM& event) const {
    return Result(IsA<TEventVuCalibration>(event));
}

std::int32_t TZemEventFilterAcceptSlotNumber::accept(const TEventZEM& event) const {
    // -1 is a wildcard on both sides: with slot_ 0, activities of slot 0 or -1 pass and those of
    // slot 1 do not.
    if (const auto* activite = ClassCast<TEventActivite>(&event))
        return Result(slot_ == -1 || activite->Slot == slot_ || activite->Slot == -1);
    if (const auto* record = ClassCast<TeventVuCardIWRecord>(&event))
        return Result(slot_ == -1 || record->cardSlotNumber == slot_ || record->cardSlotNumber == -1);
    return kFilterAccepte;
}

std::int32_t TZemEventFilterAcceptDonneesBrutes::accept(const TEventZEM& event) const {
    const auto* activite = ClassCast<TEventActivite>(&event);
    // Unlike the slot filter, this one rejects events that are not activities.
    if (activite == nullptr) return kFilterRejete;
    return Result(brutes_ ? activite->IsVersionBrute() : activite->IsVersionCourante());
}

TZemEventFilterRef FiltreSlot(std::int32_t slot) {
    return std::make_shared<TZemEventFilterAcceptSlotNumber>(slot);
}

TZemEventFilterRef FiltreVersion(bool brutes) {
    return std::make_shared<TZemEventFilterAcceptDonneesBrutes>(brutes);
}

// Order matters: b is asked only about events a accepts. Either may be null and then adds no
// condition.
TZemEventFilterRef FiltreEt(TZemEventFilterRef a, TZemEventFilterRef b) {
    return std::make_shared<TZemEventFilterAnd>(
        std::vector<TZemEventFilterRef>{std::move(a), std::move(b)});
}

}  // namespace karvelon
