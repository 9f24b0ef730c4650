#include "tacho/model/zemVitesseIndex.h"

#include <algorithm>
#include <cmath>

#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

// Second of the record that holds T, -1 when T is outside it.
std::int32_t SecondeOf(TDateTime start, TDateTime end, std::int32_t nbSecondes, TDateTime T) {
    if (!(start <= T && T <= end)) return -1;
    const std::int64_t index = DelphiRound((T - start) * 86400.0);
    return index >= 0 && index < nbSecondes ? static_cast<std::int32_t>(index) : -1;
}

}  // namespace

std::int32_t TVitesseSeconde::Vitesse() const {
    return Record != nullptr ? Record->GetVitesse(Seconde) : -1;
}

double TVitesseSeconde::Distance() const {
    if (Record == nullptr) return -1.0;
    if (static_cast<std::size_t>(Seconde) >= Record->Distances.size())
        throw EListError("seconde hors de l'enregistrement de vitesse");
    return Record->Distances[static_cast<std::size_t>(Seconde)];
}

TVitesseSeconde FindVitesseSeconde(const TEventList& list, TDateTime T) {
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* record = dynamic_cast<const TEventVitesse*>(list.GetItem(i));
        if (record == nullptr) continue;
        const std::int32_t seconde = SecondeOf(record->GetstartDateLocal(), record->GetendDateLocal(),
                                               record->NbSecondes, T);
        if (seconde >= 0) return {record, seconde};
    }
    return {};
}

TVitesseIndex::TVitesseIndex(const TEventList& list) {
    for (int i = 0; i < list.GetCount(); ++i)
        if (const auto* record = dynamic_cast<const TEventVitesse*>(list.GetItem(i)))
            entries_.push_back({record->GetstartDateLocal(), record->GetendDateLocal(), i, record});
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.start < b.start || (a.start == b.start && a.order < b.order);
    });
    maxEnd_.reserve(entries_.size());
    for (const Entry& entry : entries_)
        maxEnd_.push_back(maxEnd_.empty() ? entry.end : std::max(maxEnd_.back(), entry.end));
}

TVitesseSeconde TVitesseIndex::Find(TDateTime T) const {
    // Every record that may hold T starts at or before it; walk back while an end reaches T.
    auto after = std::upper_bound(entries_.begin(), entries_.end(), T,
                                  [](TDateTime t, const Entry& entry) { return t < entry.start; });
    TVitesseSeconde best;
    int bestOrder = -1;
    for (auto i = after - entries_.begin() - 1; i >= 0 && maxEnd_[static_cast<std::size_t>(i)] >= T; --i) {
        const Entry& entry = entries_[static_cast<std::size_t>(i)];
        if (bestOrder >= 0 && entry.order > bestOrder) continue;
        const std::int32_t seconde = SecondeOf(entry.start, entry.end, entry.record->NbSecondes, T);
        if (seconde < 0) continue;
        best = {entry.record, seconde};
        bestOrder = entry.order;
    }
    return best;
}

void TVitesseIndex::ForEachSeconde(TDateTime Start, std::int64_t n,
                                   const std::function<void(const TVitesseSeconde&)>& visit) const {
    if (n <= 0) return;
    const double last = static_cast<double>(n - 1);
    // Ranges of k around each record, one second of margin on each side, merged in order.
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    for (const Entry& entry : entries_) {
        const double lo = std::floor((entry.start - Start) * 86400.0) - 1;
        const double hi = std::ceil((entry.end - Start) * 86400.0) + 1;
        if (!(hi >= 0 && lo <= last)) continue;
        const auto from = static_cast<std::int64_t>(std::max(lo, 0.0));
        const auto to = static_cast<std::int64_t>(std::min(hi, last));
        if (!ranges.empty() && from <= ranges.back().second + 1)
            ranges.back().second = std::max(ranges.back().second, to);
        else
            ranges.emplace_back(from, to);
    }
    for (const auto& [from, to] : ranges)
        for (std::int64_t k = from; k <= to; ++k) {
            const TVitesseSeconde seconde = Find(Start + static_cast<double>(k) / 86400.0);
            if (seconde.Record != nullptr) visit(seconde);
        }
}

}  // namespace karvelon
