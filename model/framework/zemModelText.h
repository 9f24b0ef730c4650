#pragma once
// Member values as text: the text a value is shown with, and values set from text.
#include <string>
#include <string_view>

#include "model/framework/zemModelTypes.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

// The value shown as text in the current format settings: a String as it stands, an Integer in
// decimal, a Boolean "True" or "False", a DateTime as short date and long time (no time at
// midnight), a Date as short date, a Time as long time, a Float or a Currency with the decimal
// separator (no trailing zeros); a null, a blob or a role give "".
std::string ModelValueToText(TModelType type, const TModelValue& value);

// The value of a text given to an attribute: a String takes the text; an Integer the decimal
// number ("01" is 1); a Boolean "Y", "T" or "True" as true and "N", "F" or "False" as false (any
// case); a Float or a Currency a number with "," or the decimal separator; a DateTime, Date or
// Time a number of days with "," or the decimal separator ("3,75"), else a date-time text in the
// current format settings ("4:30" is 0.1875). An empty text gives null to a nullable attribute
// (a String keeps it). EConvertError for a text the type cannot take, EModelError for a blob or a
// role.
TModelValue ModelValueFromText(TModelType type, bool nullable, std::string_view text);

// The same with given format settings.
std::string ModelValueToText(TModelType type, const TModelValue& value, const TZemFormatSettings& settings);
TModelValue ModelValueFromText(TModelType type, bool nullable, std::string_view text,
                               const TZemFormatSettings& settings);

}  // namespace karvelon
