#pragma once
// The program's values in the settings store, under the maker's key, and its settings file.
//
// Current user: "Software\Zem\TORVA\LANG" holds "LocalizerExt" (the language of the forms, "BGR")
// and "ModeApplication" (integer, the edition). Machine: "Software\Zem\TORVA" holds "GrecoUrl"
// and "GrecoNamespace" (the company-register service's address and interface namespace) and
// "ChronoservicesUrl" (the card-status service). Reads of a
// key or value that is missing give an empty text; writes raise platform::ESettingsError.
#include <string>
#include <string_view>

namespace karvelon {

inline constexpr const char* kCleLangueTorva = "\\Software\\Zem\\TORVA\\LANG";
inline constexpr const char* kCleTorva = "\\Software\\Zem\\TORVA";
inline constexpr const char* kValeurLocalizerExt = "LocalizerExt";
inline constexpr const char* kValeurModeApplication = "ModeApplication";

// The language code of the forms; empty when none is stored.
std::string GetLocalizerExt();
// Stores the language code of the forms (the key is created when missing).
void SetLocalizerExt(const std::string& code);

// Brings "LocalizerExt" to the user's current key when only an older place holds it: the user's
// "\TORVA\LANG" (moved: the whole "\TORVA" key is deleted afterwards) or the machine's
// "Software\ZEM\TORVA\LANG" (copied: the machine keeps it). Nothing when the current key holds it.
void MigreLangueRegistre();

// The company-register address, after MigreUrlGrecoIni (whose error reaches the caller).
std::string GetUrlGreco();
void SetUrlGreco(const std::string& url);
// Moves the settings file's [PARAM_GRECO] URL into the store; the file then holds "URL=" (the
// section exists afterwards). When the store can't be written, the file keeps the address and the
// error reaches the caller; a settings file that can't be written is left as it is.
void MigreUrlGrecoIni();
// The company-register service's interface namespace (a URN); empty when none is stored.
std::string GetNamespaceGreco();
void SetNamespaceGreco(const std::string& urn);
std::string GetUrlChronoservices();
void SetUrlChronoservices(const std::string& url);

// The settings file: working folder + executable base name + ".INI" (an existing file is found
// whatever the case of its name).
std::string GetNomFichierIni();

// The user's language as the three-letter abbreviation of the other platform ("FRA", "BGR", ...),
// from the locale of the environment (LC_ALL, LC_MESSAGES, LANG).
std::string GetLangueUtilisateur();
// The abbreviation for a locale name such as "fr_BE.UTF-8" or "bg_BG": by language and territory
// for FRA, FRB, FRS, BGR, DEU, DES, ENU, ENG, SVE, FIN, DAN, SLV, NLD, ITA; any other language
// gives its ISO 639-2 code in upper case (the language code itself when the system has no locale
// data for it); "C", "POSIX" and an empty name give "ENU".
std::string LangueWindowsDeLocale(std::string_view locale);

}  // namespace karvelon
