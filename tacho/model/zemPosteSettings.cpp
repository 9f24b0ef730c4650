/*
 * Copies the workstation attributes into the shared date settings; the start-up path first writes
 * defaults into the caller's object, so they can be kept with it.
 */
#include "tacho/model/zemPosteSettings.h"

#include "tacho/model/zemDates.h"

namespace karvelon {

void ApplyDateSettingsAtStartup(PosteDateAttributes& poste) {
    if (poste.EnableDecalage == 0) {
        poste.EnableDecalage = 2;
        poste.DecalageFuseau = 1;
    }
    ApplyDateSettings(poste);
}

void ApplyDateSettings(const PosteDateAttributes& poste) {
    DateSettings& settings = GetDateSettings();
    // Local time is on for 2 alone.
    settings.EnableLocalTime = poste.EnableDecalage == 2;
    settings.EnableSummerTime = !poste.NotDecalageEteHiver;
    settings.OffsetHours = poste.DecalageFuseau;
}

}  // namespace karvelon
