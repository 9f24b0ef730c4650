#pragma once
// A driver's activities written as a short script, for tests and benchmarks:
//   "C4:30 R0:45 C4:00 J11:00"
// Each token is a letter and a duration H:MM, optionally "/km" for driving:
//   C driving, T other work, D availability, R rest without cut, J rest closing a day ("J1"),
//   K rest closing a crew day ("J2"), H rest closing a week ("H1"), F other work on a ferry or a
//   train, O other work marked out of scope.
#include <string>

#include "engine/testing/SyntheticActivities.h"

namespace karvelon::testing {

// Appends the script's activities; EConvertError on a malformed token.
void AddScript(SyntheticActivities& activities, const std::string& script);

}  // namespace karvelon::testing
