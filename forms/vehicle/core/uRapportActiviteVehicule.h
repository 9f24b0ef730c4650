#pragma once
// The vehicle activity report without the model: the day and week records made from the vehicle's
// two slots over the control's period, and the report rows of the model made from them.
#include <cstdint>
#include <optional>
#include <vector>

#include "forms/driver/core/uRapportActiviteConducteur.h"
#include "tacho/model/zemActivites.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class TEventList;
class TVehicule;

// One activity as the vehicle reports read it (local times, duration in days).
struct TActiviteVehicule {
    TActiviteType Type = atInconnu;
    TDateTime DebutLocal = 0;
    TDateTime FinLocal = 0;
    std::int32_t Kms = 0;
    bool Incertaine = false;  // card state unknown or withdrawn
    TDateTime Duree = 0;
};

// The current versions of the activities of a merged list, in list order.
std::vector<TActiviteVehicule> ActivitesVehicule(const TEventList& evenements);

struct TJourVehicule {
    TDateTime DateJour = 0;
    TDateTime Conduite = 0;
    TDateTime Travail = 0;
    TDateTime Dispo = 0;
    TDateTime TravailEquipier = 0;
    TDateTime DispoEquipier = 0;
    std::int32_t Kms = 0;
};

// A week as the driver report's: its number, the indexes of its days, its driving and two-week driving.
using TSemaineVehicule = TSemaineRapport;

struct TRapportActiviteVehicule {
    std::vector<TJourVehicule> Jours;  // one a day, in order
    std::vector<TSemaineVehicule> Semaines;
};

// The days from the day of the period's start to the day of its end and their weeks: the week
// before the first when a day has an activity, the week after the last unless it is a Monday. An
// activity's distance is shared between the days it touches by its time in each. None when the
// period ends on a day before its start.
std::optional<TRapportActiviteVehicule> ConstruitRapportActiviteVehicule(const std::vector<TActiviteVehicule>& slot0,
                                                                         const std::vector<TActiviteVehicule>& slot1,
                                                                         TDateTime debutPeriode, TDateTime finPeriode);

// The distance of an activity on each day it touches (local days), the last one taking the rest;
// an activity without duration counts on its first day.
struct TPartKms {
    TDateTime Jour = 0;
    std::int32_t Kms = 0;
};
std::vector<TPartKms> RepartitionKms(const TActiviteVehicule& activite);

// Replaces the vehicle's week rows (and their days) by the report's.
void CreeLignesRapportActiviteVehicule(TVehicule& vehicule, const TRapportActiviteVehicule& rapport);
void SupprimeLignesRapportActiviteVehicule(TVehicule& vehicule);

}  // namespace karvelon
