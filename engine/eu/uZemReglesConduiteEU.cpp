/*
 * Checks driving times against the limits in the parameters and writes each finding as a result
 * line. All functions share the TEtatEU state. After a segment, the collected breaks are matched
 * to a case number, and that case decides whether the continuous-driving stretch is reported,
 * reset or left running. Daily driving is judged at a day end and feeds a per-week counter, while
 * weekly driving is judged through a callback from the week checks. Sunday driving stays pending
 * across segments, so it needs a closing call after the last one.
 */
#include "engine/eu/uZemReglesConduiteEU.h"

#include <algorithm>
#include <cmath>

#include "engine/eu/uZemCodesEU.h"
#include "engine/frame/uZemRoutinesCalcul.h"

namespace karvelon {

namespace {

// The night spans midnight, so either test is enough, and both bounds count as night. With bounds
// of 22:00 and 06:00, starts at 23:00 and at 05:00 both qualify.
bool DebutDeNuit(const TParametresEU& p, TDateTime debut) {
    const TDateTime t = TimeOf(debut);
    return t >= p.NUIT_DEBUT || t <= p.NUIT_FIN;
}

// The passenger limit applies only if the stretch began at night and its night driving alone
// exceeds that limit. Otherwise COND_CC holds, even for passenger transport.
TDateTime LimiteConduiteContinue(const TEtatEU& e) {
    const TParametresEU& p = e.P;
    if (p.EstPassagers() && !p.MODE_SUISSE && DebutDeNuit(p, e.CCDebut) &&
        Depasse(e.CCNuit, p.CC_VOYAGEUR))
        return p.CC_VOYAGEUR;
    return p.COND_CC;
}

void Ligne39(TEtatEU& e, TDateTime norme, TDateTime duree) {
    TLigneResultat l = e.Ligne(39, 0, e.CCDebut, e.CCFin, duree, norme);
    l.Col2 = std::to_string(e.CCNbSeg);
    e.Ecrit(l);
}

// Break pattern of a stretch found too long (code 39).
void ControleMotifPauses(TEtatEU& e, int cas, TDateTime b1, TDateTime b2) {
    const TParametresEU& p = e.P;
    if (p.TYPEREGLEMENTATION != 2) return;
    TDateTime limite = 270 * kOneMinute;
    if (p.TolGrav2 != 0) {
        TDateTime t3 = 0;
        AppliqueToleranceGravite(limite, t3, 0, 270 * kOneMinute, p.TolGrav2, 0, 1);
    }
    if (CompareDateTime(e.CCTotal, limite) < 0) return;
    // The break tests below use <=, so a break equal to the parameter still fails. The norm shown
    // is therefore one minute more: with a parameter of 44 minutes, a 44-minute break is reported
    // against 45.
    auto t = [](TDateTime x) { return x + kOneMinute; };
    switch (cas) {
        case 4:
            if (b2 > 0)
                Ligne39(e, t(p.Pause24), b2);
            else if (CompareDateTime(b1, p.Pause39) <= 0)
                Ligne39(e, t(p.Pause39), b1);
            break;
        case 5:
            if (CompareDateTime(b2, p.Pause24) <= 0) Ligne39(e, t(p.Pause24), b2);
            break;
        case 7:
            if (b2 == 0) Ligne39(e, t(p.Pause39), b1);
            break;
        default:
            break;
    }
}

// Clears the totals and the break table together, since a break left behind would count again for
// the next stretch. CCDebut and CCFin are not touched here.
void RemiseAZeroConduite(TEtatEU& e) {
    e.PauseCollectee = 0;
    e.CCTotal = 0;
    e.CCNbSeg = 0;
    e.CCNuit = 0;
    e.TablePauses.Vide();
}

}  // namespace

void AjoutePartNuit(TEtatEU& E) {
    const TParametresEU& p = E.P;
    const TDateTime debutStretch = TimeOf(E.CCDebut);
    // A stretch that began by day collects no night time, however late it runs.
    if (debutStretch > p.NUIT_FIN && debutStretch < p.NUIT_DEBUT) return;
    const TDateTime s = TimeOf(E.Seg.Debut);
    const TDateTime f = TimeOf(E.Seg.Fin);
    if (s < p.NUIT_FIN || s >= p.NUIT_DEBUT) {
        E.CCNuit += E.Seg.Duree;
        // The whole segment was added, so the part after the night's end is taken off again. With
        // a night ending at 06:00, a segment from 04:00 to 07:00 adds 3 h, loses 1 h and leaves 2
        // h.
        if (f >= p.NUIT_FIN && f <= p.NUIT_DEBUT) E.CCNuit -= f - p.NUIT_FIN;
    }
}

void GereConduiteContinue(TEtatEU& E, int Cas, TDateTime B1, TDateTime B2) {
    // Read before any reset, because the limit depends on the stretch's night total.
    const TDateTime limite = LimiteConduiteContinue(E);
    bool remise = Cas == 1 || (Cas >= 4 && Cas <= 7);
    // Cases 2 and 3 end the stretch only while it is under the limit. Cases 1 and 4 to 7 end it
    // whatever its length, inside or outside the period.
    if ((Cas == 2 || Cas == 3) && CompareDateTime(E.CCTotal, limite) < 0) remise = true;
    if (CompareDateTime(E.CCDebut, E.FinPeriode) <= 0 && AuMoins(E.CCFin, E.DebutPeriode) &&
        Depasse(E.CCTotal, limite)) {
        TLigneResultat l =
            E.Ligne(1, CalculNbPoint(1, E.CCTotal, limite), E.CCDebut, E.CCFin, E.CCTotal, limite);
        l.Col2 = std::to_string(E.CCNbSeg);
        E.Ecrit(l);
        // Must run before the reset, as it reads the stretch's total and segment count.
        if (E.P.CContinueMethodID == 1) ControleMotifPauses(E, Cas, B1, B2);
        remise = true;
    }
    if (remise) RemiseAZeroConduite(E);
}

void EvalueConduiteContinue(TEtatEU& E) {
    const TParametresEU& p = E.P;
    const TTablePauses& t = E.TablePauses;
    TDateTime b1 = 0;
    TDateTime b2 = 0;
    if (p.REGLEMENTATION != "OTR2") {
        if (AuMoins(E.PauseCollectee, p.INTER_45)) {
            if (p.CContinueMethodID == 1) {
                b1 = t.PlusLongueAvant(E.Seg.Coupure != 0 ? E.Seg.Debut : E.Seg.Fin);
                b2 = t.PlusLongueSous(b1);
            }
            if (p.TYPEREGLEMENTATION == 2) {
                // Without one break of INTER_45, two breaks count only in order: first at least
                // INTER_15, then a later one of at least the remainder. With 45 and 15 minutes, 15
                // then 30 ends the stretch, but 30 then 15 does not: the 30 is taken as the first
                // part and no 30 follows it.
                if (CompareDateTime(t.PlusLongue(), p.INTER_45) < 0) {
                    const int o1 = t.PremierOrdreAuMoins(p.INTER_15, 0);
                    const int o2 = t.PremierOrdreAuMoins(p.INTER_45 - p.INTER_15, o1);
                    if (o1 != 0 && o2 != 0 && o2 > o1) {
                        b1 = t.DureeOrdre(o1);
                        b2 = t.DureeOrdre(o2);
                        GereConduiteContinue(E, 5, b1, b2);
                    }
                } else {
                    GereConduiteContinue(E, 4, b1, b2);
                }
            } else {
                // For the other regulation types the collected total is enough, however the breaks
                // were split.
                GereConduiteContinue(E, 6, b1, b2);
            }
        }
    } else if (AuMoins(t.PlusLongue(), p.INTER_45)) {
        GereConduiteContinue(E, 1, b1, b2);
    } else if (AuMoins(t.PlusLongue(), 30 * kOneMinute)) {
        GereConduiteContinue(E, 2, b1, b2);
    } else {
        const int o1 = t.PremierOrdreAuMoins(20 * kOneMinute, 0);
        if (o1 != 0 && t.PremierOrdreAuMoins(20 * kOneMinute, o1) != 0)
            GereConduiteContinue(E, 3, b1, b2);
    }
    // A cut closes the stretch even without sufficient breaks. If a case above has already reset
    // it, the total is zero and nothing is reported twice.
    if (E.Seg.Coupure != 0) GereConduiteContinue(E, 7, b1, b2);
}

void ControleConduiteJournaliere(TEtatEU& E, TDateTime DebutRepos, TDateTime FinRepos) {
    const TParametresEU& p = E.P;
    const TDateTime d = E.ConduiteJour;
    if (E.DebutActivite < 0 || E.FinActivite < 0 || !Depasse(d, p.COND_9)) return;
    // Counted before the period test, so long days before the period still use up the week's
    // allowance.
    const int n = IncrementeCompteurReposSemaine(E.Semaines, E.Local(E.FinActivite));
    if (!E.DansPeriode(E.DebutActivite)) return;
    const TDateTime fin = MaxDateTolerance(DebutRepos, MinDate(FinRepos, E.FinReference()));
    TLigneResultat l;
    if (p.REGLEMENTATION == "OTR2") {
        // OTR2 tests the ConduiteJour count but reports ConduiteJourTotale.
        l = E.Ligne(2, CalculNbPoint(2, d, p.COND_9), 0, 0, E.ConduiteJourTotale, p.COND_9);
    } else if (n <= 2) {
        // The first two long days of a week may run up to COND_10. With limits of 9 h and 10 h, a
        // day of 9 h 30 passes twice; the third is reported against 9 h, as code 3 outside Swiss
        // mode.
        if (!Depasse(d, p.COND_10)) return;
        l = E.Ligne(2, CalculNbPoint(2, d, p.COND_10), 0, 0, d, p.COND_10);
    } else if (p.MODE_SUISSE) {
        l = E.Ligne(2, CalculNbPoint(2, d, p.COND_10), 0, 0, d, p.COND_9);
    } else {
        l = E.Ligne(3, CalculNbPoint(2, d, p.COND_9), 0, 0, d, p.COND_9);
    }
    l.DHDebut = E.DebutActivite;
    l.DHFin = E.FinActivite;
    l.Col2 = std::to_string(E.NbConduite);
    l.DateDebutRepos = DebutRepos;
    l.DateFinRepos = fin;
    E.Ecrit(l);
    E.Pauses.Clear();
}

void ControleConduiteHebdo(TEtatEU& E, int NbConduite, TDateTime Debut, TDateTime Fin,
                           TDateTime Conduite) {
    const TParametresEU& p = E.P;
    const std::string& r = p.REGLEMENTATION;
    if (p.TYPEREGLEMENTATION != 2 && r != "AETR" && r != "OTR1" && r != "OTR2") return;
    TDateTime limite = p.CONDUITE56H;
    // Type 1 regulations can replace the 56 h parameter; a type 2 regulation always keeps it.
    if (p.TYPEREGLEMENTATION == 1) {
        if (r == "OTR2")
            limite = 45 * kOneHour;
        else if (r == "OTR1" && p.TYPECONDUCTEURINDEP == 1 && p.EstPassagers())
            limite = 65 * kOneHour;
        else if (r == "AETR" && p.EstPassagers())
            limite = 65 * kOneHour;
    }
    if (!Depasse(Conduite, limite)) return;
    TLigneResultat l = E.Ligne(33, 0, Debut, Fin, Conduite, limite);
    l.Col2 = std::to_string(NbConduite);
    E.Ecrit(l);
}

void ControlesSemaines(TEtatEU& E) {
    const TParametresEU& p = E.P;
    TOnAjouteResultat ecrit = [&E](const TLigneResultat& l) { E.Ecrit(l); };
    TParamControlesHebdo h;
    h.Equipage = E.Equipe();
    h.DispoDansS = p.DispoDansS;
    h.ViderApres = true;
    h.Seuil = p.SERVICE_48h;
    h.NbSemaines = p.DOUZE_SEMAINES;
    h.CompteJours = p.MODE_SUISSE;
    h.TypeConducteurIndep = p.TYPECONDUCTEURINDEP;
    h.TypeConducteurOTR2 = p.TYPECONDUCTEUROTR2;
    h.TypeControle = p.TYPECONTROLE;
    h.Reglementation = p.REGLEMENTATION;
    h.NormeHebdo = p.SERVICE_52h;
    h.Mode = 0;
    // The weekly driving limit depends on the regulation, so it is chosen in ControleConduiteHebdo
    // rather than passed as a norm. The lambda holds E by reference.
    h.ControleConduite = [&E](int nb, TDateTime debut, TDateTime fin, TDateTime conduite) {
        ControleConduiteHebdo(E, nb, debut, fin, conduite);
    };
    h.Points = CalculNbPoint;
    h.AjouteResultat = ecrit;
    h.NormeCond = p.COND_9;
    h.ValeurCond = E.ConduiteJour;
    h.FinPeriode = E.FinPeriode;
    h.DebutPeriode = E.DebutPeriode;
    h.DepassementFinal = true;  // what can only grow is final once over its maximum
    ControlesHebdo(&E.Semaines, h);

    TParamControlesQuatorzaine q;
    q.Equipage = E.Equipe();
    q.Mode = 0;
    q.DebutPeriode = E.DebutPeriode;
    q.FinPeriode = E.FinPeriode;
    q.NormeConduite = p.COND_90;
    q.NormeService = p.SERVICE_50h;
    q.AjouteResultat = ecrit;
    q.Points = CalculNbPoint;
    q.TypeReglementation = p.TYPEREGLEMENTATION;
    q.Reglementation = p.REGLEMENTATION;
    q.DepassementFinal = true;
    ControlesQuatorzaine(&E.Semaines, q);
}

void ControleConduiteDimanche(TEtatEU& E) {
    const TSegmentEU& s = E.Seg;
    const TDateTime samedi = JourSemaineAvant(DateOf(s.Fin), 6);
    const TDateTime dimanche = JourSemaineApres(DateOf(s.Debut), 7);
    const TDateTime w1 = samedi + 22 * kOneHour;
    const TDateTime w2 = dimanche + 22 * kOneHour;
    // The Saturday and Sunday found must be consecutive days. For a Wednesday segment they lie
    // eight days apart, so the window test fails.
    const bool fenetre =
        DateOf(w1 + 1) == DateOf(w2) && CompareDateTime(s.Debut, w2) < 0 && AuMoins(s.Fin, w1);
    if (fenetre) {
        // Other activities inside the window leave the finding open, so driving before and after a
        // break becomes one line.
        if (s.Activite != aConduite) return;
        if (!E.DimancheOuvert) {
            E.DimancheOuvert = true;
            E.DimancheDebut = std::max(w1, s.Debut);
        }
        E.DimancheFin = std::min(w2, s.Fin);
        return;
    }
    // The first segment outside the window, of whatever activity, reports the pending finding.
    ClotureConduiteDimanche(E);
}

void ClotureConduiteDimanche(TEtatEU& E) {
    if (!E.DimancheOuvert) return;
    E.DimancheOuvert = false;
    E.Ecrit(E.Ligne(12, 0, E.DimancheDebut, E.DimancheFin, -1, -1));
}

void ControleVitesse(TEtatEU& E) {
    const TSegmentEU& s = E.Seg;
    if (s.Activite != aConduite || s.Duree <= 0) return;
    // Duree is in days, hence the factor 24: 45 km in half an hour gives 90. Rounding comes before
    // the comparison, so 90.4 does not exceed a maximum of 90.
    const auto vitesse = DelphiRound(s.Km / (s.Duree * 24));
    if (vitesse <= E.P.VITESSE_MAXIMUM) return;
    // The reported speed is capped at 130, but the comparison above uses the uncapped value.
    TLigneResultat l =
        E.Ligne(50, 0, s.Debut, s.Fin, static_cast<double>(std::min<std::int64_t>(vitesse, 130)),
                E.P.VITESSE_MAXIMUM);
    l.NonInfraction = true;
    E.Ecrit(l);
}

}  // namespace karvelon
