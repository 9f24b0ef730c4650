/*
 * Works out folders and files for the scanner programs and reads the settings of QXLECT.INI.
 * Folder names are passed around as strings ending in "/", with an empty string for the current
 * folder, so a file name can be joined to either. File lookups ignore case, and failures come back
 * as empty results or default settings.
 */
#include "scanner-console/common/Dossiers.h"

#include <algorithm>
#include <system_error>

#include "platform/FileNames.h"
#include "platform/IniFile.h"
#include "scanner-console/common/LigneCommande.h"

namespace karvelon::console {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLongueurMarque = 6;

char PremiereMajuscule(const std::string& valeur, char defaut) {
    // Only the first character counts: "oui" gives 'O'.
    return valeur.empty() ? defaut : Majuscules(valeur.substr(0, 1))[0];
}

}  // namespace

fs::path CheminProgramme() {
    std::error_code erreur;
    // The error_code form reports a failure through erreur instead of throwing.
    fs::path chemin = fs::read_symlink("/proc/self/exe", erreur);
    return erreur ? fs::path() : chemin;
}

std::string DossierProgramme() {
    const fs::path chemin = CheminProgramme();
    if (chemin.empty())
        return {};
    std::string dossier = chemin.parent_path().string();
    if (dossier.empty() || dossier.back() != '/')
        dossier += '/';
    return dossier;
}

std::string DossierDonneesProgramme(std::string_view chemin, std::string_view marque) {
    std::string haut = Majuscules(std::string(chemin));
    // With the mark RLECT7, "C:\QX\RLECT7.EXE" has its first dot at 12, the mark at 6 to 11 and
    // the separator at 5, which gives "C:/QX/". A dot in a folder name comes first and makes the
    // comparison fail.
    if (haut.find('.') == std::string::npos)
        haut += '.';
    const std::size_t point = haut.find('.');
    if (point < kLongueurMarque || haut.compare(point - kLongueurMarque, kLongueurMarque, marque) != 0)
        return {};
    const std::size_t separateur = haut.find_last_of("/\\", point);
    // A separator at position 0 or 1, as in "/RLECT7", also means the current folder.
    if (separateur == std::string::npos || separateur < 2)
        return {};
    // The position found in the upper-cased copy is applied to the original, which keeps the
    // caller's case; both must have the same byte length.
    std::string dossier(chemin.substr(0, separateur + 1));
    std::replace(dossier.begin(), dossier.end(), '\\', '/');
    return dossier;
}

std::string DossierDeV(std::string_view valeur) {
    std::string dossier(valeur);
    std::replace(dossier.begin(), dossier.end(), '\\', '/');
    const std::size_t separateur = dossier.find_last_of('/');
    const std::string dernier = separateur == std::string::npos ? dossier : dossier.substr(separateur + 1);
    // "data/QXMEM.DBF" becomes "data/", a lone "QXMEM.DBF" becomes empty, and ".." stays to become
    // "../".
    if (dernier.find('.') != std::string::npos && dernier != "." && dernier != "..")
        dossier.erase(separateur == std::string::npos ? 0 : separateur + 1);
    if (!dossier.empty() && dossier.back() != '/')
        dossier += '/';
    return dossier;
}

fs::path FichierDans(const std::string& dossier, const std::string& nom) {
    return platform::ResolveNoCase(fs::path(dossier) / nom);
}

TOptionsQxLect LitQxLectIni(const std::string& dossierProgramme) {
    TOptionsQxLect options;
    const auto fichier = platform::FindNoCase(dossierProgramme, "QXLECT.INI");
    if (!fichier)
        return options;
    const platform::IniFile ini(*fichier);
    // The default passed on is the value already in options, so the defaults are written only in
    // the structure.
    options.ActivitePrioritaire =
        PremiereMajuscule(ini.ReadString("LUMO7", "ActivitePrioritaire", ""), options.ActivitePrioritaire);
    options.SeuilR = PremiereMajuscule(ini.ReadString("LUMO7", "SeuilR", ""), options.SeuilR);
    return options;
}

}  // namespace karvelon::console
