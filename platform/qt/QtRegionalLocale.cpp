/*
 * Picks French (France) or the system's locale from the LC_TIME name and makes it the default for
 * QLocale objects created later.
 */
#include "platform/qt/QtRegionalLocale.h"

#include "platform/SystemLocale.h"

namespace karvelon::platform {

QLocale RegionalLocale(std::string_view timeLocaleName, const QLocale& system) {
    return IsNeutralLocaleName(timeLocaleName) ? QLocale(QLocale::French, QLocale::France) : system;
}

void InstallRegionalLocale() { QLocale::setDefault(RegionalLocale(TimeLocaleName(), QLocale::system())); }

}  // namespace karvelon::platform
