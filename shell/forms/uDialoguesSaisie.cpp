/*
 * Defines the two dialog interfaces' virtual destructors out of line.
 */
#include "shell/forms/uDialoguesSaisie.h"

namespace karvelon {

IFormeDonneesCarteEntreprise::~IFormeDonneesCarteEntreprise() = default;
IFormeHeureFinControle::~IFormeHeureFinControle() = default;

}  // namespace karvelon
