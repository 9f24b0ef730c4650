#pragma once
// The text transformations of control file names. The first three trim blanks and control
// characters at both ends, then replace characters one by one; every form replaces "/", so a
// name stays one path component, and a control character inside (U+0000-U+001F, U+007F-U+009F),
// so a name holds no line break or other unprintable byte.
#include <string>
#include <string_view>

namespace karvelon {

// Blank, "/", "\", "?" and "*" become "_": company and registration parts of the plain name.
std::string ReplaceFileNameChars(std::string_view text);
// The same: registration part of the numbered name.
std::string ReplaceFileNameCharsRegistration(std::string_view text);
// Blank, "\", "?" and "*" become "_" and "/" becomes "^": company part of the numbered name.
std::string ReplaceFileNameCharsSET(std::string_view text);
// "/" becomes "^" and a control character "_", without trimming: control number of the numbered
// name.
std::string SlashToCaret(std::string_view text);
// Trimmed, every "_" a blank.
std::string UnderscoreToBlank(std::string_view text);

}  // namespace karvelon
