#pragma once
// Look-ups of the record forms in list handles: countries by name, nationality or code, and any
// list's element by its text. Texts are compared in upper case (only a to z are converted).
#include <string_view>

#include "display/core/zemListHandle.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon {

// The first element whose member (by name) reads text, compared in upper case; nullptr.
TModelObject* FindListElementByMember(const TModelListHandle& list, std::string_view member, std::string_view text);

// The first country whose Intitule, or Nationalite, equals the text; nullptr (also for an element
// that is not a country).
TPays* FindPaysByIntitule(const TModelListHandle& countries, std::string_view text);
TPays* FindPaysByNationalite(const TModelListHandle& countries, std::string_view text);
// The first country whose CodeAlpha equals the code (an empty code is "NAV") becomes the current
// element; nothing changes when none does.
void SelectPaysByCode(TModelListHandle& countries, std::string_view code);
// The last element whose display text equals the text becomes the current element; none: -1.
void SelectListItemByText(TModelListHandle& list, std::string_view text);

}  // namespace karvelon
