#pragma once
// The country settings behind the interfaces through which the lower layers read them. The
// start-up derives the shell's services from these classes, adds what is not a country setting
// (user level, workstation, main window) and installs them.
#include <string_view>

#include "model/control/uControleServices.h"
#include "model/persistence/uDataModulePersistance.h"

namespace karvelon {

class TEtatApplicationPays : public IEtatApplication {
public:
    bool CP_ActiveDirectory() const override;
    bool CP_NePasRenommerFichierControle() const override;
};

// CP_PaysSet, for the summaries and the persistence alike.
class TRecapProfilPays : public IRecapProfil {
public:
    bool IsPaysSet() const override;
};

class TControleShellPays : public IControleShell {
public:
    // True when the country text differs, without regard to case, from CP_PaysApplication.
    bool EstPaysEtranger(std::string_view pays) const override;
    bool ControlDateWithTimeInRoadControls() const override;
    bool UseModuleInfractionSuisse2011EnAETR() const override;
};

}  // namespace karvelon
