#pragma once
// Look-up of the speed record that holds a given second (local time), and the same look-up
// indexed by time for queries that ask one second after another.
//
// The record that holds instant T is the first speed record in list order with local start <= T
// <= local end whose second index Round((T - local start) x 86400) lies in 0 .. NbSecondes - 1.
#include <cstdint>
#include <functional>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

class TEventList;
class TEventVitesse;

struct TVitesseSeconde {
    const TEventVitesse* Record = nullptr;  // nullptr: no record holds the instant
    std::int32_t Seconde = -1;

    std::int32_t Vitesse() const;  // -1 without a record
    double Distance() const;       // -1.0 without a record
};

// One walk over the list, for a single instant.
TVitesseSeconde FindVitesseSeconde(const TEventList& list, TDateTime T);

// The speed records of a list sorted by local start, with the latest end reached so far, so that
// an instant is answered from the few records around it. Built per query: it reads the records
// as they are at construction.
class TVitesseIndex {
public:
    explicit TVitesseIndex(const TEventList& list);

    TVitesseSeconde Find(TDateTime T) const;
    // Calls visit for every k in 0 .. n - 1 whose instant Start + k seconds is held by a record,
    // in ascending k. Seconds far from every record are not looked at.
    void ForEachSeconde(TDateTime Start, std::int64_t n,
                        const std::function<void(const TVitesseSeconde&)>& visit) const;

private:
    struct Entry {
        TDateTime start;
        TDateTime end;
        int order;  // list order
        const TEventVitesse* record;
    };
    std::vector<Entry> entries_;    // by local start
    std::vector<TDateTime> maxEnd_;  // latest end of entries_[0 .. i]
};

}  // namespace karvelon
