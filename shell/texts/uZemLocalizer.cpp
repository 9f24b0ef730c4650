/*
 * Keeps the vocabulary's texts and lists in arrays indexed by enumerators, and reaches them by
 * property name or through label methods that take a code. The name tables and starting values are
 * expanded from shared .def files, so one position means the same property in each table. Most
 * label methods turn their code into a key and look it up in a "key=value" list, where a missing
 * key gives an empty label. Others pick a text directly and fall back on a fixed mark or on the
 * caller's own text.
 */
#include "shell/texts/uZemLocalizer.h"

#include <cstdio>

#include "platform/FileNames.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "shell/texts/uListesTextes.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"

namespace karvelon {

namespace {

// One property with two starting texts: the constructor takes defaut, FenetrePrincipale takes
// fenetre.
struct TTexteVocabulaire {
    std::string_view nom;
    std::string_view defaut;
    std::string_view fenetre;
};

constexpr TTexteVocabulaire kTextes[] = {
#define KV_LANG_TEXTE(nom, defaut, fenetre) {#nom, defaut, fenetre},
#include "shell/texts/uZemLocalizer.def"
#undef KV_LANG_TEXTE
};

// Expanded from the same .def file as kTextes, so an index found here is valid there and in
// textes_. NomsTextes needs the bare names side by side to return them as a span.
constexpr std::string_view kNomsTextes[] = {
#define KV_LANG_TEXTE(nom, defaut, fenetre) #nom,
#include "shell/texts/uZemLocalizer.def"
#undef KV_LANG_TEXTE
};

constexpr std::string_view kListesLocalisees[] = {
#define KV_LANG_LISTE(nom, ...) #nom,
#include "shell/texts/uZemLocalizerListes.def"
#undef KV_LANG_LISTE
};

// Same .def file as kListesLocalisees, with the names dropped: entry i holds the items of the list
// named at i.
const std::vector<std::vector<std::string>>& ListesFenetrePrincipale() {
    static const std::vector<std::vector<std::string>> listes = {
#define KV_LANG_LISTE(nom, ...) {__VA_ARGS__},
#include "shell/texts/uZemLocalizerListes.def"
#undef KV_LANG_LISTE
    };
    return listes;
}

template <class Noms>
std::optional<std::size_t> IndexDe(const Noms& noms, std::string_view nom) {
    // The array comes by reference, which keeps its length for std::size. The comparison minds
    // case, so a property name in a language file must be spelled exactly.
    for (std::size_t i = 0; i < std::size(noms); ++i)
        if (noms[i] == nom) return i;
    return std::nullopt;
}

std::string Hexadecimal(unsigned valeur, const char* format) {
    // Callers pass one byte, at most "FF" and its terminator; snprintf would cut anything longer
    // than 7 characters.
    char texte[8];
    std::snprintf(texte, sizeof texte, format, valeur);
    return texte;
}

// The kind of a list by the class of its events, most derived classes first.
const char* CleTypeListe(const TEventZEM& evenement) {
    // dynamic_cast also accepts derived classes, so a class tested after its base would get the
    // base's key. Put a new class before any base of it in this chain.
    if (dynamic_cast<const TEventVehicleUsed*>(&evenement)) return "0";
    if (dynamic_cast<const TEventPlaceRecord*>(&evenement)) return "1";
    if (dynamic_cast<const TEventSpecificCondition*>(&evenement)) return "2";
    if (dynamic_cast<const TEventOverSpeeding*>(&evenement)) return "3";
    if (dynamic_cast<const TEventCompanyLock*>(&evenement)) return "4";
    if (dynamic_cast<const TeventVuCardIWRecord*>(&evenement)) return "5";
    if (dynamic_cast<const TEventVuCalibration*>(&evenement)) return "6";
    if (dynamic_cast<const TEventZEMControlActivityRecord*>(&evenement)) return "7";
    if (dynamic_cast<const TEventZEMCompanyActivityRecord*>(&evenement)) return "8";
    if (dynamic_cast<const TEventZEMVuControlActivityRecord*>(&evenement)) return "9";
    return nullptr;
}

}  // namespace

TZemLocalizer::TZemLocalizer() {
    for (std::size_t i = 0; i < kNombreTextes; ++i) textes_[i] = std::string(kTextes[i].defaut);
}

// Overwrites each text the constructor set and fills the lists as well, which the constructor's
// body does not do.
TZemLocalizer TZemLocalizer::FenetrePrincipale() {
    TZemLocalizer localizer;
    for (std::size_t i = 0; i < kNombreTextes; ++i) localizer.textes_[i] = std::string(kTextes[i].fenetre);
    const auto& listes = ListesFenetrePrincipale();
    for (std::size_t i = 0; i < kNombreListes; ++i) localizer.listes_[i] = listes[i];
    return localizer;
}

std::span<const std::string_view> TZemLocalizer::NomsTextes() { return kNomsTextes; }

std::span<const std::string_view> TZemLocalizer::NomsListes() { return kListesLocalisees; }

std::optional<std::string> TZemLocalizer::Texte(std::string_view propriete) const {
    const auto index = IndexDe(kNomsTextes, propriete);
    if (!index) return std::nullopt;
    return textes_[*index];
}

// The pointer leads into this object: it ends with it, and a later SetListe changes what it shows.
// Texte returns a copy instead.
const std::vector<std::string>* TZemLocalizer::Liste(std::string_view propriete) const {
    const auto index = IndexDe(kListesLocalisees, propriete);
    return index ? &listes_[*index] : nullptr;
}

// An unknown name changes nothing and gives false, which lets the language loader offer it every
// key of a section.
bool TZemLocalizer::SetTexte(std::string_view propriete, std::string valeur) {
    const auto index = IndexDe(kNomsTextes, propriete);
    if (!index) return false;
    textes_[*index] = std::move(valeur);
    return true;
}

bool TZemLocalizer::SetListe(std::string_view propriete, const std::vector<std::string>& liste) {
    const auto index = IndexDe(kListesLocalisees, propriete);
    if (!index) return false;
    // The new list replaces the old one whole, without merging by key: a code missing from it then
    // has an empty label.
    listes_[*index] = liste;
    return true;
}

std::string TZemLocalizer::GetLibelleTypeSource(std::string_view code) const {
    static constexpr std::pair<std::string_view, ETexte> kCodes[] = {
        {"C_", k_Lang_SourceType_C_}, {"CF", k_Lang_SourceType_CF}, {"CC", k_Lang_SourceType_CC},
        {"T_", k_Lang_SourceType_T_}, {"TF", k_Lang_SourceType_TF}, {"TT", k_Lang_SourceType_TT},
        {"MR", k_Lang_SourceType_MR}, {"MV", k_Lang_SourceType_MV}, {"IR", k_Lang_SourceType_IR},
        {"4A", k_Lang_SourceType_4A}, {"4S", k_Lang_SourceType_4S}, {"DI", k_Lang_SourceType_DI}};
    for (const auto& [cle, texte] : kCodes)
        if (cle == code) return textes_[texte];
    return "???";
}

std::string TZemLocalizer::GetLibelleEquipage(std::uint8_t etat, std::string texteAppelant) const {
    static constexpr ETexte kEtats[] = {k_Lang_Inconnu, k_Lang_AucuneDonnee, k_Lang_SimpleEquipage,
                                        k_Lang_DoubleEquipage};
    // States 0 to 3 index the table, so 2 gives the k_Lang_SimpleEquipage text; from 4 on the
    // caller's text comes back.
    if (etat < std::size(kEtats)) return textes_[kEtats[etat]];
    return texteAppelant;
}

std::string TZemLocalizer::GetLibelleFichier(std::string_view cle) const {
    return ValeurDeCle(listes_[kl_Lang_Fichier], cle);
}

std::string TZemLocalizer::GetLibelleTypeCarte(std::string_view cle) const {
    return ValeurDeCle(listes_[kl_Lang_TypeCarte], cle);
}

std::string TZemLocalizer::GetLibellePreferredLanguage(std::string_view cle) const {
    return ValeurDeCle(listes_[kl_Lang_PreferredLanguage], cle);
}

std::string TZemLocalizer::ValeurDecimale(EListe liste, int code) const {
    // The key is the plain decimal number: code 7 looks for "7", and an item written "07=" would
    // not be found.
    return ValeurDeCle(listes_[liste], std::to_string(code));
}

std::string TZemLocalizer::GetLibelleCalibrationPurpose(int code) const {
    return ValeurDecimale(kl_Lang_CalibrationPurpose, code);
}

std::string TZemLocalizer::GetLibelleCategory(int code) const { return ValeurDecimale(kl_Lang_CategoryString, code); }

std::string TZemLocalizer::GetLibelleEntryType(std::uint8_t code) const {
    return ValeurDecimale(kl_Lang_EntryType, code);
}

std::string TZemLocalizer::GetLibelleSpecificConditionType(int code) const {
    return ValeurDecimale(kl_Lang_SpecificConditionType, code);
}

std::string TZemLocalizer::GetLibellePays(std::uint8_t nation) const { return ValeurDecimale(kl_Lang_Pays, nation); }

std::string TZemLocalizer::GetLibelleRegion(std::uint8_t region) const {
    return ValeurDecimale(kl_Lang_Region, region);
}

std::string TZemLocalizer::GetLibelleEventFaultType(std::uint8_t code) const {
    // These keys are hexadecimal without padding: 10 looks for "A" and 21 for "15".
    return ValeurDeCle(listes_[kl_Lang_EventFaultTypeString], Hexadecimal(code, "%X"));
}

std::string TZemLocalizer::GetLibelleEventFaultTypeComplet(std::uint8_t code) const {
    // Code 21 shows "(15) - ", the label of key "15", a space, then the group label of key "101"
    // (21 / 16 + 100). Group keys run from "100" to "115"; their three digits keep them apart from
    // the code keys, which have two at most. Padding is for display only: code 5 shows "05" but
    // looks for "5".
    return "(" + Hexadecimal(code, "%02X") + ") - " + GetLibelleEventFaultType(code) + " " +
           ValeurDecimale(kl_Lang_EventFaultTypeString, code / 16 + 100);
}

std::string TZemLocalizer::GetLibelleTypeListe(const TEventList& liste) const {
    return GetLibelleTypeListe(liste.GetCount() > 0 ? liste.GetItem(0) : nullptr);
}

std::string TZemLocalizer::GetLibelleTypeListe(const TEventZEM* evenement) const {
    const char* cle = evenement != nullptr ? CleTypeListe(*evenement) : nullptr;
    // Marks a null event or a class outside the chain. A known class whose key the list lacks
    // gives an empty text instead.
    if (cle == nullptr) return "??????";
    return ValeurDeCle(listes_[kl_Lang_TypeZEMListe], cle);
}

std::string TZemLocalizer::GetLibelleAlarme(std::string_view genre, std::string texteAppelant) const {
    static constexpr std::pair<std::string_view, ETexte> kGenres[] = {
        {"V", k_Lang_AccelerationDeceleration}, {"C", k_Lang_CoupuresCourant},
        {"S", k_Lang_SessionsTermineesIncorrectement}, {"I", k_Lang_AnomalieGenerateurImpulsion}};
    for (const auto& [cle, texte] : kGenres)
        if (platform::SameNameNoCase(std::string(cle), std::string(genre))) return textes_[texte];
    return texteAppelant;
}

std::string TZemLocalizer::GetTexteSeuilAlarme(std::string_view genre, std::string_view valeur,
                                               std::string texteAppelant, bool enMps2) const {
    // Only genre "V", in either case, gets a unit; for the others the caller's text is returned.
    if (!platform::SameNameNoCase(std::string(genre), "V")) return texteAppelant;
    // The value is not converted, so the caller must give it in the unit that enMps2 names: "5"
    // becomes "5 " and the k_Lang_mPS2 text, or "5 ", the k_Lang_KmsPH text and "/s".
    if (enMps2) return std::string(valeur) + " " + textes_[k_Lang_mPS2];
    return std::string(valeur) + " " + textes_[k_Lang_KmsPH] + "/s";
}

std::string TZemLocalizer::GetSDivers() const {
    // The catalogue's label is used when one is attached. The qualified name calls the base
    // version directly; a plain GetSDivers() would call this method again without end.
    return formTextes_ != nullptr ? formTextes_->GetSDivers() : IZemVocabulaire::GetSDivers();
}

const TZemLocalizer& ZemLocalizerFenetrePrincipale() {
    // Built at the first call and shared by all callers. It is const, so a language change cannot
    // be applied to it; a vocabulary that is to be switched must be a separate object.
    static const TZemLocalizer localizer = TZemLocalizer::FenetrePrincipale();
    return localizer;
}

}  // namespace karvelon
