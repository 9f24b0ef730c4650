// Belgian fine amounts.
#include "engine/results/fines/uMontantInfraction.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace karvelon {

namespace {

// Spans are held far inside the 64-bit range, so the sums below never overflow.
constexpr std::int64_t kMinutesMax = std::int64_t{1} << 40;

std::int64_t Minutes(TDateTime span) {
    return std::clamp<std::int64_t>(DelphiRound(span * 1440), -kMinutesMax, kMinutesMax);
}

// Integer ceiling: 60 minutes in slices of 60 give 119 / 60 = 1, and 61 give 120 / 60 = 2. The
// value must not be negative, which ParTranche ensures by raising it to 0 first.
std::int64_t ParTrancheEntamee(std::int64_t minutes, std::int64_t tranche) {
    return (minutes + tranche - 1) / tranche;
}

bool EstDans(const std::string& code, std::initializer_list<const char*> codes) {
    return std::any_of(codes.begin(), codes.end(), [&](const char* c) { return code == c; });
}

bool EstCodeD4aD12(const std::string& code) {
    return EstDans(code, {"D4", "D5", "D6", "D7", "D8", "D9", "D10", "D11", "D12"});
}

// The first bound the value does not exceed gives the index (from 0); past the last, its count.
std::size_t Rang(std::int64_t valeur, std::initializer_list<std::int64_t> bornes, bool inclusif) {
    std::size_t rang = 0;
    for (const std::int64_t borne : bornes) {
        // Excesses use inclusive bounds, so exactly 60 minutes stays in the lower row. Rests use
        // exclusive ones, so exactly 180 minutes already earns the next column.
        if (inclusif ? valeur <= borne : valeur < borne) return rang;
        ++rang;
    }
    return rang;
}

// Seven bounds give rows 0 to 7 and two give columns 0 to 2, so the lookup stays inside the table.
// An excess of 16 with a break of 20 reads row 1, column 1: 60.
std::int32_t MontantTableC(std::int64_t exces, std::int64_t repos) {
    if (exces <= 0) return 0;
    const std::size_t ligne = Rang(exces, {15, 30, 60, 120, 180, 300, 480}, true);
    const std::size_t colonne = Rang(repos, {15, 30}, false);
    return InitTableMontantsC()[ligne][colonne];
}

// Six bounds stop at row 6, so the zero row 7 is not reached. An excess of 721 with a rest of 539
// reads row 6, column 3: 910.
std::int32_t MontantTableB(std::int64_t exces, std::int64_t repos) {
    if (exces <= 0) return 0;
    const std::size_t ligne = Rang(exces, {60, 120, 180, 300, 480, 720}, true);
    const std::size_t colonne = Rang(repos, {180, 300, 420, 540}, false);
    return InitTableMontantsB()[ligne][colonne];
}

// unite × the started slices of the part of the value beyond the limit (over or under it).
std::int64_t ParTranche(std::int64_t ecart, std::int64_t tranche, std::int64_t unite) {
    return unite * ParTrancheEntamee(std::max<std::int64_t>(0, ecart), tranche);
}

// Limits are in minutes, 3360 being 56 h. Driving codes subtract the limit from the value and rest
// codes do the reverse, so a positive difference is the infringement in both. The rest r matters
// just to the two table lookups.
std::int64_t Montant(const std::string& code, std::int64_t v, std::int64_t r) {
    if (EstDans(code, {"B7", "B8", "B9"})) return ParTranche(v - 3360, 60, 100);
    if (EstDans(code, {"B10", "B11", "B12"})) return v > 5400 ? 50 : 0;
    if (EstDans(code, {"C1", "C2", "C3"})) return MontantTableC(v - 270, r);
    if (EstDans(code, {"B1", "B2", "B3"})) return MontantTableB(v - 540, r);
    if (EstDans(code, {"B4", "B5", "B6"})) return MontantTableB(v - 600, r);
    if (EstDans(code, {"D16", "D17", "D18"})) return ParTranche(2700 - v, 60, 100);
    if (EstDans(code, {"D13", "D14", "D15"})) return ParTranche(1440 - v, 60, 100);
    if (EstDans(code, {"D1", "D2", "D3"})) return ParTranche(660 - v, 30, 50);
    if (EstCodeD4aD12(code)) return ParTranche(540 - v, 30, 50);
    return 0;
}

}  // namespace

TTableMontants InitTableMontantsC() {
    return {{{40, 30, 20, 0, 0},
             {80, 60, 40, 0, 0},
             {120, 90, 60, 0, 0},
             {240, 180, 120, 0, 0},
             {400, 300, 200, 0, 0},
             {600, 450, 300, 0, 0},
             {1200, 880, 600, 0, 0},
             {2000, 1460, 1000, 0, 0}}};
}

TTableMontants InitTableMontantsB() {
    return {{{120, 100, 80, 60, 40},
             {180, 155, 130, 105, 80},
             {300, 260, 220, 180, 140},
             {450, 380, 310, 240, 170},
             {880, 750, 620, 500, 380},
             {1320, 1130, 940, 750, 560},
             {1600, 1360, 1120, 910, 700},
             {0, 0, 0, 0, 0}}};
}

std::int32_t GetMontantInfraction(const std::string& pays, const std::string& code,
                                  TDateTime valeur, TDateTime repos) {
    if (pays != "BE") return 0;
    const std::int64_t montant = Montant(code, Minutes(valeur), Minutes(repos));
    // The cap must come before the narrowing cast, since a clamped huge span still yields an
    // amount beyond 32 bits. No lower bound is needed because Montant does not go below 0.
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(montant, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace karvelon
