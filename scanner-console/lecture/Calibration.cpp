/*
 * Turns the grey-level histograms of the activity sensors into one marking threshold. Each
 * histogram is searched for peaks, the two strongest give a sensor its dark and bright levels, and
 * those levels are averaged over the sensors to find a midpoint. The averaging runs twice, the
 * second time with only the levels on the proper side of the first midpoint. Calibre runs these
 * steps in order and writes the levels and threshold back into the tables; the other functions
 * keep no state between calls.
 */
#include "scanner-console/lecture/Calibration.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tacho/model/zemDates.h"

namespace karvelon::lecture {

namespace {

constexpr std::size_t kPicsMax = 4;
constexpr std::int32_t kPoidsPic = 20;       // a peak's level counts more
constexpr std::int32_t kCompteRecherche = 19; // the search goes on while the next count is above
constexpr int kPositionDerniere = 51;
constexpr std::int32_t kDiviseurMinimum = 40;
constexpr std::int32_t kMinimumPlancher = 10;
constexpr int kPasMax = 7;
constexpr int kEcartDeuxNiveaux = 13;
constexpr int kClairDefaut = 38;
constexpr int kSombreDefaut = 10;
constexpr int kEcartContraste = 16;
constexpr int kCapteursMin = 2;
constexpr double kMilieuMin = -1;
constexpr double kMilieuMax = kNiveaux + 1;
constexpr std::int32_t kGrisParNiveau = 5;

using TDansPic = std::array<bool, kNiveaux + 1>;

std::int32_t Compte(const THistogramme& h, int niveau) { return h[static_cast<std::size_t>(niveau)]; }

// The levels 1 to 52 by count, highest first, equal counts in level order.
std::array<int, kNiveaux> TriParCompte(const THistogramme& h) {
    std::array<int, kNiveaux> niveaux{};
    std::iota(niveaux.begin(), niveaux.end(), 1);
    std::stable_sort(niveaux.begin(), niveaux.end(),
                     [&h](int a, int b) { return Compte(h, a) > Compte(h, b); });
    return niveaux;
}

// Grows a peak from its level one way (sens -1 or +1); the steps taken.
int Etend(const THistogramme& h, int depart, int sens, std::int32_t minimum, TDansPic& dansPic, std::int32_t& somme) {
    int pas = 0;
    std::int32_t auDela = 0;
    for (int niveau = depart; niveau + sens >= 1 && niveau + sens <= kNiveaux;) {
        const int suivant = niveau + sens;
        const std::int32_t cur = Compte(h, niveau);
        const std::int32_t nxt = Compte(h, suivant);
        // At the last level of the range there is nothing beyond, so auDela keeps its value from
        // the step before, which is the count of suivant itself. Neither nxt > auDela nor nxt <
        // auDela then holds. On a first step it is still 0.
        if (suivant + sens >= 1 && suivant + sens <= kNiveaux)
            auDela = Compte(h, suivant + sens);
        ++pas;
        // A rise of up to a tenth is taken as noise on the slope. With cur = 100 the margin is
        // 110: a next count of 105 joins if above the minimum, while 112 joins only if it also
        // tops the level beyond it.
        const std::int32_t marge = cur + cur / 10;
        if ((marge > nxt && nxt > minimum) || (nxt > cur && nxt > auDela)) {
            somme += nxt;
            dansPic[static_cast<std::size_t>(suivant)] = true;
        }
        // A clear rise that goes on rising is the foot of another peak, so growth stops there:
        // from 100, a 112 followed by 120 ends the walk, but a 112 followed by 90 does not. The
        // step onto the stopping level is already counted in pas.
        if (suivant == 1 || suivant == kNiveaux || pas == kPasMax || (nxt >= marge && nxt < auDela) || nxt <= minimum)
            break;
        niveau = suivant;
    }
    return pas;
}

TPic Grossit(const THistogramme& h, int niveau, std::int32_t minimum, TDansPic& dansPic) {
    TPic pic;
    pic.Niveau = niveau;
    pic.Somme = Compte(h, niveau);
    dansPic[static_cast<std::size_t>(niveau)] = true;
    pic.PasBas = Etend(h, niveau, -1, minimum, dansPic, pic.Somme);
    pic.PasHaut = Etend(h, niveau, +1, minimum, dansPic, pic.Somme);
    // Dividing by the steps favours narrow, high peaks over wide, flat ones: a sum of 900 over 3
    // steps down and 3 up gives 150.
    pic.Force = pic.Somme / std::max(1, pic.PasBas + pic.PasHaut);
    return pic;
}

// The first of the strongest peaks other than the one excluded.
std::size_t PlusFort(const std::vector<TPic>& pics, std::size_t exclu) {
    // pics.size() stands for "none": as the result when no other peak exists, and as `exclu` when
    // nothing is to be left out. The strict comparison keeps the earlier peak on equal strength.
    std::size_t meilleur = pics.size();
    for (std::size_t i = 0; i < pics.size(); ++i)
        if (i != exclu && (meilleur == pics.size() || pics[i].Force > pics[meilleur].Force))
            meilleur = i;
    return meilleur;
}

int Milieu(int clair, int sombre, double a) {
    const double milieu = static_cast<double>(clair + sombre) / a;
    // The clamp comes before the conversion to int because a divisor of 0 gives infinity, or NaN
    // when both levels are 0, and neither can be converted. For 38 and 10 with a = 2 the result is
    // 24.
    return static_cast<int>(DelphiRound(std::isnan(milieu) ? kMilieuMax : std::clamp(milieu, kMilieuMin, kMilieuMax)));
}

}  // namespace

std::vector<TPic> CherchePics(const THistogramme& h) {
    const std::array<int, kNiveaux> tri = TriParCompte(h);
    TDansPic dansPic{};
    std::vector<TPic> pics;
    std::int32_t minimum = 0;
    for (int p = 1;; ++p) {
        const int niveau = tri[static_cast<std::size_t>(p - 1)];
        const std::int32_t compte = Compte(h, niveau);
        if (!dansPic[static_cast<std::size_t>(niveau)] && pics.size() < kPicsMax && compte > kPoidsPic &&
            (pics.empty() || compte > minimum)) {
            // The first peak has the highest count, so it sets the floor for the whole search:
            // 2000 gives 50, while 300 gives 7, raised to 10. The same floor limits the growth of
            // each peak.
            if (pics.empty())
                minimum = compte / kDiviseurMinimum;
            minimum = std::max(minimum, kMinimumPlancher);
            pics.push_back(Grossit(h, niveau, minimum, dansPic));
        }
        // The position test comes first so that tri[p] stays within the array. Counts are sorted,
        // so once the next one is too low no later level can open a peak; an empty histogram ends
        // here with no peak.
        if (p >= kPositionDerniere || pics.size() > kPicsMax || Compte(h, tri[static_cast<std::size_t>(p)]) <= kCompteRecherche)
            break;
    }
    return pics;
}

TCapteur NiveauxCapteur(const THistogramme& histogramme) {
    const std::vector<TPic> pics = CherchePics(histogramme);
    TCapteur capteur;
    if (pics.empty())
        return capteur;
    const std::size_t premier = PlusFort(pics, pics.size());
    const std::size_t second = pics.size() == 1 ? premier : PlusFort(pics, premier);
    const int niveau1 = pics[premier].Niveau;
    const int niveau2 = pics[second].Niveau;
    // Peaks at 20 and 31 are too close and give a single dark level of 25; peaks at 12 and 25,
    // exactly 13 apart, are kept as dark 12 and bright 25.
    if (pics.size() == 1 || std::abs(niveau1 - niveau2) < kEcartDeuxNiveaux) {
        capteur.NiveauSombre = (niveau1 + niveau2) / 2;
        return capteur;
    }
    capteur.NiveauSombre = std::min(niveau1, niveau2);
    capteur.NiveauClair = std::max(niveau1, niveau2);
    return capteur;
}

TSeuilCommun SeuilCommun(const std::array<TCapteur, kCapteurs>& capteurs, double a) {
    TSeuilCommun seuil;
    int sommeClair = 0, sommeSombre = 0, nombre = 0;
    // Only sensors with two levels shape the first midpoint, since a single level does not tell
    // which side it belongs to.
    for (const TCapteur& c : capteurs)
        if (c.NiveauClair != 0) {
            sommeClair += c.NiveauClair;
            sommeSombre += c.NiveauSombre;
            ++nombre;
        }
    seuil.ClairMoyen = nombre ? sommeClair / nombre : kClairDefaut;
    seuil.SombreMoyen = nombre ? sommeSombre / nombre : kSombreDefaut;
    seuil.Milieu = Milieu(seuil.ClairMoyen, seuil.SombreMoyen, a);

    int nombreClairs = 0, nombreSombres = 0;
    sommeClair = sommeSombre = 0;
    for (const TCapteur& c : capteurs) {
        if (c.NiveauClair != 0 && c.NiveauClair > seuil.Milieu) {
            sommeClair += c.NiveauClair;
            ++nombreClairs;
        }
        // Unlike the first pass, this one has no test for a bright level, so a sensor with a
        // single level below the midpoint also counts as dark.
        if (c.NiveauSombre < seuil.Milieu) {
            sommeSombre += c.NiveauSombre;
            ++nombreSombres;
        }
    }
    seuil.Clair = nombreClairs ? sommeClair / nombreClairs : kClairDefaut;
    seuil.Sombre = nombreSombres ? sommeSombre / nombreSombres : kSombreDefaut;
    // The count tests are needed beside the contrast test, because the defaults 38 and 10 lie 28
    // apart and would pass it. The threshold is still computed when the error is set.
    seuil.Erreur = seuil.Clair - seuil.Sombre < kEcartContraste || nombreClairs < kCapteursMin ||
                   nombreSombres < kCapteursMin;
    seuil.NiveauSeuil = Milieu(seuil.Clair, seuil.Sombre, a);
    seuil.Seuil = seuil.NiveauSeuil * kGrisParNiveau;
    return seuil;
}

TSeuilCommun Calibre(TTablesLecture& tables, double a) {
    for (std::size_t s = 0; s < tables.Capteurs.size(); ++s)
        tables.Capteurs[s] = NiveauxCapteur(tables.Histogrammes[s]);
    // The levels of all sensors must be in place before this call. The threshold is stored
    // afterwards, even when Erreur is set, so the caller has to look at the returned structure.
    const TSeuilCommun seuil = SeuilCommun(tables.Capteurs, a);
    for (TCapteur& capteur : tables.Capteurs)
        capteur.Seuil = seuil.Seuil;
    return seuil;
}

}  // namespace karvelon::lecture
