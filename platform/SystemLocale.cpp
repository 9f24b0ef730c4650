/*
 * Reads the C library's LC_TIME locale name and recognises names without regional settings.
 */
#include "platform/SystemLocale.h"

#include <clocale>

namespace karvelon::platform {

bool IsNeutralLocaleName(std::string_view name) {
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

std::string TimeLocaleName() {
    // A null locale only queries.
    const char* name = std::setlocale(LC_TIME, nullptr);
    return name != nullptr ? name : "";
}

}  // namespace karvelon::platform
