#pragma once
// What the analysis of a disc and the merging of its periods take from the settings of the run.
#include <algorithm>
#include <cstdint>
#include <string>

#include "scanner-console/lecture/Reglages.h"

namespace karvelon::lecture {

// P is bounded to these columns: the tables' wrap margins hold every offset in them.
inline constexpr std::int32_t kDecalageMax = 30;
// E is bounded to these sensors: beyond, every band test reads the same.
inline constexpr std::int32_t kToleranceMax = 100;

struct TParametresAnalyse {
    std::int32_t LargeurMin = 3;  // minimum band width, in sensors
    std::int32_t E = 0;           // extra tolerance on the band's position
    std::int32_t P = 0;           // column offset of minute 0
    std::int32_t S = 2;           // minimum period length
    double T = 0.75;              // work ratio of the typical driving width
    double D = 0.4;               // availability ratio
    double K = 0.95;              // trace sensitivity
    char U = '_';                 // disc type
    bool QuatreKm = false;        // four-kilometre-pixel mode
    std::int32_t Unites = 0;      // 0: no 4S trace; 1 to 4: its decoding
    bool SeuilParColonne = false; // QXLECT.INI "SeuilR" other than "N"
    bool PeintBandes = false;     // any display stage: the passes paint the bands into the matrix
    bool MarqueTraits = false;    // full-resolution traces: the strokes counted are lit there

    // E and P as the analysis uses them: E bounded, P within the tables' margins.
    std::int32_t ToleranceE() const { return std::clamp(E, -kToleranceMax, kToleranceMax); }
    std::int32_t Decalage() const { return std::clamp(P, -kDecalageMax, kDecalageMax); }
    // Without disc type a single clear sensor inside a band is bridged.
    bool Pont() const { return U == '_'; }
    bool Avec4S() const { return Unites != 0; }
};

TParametresAnalyse ParametresAnalyse(const TReglagesLecture& reglages);

struct TParametresFusion {
    char U = '_';             // disc type: its printed marks are masked
    std::int32_t H = 0;       // start minute; above 2880: found on the disc
    std::int32_t S = 2;       // minimum period length
    std::string R = "_____";  // recoding
    bool Avec4S = false;
    char Prioritaire = ' ';   // the letter whose short periods are kept; blank: none
};

TParametresFusion ParametresFusion(const TReglagesLecture& reglages);

}  // namespace karvelon::lecture
