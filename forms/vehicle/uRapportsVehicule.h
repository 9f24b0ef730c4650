#pragma once
// What the vehicle form and its mileage dialog share to print a vehicle report: the values of its
// parameters, the program's texts, the run through the main window's report services.
#include <functional>
#include <string>

#include "forms/vehicle/core/uParametresRapportsVehicule.h"

namespace karvelon {

class TReportProject;
class TVehicule;

// The workstation's, the settings' and the vehicle's values.
TSourceRapportVehicule SourceRapportVehicule(const TVehicule& vehicule);
// The captions of the texts catalogue.
TLibelles LibellesRapportVehicule();
// The parameters and the logo set, then the run to the settings' destination with the preview
// maximised; the file-name base without its leading blanks.
void ImprimeRapportVehicule(TReportProject& projet, const TParametresRapport& parametres, const std::string& titre,
                            const std::string& base);
// A report's failure is shown, never thrown out of a click.
void SignaleEchecRapport(const std::function<void()>& action);

}  // namespace karvelon
