/*
 * Finds published properties by name and moves their values through variants. Each class table
 * chains its parent's entries before its own, and GetPropValue and SetPropValue look an entry up
 * there, then call its stored getter or setter. Set and enumeration helpers translate between
 * identifiers and their text or ordinal forms.
 */
#include "tacho/model/zemPublished.h"

#include <cctype>

#include "tacho/model/zemExceptions.h"

namespace karvelon {

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, hence the casts for bytes above 0x7F.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string SetText(const std::vector<std::string>& members) {
    std::string text = "[";
    for (const std::string& member : members) text += (text.size() > 1 ? "," : "") + member;
    return text + "]";
}

std::vector<std::string> SetTextMembers(std::string_view text) {
    std::vector<std::string> members;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) members.push_back(current);
        current.clear();
    };
    for (char c : text) {
        // Brackets and commas alike end a member, so "[a, b]" gives a and b.
        if (c == '[' || c == ']' || c == ',') flush();
        else if (!std::isspace(static_cast<unsigned char>(c))) current += c;
    }
    // Keeps the last member when the text has no closing bracket.
    flush();
    return members;
}

int EnumOrdinalFromVariant(const std::vector<std::string>& names, const TVariant& value) {
    int ordinal = -1;
    if (value.Kind() == TVariantKind::Text) {
        const std::string text = value.AsString();
        for (std::size_t i = 0; i < names.size() && ordinal < 0; ++i)
            if (SameTextAscii(names[i], text)) ordinal = static_cast<int>(i);
        // Text is matched against identifiers only: "2" is refused unless it is itself a name.
        if (ordinal < 0) throw EPropertyError("'" + text + "' n'est pas une valeur de l'énumération");
    } else {
        ordinal = static_cast<int>(value.AsInteger());
    }
    if (ordinal < 0 || ordinal >= static_cast<int>(names.size()))
        throw EPropertyError("valeur d'énumération hors limites");
    return ordinal;
}

TPublishedInfo::TPublishedInfo(const TPublishedInfo* parent, std::vector<TPropInfo> own)
    : own_(std::move(own)) {
    // all_ points into the own_ vectors of this table and its ancestors, so a parent must outlive
    // its children and own_ must not change once built.
    if (parent != nullptr) all_ = parent->all_;
    for (const TPropInfo& info : own_) all_.push_back(&info);
}

const TPropInfo& TPublishedInfo::GetItem(int index) const {
    CheckListIndex(index, GetCount());
    return *all_[static_cast<std::size_t>(index)];
}

const TPropInfo* TPublishedInfo::Find(std::string_view name) const {
    // Searching from the end meets derived entries first, which lets a redeclared name win over
    // the base one.
    for (auto it = all_.rbegin(); it != all_.rend(); ++it)
        if (SameTextAscii((*it)->Name, name)) return *it;
    return nullptr;
}

TVariant TPublished::GetPropValue(std::string_view name) const {
    const TPropInfo* info = Published().Find(name);
    if (info == nullptr) throw EPropertyError("propriété inconnue : " + std::string(name));
    return info->Get(*this);
}

void TPublished::SetPropValue(std::string_view name, const TVariant& value) {
    const TPropInfo* info = Published().Find(name);
    if (info == nullptr) throw EPropertyError("propriété inconnue : " + std::string(name));
    if (info->IsReadOnly()) throw EPropertyError("propriété en lecture seule : " + info->Name);
    info->Set(*this, value);
}

}  // namespace karvelon
