/*
 * Looks up captions and lists by name, a translation first and the built-in French text after it.
 * The French captions form a fixed table generated from the .def file, while the French lists come
 * from two sources outside the class. Translations sit in two maps filled by TraduitLibelle and
 * TraduitListe and emptied by RetablitFrancais, so French is never overwritten. At the end, a
 * global pointer selects the catalogue that the forms use.
 */
#include "shell/texts/uFormLocalisationConst.h"

#include <algorithm>
#include <optional>

#include "shell/texts/uListesTextes.h"
#include "shell/texts/uZemLocalizer.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

// The header includes the same .def file to generate the getters, so one entry there yields both
// the table row and its getter. DIRECT entries get a row but no getter and are read through Texte.
constexpr TFormLocalisationConst::TLibelle kLibelles[] = {
#define KV_LIBELLE_GETTER(getter, nom, francais) {#nom, francais, true},
#define KV_LIBELLE_DIRECT(nom, francais) {#nom, francais, false},
#include "shell/texts/uFormLocalisationConst.def"
#undef KV_LIBELLE_GETTER
#undef KV_LIBELLE_DIRECT
};

// Label name to its row.
const std::map<std::string_view, std::size_t, std::less<>>& IndexLibelles() {
    // Built once, on first use. The keys are views of the table's string literals, which live as
    // long as the program. If a name occurred twice, emplace would keep the first row.
    static const auto index = [] {
        std::map<std::string_view, std::size_t, std::less<>> map;
        for (std::size_t i = 0; i < std::size(kLibelles); ++i) map.emplace(kLibelles[i].Nom, i);
        return map;
    }();
    return index;
}

// An empty optional means an unknown name, which keeps it apart from a label whose French caption
// is empty.
std::optional<std::string_view> Francais(std::string_view nomLabel) {
    const auto& index = IndexLibelles();
    const auto trouve = index.find(nomLabel);
    if (trouve == index.end()) return std::nullopt;
    return kLibelles[trouve->second].Francais;
}

// Seed lists come from the shared reference data and the others from the shell's own lists.
std::vector<std::string> ListeFrancaise(std::string_view nomListe) {
    if (!EstListeDeGraines(nomListe)) return ListeFrancaiseShell(nomListe);
    return GetListesGrainesFrancaises()->ListeFrancaise(nomListe);
}

}  // namespace

std::span<const TFormLocalisationConst::TLibelle> TFormLocalisationConst::Libelles() { return kLibelles; }

bool TFormLocalisationConst::ExisteLibelle(std::string_view nomLabel) { return Francais(nomLabel).has_value(); }

// The result is a copy, so a caller's text does not change when another language is loaded later.
std::string TFormLocalisationConst::Texte(std::string_view nomLabel) const {
    const auto traduit = libellesTraduits_.find(nomLabel);
    if (traduit != libellesTraduits_.end()) return traduit->second;
    if (const auto francais = Francais(nomLabel)) return std::string(*francais);
    ZemDebugOutput("Texte inconnu : " + std::string(nomLabel));
    return {};
}

bool TFormLocalisationConst::ExisteListe(std::string_view nomListe) {
    const auto noms = NomsListesTextes();
    return std::find(noms.begin(), noms.end(), nomListe) != noms.end();
}

// A translated list replaces the French one as a whole: with one translated item, index 1 is out
// of range and is not filled from French.
std::vector<std::string> TFormLocalisationConst::Liste(std::string_view nomListe) const {
    const auto traduite = listesTraduites_.find(nomListe);
    if (traduite != listesTraduites_.end()) return traduite->second;
    return ListeFrancaise(nomListe);
}

std::string TFormLocalisationConst::LigneListe(std::string_view nomListe, int index) const {
    const std::vector<std::string> items = Liste(nomListe);
    // Has to come before the subscript, which does no range check of its own; a negative index is
    // caught here before the cast turns it into a huge one.
    CheckListIndex(index, static_cast<int>(items.size()));
    return items[static_cast<std::size_t>(index)];
}

std::string TFormLocalisationConst::GetInfracTitreResume(int index) const {
    return LigneListe("ListBoxInfracTitresResume", index);
}

std::string TFormLocalisationConst::GetLibelleTypeLieu(int index) const {
    return LigneListe("ListBoxTypeLieu", index);
}

const TZemLocalizer& TFormLocalisationConst::ZemLocalizer() const {
    return localizer_ != nullptr ? *localizer_ : ZemLocalizerFenetrePrincipale();
}

std::string TFormLocalisationConst::GetTexteAu() const { return ZemLocalizer().Lang_Au(); }

std::string TFormLocalisationConst::GetLibelleTypeSourceLocalise(std::string_view code) const {
    return ZemLocalizer().GetLibelleTypeSource(code);
}

bool TFormLocalisationConst::TraduitLibelle(std::string_view nomLabel, std::string texte) {
    // Refusing unknown names keeps the map to labels that exist in the table, so a stray key in a
    // language file cannot create a label.
    if (!ExisteLibelle(nomLabel)) return false;
    libellesTraduits_.insert_or_assign(std::string(nomLabel), std::move(texte));
    return true;
}

bool TFormLocalisationConst::TraduitListe(std::string_view nomListe, std::vector<std::string> items) {
    if (!ExisteListe(nomListe)) return false;
    listesTraduites_.insert_or_assign(std::string(nomListe), std::move(items));
    return true;
}

// The linked vocabulary is not touched, so GetTexteAu and the source type labels keep whatever
// texts it holds.
void TFormLocalisationConst::RetablitFrancais() {
    libellesTraduits_.clear();
    listesTraduites_.clear();
}

namespace {
const TFormLocalisationConst* gTextesFormes = nullptr;
}  // namespace

// The fallback is a separate constant French catalogue, so translations made in the installed one
// do not show in it.
const TFormLocalisationConst& GetTextesFormes() {
    static const TFormLocalisationConst francais;
    return gTextesFormes != nullptr ? *gTextesFormes : francais;
}

// Only the pointer is kept: the catalogue must outlive its installation, or be replaced with
// nullptr before it is destroyed.
void SetTextesFormes(const TFormLocalisationConst* textes) { gTextesFormes = textes; }

}  // namespace karvelon
