#pragma once
// Checked lists of the acquisition dialogs.
class QListWidget;

namespace karvelon::acquisition {

// "Tout sélectionner": unchecks every line when all are checked, else checks every line.
void BasculeToutesCoches(QListWidget& liste);

}  // namespace karvelon::acquisition
