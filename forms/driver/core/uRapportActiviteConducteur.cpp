/*
 * Turns a driver's activities into day and week totals, then into report rows of the model.
 * ActivitesRapport copies the events into plain records, and ConstruitRapportActivite feeds them
 * in time order to TParcoursJours, which cuts the days at the rests that have a rest kind. The
 * days are then limited to the period, filled in and sorted before they are grouped by week, a
 * step that relies on that order. CreeLignesRapportActivite writes the result into the driver's
 * space, and the day rows it returns go to SupprimeLignesJours once they have served.
 */
#include "forms/driver/core/uRapportActiviteConducteur.h"

#include <algorithm>

#include "model/control/BusinessClassesControle.h"
#include "tacho/model/zemEventFilters.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"

namespace karvelon {

namespace {

constexpr TDateTime kQuinzeMinutes = 15.0 / 1440.0;

// The night intervals from the day before the activity's start day, one day at a time while they
// start before its end: their overlaps with the activity.
TDateTime HeuresNuit(const TActiviteRapport& a, TDateTime nuitDebut, TDateTime nuitFin) {
    // Starting a day early catches a night begun the evening before: with a night from 22:00 to
    // 06:00, an activity from 05:00 to 07:00 gets its one hour from the previous day's interval.
    TDateTime debut = DateOf(a.DebutLocal) - 1 + nuitDebut;
    // A night that ends at an earlier time than it starts crosses midnight, hence the extra day.
    // Equal times give an empty interval and no night hours.
    TDateTime fin = DateOf(a.DebutLocal) - 1 + nuitFin + (nuitFin < nuitDebut ? 1 : 0);
    TDateTime total = 0;
    for (; debut <= a.FinLocal; debut += 1, fin += 1) {
        const TDateTime recouvrement = std::min(fin, a.FinLocal) - std::max(debut, a.DebutLocal);
        if (recouvrement > 0)
            total += recouvrement;
    }
    return total;
}

// Builds the days in a single pass, so activities must be added in time order. Those met before
// the first rest with a kind belong to no day and are dropped, and the last day, which no rest
// closes, keeps RJ and RJ24 at 0.
class TParcoursJours {
public:
    explicit TParcoursJours(const TPeriodeRapportActivite& periode)
        : nuitDebut_(TimeOf(periode.NuitDebut)), nuitFin_(TimeOf(periode.NuitFin)), edition_(periode.Edition) {}

    void Ajoute(const TActiviteRapport& a) {
        if (a.ReposType != 0)
            Repos(a);
        else if (ouvert_)
            Activite(a, jours_.back());
    }

    std::vector<TJourRapport> Jours() && { return std::move(jours_); }

private:
    // A rest with a rest kind ends the open day and opens the next.
    void Repos(const TActiviteRapport& repos) {
        if (ouvert_) {
            TJourRapport& jour = jours_.back();
            // A rest that would run into the year 2500 or later counts as 0 rather than as a
            // duration of centuries.
            jour.RJ = jour.DF + repos.DureeBloc >= EncodeDate(2500, 1, 1) ? 0 : repos.DureeBloc;
            // The rest that falls within 24 hours of the day's start, counted from the last
            // service activity: a day opened at 06:00 with work until 20:00 and a rest ending at
            // 07:00 gives 06:00 less 20:00, so 10 hours. The floor of 0 covers work that went on
            // past the 24 hours.
            jour.RJ24 = std::max(std::min(jour.DD + 1, repos.FinLocal) - finTravail_, TDateTime(0));
        }
        // Adding a day can move the vector's storage, so the closed day's reference must not be
        // used from here on.
        TJourRapport& nouveau = jours_.emplace_back();
        nouveau.DD = repos.FinLocal;
        ouvert_ = true;
    }

    void Activite(const TActiviteRapport& a, TJourRapport& jour) {
        const bool service = a.Type == atConduite || a.Type == atTravail || a.Type == atDispo;
        if (a.Type == atConduite)
            jour.Conduite += a.Duree;
        else if (a.Type == atTravail)
            jour.Travail += a.Duree;
        else if (a.Type == atDispo)
            jour.Dispo += a.Duree;
        else if (a.Type == atRepos && edition_ == 2 && CompareDateTime(a.DureeBloc, kQuinzeMinutes) < 0)
            jour.Travail += a.Duree;
        // A rest block under 15 minutes, counted as Travail in edition 2, is still not service: it
        // adds no night hours and leaves finTravail_ and DF where they were.
        if (service) {
            jour.HeuresNuit += HeuresNuit(a, nuitDebut_, nuitFin_);
            finTravail_ = a.FinLocal;
        }
        jour.Kms += a.Kms;
        if (a.Type != atRepos)
            jour.DF = a.FinLocal;
    }

