#pragma once
// Qt's own texts (standard buttons, file, print and colour dialogs) in the program's language:
// the "qtbase_<language>" files of Qt's translations folder (QLibraryInfo::TranslationsPath;
// Debian's qt6-translations-l10n). Every Qt program of the project installs them at start-up.
#include <string_view>

#include <QtCore/QLocale>

namespace karvelon::platform {

// The language of a code: the programs' three-letter codes ("FRA", "BGR", "ENG", ...), ISO 639
// codes ("fr", "bul") or locale names ("pt_BR"), in any case. The C locale for an unknown code.
QLocale QtLocaleOf(std::string_view code);

// Installs Qt's translations of the language in place of those installed before. False when none
// is installed for it: Qt's built-in English texts are then used.
bool InstallQtTranslations(std::string_view code);
// Qt's built-in English texts again.
void RemoveQtTranslations();

}  // namespace karvelon::platform
