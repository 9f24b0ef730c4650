/*
 * Supplies French list items by list name, from two sources: a table the shell expands from a .def
 * file, and a replaceable source for the reference model's seed lists. It also cuts "key=k=v;k=v"
 * items into keys and values. List names must match exactly, while item keys are compared without
 * regard to case.
 */
#include "shell/texts/uListesTextes.h"

#include <array>

#include "model/reference/uListesReference.h"
#include "platform/FileNames.h"

namespace karvelon {

namespace {

struct TListeShell {
    std::string_view nom;
    std::vector<std::string_view> items;
};

const std::vector<TListeShell>& ListesShell() {
// Turns KV_LISTE(ListBoxX, "a", "b") into {"ListBoxX", {"a", "b"}}; the table is built at the
// first call and kept.
#define KV_LISTE(nom, ...) {#nom, {__VA_ARGS__}},
    static const std::vector<TListeShell> listes = {
#include "shell/texts/uFormLocalisationConstListes.def"
    };
#undef KV_LISTE
    return listes;
}

constexpr std::array<std::string_view, 16> kNomsListes = {
    "ListBoxPays", "ListBoxCodeInfractionInterne", "ListBoxReglementation", "ListBoxTypeVehiculeBG",
    "ListBoxTypeLieu", "ListBoxBDCCE", "ListBoxDepFrance", "ListBoxDepSuisse", "ListBoxDepBulgarie",
    "ListBoxMDCT", "ListBoxColRAC", "ListBoxCTRLEntreprise", "ListBoxColRAV", "ListBoxColRKV",
    "ListBoxTypeRemorque", "ListBoxInfracTitresResume"};

// Each name here also stands in kNomsListes; keep the spelling the same, as EstListeDeGraines
// compares with case.
constexpr std::array<std::string_view, 7> kListesDeGraines = {
    "ListBoxPays", "ListBoxCodeInfractionInterne", "ListBoxReglementation", "ListBoxTypeVehiculeBG",
    "ListBoxDepFrance", "ListBoxDepSuisse", "ListBoxDepBulgarie"};

// The built-in source: the reference model's own French lists.
class TListesGrainesReference : public IListesGrainesFrancaises {
public:
    std::vector<std::string> ListeFrancaise(std::string_view nomListe) const override {
        for (TListeReference liste : kListesReference)
            if (nomListe == NomListeReference(liste)) return ListeReferenceFrancaise(liste);
        return {};
    }
};

const TListesGrainesReference kGrainesReference;
// A source installed here must stay alive until another one, or nullptr, takes its place.
const IListesGrainesFrancaises* gGraines = &kGrainesReference;

}  // namespace

std::span<const std::string_view> NomsListesTextes() { return kNomsListes; }

bool EstListeDeGraines(std::string_view nomListe) {
    for (std::string_view nom : kListesDeGraines)
        if (nom == nomListe) return true;
    return false;
}

std::vector<std::string> ListeFrancaiseShell(std::string_view nomListe) {
    for (const TListeShell& liste : ListesShell())
        if (liste.nom == nomListe) return {liste.items.begin(), liste.items.end()};
    return {};
}

const IListesGrainesFrancaises* GetListesGrainesFrancaises() { return gGraines; }

void SetListesGrainesFrancaises(const IListesGrainesFrancaises* source) {
    gGraines = source != nullptr ? source : &kGrainesReference;
}

TElementListe DecoupeElement(std::string_view item) {
    // Only the first "=" cuts: "F=nom=France;x=1" gives the key "F" and the value
    // "nom=France;x=1". Without "=" the whole item is the key.
    const std::size_t egal = item.find('=');
    if (egal == std::string_view::npos) return {std::string(item), std::string()};
    return {std::string(item.substr(0, egal)), std::string(item.substr(egal + 1))};
}

std::vector<std::pair<std::string, std::string>> DecoupePaires(std::string_view valeur) {
    std::vector<std::pair<std::string, std::string>> paires;
    while (!valeur.empty()) {
        const std::size_t fin = valeur.find(';');
        // For "a=1;;b" the rounds see "a=1", an empty pair that is skipped, then "b", where fin is
        // npos and substr takes the rest.
        const std::string_view paire = valeur.substr(0, fin);
        if (!paire.empty()) {
            TElementListe element = DecoupeElement(paire);
            paires.emplace_back(std::move(element.Cle), std::move(element.Valeur));
        }
        // Must come before remove_prefix: npos + 1 wraps to 0, which would remove nothing and loop
        // for ever.
        if (fin == std::string_view::npos) break;
        valeur.remove_prefix(fin + 1);
    }
    return paires;
}

std::string ValeurDeCle(const std::vector<std::string>& items, std::string_view cle) {
    for (const std::string& item : items) {
        TElementListe element = DecoupeElement(item);
        if (platform::SameNameNoCase(element.Cle, std::string(cle))) return element.Valeur;
    }
    return {};
}

}  // namespace karvelon
