/*
 * Spreads activities over Monday-based weeks, keeps day totals and sets the deadline of a TRecup.
 * The Ajoute functions for weeks go through IndexSemaine, which creates a missing week, and cut a
 * span that crosses into another week. Driving is added to Service as well, whereas AjouteTravail
 * and AjouteDispo touch only their own totals.
 */
#include "engine/frame/uZemEnregistrements.h"

#include <exception>

#include "engine/frame/uZemRoutinesCalcul.h"

namespace karvelon {

// Debut must be the exact Monday value, since weeks are matched by equality. A new week goes to
// the end of the list whatever its date, and a missing one gives -1 when Creer is false.
int IndexSemaine(TListeSemaine& List, bool Creer, TDateTime Debut) {
    for (int i = List.Count() - 1; i >= 0; --i)
        if (List[i].Debut == Debut) return i;
    if (!Creer) return -1;
    TSemaine& semaine = List.Emplace();
    semaine.Debut = Debut;
    // One millisecond short of the next Monday, so neighbouring weeks never overlap.
    semaine.Fin = Debut + 7 - kOneMilliSecond;
    return List.Count() - 1;
}

namespace {

TSemaine& SemaineDe(TListeSemaine& List, TDateTime Date) {
    return List[IndexSemaine(List, true, LundiDeLaSemaine(Date))];
}

// Adds Debut..Fin to one total of its weeks, split at the Monday of Fin; Ajout receives each
// week and its share.
template <class Ajout>
void RepartitSemaines(TListeSemaine& List, TDateTime Debut, TDateTime Fin, Ajout ajout) {
    const TDateTime a = LundiDeLaSemaine(Debut);
    const TDateTime b = LundiDeLaSemaine(Fin);
    TDateTime debut = Debut;
    if (a != b) {
        // Sunday 22:00 to Monday 03:00 puts 2 h in the old week and leaves 3 h for the new one.
        ajout(List[IndexSemaine(List, true, a)], b - debut);
        debut = b;
    }
    ajout(List[IndexSemaine(List, true, b)], Fin - debut);
}

}  // namespace

void AjouteService(TListeSemaine& List, TDateTime Debut, TDateTime Fin) {
    RepartitSemaines(List, Debut, Fin, [](TSemaine& s, TDateTime d) { s.Service += d; });
}

void AjouteConduite(TListeSemaine& List, TDateTime Debut, TDateTime Fin) {
    RepartitSemaines(List, Debut, Fin, [](TSemaine& s, TDateTime d) {
        s.Conduite += d;
        // Runs once per share, so a driving period that crosses into another week is counted in
        // both.
        ++s.NbConduite;
    });
    AjouteService(List, Debut, Fin);
}

void AjouteTravail(TListeSemaine& List, TDateTime Debut, TDateTime Fin) {
    RepartitSemaines(List, Debut, Fin, [](TSemaine& s, TDateTime d) { s.Travail += d; });
}

void AjouteDispo(TListeSemaine& List, TDateTime Debut, TDateTime Fin) {
    RepartitSemaines(List, Debut, Fin, [](TSemaine& s, TDateTime d) { s.Dispo += d; });
}

void IncrementeCompteurSemaine(TListeSemaine& List, TDateTime Date) {
    ++SemaineDe(List, Date).Compteur;
}

int IncrementeCompteurReposSemaine(TListeSemaine& List, TDateTime Date) {
    return ++SemaineDe(List, Date).CompteurRepos;
}

int AjouteCodeJournee(TListCJ& List, TDateTime DateJ, TDateTime Duree) {
    try {
        if (!List.Empty() && DateOf(List[0].DateJ) == DateOf(DateJ)) {
            List[0].Duree += Duree;
        } else {
            TCJ& code = List.Emplace();
            code.DateJ = DateJ;
            code.Duree = Duree;
        }
        return 0;
    } catch (const std::exception&) {
        // A standard exception, such as a failed allocation, becomes a return code instead of
        // reaching the caller.
        return -1;
    }
}

namespace {

constexpr TDateTime kMinuit = 1 - kOneMinute;  // 23:59 of a day

// Type "R" counts from the end of the rest and ignores the last two arguments. Otherwise a
// non-weekly rest with option 1 gets 21 days from its end: the 10th gives the 31st at 23:59. The
// remaining cases count from the Monday of the start: Monday the 1st gives Sunday the 28th at
// 23:59.
TDateTime EcheanceRecup(const std::string& typeRepos, TDateTime debut, TDateTime fin,
                        bool hebdomadaire, int option) {
    if (typeRepos == "R") {
        return JourSemaineApres(DateOf(fin) + kMinuit + 7, 7);
    }
    if (!hebdomadaire && option == 1) return DateOf(fin) + kMinuit + 21;
    return LundiDeLaSemaine(debut) + 28 - kOneMinute;
}

}  // namespace

// The deadline is computed from the arguments, not the members, so it does not depend on the order
// in which members are initialised.
TRecup::TRecup(const std::string& typeRepos, std::uint8_t marque, TDateTime debut, TDateTime fin,
               TDateTime montant, bool hebdomadaire, int option)
    : Debut(debut),
      Fin(fin),
      Montant(montant),
      Marque(marque),
      TypeRepos(typeRepos),
      Echeance(EcheanceRecup(typeRepos, debut, fin, hebdomadaire, option)) {}

}  // namespace karvelon
