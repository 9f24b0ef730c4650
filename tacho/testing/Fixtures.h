#pragma once
// Location of the project's read-only test data.
#include <string>

namespace karvelon::testing {

// Folder of the test data (KARVELON_FIXTURES when set, else tacho/testing/data of the project).
std::string FixturesDir();

}  // namespace karvelon::testing
