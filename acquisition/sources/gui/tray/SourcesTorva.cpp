/*
 * Turns settings, serial port names, card types and progress codes into the values and texts the
 * tray works with. Reading the settings is the one operation with several steps: the key's path is
 * normalised first, then offered as a folder next to the fixed ones and those of the settings,
 * with duplicates dropped. The other public functions do not depend on one another and keep no
 * state between calls, apart from a constant table of labels. The card file lists and that table
 * go together, since both use the same file identifiers.
 */
#include "acquisition/sources/gui/tray/SourcesTorva.h"

#include <algorithm>
#include <map>

#include "platform/FileNames.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemUtils.h"

namespace karvelon::acquisition {

namespace {

// Case matters here, unlike in the comparison of folders.
bool Contient(const std::string& texte, const std::string& partie) {
    return texte.find(partie) != std::string::npos;
}

// A folder without its trailing separators, for comparing folders.
std::string SansFinSeparateur(std::string dossier) {
    while (dossier.size() > 1 && (dossier.back() == '\\' || dossier.back() == '/')) dossier.pop_back();
    // The loop stops at one character, so the root "\" stays as it is instead of becoming empty.
    return dossier;
}

// Adds a folder unless it is empty or already listed, ignoring case and trailing separators. The
// first spelling and the order of arrival are kept: once "\DOWNLOAD" is listed, "\download\" is
// dropped.
void AjouteVolume(std::vector<std::string>& volumes, const std::string& dossier) {
    if (dossier.empty()) return;
    const std::string cle = SansFinSeparateur(dossier);
    for (const std::string& v : volumes) {
        if (platform::SameNameNoCase(SansFinSeparateur(v), cle)) return;
    }
    volumes.push_back(dossier);
}

}  // namespace

std::string NormaliseCheminCle(const std::string& chemin) {
    std::string resultat = chemin;
    // The empty test must come first, as front() needs a character. After this step the text has
    // at least one, so back() can be called, and an empty path ends as "\".
    if (resultat.empty() || resultat.front() != '\\') resultat.insert(resultat.begin(), '\\');
    if (resultat.back() != '\\') resultat.push_back('\\');
    return resultat;
}

TParametresSourcesTorva LitParametresSourcesTorva(const platform::IniFile& settings) {
    TParametresSourcesTorva p;
    // The defaults set in the structure are passed as fallbacks, so a missing key leaves them in
    // force.
    p.CheminCle = NormaliseCheminCle(settings.ReadString("DOWNLOADKEY", "PATH", p.CheminCle));
    p.Extensions = settings.ReadString("DOWNLOADKEY", "EXT", p.Extensions);
    p.OnlyRuxReader = settings.ReadBool("PARAM", "OnlyRuxReader", false);
    p.Volumes = {"\\", "\\DOWNLOAD"};
    AjouteVolume(p.Volumes, p.CheminCle);
    const std::string dossiers = settings.ReadString("VOLUMES", "Directory", "");
    std::size_t debut = 0;
    // Without a further ";" find gives npos, which min brings back to the length. For "A;B" the
    // passes take "A" (0 to 1) and "B" (2 to 3), then debut is 4 and the loop ends. An empty
    // setting makes one pass with an empty entry, which AjouteVolume ignores.
    while (debut <= dossiers.size()) {
        const std::size_t fin = std::min(dossiers.find(';', debut), dossiers.size());
        AjouteVolume(p.Volumes, dossiers.substr(debut, fin - debut));
        debut = fin + 1;
    }
    return p;
}

std::string ChercheCleRuxFlash(const std::vector<platform::SerialDevice>& ports) {
    const auto premier = [&ports](auto&& accepte) -> std::string {
        const auto it = std::find_if(ports.begin(), ports.end(),
                                     [&](const platform::SerialDevice& d) { return accepte(d.name); });
        return it == ports.end() ? std::string() : it->port;
    };
    // Each search goes through the whole list before the next one is tried, so the kind of name
    // counts more than the position: with "RuxFlash (PL)" listed before "RuxFlash", the second
    // one's port is returned.
    std::string port = premier([](const std::string& n) { return Contient(n, "RuxFlash") && !Contient(n, "(PL)"); });
    if (port.empty()) port = premier([](const std::string& n) { return Contient(n, "RuxFlash") && Contient(n, "(PL)"); });
    if (port.empty()) port = premier([](const std::string& n) { return Contient(n, "Prolific"); });
    return port;
}

// Without their sign, the numbers are the identifiers of LibelleFichierCarte in decimal: 1281 is
// 0x0501 and 49408 is 0xC100.
std::string ListeFichiersCarte(int typeCarte) {
    switch (typeCarte) {
    case kCarteConducteur:
        return "-2;-5;1281;-49408;-49416;1312;-1294;1313;1282;1283;1284;1285;1286;1288;1314";
    case kCarteAtelier:
        return "-2;-5;1281;-49408;-49416;1312;-1289;1282;1283;1284;1285;1286;1288;1314";
    case kCarteControleur:
        return "-2;-5;1281;-49408;-49416;1292";
    case kCarteEntreprise:
        return "-2;-5;1281;-49408;-49416;1293";
    default:
        return "";
    }
}

std::string LibelleFichierCarte(int ef) {
    static const std::map<int, const char*> libelles = {
        {0x0002, "Identification de la carte a puce"},
        {0x0005, "Identification du circuit integre de la carte"},
        {0x0501, "Identification de l'application de la carte"},
        {0x0502, "Liste des evenements"},
        {0x0503, "Liste des defauts"},
        {0x0504, "Activites du conducteur"},
        {0x0505, "Véhicules utilisés"},
        {0x0506, "Liste des lieux"},
        {0x0507, "Session courante"},
        {0x0508, "Donnees du dernier controle"},
        {0x0509, "Date du dernier dechargement"},
        {0x050E, "Date du dernier dechargement"},
        {0x050A, "Donnees de calibration"},
        {0x050B, "Donnees d'installation du capteur"},
        {0x050C, "Activités de la carte contrôleur"},
        {0x050D, "Activités de la carte entreprise"},
        {0x0520, "Identification de la carte et du proprietaire"},
        {0x0521, "Informations du permis de conduire"},
        {0x0522, "Conditions specifiques"},
        {0xC100, "Certificat de la carte"},
        {0xC108, "Certificat de l'etat membre"},
    };
    const auto it = libelles.find(ef);
    return it == libelles.end() ? "???" : it->second;
}

std::string TextePeriodeCarte(TDateTime debut, TDateTime fin) {
    const TZemFormatSettings reglages = CurrentZemFormatSettings();
    std::string format = reglages.ShortDateFormat;
    // Only this copy of the format is changed, and a format without "yyyy" is used as it stands.
    // "dd/mm/yyyy" becomes "dd/mm/yy", so 15 March 2024 reads 15/03/24.
    if (const std::size_t p = format.find("yyyy"); p != std::string::npos) format.replace(p, 4, "yy");
    return std::string("Du") + " " + FormatDateTimeZem(format, debut, reglages) + " - " + "au" + " " +
           FormatDateTimeZem(format, fin, reglages);
}

std::string TextePeriodeCle(TDateTime debut, TDateTime fin) {
    return std::string("Du") + " " + DateToStrOuEspace(debut) + " " + "au" + " " + DateToStrOuEspace(fin);
}

std::string TexteProgressionCle(const std::string& texte) {
    // The whole text must equal the code; "%1" inside a longer text is left alone.
    if (texte == "%1") return "Recuperation de la liste des fichiers";
    if (texte == "%2") return "Programmation en cours";
    if (texte == "%3") return "Programmation terminee ...";
    if (texte == "%4") return "Erreur de programmation ...";
    return texte;
}

std::string QuestionMiseAJour(const std::string& version) {
    return std::string("Une nouvelle version du firmware RUX-flash") + " " + version + " " + "est disponible" +
           "\n" + "Voulez-vous l'installer ?";
}

}  // namespace karvelon::acquisition
