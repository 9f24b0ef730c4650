#pragma once
// Location of the shared read-only test data.
#include <string>

namespace karvelon::testing {

// Folder of the shared fixtures (KARVELON_FIXTURES, else ../shared/fixtures of the project).
std::string FixturesDir();

}  // namespace karvelon::testing
