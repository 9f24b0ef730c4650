#pragma once
// The closing of the open control, as the control form's "Cloturer" and the PDA import run it.
namespace karvelon {

// Stamps the control with the program's version and the date, closes it (FermeControleCourant),
// runs a pending rebuild of the list of stored controls, deletes the control (confirmation and
// log as a deletion asks) when it kept no infringement and the workstation does not keep every
// control, then lets the main window take its current entry again. Nothing but the last step
// without an open control.
void ClotureControle();

}  // namespace karvelon
