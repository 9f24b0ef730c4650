#pragma once
// The driver activity report without the model: the day and week records made from the driver's
// activities over the control's period, and the report rows of the model made from them.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class TConducteur;
class TEventList;
class TRapportActiviteJour;

// One activity as the report reads it (local times, durations in days).
struct TActiviteRapport {
    TActiviteType Type = atInconnu;
    std::uint8_t ReposType = 0;  // 0 none, 1 daily, 2 weekly
    TDateTime DebutLocal = 0;
    TDateTime FinLocal = 0;
    TDateTime Duree = 0;
    TDateTime DureeBloc = 0;     // the run of linked activities of the same kind around it
    std::int32_t Kms = 0;
};

// The current versions of the activities of a merged list, in time order.
std::vector<TActiviteRapport> ActivitesRapport(const TEventList& evenements);

struct TJourRapport {
    TDateTime DD = 0;  // the end of the rest that opened it, midnight for an empty day
    TDateTime DF = 0;  // the end of its last activity other than rest
    TDateTime Conduite = 0;
    TDateTime Travail = 0;
    TDateTime Dispo = 0;
    TDateTime RJ = 0;
    TDateTime RJ24 = 0;
    TDateTime HeuresNuit = 0;
    std::int32_t Kms = 0;
};

struct TSemaineRapport {
    std::int32_t NumeroSemaine = 0;
    std::vector<std::size_t> Jours;  // indexes of its days
    TDateTime Conduite = 0;
    TDateTime ConduiteSur2Semaines = 0;
};

// One week for each number from the first to the last; each day (its week number and its driving)
// joins the week of its number, a day outside them none. The two-week driving of a week is its own
// plus the driving of the week before it in the list.
std::vector<TSemaineRapport> SemainesRapport(const std::vector<std::pair<std::int32_t, TDateTime>>& jours,
                                             std::int32_t premiere, std::int32_t derniere);

struct TRapportActivite {
    std::vector<TJourRapport> Jours;  // by start
    std::vector<TSemaineRapport> Semaines;
};

struct TPeriodeRapportActivite {
    TDateTime DebutPeriodeControle = 0;
    TDateTime FinPeriodeControleCalc = 0;
    TDateTime NuitDebut = 0;  // times of day; the date part is ignored
    TDateTime NuitFin = 0;
    int Edition = 0;
};

// The days and weeks of the period; none when the period ends on a day before its start.
std::optional<TRapportActivite> ConstruitRapportActivite(const std::vector<TActiviteRapport>& activites,
                                                         const TPeriodeRapportActivite& periode);

// Replaces the driver's weekly rows by the report's, each holding its new day rows (made in the
// driver's space); the day rows made, which the caller frees after the run.
std::vector<TRapportActiviteJour*> CreeLignesRapportActivite(TConducteur& conducteur, const TRapportActivite& rapport);
void SupprimeLignesJours(const std::vector<TRapportActiviteJour*>& jours);

}  // namespace karvelon
