/*
 * Turns the analysed periods of a disc into the list to be written. PeriodesAEcrire first cleans
 * up periods that start in the masked minutes of the disc type, then merges short and equal
 * neighbours from minute H round to H again, and last recodes the letters. The order matters:
 * masking changes letters that the merge compares, and recoding afterwards does not join periods
 * that end up with equal letters. TFusionneur holds the working list and the output for one merge;
 * PeriodeEcrite is a separate step that adds a speed value to a single period.
 */
#include "scanner-console/lecture/Fusion.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <span>

#include "scanner-console/common/TableQxMem.h"
#include "tacho/model/zemDates.h"

namespace karvelon::lecture {

namespace {

using console::TPeriodeActivite;

constexpr char kLettreConduite = 'C';
constexpr char kLettreBlanche = ' ';
constexpr char kHorsConduite = '-';
constexpr char kToutMasque = 'T';
constexpr char kRecodeHorsConduite = 'A';
constexpr std::int32_t kMarqueCourte = 6;    // a masked period shorter than this follows its neighbours
constexpr std::int32_t kVoisinLong = 5;      // ... when one of them lasts more than this
constexpr std::int32_t kMarqueMoyenne = 15;  // up to this a masked period alone is blanked
constexpr std::int32_t kDureeVitesse = 14;   // driving longer than this gets its speed value
constexpr double kVitesseParKm = 6.0;

// Minutes of a disc strictly between the two bounds.
struct TFenetreMasque {
    std::int32_t Apres;
    std::int32_t Avant;
};

// Open ends for windows that reach the edge of the disc. As bounds are exclusive, the M window
// starting at 0 leaves minute 0 unmasked, while the L window takes it in.
constexpr std::int32_t kDebutDisque = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kFinDisque = std::numeric_limits<std::int32_t>::max();

constexpr TFenetreMasque kMasquesK[] = {{660, 720}, {1380, kFinDisque}};
constexpr TFenetreMasque kMasquesV[] = {{15, 45}, {75, 105}, {735, 765}, {795, 825}};
constexpr TFenetreMasque kMasquesZJ[] = {{250, 290},  {315, 345},   {610, 650},   {675, 705},
                                         {975, 1005}, {1035, 1065}, {1330, 1370}, {1395, 1425}};
constexpr TFenetreMasque kMasquesC[] = {{75, 105}, {375, 465}, {765, 795}, {1095, 1185}};
constexpr TFenetreMasque kMasquesM[] = {{0, 20}, {325, 370}, {685, 730}, {1045, 1090}, {1405, kFinDisque}};
constexpr TFenetreMasque kMasquesL[] = {{kDebutDisque, 10}, {330, 370}, {690, 730}, {1050, 1090}, {1410, kFinDisque}};
constexpr TFenetreMasque kMasquesE[] = {{kDebutDisque, 15}, {320, 420}, {700, 735}, {1040, 1140}, {1420, kFinDisque}};

std::span<const TFenetreMasque> Masques(char typeDisque) {
    switch (typeDisque) {
    case 'K': return kMasquesK;
    case 'V': return kMasquesV;
    case 'Z':
    case 'J': return kMasquesZJ;
    case 'C': return kMasquesC;
    case 'M': return kMasquesM;
    case 'L': return kMasquesL;
    case 'E': return kMasquesE;
    default: return {};
    }
}

struct TRecodage {
    char De;
    char Vers;
    char Lettre;  // the letter the activity De becomes
};

constexpr TRecodage kRecodages[] = {{'T', 'D', 'd'}, {'T', 'R', 'R'}, {'D', 'T', 't'}, {'D', 'R', 'r'}};

// The list as the merging walks it: a period, and whether it was copied to the output.
struct TElement {
    TPeriodeActivite Periode;
    bool Gardee = false;
};

// Merges one list in two passes. The parameters are held by reference, so they must outlive the
// object.
class TFusionneur {
public:
    // The absolute value is taken in 64 bits because the lowest 32-bit value has no positive
    // counterpart. A negative S still merges periods shorter than |S|, but no longer drops the
    // short ones that remain.
    TFusionneur(std::vector<TPeriodeActivite> periodes, std::int32_t h, const TParametresFusion& parametres)
        : h_(h), parametres_(parametres), court_(std::abs(static_cast<std::int64_t>(parametres.S))) {
        liste_.reserve(periodes.size());
        for (TPeriodeActivite& periode : periodes)
            liste_.push_back({periode});
        resultat_.H = h;
    }

