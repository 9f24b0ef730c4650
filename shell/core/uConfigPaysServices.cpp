/*
 * Answers each question straight from ConfigPays() at the moment of the call and keeps no copy, so
 * settings loaded later show at the next call.
 */
#include "shell/core/uConfigPaysServices.h"

#include "model/control/uControleFormats.h"
#include "shell/core/uConfigPays.h"

namespace karvelon {

bool TEtatApplicationPays::CP_ActiveDirectory() const { return ConfigPays().CP_ActiveDirectory; }
bool TEtatApplicationPays::CP_NePasRenommerFichierControle() const { return ConfigPays().CP_NePasRenommerFichierControle; }

bool TRecapProfilPays::IsPaysSet() const { return ConfigPays().CP_PaysSet; }

// An empty country text also counts as foreign as long as CP_PaysApplication is not empty.
bool TControleShellPays::EstPaysEtranger(std::string_view pays) const {
    return !SameTextNoCase(pays, ConfigPays().CP_PaysApplication);
}

bool TControleShellPays::ControlDateWithTimeInRoadControls() const {
    return ConfigPays().CP_ControlDateWithTimeInRoadControls;
}

bool TControleShellPays::UseModuleInfractionSuisse2011EnAETR() const {
    return ConfigPays().CP_UseModuleInfractionSuisse2011EnAETR;
}

}  // namespace karvelon
