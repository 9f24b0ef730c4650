/*
 * Judges a service once its ending rest is known and writes a result row for each limit found
 * exceeded. ClasseRepos has to fill the three slots beforehand, while the service runs;
 * FinDeService then checks daily driving, daily rest and amplitude, and clears the service
 * counters. ChoisitRepos trims the slots in place, and the rest checks that follow read the
 * trimmed values. The counts of reduced rests and extended days outlive the service, since their
 * limits span several services.
 */
#include "engine/swiss2011/uZemSuisse2011FinService.h"

#include <algorithm>
#include <string>

#include "engine/frame/uZemRoutinesCalcul.h"
#include "engine/swiss2011/uZemSuisse2011ConduiteContinue.h"
#include "engine/swiss2011/uZemSuisse2011Resultats.h"

namespace karvelon::suisse2011 {

namespace {

// Fixed here and not read from the settings, so changing the daily-rest norms does not move the
// recovery surplus.
constexpr TDateTime kNeufHeures = 9 * kOneHour;

// End of the reference window of the service: 24 h, or 30 h for a crew.
TDateTime FinFenetre(const TEtatSuisse2011& E) {
    return E.DebutService + DureePeriodeReference(E.Equipage());
}

// The daily rest retained for the service.
struct TReposRetenu {
    TDateTime Duree = 0;
    // The start is not stored; it is derived as Fin - Duree.
    TDateTime Fin = 0;
    bool DUnePartie = false;  // the part of a rest before the window end
    TDateTime X = 0;          // end of the reports
};

void EcritConduiteJournaliere(TEtatSuisse2011& E, TDateTime conduite, TDateTime premier,
                              TDateTime dernier, TDateTime norme) {
    TLigneResultat l = Ligne(2, CalculPoints(2, conduite, E.P.COND_10), premier, dernier, conduite,
                             norme, E.Equipage());
    l.Col2 = std::to_string(E.NbBlocsJour);
    E.AjouteResultat(l);
}

// Longest and second longest rests of the service ending before the ending rest starts; a later
// rest of equal length replaces an earlier one.
void DeuxPlusLongsRepos(const TEtatSuisse2011& E, TDateTime& premier, TDateTime& second) {
    premier = second = 0;
    for (const auto& r : E.ReposService) {
        // Leaves out the ending rest itself. Rests of 1 h, 3 h and 2 h give 3 h and 2 h: the 3 h
        // pushes the 1 h to second place, where the 2 h replaces it.
        if (!Inf(r->Fin, E.DebutReposFin)) continue;
        const TDateTime d = r->Fin - r->Debut;
        if (SupEg(d, premier)) {
            second = premier;
            premier = d;
        } else if (SupEg(d, second)) {
            second = d;
        }
    }
}

// Amplitude norm of the service; -1 when there is none.
TDateTime NormeAmplitude(const TEtatSuisse2011& E) {
    const TParametresSuisse2011& p = E.P;
    const bool groupe02 = p.TYPEACTIVITE == "02";
    if (E.Equipage()) return groupe02 ? p.AMPLI_22 : -1;
    if (!groupe02) return p.AMPLI_12;
    TDateTime a = 0, b = 0;
    DeuxPlusLongsRepos(E, a, b);
    // The widest norm is tried first, so a service that qualifies for both 14 and 13 gets
    // AMPLI_14. COUP1 is met by one rest, COUP2 needs two.
    if (!E.ServiceRegulier && (SupEg(a, p.COUP1_14) || SupEg(b, p.COUP1_14) ||
                               (SupEg(a, p.COUP2_14) && SupEg(b, p.COUP2_14))))
        return p.AMPLI_14;
    if (SupEg(a, p.COUP1_13) || SupEg(b, p.COUP1_13) ||
        (SupEg(a, p.COUP2_13) && SupEg(b, p.COUP2_13)))
        return p.AMPLI_13;
    return p.AMPLI_12;
}

void ControleAmplitude(TEtatSuisse2011& E) {
    const TDateTime amplitude = E.DebutReposFin - E.DebutService;
    const TDateTime norme = NormeAmplitude(E);
    if (Inf(E.DebutService, E.DebutPeriode) || norme == -1 || !Sup(amplitude, norme)) return;
    E.AjouteResultat(Ligne(16, 0, E.DebutService, E.DebutReposFin, amplitude, norme, E.Equipage(),
                           E.P.TYPEACTIVITE != "02"));
}

// Cuts the slots to the window; the longest slot or part becomes the retained rest.
TReposRetenu ChoisitRepos(TEtatSuisse2011& E, TDateTime W) {
    TReposRetenu dr;
    TDateTime meilleurePartie = 0;
    for (int i = 0; i < E.P.NbSlotsRepos; ++i) {
        TRep_J& slot = E.Slots[static_cast<std::size_t>(i)];
        // With the window ending at 06:00, a slot from 22:00 to 08:00 becomes 22:00 to 06:00, 8 h.
        // A slot wholly after the window has a part of 0.
        if (Sup(slot.Fin, W)) {
            const TDateTime p = W - std::min(W, slot.Debut);
            meilleurePartie = std::max(meilleurePartie, p);
            if (SupEg(p, E.P.PREMIERREPOS3H))
                slot = TRep_J(std::min(W, slot.Debut), W, p);
            else
                slot.Duree = 0;
        }
        if (Sup(slot.Duree, dr.Duree)) {
            dr.Duree = slot.Duree;
            dr.Fin = slot.Fin;
        }
    }
    // True only for a part shorter than PREMIERREPOS3H: a longer part was kept as a slot and has
    // already competed above. A 2 h part wins when no slot reaches 2 h.
    if (Sup(meilleurePartie, dr.Duree)) {
        dr.Duree = meilleurePartie;
        dr.Fin = W;
        dr.DUnePartie = true;
    }
    dr.X = std::max(E.DebutReposFin, std::min(E.FinReposFin, W));
    return dr;
}

// Rest beyond 9 h in the service's rests, kept as room for recovery.
void SurplusReposLongs(TEtatSuisse2011& E) {
    TDateTime total = 0, debut = 0;
    for (const auto& r : E.ReposService) {
        if (!Inf(r->Debut, E.FinReposFin) || !Sup(r->Fin, E.DebutService)) continue;
        const TDateTime d = r->Fin - r->Debut;
        if (!SupEg(d, kNeufHeures)) continue;
        // Only the excess is added: rests of 11 h and 10 h give 2 h + 1 h = 3 h, and a rest of
        // exactly 9 h gives nothing.
        total += d - kNeufHeures;
        debut = r->Debut;
    }
    if (Sup(total, 0))
        E.ListeRecup.Emplace("R", 0, debut, E.FinReposFin, total, true, E.P.TYPEREGLEMENTATION);
}

void CompteReposReduit(TEtatSuisse2011& E) {
    ++E.NbReposReduits;
    ++E.NbReposReduitsTotal;
}

void ReposTropCourt(TEtatSuisse2011& E, const TReposRetenu& dr, TDateTime norme, int code) {
    const TRep_J* trouve = nullptr;
    for (int i = 0; i < E.P.NbSlotsRepos && trouve == nullptr; ++i)
        if (CompareDateTime(E.Slots[static_cast<std::size_t>(i)].Duree, dr.Duree) == 0)
            trouve = &E.Slots[static_cast<std::size_t>(i)];
    if (trouve != nullptr || dr.DUnePartie) {
        TLigneResultat l = Ligne(code, CalculPoints(6, dr.Duree, norme), E.DebutService, dr.X,
                                 dr.Duree, norme, E.Equipage());
        l.DateDebutRepos = dr.DUnePartie ? dr.Fin - dr.Duree : trouve->Debut;
        l.DateFinRepos = dr.DUnePartie ? dr.Fin : trouve->Fin;
        E.AjouteResultat(l);
    }
    // Counted before ControleReposReduits runs, so a rest that is too short can itself be the one
    // that passes the limit of three.
    if (E.P.COMPTE_REPOS_MINI_COMME_REPOS_REDUIT && !E.Equipage()) CompteReposReduit(E);
}

// A rest between the norm and REPOSQUOTIDIEN11H is reduced unless it was split into a first
// part of PREMIERREPOS3H and a later part of the norm.
void ReposReduitOuFractionne(TEtatSuisse2011& E, TDateTime norme) {
    bool premiere = false, seconde = false;
    // The norm is tested before premiere is set, so one slot cannot serve as both parts. With 3 h
    // and a norm of 9 h, slots of 9 h 30 and 3 h 15 count as split; slots of 10 h and 2 h count as
    // one reduced rest.
    for (int i = 2; i >= 0; --i) {
        const TDateTime d = E.Slots[static_cast<std::size_t>(i)].Duree;
        if (premiere && SupEg(d, norme)) seconde = true;
        if (!premiere && SupEg(d, E.P.PREMIERREPOS3H)) premiere = true;
    }
    if (!premiere || !seconde) CompteReposReduit(E);
}

TDateTime DebutSemaineService(const TEtatSuisse2011& E, TDateTime Date) {
    return E.P.USE_DECOUP_ENREG ? E.FinDernierReposHebdo : LundiDeLaSemaine(Date);
}

void ControleReposReduits(TEtatSuisse2011& E, int Coupure, const TReposRetenu& dr, TDateTime W) {
    if (E.NbReposReduits > 3) {
        TLigneResultat l =
            Ligne(6, 0, E.DebutService, dr.X, dr.Duree, E.P.REP_JOUR_11, E.Equipage());
        l.DateDebutRepos = dr.Fin - dr.Duree;
        l.DateFinRepos = dr.Fin;
        E.AjouteResultat(l);
        // Back to 3, so the next service reports again only if it adds another reduced rest. Five
        // reduced rests give a row at the fourth and the fifth, while the total still reads 5 at
        // the weekly-rest cut.
        --E.NbReposReduits;
    }
    if (Coupure != 2) return;
    if (E.NbReposReduitsTotal > 3) {
        const TDateTime fin = std::min(E.FinReposFin, W);
        // Steps back one day, so that a rest ending on Monday at 05:00 is charged to the week that
        // ended on Sunday.
        const TDateTime debut = DebutSemaineService(E, fin - 1);
        E.AjouteResultat(Ligne(19, 0, debut, fin, E.NbReposReduitsTotal, 3, E.Equipage(), true));
    }
    E.NbReposReduits = E.NbReposReduitsTotal = 0;
}

void ControleReposJournalier(TEtatSuisse2011& E, int Coupure) {
    const TDateTime W = FinFenetre(E);
    const TReposRetenu dr = ChoisitRepos(E, W);
    if (!Sup(E.DebutService, E.FinPeriode + 1)) {
        SurplusReposLongs(E);
        const bool equipage = E.Equipage();
        const TDateTime norme = equipage ? E.P.REP_JOUR_MINI_DOUBLE : E.P.REP_JOUR_MINI_SIMPLE;
        if (Inf(dr.Duree, norme))
            ReposTropCourt(E, dr, norme, equipage ? 17 : 6);
        else if (Inf(dr.Duree, E.P.REPOSQUOTIDIEN11H) && !equipage)
            ReposReduitOuFractionne(E, norme);
    }
    // Outside the test above, so the weekly-rest cut resets the counters even for a service
    // starting over a day after the period.
    ControleReposReduits(E, Coupure, dr, W);
}

}  // namespace

bool ControleConduiteJournaliere(TEtatSuisse2011& E, TDateTime Conduite, TDateTime Premier,
                                 TDateTime Dernier) {
    const TParametresSuisse2011& p = E.P;
    if (Premier == kNonDefini || Dernier == kNonDefini || !Sup(Conduite, p.COND_9)) return false;
    // Both counts rise before the period test, so extended days outside the period still use up
    // the allowance.
    ++E.NbJoursEtendus;
    const int joursSemaine = IncrementeCompteurReposSemaine(E.Semaines, E.Local(Dernier));
    if (Inf(Premier, E.DebutPeriode) || Sup(Premier, E.FinPeriode)) return false;
    bool ecrit = false;
    // With COND_9 at 9 h and COND_10 at 10 h, a day of 9 h 30 passes as first or second extended
    // day and is reported against 9 h from the third on; 10 h 30 is reported on any day. MODE56H 2
    // runs this for both counts and can write two rows.
    auto verifie = [&](int jours) {
        TDateTime norme = -1;
        if (jours > 2)
            norme = p.COND_9;
        else if (Sup(Conduite, p.COND_10))
            norme = p.COND_10;
        if (norme == -1) return;
        EcritConduiteJournaliere(E, Conduite, Premier, Dernier, norme);
        ecrit = true;
    };
    if (p.MODE56H == 0 || p.MODE56H == 2) verifie(joursSemaine);
    if (p.MODE56H == 1 || p.MODE56H == 2) verifie(E.NbJoursEtendus);
    return ecrit;
}

void ClasseRepos(TEtatSuisse2011& E, TDateTime Debut, TDateTime Fin, TDateTime Duree, int) {
    const TDateTime mini = E.P.REP_MINI_1;
    if (Inf(Duree, mini)) return;
    const TDateTime W = FinFenetre(E);
    // A rest running past the window needs at least REP_MINI_1 inside it. Its full length is still
    // what gets ranked; the cut comes later in ChoisitRepos.
    if (Sup(Fin, W) && Inf(W - std::min(W, Debut), mini)) return;
    auto& s = E.Slots;
    if (!Sup(Duree, s[2].Duree)) return;
    const TRep_J repos(Debut, Fin, Duree);
    // Slots stay sorted from longest to shortest: a rest of 7 h turns 9, 5, 3 into 9, 7, 5. On a
    // tie the earlier rest keeps the higher slot.
    if (!Sup(Duree, s[1].Duree)) {
        s[2] = repos;
    } else if (!Sup(Duree, s[0].Duree)) {
        s[2] = s[1];
        s[1] = repos;
    } else {
        s[2] = s[1];
        s[1] = s[0];
        s[0] = repos;
    }
}

void ControleConduite56H(TEtatSuisse2011& E, int NbBlocs, TDateTime Debut, TDateTime Fin,
                         TDateTime Conduite) {
    if (E.P.TYPEREGLEMENTATION != 2 || !Sup(Conduite, E.P.CONDUITE56H)) return;
    TLigneResultat l = Ligne(33, 0, Debut, Fin, Conduite, E.P.CONDUITE56H, E.Equipage());
    l.Col2 = std::to_string(NbBlocs);
    E.AjouteResultat(l);
}

// InitService must stay last, as the checks read the driving, times and ServiceRegulier that it
// clears.
void FinDeService(TEtatSuisse2011& E, int Coupure) {
    ControleConduiteJournaliere(E, E.ConduiteJour, E.PremierNonRepos, E.DernierNonRepos);
    ControleReposJournalier(E, Coupure);
    ControleAmplitude(E);
    InitService(E);
}

void InitService(TEtatSuisse2011& E) {
    E.ConduiteService = 0;
    E.NbBlocsJour = 0;
    RazTabSommeCoup(E);
    E.NouveauService = false;
    E.ServiceRegulier = false;
    E.ConduiteJour = 0;
    // Unset times make the daily-driving check return at once for a service without any activity.
    E.PremierNonRepos = kNonDefini;
    E.DernierNonRepos = kNonDefini;
}

}  // namespace karvelon::suisse2011
