#pragma once
// Standard base64 (MIME alphabet, '=' padding, one line without breaks).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace karvelon {

// Appends the base64 text of the bytes to text.
void AppendBase64(std::span<const std::uint8_t> bytes, std::string& text);
std::string EncodeBase64(std::span<const std::uint8_t> bytes);
std::string EncodeBase64(std::string_view bytes);

// The bytes of a base64 text. Blanks and line breaks are skipped; EConvertError for any other
// character outside the alphabet, a misplaced '=' or a length that is not a whole number of
// groups.
std::vector<std::uint8_t> DecodeBase64(std::string_view text);

}  // namespace karvelon
