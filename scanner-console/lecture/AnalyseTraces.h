#pragma once
// The kilometre and 4S traces of a disc: each pixel thresholded from its histogram, its strokes
// (a marked column after an unmarked one) counted in a window around each period.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "scanner-console/common/Periodes.h"
#include "scanner-console/lecture/ParametresAnalyse.h"
#include "scanner-console/lecture/TablesLecture.h"

namespace karvelon::lecture {

// The levels of a trace pixel over columns 1 to 1440: the dark peak, the bright level left by the
// brightest 3 % of the columns above it, and the threshold between them.
struct TSeuilPixel {
    int Bas = 0;
    int Haut = 0;
    int Seuil = 0;

    bool operator==(const TSeuilPixel&) const = default;
};

TSeuilPixel SeuilPixel(const TTableTrace& table, std::size_t octet);

// Marks pixels 1 to 3 of columns 1 to 1440 (bit p of byte 0): a column above the pixel's
// threshold whose scaled value (v - low) x K + low neither both columns before nor both columns
// after exceed; without that test when `sansVoisins`.
void MarqueTrace(TTableTrace& table, double k, bool sansVoisins);

bool Marquee(const TTableTrace& table, int colonne, int pixel);

// Strokes of one pixel in a window of columns [debut, fin), and the most found in 30 consecutive
// columns.
struct TTraits {
    int Nombre = 0;
    int Max30 = 0;
    int Marquees = 0;  // marked columns

    bool operator==(const TTraits&) const = default;
};

TTraits CompteTraits(const TTableTrace& table, int pixel, int debut, int fin);

// The column window of each period in turn: from (start - marge + P), never before the end of the
// previous window nor after column 1441, to before (end + marge + P), at most to P + 1440 included.
class TFenetres {
public:
    TFenetres(int p, int marge) : p_(p), marge_(marge), position_(p) {}
    // The window [Debut, Fin) of the next period; empty when Fin <= Debut.
    struct TFenetre {
        int Debut;
        int Fin;
    };
    TFenetre Suivante(const console::TPeriodeActivite& periode);

private:
    int p_;
    int marge_;
    int position_;
};

// The count and 30-column value of the kilometre strokes of three pixels.
struct TCompteKm {
    int Traits = 0;
    int Fenetre = 0;

    bool operator==(const TCompteKm&) const = default;
};

TCompteKm CompteKm(const TTraits (&pixels)[3], double k, bool quatreKm);

// The kilometres of the driving periods (5 a stroke) and, for those of 30 minutes or more, the
// second 4S value (the 30-column value, at most 99); then, with a 4S trace, both 4S values of
// every period. The trace tables are marked and get their wrap copy first.
void AnalyseTraces(TTablesLecture& tables, std::vector<console::TPeriodeActivite>& periodes,
                   const TParametresAnalyse& parametres);

}  // namespace karvelon::lecture
