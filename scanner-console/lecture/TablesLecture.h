#pragma once
// The column tables of one disc turn, reserved once at the start with their wrap margins: the
// activity matrix, the kilometre and 4S tables, the full-resolution kilometre traces, and the
// grey-value histogram of each activity sensor. The reading fills columns 1 to 1440.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "scanner-console/lecture/PlanPixels.h"

namespace karvelon::lecture {

// A table of `Octets` bytes a column for the columns `Premiere` to `Derniere`.
template <int Premiere, int Derniere, std::size_t Octets>
class TTableColonnes {
public:
    static constexpr int kPremiere = Premiere;
    static constexpr int kDerniere = Derniere;
    static constexpr std::size_t kOctets = Octets;

    TTableColonnes() : octets_(static_cast<std::size_t>(Derniere - Premiere + 1) * Octets, 0) {}

    // The bytes of a column; std::out_of_range outside the table.
    std::span<std::uint8_t, Octets> Colonne(int colonne) {
        return std::span<std::uint8_t, Octets>(octets_.data() + Position(colonne), Octets);
    }
    std::span<const std::uint8_t, Octets> Colonne(int colonne) const {
        return std::span<const std::uint8_t, Octets>(octets_.data() + Position(colonne), Octets);
    }
    std::uint8_t& At(int colonne, std::size_t octet) { return Colonne(colonne)[Verifie(octet)]; }
    std::uint8_t At(int colonne, std::size_t octet) const { return Colonne(colonne)[Verifie(octet)]; }

private:
    static std::size_t Position(int colonne) {
        if (colonne < Premiere || colonne > Derniere)
            throw std::out_of_range("column " + std::to_string(colonne) + " is off the table");
        return static_cast<std::size_t>(colonne - Premiere) * Octets;
    }
    static std::size_t Verifie(std::size_t octet) {
        if (octet >= Octets)
            throw std::out_of_range("byte " + std::to_string(octet) + " is off the column");
        return octet;
    }

    std::vector<std::uint8_t> octets_;
};

// The wrap margin of the trace and class tables: every offset P from -30 to 30 reads columns P - 1
// to P + 1440.
inline constexpr int kMargeTraces = 31;

// Byte s - 1 for sensor s; after the thresholding 255 (marked) or 0 (clear). The analysis keeps
// the band start of the column in the last byte.
using TMatriceActivite = TTableColonnes<-10, kColonnes + 10, kCapteurs>;
// Four bytes a column of a trace: the kilometre table (bytes 1 to 3 the kilometre pixels, byte 0
// scratch) and the 4S table (bytes 0 to 3 the four 4S pixels in plan order; bytes 1 to 3 are
// analysed, byte 0 becomes scratch). The analysis keeps the marks of pixels 1 to 3 as bits 1 to
// 3 of the scratch byte.
using TTableTrace = TTableColonnes<-kMargeTraces, kColonnes + kMargeTraces, 4>;
using TTableKm = TTableTrace;
using TTable4S = TTableTrace;
static_assert(kPixels4S == 4);
// Byte j - 1 for pixel j of a full-resolution kilometre trace.
using TTraceKm = TTableColonnes<-10, kColonnes + 10, kPixelsTrace>;
// The band width of each column (column 0: none).
using TLargeurs = TTableColonnes<0, kColonnes, 1>;
// The activity class of each column (0 none, 1 availability, 2 work, 3 driving), with wrap margins.
using TClasses = TTableColonnes<-kMargeTraces, kColonnes + kMargeTraces, 1>;

// Fills the margins of a table with its turn: a column below 1 holds column c + 1440, a column
// above 1440 column c - 1440.
template <int Premiere, int Derniere, std::size_t Octets>
void CopieTour(TTableColonnes<Premiere, Derniere, Octets>& table) {
    static_assert(Premiere > -kColonnes && Derniere <= 2 * kColonnes);
    for (int colonne = Premiere; colonne <= Derniere; ++colonne) {
        if (colonne >= 1 && colonne <= kColonnes)
            continue;
        const int source = colonne < 1 ? colonne + kColonnes : colonne - kColonnes;
        const auto depuis = table.Colonne(source);
        std::copy(depuis.begin(), depuis.end(), table.Colonne(colonne).begin());
    }
}

inline constexpr int kNiveaux = 52;
// Counts by level 1 to 52 (index 0 unused).
using THistogramme = std::array<std::int32_t, kNiveaux + 1>;
inline constexpr int NiveauDe(std::uint8_t gris) { return gris / 5 + 1; }

// What the calibration finds for a sensor: levels (0: none) and the threshold on grey values.
struct TCapteur {
    int NiveauSombre = 0;
    int NiveauClair = 0;
    std::int32_t Seuil = 0;

    bool operator==(const TCapteur&) const = default;
};

class TTablesLecture {
public:
    // The full-resolution traces are reserved only when asked.
    explicit TTablesLecture(bool tracesCompletes);

    TMatriceActivite Activite;
    TTableKm Km;
    TTable4S QuatreS;
    TLargeurs Largeurs;
    TClasses Classes;
    // Null without full-resolution traces.
    std::unique_ptr<TTraceKm> Trace1;
    std::unique_ptr<TTraceKm> Trace2;
    // Sensor s at s - 1.
    std::array<THistogramme, kCapteurs> Histogrammes{};
    std::array<TCapteur, kCapteurs> Capteurs{};

    // Stores the buffer of a reading (1440 columns of the disposition's bytes, column 1 first)
    // into columns 1 to 1440 and counts each activity byte into its sensor's histogram. With
    // full-resolution traces the three kilometre pixels are then taken from them (TireKm).
    void Repartit(const std::vector<std::uint8_t>& tampon, const TDisposition& disposition, bool quatreKm);
    // The three kilometre pixels of columns 1 to 1440 from the full-resolution traces (trace 1
    // pixels 18 and 20, trace 2 pixel 2; in four-kilometre-pixel mode trace 1 pixel 5, trace 2
    // pixels 1 and 15), those trace pixels then set to 0.
    void TireKm(bool quatreKm);
    // Lights, in the full-resolution trace it comes from, kilometre pixel (1 to 3) of the column
    // of the turn that a column of the kilometre table (margins included) stands for. Nothing
    // without full-resolution traces.
    void MarqueTrait(int colonne, int pixel, bool quatreKm);
};

}  // namespace karvelon::lecture
