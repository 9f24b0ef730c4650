/*
 * Holds the breaks and the longest rests that the rule checks query. TTablePauses::Ajoute keeps
 * the used entries at the front by falling duration, and the lookups lean on that: the first entry
 * that fits is also the longest. A sequence number in each entry preserves the order in time,
 * which the sorting would lose. The TEtatEU methods are small helpers on the current day and the
 * period.
 */
#include "engine/eu/uZemEtatEU.h"

#include "engine/frame/uZemRoutinesCalcul.h"

namespace karvelon {

void TTablePauses::Vide() {
    for (TReposCoup& e : entrees_) e = TReposCoup();
}

int TTablePauses::MaxOrdre() const {
    // 0 for an empty table, so the first break gets number 1 and 0 stays free to mean none.
    int m = 0;
    for (const TReposCoup& e : entrees_)
        if (!e.EstLibre() && e.Ordre > m) m = e.Ordre;
    return m;
}

void TTablePauses::Ajoute(TDateTime d, TDateTime t) {
    if (d == 0) return;
    const int max = MaxOrdre();
    for (int i = 0; i < kTaille; ++i) {
        TReposCoup& e = entrees_[static_cast<std::size_t>(i)];
        // Only the latest break can grow, and it keeps its sequence number: 20 min ending at
        // 10:20, then Ajoute(10 min, 10:30), becomes 30 min ending at 10:30.
        if (e.EstLibre() || e.Ordre != max || CompareDateTime(e.Fin, t - d) != 0) continue;
        TReposCoup grown = e;
        grown.Duree += d;
        grown.Fin = t;
        // Keep the order by duration: take the entry out and insert it again.
        for (int j = i; j + 1 < kTaille; ++j)
            entrees_[static_cast<std::size_t>(j)] = entrees_[static_cast<std::size_t>(j + 1)];
        entrees_[kTaille - 1] = TReposCoup();
        int k = 0;
        while (k < kTaille && !entrees_[static_cast<std::size_t>(k)].EstLibre() &&
               entrees_[static_cast<std::size_t>(k)].Duree >= grown.Duree)
            ++k;
        for (int j = kTaille - 1; j > k; --j)
            entrees_[static_cast<std::size_t>(j)] = entrees_[static_cast<std::size_t>(j - 1)];
        entrees_[static_cast<std::size_t>(k)] = grown;
        return;
    }
    int k = 0;
    while (k < kTaille && !entrees_[static_cast<std::size_t>(k)].EstLibre() &&
           entrees_[static_cast<std::size_t>(k)].Duree >= d)
        ++k;
    // The table is full and no entry is shorter than d, so the new break is dropped.
    if (k >= kTaille) return;
    for (int j = kTaille - 1; j > k; --j)
        entrees_[static_cast<std::size_t>(j)] = entrees_[static_cast<std::size_t>(j - 1)];
    TReposCoup& e = entrees_[static_cast<std::size_t>(k)];
    e = TReposCoup();
    e.Duree = d;
    e.Fin = t;
    e.Ordre = max + 1;
}

TDateTime TTablePauses::PlusLongueAvant(TDateTime t) const {
    for (const TReposCoup& e : entrees_)
        if (!e.EstLibre() && CompareDateTime(e.Fin, t) <= 0) return e.Duree;
    return 0;
}

TDateTime TTablePauses::PlusLongue() const {
    return entrees_[0].EstLibre() ? 0 : entrees_[0].Duree;
}

TDateTime TTablePauses::PlusLongueSous(TDateTime borne) const {
    for (const TReposCoup& e : entrees_)
        if (!e.EstLibre() && CompareDateTime(e.Duree, borne) < 0) return e.Duree;
    return 0;
}

TDateTime TTablePauses::DureeOrdre(int ordre) const {
    for (const TReposCoup& e : entrees_)
        if (!e.EstLibre() && e.Ordre == ordre) return e.Duree;
    return 0;
}

int TTablePauses::PremierOrdreAuMoins(TDateTime borne, int exclu) const {
    int best = 0;
    for (const TReposCoup& e : entrees_)
        if (!e.EstLibre() && e.Ordre != exclu && CompareDateTime(e.Duree, borne) >= 0 &&
            (best == 0 || e.Ordre < best))
            best = e.Ordre;
    return best;
}

void TPlusLongsRepos::Vide() {
    for (TRep_J& r : Places) r = TRep_J();
}

void TPlusLongsRepos::Insere(TDateTime debut, TDateTime fin, TDateTime duree) {
    const int n = N < 1 ? 1 : (N > 3 ? 3 : N);
    // A tie keeps the rest inserted first, and a duration of 0 never gets in. With N = 2 and
    // places of 11 h and 9 h, a 10 h rest pushes out the 9 h one.
    if (duree <= Places[static_cast<std::size_t>(n - 1)].Duree) return;
    int k = n - 1;
    while (k > 0 && duree > Places[static_cast<std::size_t>(k - 1)].Duree) {
        Places[static_cast<std::size_t>(k)] = Places[static_cast<std::size_t>(k - 1)];
        --k;
    }
    Places[static_cast<std::size_t>(k)] = TRep_J(debut, fin, duree);
}

// An undetermined crew (-1) counts as a single driver here, because Equipe() is true for 1 alone.
TDateTime TEtatEU::FinReference() const { return DebutJour + DureePeriodeReference(Equipe()); }

bool TEtatEU::DansPeriode(TDateTime d) const {
    return CompareDateTime(d, DebutPeriode) >= 0 && CompareDateTime(d, FinPeriode) <= 0;
}

TLigneResultat TEtatEU::Ligne(int code, int points, TDateTime debut, TDateTime fin, TDateTime duree,
                              TDateTime norme) const {
    // The qualified name is needed: inside the class, plain Ligne finds this member, not the free
    // function.
    return karvelon::Ligne(code, points, debut, fin, duree, norme, Equipe());
}

}  // namespace karvelon
