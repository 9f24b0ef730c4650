#pragma once
// The few global services of the shell the main window needs until the shell's core provides
// them: product title, edition, language value of the settings store and the debug mode.
#include <string>

namespace karvelon::provisoire {

// "T.O.R.V.A. (V" + version + ")" with the regulation texts when asked.
std::string GetTitreApplication(bool avecVersionsReglementation);
// The edition code (0 the standard edition).
int GetModeApplication();
// The "LocalizerExt" value of the user's "Software\Zem\TORVA\LANG"; empty when missing.
std::string GetLocalizerExt();
// Moves the language value from its older places to its current key.
void MigreLangueRegistre();
bool IsModeMiseAuPoint();

}  // namespace karvelon::provisoire
