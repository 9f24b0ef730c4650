/*
 * Reads and writes the program's values in the settings store, moves older values to their current
 * place, and works out the user's language from the environment. The getters and setters go
 * through LitTexte and EcritTexte, which open the store afresh for each call, so no value is
 * cached here. GetUrlGreco first runs the move from the settings file; MigreLangueRegistre is not
 * run by GetLocalizerExt and has to be called before it for an older language value to be seen.
 */
#include "shell/core/uRegistreTorva.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "model/reference/uPosteSession.h"
#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "platform/SettingsStore.h"
#include "shell/core/uEdition.h"

namespace karvelon {

namespace {

using platform::SettingsScope;
using platform::SettingsStore;

constexpr const char* kAncienneCleLangue = "\\TORVA\\LANG";
constexpr const char* kAncienneCleTorva = "\\TORVA";
constexpr const char* kCleLangueMachine = "\\Software\\ZEM\\TORVA\\LANG";
constexpr const char* kValeurGrecoUrl = "GrecoUrl";
constexpr const char* kValeurGrecoNamespace = "GrecoNamespace";
constexpr const char* kValeurChronoservicesUrl = "ChronoservicesUrl";

// The text value of a key; nothing when the key or the value is missing.
std::optional<std::string> LitTexte(SettingsScope scope, const char* key, const char* name) {
    // Opened without creating the key, so a read leaves the store as it was.
    SettingsStore store(scope);
    if (!store.OpenKey(key, false))
        return std::nullopt;
    return store.ReadString(name);
}

void EcritTexte(SettingsScope scope, const char* key, const char* name, const std::string& value) {
    SettingsStore store(scope);
    store.OpenKey(key, true);
    store.WriteString(name, value);
}

}  // namespace

std::string GetLocalizerExt() {
    return LitTexte(SettingsScope::User, kCleLangueTorva, kValeurLocalizerExt).value_or("");
}

void SetLocalizerExt(const std::string& code) {
    EcritTexte(SettingsScope::User, kCleLangueTorva, kValeurLocalizerExt, code);
}

void MigreLangueRegistre() {
    // Presence decides, not content: an empty text stored under the current key also stops the
    // move. This makes repeated calls harmless.
    if (LitTexte(SettingsScope::User, kCleLangueTorva, kValeurLocalizerExt))
        return;
    if (const auto ancienne = LitTexte(SettingsScope::User, kAncienneCleLangue, kValeurLocalizerExt)) {
        try {
            EcritTexte(SettingsScope::User, kCleLangueTorva, kValeurLocalizerExt, *ancienne);
        } catch (const platform::ESettingsError&) {
            // The old key goes even when the write did not happen.
        }
        SettingsStore(SettingsScope::User).DeleteKey(kAncienneCleTorva);
        return;
    }
    // Reached only when the user has neither a current nor an old value, so the user's own old
    // choice wins over the machine's.
    if (const auto machine = LitTexte(SettingsScope::Machine, kCleLangueMachine, kValeurLocalizerExt))
        EcritTexte(SettingsScope::User, kCleLangueMachine, kValeurLocalizerExt, *machine);
}

std::string GetUrlGreco() {
    // The move comes first, so an address waiting in the settings file replaces the stored one
    // before it is read.
    MigreUrlGrecoIni();
    return LitTexte(SettingsScope::Machine, kCleTorva, kValeurGrecoUrl).value_or("");
}

void SetUrlGreco(const std::string& url) { EcritTexte(SettingsScope::Machine, kCleTorva, kValeurGrecoUrl, url); }

void MigreUrlGrecoIni() {
    platform::IniFile ini(GetNomFichierIni());
    const std::string url = ini.ReadString("PARAM_GRECO", "URL", "");
    // The store is written before the file's entry is emptied: if this throws, the file still
    // holds the address and the next call tries again. An empty entry must not overwrite the
    // stored address.
    if (!url.empty())
        SetUrlGreco(url);
    ini.WriteString("PARAM_GRECO", "URL", "");
    try {
        ini.Save();
    } catch (const std::exception&) {
        // A settings file that can't be written keeps what it held: the address, if any, is
        // already in the store and moving it again later changes nothing.
    }
}

std::string GetNamespaceGreco() {
    return LitTexte(SettingsScope::Machine, kCleTorva, kValeurGrecoNamespace).value_or("");
}

void SetNamespaceGreco(const std::string& urn) {
    EcritTexte(SettingsScope::Machine, kCleTorva, kValeurGrecoNamespace, urn);
}

std::string GetUrlChronoservices() {
    return LitTexte(SettingsScope::Machine, kCleTorva, kValeurChronoservicesUrl).value_or("");
}

void SetUrlChronoservices(const std::string& url) {
    EcritTexte(SettingsScope::Machine, kCleTorva, kValeurChronoservicesUrl, url);
}

std::string GetNomFichierIni() {
    // No separator is put between the folder and the name, so the folder's text has to end with
    // one.
    const std::string nom = GetRepertoireTravail() + GetExeBaseName() + ".INI";
    return platform::ResolveNoCase(nom).string();
}

// ---- the user's language ----

namespace {

struct TLangueWindows {
    std::string_view Langue;
    std::string_view Territoire;  // empty: any other territory
    std::string_view Code;
};

// Territories first, then the language alone.
constexpr std::array<TLangueWindows, 17> kLanguesWindows{{
    {"fr", "BE", "FRB"}, {"fr", "CH", "FRS"}, {"fr", "", "FRA"}, {"bg", "", "BGR"},
    {"de", "CH", "DES"}, {"de", "", "DEU"}, {"en", "GB", "ENG"}, {"en", "", "ENU"},
    {"sv", "", "SVE"}, {"fi", "", "FIN"}, {"da", "", "DAN"}, {"sl", "", "SLV"},
    {"nl", "", "NLD"}, {"it", "", "ITA"}, {"C", "", "ENU"}, {"POSIX", "", "ENU"}, {"", "", "ENU"},
}};

std::string Majuscules(std::string text) {
    // The unsigned char parameter matters: toupper is undefined for the negative values a plain
    // char can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The ISO 639-2 code of the locale's language in the system's locale data; empty when the system
// has no such locale.
std::string CodeIso6392(std::string_view locale) {
    // newlocale needs a text ended by a null character, which a string_view doesn't promise.
    const std::string name(locale);
    locale_t handle = ::newlocale(LC_ADDRESS_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (handle == static_cast<locale_t>(nullptr))
        return {};
    const char* code = ::nl_langinfo_l(_NL_ADDRESS_LANG_AB, handle);
    // Copied before freelocale, because the pointer belongs to the locale data.
    std::string result = code != nullptr ? code : "";
    ::freelocale(handle);
    return result;
}

}  // namespace

// The first matching row wins, which is why a language's rows with a territory stand before its
// general one. "fr_BE.UTF-8" is cut to "fr_BE", split into "fr" and "BE", and gives "FRB"; "fr_CA"
// passes the BE and CH rows and gives "FRA".
std::string LangueWindowsDeLocale(std::string_view locale) {
    const std::string_view nom = locale.substr(0, locale.find_first_of(".@"));
    const std::size_t separateur = nom.find('_');
    const std::string_view langue = nom.substr(0, separateur);
    const std::string_view territoire = separateur == std::string_view::npos ? std::string_view{} : nom.substr(separateur + 1);
    for (const TLangueWindows& entree : kLanguesWindows)
        if (entree.Langue == langue && (entree.Territoire.empty() || entree.Territoire == territoire))
            return std::string(entree.Code);
    // The whole name is passed, character set included, since the system may know the locale only
    // under it. With no data for "xx_YY", the language part gives "XX".
    const std::string iso = CodeIso6392(locale);
    return Majuscules(iso.empty() ? std::string(langue) : iso);
}

std::string GetLangueUtilisateur() {
    // The usual POSIX order: LC_ALL overrides LC_MESSAGES, which overrides LANG. A variable set to
    // an empty text counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* valeur = std::getenv(variable); valeur != nullptr && *valeur != '\0')
            return LangueWindowsDeLocale(valeur);
    return LangueWindowsDeLocale("");
}

}  // namespace karvelon
