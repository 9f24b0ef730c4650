#pragma once
// The parameters the vehicle reports give their projects, as plain maps from the values they are
// made of: the activity report's and the two mileage reports'.
#include <cstdint>
#include <string>
#include <vector>

#include "forms/driver/core/uParametresRapportsConducteur.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

struct TSourceRapportVehicule {
    TSourceRapportConducteur Commun;  // the header every driver and vehicle report shares
    bool Decalage = false;            // the workstation's EnableDecalage is 1
    bool VINDansRapports = false;     // CP_VINDansRapportsVehic
    std::string Pays;                 // the vehicle's
    std::string Immatriculation;      // the activity report's; the mileage reports' file-name base
    std::string VIN;                  // the vehicle's; the mileage reports' VIN text
};

// A text without its leading blanks.
std::string SansBlancsDebut(const std::string& texte);

// The common parameters, then the vehicle, the column titles from the items of ListBoxColRAV
// ("(UTC)" after the first with the workstation's shift) and the titles.
TParametresRapport ParametresRapportActiviteVehicule(const TSourceRapportVehicule& source,
                                                     const std::vector<std::string>& colonnesRAV,
                                                     const TLibelles& libelles);

// The totals the anomaly report prints.
struct TTotauxKilometrage {
    std::int32_t SommeEcarts = 0;
    TDateTime ConduiteSC = 0;
    std::int32_t NbConduiteSC = 0;
};

// The common parameters, then the mileage report's (anomalies false) or the anomaly report's, with
// the column titles from the items of ListBoxColRKV ("(UTC)" after the two dates with the shift).
TParametresRapport ParametresRapportKilometrage(const TSourceRapportVehicule& source, bool anomalies,
                                                const TTotauxKilometrage& totaux,
                                                const std::vector<std::string>& colonnesRKV,
                                                const TLibelles& libelles);

}  // namespace karvelon
