#pragma once
// Weekly rest and compensation rules of the EU rule module: weekend rest (40), weekly rests
// (10, 13, 41), compensations listed (30) and controlled (11, 15).
#include <vector>

#include "engine/eu/uZemEtatEU.h"

namespace karvelon {

// Weekend rest check for the current segment.
void ControleReposWeekend(TEtatEU& E);
// Weekly rests, gaps between weekly cuts and compensations, after the walk.
void ControlesReposHebdo(TEtatEU& E);

// Clean-up of the compensation records before they are listed: a record lying within a weekly
// ("H") record listed before it goes; records of one mark and kind touching end to start merge
// (the one listed first takes the other's far bound and amount), as a scan of every pair
// restarted after each merge does; daily surpluses ("R", mark 0) ending where a weekly rest of
// FinsReposHebdo ends go; the rest is sorted by start.
void NettoieRecups(TListeRecup& Recups, const std::vector<TDateTime>& FinsReposHebdo);

}  // namespace karvelon
