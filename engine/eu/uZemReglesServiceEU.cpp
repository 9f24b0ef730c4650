/*
 * Checks working time, breaks and service against their limits, with running totals kept in
 * TEtatEU. After each segment ControlePausesTravail or ControlesOTR adds to or reads these totals
 * and closes a stretch of work once a long enough break is reached. ControlesFinJourService
 * handles the closed day: the weekly counters are brought up to date before the long and night
 * services are judged, and the day's service goes into the multi-month total last.
 * CloturePeriodeService checks the total still open after the walk.
 */
#include "engine/eu/uZemReglesServiceEU.h"

#include <algorithm>
#include <vector>

#include "engine/frame/uZemRoutinesCalcul.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// Goes back to the nearest month whose number leaves 1 when divided by NbMois: with 3 months,
// August (8) goes back to July (7), giving 1 July. A length of zero or less returns the day
// itself.
TDateTime DebutPeriodeService(int NbMois, TDateTime Date) {
    TDateTime d = DateOf(Date);
    if (NbMois <= 0) return d;
    int y, m, j;
    DecodeDate(d, y, m, j);
    // A one-month period must skip the search, as a remainder by 1 is always 0 and the loop would
    // not end. For longer periods January always fits, so the search stops within the year.
    if (NbMois > 1)
        while (m % NbMois != 1) {
            if (--m == 0) {
                m = 12;
                --y;
            }
        }
    return EncodeDate(y, m, 1);
}

TDateTime FinPeriodeService(int NbMois, TDateTime Debut) {
    int y, m, j;
    DecodeDate(Debut, y, m, j);
    // Months are counted from year 0 so that the year rolls over by division: November 2023 plus 3
    // gives 24289, which is 2024 with remainder 1, February. The day is cut to the length of that
    // month, so 30 November ends on 29 February.
    const int total = y * 12 + (m - 1) + NbMois;
    const int jour = std::min(j, DaysInMonth(total / 12, total % 12 + 1));
    return EncodeDate(total / 12, total % 12 + 1, jour) + TimeOf(Debut);
}

