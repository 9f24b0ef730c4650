// End of a day in the Swiss rule module: daily driving, consecutive days, daily rest, amplitude,
// day service and the service of the reference period.
#include <algorithm>

#include "engine/frame/uZemRoutinesCalcul.h"
#include "engine/swiss/uZemModuleInfractionSuisse.h"

namespace karvelon {

namespace {

constexpr TDateTime kUneHeure = kOneHour;

// Daily-rest slots clipped to the window: the longest, its end, and the sum.
struct TReposFenetre {
    TDateTime Max = 0;
    TDateTime FinMax = 0;
    // Stays -1 only when no slot was measured, since the first slot is taken even with a zero
    // duration.
    int IndexMax = -1;
    TDateTime Total = 0;
};

// Clips the first n slots to the window ending at w (a slot left shorter than minimum counts 0)
// and measures them.
TReposFenetre MesureFenetre(std::array<TRep_J, 3>& slots, int n, TDateTime w, TDateTime minimum) {
    TReposFenetre f;
    for (int i = 0; i < n; ++i) {
        TRep_J& s = slots[static_cast<std::size_t>(i)];
        // The slots are changed in place, so callers later read the clipped times. With w at
        // 06:00, a rest from 22:00 to 07:00 becomes 8 h, and one that starts after w shrinks to
        // nothing at w.
        if (s.Fin > w) {
            s.Debut = std::min(w, s.Debut);
            s.Fin = w;
            s.Duree = Avant(s.Fin - s.Debut, minimum) ? 0 : s.Fin - s.Debut;
        }
        // On equal durations the first slot stays the longest.
        if (f.IndexMax < 0 || Depasse(s.Duree, f.Max)) {
            f.Max = s.Duree;
            f.FinMax = s.Fin;
            f.IndexMax = i;
        }
        f.Total += s.Duree;
    }
    return f;
}

}  // namespace

TDateTime TZemModuleInfractionSuisse::FinFenetre() const {
    return e_.DebutJournee + DureePeriodeReference(e_.Equipage == 1);
}

// Compares with the day closed before this one, so it is valid only until FinDeService overwrites
// DebutJourneePrecedente.
bool TZemModuleInfractionSuisse::SemaineChange() const {
    return GetWeekNumber(e_.DebutJournee) != GetWeekNumber(e_.DebutJourneePrecedente);
}

// Keeps the longest rests in descending order and lets the shortest fall off the end. The service
// list leaves out rests with an end mark and uses every slot; the daily list uses nbSlotsRepos_
// slots and also requires RepMini1 inside the reference window.
void TZemModuleInfractionSuisse::ClasseRepos(std::array<TRep_J, 3>& Slots, bool Service,
                                             int MarqueFin, TDateTime Debut, TDateTime Fin,
                                             TDateTime Duree) {
    if (Service && MarqueFin != 0) return;
    std::size_t n = Slots.size();
    if (!Service) {
        n = static_cast<std::size_t>(nbSlotsRepos_);
        if (Avant(Duree, p_.RepMini1)) return;
        // Recorded before the window test, so a rest rejected below still counts here.
        // ControleReposJournalier uses it for the value it reports.
        if (MarqueFin == 0 && Depasse(Duree, e_.PlusLongReposIntermediaire))
            e_.PlusLongReposIntermediaire = Duree;
        const TDateTime w = FinFenetre();
        // Only the part before w matters: with w at 06:00, a rest from 05:50 to 08:00 has 10 min
        // left and is refused if RepMini1 is longer.
        if (Fin > w && Avant(std::min(w, Fin) - std::min(w, Debut), p_.RepMini1)) return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!Depasse(Duree, Slots[i].Duree)) continue;
        for (std::size_t k = n - 1; k > i; --k) Slots[k] = Slots[k - 1];
        Slots[i] = TRep_J(Debut, Fin, Duree);
        return;
    }
}

