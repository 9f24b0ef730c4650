#pragma once
// Look-up of the speed record that holds a given second (local time), and the walk of a run of
// seconds with the record holding each, for queries that ask one second after another.
//
// The record that holds instant T is the first speed record in list order with local start <= T
// <= local end whose second index Round((T - local start) x 86400) lies in 0 .. NbSecondes - 1.
#include <cmath>
#include <cstdint>
#include <vector>

#include "tacho/model/zemDates.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"

namespace karvelon {

struct TVitesseSeconde {
    const TEventVitesse* Record = nullptr;  // nullptr: no record holds the instant
    std::int32_t Seconde = -1;

    // -1 without a record; EListError when the record has fewer speeds than seconds.
    std::int32_t Vitesse() const;
    // -1.0 without a record; EListError when the record has fewer distances than seconds.
    double Distance() const;
};

// One walk over the list, for a single instant.
TVitesseSeconde FindVitesseSeconde(const TEventList& list, TDateTime T);

// Second of a record of nbSecondes seconds from start to end (local) that holds T; -1 when it
// does not hold T.
std::int32_t SecondeOf(TDateTime start, TDateTime end, std::int32_t nbSecondes, TDateTime T);

// Calls the accumulator for every k in 0 .. n - 1 whose instant Start + k seconds is held by a
// speed record of the list, in ascending k. The accumulator is a value: a copy runs first over
// the list as it comes, which is enough when the records come in order of local start (the
// usual case); otherwise the accumulator runs through an index of the records.
template <class Accumulator>
void AccumulateSecondes(const TEventList& list, TDateTime Start, std::int64_t n, Accumulator& accumulator);

// The speed records of a list in order of local start. Built per query: it reads the records
// as they are at construction.
class TVitesseIndex {
public:
    explicit TVitesseIndex(const TEventList& list);

    // Calls visit for every k in 0 .. n - 1 whose instant Start + k seconds is held by a record,
    // in ascending k. One sweep: the seconds go up while the records that may hold them are
    // opened in order of start and closed once ended; seconds before the next record's start
    // are skipped while none is open.
    template <class Visit>
    void ForEachSeconde(TDateTime Start, std::int64_t n, Visit&& visit) const;

private:
    struct Entry {
        TDateTime start;
        TDateTime end;
        const TEventVitesse* record;
        std::int32_t nbSecondes;
        int order;  // list order
    };