namespace {

// Reports a working-time finding when its limit is set and its bounds overlap the period.
void SignalePause(TEtatEU& e, int code, TDateTime debut, TDateTime fin, TDateTime duree,
                  TDateTime limite) {
    // A limit of 0 switches the rule off.
    if (limite == 0 || Depasse(debut, e.FinPeriode) || Avant(fin, e.DebutPeriode)) return;
    e.Ecrit(e.Ligne(code, 0, debut, fin, duree, limite));
}

void RemiseNeuf(TEtatEU& e) { e.W9 = e.W9Debut = e.W9Fin = e.B9 = 0; }
void RemiseSix(TEtatEU& e) { e.W6 = e.W6Debut = e.W6Fin = e.B6 = 0; }

// The starts must be set before the totals grow, since a total of 0 is the sign that no service
// has been counted yet. A segment outside service moves the end of the stretch but adds no time.
void CompteTravail(TEtatEU& e, const TSegmentEU& s, bool service) {
    if (e.W6 == 0) e.W6Debut = s.Debut;
    if (e.W9 == 0) e.W9Debut = s.Debut;
    e.W6Fin = e.W9Fin = s.Fin;
    if (!service) return;
    e.W6 += s.Duree;
    e.W9 += s.Duree;
}

void ComptePausesTravail(TEtatEU& e) {
    const TParametresEU& p = e.P;
    const TSegmentEU& s = e.Seg;
    bool travail;
    if (p.TYPECONDUCTEURINDEP == 1) {
        // For this kind of driver driving alone is work, and every other activity that is long
        // enough counts as a break.
        travail = s.Activite == aConduite;
    } else {
        // In the per-day mode the rest that closes the day is not one of its breaks.
        if (p.INF_SS69_JOUR && s.Coupure != 0) return;
        travail = s.Activite == aConduite || s.Activite == aTravail || s.Activite == aDispo;
        if (!travail && !s.EstRepos()) return;
    }
    if (travail) {
        CompteTravail(
            e, s, IsActiviteDansService(s.Activite, e.Equipe(), p.DispoDansS, p.DD_DANS_SERVICE));
    } else if (AuMoins(s.Duree, p.INTER_15)) {
        // A break counts only once work has been counted, so rest before the first work cannot be
        // used against it.
        if (e.W6 > 0) e.B6 += s.Duree;
        if (e.W9 > 0) e.B9 += s.Duree;
    } else if (p.TRANSFORMATIONREPOSTRAVAIL) {
        // A rest too short to be a break is added to the service instead of being left out.
        CompteTravail(e, s, true);
    }
}

// Per day (INF_SS69_JOUR), the breaks taken must reach the limit; otherwise the rule runs when
// the break is reached or the day ends, and only the work counts.
bool Regle9h(TEtatEU& e, bool parJour) {
    const TParametresEU& p = e.P;
    const bool code =
        Depasse(e.W9, p.LIMITE_SERVICE_9H) && (!parJour || Avant(e.B9, p.LIMITE_REPOS_45MN));
    if (code) SignalePause(e, 32, e.W9Debut, e.W9Fin, e.W9, p.LIMITE_SERVICE_9H);
    RemiseNeuf(e);
    return code;
}

void Regle6h(TEtatEU& e, bool code32, bool parJour) {
    const TParametresEU& p = e.P;
    if (Depasse(e.W6, p.LIMITE_SERVICE_6H) && (!parJour || Avant(e.B6, p.LIMITE_REPOS_20MN)) &&
        !code32)
        SignalePause(e, 31, e.W6Debut, e.W6Fin, e.W6, p.LIMITE_SERVICE_6H);
    RemiseSix(e);
}

// Rests of at least `mini` start within LIMITECUMULSERVICEOTR of the day start and of each other.
bool Espaces(const TEtatEU& e, TDateTime mini) {
    std::vector<TRep_J> repos;
    for (const auto& r : e.ReposOTR)
        if (AuMoins(r->Duree, mini)) repos.push_back(*r);
    if (repos.empty()) return false;
    // The list comes longest first, as Atteignent relies on, so it is put in time order on a copy.
    std::stable_sort(repos.begin(), repos.end(),
                     [](const TRep_J& a, const TRep_J& b) { return a.Debut < b.Debut; });
    const TDateTime lim = e.P.LIMITECUMULSERVICEOTR;
    if (Depasse(repos[0].Debut, e.DebutJour + lim)) return false;
    for (std::size_t i = 1; i < repos.size(); ++i)
        if (Depasse(repos[i].Debut, repos[i - 1].Fin + lim)) return false;
    return true;
}

// The n longest rests of the OTR list reach `mini`.
bool Atteignent(const TEtatEU& e, int n, TDateTime mini) {
    if (e.ReposOTR.Count() < n) return false;
    // With the longest first, the n-th reaching `mini` means that those before it do too.
    return AuMoins(e.ReposOTR[n - 1].Duree, mini);
}

// The more service the day holds, the more rest it needs. Within each step the cases are
// alternatives, such as one rest of REPOS2OTR or two of REPOS3OTR. A case holds only if the rests
// are also well spaced, and the spacing test has its own minimum length, so shorter rests may help
// to fill the gaps.
bool JourneeOTR2Valide(const TEtatEU& e) {
    const TParametresEU& p = e.P;
    const TDateTime s = e.OTRServiceJour;
    const TDateTime r1 = p.REPOS1OTR, r2 = p.REPOS2OTR, r3 = p.REPOS3OTR;
    auto cas = [&](int n, TDateTime mini, TDateTime espace) {
        return Atteignent(e, n, mini) && Espaces(e, espace);
    };
    if (!Depasse(s, p.LIMITECUMULSERVICEOTR)) return true;
    if (!Depasse(s, p.SEUIL1OTR)) return cas(1, r3, 20 * kOneMinute);
    if (!Depasse(s, p.SEUIL2OTR)) return cas(1, r2, 30 * kOneMinute) || cas(2, r3, 20 * kOneMinute);
    return cas(1, r1, kOneHour) || cas(2, r2, 30 * kOneMinute) || cas(3, r3, 20 * kOneMinute);
}

// Starts from the general limit and raises it where the crew or the breaks allow.
void Amplitude(TEtatEU& e) {
    const TParametresEU& p = e.P;
    TDateTime a = p.AMPLI_12;
    if (e.Equipe()) {
        if (!p.EstPassagers()) return;
        a = p.AMPLI_22;
    } else if (!Depasse(e.ServiceJour, p.SERVICE_AMPLI_14) && p.EstPassagers()) {
        const TDateTime b1 = e.ReposNonCoupe.Places[0].Duree;
        const TDateTime b2 = e.ReposNonCoupe.Places[1].Duree;
        // Either one break reaches c1 or both reach c2: with 3 h and 2 h, two breaks of 2 h pass,
        // but 2 h 30 and 1 h do not.
        auto atteint = [&](TDateTime c1, TDateTime c2) {
            return AuMoins(b1, c1) || AuMoins(b2, c1) || (AuMoins(b1, c2) && AuMoins(b2, c2));
        };
        // The widest limit is tried first and is closed to regular-line days, which can still get
        // AMPLI_13.
        if (!e.Regulier && atteint(p.COUP1_14, p.COUP2_14))
            a = p.AMPLI_14;
        else if (atteint(p.COUP1_13, p.COUP2_13))
            a = p.AMPLI_13;
    }
    const TDateTime amplitude = e.DebutReposJ - e.DebutJour;
    if (a == 0 || Avant(e.DebutJour, e.DebutPeriode) || !Depasse(amplitude, a)) return;
    TLigneResultat l = e.Ligne(16, 0, e.DebutJour, e.DebutReposJ, amplitude, a);
    l.NonInfraction = !p.EstPassagers();
    e.Ecrit(l);
}

// Must run before ServiceLong and ServiceNuit, which would otherwise add to the counts of the
// previous week.
void SemaineService(TEtatEU& e) {
    const int semaine = GetWeekNumber(e.DebutJour);
    if (semaine != e.SemaineService) e.NbServicesLongs = e.NbNuits = 0;
    e.SemaineService = semaine;
}

void ServiceLong(TEtatEU& e) {
    const TParametresEU& p = e.P;
    // Days before the period are counted too, though not reported, so a week cut by the period
    // start keeps its full count.
    if (Depasse(e.ServiceJour, p.SERVICE_12h30)) ++e.NbServicesLongs;
    if ((Depasse(e.ServiceJour, p.SERVICE_12H_PAR_SEMAINE) ||
         e.NbServicesLongs > p.MAX_NB_SERVSUP10HEBDO) &&
        !Avant(e.DebutJour, e.DebutPeriode))
        e.Ecrit(e.Ligne(20, 0, e.DebutJour, e.DebutReposJ, e.ServiceJour, p.SERVICE_12h30));
}

void ServiceNuit(TEtatEU& e) {
    const TParametresEU& p = e.P;
    if (p.TYPEREGLEMENTATION != 2 || !e.ConducteurDeNuit ||
        !Depasse(e.ServiceJour, p.INF_SERVICENUIT_SEUIL))
        return;
    if (p.INF_SERVICENUIT_TOL_NB != 0) {
        ++e.NbNuits;
        // The first INF_SERVICENUIT_TOL_NB nights of a week pass up to the second threshold: with
        // 2 allowed, the third is reported even below it.
        if (!Depasse(e.ServiceJour, p.INF_SERVICENUIT_TOL_SEUIL2) &&
            e.NbNuits <= p.INF_SERVICENUIT_TOL_NB)
            return;
    }
    TLigneResultat l =
        e.Ligne(28, 0, e.DebutJour, e.DebutReposJ, e.ServiceJour, p.INF_SERVICENUIT_SEUIL);
    l.Equipage = false;
    e.Ecrit(l);
}

// Code 25 when the period holding `jour` is over; the next period starts.
void ClotPeriodeSi(TEtatEU& e, bool fin) {
    const TParametresEU& p = e.P;
    if (!fin) return;
    if (Depasse(e.TotalPeriodeService, p.SERVICEPERIODEDUREEMAXI))
        e.Ecrit(e.Ligne(25, 0, e.DebutPeriodeService, e.FinPeriodeService, e.TotalPeriodeService,
                        p.SERVICEPERIODEDUREEMAXI));
    // The next period starts where this one ends, so the finding has to be written before the
    // bounds move.
    e.DebutPeriodeService = DateOf(e.FinPeriodeService);
    e.FinPeriodeService = FinPeriodeService(p.SERVICEGESTIONPERIODE, e.DebutPeriodeService);
    e.TotalPeriodeService = 0;
}

void PeriodeService(TEtatEU& e) {
    const TParametresEU& p = e.P;
    if (p.DOUZE_SEMAINES != 0 || p.SERVICEGESTIONPERIODE <= 0) return;
    // Closed before the day is added: a day starting on the end date already belongs to the next
    // period.
    ClotPeriodeSi(e, !Avant(DateOf(e.DebutJour), e.FinPeriodeService));
    e.TotalPeriodeService += e.ServiceJour;
}

}  // namespace

