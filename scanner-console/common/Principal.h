#pragma once
// The body of a scanner program's main: an error that escapes it ends the program abnormally,
// with its text on the standard error output.
#include <functional>
#include <string_view>

namespace karvelon::console {

inline constexpr int kSortieAnormale = 255;

// The body's exit code, or kSortieAnormale when it throws.
int ExecuteProgramme(std::string_view nom, const std::function<int()>& corps);

}  // namespace karvelon::console
