/*
 * Gives the getters their default bodies by expanding the header's tables, then builds the lookups
 * on those getters. A lookup turns its code into a key, decimal or hexadecimal, and LocalizerValue
 * searches the matching list for it; the small closed sets of codes go through a table, a switch
 * or an if chain instead. As the getters are virtual, an installed localizer changes what the
 * lookups return without redefining them.
 */
#include "display/core/zemLocalizer.h"

#include "tacho/model/zemUtils.h"

namespace karvelon {

namespace {

// Null means that the built-in localizer serves.
const IZemLocalizer* gLocalizer = nullptr;

// The list defaults return a reference, so the empty list must outlive the call; one static object
// serves them all.
const TZemStringList& EmptyList() {
    static const TZemStringList empty;
    return empty;
}

// No padding is added: 7 gives "7", so a list row written "07=..." is not found.
std::string Decimal(std::int64_t value) { return std::to_string(value); }

}  // namespace

#define KARVELON_LOCALIZER_TEXT_DEF_(Name, Default) \
    std::string IZemLocalizer::Name() const { return Default; }
#define KARVELON_LOCALIZER_LIST_DEF_(Name) \
    const TZemStringList& IZemLocalizer::Name() const { return EmptyList(); }
// The header declares its members from these same tables, so a row added there gets its body here.
KARVELON_LOCALIZER_TEXTS(KARVELON_LOCALIZER_TEXT_DEF_)
KARVELON_LOCALIZER_LISTS(KARVELON_LOCALIZER_LIST_DEF_)
#undef KARVELON_LOCALIZER_TEXT_DEF_
#undef KARVELON_LOCALIZER_LIST_DEF_

std::string LocalizerValue(const TZemStringList& list, std::string_view key) {
    const std::string wanted = UpperAscii(key);
    for (const std::string& item : list) {
        // The first '=' ends the key, so "A=B=C" has the key "A" and the value "B=C".
        const std::size_t equals = item.find('=');
        // Items without '=' are skipped, spaces count as part of the key, and the first of several
        // equal keys wins.
        if (equals != std::string::npos && UpperAscii(std::string_view(item).substr(0, equals)) == wanted)
            return item.substr(equals + 1);
    }
    return std::string();
}

std::string IZemLocalizer::GetLibelleTypeSource(std::string_view code) const {
    struct TEntry {
        std::string_view Code;
        std::string (IZemLocalizer::*Text)() const;
    };
    // Pointers to virtual members: the call in the loop below reaches the override of the
    // installed localizer, not the default.
    static constexpr TEntry kEntries[] = {
        {"C_", &IZemLocalizer::Lang_SourceType_C_}, {"CF", &IZemLocalizer::Lang_SourceType_CF},
        {"CC", &IZemLocalizer::Lang_SourceType_CC}, {"T_", &IZemLocalizer::Lang_SourceType_T_},
        {"TF", &IZemLocalizer::Lang_SourceType_TF}, {"TT", &IZemLocalizer::Lang_SourceType_TT},
        {"MR", &IZemLocalizer::Lang_SourceType_MR}, {"MV", &IZemLocalizer::Lang_SourceType_MV},
        {"IR", &IZemLocalizer::Lang_SourceType_IR}, {"4A", &IZemLocalizer::Lang_SourceType_4A},
        {"4S", &IZemLocalizer::Lang_SourceType_4S}, {"DI", &IZemLocalizer::Lang_SourceType_DI},
    };
    for (const TEntry& entry : kEntries)
        if (entry.Code == code) return (this->*entry.Text)();
    return "???";
}

bool IZemLocalizer::GetLibelleEquipage(std::uint8_t state, std::string& result) const {
    switch (state) {
        case 0: result = Lang_Inconnu(); return true;
        case 1: result = Lang_AucuneDonnee(); return true;
        case 2: result = Lang_SimpleEquipage(); return true;
        case 3: result = Lang_DoubleEquipage(); return true;
        default: return false;
    }
}

std::string IZemLocalizer::GetLibelleFichier(std::string_view key) const { return LocalizerValue(Lang_Fichier(), key); }

std::string IZemLocalizer::GetLibelleTypeCarte(std::string_view key) const {
    return LocalizerValue(Lang_TypeCarte(), key);
}

std::string IZemLocalizer::GetLibellePreferredLanguage(std::string_view key) const {
    return LocalizerValue(Lang_PreferredLanguage(), key);
}

std::string IZemLocalizer::GetLibelleCalibrationPurpose(std::int32_t code) const {
    return LocalizerValue(Lang_CalibrationPurpose(), Decimal(code));
}

std::string IZemLocalizer::GetLibelleCategory(std::int32_t code) const {
    return LocalizerValue(Lang_CategoryString(), Decimal(code));
}

std::string IZemLocalizer::GetLibelleEntryType(std::uint8_t code) const {
    return LocalizerValue(Lang_EntryType(), Decimal(code));
}

std::string IZemLocalizer::GetLibelleSpecificConditionType(std::int32_t code) const {
    return LocalizerValue(Lang_SpecificConditionType(), Decimal(code));
}

std::string IZemLocalizer::GetLibellePays(std::uint8_t nation) const {
    return LocalizerValue(Lang_Pays(), Decimal(nation));
}

std::string IZemLocalizer::GetLibelleRegion(std::uint8_t region) const {
    return LocalizerValue(Lang_Region(), Decimal(region));
}

std::string IZemLocalizer::GetLibelleEventFaultType(std::int32_t code) const {
    // 26 is looked up as "1A", not "26". The cast makes a negative code a large unsigned one.
    return LocalizerValue(Lang_EventFaultTypeString(), HexText(static_cast<std::uint32_t>(code), 1));
}

std::string IZemLocalizer::GetLibelleEventFaultTypeComplet(std::int32_t code) const {
    // 18 gives "(12) - ", the text under "12", a blank, then the text under "101", since 18 / 16 +
    // 100 is 101. Types and groups share one list: types below 256 have at most two digits, so
    // they cannot meet the group keys, which start at 100.
    return "(" + HexText(static_cast<std::uint32_t>(code), 2) + ") - " + GetLibelleEventFaultType(code) + " " +
           LocalizerValue(Lang_EventFaultTypeString(), Decimal(code / 16 + 100));
}

bool IZemLocalizer::GetLibelleAlarme(std::string_view kind, std::string& result) const {
    const std::string upper = UpperAscii(kind);
    if (upper == "V") result = Lang_AccelerationDeceleration();
    else if (upper == "C") result = Lang_CoupuresCourant();
    else if (upper == "S") result = Lang_SessionsTermineesIncorrectement();
    else if (upper == "I") result = Lang_AnomalieGenerateurImpulsion();
    else return false;
    return true;
}

bool IZemLocalizer::GetTexteSeuilAlarme(std::string_view kind, const std::string& value, std::string& result,
                                        bool inMps2) const {
    if (kind != "V") return false;
    // The value is not converted, only labelled: with the default texts "3" gives "3 m/s²" or "3
    // Km/h/s".
    result = value + " " + (inMps2 ? Lang_mPS2() : Lang_KmsPH() + "/s");
    return true;
}

const IZemLocalizer& GetZemLocalizer() {
    static const IZemLocalizer builtIn;
    // The choice is made at each call, so a reference kept by a caller does not follow a later
    // SetZemLocalizer.
    return gLocalizer != nullptr ? *gLocalizer : builtIn;
}

void SetZemLocalizer(const IZemLocalizer* localizer) { gLocalizer = localizer; }

}  // namespace karvelon