    TFusion Execute() {
        // The periods must be sorted by start: the first pass takes those from H on, the second
        // those before H, so the output begins at H. Both loops read the size afresh because
        // merging shortens the list.
        std::size_t i = 0;
        while (i < liste_.size() && liste_[i].Periode.Debut < h_)
            ++i;
        for (; i < liste_.size(); ++i)
            if (!Traite(i, false))
                return resultat_;
        if (h_ <= 0)
            return resultat_;
        for (i = 0; i < liste_.size() && liste_[i].Periode.Debut < h_; ++i)
            if (!Traite(i, true))
                return resultat_;
        return resultat_;
    }

private:
    bool Prioritaire(char lettre) const {
        // A blank parameter means no priority letter; without this test every blank period would
        // have priority and be written.
        return parametres_.Prioritaire != kLettreBlanche && lettre == parametres_.Prioritaire;
    }

    bool Absorbable(const TPeriodeActivite& p, const TElement& q, bool passe2) const {
        const TPeriodeActivite& suivante = q.Periode;
        // In the second pass the last period before H may still take in one starting exactly at H,
        // but only if the first pass did not write it, otherwise its minutes would appear twice.
        if (suivante.Debut != p.Fin || (passe2 && suivante.Debut > h_) || q.Gardee)
            return false;
        // With S = 5, C 480-520, T 520-523 and C 523-560 become C 480-560: the 3-minute T is
        // absorbed, and the second C then touches the new end and has the same letter.
        return (suivante.Duree() < court_ && !Prioritaire(suivante.Lettre)) || suivante.Lettre == p.Lettre;
    }

    void Absorbe(TPeriodeActivite& p, const TPeriodeActivite& q) const {
        p.Fin = q.Fin;
        p.Km += q.Km;
        // The absorbing period keeps its own letter and start. The 4S values are added up with a
        // 4S trace, but without one the larger value is kept.
        if (parametres_.Avec4S) {
            p.Valeur4S1 += q.Valeur4S1;
            p.Valeur4S2 += q.Valeur4S2;
        } else {
            p.Valeur4S1 = std::max(p.Valeur4S1, q.Valeur4S1);
            p.Valeur4S2 = std::max(p.Valeur4S2, q.Valeur4S2);
        }
    }

    // False when the output was already full: the period is left unprocessed.
    bool Traite(std::size_t i, bool passe2) {
        // Checked before any merging, so the output never exceeds its limit. Reste says that a
        // period was left unprocessed, not that it would have been written.
        if (resultat_.Gardees.size() >= console::kMaxPeriodesQxMem) {
            resultat_.Reste = true;
            return false;
        }
        // The reference stays valid through the loop because only elements after it are erased.
        TPeriodeActivite& p = liste_[i].Periode;
        while (i + 1 < liste_.size() && Absorbable(p, liste_[i + 1], passe2)) {
            Absorbe(p, liste_[i + 1].Periode);
            liste_.erase(liste_.begin() + static_cast<std::ptrdiff_t>(i + 1));
        }
        // A period running past midnight gets its end moved on by a day, so 1430 to 20 becomes
        // 1430 to 1460. This must come before the duration test below.
        if (p.Fin < p.Debut)
            p.Fin += console::kMinutesJour;
        p.Jour = p.Debut < h_ ? '1' : '0';
        // A period too short for S is still written if it has the priority letter; a blank one is
        // not written at all.
        if ((p.Lettre != kLettreBlanche && p.Duree() >= parametres_.S) || Prioritaire(p.Lettre)) {
            resultat_.Gardees.push_back(p);
            liste_[i].Gardee = true;
        }
        return true;
    }

