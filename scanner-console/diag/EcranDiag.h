#pragma once
// What the test program's screens share: text in colour at a place, the cleared screen with its
// title bar, the key wait on the last line and times written "HH:MM".
#include <string>

#include "scanner-console/common/Console.h"
#include "scanner-console/common/Fenetres.h"

namespace karvelon::diag {

void EcritEn(console::IConsole& ecran, int colonne, int ligne, const std::string& texte,
             int couleur = console::kBlanc, int fond = console::kNoir);
// The whole screen cleared, white on black.
void EffaceEcran(console::IConsole& ecran);
// The screen cleared with the title bar on line 1.
void EcranTitre(console::TFenetres& fenetres, const std::string& titre);
// The text on the last line (cleared first), then a key awaited.
void AttendTouche(console::IConsole& ecran, const std::string& texte);
// Minutes of the day as "HH:MM" (hours past 99 keep their last two digits).
std::string HeureMinute(int minutes);

}  // namespace karvelon::diag
