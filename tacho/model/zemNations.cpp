/*
 * Turns a nation number into its letter code: a table serves the low numbers and a switch the top
 * three, with one fallback for the rest. The public functions differ in how they pad or cut that
 * code.
 */
#include "tacho/model/zemNations.h"

#include <array>
#include <string_view>

namespace karvelon {

namespace {

// Nation numbers 0x00 to 0x33.
constexpr std::array<std::string_view, 0x34> kNationAlpha = {
    "",    "A",   "AL",  "AND", "ARM", "AZ", "B",  "BG",  "BIH", "BY",  "CH", "CY",  "CZ",
    "D",   "DK",  "E",   "EST", "F",   "FIN", "FL", "FR",  "UK",  "GE",  "GR", "H",   "HR",
    "I",   "IRL", "IS",  "KZ",  "L",   "LT",  "LV", "M",   "MC",  "MD",  "MK", "N",   "NL",
    "P",   "PL",  "RO",  "RSM", "RUS", "S",   "SK", "SLO", "TM",  "TR",  "UA", "V",   "YU",
};

// The array size is fixed, so a dropped code would leave the last slot empty; this stops the build
// instead.
static_assert(kNationAlpha.back() == "YU");

std::string_view NationAlphaCode(std::uint8_t nation) {
    if (nation < kNationAlpha.size()) return kNationAlpha[nation];
    switch (nation) {
        case 0xFD: return "EC";
        case 0xFE: return "EUR";
        case 0xFF: return "WLD";
        default: return "UNK";
    }
}

}  // namespace

std::string NationToAlpha(std::uint8_t nation, int width, char fill) {
    if (width == 3) width = 4;
    std::string code(NationAlphaCode(nation));
    if (width > 0 && code.size() < static_cast<std::size_t>(width))
        code.append(static_cast<std::size_t>(width) - code.size(), fill);
    return code;
}

std::string NationCode3(std::uint8_t nation) {
    // "F" becomes "F__", nation 0 becomes "___" and "UNK" stays whole.
    return (std::string(NationAlphaCode(nation)) + "___").substr(0, 3);
}

}  // namespace karvelon