    std::vector<TElement> liste_;
    std::int32_t h_;
    const TParametresFusion& parametres_;
    std::int64_t court_;  // |S|
    TFusion resultat_;
};

}  // namespace

// The bounds themselves are not masked: for K, minutes 661 to 719 are, 660 and 720 are not. A type
// without a table masks nothing.
bool MinuteMasquee(char typeDisque, std::int32_t debut) {
    if (typeDisque == kToutMasque)
        return true;
    const std::span<const TFenetreMasque> masques = Masques(typeDisque);
    return std::any_of(masques.begin(), masques.end(),
                       [debut](const TFenetreMasque& m) { return m.Apres < debut && debut < m.Avant; });
}

// Works in place from first to last, so a period sees its predecessor's letter as already
// corrected and its successor's as read. Only letters change; the bounds used for the contact
// tests stay the same.
void MasqueTypeDisque(std::vector<TPeriodeActivite>& periodes, char typeDisque) {
    for (std::size_t i = 0; i < periodes.size(); ++i) {
        TPeriodeActivite& p = periodes[i];
        if (!MinuteMasquee(typeDisque, p.Debut))
            continue;
        const TPeriodeActivite* avant = i > 0 ? &periodes[i - 1] : nullptr;
        const TPeriodeActivite* apres = i + 1 < periodes.size() ? &periodes[i + 1] : nullptr;
        const bool toucheAvant = avant && avant->Fin == p.Debut;
        const bool toucheApres = apres && apres->Debut == p.Fin;
        const bool conduite = p.Lettre == kLettreConduite;
        if (p.Duree() < kMarqueCourte) {
            const bool voisinLong =
                (toucheAvant && avant->Duree() > kVoisinLong) || (toucheApres && apres->Duree() > kVoisinLong);
            // For K, a C from 700 to 704 after a T from 690 to 700 becomes T. A driving period
            // takes the previous letter even across a gap, so the following letter is used only
            // for the first period of the list.
            if (!voisinLong)
                p.Lettre = kLettreBlanche;
            else if (avant && (toucheAvant || conduite))
                p.Lettre = avant->Lettre;
            else if (apres && toucheApres && conduite)
                p.Lettre = apres->Lettre;
        } else if (p.Duree() <= kMarqueMoyenne && !conduite && !toucheAvant && !toucheApres) {
            p.Lettre = kLettreBlanche;
        }
    }
}

TFusion Fusionne(std::vector<TPeriodeActivite> periodes, std::int32_t h, const TParametresFusion& parametres) {
    return TFusionneur(std::move(periodes), h, parametres).Execute();
}

void Recode(std::vector<TPeriodeActivite>& periodes, std::string_view r) {
    if (!r.empty() && r[0] == kRecodeHorsConduite) {
        const auto conduite = [](const TPeriodeActivite& p) { return p.Lettre == kLettreConduite; };
        const auto premiere = std::find_if(periodes.begin(), periodes.end(), conduite);
        // The base of the reverse iterator is one past the last driving period. Without any
        // driving, premiere is the end of the list, so every period is recoded.
        const auto derniere = std::find_if(periodes.rbegin(), periodes.rend(), conduite).base();
        for (auto it = periodes.begin(); it != periodes.end(); ++it)
            if (it < premiere || it >= derniere)
                it->Lettre = kHorsConduite;
    }
    if (r.size() < 3)
        return;
    // The pairs in the table are all different, so at most one applies and no letter is recoded
    // twice here. With "ATD", T becomes d between the first and last driving periods; those
    // outside are already '-'.
    for (const TRecodage& recodage : kRecodages)
        if (r[1] == recodage.De && r[2] == recodage.Vers)
            for (TPeriodeActivite& p : periodes)
                if (p.Lettre == recodage.De)
                    p.Lettre = recodage.Lettre;
}

TFusion PeriodesAEcrire(std::vector<TPeriodeActivite> periodes, const TParametresFusion& parametres) {
    if (parametres.U != '_')
        MasqueTypeDisque(periodes, parametres.U);
    std::int32_t h = parametres.H;
    // A start minute beyond two days asks for it to be found from the periods. This has to happen
    // before the list is moved away below.
    if (h > 2 * console::kMinutesJour && !periodes.empty())
        h = console::ChercheMinuteDebut(periodes);
    TFusion fusion = Fusionne(std::move(periodes), h, parametres);
    Recode(fusion.Gardees, parametres.R);
    return fusion;
}

TPeriodeActivite PeriodeEcrite(TPeriodeActivite periode, bool avec4S) {
    // The duration limit also keeps the divisor above zero. 45 km in 30 minutes gives 45 x 6 / 30
    // = 9, the speed in tens of km/h. The period is a copy, so the caller's list stays unchanged.
    if (!avec4S && periode.Lettre == kLettreConduite && periode.Duree() > kDureeVitesse)
        periode.Valeur4S1 = static_cast<std::int32_t>(DelphiRound(periode.Km * kVitesseParKm / periode.Duree()));
    return periode;
}

}  // namespace karvelon::lecture
