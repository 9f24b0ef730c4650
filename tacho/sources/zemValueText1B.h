#pragma once
// Text of one field of the card and vehicle-unit description, by its rendering type.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace karvelon {

// The text of an unknown rendering type.
inline constexpr std::string_view kValueTextInconnu = "----------< Inconnu >----------";

// Renders the field's bytes by type (compared with case): "int", "str", "ostr", "num", "bin",
// "bcd", "datebcd", "date", "datewithsecond", "dateroundminute", "dateVu", "dateTimeVu", "nat_id",
// "reg", "nat_short", "speed"; any other type gives kValueTextInconnu. A field cut short by the
// end of its file renders the bytes there are; the fixed-size types (dates, nations) read the
// missing bytes as zero. EConvertError for BCD bytes that are no date.
std::string ValueText1B(std::string_view type, std::span<const std::uint8_t> bytes);

}  // namespace karvelon
