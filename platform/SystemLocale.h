#pragma once
// Whether the C library's locale has regional settings at all: a fresh machine, a kiosk or a
// session without LANG runs in the C or POSIX locale, whose dates are month first with English
// names; the programs then keep their own French formats.
#include <string>
#include <string_view>

namespace karvelon::platform {

// A locale without regional settings: no name, "C", "POSIX" or "C.<codeset>" ("C.UTF-8").
bool IsNeutralLocaleName(std::string_view name);
// The name of the C library's current LC_TIME locale.
std::string TimeLocaleName();

}  // namespace karvelon::platform
