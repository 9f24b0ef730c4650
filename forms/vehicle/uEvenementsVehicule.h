#pragma once
// The event sources and time windows of the vehicle form: the vehicle's slot 0 and slot 1, the
// driver chosen in the "Conducteur" graph and the selected reading alone; the charts', the
// readings' and the speed windows.
#include "display/core/zemPlages.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventQuerys.h"

namespace karvelon {

class TVehicule;

class TEvenementsVehicule {
public:
    TEvenementsVehicule();
    ~TEvenementsVehicule();
    TEvenementsVehicule(const TEvenementsVehicule&) = delete;
    TEvenementsVehicule& operator=(const TEvenementsVehicule&) = delete;

    // The vehicle's bases on its link's reading manager, the main query on its activity selection
    // (the vehicle's own query gets it back at the next change).
    void Lie(TVehicule& vehicule);
    void Delie();

    TzemEventBase Base;             // slot 0, slot filter
    TzemEventBase BaseConvoyeur;    // slot 1
    TzemEventBase BaseConducteur;   // slot 0 of a driver, no slot filter
    TzemEventBase BaseSource;       // the selected reading alone, slot 0 or 1
    TzemEventQuery Query;
    TzemEventQuery QueryConvoyeur;
    TzemEventQuery QueryConducteur;
    TzemEventQuery QuerySource;

    TzemPlage PlageSemaine;  // 7 days, by week
    TzemPlage PlageJour;     // by day
    TzemPlage PlageZoom;
    TzemPlage PlageSource;   // 7 days, by week
    TzemPlage PlageVitesseTemps;
    TzemPlage PlageVitesseDistance;

private:
    TVehicule* vehicule_ = nullptr;  // whose link's selection the query holds
};

}  // namespace karvelon
