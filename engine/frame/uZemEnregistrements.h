#pragma once
// Records shared by the calculation modules: weeks, day codes, rests, compensations, breaks.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame/uZemListeObjets.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// One calendar week of a driver.
struct TSemaine {
    TDateTime Debut = 0;  // Monday 00:00
    TDateTime Fin = 0;    // Debut + 7 days - 1 ms
    TDateTime Service = 0;
    TDateTime Conduite = 0;
    TDateTime Travail = 0;
    TDateTime Dispo = 0;
    int NbConduite = 0;     // number of driving periods
    int Compteur = 0;       // counted by IncrementeCompteurSemaine
    int CompteurRepos = 0;  // counted by IncrementeCompteurReposSemaine
};
using TListeSemaine = TZemListeObjets<TSemaine>;

// Index of the week starting exactly at Debut (the last one when several do); when absent and
// Creer is set, a new week is appended and its index returned; else -1.
int IndexSemaine(TListeSemaine& List, bool Creer, TDateTime Debut);
// Add the span Debut..Fin to the week totals, split at the Monday between them (a span crosses at
// most one boundary: the first week gets everything up to the Monday of Fin).
void AjouteService(TListeSemaine& List, TDateTime Debut, TDateTime Fin);
// Driving also counts one driving period in each week it touches and adds to the service.
void AjouteConduite(TListeSemaine& List, TDateTime Debut, TDateTime Fin);
// Other work and availability: the caller adds the service separately.
void AjouteTravail(TListeSemaine& List, TDateTime Debut, TDateTime Fin);
void AjouteDispo(TListeSemaine& List, TDateTime Debut, TDateTime Fin);
void IncrementeCompteurSemaine(TListeSemaine& List, TDateTime Date);
int IncrementeCompteurReposSemaine(TListeSemaine& List, TDateTime Date);  // the new value

// One day code.
struct TCJ {
    TDateTime DateJ = 0;
    TDateTime Duree = 0;
};
using TListCJ = TZemListeObjets<TCJ>;

// Grows the first entry when it lies on the day of DateJ, else appends a new entry; 0, or -1
// when an error is raised.
int AjouteCodeJournee(TListCJ& List, TDateTime DateJ, TDateTime Duree);

// A rest or a break.
struct TRep_J {
    TRep_J() = default;
    TRep_J(TDateTime debut, TDateTime fin, TDateTime duree)
        : Debut(debut), Fin(fin), Duree(duree) {}
    virtual ~TRep_J() = default;

    TDateTime Debut = 0;
    TDateTime Fin = 0;
    TDateTime Duree = 0;
};

// A weekly rest copied by a rule module.
struct TRH {
    TDateTime Debut = 0;
    TDateTime Fin = 0;
};

// A rest under examination.
struct TPGRepos {
    TPGRepos() = default;
    TPGRepos(TDateTime debut, TDateTime fin, int genre, int lieu)
        : Debut(debut), Fin(fin), Genre(genre), Lieu(lieu) {}

    TDateTime Debut = 0;
    TDateTime Fin = 0;
    int Genre = 0;           // 1 daily, 2 weekly
    int Lieu = 0;            // place mark
    TDateTime AAjouter = 0;  // amount added to the duration
    TDateTime Norme = 0;     // norm applied when the rest is found short

    TDateTime DureeEffective() const { return Fin - Debut + AAjouter; }
    std::unique_ptr<TPGRepos> Copie() const { return std::make_unique<TPGRepos>(*this); }
};

// A compensation owed, with its deadline.
struct TRecup {
    // TypeRepos "R": the day of Fin at 23:59 plus 7 days, then on to a Sunday; otherwise, when
    // Hebdomadaire is set or Option is not 1, the Sunday 23:59 ending the third week after the
    // week of Debut; otherwise the day of Fin at 23:59 plus 21 days.
    TRecup(const std::string& typeRepos, std::uint8_t marque, TDateTime debut, TDateTime fin,
           TDateTime montant, bool hebdomadaire, int option);

    TDateTime Debut = 0;
    TDateTime Fin = 0;
    TDateTime Montant = 0;    // amount owed
    std::uint8_t Marque = 0;  // 1 shortfall to compensate, 0 surplus
    std::string TypeRepos;    // "H" weekly, "R", or another letter
    TDateTime Echeance = 0;
};
using TListeRecup = TZemListeObjets<TRecup>;

// One entry of a break table.
struct TReposCoup {
    static constexpr TDateTime kLibre = -1.0;

    TDateTime Duree = kLibre;  // kLibre marks a free entry
    TDateTime Fin = 0;
    int Ordre = 0;
    TDateTime Conduite = 0;
    TDateTime Valeur = 0;

    bool EstLibre() const { return Duree == kLibre; }
    void Libere() {
        Duree = kLibre;
        Ordre = 0;
    }
    std::unique_ptr<TReposCoup> Copie() const { return std::make_unique<TReposCoup>(*this); }
};

// Stable sort by Key, ascending or descending, two keys closer than 1 ms being equal. When no two
// different keys lie closer than 1 ms the tolerant order is the exact one and a stable sort gives
// it in n log n; otherwise (and for short lists) the tolerant insertion sort runs.
template <class T, class Key>
void TriStableTolerant(TZemListeObjets<T>& List, Key key, bool Croissant) {
    const auto avant = [&key, Croissant](const T& a, const T& b) {
        const int c = CompareDateTime(key(a), key(b));
        return Croissant ? c < 0 : c > 0;
    };
    if (List.Count() < 32) {
        List.Sort(avant);
        return;
    }
    std::vector<TDateTime> cles;
    cles.reserve(static_cast<std::size_t>(List.Count()));
    for (const auto& item : List) cles.push_back(key(*item));
    std::sort(cles.begin(), cles.end());
    bool exact = true;
    for (std::size_t i = 1; i < cles.size() && exact; ++i)
        exact = cles[i] == cles[i - 1] || CompareDateTime(cles[i], cles[i - 1]) != 0;
    if (exact)
        List.StableSort([&key, Croissant](const T& a, const T& b) {
            return Croissant ? key(a) < key(b) : key(b) < key(a);
        });
    else
        List.Sort(avant);
}

// Sorts by start, ascending (values closer than 1 ms are equal; equal ones keep their order).
template <class T>
void TriParDebut(TZemListeObjets<T>& List) {
    TriStableTolerant(List, [](const T& r) { return r.Debut; }, true);
}
// Sorts by duration, longest first (same tolerance).
template <class T>
void TrieParDureeDecroissante(TZemListeObjets<T>& List) {
    TriStableTolerant(List, [](const T& r) { return r.Duree; }, false);
}

// Owning list of rest records.
class TReposList : public TZemListeObjets<TRep_J> {
public:
    void TriParDebut() { karvelon::TriParDebut(*this); }
};

}  // namespace karvelon
