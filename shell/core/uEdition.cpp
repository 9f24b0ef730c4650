/*
 * Works out which edition is running from the program's name and derives the product name, window
 * title and start-up date formats from it. A program name and a version can be set over the
 * executable's and the build's own; both sit in one state behind a mutex. The name feeds
 * GetModeApplication, which the product name, the title and the start-up step all consult, so
 * SetNomProgramme has to run before them. The version takes a separate path through
 * FormateVersionTexte into the title.
 */
#include "shell/core/uEdition.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/SettingsStore.h"
#include "shell/core/uRegistreTorva.h"
#include "shell/core/uTextesShell.h"
#include "tacho/model/uZemFormatSettings.h"

#ifndef KARVELON_FILE_VERSION
// Used when the build defines no version; it shows as "0.00-0".
#define KARVELON_FILE_VERSION "0.0.0.0"
#endif

namespace karvelon {

namespace {

namespace fs = std::filesystem;

// Verrou covers both texts; the accessors copy them out under the lock instead of returning
// references.
struct TEtatEdition {
    std::mutex Verrou;
    std::string NomProgramme;  // empty: the running executable's
    std::string Version;       // empty: the build's
};

TEtatEdition& Etat() {
    static TEtatEdition etat;
    return etat;
}

// Follows Linux's link to the running executable. The error_code overload reports failure without
// throwing, and callers then see an empty path.
fs::path CheminExecutable() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}

std::string Majuscules(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The numbers of "a.b.c.d", each 0 when missing or unreadable.
std::vector<long> NombresVersion(const std::string& version) {
    std::vector<long> nombres;
    std::size_t debut = 0;
    // Parts after the fourth are ignored and absent ones are filled with 0 below: "2.5b.3" gives
    // 2, 0, 3, 0.
    while (nombres.size() < 4) {
        const std::size_t fin = std::min(version.find('.', debut), version.size());
        long nombre = 0;
        const auto [end, error] = std::from_chars(version.data() + debut, version.data() + fin, nombre);
        // Requiring the parse to end exactly at the dot rejects "5b", which from_chars alone would
        // accept as 5.
        nombres.push_back(error == std::errc() && end == version.data() + fin ? nombre : 0);
        if (fin >= version.size())
            break;
        debut = fin + 1;
    }
    nombres.resize(4, 0);
    return nombres;
}

}  // namespace

void SetNomProgramme(const std::string& argv0) {
    std::lock_guard lock(Etat().Verrou);
    Etat().NomProgramme = argv0;
}

std::string GetExeBaseName() {
    std::string programme;
    {
        // The inner scope releases the lock before the file system is queried.
        std::lock_guard lock(Etat().Verrou);
        programme = Etat().NomProgramme;
    }
    if (programme.empty())
        programme = CheminExecutable().string();
    // Without a slash, find_last_of returns npos and adding 1 wraps to 0, so the whole text is
    // kept.
    std::string nom = programme.substr(programme.find_last_of('/') + 1);
    const std::size_t point = nom.rfind('.');
    // Only one to three letters or digits after the last dot count as an extension: "Karvelon.exe"
    // loses it, "karvelon.conf" stays whole, and a leading dot is never cut.
    const bool extension = point != std::string::npos && point > 0 && nom.size() - point - 1 >= 1 &&
                           nom.size() - point - 1 <= 3 &&
                           std::all_of(nom.begin() + static_cast<long>(point) + 1, nom.end(),
                                       [](unsigned char c) { return std::isalnum(c) != 0; });
    if (extension)
        nom.erase(point);
    return nom;
}

// Always uses the real executable, whatever SetNomProgramme was given. The result ends in a slash
// so that a file name can be appended directly.
std::string GetRepertoireExe() {
    const fs::path folder = CheminExecutable().parent_path();
    return folder.empty() ? std::string("./") : folder.string() + "/";
}

std::uint8_t GetModeApplication() {
    const std::string nom = Majuscules(GetExeBaseName());
    if (nom == "TORVA-B")
        return 1;
    if (nom == "VUVUREDE")
        return 2;
    // The stored mode matters for this one name; any other unknown name means edition 0.
    return nom == "KARVELON" ? GetModeApplicationEnregistre() : 0;
}

// A missing key, a missing value or a settings error all end as 0, so start-up goes on with the
// default edition.
std::uint8_t GetModeApplicationEnregistre() {
    try {
        platform::SettingsStore store(platform::SettingsScope::User);
        if (!store.OpenKey(kCleLangueTorva, false))
            return 0;
        return static_cast<std::uint8_t>(store.ReadInteger(kValeurModeApplication).value_or(0));
    } catch (const platform::ESettingsError&) {
        return 0;
    }
}

std::string GetFileVersion() {
    std::lock_guard lock(Etat().Verrou);
    return Etat().Version.empty() ? std::string(KARVELON_FILE_VERSION) : Etat().Version;
}

void SetFileVersion(const std::string& version) {
    std::lock_guard lock(Etat().Verrou);
    Etat().Version = version;
}

std::string FormateVersionTexte(const std::string& version) {
    const std::vector<long> n = NombresVersion(version);
    std::string mineure = std::to_string(n[1]);
    if (mineure.size() < 2)
        mineure.insert(0, 2 - mineure.size(), '0');
    return std::to_string(n[0]) + "." + mineure + "-" + std::to_string(n[3]);
}

std::string GetVersionTexte() { return FormateVersionTexte(GetFileVersion()); }

std::string GetNomProduit() { return NomProduitEdition(GetModeApplication()); }

std::string NomProduitEdition(std::uint8_t edition) {
    switch (edition) {
    case 0:
    case 1:
        return "T.O.R.V.A.";
    case 2:
        return "Rux-Swiss";
    default:
        return {};
    }
}

std::string GetTitreApplication(bool avecVersionsReglementation) {
    const std::string produit = GetNomProduit();
    // An edition without a product name, such as a stored mode of 3, gets no title at all, not
    // even the regulation suffix.
    if (produit.empty())
        return {};
    std::string titre = produit + " (V" + GetVersionTexte() + ")";
    if (avecVersionsReglementation)
        titre += " - " + GetTexteVersionsReglementation();
    return titre;
}

std::string GetTexteVersionsReglementation() {
    const ITextesShell& textes = GetTextesShell();
    return textes.GetSOTR1() + ": 22/25.06.13 / " + textes.GetSOTR2() + ": 8/26.06.13";
}

// "dd/mm/yyyy ddd" becomes "dd/mm/yyyy"; a format without a blank comes back unchanged.
std::string CoupeAvantDernierBlanc(const std::string& format) {
    const std::size_t blanc = format.rfind(' ');
    return blanc == std::string::npos ? format : format.substr(0, blanc);
}

// Only edition 1 shortens the formats and returns false. Each call cuts one more word ("d mmmm
// yyyy", "d mmmm", "d"), so it must run once per set of formats.
bool AppliqueEditionAuDemarrage(TZemFormatSettings& formats, std::string& formatDateLong) {
    if (GetModeApplication() != 1)
        return true;
    formats.ShortDateFormat = CoupeAvantDernierBlanc(formats.ShortDateFormat);
    formatDateLong = CoupeAvantDernierBlanc(formatDateLong);
    return false;
}

}  // namespace karvelon
