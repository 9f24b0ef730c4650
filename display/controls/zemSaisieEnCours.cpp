/*
 * Finds the focused widget and, when it is a bound editor inside the given part, has it write its
 * pending value.
 */
#include "display/controls/zemSaisieEnCours.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace karvelon {

bool EcritSaisieEnCours(const QWidget& dans) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !dans.isAncestorOf(focus))
        return true;
    auto* editeur = dynamic_cast<IZemSaisieEnCours*>(focus);
    return editeur == nullptr || editeur->EcritSaisieEnCours();
}

}  // namespace karvelon