// Closes the day by running its checks in a fixed order. RazJournee has to follow them because
// they read the day's totals, and the previous day's start is replaced last because several checks
// call SemaineChange to restart their weekly counters.
void TZemModuleInfractionSuisse::FinDeService(int MarqueFin) {
    if (SemaineChange()) e_.JoursEtendusSemaine = 0;
    ControleConduiteJournaliere();
    ControleJoursConsecutifs();
    if (p_.TypeReglementation == 2)
        ControleReposJournalierType2(MarqueFin);
    else
        ControleReposJournalier();
    ControleAmplitude();
    ControleServiceJour();
    ControlePeriodeReference();
    RazJournee();
    e_.DebutJourneePrecedente = e_.DebutJournee;
}

void TZemModuleInfractionSuisse::ControleConduiteJournaliere() {
    const TDateTime conduite = e_.ConduiteJour;
    if (!Depasse(conduite, p_.Cond9)) return;
    // Counted before the period test, so extended days outside the analysed period still use up
    // the allowance of the days inside it.
    ++e_.JoursEtendusSemaine;
    ++e_.JoursEtendusDepuisRH;
    IncrementeCompteurReposSemaine(*semaines_, CalculateDateUtcToLocal(e_.DebutJournee));
    if (e_.DebutJournee < debutPeriode_ || e_.DebutJournee > finPeriode_) return;
    const auto ecrit = [&](TDateTime norme, int points) {
        TLigneResultat l = Ligne(2, points, e_.DebutJournee, e_.DebutReposJour, conduite, norme);
        l.Col2 = std::to_string(e_.NbSegConduiteJour);
        AjouteResultat(l);
    };
    // OTR2 has no allowance for extended days: each day above Cond9 that starts inside the period
    // is reported.
    if (p_.Reglementation == "OTR2") {
        ecrit(p_.Cond9, CalculNbPoint(2, conduite, p_.Cond9));
        return;
    }
    // The first two extended days are reported only above Cond10, later ones already above Cond9.
    // With limits of 9 h and 10 h, a day of 9 h 30 passes twice and is reported the third time.
    const auto selonCompteur = [&](int compteur) {
        const int points = CalculNbPoint(2, conduite, p_.Cond10);
        if (compteur > 2)
            ecrit(p_.Cond9, points);
        else if (Depasse(conduite, p_.Cond10))
            ecrit(p_.Cond10, points);
    };
    // The counter is either per week or since the last reset of JoursEtendusDepuisRH. Mode56h 2
    // applies both, so one day can give two findings.
    if (p_.Mode56h == 0 || p_.Mode56h == 2) selonCompteur(e_.JoursEtendusSemaine);
    if (p_.Mode56h == 1 || p_.Mode56h == 2) selonCompteur(e_.JoursEtendusDepuisRH);
}

void TZemModuleInfractionSuisse::ControleJoursConsecutifs() {
    const bool groupe02 = groupeActivite_ == "02";
    const bool international =
        (p_.TypeReglementation == 1 && p_.Reglementation == "OTR1" && groupe02) ||
        (p_.TypeReglementation == 1 && p_.Reglementation == "AETR" && groupe02) ||
        (p_.Reglementation == "OTR2" && p_.TypeConducteurIndep == 1);
    // The same choice decides the limit and the code, 34 or 8, of the finding below.
    const int maximum = international ? p_.NbJSuiteMaxVI : p_.NbJSuiteMax;
    ++e_.JoursSerie;
    if (e_.DebutSerie == -1) e_.DebutSerie = e_.DebutJournee;
    // A rest under 24 h lets the series go on. It is judged only when a longer one ends it, so
    // seven days against a limit of six give one finding, not one per extra day.
    if (Avant(e_.FinReposJour - e_.DebutReposJour, 1)) return;
    if (e_.JoursSerie > maximum)
        AjouteResultat(Ligne(international ? 34 : 8, 0, e_.DebutSerie, e_.DebutReposJour,
                             e_.JoursSerie, maximum));
    e_.JoursSerie = 0;
    e_.DebutSerie = -1;
}

