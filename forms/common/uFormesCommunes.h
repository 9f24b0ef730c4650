#pragma once
// The forms and services shared by several record forms, registered at start-up.
namespace karvelon {

// Registers "TFormDebugDecoupInfrac" and installs the model's infringement picture.
void EnregistreFormesCommunes();
// Removes what EnregistreFormesCommunes installed.
void RetireFormesCommunes();

}  // namespace karvelon
