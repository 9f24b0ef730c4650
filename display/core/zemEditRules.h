#pragma once
// The text rules of the model-bound edits and of the date button, without widgets: which keys a
// member's type takes, the length limit, and the date-time edit's mask, display and entry.
// Masks are written in the edits' own mask syntax: "99/99/9999;1;_" (a 9 is a digit that may stay
// blank, ";1" keeps the literal characters in the text, "_" marks a blank).
#include <string>
#include <string_view>

#include "model/framework/zemModelTypes.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

// A printable character typed into an edit of a member of that type is kept (a refused one is
// swallowed with a beep): digits and signs for numbers, digits and separators for dates.
bool ModelTypeAcceptsChar(TModelType type, char32_t c, const TZemFormatSettings& settings);

// The limit of an edit's text: the member's (-1 when none) unless maxLength is positive and
// smaller, or the member has none; 0 means no limit.
int EditLengthLimit(int memberLimit, int maxLength);

// ---- the date-time edit ----

enum class TTypeDestination { tdDate, tdTime, tdDateTime };

struct TDateTimeEditMode {
    bool SaisieDate = false;
    bool SaisieHeure = false;
    TTypeDestination Destination = TTypeDestination::tdDateTime;
    bool NoMask = false;
};

// "" with NoMask; else the short date format with each d, m, y as "9" and any other character
// as "/", a blank between date and time, "99:99" for the time, then ";1;_".
std::string DateTimeEditMask(const TDateTimeEditMode& mode, const TZemFormatSettings& settings);
// The mask with every 9 blank ("__/__/____"): the text of an empty edit.
std::string EmptyMaskText(std::string_view mask);

// The text an element's value shows: the date, the time (long time format) or both; 30 December
// 1899 (0) gives 10, 5 or 16 blanks.
std::string DateTimeEditDisplay(const TDateTimeEditMode& mode, TDateTime value, const TZemFormatSettings& settings);
// The value of an element's text: 0 for an empty or unreadable text.
TDateTime DateTimeOfElementText(std::string_view text, const TZemFormatSettings& settings);

// What a change of the edit's text hands to the element (see the entry table of the date-time
// edit); Erreur when the mode cannot give that destination (an empty text is then handed over).
struct TDateTimeEntry {
    std::string Text;
    bool Erreur = false;
};
TDateTimeEntry DateTimeEditEntry(const TDateTimeEditMode& mode, std::string_view editText,
                                 std::string_view lastElementText, const TZemFormatSettings& settings);

// Date alone, time alone: the date-time reading restricted to one part.
bool TryStrToDateZem(std::string_view text, const TZemFormatSettings& settings, TDateTime& value);
bool TryStrToTimeZem(std::string_view text, const TZemFormatSettings& settings, TDateTime& value);

// ---- the date button ----

// The date of an edit's text: 0 for an empty text or an empty mask ("__/__/____", "__:__",
// "__/__/____ __:__"), the date read in the short date format, today for any other text.
TDateTime SpeedDateOfText(std::string_view text, const TZemFormatSettings& settings, TDateTime today);
// The text a date gives: the short date, "" for 0.
std::string SpeedDateText(TDateTime date, const TZemFormatSettings& settings);

}  // namespace karvelon