    TDateTime nuitDebut_;
    TDateTime nuitFin_;
    int edition_;
    bool ouvert_ = false;
    TDateTime finTravail_ = 0;
    std::vector<TJourRapport> jours_;
};

// The days of the period only, each calendar day of it with at least one, by start.
void CadreSurPeriode(std::vector<TJourRapport>& jours, TDateTime premier, TDateTime dernier) {
    std::erase_if(jours, [&](const TJourRapport& j) { return j.DD < premier || j.DD >= dernier; });
    for (TDateTime jour = premier; jour <= dernier; jour += 1) {
        const bool present =
            std::any_of(jours.begin(), jours.end(), [&](const TJourRapport& j) { return DateOf(j.DD) == jour; });
        if (!present) {
            TJourRapport& vide = jours.emplace_back();
            vide.DD = jour;
            vide.DF = jour;
        }
    }
    // The filler days were appended at the end, and Semaines takes its week range from the first
    // and last elements, so the order has to be restored here.
    std::stable_sort(jours.begin(), jours.end(), [](const TJourRapport& a, const TJourRapport& b) { return a.DD < b.DD; });
}

// One week for each key from the first day's to the last day's.
std::vector<TSemaineRapport> Semaines(const std::vector<TJourRapport>& jours) {
    if (jours.empty())
        return {};
    std::vector<std::pair<std::int32_t, TDateTime>> cles;
    for (const TJourRapport& jour : jours)
        cles.emplace_back(CleSemaine(jour.DD), jour.Conduite);
    return SemainesRapport(cles, cles.front().first, cles.back().first);
}

}  // namespace

std::vector<TSemaineRapport> SemainesRapport(const std::vector<std::pair<std::int32_t, TDateTime>>& jours,
                                             std::int32_t premiere, std::int32_t derniere) {
    std::vector<TSemaineRapport> semaines;
    // Weeks without a day are created too, so that the week before in the list is also the one
    // numbered just before.
    for (std::int32_t numero = premiere; numero <= derniere; ++numero)
        semaines.push_back({numero, {}, 0, 0});
    for (std::size_t i = 0; i < jours.size(); ++i) {
        const auto [numero, conduite] = jours[i];
        if (numero < premiere || numero > derniere)
            continue;
        // The range check above keeps this index inside the list, which starts at premiere.
        TSemaineRapport& semaine = semaines[static_cast<std::size_t>(numero - premiere)];
        // Stores a position in the input, valid as long as the caller does not reorder its days.
        semaine.Jours.push_back(i);
        semaine.Conduite += conduite;
    }
    TDateTime precedente = 0;
    // Driving of 40, 0 and 30 hours in three weeks gives 40, 40 and 30 over two weeks; the first
    // week has nothing before it to add.
    for (TSemaineRapport& semaine : semaines) {
        semaine.ConduiteSur2Semaines = semaine.Conduite + precedente;
        precedente = semaine.Conduite;
    }
    return semaines;
}

std::vector<TActiviteRapport> ActivitesRapport(const TEventList& evenements) {
    std::vector<TActiviteRapport> activites;
    TFindEvent recherche;
    for (auto* a = evenements.FindFirstOf<TEventActivite>(recherche, FiltreVersion(false)); a != nullptr;
         a = evenements.FindNextOf<TEventActivite>(recherche)) {
        // The values are matched to the fields by position, and several share a type, so a change
        // of order in TActiviteRapport would compile and mix them up.
        activites.push_back({a->GetTypeActivite(), a->GetReposType(), a->GetstartDateLocal(), a->GetendDateLocal(),
                             a->duration, a->GetDureeBloc(), a->GetKms()});
    }
    return activites;
}

std::optional<TRapportActivite> ConstruitRapportActivite(const std::vector<TActiviteRapport>& activites,
                                                         const TPeriodeRapportActivite& periode) {
    const TDateTime premier = DateOf(periode.DebutPeriodeControle);
    const TDateTime dernier = DateOf(periode.FinPeriodeControleCalc);
    if (dernier < premier)
        return std::nullopt;
    TParcoursJours parcours(periode);
    // Every activity is walked, even outside the period, because the rest that opens a day or
    // closes it may lie beyond the bounds; the trimming comes afterwards.
    for (const TActiviteRapport& activite : activites)
        parcours.Ajoute(activite);
    TRapportActivite rapport;
    rapport.Jours = std::move(parcours).Jours();
    CadreSurPeriode(rapport.Jours, premier, dernier);
    rapport.Semaines = Semaines(rapport.Jours);
    return rapport;
}

std::vector<TRapportActiviteJour*> CreeLignesRapportActivite(TConducteur& conducteur, const TRapportActivite& rapport) {
    TModelSpace& espace = conducteur.Space();
    // Index 0 is read afresh each time because the list shrinks as its rows are deleted.
    while (conducteur.GetrRapportActiviteSemaine().Count() > 0)
        conducteur.GetrRapportActiviteSemaine()[0]->Delete();
    std::vector<TRapportActiviteJour*> lignes;
    for (const TSemaineRapport& semaine : rapport.Semaines) {
        auto& ligneSemaine = espace.Create<TRapportActiviteSemaine>();
        ligneSemaine.SetNumeroSemaine(semaine.NumeroSemaine);
        ligneSemaine.SetConduiteSur2Semaines(semaine.ConduiteSur2Semaines);
        ligneSemaine.SetrControlable(&conducteur);
        for (const std::size_t i : semaine.Jours) {
            const TJourRapport& jour = rapport.Jours[i];
            auto& ligne = espace.Create<TRapportActiviteJour>();
            ligne.SetDD(jour.DD);
            ligne.SetDF(jour.DF);
            ligne.SetConduite(jour.Conduite);
            ligne.SetTravail(jour.Travail);
            ligne.SetDispo(jour.Dispo);
            ligne.SetRJ(jour.RJ);
            ligne.SetRJ24(jour.RJ24);
            ligne.SetHeuresNuit(jour.HeuresNuit);
            ligne.SetKms(jour.Kms);
            ligne.SetrSemaine(&ligneSemaine);
            lignes.push_back(&ligne);
        }
    }
    return lignes;
}

void SupprimeLignesJours(const std::vector<TRapportActiviteJour*>& jours) {
    for (TRapportActiviteJour* jour : jours)
        jour->Delete();
}

}  // namespace karvelon
