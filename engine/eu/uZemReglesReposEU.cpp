/*
 * Judges the daily rest when a day is closed and writes the findings and compensation records to
 * the shared state. ControleReposJournalier first has Parties clip the day's rests at the
 * reference end, then hands them to ReposType2 for TYPEREGLEMENTATION 2 and to ReposType1
 * otherwise. Both raise the reduced-rest counters of TEtatEU and end in ReposReduit, which writes
 * code 7 at once or holds the rest in the list of ListeReposReduits. Under type 2 that list and
 * both counters live until FinPeriodeReduits, run at a segment with Coupure 2 or by
 * ClotureReposReduits after the walk. ControleJoursConsecutifs keeps its own run of days between
 * two calls.
 */
#include "engine/eu/uZemReglesReposEU.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/frame/uZemReposReduits.h"
#include "engine/frame/uZemRoutinesCalcul.h"

namespace karvelon {

namespace {

// The day's rest parts after clipping at the reference end.
struct TPartiesRepos {
    std::vector<TRep_J> Parties;  // longest first, as in the day's table
    TRep_J L;                     // the longest part
    TDateTime S = 0;              // sum of the parts
};

// Rests with no duration are skipped, the others are copied, so the day's own table keeps its
// unclipped values.
TPartiesRepos Parties(const TEtatEU& e) {
    const TParametresEU& p = e.P;
    const TDateTime ref = e.FinReference();
    const TDateTime mini = p.TYPEREGLEMENTATION == 2 ? p.PREMIERREPOS3H : p.REP_MINI_1;
    TPartiesRepos r;
    for (int i = 0; i < e.ReposTous.N; ++i) {
        TRep_J part = e.ReposTous.Places[static_cast<std::size_t>(i)];
        if (part.Duree <= 0) continue;
        // Time after the reference end does not count for this day: a rest from 6 h before it to 4
        // h after it counts as 6 h. One that starts after it would come out negative and is set to
        // 0.
        if (Avant(ref, part.Fin)) {
            part.Fin = ref;
            part.Duree = std::max<TDateTime>(0, part.Fin - part.Debut);
            // A remainder shorter than the smallest recognised part is worth nothing, although the
            // whole rest was long enough.
            if (Avant(part.Duree, mini)) part.Duree = 0;
        }
        // A part clipped to 0 stays in the list but adds nothing to the sum and cannot become the
        // longest. Of two equal parts the first one is kept as the longest.
        r.Parties.push_back(part);
        r.S += part.Duree;
        if (part.Duree > r.L.Duree) r.L = part;
    }
    return r;
}

// The day's rest parts in time order, for the split rest test.
bool ReposFractionnesAcceptes(const TEtatEU& e, const TPartiesRepos& parties) {
    const TParametresEU& p = e.P;
    // Sorted on a copy, because AutrePartie still needs the list in the order of the day's table.
    std::vector<TRep_J> slots = parties.Parties;
    std::stable_sort(slots.begin(), slots.end(),
                     [](const TRep_J& a, const TRep_J& b) { return a.Debut < b.Debut; });
    return TestReposFractionnes(static_cast<int>(slots.size()), slots.data(), p.ReposFractionneMeth,
                                p.PREMIERREPOS3H, p.DEUXIEMEREPOS9H, p.SommeRepos11h24,
                                p.PremierRepos2h24);
}

// Mark 0 is used for surpluses over a norm, mark 1 for the hours a reduced rest falls short of
// REP_JOUR_11.
void AjouteRecup(TEtatEU& e, std::uint8_t marque, TDateTime debut, TDateTime fin,
                 TDateTime montant) {
    e.Recups.Emplace("R", marque, debut, fin, montant, e.P.MODE_SUISSE, e.P.TYPEREGLEMENTATION);
}

// Both counters go up together but come down differently: NbReduitsSemaine drops by one with a
// code 7 and restarts with a new week under type 1, while NbReduitsDepuisHebdo runs on until
// FinPeriodeReduits.
void CompteReduit(TEtatEU& e) {
    ++e.NbReduitsSemaine;
    ++e.NbReduitsDepuisHebdo;
}

TLigneResultat LigneRepos(const TEtatEU& e, int code, int points, TDateTime fin, TDateTime duree,
                          TDateTime norme, const TRep_J& repos) {
    TLigneResultat l = e.Ligne(code, points, e.DebutJour, fin, duree, norme);
    l.DateDebutRepos = repos.Debut;
    l.DateFinRepos = repos.Fin;
    return l;
}

// Reduced-rest finding (code 7), or the rest held back for the weekly cut.
void ReposReduit(TEtatEU& e, const TRep_J& repos, TDateTime duree, TDateTime fin, bool compte) {
    const TParametresEU& p = e.P;
    // In this mode nothing is written yet: FinPeriodeReduits decides at the end of the period
    // which of the held-back rests become findings.
    if (p.Gestion_RJ_OrdreCroissant) {
        if (compte)
            AjouteReposReduit(ListeReposReduits(), e.Equipe(), e.DebutJour, fin, duree,
                              p.REP_JOUR_11, repos.Debut, repos.Fin);
        return;
    }
    if (e.NbReduitsSemaine < 4) return;
    TRep_J r = repos;
    // Under type 1 the finding carries no rest bounds.
    if (p.TYPEREGLEMENTATION == 1) r = TRep_J();
    e.Ecrit(LigneRepos(e, 7, 0, fin, duree, p.REP_JOUR_11, r));
    // Back from 4 to 3, so a following day without a reduced rest writes nothing, while the next
    // reduced rest reaches 4 again and is reported too.
    --e.NbReduitsSemaine;
}

// Surplus of the rests reaching past the reference end (older rules).
void SurplusAuDelaReference(TEtatEU& e) {
    const TDateTime ref = e.FinReference();
    if (!Avant(ref, e.FinReposJ)) return;
    const TDateTime huit = 8 * kOneHour;
    TDateTime surplus = 0;
    for (const auto& r : e.ReposDuJour) {
        if (Avant(r->Debut, ref) && Avant(ref, r->Fin)) {
            if (AuMoins(ref - r->Debut, huit)) surplus += r->Fin - ref;
        } else if (AuMoins(r->Debut, ref) && AuMoins(r->Fin - r->Debut, huit)) {
            surplus += r->Fin - r->Debut - huit;
        }
    }
    if (surplus > 0) AjouteRecup(e, 0, ref, e.FinReposJ, surplus);
}

// Days starting more than one day after FinPeriode skip the block of checks and compensations and
// reach ReposReduit uncounted.
void ReposType1(TEtatEU& e, const TPartiesRepos& parties) {
    const TParametresEU& p = e.P;
    const TRep_J& l = parties.L;
    const bool seul = !e.Equipe();
    const TDateTime fin = MinDate(e.FinReference(), e.FinReposJ);
    bool compte = false;
    if (!Avant(e.FinPeriode + 1, e.DebutJour)) {
        SurplusAuDelaReference(e);
        TDateTime m = seul ? p.REP_JOUR_MINI_SIMPLE : p.REP_JOUR_MINI_DOUBLE;
        if (p.MODE_SUISSE) {
            // This fixed minimum replaces the parameter for a single driver under OTR.
            if (seul && p.EstOTR()) m = 9 * kOneHour;
            if (Avant(l.Duree, m)) {
                e.Ecrit(LigneRepos(e, 6, CalculNbPoint(6, l.Duree, m),
                                   MaxDateTolerance(e.DebutReposJ, e.FinReference()), l.Duree, m,
                                   l));
                if (seul && p.COMPTE_REPOS_MINI_COMME_REPOS_REDUIT) CompteReduit(e);
            }
        } else if (Avant(l.Duree, m) ||
                   (seul && Avant(l.Duree, p.REP_JOUR_9) && Avant(parties.S, p.REP_JOUR_12))) {
            // A single driver below the minimum gets two rows: code 6 for the longest part and
            // code 5 for the sum of the parts against REP_JOUR_12.
            if (Avant(l.Duree, m))
                e.Ecrit(LigneRepos(e, 6, CalculNbPoint(6, l.Duree, m), fin, l.Duree, m, l));
            if (seul)
                e.Ecrit(LigneRepos(e, 5, CalculNbPoint(5, parties.S, p.REP_JOUR_12), fin, parties.S,
                                   p.REP_JOUR_12, TRep_J()));
        }
        const int semaine = GetWeekNumber(e.DebutJour);
        // The week is that of the day's start; a different week number restarts the count of
        // reduced rests.
        if (semaine != e.SemaineReduits) e.NbReduitsSemaine = 0;
        e.SemaineReduits = semaine;
        // The shortfall is owed as compensation: with limits of 9 h and 11 h, a rest of 9.5 h
        // records 1.5 h.
        if (seul && AuMoins(l.Duree, p.REP_JOUR_9) && Avant(l.Duree, p.REP_JOUR_11))
            AjouteRecup(e, 1, l.Debut, l.Fin, p.REP_JOUR_11 - l.Duree);
        // A short longest part is not counted as reduced when all parts together reach
        // REP_JOUR_12, as with 8 h and 4 h against a limit of 12 h.
        if (seul && Avant(l.Duree, p.REP_JOUR_11) && Avant(parties.S, p.REP_JOUR_12)) {
            CompteReduit(e);
            compte = true;
        }
        if (CompareDateTime(l.Duree, p.REP_JOUR_11) > 0)
            AjouteRecup(e, 0, l.Debut, l.Fin, l.Duree - p.REP_JOUR_11);
    }
    ReposReduit(e, l, l.Duree, fin, compte);
}

// Col2 of a short daily rest: another part of at least PREMIERREPOS3H, in hours.
std::string AutrePartie(const TEtatEU& e, const TPartiesRepos& parties) {
    for (int i = static_cast<int>(parties.Parties.size()) - 1; i >= 1; --i) {
        const TDateTime d = parties.Parties[static_cast<std::size_t>(i)].Duree;
        if (AuMoins(d, e.P.PREMIERREPOS3H)) {
            char texte[32];
            const int n = std::snprintf(texte, sizeof texte, "%.2f", d * 24);
            // Stands in when the number does not fit the buffer, so that a part was found still
            // shows as a non-empty text.
            return n > 0 && n < static_cast<int>(sizeof texte) ? texte : "999.00";
        }
    }
    return "";
}

// Rests of the day around ferry/train activities (second pass). Result: false when the day's
// daily-rest checks end here.
bool ReposFerryTrain(TEtatEU& e, TDateTime& l) {
    const TParametresEU& p = e.P;
    const TPGRepos* coupe = nullptr;
    // There is no break, so the last rest with a non-zero Genre wins; without one the day's own
    // rest bounds are used.
    for (const auto& r : e.ReposDuJour)
        if (r->Genre != 0) coupe = r.get();
    const TDateTime r0 = coupe ? coupe->Debut : e.DebutReposJ;
    const TDateTime fin = MinDate(coupe ? coupe->Fin : e.FinReposJ, e.FinReference());
    TDateTime duree = 0;
    bool morceau = false;
    const int result =
        VerifieReposFerryTrain(e.ReposSecondePasse, duree, morceau, e.Equipe(), r0, e.FinReposJ,
                               e.DebutJour, p.PREMIERREPOS3H, p.DEUXIEMEREPOS9H, p.REP_JOUR_11);
    if (result == 5) {
        // The norm is 9 h when the check reports a piece (`morceau`), else 11 h.
        const TDateTime norme = (morceau ? 9 : 11) * kOneHour;
        TLigneResultat ligne =
            e.Ligne(6, CalculNbPoint(6, duree, norme), e.DebutJour, fin, duree, norme);
        ligne.DateDebutRepos = r0;
        ligne.DateFinRepos = fin;
        e.Ecrit(ligne);
        return false;
    }
    if (result == 4)
        CompteReduit(e);
    else
        l = duree;
    return true;
}

// Settles the reduced rests of the period that ends, then empties the counters and the list so
// that the next period starts from zero.
void FinPeriodeReduits(TEtatEU& e) {
    const TParametresEU& p = e.P;
    const TDateTime fin = MinDate(e.FinReference(), e.FinReposJ);
    if (e.NbReduitsDepuisHebdo > 3) {
        // The week is looked up one day before `fin`, so a rest ending on a Monday is placed in
        // the week before it.
        const TDateTime debut =
            p.USE_DECOUP_ENREG ? e.FinDernierReposHebdo : LundiDeLaSemaine(fin - 1) + TimeOf(fin);
        // The duration and norm columns hold a number of rests and the limit 3, not times. The row
        // is for information, not an infringement.
        TLigneResultat l = e.Ligne(19, 0, debut, fin, e.NbReduitsDepuisHebdo, 3);
        l.NonInfraction = true;
        e.Ecrit(l);
    }
    e.NbReduitsSemaine = e.NbReduitsDepuisHebdo = 0;
    TRepoListReposReduitDansSemaine& liste = ListeReposReduits();
    RetireReposReduitsCourts(liste, 3);
    while (!liste.Empty()) {
        // `r` refers to the entry inside the list, so the row must be written before the entry is
        // deleted. Working from the last entry down leaves the list empty.
        const TRep_Reduit& r = liste.Last();
        TLigneResultat l = e.Ligne(7, 0, r.DHDebut, r.DHFin, r.Duree, r.Norme);
        l.Equipage = r.Equipage;
        l.DateDebutRepos = r.DebutRepos;
        l.DateFinRepos = r.FinRepos;
        e.Ecrit(l);
        liste.Delete(liste.Count() - 1);
    }
}

// Surplus over 9 h of the day's long rests (F: ferry/train service of the day).
void SurplusJour(TEtatEU& e, TDateTime f) {
    TDateTime surplus = 0;
    TDateTime debut = 0;
    for (const auto& r : e.ReposDuJour) {
        const TDateTime d = r->Fin - r->Debut - f;
        if (Avant(r->Debut, e.FinReposJ) && Avant(e.DebutJour, r->Fin) &&
            AuMoins(d, 9 * kOneHour)) {
            surplus += d - 9 * kOneHour;
            debut = r->Debut;
        }
    }
    if (surplus > 0) AjouteRecup(e, 0, debut, e.FinReposJ, surplus);
}

// Daily rest of a day without ferry/train activities: code 6 below the minimum, reduced rests
// counted. Autre: code 6 was given with another part of a split rest.
void ReposCourt(TEtatEU& e, const TPartiesRepos& parties, bool accepte, TDateTime fin, bool& compte,
                bool& autre) {
    const TParametresEU& p = e.P;
    const TRep_J& l = parties.L;
    const bool seul = !e.Equipe();
    const TDateTime m = seul ? p.REP_JOUR_MINI_SIMPLE : p.REP_JOUR_MINI_DOUBLE;
    if (!Avant(l.Duree, m)) {
        // Above the minimum but under REPOSQUOTIDIEN11H, the rest is a reduced one unless the
        // parts pass as a split rest.
        if (seul && Avant(l.Duree, p.REPOSQUOTIDIEN11H) && !accepte) {
            CompteReduit(e);
            compte = true;
        }
        return;
    }
    TLigneResultat ligne = LigneRepos(e, 6, CalculNbPoint(6, l.Duree, m), fin, l.Duree, m, l);
    ligne.Col2 = AutrePartie(e, parties);
    autre = !ligne.Col2.empty();
    bool signale = true;
    if (!autre && p.COMPTE_REPOS_MINI_COMME_REPOS_REDUIT && seul) {
        // Counted before the test below, which must see this day: with three reduced rests already
        // counted it reaches 4, code 6 is held back, and the day is left to ReposReduit unless the
        // split rest was accepted.
        CompteReduit(e);
        compte = true;
        signale = !(p.MODE_REPOS_JOURNALIER_PLUS_DE_4_FOIS_PAR_SEMAINE && e.NbReduitsSemaine > 3);
    }
    if (signale) e.Ecrit(ligne);
}

void ReposType2(TEtatEU& e, const TPartiesRepos& parties) {
    const TParametresEU& p = e.P;
    TRep_J l = parties.L;
    TDateTime f = 0;
    if (e.SecondePasse) {
        // Ferry and train activities are known to this check in the second pass only; in the first
        // one `f` stays 0 and the day is judged as an ordinary one.
        const auto ferry = ActivitesFerryTrainPeriode(&ListeFerryTrain(), e.DebutJour, e.FinReposJ);
        f = DureeActivitesFerryTrain(ferry.get());
    }
    bool continuer = true;
    bool compte = false;
    if (f > 0) {
        l.Duree -= f;
        const int avant = e.NbReduitsDepuisHebdo;
        continuer = ReposFerryTrain(e, l.Duree);
        // ReposFerryTrain does not say whether it counted a reduced rest, so this is read from the
        // change of the counter.
        compte = e.NbReduitsDepuisHebdo != avant;
    }
    if (continuer && !Avant(e.FinPeriode + 1, e.DebutJour)) {
        SurplusJour(e, f);
        const bool accepte = f == 0 && ReposFractionnesAcceptes(e, parties);
        // With method 1 an accepted split rest settles the day: neither code 6 nor a reduced rest
        // follows.
        if (!(p.ReposFractionneMeth == 1 && accepte)) {
            const TDateTime fin =
                MaxDateTolerance(e.DebutReposJ, MinDate(e.FinReference(), e.FinReposJ));
            bool autre = false;
            if (f == 0) ReposCourt(e, parties, accepte, fin, compte, autre);
            // A day with code 6 and another split part, or with an accepted split rest, is not
            // treated as a reduced rest as well.
            if (!autre && !accepte) ReposReduit(e, l, l.Duree, fin, compte);
        }
    }
    // Done even when the ferry/train check ended the day early, otherwise the counts would run on
    // into the next period.
    if (e.Seg.Coupure == 2) FinPeriodeReduits(e);
}

}  // namespace

// A run opens with the first day after a closing rest and stays open over later calls until a rest
// of at least 24 h. The time from its opening to the start of that rest is measured in days: with
// a limit of 6, Monday 06:00 to Sunday 08:00 is 6 days 2 h and is reported. A run that never meets
// such a rest writes nothing here.
void ControleJoursConsecutifs(TEtatEU& E) {
    const TParametresEU& p = E.P;
    const std::string& r = p.REGLEMENTATION;
    const bool vi =
        (p.TYPEREGLEMENTATION == 1 && (r == "OTR1" || r == "AETR") && p.EstPassagers()) ||
        (r == "OTR2" && p.TYPECONDUCTEURINDEP == 1);
    // The weekly rest starts within limit x 24 h of the end of the previous one, however many
    // daily periods lie between.
    const int limite = vi ? p.NB_J_SUITE_MAX_VI : p.NB_J_SUITE_MAX;
    if (!E.JoursConsecutifs) E.DebutJoursConsecutifs = E.DebutJour;
    E.JoursConsecutifs = true;
    if (!AuMoins(E.FinReposJ - E.DebutReposJ, 1)) return;
    const TDateTime ecoule = E.DebutReposJ - E.DebutJoursConsecutifs;
    if (CompareDateTime(ecoule, limite) > 0)
        E.Ecrit(E.Ligne(vi ? 34 : 8, 0, E.DebutJoursConsecutifs, E.DebutReposJ, ecoule, limite));
    E.JoursConsecutifs = false;
}

void ClotureReposReduits(TEtatEU& E) {
    // Their number can only grow until the next weekly rest: what passes three is certain. The
    // held-back list is left empty for the next run.
    if (E.P.TYPEREGLEMENTATION == 2) FinPeriodeReduits(E);
}

void ControleReposJournalier(TEtatEU& E) {
    // A day that the end of the data closes before its reference period is over may still get
    // its rest.
    if (E.Seg.FinDonnees && Avant(E.FinReposJ, E.FinReference())) return;
    const TPartiesRepos parties = Parties(E);
    if (E.P.TYPEREGLEMENTATION == 2)
        ReposType2(E, parties);
    else
        ReposType1(E, parties);
}

}  // namespace karvelon
