#pragma once
// The built-in description of the elementary files of the four first-generation card types and
// of the vehicle-unit download blocks, as an XML text (compiled in from
// tacho/sources/data/description-1b.xml).
#include <string_view>

namespace karvelon {

std::string_view Description1BText();

}  // namespace karvelon
