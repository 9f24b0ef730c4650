/*
 * Counts the strokes of the kilometre trace and the 4S pixels and writes the results into the
 * activity periods. For each trace AnalyseTraces first has MarqueTrace reduce the greys to mark
 * bits in byte 0, then copies the turn into the margins, then counts within the column window of
 * each period. The windows come from TFenetres, which remembers how far it has gone, so periods
 * must arrive in start order. The kilometre count comes first because the 4S decoding may
 * overwrite one of its values.
 */
#include "scanner-console/lecture/AnalyseTraces.h"

#include <algorithm>
#include <array>

#include "tacho/model/zemDates.h"

namespace karvelon::lecture {

namespace {

constexpr int kPixels = 3;            // pixels 1 to 3 of a trace table are analysed
constexpr int kGrisParCase = 5;
constexpr int kDerniereCase = 52;
constexpr int kComptePic = 10;        // the dark peak's bin holds at least this many columns
constexpr double kPartClaire = 0.03;  // the brightest columns that set the bright level
constexpr int kEcartMilieu = 15;      // the midpoint is the threshold this far below the bright level
constexpr int kColonnesFenetre = 30;
constexpr int kMargeKm = 5;           // columns counted before and after a period
constexpr int kKmParTrait = 5;
constexpr int kDureeFenetre = 30;     // minutes from which a period gets its 30-column value
constexpr int kMaxDeuxChiffres = 99;
constexpr char kConduite = 'C';

using THistogrammePixel = std::array<int, kDerniereCase + 2>;

// Pixels 1 to 3 use bits 1 to 3 (2, 4 and 8); bit 0 stays clear.
std::uint8_t Bit(int pixel) { return static_cast<std::uint8_t>(1u << pixel); }

// A stroke is counted at its first marked column, so 0 1 1 0 1 holds two. Column - 1 is read too,
// which for column 1 lies in the margin.
bool Trait(const TTableTrace& table, int colonne, int pixel) {
    return Marquee(table, colonne, pixel) && !Marquee(table, colonne - 1, pixel);
}

// Not on the slope of a wider bright area: neither both columns before nor both after exceed a.
bool Isolee(const TTableTrace& table, int colonne, std::size_t octet, double a) {
    // Compared with a, the level at share k of this column's height above the dark level, and not
    // with the threshold.
    const auto depasse = [&](int c) { return table.At(c, octet) > a; };
    return !(depasse(colonne - 1) && depasse(colonne - 2)) && !(depasse(colonne + 1) && depasse(colonne + 2));
}

int Moyenne(int a, int b) { return static_cast<int>(DelphiRound((a + b) / 2.0)); }

// The count of marked columns of 4S pixels 1 to 3 reduced to one value.
int Valeur4S(const TTraits (&t)[kPixels]) {
    // The middle pixel is averaged with the stronger outer one, pixel 3 on a tie; the division
    // truncates.
    return t[0].Marquees > t[2].Marquees ? (t[0].Marquees + t[1].Marquees) / 2 : (t[1].Marquees + t[2].Marquees) / 2;
}

void Decode4S(console::TPeriodeActivite& periode, const TTraits (&t)[kPixels], int unites) {
    switch (unites) {
    case 1:
        periode.Valeur4S1 = t[2].Nombre;
        periode.Valeur4S2 = t[0].Nombre;
        break;
    case 2:
        // One value is split over two fields: 347 becomes 3 and 47.
        periode.Valeur4S1 = Valeur4S(t) / 100;
        periode.Valeur4S2 = Valeur4S(t) % 100;
        break;
    case 3:
    case 4:
        periode.Valeur4S1 = std::min(t[2].Nombre, kMaxDeuxChiffres);
        periode.Valeur4S2 = std::min(Valeur4S(t), kMaxDeuxChiffres);
        break;
    default:  // no decoding of its own
        break;
    }
}

void CompteFenetre(const TTableTrace& table, const TFenetres::TFenetre& fenetre, TTraits (&traits)[kPixels]) {
    for (int pixel = 1; pixel <= kPixels; ++pixel)
        traits[pixel - 1] = CompteTraits(table, pixel, fenetre.Debut, fenetre.Fin);
}

// Uses the window of the count, so the strokes lit are those that were counted.
void AllumeTraits(TTablesLecture& tables, const TFenetres::TFenetre& fenetre, bool quatreKm) {
    for (int colonne = fenetre.Debut; colonne < fenetre.Fin; ++colonne)
        for (int pixel = 1; pixel <= kPixels; ++pixel)
            if (Trait(tables.Km, colonne, pixel))
                tables.MarqueTrait(colonne, pixel, quatreKm);
}

void CompteKilometres(TTablesLecture& tables, std::vector<console::TPeriodeActivite>& periodes,
                      const TParametresAnalyse& parametres) {
    // Just driving periods take a window, so their margin of 5 columns may reach into a
    // neighbouring period of another kind.
    TFenetres fenetres(parametres.Decalage(), kMargeKm);
    for (console::TPeriodeActivite& periode : periodes) {
        if (periode.Lettre != kConduite)
            continue;
        const TFenetres::TFenetre fenetre = fenetres.Suivante(periode);
        TTraits traits[kPixels];
        CompteFenetre(tables.Km, fenetre, traits);
        const TCompteKm compte = CompteKm(traits, parametres.K, parametres.QuatreKm);
        // Twelve strokes make 60 km.
        periode.Km = kKmParTrait * compte.Traits;
        // Shorter periods cannot fill a 30-column window and keep their value. Unit codes 1 to 4
        // replace this one in Decode4S afterwards.
        if (periode.Duree() >= kDureeFenetre)
            periode.Valeur4S2 = std::min(compte.Fenetre, kMaxDeuxChiffres);
        if (parametres.MarqueTraits)
            AllumeTraits(tables, fenetre, parametres.QuatreKm);
    }
}

void Compte4S(TTablesLecture& tables, std::vector<console::TPeriodeActivite>& periodes,
              const TParametresAnalyse& parametres) {
    // A new window sequence, since the kilometre pass has already moved its own to the end. Here
    // every period takes a window, and a margin is added for unit code 1 alone.
    TFenetres fenetres(parametres.Decalage(), parametres.Unites == 1 ? kMargeKm : 0);
    for (console::TPeriodeActivite& periode : periodes) {
        TTraits traits[kPixels];
        CompteFenetre(tables.QuatreS, fenetres.Suivante(periode), traits);
        Decode4S(periode, traits, parametres.Unites);
    }
}

}  // namespace

TSeuilPixel SeuilPixel(const TTableTrace& table, std::size_t octet) {
    THistogrammePixel cases{};
    for (int colonne = 1; colonne <= kColonnes; ++colonne)
        ++cases[table.At(colonne, octet) / kGrisParCase];
    std::size_t pic = 0;
    // The first bin with at least 10 columns and a smaller one after it is taken as the dark
    // level; the 10 keep a few stray dark columns from passing for it. Grey 255 falls into bin 51,
    // so bin 52 is empty and reading pic + 1 stays within the array.
    while (pic < kDerniereCase && !(cases[pic] >= kComptePic && cases[pic + 1] < cases[pic]))
        ++pic;
    int restantes = kColonnes;
    for (std::size_t i = 0; i < pic; ++i)
        restantes -= cases[i];
    // Columns darker than the peak are left out of the 3 %: with 1400 remaining, the walk down
    // from the brightest bin stops once it has 42.
    const std::int64_t cible = DelphiRound(restantes * kPartClaire);
    std::int64_t somme = 0;
    int derniere = kDerniereCase;
    for (;; --derniere) {
        somme += cases[static_cast<std::size_t>(derniere)];
        if (somme >= cible || derniere == 0)
            break;
    }
    TSeuilPixel seuil;
    seuil.Bas = kGrisParCase * static_cast<int>(pic);
    seuil.Haut = kGrisParCase * (derniere + 1);
    const int milieu = (seuil.Bas + seuil.Haut) / 2 + 1;
    // Dark level 40 and bright level 180 give midpoint 111, well below 180, so 111 is the
    // threshold. With 40 and 60 the midpoint 51 is too close, and 60 itself is used so that noise
    // in a flat trace is hardly marked.
    seuil.Seuil = seuil.Haut - milieu >= kEcartMilieu ? milieu : seuil.Haut;
    return seuil;
}

void MarqueTrace(TTableTrace& table, double k, bool sansVoisins) {
    // The thresholds are taken from the whole turn before any column is marked.
    std::array<TSeuilPixel, kPixels> seuils;
    for (int pixel = 1; pixel <= kPixels; ++pixel)
        seuils[static_cast<std::size_t>(pixel - 1)] = SeuilPixel(table, static_cast<std::size_t>(pixel));
    for (int colonne = 1; colonne <= kColonnes; ++colonne) {
        std::uint8_t bits = 0;
        for (int pixel = 1; pixel <= kPixels; ++pixel) {
            const auto octet = static_cast<std::size_t>(pixel);
            const TSeuilPixel& seuil = seuils[octet - 1];
            const int v = table.At(colonne, octet);
            // With dark level 40, grey 140 and k 0.5 the level is 90: two neighbours above 90 on
            // the same side reject the column. The test reaches two columns past each end of the
            // turn, so it needs the margins.
            const double a = (v - seuil.Bas) * k + seuil.Bas;
            if (v > seuil.Seuil && (sansVoisins || Isolee(table, colonne, octet, a)))
                bits |= Bit(pixel);
        }
        table.At(colonne, 0) = bits;
    }
}

bool Marquee(const TTableTrace& table, int colonne, int pixel) { return (table.At(colonne, 0) & Bit(pixel)) != 0; }

TTraits CompteTraits(const TTableTrace& table, int pixel, int debut, int fin) {
    TTraits traits;
    int glissant = 0;  // strokes of the last 30 columns
    for (int colonne = debut; colonne < fin; ++colonne) {
        traits.Marquees += Marquee(table, colonne, pixel) ? 1 : 0;
        if (Trait(table, colonne, pixel)) {
            ++traits.Nombre;
            ++glissant;
        }
        // A stroke leaves the window 30 columns after it entered: one at column 100 is dropped at
        // 130. The test against debut keeps out strokes that were never added.
        if (colonne - kColonnesFenetre >= debut && Trait(table, colonne - kColonnesFenetre, pixel))
            --glissant;
        traits.Max30 = std::max(traits.Max30, glissant);
    }
    return traits;
}

TFenetres::TFenetre TFenetres::Suivante(const console::TPeriodeActivite& periode) {
    // Windows never overlap, so no stroke is counted for two periods. With P 0 and margin 5,
    // periods 100-200 and 200-260 get columns 95 to 204 and 205 to 264: the shared margin goes to
    // the earlier one.
    position_ = std::max(position_, std::min(periode.Debut - marge_ + p_, kColonnes + 1));
    const TFenetre fenetre{position_, std::min(periode.Fin + marge_ + p_, p_ + kColonnes + 1)};
    position_ = std::max(position_, fenetre.Fin);
    return fenetre;
}

TCompteKm CompteKm(const TTraits (&pixels)[3], double k, bool quatreKm) {
    const TTraits& t1 = pixels[0];
    const TTraits& t2 = pixels[1];
    const TTraits& t3 = pixels[2];
    // The middle pixel weighs double: counts 10, 12 and 11 give 45 / 4, rounded to 11. The
    // 30-column value is truncated instead, as in the other cases.
    if (quatreKm)
        return {static_cast<int>(DelphiRound((2 * t2.Nombre + t1.Nombre + t3.Nombre) / 4.0)),
                (2 * t2.Max30 + t1.Max30 + t3.Max30) / 4};
    if (k >= 1.0) {
        std::array<const TTraits*, 3> ordre{&t1, &t2, &t3};
        // The two pixels with the most strokes are averaged; the stable sort keeps pixel order on
        // equal counts, which settles whose Max30 is used.
        std::stable_sort(ordre.begin(), ordre.end(), [](const TTraits* a, const TTraits* b) { return a->Nombre > b->Nombre; });
        return {Moyenne(ordre[0]->Nombre, ordre[1]->Nombre), (ordre[0]->Max30 + ordre[1]->Max30) / 2};
    }
    // Below k 1 the middle pixel always counts, together with the outer one that has more strokes,
    // pixel 3 on a tie.
    if (t1.Nombre > t3.Nombre)
        return {Moyenne(t1.Nombre, t2.Nombre), (t1.Max30 + t2.Max30) / 2};
    return {Moyenne(t2.Nombre, t3.Nombre), (t2.Max30 + t3.Max30) / 2};
}

void AnalyseTraces(TTablesLecture& tables, std::vector<console::TPeriodeActivite>& periodes,
                   const TParametresAnalyse& parametres) {
    MarqueTrace(tables.Km, parametres.K, false);
    // Has to follow the marking: windows shifted by P run past column 1440 and would otherwise
    // miss the new mark bits.
    CopieTour(tables.Km);
    CompteKilometres(tables, periodes, parametres);
    if (!parametres.Avec4S())
        return;
    // Unit codes above 1 use the number of marked columns, not strokes alone. The neighbour test
    // would reject columns inside a wide bright area and make that number too small, so it is left
    // out for them.
    MarqueTrace(tables.QuatreS, parametres.K, parametres.Unites > 1);
    CopieTour(tables.QuatreS);
    Compte4S(tables, periodes, parametres);
}

}  // namespace karvelon::lecture
