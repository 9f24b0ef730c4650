#pragma once
// An infringement's text from the template of its type, and its Belgian fine, read from the
// infringement object of the control model.
#include <cstdint>
#include <string>

#include "engine/results/uFormatInfraction.h"
#include "model/control/BusinessClassesControle.h"

namespace karvelon {

// The values a template names, in local time.
TInfractionValeurs ValeursInfraction(const TInfraction& infraction);

// The template filled with the infringement's values (the text kept as its Objet).
std::string FormatInfraction(const std::string& modele, const TInfraction& infraction);

// The fine for the country of the profile, from the infringement's EU code, its measured value
// and the rest it contains.
std::int32_t GetMontantInfraction(const std::string& pays, const TInfraction& infraction);

}  // namespace karvelon
