/*
 * Turns settings, command-line words and account groups into plain values for the main window, and
 * fills the working folder with the scanner's files. No state is kept between calls: results are
 * returned, or written to the ini file, workstation or folder passed in. For the rights-controlled
 * mode, LitLigneCommandeSET gives the level asked and GroupesNiveaux the group of each level;
 * NiveauAccorde caps the first by the second, and UtilisateurDansGroupe fits its membership test.
 * Malformed alarm or command-line text gives defaults or an empty result.
 */
#include "shell/main/uReglagesMain.h"

#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>

#include "model/reference/BusinessClassesPyx.h"
#include "platform/FileNames.h"
#include "platform/SettingsStore.h"
#include "shell/core/uFichiersUtils.h"

namespace karvelon {

namespace {

constexpr const char* kMode = "MODE";
constexpr const char* kParam = "PARAM";

// Keeps empty items: "V=90;" gives "V=90" and "", and an empty text gives one empty item, so the
// caller has to skip blanks. The <= lets the item after a final separator through; when no
// separator is left, npos is cut to the text's length and the next start ends the loop.
std::vector<std::string> Decoupe(const std::string& text, char separateur) {
    std::vector<std::string> items;
    std::size_t debut = 0;
    while (debut <= text.size()) {
        const std::size_t fin = std::min(text.find(separateur, debut), text.size());
        items.push_back(text.substr(debut, fin - debut));
        debut = fin + 1;
    }
    return items;
}

// Takes a comma or a point as decimal mark in every locale, since from_chars ignores the locale.
// The whole text must be consumed: "90,5" gives 90.5, but "90 km" and an empty text give 0.
double LitDecimal(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    double valeur = 0;
    const auto [fin, erreur] = std::from_chars(text.data(), text.data() + text.size(), valeur);
    if (erreur != std::errc() || fin != text.data() + text.size() || text.empty())
        return 0;
    return valeur;
}

// valeur may already be written when this returns false, as with "12x" or "-3", so use it only
// after true. A number too large for 32 bits is refused through the error code.
bool LitEntierPositif(const std::string& text, std::int32_t& valeur) {
    const auto [fin, erreur] = std::from_chars(text.data(), text.data() + text.size(), valeur);
    return !text.empty() && erreur == std::errc() && fin == text.data() + text.size() && valeur >= 0;
}

}  // namespace

TReglagesMain LitReglagesMain(const platform::IniFile& ini) {
    TReglagesMain r;
    r.ModeFormation = ini.ReadBool(kMode, "ModeFormation", false);
    r.ModeExpress = ini.ReadBool(kMode, "ModeExpress", false);
    r.OptimisationVitesseSerie = ini.ReadBool(kParam, "OptimisationVitesseSerie", false);
    r.AfficheFuseauHoraire = ini.ReadBool(kParam, "AfficheFuseauHoraire", false);
    r.OSK = ini.ReadBool(kParam, "OSK", false);
    r.PdaAppDirectory = ini.ReadString(kParam, "PdaAppDirectory", "");
    r.Password = static_cast<std::int32_t>(ini.ReadInteger(kParam, "Password", 0));
    // The one switch here that is on when its key is absent; keep it equal to the initialiser in
    // TReglagesMain.
    r.RH4514 = ini.ReadBool(kParam, "RH4514", true);
    r.Country = ini.ReadString(kParam, "Country", "");
    r.ReportLogo = ini.ReadString(kParam, "ReportLogo", "");
    r.ReportLogoJpeg = ini.ReadString(kParam, "ReportLogoJpeg", "");
    r.HelpDocServer = ini.ReadString(kParam, "HelpDocServer", "");
    r.Alarm = ini.ReadString(kParam, "Alarm", "");
    return r;
}

// A change made to any other field of reglages does not reach ini through this call.
void EcritReglagesMain(platform::IniFile& ini, const TReglagesMain& reglages) {
    ini.WriteBool(kMode, "ModeFormation", reglages.ModeFormation);
    ini.WriteBool(kMode, "ModeExpress", reglages.ModeExpress);
    ini.WriteBool(kParam, "AfficheFuseauHoraire", reglages.AfficheFuseauHoraire);
}

TAlarmes LitAlarmes(const std::string& text) {
    TAlarmes alarmes;
    for (const std::string& item : Decoupe(text, ';')) {
        if (item.empty())
            continue;
        // Skips the letter and the character after it, whatever that is. A bare letter gives an
        // empty value, so "V" sets the threshold to 0 and "C" sets its flag to false.
        const std::string valeur = item.size() > 2 ? item.substr(2) : std::string();
        // The cast matters: toupper is undefined for negative char values, which bytes of accented
        // letters can have.
        switch (std::toupper(static_cast<unsigned char>(item[0]))) {
        case 'V': alarmes.SeuilVitesse = LitDecimal(valeur); break;
        case 'C': alarmes.AvecCoupuresCourant = valeur == "1"; break;
        case 'S': alarmes.AvecSessionsTermineesIncorrectement = valeur == "1"; break;
        case 'I': alarmes.AvecAnomalieGenerateurImpulsion = valeur == "1"; break;
        default: break;
        }
    }
    return alarmes;
}

std::optional<TUtilisateurSET> LitLigneCommandeSET(const std::vector<std::string>& arguments) {
    TUtilisateurSET utilisateur;
    // The size test comes first because it guards both index reads. The level has no upper limit
    // here: "SET 9" is accepted with Niveau 9, and the cap is NiveauAccorde's work.
    if (arguments.size() < 2 || arguments[0] != "SET" || !LitEntierPositif(arguments[1], utilisateur.Niveau))
        return std::nullopt;
    if (arguments.size() > 2)
        utilisateur.Nom = arguments[2];
    if (arguments.size() > 3)
        utilisateur.Infos = arguments[3];
    return utilisateur;
}

// Compares the group's id with those the running process holds, not with the member list of the
// group entry, so a membership added meanwhile does not count for this process.
bool UtilisateurDansGroupe(const std::string& groupe) {
    const group* entree = getgrnam(groupe.c_str());
    if (entree == nullptr)
        return false;
    const gid_t gid = entree->gr_gid;
    // POSIX leaves open whether getgroups lists the effective group, hence this separate test.
    if (getegid() == gid)
        return true;
    // A size of 0 only asks for the count. The second call fills the vector and can still fail
    // with -1, which lus > 0 catches before lus is used as an offset.
    const int nombre = getgroups(0, nullptr);
    if (nombre <= 0)
        return false;
    std::vector<gid_t> groupes(static_cast<std::size_t>(nombre));
    const int lus = getgroups(nombre, groupes.data());
    return lus > 0 && std::find(groupes.begin(), groupes.begin() + lus, gid) != groupes.begin() + lus;
}

std::vector<std::string> GroupesNiveaux() {
    // The index is the level, so the names must run from the lowest right to the highest;
    // NiveauAccorde relies on that order.
    std::vector<std::string> groupes = {"karvelon-invite", "karvelon-saisie", "karvelon-controleur",
                                        "karvelon-admin", "karvelon-superadmin"};
    platform::SettingsStore store(platform::SettingsScope::Machine);
    if (!store.OpenKey("Software\\ZEM\\TORVA\\Groupes", false))
        return groupes;
    for (std::size_t niveau = 0; niveau < groupes.size(); ++niveau) {
        // A missing or empty value keeps the built-in name, so levels can be renamed one at a
        // time.
        const auto nom = store.ReadString("Niveau" + std::to_string(niveau));
        if (nom && !nom->empty())
            groupes[niveau] = *nom;
    }
    return groupes;
}

// The loop goes on after a match, so the last matching index wins and lower groups need not match.
// With membership in 1 and 3, asking 4 gives 3 and asking 2 gives 2.
std::int32_t NiveauAccorde(std::int32_t demande, const std::vector<std::string>& groupes,
                           const TAppartenanceGroupe& appartient) {
    std::int32_t compte = -1;
    for (std::size_t niveau = 0; niveau < groupes.size(); ++niveau)
        if (appartient(groupes[niveau]))
            compte = static_cast<std::int32_t>(niveau);
    return std::min(demande, compte);
}

bool ContientDebandTrace(const std::vector<std::string>& arguments) {
    return std::any_of(arguments.begin(), arguments.end(), [](const std::string& argument) {
        return argument.size() > 1 && (argument[0] == '-' || argument[0] == '/') &&
               platform::SameNameNoCase(argument.substr(1), "DEBANDTRACE");
    });
}

void AppliqueDefautsPoste(TPoste& poste, const TConfigPays& config) {
    // 0 stands for not set, so a second call changes nothing more, but a 0 chosen on purpose does
    // not survive. Each option is tested on its own.
    const auto defaut = [](std::int32_t valeur, std::int32_t nouvelle) { return valeur == 0 ? nouvelle : valeur; };
    poste.SetOPTIONSREPOS8H(defaut(poste.GetOPTIONSREPOS8H(), 2));
    // This option and its value below follow the same flag: 2 with 24 when CP_ReposHebdo24h is
    // set, otherwise 1 with 45. Change them together.
    poste.SetOPTIONSREPOS45H(defaut(poste.GetOPTIONSREPOS45H(), config.CP_ReposHebdo24h ? 2 : 1));
    poste.SetOPTIONSREPOS8HVALUE(defaut(poste.GetOPTIONSREPOS8HVALUE(), 8));
    poste.SetOPTIONSREPOS45HVALUE(defaut(poste.GetOPTIONSREPOS45HVALUE(), config.CP_ReposHebdo24h ? 24 : 45));
    poste.SetOPTIONREPOSJMINI9H(defaut(poste.GetOPTIONREPOSJMINI9H(), 2));
    poste.SetOPTIONREPOSJOURNALIERNORMAL(defaut(poste.GetOPTIONREPOSJOURNALIERNORMAL(), 2));
}

// CP_OnlyDebugModeVisibleMessage drops the Ex and For parts but leaves "UTC". With Utc,
// ModeExpress and MiseAuPoint on, the default texts give "UTC + Ex + MAP" when it is off and "UTC
// + Mode Mise Au Point" when it is on.
std::string TexteLabelMode(const TEtatMode& etat, const TConfigPays& config, const TTextesMode& textes) {
    std::vector<std::string> parties;
    if (etat.Utc)
        parties.push_back("UTC");
    if (etat.ModeExpress && !config.CP_OnlyDebugModeVisibleMessage)
        parties.push_back(textes.Ex);
    if (etat.ModeFormation && !config.CP_ModeFormation && !config.CP_OnlyDebugModeVisibleMessage)
        parties.push_back(textes.For);
    if (etat.MiseAuPoint)
        parties.push_back(config.CP_OnlyDebugModeVisibleMessage ? textes.ModeMiseAuPoint : textes.MAP);
    std::string texte;
    for (const std::string& partie : parties)
        texte += (texte.empty() ? "" : " + ") + partie;
    return texte.empty() ? "-" : texte;
}

TBoutonsFichier BoutonsFichierVisibles(bool modeFormation, const TConfigPays& config, bool droitLecture) {
    // droitLecture counts only under CP_ActiveDirectory. The empty braces leave all three buttons
    // hidden.
    if (!modeFormation || (config.CP_ActiveDirectory && !droitLecture))
        return {};
    return {true, true, config.CP_EnableTachyDownload};
}

namespace {

// travail must end with a separator, because the file name is simply appended. The copy takes the
// name as spelled in source.
void CopieSiPresent(const std::filesystem::path& source, const std::string& travail, bool forcer) {
    CopyFileIfMissing(source.string(), travail + source.filename().string(), forcer);
}

// Seven is prefix plus suffix, so the two cannot overlap: "qx_.mes" is the shortest match.
bool CorrespondMES(const std::string& nom) {
    return nom.size() >= 7 && platform::SameNameNoCase(nom.substr(0, 3), "qx_") &&
           platform::SameNameNoCase(nom.substr(nom.size() - 4), ".MES");
}

}  // namespace

void CopieProgrammesScanner(const std::string& repertoireExecutable, const std::string& repertoireTravail) {
    namespace fs = std::filesystem;
    std::error_code erreur;
    // Canonical paths make links and relative spellings of one folder compare equal, so files are
    // not copied onto themselves.
    const fs::path executable = fs::weakly_canonical(repertoireExecutable, erreur);
    const fs::path travail = fs::weakly_canonical(repertoireTravail, erreur);
    if (erreur || executable == travail)
        return;
    // Joining an empty name adds the trailing separator CopieSiPresent needs.
    const std::string destination = (travail / "").string();
    for (const char* programme : {"qxdiag7", "qxlect7", "qxlectsd", "qxsemi7", "qxsemisd"}) {
        // The ".exe" name is tried only when the bare one is not found; a program found under
        // neither is passed over.
        auto source = platform::FindNoCase(executable, programme);
        if (!source)
            source = platform::FindNoCase(executable, std::string(programme) + ".exe");
        if (source)
            CopieSiPresent(*source, destination, true);
    }
    // The flag is handed on as forcer: set for the two libraries, not for qxlect.ini and
    // qxparle7.mem.
    const std::array<std::pair<const char*, bool>, 4> fichiers = {
        {{"LUMO7DLL.DLL", true}, {"LUMO7DLLTSE.DLL", true}, {"qxlect.ini", false}, {"qxparle7.mem", false}}};
    for (const auto& [nom, forcer] : fichiers)
        if (const auto source = platform::FindNoCase(executable, nom))
            CopieSiPresent(*source, destination, forcer);
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const fs::directory_entry& entree : fs::directory_iterator(executable, erreur))
        if (entree.is_regular_file(erreur) && CorrespondMES(entree.path().filename().string()))
            CopieSiPresent(entree.path(), destination, true);
}

}  // namespace karvelon
