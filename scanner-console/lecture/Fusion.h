#pragma once
// The periods of a disc made ready for QXMEM.DBF: the printed marks of a known disc type taken
// off, the day's start minute found when asked, short and repeated periods merged, at most 199
// kept in day order, activities recoded.
#include <cstdint>
#include <string_view>
#include <vector>

#include "scanner-console/common/Periodes.h"
#include "scanner-console/lecture/ParametresAnalyse.h"

namespace karvelon::lecture {

// Whether a period starting at that minute lies in one of the disc type's printed-mark windows
// (bounds excluded); "T" masks every period, an unknown letter none.
bool MinuteMasquee(char typeDisque, std::int32_t debut);

// For each masked period in turn, with its neighbours as they stand: under 6 minutes it is blanked
// unless a touching neighbour lasts more than 5 minutes, else it takes the previous period's
// letter when that one touches it or when it is driving, else the touching next one's when it is
// driving; from 6 to 15 minutes, not driving and touching neither neighbour, it is blanked.
void MasqueTypeDisque(std::vector<console::TPeriodeActivite>& periodes, char typeDisque);

struct TFusion {
    std::vector<console::TPeriodeActivite> Gardees;  // in writing order, at most 199
    bool Reste = false;    // a period was left unprocessed when the 199th was kept
    std::int32_t H = 0;    // the start minute used
};

// Merging and keeping: pass 1 from the first period starting at or after H to the end, pass 2
// (H > 0) from the beginning while periods start before H. Each period absorbs the following ones
// that touch it (in pass 2 starting at most at H) while they are shorter than |S| and not of the
// priority letter, or of its own letter; a period already kept is never absorbed. Day "1" before
// H. Kept: a letter other than blank and S minutes or more, or the priority letter.
TFusion Fusionne(std::vector<console::TPeriodeActivite> periodes, std::int32_t h,
                 const TParametresFusion& parametres);

// R: "A" first turns everything before the first and after the last driving period into "-"
// (everything without driving); then "TD" work into "d", "TR" work into "R", "DT" availability
// into "t", "DR" availability into "r".
void Recode(std::vector<console::TPeriodeActivite>& periodes, std::string_view r);

// The whole preparation: masks (unless the disc type is "_"), start minute (H above 2880 and a
// period), merging, recoding.
TFusion PeriodesAEcrire(std::vector<console::TPeriodeActivite> periodes, const TParametresFusion& parametres);

// The period as its record is written: without a 4S trace a driving period longer than 14 minutes
// gets round(km x 6 / duration) as its first 4S value.
console::TPeriodeActivite PeriodeEcrite(console::TPeriodeActivite periode, bool avec4S);

}  // namespace karvelon::lecture
