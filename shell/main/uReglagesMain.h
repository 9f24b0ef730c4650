#pragma once
// What the main window reads before it shows: its settings file, the alarm text, the command line
// of the rights-controlled mode with the level the user's account allows, the workstation's
// defaults, the mode label and the copies of the scanner programs into the working folder. No Qt.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/IniFile.h"
#include "shell/core/uConfigPays.h"
#include "shell/forms/uFenetrePrincipale.h"

namespace karvelon {

class TPoste;

// The settings file's keys of the main window.
struct TReglagesMain {
    bool ModeFormation = false;
    bool ModeExpress = false;
    bool OptimisationVitesseSerie = false;
    bool AfficheFuseauHoraire = false;
    bool OSK = false;
    std::string PdaAppDirectory;
    std::int32_t Password = 0;
    bool RH4514 = true;
    std::string Country;
    std::string ReportLogo;
    std::string ReportLogoJpeg;
    std::string HelpDocServer;
    std::string Alarm;
};

// The keys in their reading order; a missing file or key gives its default.
TReglagesMain LitReglagesMain(const platform::IniFile& ini);
// The three keys written back at close.
void EcritReglagesMain(platform::IniFile& ini, const TReglagesMain& reglages);

// Items "letter=value" separated by ";": V the speed threshold (0 when not a number), C, S and I
// true exactly for "1"; letters in any case, other letters ignored, a later item wins.
TAlarmes LitAlarmes(const std::string& text);

// Arguments after the program name: "SET" exactly, a whole number of at least 0, then the name
// and the information (missing ones give ""). Nothing for a bad line.
std::optional<TUtilisateurSET> LitLigneCommandeSET(const std::vector<std::string>& arguments);

// Whether the user belongs to the named group.
using TAppartenanceGroupe = std::function<bool(const std::string& groupe)>;
// The groups of the user's account, through the system's group database.
bool UtilisateurDansGroupe(const std::string& groupe);
// The group of each level 0 to 4, from the machine scope of the settings store
// ("Software\ZEM\TORVA\Groupes", values "Niveau0" to "Niveau4"), else "karvelon-invite",
// "karvelon-saisie", "karvelon-controleur", "karvelon-admin", "karvelon-superadmin".
std::vector<std::string> GroupesNiveaux();
// The lower of the level asked and the highest level whose group the user belongs to; -1 (no
// right) when the user is in none of them.
std::int32_t NiveauAccorde(std::int32_t demande, const std::vector<std::string>& groupes,
                           const TAppartenanceGroupe& appartient);

// "DEBANDTRACE" after "-" or "/", in any case, among the arguments.
bool ContientDebandTrace(const std::vector<std::string>& arguments);

// The workstation's rest options that are still 0 get their first-showing defaults.
void AppliqueDefautsPoste(TPoste& poste, const TConfigPays& config);

// The mode label's parts; its texts come from the texts catalogue.
struct TTextesMode {
    std::string Ex = "Ex";
    std::string For = "For";
    std::string ModeMiseAuPoint = "Mode Mise Au Point";
    std::string MAP = "MAP";
};
struct TEtatMode {
    bool Utc = false;  // the workstation's EnableDecalage is 1
    bool ModeExpress = false;
    bool ModeFormation = false;
    bool MiseAuPoint = false;
};
// The parts joined by " + "; "-" when none applies.
std::string TexteLabelMode(const TEtatMode& etat, const TConfigPays& config, const TTextesMode& textes);

struct TBoutonsFichier {
    bool LectureCarte = false;
    bool LectureTachy = false;
    bool Dechargement = false;
};
TBoutonsFichier BoutonsFichierVisibles(bool modeFormation, const TConfigPays& config, bool droitLecture);

// Copies the scanner programs, their libraries, settings and message files from the executable's
// folder into the working folder when the two differ; nothing when they are one folder.
void CopieProgrammesScanner(const std::string& repertoireExecutable, const std::string& repertoireTravail);

}  // namespace karvelon
