#pragma once
// Alpha codes of the nation numbers of tachograph data.
#include <cstdint>
#include <string>

namespace karvelon {

// Alpha code of a nation number ("" for 0, "UNK" for the reserved 0x34-0xFC), padded on the
// right with fill up to width; width 3 pads to 4 characters. The code is never cut.
std::string NationToAlpha(std::uint8_t nation, int width = 0, char fill = ' ');

// Exactly three characters: the alpha code followed by underscores, cut to three.
std::string NationCode3(std::uint8_t nation);

}  // namespace karvelon
