#pragma once
// The manual entry of an infringement the caller has just made in its own list (the vehicle and
// company forms), optionally with the choice of the driver it goes to.
#include <string>

#include "tacho/model/zemDates.h"

class QWidget;

namespace karvelon {

class TConducteur;
class TInfraction;
class TModelListHandle;

class TAjoutInfractionEnModeManuel {
public:
    // True when the user accepted the entry form (owned by owner); then, with avecChoixConducteur,
    // conducteur is the driver chosen. False without an infringement or when not accepted: the
    // caller deletes the infringement.
    static bool Execute(QWidget* owner, TInfraction* infraction, TDateTime debut, TDateTime fin, const std::string& titre,
                        const std::string& constat, int groupe, TConducteur*& conducteur, TModelListHandle* conducteurs,
                        bool avecChoixConducteur);
};

// A new manual infringement: kept, with the row's values when there is a title (the NATINF taken
// from the statement between braces, kept as it was when the statement has none), else both dates
// at maintenant.
void PrepareInfractionManuelle(TInfraction& infraction, TDateTime debut, TDateTime fin, const std::string& titre,
                               const std::string& constat, TDateTime maintenant);

}  // namespace karvelon
