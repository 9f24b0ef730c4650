#pragma once
// Qt's default locale by the rule of the programs' format settings: the system's, or French
// (France) when the system has no regional settings (C, POSIX), so that Qt's date and time
// widgets, their calendars and Qt's date texts read as the programs' own dates do.
#include <string_view>

#include <QtCore/QLocale>

namespace karvelon::platform {

// The locale for the C library's LC_TIME locale name and Qt's system locale.
QLocale RegionalLocale(std::string_view timeLocaleName, const QLocale& system);
// Installs the RegionalLocale of the current C library locale as Qt's default. Called once the
// application object exists (it takes the environment's locale) and before the windows are made.
void InstallRegionalLocale();

}  // namespace karvelon::platform
