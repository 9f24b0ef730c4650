// Arbitrary bytes through the settings-file reader. Its numbers are finite; a file it doesn't
// refuse gives a text that reads again into the same text, with a written key found again.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/IniFile.h"

namespace {

using karvelon::platform::IniFile;

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const IniFile ini = IniFile::FromText(std::string(reinterpret_cast<const char*>(data), size));
    for (const std::string& section : ini.ReadSections()) {
        for (const auto& [key, value] : ini.ReadSectionValues(section)) {
            ini.ReadInteger(section, key, 0);
            ini.ReadBool(section, key, false);
            Require(std::isfinite(ini.ReadFloat(section, key, 0)));
        }
    }
    if (!ini.Error().empty()) return 0;  // refused: never saved
    const std::string text = ini.ToText();
    const IniFile again = IniFile::FromText(text);
    Require(again.Error().empty());
    Require(again.ToText() == text);

    IniFile written = again;
    written.WriteString("Fuzz", "Cle", "valeur \xC3\xA9t\xC3\xA9");
    Require(IniFile::FromText(written.ToText()).ReadString("fuzz", "cle", "") == "valeur \xC3\xA9t\xC3\xA9");
    return 0;
}
