#pragma once
// What the source tray decides apart from Qt: its settings, the download key's port, the card
// files asked for by card type and the texts of the status lines.
#include <string>
#include <vector>

#include "platform/DeviceList.h"
#include "platform/IniFile.h"
#include "tacho/model/zemDates.h"

namespace karvelon::acquisition {

// The tray's keys of the settings file.
struct TParametresSourcesTorva {
    std::string CheminCle = "\\download\\";      // [DOWNLOADKEY] PATH
    std::string Extensions = ".V1B;.C1B;.DDD";  // [DOWNLOADKEY] EXT
    bool OnlyRuxReader = false;                  // [PARAM] OnlyRuxReader
    // The folders of a USB key: "\" and "\DOWNLOAD", then the PATH folder and the [VOLUMES]
    // Directory entries (";"-separated) not yet listed.
    std::vector<std::string> Volumes;
};
TParametresSourcesTorva LitParametresSourcesTorva(const platform::IniFile& settings);
// A leading "\" added when missing and a trailing one ensured ("download" gives "\download\").
std::string NormaliseCheminCle(const std::string& chemin);

// The download key's port among the serial ports: the first named with "RuxFlash" and without
// "(PL)", else the first with "RuxFlash" and "(PL)", else the first with "Prolific"; empty when
// none matches.
std::string ChercheCleRuxFlash(const std::vector<platform::SerialDevice>& ports);

// Card types of the card source's items.
constexpr int kCarteConducteur = 1;
constexpr int kCarteAtelier = 2;
constexpr int kCarteControleur = 3;
constexpr int kCarteEntreprise = 4;

// The files asked of a card by its type (empty for another type).
std::string ListeFichiersCarte(int typeCarte);
// The label of a card file by its identifier ("???" for an unknown one).
std::string LibelleFichierCarte(int ef);
// "Du dd/mm/yy - au dd/mm/yy" (the short date format with its year on two digits).
std::string TextePeriodeCarte(TDateTime debut, TDateTime fin);
// "Du <date> au <date>", dates in the short date format, " " for none.
std::string TextePeriodeCle(TDateTime debut, TDateTime fin);
// The download key's progress codes "%1" to "%4" in words; any other text unchanged.
std::string TexteProgressionCle(const std::string& texte);

// The texts of the tray.
inline constexpr const char* kQuestionControleEntreprise =
    "Il s'agit d'un contrôle en entreprise. Voulez vous continuer ?";
inline constexpr const char* kErreurPortCle = "RUXFlash - Erreur de port COM : verifier le parametre";
inline constexpr const char* kArchivageReussi = "Archivage reussi";
inline constexpr const char* kRetirerCarte = " - RETIRER LA CARTE";
inline constexpr const char* kRetirerCle = " - RETIRER LA RUXFLASH";
inline constexpr const char* kRetirerClef = " - RETIRER LA CLEF";
inline constexpr const char* kAucunServeur = "Aucun serveur de comportement n'est installe";
// "Une nouvelle version du firmware RUX-flash <version> est disponible\nVoulez-vous l'installer ?"
std::string QuestionMiseAJour(const std::string& version);

}  // namespace karvelon::acquisition
