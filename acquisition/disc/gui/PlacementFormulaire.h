#pragma once
// A window's place and size kept in the settings store, under "Software\ZEM\TORVA\<name>", from
// one showing to the next.
#include <string>

class QWidget;

namespace karvelon {

// Puts the window where it was last kept; nothing when nothing was kept or it can't be read.
void RestaurePlacement(QWidget& window, const std::string& nom);
// Keeps the window's place; a store that can't be written is left as it is.
void SauvePlacement(const QWidget& window, const std::string& nom);

}  // namespace karvelon
