#pragma once
// The infringement-type lists of the entry forms, without expression texts.
#include <vector>

class QComboBox;

namespace karvelon {

class TInfractionType;

// One item a type: its NATINF, a blank and its short title.
void RemplitComboTypes(QComboBox& combo, const std::vector<TInfractionType*>& types);

}  // namespace karvelon