// Credits rest taken beyond the window. With RepJour8 at 8 h and W at 06:00, a rest from 21:00 to
// 09:00 has 9 h before W and gives 3 h; one from 07:00 to 17:00 lies wholly after W and gives only
// the 2 h above 8 h.
void TZemModuleInfractionSuisse::SurplusRepos(TDateTime W) {
    if (!Depasse(e_.FinReposJour - e_.DebutJournee, W - e_.DebutJournee)) return;
    TDateTime surplus = 0;
    for (const TRepos& r : reposDuJour_) {
        const TDateTime duree = r->Fin - r->Debut;
        if (r->Debut < W && r->Fin > W) {
            if (!Avant(W - r->Debut, p_.RepJour8)) surplus += r->Fin - W;
        } else if (r->Debut >= W && !Avant(duree, p_.RepJour8)) {
            surplus += duree - p_.RepJour8;
        }
    }
    if (Depasse(surplus, 0)) AjouteRecup("R", W, e_.FinReposJour, surplus, 0);
}

void TZemModuleInfractionSuisse::ControleReposJournalier() {
    const TDateTime w = FinFenetre();
    const TReposFenetre f = MesureFenetre(reposJournalier_, 3, w, p_.RepMini1);
    // True when a single slot makes up the whole total, so the rest was not split.
    const bool unePiece = CompareDateTime(f.Max, f.Total) == 0;
    const bool seul = e_.Equipage != 1;
    if (e_.DebutJournee <= finPeriode_ + 1) {
        SurplusRepos(w);
        const bool otr = p_.Reglementation == "OTR1" || p_.Reglementation == "OTR2";
        const TDateTime minimum = otr && seul ? p_.RepJour9 : p_.RepJour8;
        const bool fractionValide = !Avant(f.Max, p_.RepJour8) && !Avant(f.Total, p_.RepJour12);
        // With limits of 8, 9 and 12 h and a minimum of 9 h, 8 h + 4 h is a valid split and
        // passes. 8 h + 3 h gives code 6 for the longest part and, for a driver alone, code 5 for
        // the total of 11 h.
        if (Avant(f.Max, minimum) && (unePiece || !fractionValide)) {
            const TRep_J& slot = reposJournalier_[static_cast<std::size_t>(f.IndexMax)];
            const TDateTime valeur = std::max(e_.PlusLongReposIntermediaire, f.Max);
            TLigneResultat l = Ligne(6, CalculNbPoint(6, f.Max, minimum), e_.DebutJournee,
                                     std::max(e_.DebutReposJour, w), valeur, minimum);
            l.DateDebutRepos = slot.Debut;
            l.DateFinRepos = slot.Fin;
            AjouteResultat(l);
            if (seul && !unePiece && !Avant(f.Max, p_.RepJour8) && Avant(f.Total, p_.RepJour12))
                AjouteResultat(Ligne(5, CalculNbPoint(5, f.Total, p_.RepJour12), e_.DebutJournee,
                                     std::min(w, e_.FinReposJour), f.Total, p_.RepJour12));
        }
        if (SemaineChange()) e_.ReposReduitsSemaine = 0;
        if (e_.Equipage == 0) {
            // A rest from 9 h up to 11 h creates a debt for the difference, marked 1: 9 h 30
            // leaves 1 h 30. Rest above 11 h is entered further down as a surplus marked 0.
            if (!Avant(f.Max, p_.RepJour9) && Avant(f.Max, p_.RepJour11))
                AjouteRecup("R", f.FinMax - f.Max, f.FinMax, p_.RepJour11 - f.Max, 1);
            if (Avant(f.Max, p_.RepJour11) && Avant(f.Total, p_.RepJour12)) {
                ++e_.ReposReduitsSemaine;
                ++e_.ReposReduitsDepuisRH;
            }
        }
        if (Depasse(f.Max, p_.RepJour11))
            AjouteRecup("R", f.FinMax - f.Max, f.FinMax, f.Max - p_.RepJour11, 0);
    }
    if (e_.ReposReduitsSemaine > 3 && Avant(f.Max, p_.RepJour11)) {
        TLigneResultat l =
            Ligne(7, 0, e_.DebutJournee, std::min(w, e_.FinReposJour), f.Max, p_.RepJour11);
        l.DateDebutRepos = f.FinMax - f.Max;
        l.DateFinRepos = f.FinMax;
        AjouteResultat(l);
        // Takes the reported rest back to a count of three, so the next reduced rest of the week
        // brings it to four and is reported in turn.
        --e_.ReposReduitsSemaine;
    }
}

