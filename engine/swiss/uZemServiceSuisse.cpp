// Service rules of the Swiss rule module: what counts as service, breaks in service, the OTR
// service periods, Sunday driving and the average speed of a driving segment.
#include <algorithm>
#include <vector>

#include "engine/frame/uZemRoutinesCalcul.h"
#include "engine/swiss/uZemModuleInfractionSuisse.h"

namespace karvelon {

namespace {

// Measures service time and checks the breaks in it, along with Sunday driving and speed.
// ControlePausesService keeps two running counters that a long enough break or the end of the day
// closes. The OTR checks work on a service period instead: AjouteServiceJour extends it,
// AjouteReposAndService cuts it into rests with the service before each, and
// ControleCumulServiceOTR ends it. ControleServiceOTR2 reads that cut before the period is reset.
// The Sunday and speed checks look at the current segment seg_, and the first joins segments into
// one finding.
constexpr int kCodeIntervalle = 35;

// A rest of a decomposition and the service since the previous rest kept by it.
struct TBloc {
    // Not owned: it points into reposAvecService_, which must stay unchanged while blocks are in
    // use.
    const TReposAndService* Repos;
    TDateTime Service;
};

// Local time of day before 22:00 on a Sunday.
bool DimancheAvant22h(TDateTime local) {
    if (DayOfWeekIso(local) != 7) return false;
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(local, h, m, s, ms);
    // 21:59 gives 2159 and passes; 22:00 gives 2200 and does not.
    return h * 100 + m < 2200;
}

}  // namespace

void TZemModuleInfractionSuisse::AjouteServiceJour() {
    e_.ServiceJour += seg_.Duree;
    // Zero service marks a new period, so this test has to come before the addition.
    if (e_.ServiceOTR == 0) e_.DebutServiceOTR = seg_.Debut;
    e_.ServiceOTR += seg_.Duree;
    e_.ServiceDepuisRepos += seg_.Duree;
    e_.FinServiceOTR = seg_.Fin;
}

// Each rest takes the service done since the previous one, and the count restarts. The list ends
// up ordered by length, so readers that need time order sort it again.
void TZemModuleInfractionSuisse::AjouteReposAndService() {
    reposAvecService_->Emplace(seg_.Debut, seg_.Fin, seg_.Duree, e_.ServiceDepuisRepos);
    e_.ServiceDepuisRepos = 0;
    reposAvecService_->TrieParDureeDecroissante();
}

// Both counters get the same input and differ only in when they are closed. A short rest may count
// as service, and a pause before the first service is ignored.
void TZemModuleInfractionSuisse::NourritCompteurs(bool Service, bool Pause, bool ServiceCourt) {
    if (Service || ServiceCourt) {
        for (TCompteurPause* c : {&e_.Compteur6h, &e_.Compteur9h}) {
            if (c->Service == 0) c->Debut = seg_.Debut;
            c->Fin = seg_.Fin;
            c->Service += seg_.Duree;
        }
    } else if (Pause) {
        for (TCompteurPause* c : {&e_.Compteur6h, &e_.Compteur9h})
            if (c->Service > 0) c->Pauses += seg_.Duree;
    }
}

void TZemModuleInfractionSuisse::ControlePausesService() {
    const bool independant = p_.TypeConducteurIndep == 1;
    const bool service = independant ? seg_.Code == 1 : seg_.Code >= 1 && seg_.Code <= 3;
    const bool candidat = independant ? seg_.Code != 1 : seg_.Code == 4;
    if (service) {
        // Such a segment counts neither as service nor as a pause.
        const bool dispoEquipage = seg_.Code == 3 && e_.Equipage == 1 && !p_.DDDansService;
        if (!dispoEquipage) NourritCompteurs(true, false, false);
    } else if (candidat) {
        // A break of at least Inter15 counts as a pause. A shorter one of code 4 becomes service
        // if TransformationReposTravail is set; otherwise it is ignored.
        const bool longue = AuMoins(seg_.Duree, p_.Inter15);
        const bool courte = !longue && p_.TransformationReposTravail && seg_.Code == 4;
        NourritCompteurs(false, longue, courte);
    }
    const bool finJour = seg_.MarqueFin != 0;
    const auto dansPeriode = [this](const TCompteurPause& c) {
        return c.Debut <= finPeriode_ && c.Fin >= debutPeriode_;
    };
    bool code32 = false;
    TCompteurPause& c9 = e_.Compteur9h;
    // The segment has already been counted, so its own pause can close the counter. Pauses add up:
    // with a limit of 45 min, 15 and then 30 min are enough. The counter restarts even when no row
    // is written.
    if (AuMoins(c9.Pauses, p_.LimiteRepos45mn) || finJour) {
        if (Depasse(c9.Service, p_.LimiteService9h) && dansPeriode(c9)) {
            AjouteResultat(Ligne(32, 0, c9.Debut, c9.Fin, c9.Service, p_.LimiteService9h));
            code32 = true;
        }
        c9 = TCompteurPause{};
    }
    TCompteurPause& c6 = e_.Compteur6h;
    if (AuMoins(c6.Pauses, p_.LimiteRepos20mn) || finJour) {
        // A code 32 row from this same segment silences code 31, which is why the 9 h counter is
        // handled first.
        if (!code32 && Depasse(c6.Service, p_.LimiteService6h) && dansPeriode(c6))
            AjouteResultat(Ligne(31, 0, c6.Debut, c6.Fin, c6.Service, p_.LimiteService6h));
        c6 = TCompteurPause{};
    }
}

void TZemModuleInfractionSuisse::ControleServiceOTR1() {
    // Service at or above the limit needs the longer rest Repos1OTR to end the period, and less
    // service needs only Repos2OTR. Code 31 is noted only above the limit and is written once such
    // a rest comes.
    const TDateTime s = e_.ServiceOTR;
    const TDateTime b = reposService_[0].Duree;
    const int c = CompareMinutes(s, p_.LimiteCumulServiceOTR);
    if (c > 0) e_.CodeOTR = 31;
    const TDateTime pause = c < 0 ? p_.Repos2OTR : p_.Repos1OTR;
    if (CompareMinutes(b, pause) >= 0) ControleCumulServiceOTR();
}

// Closes the service period and writes the pending code, except for an independent driver. The
// reset happens in both cases.
void TZemModuleInfractionSuisse::ControleCumulServiceOTR() {
    if ((e_.CodeOTR == 31 || e_.CodeOTR == 32) && p_.TypeConducteurIndep != 1)
        AjouteResultat(Ligne(e_.CodeOTR, 0, e_.DebutServiceOTR, e_.FinServiceOTR, e_.ServiceOTR,
                             p_.LimiteCumulServiceOTR));
    e_.CodeOTR = 0;
    e_.ServiceOTR = 0;
    e_.ServiceDepuisRepos = 0;
    reposService_ = {};
}

void TZemModuleInfractionSuisse::ControleServiceOTR2() {
    const TDateTime s = e_.ServiceAnnonce;
    const TDateTime limite = p_.LimiteCumulServiceOTR;
    std::vector<const TReposAndService*> parDebut;
    for (const auto& r : *reposAvecService_) parDebut.push_back(r.get());
    std::stable_sort(parDebut.begin(), parDebut.end(),
                     [](const auto* a, const auto* b) { return a->Debut < b->Debut; });
    std::vector<TDateTime> parDuree;
    for (const auto* r : parDebut) parDuree.push_back(r->Duree);
    std::sort(parDuree.rbegin(), parDuree.rend());
    // The k longest rests (k from 1) are all at least Minimum.
    const auto longues = [&parDuree](std::size_t k, TDateTime minimum) {
        return parDuree.size() >= k && AuMoins(parDuree[k - 1], minimum);
    };
    // Cuts the day at rests of at least seuil and reports blocks with too much service. Shorter
    // rests do not cut: with a threshold of 20 min and a limit of 6 h, 4 h of service, a 10 min
    // rest, 3 h more and a 30 min rest form one block of 7 h, which is reported.
    const auto motif = [&](TDateTime seuil) {
        std::vector<TBloc> blocs;
        TDateTime cumul = 0;
        for (const auto* r : parDebut) {
            cumul += r->Service;
            if (!AuMoins(r->Duree, seuil)) continue;
            blocs.push_back({r, cumul});
            cumul = 0;
        }
        const TDateTime queue = cumul + e_.ServiceDepuisRepos;
        TDateTime debut = e_.DebutJournee;
        for (const TBloc& b : blocs) {
            if (Depasse(b.Service, limite))
                AjouteResultat(Ligne(kCodeIntervalle, 0, debut, b.Repos->Debut, b.Service, limite));
            debut = b.Repos->Fin;
        }
        const TDateTime fin = e_.FinDerniereActivite;
        if (debut + limite < fin && Depasse(queue, limite))
            AjouteResultat(Ligne(kCodeIntervalle, 0, debut, fin, queue, limite));
    };
    // The more service, the more rest is asked for, either as several short rests or as fewer long
    // ones. The first pattern that fits also sets the rests that cut the day in motif; if none
    // fits, ControleIntervallePauses reports.
    if (Depasse(s, limite)) {
        if (!Depasse(s, p_.Seuil1OTR)) {
            if (longues(1, p_.Repos3OTR))
                motif(k20Minutes);
            else
                ControleIntervallePauses();
        } else if (!Depasse(s, p_.Seuil2OTR)) {
            if (longues(2, p_.Repos3OTR))
                motif(k20Minutes);
            else if (longues(1, p_.Repos2OTR))
                motif(k30Minutes);
            else
                ControleIntervallePauses();
        } else if (longues(3, p_.Repos3OTR)) {
            motif(k20Minutes);
        } else if (longues(2, p_.Repos2OTR)) {
            motif(k30Minutes);
        } else if (longues(1, p_.Repos1OTR)) {
            motif(kOneHour);
        } else {
            ControleIntervallePauses();
        }
    }
    // Comes last because it clears the service totals that the checks above read.
    ControleCumulServiceOTR();
}

// Only rests of at least Repos3OTR split the service here; service before a shorter one runs on
// into the next stretch. Whatever the stretches give, one row of code 32 for the whole period
// follows.
void TZemModuleInfractionSuisse::ControleIntervallePauses() {
    const TDateTime limite = p_.LimiteCumulServiceOTR;
    std::vector<const TReposAndService*> parDebut;
    for (const auto& r : *reposAvecService_) parDebut.push_back(r.get());
    std::stable_sort(parDebut.begin(), parDebut.end(),
                     [](const auto* a, const auto* b) { return a->Debut < b->Debut; });
    TDateTime cumul = 0;
    TDateTime debut = e_.DebutServiceOTR;
    bool derniereCourte = false;
    for (const auto* r : parDebut) {
        cumul += r->Service;
        derniereCourte = !AuMoins(r->Duree, p_.Repos3OTR);
        if (derniereCourte) continue;
        if (Depasse(cumul, limite))
            AjouteResultat(Ligne(kCodeIntervalle, 0, debut, r->Debut, cumul, limite));
        debut = r->Fin;
        cumul = 0;
    }
    // cumul holds only service that came before a listed rest, so this catches a stretch whose
    // last rest was too short to close it.
    if (AuMoins(cumul, limite) && derniereCourte)
        AjouteResultat(Ligne(kCodeIntervalle, 0, debut, e_.FinServiceOTR, cumul, limite));
    AjouteResultat(Ligne(32, 0, e_.DebutServiceOTR, e_.FinServiceOTR, e_.ServiceOTR, limite));
}

// Driving segments are joined into one range that other activities do not break while it is still
// Sunday before 22:00. The row is written at the first segment outside that time, so a range still
// open needs a call to EcritDimanche.
void TZemModuleInfractionSuisse::ControleDimanche() {
    // Judged on local time; the finding keeps the module's dates.
    const bool dimanche = DimancheAvant22h(CalculateDateUtcToLocal(seg_.Debut)) ||
                          DimancheAvant22h(CalculateDateUtcToLocal(seg_.Fin));
    const bool groupe = groupeActivite_ == "00" || groupeActivite_ == "03";
    if (seg_.Code == 1 && dimanche && groupe) {
        if (!e_.DimancheEnAttente) e_.DebutDimanche = seg_.Debut;
        e_.DimancheEnAttente = true;
        e_.FinDimanche = seg_.Fin;
    } else if (!dimanche && e_.DimancheEnAttente) {
        EcritDimanche();
    }
}

void TZemModuleInfractionSuisse::EcritDimanche() {
    AjouteResultat(Ligne(12, 0, e_.DebutDimanche, e_.FinDimanche, -1, -1));
    e_.DimancheEnAttente = false;
}

void TZemModuleInfractionSuisse::ControleVitesse() {
    // A segment that rounds to no minute has speed 0.
    const std::int64_t minutes = MinutesDe(seg_.Duree);
    if (minutes <= 0) return;
    // Distance per hour: 45 covered in 30 minutes gives 90. A speed equal to the maximum is not
    // reported.
    const std::int64_t vitesse =
        DelphiRound(static_cast<double>(seg_.Distance) * 60.0 / static_cast<double>(minutes));
    if (vitesse <= p_.VitesseMaximum) return;
    TLigneResultat l = Ligne(50, 0, seg_.Debut, seg_.Fin, static_cast<double>(vitesse),
                             static_cast<double>(p_.VitesseMaximum));
    l.NonInfraction = true;
    AjouteResultat(l);
}

}  // namespace karvelon
