#pragma once
// The dialogs of this library, registered under their class names.

namespace karvelon {

void EnregistreFormesDialogues();

}  // namespace karvelon
