#include "display/core/zemModelLookups.h"

#include "tacho/model/zemUtils.h"

namespace karvelon {

TModelObject* FindListElementByMember(const TModelListHandle& list, std::string_view member, std::string_view text) {
    const std::string wanted = UpperAscii(text);
    for (TModelObject* object : list.Objects()) {
        const TModelMember* found = object->FindMemberByName(member);
        if (found != nullptr && UpperAscii(found->GetAsText()) == wanted) return object;
    }
    return nullptr;
}

TModelObject* FindPaysByIntitule(const TModelListHandle& countries, std::string_view text) {
    return FindListElementByMember(countries, "Intitule", text);
}

TModelObject* FindPaysByNationalite(const TModelListHandle& countries, std::string_view text) {
    return FindListElementByMember(countries, "Nationalite", text);
}

void SelectPaysByCode(TModelListHandle& countries, std::string_view code) {
    TModelObject* found = FindListElementByMember(countries, "CodeAlpha", code.empty() ? "NAV" : code);
    if (found != nullptr) countries.SetCurrentElement(found);
}

void SelectListItemByText(TModelListHandle& list, std::string_view text) {
    const std::string wanted = UpperAscii(text);
    int found = -1;
    for (int i = 0; i < list.Count(); ++i)
        if (UpperAscii(list.DisplayText(i)) == wanted) found = i;
    list.SetCurrentIndex(found);
}

}  // namespace karvelon
