#pragma once
// The lists of the texts catalogue: their names, the French items the shell builds, the source of
// the reference model's seed lists, and the reading of "key=k=v;k=v" items.
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace karvelon {

// The 16 lists of the catalogue, in their design order.
std::span<const std::string_view> NomsListesTextes();
// True for the seven lists the reference model seeds from (countries, departments, cantons,
// Bulgarian regions, regulations, internal infringement codes, Bulgarian vehicle types).
bool EstListeDeGraines(std::string_view nomListe);
// French items of a list the shell builds; empty for a seed list or an unknown name.
std::vector<std::string> ListeFrancaiseShell(std::string_view nomListe);

// The reference model's French seed lists, by list name. The reference model owns them; the
// catalogue reads them through the source installed here (by default the reference model's own).
class IListesGrainesFrancaises {
public:
    virtual ~IListesGrainesFrancaises() = default;
    virtual std::vector<std::string> ListeFrancaise(std::string_view nomListe) const = 0;
};

// The installed source (never nullptr).
const IListesGrainesFrancaises* GetListesGrainesFrancaises();
// Installs the source (not owned; nullptr restores the reference model's own lists).
void SetListesGrainesFrancaises(const IListesGrainesFrancaises* source);

// One "key=k=v;k=v" item: its key (before the first "=") and its value.
struct TElementListe {
    std::string Cle;
    std::string Valeur;
};
TElementListe DecoupeElement(std::string_view item);
// The value split at ";", each pair at its first "=" (a pair without "=" has an empty value;
// empty pairs are skipped).
std::vector<std::pair<std::string, std::string>> DecoupePaires(std::string_view valeur);
// The value of the first item whose key equals cle without regard to ASCII case; empty when none.
std::string ValeurDeCle(const std::vector<std::string>& items, std::string_view cle);

}  // namespace karvelon
