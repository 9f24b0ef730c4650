/*
 * Spreads the bytes of one turn over the column tables, and draws marks back into the
 * full-resolution traces. Repartit reads each column in plan order: kilometre pixels or traces,
 * sensors, then 4S. With full-resolution traces, TireKm then fills the kilometre table from them,
 * and MarqueTrait can later light the pixels it took.
 */
#include "scanner-console/lecture/TablesLecture.h"

#include <algorithm>

namespace karvelon::lecture {

namespace {

// A kilometre pixel taken from a full-resolution trace: the trace (1 or 2) and its pixel (1-20).
struct TSourceKm {
    int Trace;
    int Pixel;
};

constexpr std::array<TSourceKm, kPixelsKm> kSourcesKm = {{{1, 18}, {1, 20}, {2, 2}}};
constexpr std::array<TSourceKm, kPixelsKm> kSourcesQuatreKm = {{{1, 5}, {2, 1}, {2, 15}}};
constexpr std::uint8_t kAllume = 255;

// Copies the bytes of the column's span from the buffer; the buffer's next byte.
template <std::size_t N>
const std::uint8_t* CopieVers(const std::uint8_t* octet, std::span<std::uint8_t, N> colonne) {
    std::copy_n(octet, colonne.size(), colonne.begin());
    return octet + colonne.size();
}

}  // namespace

TTablesLecture::TTablesLecture(bool tracesCompletes) {
    if (tracesCompletes) {
        Trace1 = std::make_unique<TTraceKm>();
        Trace2 = std::make_unique<TTraceKm>();
    }
}

void TTablesLecture::Repartit(const std::vector<std::uint8_t>& tampon, const TDisposition& disposition,
                              bool quatreKm) {
    const auto octets = static_cast<std::size_t>(disposition.OctetsColonne());
    // Both checks come before the first write, so a throw leaves the tables as they were.
    if (tampon.size() < octets * kColonnes)
        throw std::length_error("the reading buffer is too small for its plan");
    if (disposition.TracesCompletes && !Trace1)
        throw std::logic_error("no full-resolution kilometre tables");
    for (int colonne = 1; colonne <= kColonnes; ++colonne) {
        const std::uint8_t* octet = tampon.data() + static_cast<std::size_t>(colonne - 1) * octets;
        if (disposition.TracesCompletes) {
            octet = CopieVers(octet, Trace1->Colonne(colonne));
            octet = CopieVers(octet, Trace2->Colonne(colonne));
        } else {
            // Skipping byte 0 leaves a span of three bytes, which is also how far octet moves on.
            octet = CopieVers(octet, Km.Colonne(colonne).subspan<1>());
        }
        const auto capteurs = Activite.Colonne(colonne);
        for (std::size_t s = 0; s < capteurs.size(); ++s, ++octet) {
            capteurs[s] = *octet;
            // Grey 0 counts at level 1, 137 at 28 and 255 at 52. Counts add to those already
            // there, so a second reading into the same object would mix two discs.
            ++Histogrammes[s][static_cast<std::size_t>(NiveauDe(*octet))];
        }
        if (disposition.Avec4S)
            CopieVers(octet, QuatreS.Colonne(colonne));
    }
    if (disposition.TracesCompletes)
        TireKm(quatreKm);
}

void TTablesLecture::TireKm(bool quatreKm) {
    if (!Trace1)
        throw std::logic_error("no full-resolution kilometre tables");
    const auto& sources = quatreKm ? kSourcesQuatreKm : kSourcesKm;
    for (int colonne = 1; colonne <= kColonnes; ++colonne)
        for (std::size_t i = 0; i < sources.size(); ++i) {
            TTraceKm& trace = sources[i].Trace == 1 ? *Trace1 : *Trace2;
            std::uint8_t& pixel = trace.At(colonne, static_cast<std::size_t>(sources[i].Pixel - 1));
            // Source pixels count from 1 and trace bytes from 0: in normal mode, trace 2 pixel 2
            // goes from byte 1 to kilometre byte 3.
            Km.At(colonne, i + 1) = pixel;
            // Cleared so that the pixel shows only what MarqueTrait lights. A second call for the
            // same reading would copy these zeros into Km.
            pixel = 0;
        }
}

void TTablesLecture::MarqueTrait(int colonne, int pixel, bool quatreKm) {
    if (!Trace1)
        return;
    // quatreKm must be the value given to TireKm, or another pixel is lit; at() throws for a pixel
    // outside 1 to 3.
    const TSourceKm& source = (quatreKm ? kSourcesQuatreKm : kSourcesKm).at(static_cast<std::size_t>(pixel - 1));
    TTraceKm& trace = source.Trace == 1 ? *Trace1 : *Trace2;
    // The remainder of a negative number is negative in C++, so a turn is added before the second
    // one: 0 gives 1440, -30 gives 1410, 1441 gives 1.
    const int tour = ((colonne - 1) % kColonnes + kColonnes) % kColonnes + 1;
    trace.At(tour, static_cast<std::size_t>(source.Pixel - 1)) = kAllume;
}

}  // namespace karvelon::lecture
