#pragma once
// The country settings: one process-wide set of named values filled at start-up in three layers
// (the built-in defaults, the presets of the workstation's country profile, the newest valid
// parameter file of that profile), read-only afterwards.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "shell/core/uConfigPaysListe.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

struct TConfigPays {
#define KARVELON_CP_BOOL(nom, defaut) bool nom = defaut;
#define KARVELON_CP_ENTIER(nom, defaut) std::int32_t nom = defaut;
#define KARVELON_CP_TEXTE(nom, defaut) std::string nom = defaut;
#define KARVELON_CP_REEL(nom, defaut) double nom = defaut;
    KARVELON_CONFIG_PAYS(KARVELON_CP_BOOL, KARVELON_CP_ENTIER, KARVELON_CP_TEXTE, KARVELON_CP_REEL)
#undef KARVELON_CP_BOOL
#undef KARVELON_CP_ENTIER
#undef KARVELON_CP_TEXTE
#undef KARVELON_CP_REEL

    // Set by the parameter files through other keys (see ChargeFichierParams).
    bool CP_NumeroControleObligatoire = false;  // the control number must be entered
    bool CP_NumeroControleVerrouille = false;   // the control-number field cannot be edited
    // The profile code applied at start-up ("FR", "BE", ...).
    std::string CodeProfilPays;
};

// One setting of TConfigPays.
using TChampPays = std::variant<bool TConfigPays::*, std::int32_t TConfigPays::*, std::string TConfigPays::*,
                                double TConfigPays::*>;

struct TParametrePays {
    std::string_view Nom;
    TChampPays Champ;
};

// The settings that have a key, in reading order, then CP_NumeroControleObligatoire and
// CP_NumeroControleVerrouille.
std::span<const TParametrePays> ParametresPays();
// The setting of that name (exact case); nullptr when there is none.
const TChampPays* ChampPays(std::string_view nom);

// The process-wide settings.
const TConfigPays& ConfigPays();

// Keeps the settings for one scope and puts them back at the end (tests).
class ConfigPaysGuard {
public:
    ConfigPaysGuard();
    ~ConfigPaysGuard();
    ConfigPaysGuard(const ConfigPaysGuard&) = delete;
    ConfigPaysGuard& operator=(const ConfigPaysGuard&) = delete;

private:
    TConfigPays saved_;
};

// When country is empty it takes paysFichierReglages (the settings file's Country); then every
// setting gets its default and CodeProfilPays the country.
void InitConfigPays(std::string& country, const std::string& paysFichierReglages);

// InitConfigPays, then the presets of the profile equal to the country without regard to case
// ("SE", "BG", "CH", "FR", "FI", "SET", "SL", "NOT", "DK", "BE"); any other code keeps the defaults.
void AppliqueProfilPays(std::string country, const std::string& paysFichierReglages = {});

// Loads the newest parameter file "PARAMS_<country>_<yyyymmdd>_<check>.ini" of the folder whose
// profile field equals the country (without case) when its check value is right. Files are taken
// in ascending name order; on equal dates the first stays. When files of the profile exist but the
// newest can't be validated, the notifier shows the message naming it and nothing is loaded.
// Nothing for an empty country. A file that can't be read while it is checked raises.
void ChargeDernierFichierParams(const std::string& folder, const std::string& country);

// Reads the section PARAMS of one parameter file over the current settings; nothing when the file
// does not exist. Booleans and integers are numbers ("0x" for hexadecimal; a Boolean is any
// number other than 0), reals use the decimal separator of the installed format settings, texts
// are taken as written; a value that can't be read leaves its setting as it was. Keys are found in
// any case; CP_NumeroControleObligatoire is read from CP_TailleNumeroControle and
// CP_NumeroControleVerrouille from CP_AutoriserSuppressionInfractionsNonManuelles.
void ChargeFichierParams(const std::string& path);

// The date (0 when it can't be built) and the check value of a parameter file name; false when
// the name has fewer than three "_".
bool DecodeNomFichierParams(std::string_view name, TDateTime& date, std::string& check);

// True when the check value of the file is not empty and equals check exactly.
bool FichierParamsValide(const std::string& path, const std::string& check);

}  // namespace karvelon
