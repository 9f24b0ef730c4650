#pragma once
// The vocabulary used to show tachograph readings: names of activities, crews, card slots, source
// types, event and fault types, countries, regions, languages, calibration purposes, units and the
// words of the charts. The program's one instance carries the main window's values and is
// translated with the rest of the program by a language file.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tacho/model/zemLocalisation.h"

namespace karvelon {

class TEventList;
class TEventZEM;
class TFormLocalisationConst;

class TZemLocalizer : public IZemVocabulaire {
public:
    // The constructor's defaults, with the 11 lists empty.
    TZemLocalizer();
    // The values the main window carries: its texts (unaccented where they differ) and its lists.
    static TZemLocalizer FenetrePrincipale();

    // ---- texts: one getter and one setter per property ----
#define KV_LANG_TEXTE(nom, defaut, fenetre)                                                        \
    std::string nom() const { return textes_[k_##nom]; }                                          \
    void Set##nom(std::string valeur) { textes_[k_##nom] = std::move(valeur); }
#include "shell/texts/uZemLocalizer.def"
#undef KV_LANG_TEXTE

    // ---- key=value lists: the setters copy the given list ----
#define KV_LANG_LISTE(nom, ...)                                                                    \
    const std::vector<std::string>& nom() const { return listes_[kl_##nom]; }                     \
    void Set##nom(const std::vector<std::string>& liste) { listes_[kl_##nom] = liste; }
#include "shell/texts/uZemLocalizerListes.def"
#undef KV_LANG_LISTE

    // ---- by property name (language files) ----
    static std::span<const std::string_view> NomsTextes();
    static std::span<const std::string_view> NomsListes();
    // Nothing for an unknown name.
    std::optional<std::string> Texte(std::string_view propriete) const;
    const std::vector<std::string>* Liste(std::string_view propriete) const;
    // False (and nothing changed) for an unknown name.
    bool SetTexte(std::string_view propriete, std::string valeur);
    bool SetListe(std::string_view propriete, const std::vector<std::string>& liste);

    // ---- lookups ----
    // "C_", "CF", "CC", "T_", "TF", "TT", "MR", "MV", "IR", "4A", "4S", "DI" (case matters); "???".
    std::string GetLibelleTypeSource(std::string_view code) const;
    // 0 unknown, 1 no data, 2 single crew, 3 double crew; any other state gives texteAppelant.
    std::string GetLibelleEquipage(std::uint8_t etat, std::string texteAppelant = {}) const;
    std::string GetLibelleFichier(std::string_view cle) const;
    std::string GetLibelleTypeCarte(std::string_view cle) const;
    std::string GetLibellePreferredLanguage(std::string_view cle) const;
    std::string GetLibelleCalibrationPurpose(int code) const;
    std::string GetLibelleCategory(int code) const;
    std::string GetLibelleEntryType(std::uint8_t code) const;
    std::string GetLibelleSpecificConditionType(int code) const;
    std::string GetLibellePays(std::uint8_t nation) const;
    std::string GetLibelleRegion(std::uint8_t region) const;
    // Looked up by the code in upper-case hexadecimal: one digit below 16, two from 16 on.
    std::string GetLibelleEventFaultType(std::uint8_t code) const;
    // "(35) - " + the type's text + " " + the text of its category (key code / 16 + 100).
    std::string GetLibelleEventFaultTypeComplet(std::uint8_t code) const;
    // The kind of an event list, by the class of its events; "??????" for any other list.
    std::string GetLibelleTypeListe(const TEventList& liste) const;
    std::string GetLibelleTypeListe(const TEventZEM* evenement) const;
    // Alarm kinds "V", "C", "S", "I" (any case); another kind gives texteAppelant.
    std::string GetLibelleAlarme(std::string_view genre, std::string texteAppelant = {}) const;
    // Kind "V" only: valeur + " m/s²" or valeur + " Km/h/s"; another kind gives texteAppelant.
    std::string GetTexteSeuilAlarme(std::string_view genre, std::string_view valeur,
                                    std::string texteAppelant, bool enMps2) const;

    // ---- the readings layer's vocabulary ----
    // Lang_NonSpecifie is the generated getter above.
    std::string GetSDivers() const override;
    // The texts catalogue that answers GetSDivers (not owned; nullptr: the built-in text).
    void SetFormTextes(const TFormLocalisationConst* textes) { formTextes_ = textes; }

private:
    enum ETexte : std::size_t {
#define KV_LANG_TEXTE(nom, defaut, fenetre) k_##nom,
#include "shell/texts/uZemLocalizer.def"
#undef KV_LANG_TEXTE
        kNombreTextes
    };
    enum EListe : std::size_t {
#define KV_LANG_LISTE(nom, ...) kl_##nom,
#include "shell/texts/uZemLocalizerListes.def"
#undef KV_LANG_LISTE
        kNombreListes
    };

    std::string ValeurDecimale(EListe liste, int code) const;

    std::array<std::string, kNombreTextes> textes_;
    std::array<std::vector<std::string>, kNombreListes> listes_;
    const TFormLocalisationConst* formTextes_ = nullptr;
};

// The main window's vocabulary used where no instance is linked (one per process, never changed).
const TZemLocalizer& ZemLocalizerFenetrePrincipale();

}  // namespace karvelon
