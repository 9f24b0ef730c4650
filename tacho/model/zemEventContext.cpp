/*
 * Keeps the odometer values known per identity within a session's context, and gathers kilometre
 * points without duplicates. A context owns its sub-contexts and searches them in the order they
 * were added. Values stay sorted by date as they are inserted, while points keep their order of
 * arrival until Sort is called.
 */
#include "tacho/model/zemEventContext.h"

#include <algorithm>
#include <cstdio>

#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemID1B.h"

namespace karvelon {

TSubContext::TSubContext(TID1B* identity) : identity_(identity) {}

// Defined here because destroying adopted_ needs the full TID1B, which the header only declares.
TSubContext::~TSubContext() = default;

void TSubContext::AdoptIdentity(std::unique_ptr<TID1B> copy) {
    adopted_ = std::move(copy);
    // Read from adopted_, since copy is empty after the move.
    identity_ = adopted_.get();
}

// The first value for a date wins, even when it is estimated and the later one is not.
void TSubContextKilometrage::AddKilometrage(std::int32_t valeur, bool estime, TDateTime date) {
    for (const TKilometrage& k : values_)
        if (k.Date == date) return;
    if (values_.empty()) values_.reserve(2);  // most hold the two ends of a stretch or a session
    // Insertion keeps the list in date order without sorting under a tolerant comparison.
    const auto at = std::find_if(values_.begin(), values_.end(),
                                 [date](const TKilometrage& k) { return CompareDateTime(k.Date, date) == 1; });
    // Dates less than 1 ms apart compare as equal, so the new value goes behind those already
    // there.
    values_.insert(at, TKilometrage{valeur, date, estime});
}

void TSubContextKilometrage::AddFrom(const TSubContextKilometrage& other) {
    if (&other == this) {
        const std::vector<TKilometrage> values = values_;  // read while it grows
        for (const TKilometrage& k : values) AddKilometrage(k.Valeur, k.Estime, k.Date);
        return;
    }
    for (const TKilometrage& k : other.values_) AddKilometrage(k.Valeur, k.Estime, k.Date);
}

std::unique_ptr<TSubContext> TSubContextKilometrage::Clone() const {
    auto copy = std::make_unique<TSubContextKilometrage>(nullptr);
    // The copy owns its cloned identity and so does not depend on the lifetime of the original
    // one.
    if (GetIdentity() != nullptr) copy->AdoptIdentity(GetIdentity()->Clone());
    return copy;
}

// The pointer is into the vector and holds only until the next value is added.
const TKilometrage* TSubContextKilometrage::GetEarliestKilometrage() const {
    return values_.empty() ? nullptr : &values_.front();
}

const TKilometrage* TSubContextKilometrage::GetLatestKilometrage() const {
    return values_.empty() ? nullptr : &values_.back();
}

TEventContext::TEventContext(std::unique_ptr<TSubContext> subContext) { Add(std::move(subContext)); }

std::shared_ptr<TEventContext> TEventContext::CreateWithRecord() {
    auto context = std::make_shared<TEventContext>();
    context->record_ = std::make_unique<TRuxooRecord>();
    return context;
}

void TEventContext::Add(std::unique_ptr<TSubContext> subContext) {
    // Null is dropped here, so FindSubContext can use the entries unchecked.
    if (subContext) subContexts_.push_back(std::move(subContext));
}

TSubContext* TEventContext::FindSubContext(TID1BClass identityClass,
                                           TSubContextClass subContextClass) const {
    for (const auto& sub : subContexts_) {
        // A nil sub-context class lets any sub-context through, whereas a nil identity class
        // matches nothing, and neither does a sub-context without an identity.
        if (!subContextClass.IsNil() && !subContextClass.Matches(sub.get())) continue;
        if (identityClass.Matches(sub->GetIdentity())) return sub.get();
    }
    return nullptr;
}

TSubContext* TEventContext::GetItem(int index) const {
    CheckListIndex(index, GetCount());
    return subContexts_[static_cast<std::size_t>(index)].get();
}

TPointKilometre::TPointKilometre(std::int32_t valeur, std::string source, bool estDebut,
                                 TDateTime date)
    : Date(RoundToMinute(date)), Valeur(valeur), EstDebut(estDebut), Source(std::move(source)) {}

// 12345 km on 2024-03-05 at 07:08 gives 202403050708_12345.
std::string TPointKilometre::GetKey() const {
    const auto [y, mo, d, h, mi, valeur] = GetKeyFields();
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d%02d%02d_%d", y, mo, d, h, mi, valeur);
    return buffer;
}

// The order of the fields makes array comparison run by time first and then by value, which the
// sorted keys_ rely on.
std::array<std::int32_t, 6> TPointKilometre::GetKeyFields() const {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDate(Date, y, mo, d);
    DecodeTime(Date, h, mi, s, ms);
    return {y, mo, d, h, mi, Valeur};
}

bool TPointKilometrageList::Add(const TPointKilometre& point) {
    // Two points have the same key exactly when their key fields are equal.
    const std::array<std::int32_t, 6> key = point.GetKeyFields();
    if (keys_.empty()) {  // a vehicle use's two ends and a few places: room for them at once
        keys_.reserve(4);
        points_.reserve(4);
    }
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
    // The first point wins, even when the new one differs in Source or EstDebut.
    if (at != keys_.end() && *at == key) return false;
    // Keys are sorted but points are appended, so an index in one list says nothing about the
    // other.
    keys_.insert(at, key);
    points_.push_back(point);
    return true;
}

// Points of the same minute keep their order of arrival. keys_ is untouched, so Add still finds
// duplicates afterwards, but new points land at the end and call for another Sort.
void TPointKilometrageList::Sort() {
    const auto avant = [](const TPointKilometre& a, const TPointKilometre& b) { return a.Date < b.Date; };
    if (points_.size() > 8) {
        std::stable_sort(points_.begin(), points_.end(), avant);
        return;
    }
    // A few points (a vehicle use's): sorted by insertion, as stably, without a buffer.
    for (auto i = points_.begin(); i != points_.end(); ++i)
        std::rotate(std::upper_bound(points_.begin(), i, *i, avant), i, i + 1);
}

// The reference holds until the next Add or Sort, which may move the points.
const TPointKilometre& TPointKilometrageList::GetItem(int index) const {
    CheckListIndex(index, GetCount());
    return points_[static_cast<std::size_t>(index)];
}

}  // namespace karvelon
