/*
 * Picks the test data folder, treating an empty environment variable as unset.
 */
#include "tacho/testing/Fixtures.h"

#include <cstdlib>

namespace karvelon::testing {

std::string FixturesDir() {
    if (const char* dir = std::getenv("KARVELON_FIXTURES"); dir != nullptr && *dir != '\0')
        return dir;
    return KARVELON_TEST_DATA;
}

}  // namespace karvelon::testing
