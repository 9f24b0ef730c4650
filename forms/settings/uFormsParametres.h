#pragma once
// The settings dialogs of this library, registered under their class names.

namespace karvelon {

// "TFormParametresGeneraux", "TFormParametresGreco", "TFormInfractionListe" and "TFormChemin" (none
// made without a persistence module).
void EnregistreFormesParametres();

}  // namespace karvelon
