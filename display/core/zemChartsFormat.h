#pragma once
// Date texts of the charts: the current format settings, plus the French month and day names
// ("mmm", "mmmm", "ddd", "dddd") the titles and scales use.
#include <string>

#include "tacho/model/zemDates.h"

namespace karvelon {

std::string FormatDateCharts(const std::string& format, TDateTime date);
// The date in the short date format, the time in the long time format, and both.
std::string DateToStrCharts(TDateTime date);
std::string TimeToStrCharts(TDateTime date);
std::string DateTimeToStrCharts(TDateTime date);
// A number with a pattern of '#' and '0' placeholders and the current decimal separator.
std::string FormatFloatCharts(const std::string& format, double value);

}  // namespace karvelon
