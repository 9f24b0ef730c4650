// Arbitrary bytes read as a disc activity table: a table shorter than its count is an
// EInOutError; anything else that escapes, or any crash, is a finding.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "acquisition/disc/EnregistreDisque.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream table(std::string(reinterpret_cast<const char*>(data), size));
    try {
        karvelon::LitActivitesDBF(table);
    } catch (const karvelon::EInOutError&) {
    }
    return 0;
}
