/*
 * Finds the module files the test program starts and turns their file dates into packed numbers
 * that compare as plain integers. LocaliseModule walks the candidate folders through Cherche, and
 * DateFichier with PackTime supplies the date that TropAncien compares and TexteDate unpacks for
 * display. No state is kept between calls, so a search repeated later reflects the files present
 * at that moment.
 */
#include "scanner-console/diag/Modules.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include "platform/FileNames.h"
#include "scanner-console/common/LigneCommande.h"

namespace karvelon::diag {

namespace {

constexpr std::string_view kExtension = ".EXE";

// The file of the folder named nom or nom without its extension, in any case.
std::optional<std::filesystem::path> Cherche(const std::filesystem::path& dossier, const std::string& nom) {
    std::error_code erreur;
    if (!std::filesystem::is_directory(dossier.empty() ? "." : dossier, erreur))
        return std::nullopt;
    std::string sansExtension = nom;
    // The strict size test keeps a name that is just ".EXE" from being cut down to nothing.
    if (sansExtension.size() > kExtension.size() &&
        console::Majuscules(sansExtension.substr(sansExtension.size() - kExtension.size())) == kExtension)
        sansExtension.resize(sansExtension.size() - kExtension.size());
    for (const std::string& candidat : {nom, sansExtension}) {
        const std::optional<std::filesystem::path> trouve = platform::FindNoCase(dossier.empty() ? "." : dossier, candidat);
        // A folder that bears the module's name is passed over, and the shorter name is still
        // tried.
        if (trouve && std::filesystem::is_regular_file(*trouve, erreur))
            return trouve;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> DateFichier(const std::filesystem::path& fichier) {
    std::error_code erreur;
    const auto temps = std::filesystem::last_write_time(fichier, erreur);
    if (erreur)
        return std::nullopt;
    const auto systeme = std::chrono::file_clock::to_sys(temps);
    return PackTime(std::chrono::system_clock::to_time_t(systeme));
}

}  // namespace

TNomsModules NomsModules(std::string_view cheminProgramme) {
    // The added "." lets a program name without extension match too: "qxdiagsd" becomes
    // "QXDIAGSD.", which holds "SD.".
    const std::string nom = console::Majuscules(std::filesystem::path(cheminProgramme).filename().string()) + ".";
    if (nom.find("SD.") != std::string::npos)
        return {"QXLECTSD.EXE", "QXSEMISD.EXE"};
    return {"QXLECT7.EXE", "QXSEMI7.EXE"};
}

std::uint32_t PackTime(int annee, int mois, int jour, int heure, int minute, int seconde) {
    // Negative values become 0, because a year before 1980 would otherwise wrap to a huge unsigned
    // number and spill over the other fields. With the year in the highest bits, a later date
    // always gives a larger number within the DOS range.
    const auto u = [](int v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v); };
    return u(annee - 1980) << 25 | u(mois) << 21 | u(jour) << 16 | u(heure) << 11 | u(minute) << 5 | u(seconde) / 2;
}

std::uint32_t PackTime(std::time_t temps) {
    std::tm local{};
    localtime_r(&temps, &local);
    return PackTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

TModule LocaliseModule(const std::string& nom, const std::filesystem::path& dossierCourant,
                       const std::filesystem::path& dossierProgramme) {
    const struct {
        std::filesystem::path dossier;
        char marque;
    } lieux[] = {{dossierCourant, ' '}, {((dossierCourant.empty() ? "." : dossierCourant) / "..").lexically_normal(), '.'},
                 {dossierProgramme, '+'}};
    for (const auto& lieu : lieux) {
        if (const std::optional<std::filesystem::path> fichier = Cherche(lieu.dossier, nom)) {
            // A file whose date can't be read counts as not found here, and the search goes on to
            // the next folder.
            if (const std::optional<std::uint32_t> date = DateFichier(*fichier))
                return TModule{nom, *fichier, lieu.marque, date};
        }
    }
    // With no date, Trouve() and TropAncien() are both false, yet the path still holds the bare
    // name, so a start can be attempted.
    return TModule{nom, nom, ' ', std::nullopt};
}

std::string TexteDate(const TModule& module) {
    if (!module.Date)
        return "  /  /    ";
    const std::uint32_t d = *module.Date;
    char texte[16];
    // The year field counts from 1980: 13 gives (13 + 80) % 100 = 93, and 25 gives 105 % 100 = 05.
    std::snprintf(texte, sizeof texte, "%02u/%02u/%02u", (d >> 16) & 0x1F, (d >> 21) & 0x0F, ((d >> 25) + 80) % 100);
    return texte;
}

}  // namespace karvelon::diag
