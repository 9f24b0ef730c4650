#pragma once
// The forms of this library, registered under their class names.

namespace karvelon {

void EnregistreFormesLectures();

}  // namespace karvelon
