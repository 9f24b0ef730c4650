/*
 * Turns typed times into event objects, bringing each start and end to UTC first and leaving the
 * duration untouched.
 */
#include "display/entry/zemActiviteEvents.h"

#include "display/entry/zemActiviteTypes.h"
#include "tacho/model/zemID1B.h"

namespace karvelon {

namespace {
// In UTC mode the typed value already is UTC, and converting it would shift it by the zone offset.
TDateTime VersUTC(TDateTime date, bool modeUTC) {
    return modeUTC ? date : DateLocalToGMT(date);
}
}  // namespace

std::unique_ptr<TEventActivite> NouvelleActiviteSaisie(TActiviteType type, TDateTime debut,
                                                       TDateTime duree, bool modeUTC) {
    constexpr std::uint8_t kCarteInseree = 1;
    // The duration is a length of time, not a moment, so it skips the conversion that the start
    // gets.
    return std::make_unique<TEventActivite>(type, VersUTC(debut, modeUTC), kCarteInseree, type,
                                            false, duree, -1, std::string(), std::string());
}

std::unique_ptr<TEventVehicleUsed> NouvelleUtilisationVehicule(const TContexteVehicule& contexte,
                                                               TDateTime debut, TDateTime fin,
                                                               bool modeUTC) {
    auto vehicule = std::make_shared<TID1BVehicule>(contexte.GetPays(), std::string(),
                                                    contexte.GetImmatriculation());
    // Both ends need VersUTC; converting only one would stretch or shrink the period by the zone
    // offset.
    return std::make_unique<TEventVehicleUsed>(contexte.GetKmDebut(), VersUTC(debut, modeUTC),
                                               VersUTC(fin, modeUTC), contexte.GetKmFin(), 0,
                                               std::move(vehicule));
}

}  // namespace karvelon