    std::vector<Entry> entries_;  // by local start, then list order
};

// ---- inline parts ----

[[noreturn]] void ThrowSecondeHorsEnregistrement();

inline std::int32_t TVitesseSeconde::Vitesse() const {
    if (Record == nullptr) return -1;
    if (static_cast<std::size_t>(Seconde) >= Record->Vitesses.size()) ThrowSecondeHorsEnregistrement();
    return Record->Vitesses[static_cast<std::size_t>(Seconde)];
}

inline double TVitesseSeconde::Distance() const {
    if (Record == nullptr) return -1.0;
    if (static_cast<std::size_t>(Seconde) >= Record->Distances.size()) ThrowSecondeHorsEnregistrement();
    return Record->Distances[static_cast<std::size_t>(Seconde)];
}

inline std::int32_t SecondeOf(TDateTime start, TDateTime end, std::int32_t nbSecondes, TDateTime T) {
    if (!(start <= T && T <= end)) return -1;
    // From here the value is finite or +infinity, never negative: below 2^31 adding and taking
    // off 2^52 rounds it to an integer halves to even, as DelphiRound does; from 2^31 on it is
    // beyond any record.
    const double x = (T - start) * 86400.0;
    if (!(x < 0x1p31)) return -1;
    const auto index = static_cast<std::int64_t>((x + 0x1p52) - 0x1p52);
    return index < nbSecondes ? static_cast<std::int32_t>(index) : -1;
}

namespace vitesse_detail {

inline TDateTime Instant(TDateTime Start, std::int64_t k) { return Start + static_cast<double>(k) / 86400.0; }

// The first k at or after k whose instant may be at or after start (one second of margin); -1
// when it is past the last k.
inline std::int64_t PremiereSeconde(TDateTime start, TDateTime Start, std::int64_t k, std::int64_t n) {
    const double lo = std::floor((start - Start) * 86400.0) - 1;
    if (!(lo <= static_cast<double>(n - 1))) return -1;
    return lo > static_cast<double>(k) ? static_cast<std::int64_t>(lo) : k;
}

// The local start and end of a record, false when it holds no instant (no finite start, or a
// NaN end).
inline bool DatesLocales(const TEventVitesse& record, TLocalTimeConverter& local, TDateTime& start, TDateTime& end) {
    start = local(record.GetstartDateGMT());
    end = local(record.GetendDateGMT());
    return std::isfinite(start) && !std::isnan(end);
}

// The walk over a list whose records come in order of local start. A record then holds the
// seconds its own test accepts after those held by the records before it (which come first in
// list order), from its start while its second index lasts (both only grow with the second).
// False, part of the seconds visited, at the first record starting before the one before it
// (or when seconds no longer count at the size of the dates).
template <class Visit>
bool ForEachSecondeEnOrdre(const TEventList& list, TDateTime Start, std::int64_t n, Visit& visit) {
    TLocalTimeConverter local;
    std::int64_t suivante = 0;  // first second not held by the records walked
    TDateTime instant = Start;  // its instant
    bool premier = true;
    TDateTime precedent = 0;
    const int count = list.GetCount();
    for (int i = 0; i < count; ++i) {
        const auto* record = ClassCast<TEventVitesse>(list.GetItem(i));
        TDateTime start = 0, end = 0;
        if (record == nullptr || !DatesLocales(*record, local, start, end)) continue;
        if (!premier && start < precedent) return false;
        premier = false;
        precedent = start;
        if (suivante >= n) continue;  // the order of the rest is still checked
        std::int64_t k = suivante;
        TDateTime T = instant;
        if (T < start) {
            k = PremiereSeconde(start, Start, k, n);
            if (k < 0) continue;
            // Two steps reach the start from the margin; more only with dates too large for
            // seconds to count, which the index answers.
            for (int step = 0; k < n && (T = Instant(Start, k)) < start; ++step, ++k)
                if (step == 4) return false;
        }
        while (k < n) {
            const std::int32_t seconde = SecondeOf(start, end, record->NbSecondes, T);
            if (seconde < 0) break;
            visit(TVitesseSeconde{record, seconde});
            T = Instant(Start, ++k);
            suivante = k;
            instant = T;
        }
    }
    return true;
}

}  // namespace vitesse_detail

template <class Accumulator>
void AccumulateSecondes(const TEventList& list, TDateTime Start, std::int64_t n, Accumulator& accumulator) {
    Accumulator essai = accumulator;
    if (vitesse_detail::ForEachSecondeEnOrdre(list, Start, n, essai)) {
        accumulator = essai;
        return;
    }
    TVitesseIndex(list).ForEachSeconde(Start, n, accumulator);
}

template <class Visit>
void TVitesseIndex::ForEachSeconde(TDateTime Start, std::int64_t n, Visit&& visit) const {
    std::vector<const Entry*> open;  // started at or before the current second, not ended
    std::size_t next = 0;            // first entry not opened yet
    for (std::int64_t k = 0; k < n; ++k) {
        if (open.empty()) {
            if (next == entries_.size()) return;
            k = vitesse_detail::PremiereSeconde(entries_[next].start, Start, k, n);
            if (k < 0) return;
        }
        const TDateTime T = vitesse_detail::Instant(Start, k);
        for (; next < entries_.size() && entries_[next].start <= T; ++next) open.push_back(&entries_[next]);
        TVitesseSeconde best;
        int bestOrder = 0;
        for (std::size_t i = 0; i < open.size();) {
            const Entry& entry = *open[i];
            if (entry.end < T) {  // ended: never holds a later second
                open[i] = open.back();
                open.pop_back();
                continue;
            }
            ++i;
            if (best.Record != nullptr && entry.order > bestOrder) continue;
            const std::int32_t seconde = SecondeOf(entry.start, entry.end, entry.nbSecondes, T);
            if (seconde < 0) continue;
            best = {entry.record, seconde};
            bestOrder = entry.order;
        }
        if (best.Record != nullptr) visit(static_cast<const TVitesseSeconde&>(best));
    }
}

}  // namespace karvelon
