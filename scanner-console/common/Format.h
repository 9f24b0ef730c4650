#pragma once
// Numbers written as the console programs write them: right-aligned in a width (a number that
// needs more characters takes them), reals with a fixed number of decimals and a "." separator.
#include <cstdint>
#include <string>

namespace karvelon::console {

std::string Largeur(std::int64_t valeur, int largeur);
std::string Largeur(double valeur, int largeur, int decimales);
// The text with blanks before it up to the width (never cut).
std::string AligneADroite(const std::string& texte, int largeur);

}  // namespace karvelon::console
