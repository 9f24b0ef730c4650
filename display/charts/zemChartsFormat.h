#pragma once
// Date texts of the charts: the current format settings, plus the French month and day names
// ("mmm", "mmmm", "ddd", "dddd") the titles and scales use.
#include <string>

#include "tacho/model/zemDates.h"

namespace karvelon {

std::string FormatDateCharts(const std::string& format, TDateTime date);

}  // namespace karvelon
