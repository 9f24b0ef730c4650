/*
 * Converts activity, infringement and condition codes to and from letters, texts, colours, bar
 * heights and display groups. Most conversions index a constant table by ordinal or search it in
 * order, so those tables must keep step with the enumerations in the header. Values without an
 * entry yield a fallback such as an empty text, 'X' or -1. The functions keep no changing state
 * and need no call order.
 */
#include "tacho/model/zemActivites.h"

#include <array>
#include <utility>

namespace karvelon {

namespace {

// Letters of the reading kinds C, R, T, D (ordinals 1 to 4).
constexpr std::array<char, 4> kActiviteTypeLetters = {'C', 'R', 'T', 'D'};

// Guards the value - 1 index into the letters: ordinals 1 to 4 map to 0 to 3, while atInconnu and
// atMultiple would fall outside.
bool IsLetteredType(TActiviteType value) { return value >= atConduite && value <= atDispo; }

// Paired explicitly because TActivite orders its kinds differently from TActiviteType: rest is 4
// here but 2 there, so ordinals cannot be shared.
constexpr std::array<std::pair<char, TActivite>, 4> kActiviteLetters = {{
    {'C', aConduite},
    {'T', aTravail},
    {'D', aDispo},
    {'R', aRepos},
}};

constexpr std::array<const char*, 5> kHorsChampsTexts = {"", "HC", "FT", "TP", "AFT"};

// Code number of each infringement kind, by ordinal.
constexpr std::array<std::int32_t, kInfractionTypeCount> kInfractionCodes = {
    -1, 1,  2,  3,  4,  5,  6,  7,  8,  10, 10, 11, 12, 15, 16,
    30, 20, 21, 22, 23, 31, 32, 33, 34, 35, 24, 19, -1, 39,
};

// Codes that name a kind whose own code is another one.
constexpr std::array<std::pair<std::int32_t, TzemInfractionType>, 4> kInfractionCodeAliases = {{
    {17, itCoupure8hMiniJournee},
    {36, itTempsPausesOTR1},
    {40, itReposHebdomadaire1},
    {41, itReposHebdomadaire2},
}};

constexpr TDateTime kReposCourt = 0.010416666666666666;  // 15 minutes

// The underlying type is unsigned, so the upper bound alone keeps the table index in range.
bool IsKnownInfraction(TzemInfractionType value) {
    return static_cast<int>(value) < kInfractionTypeCount;
}

}  // namespace

const std::vector<std::string>& TypeProprietaireNames() {
    static const std::vector<std::string> names{"tpInconnu", "tpConducteur", "tpVehicule", "tpEntreprise",
                                                "tpControleur"};
    return names;
}

std::string ActiviteTypeToStr(TActiviteType value) {
    static constexpr std::array<const char*, 5> kTexts = {"inconnue", "conduite", "repos",
                                                          "travail", "dispo"};
    return value < kTexts.size() ? kTexts[value] : "";
}

char ActiviteTypeToChar(TActiviteType value) {
    return IsLetteredType(value) ? kActiviteTypeLetters[value - 1] : 'X';
}

std::string ActiviteTypeToLettre(TActiviteType value) {
    return IsLetteredType(value) ? std::string(1, kActiviteTypeLetters[value - 1]) : "";
}

TActiviteType LettreToActiviteType(const std::string& lettre) {
    for (std::size_t i = 0; i < kActiviteTypeLetters.size(); ++i) {
        // The size test comes first so that an empty text is never indexed; lower-case letters do
        // not match.
        if (lettre.size() == 1 && lettre[0] == kActiviteTypeLetters[i])
            return static_cast<TActiviteType>(i + 1);
    }
    return atInconnu;
}

char ActiviteToChar(TActivite value) {
    for (const auto& [letter, activite] : kActiviteLetters) {
        if (activite == value) return letter;
    }
    // aMultiple and aInactif also end here, so they come back from CharToActivite as aInconnue.
    return 'I';
}

TActivite CharToActivite(char c) {
    for (const auto& [letter, activite] : kActiviteLetters) {
        if (letter == c) return activite;
    }
    return aInconnue;
}

char ReposHToChar(std::uint8_t value) { return value == 1 ? 'A' : '-'; }

std::string TypeHorsChampsToStr(std::uint8_t mark) {
    return mark < kHorsChampsTexts.size() ? kHorsChampsTexts[mark] : "";
}

std::uint8_t StrToTypeHorsChamps(const std::string& text) {
    for (std::size_t mark = 1; mark < kHorsChampsTexts.size(); ++mark) {
        if (text == kHorsChampsTexts[mark]) return static_cast<std::uint8_t>(mark);
    }
    return kHorsChampsAucun;
}

std::string NumeroToStr(std::int32_t numero, const IZemVocabulaire& vocabulaire) {
    return numero == kNumeroNonSpecifie ? vocabulaire.Lang_NonSpecifie() : std::to_string(numero);
}

std::string NumeroToStr(std::int32_t numero) { return NumeroToStr(numero, GetZemVocabulaire()); }

TColor ActiviteTypeToColor(TActiviteType value) {
    switch (value) {
        case atConduite: return 0x0000FF;
        case atRepos: return 0x008000;
        case atTravail: return 0xFF0000;
        case atDispo: return 0x00FFFF;
        default: return 0xFFFFFF;
    }
}

TColor GetInfractionColor() { return 0x0080FF; }

double ActiviteTypeToHauteur(TActiviteType value, bool force, TDateTime duree) {
    if (force) return 1.0;
    switch (value) {
        case atConduite: return 1.0;
        case atTravail: return 0.75;
        case atDispo: return 0.5;
        // A rest of exactly 15 minutes already gets the taller bar.
        case atRepos: return CompareDateTime(duree, kReposCourt) < 0 ? 0.0625 : 0.25;
        default: return 0.0;
    }
}

TActiviteType ActiviteTypeFromHauteur(std::int32_t y, std::int32_t hauteur) {
    // With hauteur 40, a is 15 and b is 10: rows below 15 are rest, 15 to 24 availability, 25 to
    // 34 work, and 35 onwards driving. The 64-bit product keeps 3 * hauteur from overflowing.
    const std::int64_t a = (3LL * hauteur) / 8;  // quotients truncated toward zero
    const std::int64_t b = hauteur / 4;
    if (y < a) return atRepos;
    if (y < a + b) return atDispo;
    if (y < a + 2 * b) return atTravail;
    return atConduite;
}

std::int32_t InfractionTypeToCode(TzemInfractionType value) {
    return IsKnownInfraction(value) ? kInfractionCodes[value] : -1;
}

TzemInfractionType CodeToInfractionType(std::int32_t code) {
    // Aliases go first. Code 10 stands in the table for both weekly rest kinds and the search
    // below returns the first, so itReposHebdomadaire2 is reached only through 41.
    for (const auto& [alias, kind] : kInfractionCodeAliases) {
        if (alias == code) return kind;
    }
    // -1 marks kinds without a code, so itTempsServiceXMois is never returned from a code.
    if (code < 0) return itInconnu;
    for (std::size_t i = 0; i < kInfractionCodes.size(); ++i) {
        if (kInfractionCodes[i] == code) return static_cast<TzemInfractionType>(i);
    }
    return itInconnu;
}

std::int32_t InfractionTypeToFamille(TzemInfractionType value) {
    if (value == itInconnu || !IsKnownInfraction(value)) return 3;
    // Decided from the kind, since itTempsServiceXMois shares code -1 with itInconnu.
    return value == itTempsServiceXMois ? 1 : 2;
}

}  // namespace karvelon
