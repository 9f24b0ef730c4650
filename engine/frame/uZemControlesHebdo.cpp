/*
 * Compares weekly totals with their norms and hands each excess to the caller as a result row
 * through a callback. ControlesHebdo first turns the mode, Genre and regulation into switches,
 * applies the per-week checks to the list, then runs the N-week average on the shared
 * Service26SemainesHebdo instance. ControlesQuatorzaine works on a sliding pair of neighbouring
 * weeks instead. Neither changes the week list, and durations are fractions of a day, so hour
 * norms are multiplied by kOneHour.
 */
#include "engine/frame/uZemControlesHebdo.h"

#include "engine/frame/uZemService26Semaines.h"

namespace karvelon {

// OTR1 looks at Compteur and OTR2 at TypeConducteurOTR2, each ignoring the other's argument. With
// OTR1, Compteur 3 and TypeControle 0 the result is 53 + 10 = 63 h.
TDateTime NormeServiceHebdoOTR(const std::string& Reglementation, int Compteur, int TypeControle,
                               int TypeConducteurOTR2, TDateTime Norme) {
    if (Reglementation == "OTR1")
        return ((Compteur < 3 ? 46 : 53) + (TypeControle == 0 ? 10 : 0)) * kOneHour;
    if (Reglementation == "OTR2")
        return ((TypeConducteurOTR2 != 0 ? 48 : 53) + (TypeControle == 0 ? 6 : 0)) * kOneHour;
    return Norme;
}

TLigneResultat Ligne(int Code, int Points, TDateTime DHDebut, TDateTime DHFin, TDateTime Duree,
                     TDateTime Norme, bool Equipage, bool NonInfraction) {
    TLigneResultat l;
    l.Code = Code;
    l.Points = Points;
    l.DHDebut = DHDebut;
    l.DHFin = DHFin;
    l.Duree = Duree;
    l.Norme = Norme;
    l.Equipage = Equipage;
    l.NonInfraction = NonInfraction;
    return l;
}

namespace {

// Without a writer the row is dropped and the checks carry on.
void Ecrit(const TOnAjouteResultat& ecrit, const TLigneResultat& ligne) {
    if (ecrit) ecrit(ligne);
}

int Points(const TOnCalculPoints& points, int genre, TDateTime valeur, TDateTime norme) {
    return points ? points(genre, valeur, norme) : 0;
}

// A week or fortnight ending on the period's last day (23:59:59.999 against the period's
// 23:59:59) lies within it.
bool FinAvantFinPeriode(TDateTime fin, TDateTime finPeriode) {
    return CompareDateTime(fin, finPeriode) <= 0 || DateOf(fin) <= DateOf(finPeriode);
}

// The start is compared to the exact moment, the end by calendar day.
bool DansPeriode(TDateTime date, TDateTime debut, TDateTime fin) {
    return CompareDateTime(date, debut) >= 0 && FinAvantFinPeriode(date, fin);
}

bool EstOTR(const std::string& reglementation) {
    return reglementation == "OTR1" || reglementation == "OTR2";
}

struct TSwitchesHebdo {
    bool Service = true;   // weekly service
    bool Conduite = true;  // weekly driving
    bool Jours = true;     // extended driving days
    bool HorsPeriode = false;
    TDateTime Norme = 0;
};

TSwitchesHebdo Switches(const TParamControlesHebdo& p) {
    TSwitchesHebdo s;
    s.Norme = p.Mode == 2 ? p.NormeMode2 : p.NormeHebdo;
    // Mode 2 is left out on purpose of this test, so its service check stays on for such drivers.
    if ((p.Mode == 0 || p.Mode == 1) && p.TypeConducteurIndep == 1 && EstOTR(p.Reglementation))
        s.Service = false;
    if (p.Mode == 0) {
        s.HorsPeriode = true;
        // CompteJours counts in mode 0 only; modes 1 and 2 keep the day check on for Genre 0 and
        // 2, and for other values are left with the service check alone.
        s.Jours = p.CompteJours;
    } else if ((p.Mode == 1 || p.Mode == 2) && p.Genre != 0 && p.Genre != 2) {
        s.Conduite = false;
        s.Jours = false;
    }
    return s;
}

void ControleServiceSemaine(const TSemaine& w, const TParamControlesHebdo& p, TSwitchesHebdo& s) {
    // The mode 1 norm depends on the week's Compteur, so it is worked out again for each week; the
    // other modes keep the one set by Switches.
    if (p.Mode == 1)
        s.Norme = NormeServiceHebdoOTR(p.Reglementation, w.Compteur, p.TypeControle,
                                       p.TypeConducteurOTR2, p.NormeHebdo);
    // Service is expected to include Dispo already: 60 h with 5 h of Dispo is checked as 55 h when
    // DispoDansS is false.
    const TDateTime valeur = p.DispoDansS ? w.Service : w.Service - w.Dispo;
    // Only the week's end is tested, so a week begun before the period counts if it ends inside
    // it. DepassementFinal lifts the upper limit but keeps the lower one.
    const bool dansPeriode = p.DepassementFinal ? CompareDateTime(w.Fin, p.DebutPeriode) >= 0
                                                : DansPeriode(w.Fin, p.DebutPeriode, p.FinPeriode);
    if (CompareDateTime(valeur, s.Norme) <= 0 || !dansPeriode) return;
    TLigneResultat ligne = Ligne(21, 0, w.Debut, w.Fin, valeur, s.Norme, p.Equipage);
    ligne.HorsPeriode = s.HorsPeriode;
    Ecrit(p.AjouteResultat, ligne);
}

// Duree and Norme carry day counts here, not times: a third day gives 3 against 2. The points come
// from ValeurCond and NormeCond, which are the same for every week.
void ControleJoursEtendus(const TSemaine& w, const TParamControlesHebdo& p) {
    if (w.CompteurRepos <= 2) return;
    const int points = Points(p.Points, 3, p.ValeurCond, p.NormeCond);
    TLigneResultat ligne = Ligne(3, points, w.Debut, w.Fin, w.CompteurRepos, 2, p.Equipage);
    ligne.Col2 = "0";
    Ecrit(p.AjouteResultat, ligne);
}

void ControleMoyenneNSemaines(const TParamControlesHebdo& p) {
    TZemInfractionService26Semaines& instance = Service26SemainesHebdo();
    instance.Calcule26Semaines(p.NbSemaines, p.Seuil, p.FinPeriode);
    for (const auto& r : instance.Resultats())
        Ecrit(p.AjouteResultat, Ligne(23, 0, r->Debut, r->Fin, r->Moyenne, p.Seuil, p.Equipage));
    // Emptying has to wait until the loop has read the results.
    if (p.ViderApres) instance.Vider();
}

}  // namespace

void ControlesHebdo(TListeSemaine* Semaines, const TParamControlesHebdo& P) {
    if (Semaines == nullptr) return;
    TSwitchesHebdo s = Switches(P);
    for (const auto& w : *Semaines) {
        if (s.Service) ControleServiceSemaine(*w, P, s);
        // No norm or period is tested here; the callback receives every week and decides.
        if (s.Conduite && P.ControleConduite)
            P.ControleConduite(w->NbConduite, w->Debut, w->Fin, w->Conduite);
        if (s.Jours) ControleJoursEtendus(*w, P);
    }
    if (P.NbSemaines > 0) ControleMoyenneNSemaines(P);
}

namespace {

// When this is false only the driving row is left out; the service average is still checked.
bool ControleConduiteQuatorzaine(const TParamControlesQuatorzaine& p) {
    if (p.Mode == 1 || p.Mode == 2) return true;
    return p.Mode == 0 &&
           (p.TypeReglementation == 2 || (p.TypeReglementation == 1 && p.Reglementation != "OTR2"));
}

// For a week alone, wj is wi itself: it still supplies the end date, while avecSuivante keeps its
// totals from being added twice.
void ControleQuatorzaine(const TSemaine& wi, const TSemaine& wj, bool avecSuivante, bool conduite,
                         const TParamControlesQuatorzaine& p) {
    if (!p.DepassementFinal && !FinAvantFinPeriode(wj.Fin, p.FinPeriode)) return;
    auto somme = [&](auto champ) { return champ(wi) + (avecSuivante ? champ(wj) : 0); };
    // Service is rebuilt from its three parts instead of read from the Service field, so Dispo is
    // always included.
    const TDateTime service =
        somme([](const TSemaine& w) { return w.Conduite + w.Travail + w.Dispo; });
    const TDateTime conduiteTotale = somme([](const TSemaine& w) { return w.Conduite; });
    const int periodes = somme([](const TSemaine& w) { return w.NbConduite; });

    if (conduite && CompareDateTime(conduiteTotale, p.NormeConduite) > 0) {
        const int points = Points(p.Points, 4, conduiteTotale, p.NormeConduite);
        TLigneResultat ligne =
            Ligne(4, points, wi.Debut, wj.Fin, conduiteTotale, p.NormeConduite, p.Equipage);
        ligne.Col2 = std::to_string(periodes);
        Ecrit(p.AjouteResultat, ligne);
    }
    // The total is compared with twice the norm, but the row shows the weekly average. With a 48 h
    // norm, 50 h and 48 h make 98 h against 96 h, reported as 49 h against 48 h.
    if (CompareDateTime(service, 2 * p.NormeService) > 0)
        Ecrit(p.AjouteResultat,
              Ligne(22, 0, wi.Debut, wj.Fin, service / 2, p.NormeService, p.Equipage));
}

}  // namespace

void ControlesQuatorzaine(TListeSemaine* Semaines, const TParamControlesQuatorzaine& P) {
    if (Semaines == nullptr) return;
    const bool conduite = ControleConduiteQuatorzaine(P);
    // Fortnights overlap: three consecutive weeks are checked as 1 with 2, 2 with 3, then 3 alone.
    // The next list entry is the only candidate, so the weeks must be in date order.
    for (int i = 0; i < Semaines->Count(); ++i) {
        const TSemaine& wi = (*Semaines)[i];
        const bool avecSuivante =
            i + 1 < Semaines->Count() && (*Semaines)[i + 1].Debut == wi.Debut + 7;
        // A week without a follower (the last one, or one before a gap) forms a fortnight alone.
        ControleQuatorzaine(wi, avecSuivante ? (*Semaines)[i + 1] : wi, avecSuivante, conduite, P);
    }
}

}  // namespace karvelon
