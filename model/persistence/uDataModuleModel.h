#pragma once
// The model module: the two models of the program, the time format it installs at start-up, and
// the identity text of a model element.
#include <string>

#include "model/framework/zemModel.h"

namespace karvelon {

// Start-up of the model module: the installed format settings (else those of the locale) get a
// long time format equal to their short time format, so that times shown through the long format
// have the short layout; the result is installed.
void DataModuleModelCreate();

// The object's identity text in that space ("Conducteur.12"); empty when there is no object or
// it is not an object of that space.
std::string GetBoldIdString(const TModelObject* element, const TModelSpace& space);

}  // namespace karvelon
