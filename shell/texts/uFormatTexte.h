#pragma once
// Filling the placeholders of a translatable text.
#include <initializer_list>
#include <string>
#include <string_view>

namespace karvelon {

// Replaces each "%s" of texte, in order, by the next value (by an empty text once the values run
// out; values left over are ignored). Every other "%" sequence, "%p" of the report layer included,
// stays as written: a translated text is outside input and never makes this fail.
std::string RemplitTexte(std::string_view texte, std::initializer_list<std::string_view> valeurs);

}  // namespace karvelon
