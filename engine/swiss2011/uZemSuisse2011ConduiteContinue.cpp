/*
 * Keeps the breaks of a driving sequence in a table and uses them to find where an over-long
 * stretch of driving can be split and reported. EnregistreCoupure adds a break together with the
 * driving total reached by then, and GestionConduiteContinueSuisse2011 searches the table once
 * that total exceeds COND_CC. Recording has to come before the check, because the search skips the
 * newest entry as the break in progress. A split rebases the total and the later entries so that
 * they count from the chosen break.
 */
#include "engine/swiss2011/uZemSuisse2011ConduiteContinue.h"

#include <algorithm>
#include <string>

#include "engine/frame/uZemRoutinesCalcul.h"
#include "engine/swiss2011/uZemSuisse2011Resultats.h"

namespace karvelon::suisse2011 {

namespace {

constexpr TDateTime kTrenteSecondes = 30 * kOneSecond;

void Reinitialise(TReposCoup& r) {
    r = TReposCoup{};
}

// Empties the entry but keeps its order.
void Vide(TReposCoup& r) {
    r.Duree = TReposCoup::kLibre;
    r.Conduite = 0;
}

int OrdreMaximal(const TTabSommeCoup& t) {
    int ordre = 0;
    for (int i = 1; i <= kTailleTabSommeCoup; ++i) ordre = std::max(ordre, t[i].Ordre);
    return ordre;
}

int DernierePositionOccupee(const TTabSommeCoup& t) {
    for (int i = kTailleTabSommeCoup; i >= 1; --i)
        if (!t[i].EstLibre()) return i;
    return 0;
}

// Moves the entries after position k down to position 1 onwards.
void DecaleTable(TTabSommeCoup& t, int k) {
    // k must be at least 1: with 0 an entry would be copied onto itself and then reset. With k =
    // 2, entry 3 becomes entry 1 with order 1, and positions 49 and 50 are reset.
    for (int j = 1; j <= kTailleTabSommeCoup; ++j) {
        if (k + j > kTailleTabSommeCoup) {
            Reinitialise(t[j]);
            continue;
        }
        t[j] = t[k + j];
        t[j].Ordre = j;
        Reinitialise(t[k + j]);
    }
}

}  // namespace

bool EstCoupure(TActivite Type, bool DispoNonCoupure) {
    return Type == aRepos || (Type == aDispo && !DispoNonCoupure);
}

TDateTime TronqueMinute(TDateTime Date) {
    return TronqueDate(0, Date);
}

void RazTabSommeCoup(TEtatSuisse2011& E) {
    for (TReposCoup& r : E.TabSommeCoup) Reinitialise(r);
}

void AjouteReposCoupure(TEtatSuisse2011& E, TDateTime Longueur, TDateTime Fin, TDateTime Conduite,
                        TDateTime FinConduite) {
    if (CompareDateTime(Longueur, 0) == 0) return;
    TTabSommeCoup& t = E.TabSommeCoup;
    const int ordreMax = OrdreMaximal(t);
    for (int i = 1; i <= kTailleTabSommeCoup; ++i) {
        TReposCoup& r = t[i];
        // A break that starts where the entry of highest order ends extends that entry, so
        // 10:00-10:10 followed by 10:10-10:20 becomes one break of 20 min.
        if (r.EstLibre() || r.Ordre != ordreMax || CompareDateTime(r.Fin, Fin - Longueur) != 0)
            continue;
        r.Duree += Longueur;
        r.Fin = Fin;
        r.Conduite = Conduite;
        r.Valeur = FinConduite;
        return;
    }
    const int position = DernierePositionOccupee(t) + 1;
    if (position > kTailleTabSommeCoup) return;
    t[position] = TReposCoup{Longueur, Fin, position, Conduite, FinConduite};
}

void EnregistreCoupure(TEtatSuisse2011& E, const TBloc& B) {
    AjouteReposCoupure(E, B.Duree, B.Fin, E.Sequence.Total, E.Sequence.FinConduite);
    if (E.Sequence.Total == 0) RazTabSommeCoup(E);
}

std::optional<TReposCoup> ChercheReposCoupure(const TEtatSuisse2011& E) {
    const TParametresSuisse2011& p = E.P;
    const TDateTime seuilCandidat = TronqueMinute(p.INTER_45 - p.INTER_15);
    bool premiere = true;
    const TReposCoup* candidat = nullptr;
    // Runs from newest to oldest. With limits of 45 and 15 min, recorded breaks of 20, 35 and 10
    // min skip the 10, hold the 35 as candidate (45 - 15 = 30) and return it on reaching the 20.
    // In the order 35, 20, 10 nothing qualifies.
    for (int i = kTailleTabSommeCoup; i >= 1; --i) {
        const TReposCoup& r = E.TabSommeCoup[i];
        if (r.EstLibre()) continue;
        if (premiere) {  // the break just recorded
            premiere = false;
            continue;
        }
        // The half minute keeps rounding errors away from whole-minute limits: 14 min 50 s counts
        // as 14 min 30 s and fails 15 min, while 15 min counts as 15 min 30 s.
        const TDateTime d = TronqueMinute(r.Duree) + kTrenteSecondes;
        if (candidat == nullptr && SupEg(d, p.INTER_45)) return r;
        if (candidat != nullptr && SupEg(d, p.INTER_15)) return *candidat;
        if (candidat == nullptr && SupEg(d, seuilCandidat)) candidat = &r;
    }
    return std::nullopt;
}

void GereConduiteContinueSuisse2011(TEtatSuisse2011& E, const std::optional<TReposCoup>& Entree) {
    TSequenceConduite& s = E.Sequence;
    const TDateTime cc = Entree ? Entree->Conduite : s.Total;
    TDateTime finRapport = s.FinConduite;
    if (Entree && Entree->Valeur > s.Debut) finRapport = Entree->Valeur;
    if (InfEg(s.Debut, E.FinPeriode) && SupEg(finRapport, E.DebutPeriode) && Sup(cc, E.P.COND_CC)) {
        TLigneResultat l = Ligne(1, CalculPoints(1, cc, E.P.COND_CC), s.Debut, finRapport, cc,
                                 E.P.COND_CC, E.Equipage());
        l.Col2 = std::to_string(s.NbBlocs);
        E.AjouteResultat(l);
    }
    s.NbBlocs = 0;
    s.Debut = 0;
    if (!Entree) {
        RazTabSommeCoup(E);
        s.Total = 0;
        return;
    }
    const int k = Entree->Ordre;
    const TDateTime somme = Entree->Conduite;
    s.Debut = Entree->Fin;
    for (int i = 1; i <= kTailleTabSommeCoup; ++i) {
        TReposCoup& r = E.TabSommeCoup[i];
        if (r.Ordre <= k)
            Vide(r);
        else if (!r.EstLibre())
            r.Conduite -= somme;
    }
    // With a total of 5 h and a break taken after 3 h, 2 h remain. The loop above took the same 3
    // h off the later entries, which keeps them in step with the total.
    s.Total -= somme;
    DecaleTable(E.TabSommeCoup, k);
}

void GestionConduiteContinueSuisse2011(TEtatSuisse2011& E, const TBloc& B) {
    if (!EstCoupure(B.Type, E.P.DISPO_NON_COUPURE)) return;
    if (Sup(E.Sequence.Total, E.P.COND_CC))
        if (const auto entree = ChercheReposCoupure(E)) GereConduiteContinueSuisse2011(E, entree);
    // Comes after the search, so driving left over after a qualifying break is judged on its own.
    if (B.Coupure == 1 || B.Coupure == 2) {
        GereConduiteContinueSuisse2011(E, std::nullopt);
        RazTabSommeCoup(E);
        E.Sequence.Total = 0;
        E.Sequence.Debut = 0;
        E.Sequence.FinConduite = 0;
    }
}

}  // namespace karvelon::suisse2011
