/*
 * Moves the download form's settings between a TReglagesTachy and an INI file, and decides whether
 * and how a message appears in the trace. Lit and Ecrit have to agree on the key names, and
 * LitDate has to understand the text TexteDate produces, or saved settings would fall back on
 * their defaults.
 */
#include "acquisition/serial/gui/TachygrapheReglages.h"

#include "platform/IniFile.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemUtils.h"

namespace karvelon::acquisition {

namespace {

constexpr const char* kSection = "Interface";

// A text that StrToDateJJMMAAAA refuses gives defaut, whatever the failed call may have left in
// date.
TDateTime LitDate(const platform::IniFile& ini, const std::string& cle, TDateTime defaut) {
    TDateTime date = defaut;
    if (!StrToDateJJMMAAAA(ini.ReadString(kSection, cle, ""), date)) return defaut;
    return date;
}

// The order is fixed here instead of following ShortDateFormat: 2 January 2024 is written
// 02/01/2024, day first.
std::string TexteDate(TDateTime date) {
    return FormatDateTimeZem("dd/mm/yyyy", date, CurrentZemFormatSettings());
}

}  // namespace

TReglagesTachy TReglagesTachy::Lit(const std::filesystem::path& fichier, TDateTime aujourdhui) {
    const platform::IniFile ini(fichier);
    TReglagesTachy r;
    r.Activites = ini.ReadBool(kSection, "File2", false);
    r.Evenements = ini.ReadBool(kSection, "File3", false);
    r.Vitesse = ini.ReadBool(kSection, "File4", false);
    r.DonneesTechniques = ini.ReadBool(kSection, "File5", false);
    r.ComPort = static_cast<int>(ini.ReadInteger(kSection, "ComPort", -1));
    r.DateDebut = LitDate(ini, "DD", aujourdhui);
    r.DateFin = LitDate(ini, "DF", aujourdhui);
    return r;
}

void TReglagesTachy::Ecrit(const std::filesystem::path& fichier) const {
    platform::IniFile ini(fichier);
    ini.WriteBool(kSection, "File2", Activites);
    ini.WriteBool(kSection, "File3", Evenements);
    ini.WriteBool(kSection, "File4", Vitesse);
    ini.WriteBool(kSection, "File5", DonneesTechniques);
    ini.WriteInteger(kSection, "ComPort", ComPort);
    ini.WriteString(kSection, "DD", TexteDate(DateDebut));
    ini.WriteString(kSection, "DF", TexteDate(DateFin));
    ini.Save();
}

std::optional<std::string> LigneTrace(const std::string& texte, int niveauMessage,
                                      int niveauChoisi, bool avecHeure, TDateTime maintenant) {
    // A message shows when its level is at most the chosen one: level 1 is hidden at 0 and shown
    // at 1 and 2.
    if (niveauChoisi < niveauMessage) return std::nullopt;
    if (!avecHeure) return texte;
    return ZemTimeToStr(maintenant) + " : " + texte;
}

}  // namespace karvelon::acquisition
