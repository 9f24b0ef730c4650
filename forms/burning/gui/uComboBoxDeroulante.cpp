/*
 * Runs the callback, if set, before the list opens.
 */
#include "forms/burning/gui/uComboBoxDeroulante.h"

namespace karvelon {

void TComboBoxDeroulante::showPopup() {
    if (AvantDeroulement)
        AvantDeroulement();
    QComboBox::showPopup();
}

}  // namespace karvelon