void ControlePausesTravail(TEtatEU& E) {
    const TParametresEU& p = E.P;
    const bool clot = E.Seg.Coupure != 0;
    ComptePausesTravail(E);
    if (p.INF_SS69_JOUR) {
        // Per day, nothing is judged before the cut. Regle9h runs first because its result decides
        // whether code 31 may be written.
        if (clot) Regle6h(E, Regle9h(E, true), true);
        return;
    }
    bool code32 = false;
    // The two stretches close separately: a break total that reaches only the 20-minute limit
    // restarts the 6 h count and leaves the 9 h count running.
    if (AuMoins(E.B9, p.LIMITE_REPOS_45MN) || clot) code32 = Regle9h(E, false);
    if (Avant(E.B6, p.LIMITE_REPOS_20MN) && !clot) return;
    Regle6h(E, code32, false);
}

void OuvertureJourOTR(TEtatEU& E) { E.OTRCode = 0; }

// Clears the code, the service and the rests even when nothing is written, so each call starts a
// new stretch.
void SignaleCodeOTR(TEtatEU& E) {
    const TParametresEU& p = E.P;
    if ((E.OTRCode == 31 || E.OTRCode == 32) && p.TYPECONDUCTEURINDEP != 1)
        E.Ecrit(E.Ligne(E.OTRCode, 0, E.OTRDebut, E.OTRFin, E.OTRService, p.LIMITECUMULSERVICEOTR));
    E.OTRCode = 0;
    E.OTRService = 0;
    E.ReposNonCoupe.Vide();
}

