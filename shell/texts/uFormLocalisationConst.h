#pragma once
// The texts catalogue: every message, dialog title and report caption of the program by label
// name, and the lists of reference data and report texts by list name, in the current language.
// French is built in; a language file replaces what it translates (TGestionLangues).
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace karvelon {

class TZemLocalizer;

class TFormLocalisationConst {
public:
    // One label: its name, its French caption, and whether it has a getter.
    struct TLibelle {
        std::string_view Nom;
        std::string_view Francais;
        bool AGetter;
    };
    // The 611 labels in their design order.
    static std::span<const TLibelle> Libelles();

    // The current caption of a label; empty (and a trace line) for an unknown name.
    std::string Texte(std::string_view nomLabel) const;
    static bool ExisteLibelle(std::string_view nomLabel);
    // The current items of a list; empty for an unknown name.
    std::vector<std::string> Liste(std::string_view nomListe) const;
    static bool ExisteListe(std::string_view nomListe);
    // Item index of a list; EListError out of range.
    std::string LigneListe(std::string_view nomListe, int index) const;

    // ---- the getter family: the current caption of one label, read at the call ----
#define KV_LIBELLE_GETTER(getter, nom, francais) \
    std::string Get##getter() const { return Texte(#nom); }
#define KV_LIBELLE_DIRECT(nom, francais)
#include "shell/texts/uFormLocalisationConst.def"
#undef KV_LIBELLE_GETTER
#undef KV_LIBELLE_DIRECT

    // ---- members that differ from the family ----
    // Never translated.
    static std::string GetSErreur() { return "Erreur"; }
    // Line index of the summary titles and of the place types; EListError out of range.
    std::string GetInfracTitreResume(int index) const;
    std::string GetLibelleTypeLieu(int index) const;
    std::string GetTexteActivitesDu() const { return GetActivitesDu(); }
    // Through the readings vocabulary.
    std::string GetTexteAu() const;
    std::string GetLibelleTypeSourceLocalise(std::string_view code) const;

    // The readings vocabulary of the main window (not owned; nullptr: the built-in one).
    void SetZemLocalizer(const TZemLocalizer* localizer) { localizer_ = localizer; }
    const TZemLocalizer& ZemLocalizer() const;

    // ---- language: what a language file translates replaces the French text ----
    // False (nothing changed) for an unknown name.
    bool TraduitLibelle(std::string_view nomLabel, std::string texte);
    bool TraduitListe(std::string_view nomListe, std::vector<std::string> items);
    // Back to the French texts and lists.
    void RetablitFrancais();

private:
    std::map<std::string, std::string, std::less<>> libellesTraduits_;
    std::map<std::string, std::vector<std::string>, std::less<>> listesTraduites_;
    const TZemLocalizer* localizer_ = nullptr;
};

// The catalogue the forms read their messages from: the one the start-up installs (not owned;
// nullptr: none), else a built-in French one.
const TFormLocalisationConst& GetTextesFormes();
void SetTextesFormes(const TFormLocalisationConst* textes);

}  // namespace karvelon
