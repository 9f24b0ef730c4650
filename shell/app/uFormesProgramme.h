#pragma once
// The record forms and dialogs of the program: each forms library registers its forms before the
// program runs; they are removed once it has ended.
namespace karvelon {

void EnregistreFormesProgramme();
// Removes every registered form and what the forms libraries installed with them.
void RetireFormesProgramme();

}  // namespace karvelon
