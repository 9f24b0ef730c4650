#pragma once
// Date settings taken from the workstation object.
#include <cstdint>

namespace karvelon {

// The three workstation attributes the date settings follow.
struct PosteDateAttributes {
    std::int32_t EnableDecalage = 0;   // 2: convert to local time; 0: never configured
    bool NotDecalageEteHiver = false;  // true: no summer hour
    std::int32_t DecalageFuseau = 0;   // whole hours from UTC to local standard time
};

// Start-up rule: an unconfigured workstation (EnableDecalage 0) is stored with EnableDecalage 2
// and DecalageFuseau 1, then the date settings are set from the attributes.
void ApplyDateSettingsAtStartup(PosteDateAttributes& poste);

// Sets the date settings from the attributes (general parameters accepted).
void ApplyDateSettings(const PosteDateAttributes& poste);

}  // namespace karvelon
