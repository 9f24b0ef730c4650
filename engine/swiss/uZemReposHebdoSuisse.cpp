// Weekly rules of the Swiss rule module: driving between weekly rests, weekly rests and the
// compensations owed for reduced rests.
#include <algorithm>

#include "engine/frame/uZemRoutinesCalcul.h"
#include "engine/swiss/uZemModuleInfractionSuisse.h"

namespace karvelon {

namespace {

// Judges driving and rest over the week, then settles the compensation owed for short rests.
// EvaluationHebdo and ControleReposHebdo walk the stored rests against a moving deadline, and the
// first also records debts (mark 1), surpluses (mark 0) and the weekly rests it picked.
// TraiteRecup cleans and reports those entries and sets surpluses against debts. It empties
// reposJournees_ and listeRH_, so it has to run after the methods that use them.
// ControlesCoupureHebdo works on the counters gathered since the last weekly rest.
bool Meme(TDateTime a, TDateTime b) { return CompareDateTime(a, b) == 0; }

}  // namespace

// The order of the tests decides the limit: OTR2 gets 45 hours whatever the type, then group 02
// gets 65 hours under type 1 with AETR, or with OTR1 for an independent driver. Other cases keep
// Conduite56h.
void TZemModuleInfractionSuisse::ControleConduite56H(int NbConduite, TDateTime Debut, TDateTime Fin,
                                                     TDateTime Conduite) {
    const std::string& r = p_.Reglementation;
    if (p_.TypeReglementation != 2 && r != "AETR" && r != "OTR1" && r != "OTR2") return;
    const bool groupe02 = groupeActivite_ == "02";
    TDateTime limite = p_.Conduite56h;
    if (r == "OTR2")
        limite = 45 * kOneHour;
    else if (p_.TypeReglementation == 1 &&
             ((r == "OTR1" && p_.TypeConducteurIndep == 1 && groupe02) ||
              (r == "AETR" && groupe02)))
        limite = 65 * kOneHour;
    if (!Depasse(Conduite, limite)) return;
    TLigneResultat l = Ligne(33, 0, Debut, Fin, Conduite, limite);
    l.Col2 = std::to_string(NbConduite);
    AjouteResultat(l);
}

void TZemModuleInfractionSuisse::ControlesCoupureHebdo(TDateTime FinRepos, TDateTime DebutRepos) {
    // Times count in days, so 7 is a week. If the last weekly rest ended on day 0 and this one
    // runs from day 5 to day 15, the reported range stops at day 7.
    const TDateTime fin = !Depasse(FinRepos - DebutRepos, 7) ? FinRepos : e_.FinDernierReposHebdo + 7;
    ControleConduite56H(e_.NbSegDepuisRH, e_.FinDernierReposHebdo, fin, e_.ConduiteDepuisRH);
    if (e_.JoursEtendusDepuisRH > 2) {
        TLigneResultat l = Ligne(3, 1, e_.FinDernierReposHebdo, fin, e_.JoursEtendusDepuisRH, 2);
        l.Col2 = "0";
        AjouteResultat(l);
    }
    // The checks above read these counters and the old end of rest, so the reset has to come last.
    e_.ConduiteDepuisRH = 0;
    e_.NbSegDepuisRH = 0;
    e_.JoursEtendusDepuisRH = 0;
    e_.FinDernierReposHebdo = FinRepos;
}

// When true, both weekly scans set the next deadline 14 days ahead instead of 7. The OTR2 case
// holds whatever TypeReglementation is.
bool TZemModuleInfractionSuisse::RegleDeuxSemaines() const {
    const bool groupe02 = groupeActivite_ == "02";
    const std::string& r = p_.Reglementation;
    return (p_.TypeReglementation == 1 && r == "OTR1" && groupe02) ||
           (p_.TypeReglementation == 1 && r == "AETR" && groupe02) ||
           (r == "OTR2" && p_.TypeConducteurIndep == 1);
}

TDateTime TZemModuleInfractionSuisse::NormeReposHebdo(int Lieu) const {
    if (p_.Reglementation == "OTR2")
        return p_.RepHebdo24 + (p_.TypeConducteurIndep != 1 ? 9 * kOneHour : 0);
    return p_.UseLieuReposH && Lieu == 1 ? p_.RepHebdo36 : p_.RepHebdo24;
}

void TZemModuleInfractionSuisse::EvaluationHebdo() {
    if (reposJournees_.empty()) return;
    const TDateTime delai = RegleDeuxSemaines() ? 14 : 7;
    // The first rest only anchors the deadline and is not judged, so the loop starts at 1.
    e_.EcheanceHebdo = reposJournees_.front()->Fin + delai;
    TDateTime precedent = -1;
    int compteurDeuxSemaines = 0;
    TRepos plusLong;
    std::size_t positionPlusLong = 0;
    for (std::size_t i = 1; i < reposJournees_.size(); ++i) {
        const TRepos& r = reposJournees_[i];
        const TDateTime duree = r->Fin - r->Debut;
        const bool plusLongDeFenetre =
            p_.UseDecoupEnreg ? r->Genre == 2
                              : !plusLong || Depasse(duree, plusLong->Fin - plusLong->Debut);
        if (plusLongDeFenetre) {
            plusLong = r;
            positionPlusLong = i;
        }
        // Without UseDecoupEnreg, a window closes at the first rest that ends on or after the
        // deadline, and the longest rest seen in it is judged. Rests after the last closed window
        // are not judged.
        const bool evalue = p_.UseDecoupEnreg ? r->Genre == 2 : r->Fin >= e_.EcheanceHebdo;
        if (!evalue || !plusLong) continue;

        const TPGRepos& p = *plusLong;
        const TDateTime d = p.Fin - p.Debut;
        if (p_.TypeReglementation == 2) {
            ControleReposHebdo14j(p, precedent);
        } else {
            const TDateTime norme = NormeReposHebdo(p.Lieu);
            if (p_.Reglementation != "OTR2") {
                // Only the part before the deadline counts here. With a norm of 24 h, a rest of 30
                // h that starts 10 h before the deadline is reported with 10 h. One that starts
                // after the deadline has a negative length and gives no row.
                const TDateTime fin = std::min(p.Fin, e_.EcheanceHebdo);
                const TDateTime longueur = fin - p.Debut;
                bool ecrit = longueur >= 0 && Avant(longueur, norme);
                if (ecrit && RegleDeuxSemaines()) {
                    ecrit = ++compteurDeuxSemaines >= 2;
                    if (ecrit) compteurDeuxSemaines = 0;
                }
                if (ecrit) AjouteResultat(Ligne(10, 0, p.Debut, fin, longueur, norme));
            } else if (Avant(d, norme)) {
                AjouteResultat(Ligne(10, 0, p.Debut, p.Fin, d, norme));
            }
            // The whole rest counts here, not just the part before the deadline. With RepHebdo45
            // at 45 h, a rest of 30 h owes 15 h and one of 50 h leaves a surplus of 5 h.
            if (Avant(d, p_.RepHebdo45))
                AjouteRecup("H", p.Debut, p.Fin, p_.RepHebdo45 - d, 1);
            else
                AjouteRecup("H", p.Debut + p_.RepHebdo45, p.Fin, d - p_.RepHebdo45, 0);
        }
        // Moved only after the checks, because ControleReposHebdo14j and the comment text of code
        // 13 read the old deadline while rows are added.
        e_.EcheanceHebdo = p.Fin + delai;
        listeRH_.Add(std::make_unique<TRH>(TRH{p.Debut, p.Fin}));
        plusLong.reset();
        // Rests between the longest and the current one are read again as candidates for the next
        // window.
        i = positionPlusLong;  // the scan goes on after the longest
    }
}

// A rest below RepHebdo24 gives code 41 and no compensation entry. A longer one is also paired
// with the previous rest: with RepHebdo45 at 45 h, 30 h followed by 28 h gives code 41, and the
// second owes 17 h. The caller starts PrecedentLongest at -1, so the first rest has no partner.
void TZemModuleInfractionSuisse::ControleReposHebdo14j(const TPGRepos& Longest,
                                                       TDateTime& PrecedentLongest) {
    const TDateTime d = Longest.Fin - Longest.Debut;
    const TDateTime s = Longest.Debut;
    const TDateTime f = s + d;
    const TDateTime echeance = e_.EcheanceHebdo;
    if (Avant(d, p_.RepHebdo24)) {
        AjouteResultat(Ligne(41, 0, s, f, d, p_.RepHebdo24));
    } else {
        if (s < echeance && Longest.Fin > echeance && Avant(echeance - s, p_.RepHebdo24))
            AjouteResultat(Ligne(13, 0, s, f, d, p_.RepHebdo24));
        if (PrecedentLongest >= 0 && Avant(PrecedentLongest, p_.RepHebdo45) &&
            Avant(d, p_.RepHebdo45))
            AjouteResultat(Ligne(41, 0, s, f, d, p_.RepHebdo45));
        if (Avant(d, p_.RepHebdo45))
            AjouteRecup("H", s, Longest.Fin, p_.RepHebdo45 - d, 1);
        else
            AjouteRecup("H", s + p_.RepHebdo45, Longest.Fin, d - p_.RepHebdo45, 0);
    }
    PrecedentLongest = d;
}

void TZemModuleInfractionSuisse::ControleReposHebdo() {
    if (reposHebdo_.empty()) return;
    const TDateTime delai = RegleDeuxSemaines() ? 14 : 7;
    TDateTime echeance = reposHebdo_.front()->Fin + delai;
    const TPGRepos* precedent = nullptr;
    for (std::size_t i = 1; i < reposHebdo_.size(); ++i) {
        const TPGRepos& w = *reposHebdo_[i];
        const TDateTime norme = NormeReposHebdo(w.Lieu);
        // Runs once per deadline missed before this weekly rest. With a last end on day 0, a delay
        // of 7 and this rest starting on day 16, day 7 is judged first. If the day rest found
        // there runs past day 7, the next deadline is day 14, not later.
        while (w.Genre == 2 && w.Debut >= echeance) {
            const TPGRepos* jour = nullptr;
            for (auto it = reposJournees_.rbegin(); it != reposJournees_.rend() && !jour; ++it)
                if ((*it)->Debut <= echeance) jour = it->get();
            // The day rest of the previous deadline found again: the days after it hold no rest
            // at all (it is neither reported twice nor allowed to hold the deadline in place).
            if (jour == nullptr || jour == precedent) {
                AjouteResultat(Ligne(10, 0, echeance, echeance, 0, norme));
                echeance = w.Fin + delai;
                continue;
            }
            precedent = jour;
            const TDateTime duree = jour->Fin - jour->Debut;
            if (Avant(duree, norme))
                AjouteResultat(Ligne(10, 0, jour->Debut, jour->Fin, duree, norme));
            echeance = (jour->Fin > echeance ? echeance : jour->Fin) + delai;
        }
        echeance = w.Fin + delai;
    }
}

// Drops an entry of either mark that lies wholly within an H entry placed before it, so list order
// matters. After a deletion j stays put, as the next entry has moved into its place.
void TZemModuleInfractionSuisse::FiltreListeRecup() {
    for (int j = 1; j < listeRecup_.Count();) {
        bool inclus = false;
        for (int i = 0; i < j && !inclus; ++i) {
            const TRecup& h = listeRecup_[i];
            inclus = h.TypeRepos == "H" && listeRecup_[j].Debut >= h.Debut &&
                     listeRecup_[j].Fin <= h.Fin;
        }
        if (inclus)
            listeRecup_.Delete(j);
        else
            ++j;
    }
}

void TZemModuleInfractionSuisse::FusionneListeRecup() {
    // Merges touching entries of one kind and mark, the first pair in list order first, until
    // none touch. Entries before i touched nothing when they were passed and only entry i has
    // changed since, so the first pair either joins an earlier entry to i or i to a later one.
    const auto touche = [this](int a, int b) {
        const TRecup& x = listeRecup_[a];
        const TRecup& y = listeRecup_[b];
        return x.TypeRepos == y.TypeRepos && x.Marque == y.Marque &&
               (Meme(x.Fin, y.Debut) || Meme(y.Fin, x.Debut));
    };
    // Entry a keeps its own Echeance. For example, 10:00-12:00 with 2 h and 12:00-15:00 with 3 h
    // become 10:00-15:00 with 5 h. The fields of y are read before the deletion ends its life.
    const auto absorbe = [this](int a, int b) {
        TRecup& x = listeRecup_[a];
        const TRecup& y = listeRecup_[b];
        if (Meme(x.Fin, y.Debut))
            x.Fin = y.Fin;
        else
            x.Debut = y.Debut;
        x.Montant += y.Montant;
        listeRecup_.Delete(b);
    };
    for (int i = 0; i < listeRecup_.Count();) {
        int p = 0;
        while (p < i && !touche(p, i)) ++p;
        if (p < i) {
            absorbe(p, i);
            i = p;
            continue;
        }
        int j = i + 1;
        while (j < listeRecup_.Count() && !touche(i, j)) ++j;
        if (j < listeRecup_.Count())
            absorbe(i, j);
        else
            ++i;
    }
}

void TZemModuleInfractionSuisse::TraiteRecup() {
    FiltreListeRecup();
    FusionneListeRecup();
    // Compared after the merge, so it is the end of the merged surplus that must match the end of
    // a weekly rest.
    for (const auto& rh : listeRH_)
        for (int i = 0; i < listeRecup_.Count();)
            if (listeRecup_[i].Marque == 0 && listeRecup_[i].TypeRepos == "R" &&
                Meme(listeRecup_[i].Fin, rh->Fin))
                listeRecup_.Delete(i);
            else
                ++i;
    TriParDebut(listeRecup_);
    for (const auto& r : listeRecup_) {
        TLigneResultat l = Ligne(30, 0, r->Debut, r->Fin, r->Montant, r->Marque == 1 ? 1 : 0);
        l.Col2 = r->TypeRepos;
        l.NonInfraction = true;
        AjouteResultat(l);
    }
    while (!listeRecup_.Empty()) {
        auto r = listeRecup_.Extract(0);
        (r->Marque == 1 ? listeAdd_ : listeSup_).Add(std::move(r));
    }
    // For each day rest, debts that have fallen due are reported before surpluses can cancel any.
    // Debts still open after the last rest are cleared without a row of code 11 or 15.
    for (const TRepos& jour : reposJournees_) {
        ControleRecup(*jour);
        DeduitSurplusRecup(*jour);
    }
    listeAdd_.Clear();
    listeSup_.Clear();
    reposJournees_.clear();
    listeRH_.Clear();
}

void TZemModuleInfractionSuisse::ControleRecup(const TPGRepos& Repos) {
    const TDateTime dernierJour = DateOf(finPeriode_);
    for (int i = 0; i < listeAdd_.Count();) {
        const TRecup& r = listeAdd_[i];
        if (r.Echeance > Repos.Fin) {
            ++i;
            continue;
        }
        // The deadline travels in the norm field, where the text for codes 11 and 15 reads it as a
        // date. The row is built before the deletion because r refers to the deleted entry.
        TLigneResultat l =
            Ligne(r.TypeRepos == "R" ? 15 : 11, 0, r.Debut, r.Fin, r.Montant, r.Echeance);
        l.NonInfraction = r.Echeance > dernierJour;
        AjouteResultat(l);
        listeAdd_.Delete(i);
    }
}

// A debt is cancelled whole or not at all, and what is left of a surplus carries over to later
// debts and later calls. A surplus of 10 h facing debts of 8 h, 3 h and 2 h, all ending after
// Repos, cancels the first and the last.
void TZemModuleInfractionSuisse::DeduitSurplusRecup(const TPGRepos& Repos) {
    for (const auto& surplus : listeSup_) {
        for (int i = 0; i < listeAdd_.Count();) {
            const TRecup& r = listeAdd_[i];
            if (r.Fin > Repos.Fin && !Depasse(r.Montant, surplus->Montant)) {
                surplus->Montant -= r.Montant;
                listeAdd_.Delete(i);
            } else {
                ++i;
            }
        }
    }
}

}  // namespace karvelon
