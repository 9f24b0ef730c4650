#pragma once
// The speed marker of code templates: "@5" (the first one, any case), the speed's three
// characters six positions after the "@" ("@5OONN090": four characters lie between the marker and
// the speed).
#include <cstdint>
#include <string>

namespace karvelon {

// Where the speed comes from: the current control's marker, then the workstation's settings.
struct TReglagesVitesse {
    std::int32_t MarqueurControle = 0;  // the control's speed; 0 or less: none
    bool EnableVitesseAutorisee = false;
    bool VitesseModifiee = false;
    std::int32_t ValeurDefaut = 0;
};

// The speed of the template; 90 without a marker. EConvertError when the text there is not a
// number.
std::int32_t GetVitesseCode(const std::string& code);
// The template with the chosen speed written at its place: the control's marker; else, when the
// workstation allows speeds, speed itself with useSpeed and 60 <= speed <= 130, otherwise the
// workstation's default when it was changed, otherwise 90; else the workstation's default when it
// was changed; else none. Two digits get a leading "0". Unchanged without a speed, without a
// marker, or when the template is too short to hold the speed.
std::string InsereVitesseCode(const std::string& code, std::int32_t speed, bool useSpeed,
                              const TReglagesVitesse& reglages);
// The same with the current control and the workstation.
std::string InsereVitesseCode(const std::string& code, std::int32_t speed, bool useSpeed);
// The settings of the current control (none: 0) and the workstation.
TReglagesVitesse GetReglagesVitesse();

}  // namespace karvelon
