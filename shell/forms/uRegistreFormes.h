#pragma once
// The record forms and dialogs the shell opens, reached by their class names: the library that
// builds a form registers its factory at start-up.
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace karvelon {

class TFormAncetre;

// Makes the form with its owner (the owner's child); nullptr when it can't.
using TFabriqueForme = std::function<TFormAncetre*(QWidget* owner)>;

// Registers (or replaces) the factory of a class name; an empty factory removes it.
void EnregistreForme(const std::string& nomClasse, TFabriqueForme fabrique);
// Registers the form class made with its owner alone.
template <class Forme>
void EnregistreForme(const std::string& nomClasse) {
    EnregistreForme(nomClasse, [](QWidget* owner) -> TFormAncetre* { return new Forme(owner); });
}
bool FormeEnregistree(const std::string& nomClasse);
// The class names registered, in name order.
std::vector<std::string> FormesEnregistrees();
// The new form; nullptr when no factory is registered under that name.
TFormAncetre* CreeForme(const std::string& nomClasse, QWidget* owner);

}  // namespace karvelon
