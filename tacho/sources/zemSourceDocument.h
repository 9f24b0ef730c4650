#pragma once
// Pieces of the XML source document of manual-entry readings: its date texts and their reading
// back, and a line writer that gives the document's exact bytes.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// ---- dates ----

// The settings of the document's date texts: those of the system locale with the short date
// format "yyyy/MM/dd" and the separators "/" and ":" (the long time format stays the locale's).
TZemFormatSettings DocumentFormatSettings();

// Short date, a blank and long time of the settings; the time is left out at exactly midnight.
std::string DateTimeToStrZem(TDateTime date, const TZemFormatSettings& settings);

// Reads a date laid out in the order of the settings' short date format (day, month and year
// separated by the date separator; a year of one or two digits is taken within 50 years of the
// present), optionally followed by a time (hours[:minutes[:seconds[.milliseconds]]] and an
// optional AM or PM), or a time alone. Blanks around the parts are allowed.
bool TryStrToDateTimeZem(std::string_view text, const TZemFormatSettings& settings,
                         TDateTime& value);
// The same, raising EConvertError for a text that is not a date.
TDateTime StrToDateTimeZem(std::string_view text, const TZemFormatSettings& settings);

// The vehicle first/last-use texts: always "dd/mm/yyyy hh:nn:ss".
std::string VehicleUseDateToStr(TDateTime date);
// Reads a text of exactly that layout as day/month/year, any other text in the current short date
// and long time formats of the application (documents of older versions); EConvertError when
// neither reads it.
TDateTime StrToVehicleUseDate(std::string_view text);

// ---- writer ----

// Writes an XML document line by line: one element per line, every line ending with CR LF,
// texts and attribute values escaped.
class TzemXmlLineWriter {
public:
    using TAttributes = std::vector<std::pair<std::string, std::string>>;

    void Line(std::string_view raw);  // written as it stands
    void Open(std::string_view name);
    void Close(std::string_view name);
    void Element(std::string_view name, std::string_view text);
    void EmptyElement(std::string_view name, const TAttributes& attributes);

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// The text with &, <, > (and in attribute values ") replaced by their entities.
std::string XmlEscape(std::string_view text, bool attribute);

}  // namespace karvelon
