#pragma once
// The activity periods a scanner program finds on a disc, and the search of the minute at which
// the disc's day starts.
#include <cstdint>
#include <vector>

namespace karvelon::console {

inline constexpr std::int32_t kMinutesJour = 1440;

struct TPeriodeActivite {
    char Lettre = ' ';  // "C", "T", "D", ...; " " for a period taken out
    char Jour = '0';    // "1": the period starts before the day's start minute, after midnight
    std::int32_t Debut = 0;  // minutes of the day
    std::int32_t Fin = 0;    // may pass 1440
    std::int32_t Km = 0;
    std::int32_t Valeur4S1 = 0;
    std::int32_t Valeur4S2 = 0;

    std::int32_t Duree() const { return Fin - Debut; }
    bool operator==(const TPeriodeActivite&) const = default;
};

// The start minute of a disc whose start was not given. Every period of the list is walked, the
// end of the last non-blank one kept (0 at first): the gap before a period is its start less that
// end, and its run is 0 for driving ("C"), else its length plus that gap. The gap across midnight
// (the first non-blank start plus what the last end leaves of the day) and the first period's run
// joined to the last one's take part. The start after the largest gap when that gap lasts 60
// minutes or more, else the end of the largest run.
std::int32_t ChercheMinuteDebut(const std::vector<TPeriodeActivite>& periodes);

}  // namespace karvelon::console
