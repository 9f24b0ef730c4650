// Continuous driving of the Swiss rule module: breaks, the break table, and the decision that
// closes a driving period (code 1).
#include "engine/frame/uZemRoutinesCalcul.h"
#include "engine/swiss/uZemModuleInfractionSuisse.h"

namespace karvelon {

// Code 4 counts as a break in every case. Code 3 does so unless DispoNonCoupure is set, and
// Equipier overrides that setting.
bool TZemModuleInfractionSuisse::EstCoupure(int Code, bool Equipier) const {
    if (Code == 4) return true;
    if (Code == 3) return !p_.DispoNonCoupure || Equipier;
    return false;
}

void TZemModuleInfractionSuisse::EnregistreCoupure() {
    e_.CoupureEnAttente += seg_.Duree;
    // Short breaks wait until they reach Inter15 together with what is already counted. If that is
    // 15 min, a first 10 min waits, a second brings 20 min into the total, and a further 5 min
    // counts at once because 5 + 20 passes the threshold.
    if (AuMoins(e_.CoupureEnAttente + e_.CoupureComptee, p_.Inter15)) {
        e_.TotalCoupures += e_.CoupureEnAttente;
        e_.CoupureComptee += e_.CoupureEnAttente;
        e_.CoupureEnAttente = 0;
    }
    AjouteReposCoupure(seg_.Fin, seg_.Duree);
    if (e_.ConduiteCC == 0) {
        // Breaks before the first driving never count.
        e_.TotalCoupures = 0;
        RazTabSommeCoup();
    }
}

// Keeps the breaks of the current driving period. Ordre holds their sequence in time, while the
// position in the table depends on the duration at insertion.
void TZemModuleInfractionSuisse::AjouteReposCoupure(TDateTime Fin, TDateTime Duree) {
    if (MinutesDe(Duree) == 0) return;
    int ordreMax = 0;
    for (const TReposCoup& c : tabSommeCoup_)
        if (!c.EstLibre() && c.Ordre > ordreMax) ordreMax = c.Ordre;
    // Times are whole minutes: a break that starts where the last recorded one ends continues it.
    for (TReposCoup& c : tabSommeCoup_) {
        if (c.EstLibre() || c.Ordre != ordreMax || ordreMax == 0) continue;
        // Only the latest entry can be continued: if it ended at minute 600, a 15 min break ending
        // at 615 starts at 600 and is merged. The entry keeps its place while it grows, so readers
        // must scan the whole table for the longest.
        if (MinutesDe(c.Fin) != MinutesDe(Fin) - MinutesDe(Duree)) continue;
        c.Duree += Duree;
        c.Fin = Fin;
        return;
    }
    for (std::size_t i = 0; i < tabSommeCoup_.size(); ++i) {
        // Equal durations stay ahead of the newcomer: with 30, 20 and 10 in the table, a new 20
        // goes in before the 10. A break with no shorter entry is dropped.
        if (!(tabSommeCoup_[i].Duree < Duree)) continue;
        for (std::size_t k = tabSommeCoup_.size() - 1; k > i; --k)
            tabSommeCoup_[k] = tabSommeCoup_[k - 1];
        tabSommeCoup_[i] = TReposCoup{};
        tabSommeCoup_[i].Duree = Duree;
        tabSommeCoup_[i].Fin = Fin;
        tabSommeCoup_[i].Ordre = ordreMax + 1;
        return;
    }
}

void TZemModuleInfractionSuisse::RazTabSommeCoup() {
    for (TReposCoup& c : tabSommeCoup_) c.Libere();
}

TDateTime TZemModuleInfractionSuisse::ReposCoupureMax() const {
    TDateTime max = 0;
    for (const TReposCoup& c : tabSommeCoup_)
        if (!c.EstLibre() && c.Duree > max) max = c.Duree;
    return max;
}

// Returns the Ordre of the earliest break of at least Minimum, or -1 if there is none. Recorded
// values start at 1, so passing -1 excludes nothing.
int TZemModuleInfractionSuisse::ChercheReposCoupure(int OrdreExclu, TDateTime Minimum) const {
    int ordre = -1;
    for (const TReposCoup& c : tabSommeCoup_) {
        if (c.EstLibre() || c.Ordre == OrdreExclu || !AuMoins(c.Duree, Minimum)) continue;
        if (ordre == -1 || c.Ordre < ordre) ordre = c.Ordre;
    }
    return ordre;
}

void TZemModuleInfractionSuisse::ComptabiliseConduite() {
    // Must come before the addition below, because a zero total is what marks the first segment of
    // a period.
    if (e_.ConduiteCC == 0) e_.DebutCC = seg_.Debut;
    e_.FinCC = seg_.Fin;
    e_.ConduiteCC += seg_.Duree;
    ++e_.NbSegCC;
}

void TZemModuleInfractionSuisse::DecisionConduiteContinue() {
    const TDateTime plusLongue = ReposCoupureMax();
    if (p_.Reglementation == "OTR2") {
        if (AuMoins(plusLongue, p_.Inter45)) {
            GereConduiteContinue(1);
        } else if (AuMoins(plusLongue, k30Minutes)) {
            GereConduiteContinue(2);
        } else {
            const int u = ChercheReposCoupure(-1, k20Minutes);
            if (u > 0 && ChercheReposCoupure(u, k20Minutes) > 0) GereConduiteContinue(3);
        }
    } else if (AuMoins(e_.TotalCoupures, p_.Inter45)) {
        if (p_.TypeReglementation != 2) {
            GereConduiteContinue(6);
        } else if (AuMoins(plusLongue, p_.Inter45)) {
            GereConduiteContinue(4);
        } else {
            // The order matters here: with Inter15 at 15 min, 15 then 30 min closes the period,
            // but 30 then 15 does not, as no second break of 30 min follows the first.
            const int u = ChercheReposCoupure(-1, p_.Inter15);
            if (u > 0 && ChercheReposCoupure(u, k30Minutes) > u) GereConduiteContinue(5);
        }
    }
    // An end mark closes the period whatever its breaks. If a case above has already closed it,
    // the total is zero and nothing is reported twice.
    if (seg_.MarqueFin != 0) GereConduiteContinue(7);
}

void TZemModuleInfractionSuisse::GereConduiteContinue(int Cas) {
    // Cas 2 and 3 close the period when the driving is below CondCC or a finding is written. At
    // exactly CondCC it stays open and further driving adds to it.
    bool ferme = Cas != 2 && Cas != 3;
    if (!ferme) ferme = CompareDateTime(e_.ConduiteCC, p_.CondCC) < 0;
    if (e_.DebutCC <= finPeriode_ && e_.FinCC >= debutPeriode_ &&
        CompareDateTime(e_.ConduiteCC, p_.CondCC) > 0) {
        TLigneResultat l = Ligne(1, CalculNbPoint(1, e_.ConduiteCC, p_.CondCC), e_.DebutCC,
                                 e_.FinCC, e_.ConduiteCC, p_.CondCC);
        l.Col2 = std::to_string(e_.NbSegCC);
        AjouteResultat(l);
        ferme = true;
    }
    if (!ferme) return;
    e_.TotalCoupures = 0;
    e_.ConduiteCC = 0;
    e_.NbSegCC = 0;
    RazTabSommeCoup();
}

}  // namespace karvelon