void ControlesOTR(TEtatEU& E) {
    const TParametresEU& p = E.P;
    if (p.REGLEMENTATION == "OTR1") {
        const TDateTime t = E.OTRService;
        const TDateTime r = E.ReposNonCoupe.Places[0].Duree;
        const int c = CompareDateTime(t, p.LIMITECUMULSERVICEOTR);
        if (c < 0) {
            // Under the limit, the shorter rest REPOS2OTR is enough to start a new stretch.
            if (AuMoins(r, p.REPOS2OTR)) SignaleCodeOTR(E);
        } else if (c > 0) {
            // The code is only noted at this point; it is written when a rest of REPOS1OTR comes
            // or at the next call of SignaleCodeOTR, with the service reached by then.
            E.OTRCode = 31;
            if (AuMoins(r, p.REPOS1OTR)) SignaleCodeOTR(E);
        } else if (AuMoins(r, p.REPOS1OTR)) {
            SignaleCodeOTR(E);
        } else if (r != 0) {
            E.OTRCode = 31;
        }
    } else if (p.REGLEMENTATION == "OTR2") {
        const TSegmentEU& s = E.Seg;
        // The day is judged as a whole, so segments other than a cut of at least one hour are
        // passed over.
        if (!s.EstRepos() || s.Coupure == 0 || Avant(s.Duree, kOneHour)) return;
        if (!JourneeOTR2Valide(E)) E.OTRCode = 32;
        SignaleCodeOTR(E);
    }
}

void ControlesFinJourService(TEtatEU& E) {
    SemaineService(E);
    Amplitude(E);
    ServiceLong(E);
    ServiceNuit(E);
    PeriodeService(E);
}

void CloturePeriodeService(TEtatEU& E) {
    const TParametresEU& p = E.P;
    if (p.DOUZE_SEMAINES != 0 || p.SERVICEGESTIONPERIODE <= 0) return;
    // Same test as at a period change, but the bounds and the total stay as they are.
    if (Depasse(E.TotalPeriodeService, p.SERVICEPERIODEDUREEMAXI))
        E.Ecrit(E.Ligne(25, 0, E.DebutPeriodeService, E.FinPeriodeService, E.TotalPeriodeService,
                        p.SERVICEPERIODEDUREEMAXI));
}

}  // namespace karvelon