void TZemModuleInfractionSuisse::ControleReposJournalierType2(int MarqueFin) {
    const TDateTime w = FinFenetre();
    const TReposFenetre f = MesureFenetre(reposJournalier_, nbSlotsRepos_, w, p_.PremierRepos3h);
    if (e_.DebutJournee <= finPeriode_ + 1) {
        SurplusRepos(w);
        const TDateTime minimum = p_.Reglementation == "OTR2" ? p_.RepJour9 : p_.RepJour8;
        if (SemaineChange()) e_.ReposReduitsSemaine = 0;
        // Feeds the weekly count and the count since the last weekly rest together, and leaves
        // both alone when Equipage is not 0.
        const auto reduit = [this] {
            if (e_.Equipage != 0) return;
            ++e_.ReposReduitsSemaine;
            ++e_.ReposReduitsDepuisRH;
        };
        if (Avant(f.Max, minimum) && f.IndexMax >= 0) {
            // A valid split: parts inside the window of 1 h or more, the longest at least 8 h
            // and the sum at least 12 h.
            TDateTime plusLong = 0, somme = 0;
            for (const TRep_J& s : reposJournalier_) {
                const TDateTime part = std::min(w, s.Fin) - std::min(w, s.Debut);
                if (Avant(part, kUneHeure)) continue;
                plusLong = std::max(plusLong, part);
                somme += part;
            }
            // A valid split writes no finding and does not count as a reduced rest; an invalid one
            // does both.
            const bool valide = !Avant(plusLong, p_.RepJour8) && !Avant(somme, p_.RepJour12);
            if (!valide) {
                const TRep_J& slot = reposJournalier_[static_cast<std::size_t>(f.IndexMax)];
                TLigneResultat l = Ligne(6, CalculNbPoint(6, f.Max, minimum), e_.DebutJournee,
                                         std::max(e_.DebutReposJour, w), f.Max, minimum);
                l.DateDebutRepos = slot.Debut;
                l.DateFinRepos = slot.Fin;
                AjouteResultat(l);
                reduit();
            }
        } else if (Avant(f.Max, p_.ReposQuotidien11h) && Depasse(f.Total, f.Max)) {
            reduit();
        }
    }
    ControleReposReduits(MarqueFin, w);
}

// Acts only on an end mark of 2 and then clears the count, whether or not it was reported. The
// line it writes is flagged as NonInfraction.
void TZemModuleInfractionSuisse::ControleReposReduits(int MarqueFin, TDateTime W) {
    if (MarqueFin != 2) return;
    if (e_.ReposReduitsDepuisRH > 3) {
        const TDateTime fin = std::min(W, e_.FinReposJour);
        // Stepping back one day matters when the window ends early on a Monday: the search then
        // gives the Monday of the week just finished and not the current day.
        const TDateTime debut =
            p_.UseDecoupEnreg ? e_.FinDerniereCoupureHebdo : LundiDeLaSemaine(fin - 1);
        TLigneResultat l = Ligne(19, 0, debut, fin, e_.ReposReduitsDepuisRH, 3);
        l.NonInfraction = true;
        AjouteResultat(l);
    }
    e_.ReposReduitsDepuisRH = 0;
}

