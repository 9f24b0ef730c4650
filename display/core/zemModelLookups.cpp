/*
 * Finds an element of a list handle from a piece of text: the country look-ups share one linear
 * scan over a named member and check the class of the hit afterwards, whereas the selection by
 * display text works on indexes.
 */
#include "display/core/zemModelLookups.h"

#include "tacho/model/zemUtils.h"

namespace karvelon {

TModelObject* FindListElementByMember(const TModelListHandle& list, std::string_view member, std::string_view text) {
    const std::string wanted = UpperAscii(text);
    for (TModelObject* object : list.Objects()) {
        // An element whose class lacks the member is passed over rather than ending the scan.
        const TModelMember* found = object->FindMemberByName(member);
        if (found != nullptr && UpperAscii(found->GetAsText()) == wanted) return object;
    }
    return nullptr;
}

namespace {

TPays* AsPays(TModelObject* object) {
    return object != nullptr && object->ClassInfo().InheritsFrom(TPays::StaticClassInfo())
               ? KarvelonModelDowncast(object, static_cast<TPays*>(nullptr))
               : nullptr;
}

}  // namespace

TPays* FindPaysByIntitule(const TModelListHandle& countries, std::string_view text) {
    return AsPays(FindListElementByMember(countries, "Intitule", text));
}

TPays* FindPaysByNationalite(const TModelListHandle& countries, std::string_view text) {
    return AsPays(FindListElementByMember(countries, "Nationalite", text));
}

void SelectPaysByCode(TModelListHandle& countries, std::string_view code) {
    TModelObject* found = FindListElementByMember(countries, "CodeAlpha", code.empty() ? "NAV" : code);
    if (found != nullptr) countries.SetCurrentElement(found);
}

void SelectListItemByText(TModelListHandle& list, std::string_view text) {
    const std::string wanted = UpperAscii(text);
    int found = -1;
    // The loop runs on after a match: with "A", "B", "a" and the text "a", index 2 is selected,
    // not 0.
    for (int i = 0; i < list.Count(); ++i)
        if (UpperAscii(list.DisplayText(i)) == wanted) found = i;
    list.SetCurrentIndex(found);
}

}  // namespace karvelon
