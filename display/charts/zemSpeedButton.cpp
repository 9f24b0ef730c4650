/*
 * Builds a raised, text-only tool button that a click does not focus.
 */
#include "display/charts/zemSpeedButton.h"

namespace karvelon {

TzemSpeedButton::TzemSpeedButton(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

}  // namespace karvelon
