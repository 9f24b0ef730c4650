#pragma once
// Locks or unlocks a form's control by its class: edits become read-only on a grey background
// (white when editable), check boxes, buttons and panels are disabled, pickers only change colour,
// combo boxes lose their drop-down list, the sorting grid greys its columns. A control of another
// class shows "ReadOnly : " and its class name and is left as it is.
class QWidget;

namespace karvelon {

void SetControlReadOnly(QWidget* control, bool readOnly);

}  // namespace karvelon
