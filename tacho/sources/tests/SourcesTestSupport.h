#pragma once
// Helpers of the source tests: fixed format settings.
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::sourcetest {

// French workstation settings: "dd/mm/yyyy" and "hh:nn:ss".
inline TZemFormatSettings FrenchSettings() { return TZemFormatSettings{}; }

// US workstation settings: "m/d/yyyy" and "h:nn:ss AM/PM".
inline TZemFormatSettings UsSettings() {
    TZemFormatSettings settings;
    settings.ShortDateFormat = "m/d/yyyy";
    settings.LongTimeFormat = "h:nn:ss AM/PM";
    return settings;
}

}  // namespace karvelon::sourcetest
