#pragma once
// The time zones of the workstation, as the Windows time-zone table numbers them: a control stores
// the zone's index (105, Paris, by default).
#include <cstdint>
#include <span>

#include "model/framework/zemModel.h"

namespace karvelon {

struct TFuseauWindows {
    std::int32_t Index;    // the zone's number in the Windows table
    const char* Affichage;  // the name shown, "(GMT+01:00) Bruxelles, Copenhague, Madrid, Paris"
    std::int32_t Biais;    // minutes from local time to UTC (UTC = local + bias): -60 for Paris
    bool HeureEte;         // the zone's daylight bias differs from its standard bias
};

// The zones, by increasing index.
std::span<const TFuseauWindows> FuseauxWindows();

// Creates one transient time zone per zone of the table: Intitule the name shown, Decalage the
// bias in hours (bias / 60), GestionHeureEte, ID the index.
void CreeFuseauxHoraires(TModelSpace& space);

}  // namespace karvelon
