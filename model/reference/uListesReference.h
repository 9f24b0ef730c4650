#pragma once
// The translatable reference lists from which the reference data is seeded: countries, internal
// infringement codes, regulations, departments of each edition and the Bulgarian vehicle types.
//
// Each item is "key=Name=value;Name=value;...": the key identifies the seeded object (its
// SystemeID), each pair names a member of the class and gives its value as text. A language file
// may translate the labels; the keys and the names stay.
#include <string>
#include <string_view>
#include <vector>

namespace karvelon {

enum class TListeReference {
    Pays,                   // 212 countries
    CodeInfractionInterne,  // 108 infringement families (code by regulation)
    Reglementation,         // the four regulations
    DepFrance,              // 101 departments of the default edition
    DepBulgarie,            // 100 departments of the Bulgarian edition
    DepSuisse,              // 27 cantons of the Swiss edition
    TypeVehiculeBG,         // 9 Bulgarian vehicle types
};

inline constexpr TListeReference kListesReference[] = {
    TListeReference::Pays,        TListeReference::CodeInfractionInterne, TListeReference::Reglementation,
    TListeReference::DepFrance,   TListeReference::DepBulgarie,           TListeReference::DepSuisse,
    TListeReference::TypeVehiculeBG};

// The name of the list in the translatable-texts table: "ListBoxPays", "ListBoxCodeInfractionInterne",
// "ListBoxReglementation", "ListBoxDepFrance", "ListBoxDepBulgarie", "ListBoxDepSuisse",
// "ListBoxTypeVehiculeBG".
const char* NomListeReference(TListeReference liste);

// A department's name as a control stored it, in today's spelling: the lists once wrote the
// apostrophe twice ("Côte d''Or").
std::string NomDepartementActuel(std::string_view nom);

// The built-in French items of the list, in their order.
const std::vector<std::string>& ListeReferenceFrancaise(TListeReference liste);

}  // namespace karvelon
