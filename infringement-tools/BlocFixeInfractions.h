#pragma once
// The lines of regulations ("R"), sub-groups ("S") and gravities ("G") written after the header of
// the Bulgarian and French formats, in UTF-8.
#include <string_view>
#include <vector>

namespace karvelon {

const std::vector<std::string_view>& BlocFixeInfractions();

}  // namespace karvelon
