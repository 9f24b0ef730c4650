#pragma once
// The parameters the driver form gives its report projects, as plain maps from the values they
// are made of: those every driver report shares, the service-time line and the activity report's.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/uParametresRapports.h"

namespace karvelon {

// The duration text of the driver's first infringement of a type code; none without one.
using TDureeInfractionParType = std::function<std::optional<std::string>(int code)>;

struct TSourceRapportConducteur {
    bool PaysSet = false;
    std::string TitreApplication;  // with the regulation versions when the settings ask
    std::string FDCNom;            // of the workstation
    std::string CodeDepartement;   // of the workstation's department; empty without one
    // The service-time line.
    bool Service26Semaines = false;  // CP_ActiveInfractionService26Semaines
    std::string Reglementation;      // the driver's
    TDureeInfractionParType DureeInfraction;
};

TParametresRapport ParametresCommunsRapportConducteur(const TSourceRapportConducteur& source, const TLibelles& libelles);

// "InfSvce26Sem": the 17-week line of a "UE" driver's type-23 infringement, the 26-week line of
// another regulation's type-24 one; empty without it or with the setting off.
std::string LigneServiceSemaines(const TSourceRapportConducteur& source, const TLibelles& libelles);

// The hidden vehicle data of a company control (place type 0 or 1) when the setting asks.
bool MasqueDonneesVehicule(bool reglage, std::int32_t lieuType);

// The common parameters, then the activity report's: its titles, the column titles from the
// items of ListBoxColRAC ("(UTC)" after the two date columns with the workstation's shift) and
// the service-time line.
TParametresRapport ParametresRapportActivite(const TSourceRapportConducteur& source, bool decalage,
                                             const std::vector<std::string>& colonnesRAC, const TLibelles& libelles);

}  // namespace karvelon
