#pragma once
// Events written from entered activities.
#include <memory>

#include "tacho/model/zemEvents.h"

namespace karvelon {

class TContexteVehicule;

// An activity with the card inserted, the type as its first-recorded type; start read as UTC
// when modeUTC, as local time otherwise.
std::unique_ptr<TEventActivite> NouvelleActiviteSaisie(TActiviteType type, TDateTime debut,
                                                       TDateTime duree, bool modeUTC);
// A vehicle use of the context's vehicle (no identification number), from debut to fin.
std::unique_ptr<TEventVehicleUsed> NouvelleUtilisationVehicule(const TContexteVehicule& contexte,
                                                               TDateTime debut, TDateTime fin,
                                                               bool modeUTC);

}  // namespace karvelon