// Compares the span from the start of the day to the start of its rest with a limit that depends
// on crew, service and breaks. A limit of 0 means that no check applies.
void TZemModuleInfractionSuisse::ControleAmplitude() {
    const TDateTime amplitude = e_.DebutReposJour - e_.DebutJournee;
    const bool groupe02 = groupeActivite_ == "02";
    TDateTime norme = 0;
    if (e_.Equipage == 1) {
        norme = groupe02 ? p_.Ampli22 : 0;
    } else {
        norme = p_.Ampli12;
        if (!Depasse(e_.ServiceJour, p_.ServiceAmpli14) && groupe02) {
            // B1: the longest break; B2: the value B1 had before it was last replaced.
            TDateTime b1 = 0, b2 = 0;
            for (const TRepos& r : reposDuJour_) {
                // Leaves out the rest that ends the day, which is not a break within it.
                if (!(r->Fin < e_.DebutReposJour)) continue;
                const TDateTime d = r->Fin - r->Debut;
                if (!Avant(d, b1)) {
                    b2 = b1;
                    b1 = d;
                }
            }
            const auto coupures = [&](TDateTime un, TDateTime deux) {
                // Satisfied by one break of at least un, or by two of at least deux each.
                return !Avant(b1, un) || !Avant(b2, un) || (!Avant(b1, deux) && !Avant(b2, deux));
            };
            // The wider limit is tried first. A day with LigneReguliere set cannot get Ampli14 but
            // can still get Ampli13.
            if (!e_.LigneReguliere && coupures(p_.Coup1_14, p_.Coup2_14))
                norme = p_.Ampli14;
            else if (coupures(p_.Coup1_13, p_.Coup2_13))
                norme = p_.Ampli13;
        }
    }
    if (e_.DebutJournee < debutPeriode_ || norme == 0 || !Depasse(amplitude, norme)) return;
    TLigneResultat l = Ligne(16, 0, e_.DebutJournee, e_.DebutReposJour, amplitude, norme);
    l.NonInfraction = !groupe02;
    AjouteResultat(l);
}

void TZemModuleInfractionSuisse::ControleServiceJour() {
    if (SemaineChange()) e_.ServicesLongsSemaine = 0;
    if (!Depasse(e_.ServiceJour, p_.Service12h30)) return;
    bool ecrit = Depasse(e_.ServiceJour, p_.Service12hParSemaine);
    // Reached only for days that are not above Service12hParSemaine, which are reported without
    // using the weekly allowance. With an allowance of 2, the third such day of the week is
    // written. The count also runs for days before the period.
    if (!ecrit) ecrit = ++e_.ServicesLongsSemaine > p_.MaxNbServSup10Hebdo;
    if (ecrit && e_.DebutJournee >= debutPeriode_)
        AjouteResultat(
            Ligne(20, 0, e_.DebutJournee, e_.DebutReposJour, e_.ServiceJour, p_.Service12h30));
}

void TZemModuleInfractionSuisse::ControlePeriodeReference() {
    const int mois = p_.ServiceGestionPeriode;
    // A length of zero or less must leave here, since the loop below could then never move past
    // the day.
    if (p_.DouzeSemaines != 0 || mois <= 0) return;
    // The period moves on, whole periods at a time, as soon as a day starts after it; only a
    // finished period is reported.
    while (DateOf(e_.DebutJournee) > e_.FinPeriodeRef) {
        if (Depasse(e_.ServicePeriodeRef, p_.ServicePeriodeDureeMaxi))
            AjouteResultat(Ligne(25, 0, e_.DebutPeriodeRef, e_.FinPeriodeRef, e_.ServicePeriodeRef,
                                 p_.ServicePeriodeDureeMaxi));
        e_.ServicePeriodeRef = 0;
        e_.DebutPeriodeRef = IncMonth(e_.DebutPeriodeRef, mois);
        // The end is one second before the next start: four months from 1 January end on 30 April
        // at 23:59:59.
        e_.FinPeriodeRef = IncMonth(e_.DebutPeriodeRef, mois) - kOneSecond;
    }
    // Added after the loop, so a day that opens a new period counts in the new one.
    e_.ServicePeriodeRef += e_.ServiceJour;
}

void TZemModuleInfractionSuisse::AjouteRecup(const std::string& Type, TDateTime Debut,
                                             TDateTime Fin, TDateTime Montant, int Marque) {
    listeRecup_.Emplace(Type, static_cast<std::uint8_t>(Marque), Debut, Fin, Montant, false, 1);
}

void TZemModuleInfractionSuisse::RazJournee() {
    e_.ConduiteJour = 0;
    e_.NbSegConduiteJour = 0;
    RazTabSommeCoup();
    e_.NouveauJour = true;
    e_.LigneReguliere = false;
}

}  // namespace karvelon
