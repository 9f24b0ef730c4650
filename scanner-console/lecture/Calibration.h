#pragma once
// The calibration of the activity sensors: the peaks of each sensor's grey-level histogram give
// its dark and bright levels, and the levels of all 24 sensors one threshold that separates a
// marked sensor from a clear one.
#include <array>
#include <cstdint>
#include <vector>

#include "scanner-console/lecture/TablesLecture.h"

namespace karvelon::lecture {

// A peak of a histogram: the level it grew from, the counts it gathered and the steps it took.
struct TPic {
    int Niveau = 0;
    std::int32_t Somme = 0;
    int PasBas = 0;   // steps towards lower levels, whether the level stepped to joined or not
    int PasHaut = 0;
    std::int32_t Force = 0;  // sum / steps

    bool operator==(const TPic&) const = default;
};

// The peaks of a histogram, at most 4, in the order found. Levels are taken by count, highest
// first (equal counts: the lower level first); a level above 20 not yet part of a peak opens one
// when its count also exceeds the minimum peak count (the first peak's count / 40, at least 10).
// A peak grows down, then up, at most 7 steps each way.
std::vector<TPic> CherchePics(const THistogramme& histogramme);

// The sensor's levels from its two strongest peaks (one peak counts twice): dark and bright when
// they lie 13 levels apart or more, else a single dark level, their middle, and bright 0.
TCapteur NiveauxCapteur(const THistogramme& histogramme);

// The threshold shared by every sensor.
struct TSeuilCommun {
    int ClairMoyen = 0;   // B and D over the sensors with a bright level (38 and 10 when none)
    int SombreMoyen = 0;
    int Milieu = 0;       // round((B + D) / A)
    int Clair = 0;        // B and D again, of the levels beyond that midpoint
    int Sombre = 0;
    int NiveauSeuil = 0;  // round((B + D) / A) of those
    std::int32_t Seuil = 0;  // on grey values: 5 x the level
    bool Erreur = false;     // levels too close, or too few sensors with two levels

    bool operator==(const TSeuilCommun&) const = default;
};

// A midpoint never leaves -1 to 53 (below and above every level), whatever the divisor.
TSeuilCommun SeuilCommun(const std::array<TCapteur, kCapteurs>& capteurs, double a);

// Calibrates the 24 sensors of the tables from their histograms and gives each the common
// threshold.
TSeuilCommun Calibre(TTablesLecture& tables, double a);

}  // namespace karvelon::lecture
