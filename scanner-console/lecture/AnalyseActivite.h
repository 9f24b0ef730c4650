#pragma once
// The activity band of a disc: the sensors thresholded, the width of the band measured in each
// column in two passes, the typical driving width, the class of each column and the periods of
// equal classes.
#include <cstdint>
#include <span>
#include <vector>

#include "scanner-console/common/Periodes.h"
#include "scanner-console/lecture/ParametresAnalyse.h"
#include "scanner-console/lecture/TablesLecture.h"

namespace karvelon::lecture {

inline constexpr int kClasseAucune = 0;
inline constexpr int kClasseDisponibilite = 1;
inline constexpr int kClasseTravail = 2;
inline constexpr int kClasseConduite = 3;

// Columns 1 to 1440: a sensor above the threshold becomes 255 (marked), any other 0. The
// threshold is the common one, or per column ((lowest + highest of the column) / 2 + common) / 2.
void SeuilleActivite(TMatriceActivite& matrice, std::int32_t seuil, bool parColonne);

struct TBande {
    int Debut = 0;    // first sensor, 0 for none
    int Largeur = 0;  // in sensors, 0 for none

    bool operator==(const TBande&) const = default;
};

enum class TModeMesure {
    Recherche,  // first pass: the widest band near the reference start
    Suivi,      // second pass: from the search start, widened after a wide column
};

// Where a band is looked for and what it must be.
struct TCritereBande {
    int Reference = 12;  // the start expected
    int Tolerance = 24;
    int E = 0;           // extra tolerance
    int LargeurMin = 3;
    bool Pont = true;    // a single clear sensor inside a band is bridged
    int LargeurPrecedente = 0;  // the previous column's width (follow mode)
};

// The band of a column's sensors (marked: not 0) from sensor `depart` on. Sensors 1 to 22 can be
// part of a band; a band that starts at sensor 1, is narrower than the minimum or lies farther
// than tolerance + E from the reference is none.
TBande MesureBande(std::span<const std::uint8_t, kCapteurs> capteurs, int depart, TModeMesure mode,
                   const TCritereBande& critere);

// First pass over columns 1 to 1440 (widths into the tables); the reference start of the disc's
// band: the sum of the starts of the bands wider than 2, plus 1, divided by their number, at least
// 1. With PeintBandes the bands are painted into the matrix (100), which the second pass reads as
// marked.
int PremierePasse(TTablesLecture& tables, const TParametresAnalyse& parametres);

// Second pass: the widths and, in the matrix's last byte, the starts of columns 1 to 1440, each
// band searched from a start that follows the bands found. With PeintBandes the columns are then
// painted for display (50 outside the band, 15 x width + 50 inside).
void SecondePasse(TTablesLecture& tables, int reference, const TParametresAnalyse& parametres);

// The typical driving width: the width at which the columns from the minimum width upwards
// exceed 90 % of the columns with a band (95 % without disc type), bounded to 9..12; 12 without
// any band.
int LargeurType(const TTablesLecture& tables, const TParametresAnalyse& parametres);

// The class of columns 1 to 1440 from their widths: availability up to round(d x D - 0.1), work
// up to round(d x T - 0.1), driving up to round(d / T) (round(d x 1.1) when T <= 0); a run of
// wider columns takes the class of the column before it (none at column 1).
void Classe(TTablesLecture& tables, int largeurType, const TParametresAnalyse& parametres);

// The periods of equal classes, column c standing for minute c - P, single columns smoothed away,
// in start order; then every period shorter than S becomes driving. A turn without any period
// gives one period of length 0 at minute 0. The class table's margins receive their wrap copy.
std::vector<console::TPeriodeActivite> PeriodesDesClasses(TTablesLecture& tables, const TParametresAnalyse& parametres);

}  // namespace karvelon::lecture
