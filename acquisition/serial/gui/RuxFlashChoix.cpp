/*
 * Turns the key's firmware version, its insertion summaries and the password rule into plain
 * values and texts, keeping no state between calls. The version tests go through VersionNumerique,
 * and IndexAccepte combines the index mapping with the card test. LignesChoix formats each
 * insertion it keeps through LigneInsertion, which relies on NomInsertion and Date.
 */
#include "acquisition/serial/gui/RuxFlashChoix.h"

#include <algorithm>
#include <cctype>

#include "platform/CodePage.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemUtils.h"

namespace karvelon::acquisition {

namespace {

constexpr int kVersionParDefaut = 1001;
constexpr int kVersionCarte = 1005;

// Nine digits at most keep std::stoi within a 32-bit int: 999999999 fits, while a longer run could
// overflow and throw. The unsigned char parameter matters because std::isdigit is undefined for
// negative values other than EOF.
bool EstNombre(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A date of 0 is no date: it shows as nothing, never as 30/12/1899.
std::string Date(TDateTime date, bool avecHeure) {
    if (date == 0) return {};
    const TZemFormatSettings settings = CurrentZemFormatSettings();
    const std::string format = settings.ShortDateFormat + (avecHeure ? " " + settings.LongTimeFormat : "");
    return FormatDateTimeZem(format, date, settings);
}

std::string LigneInsertion(const TResumeInsertion& insertion) {
    const std::string decharge = Date(insertion.DateDechargementLocale, true);
    return NomInsertion(insertion.Nom) + " - Decharge le " + (decharge.empty() ? "" : decharge + " ") +
           "(Du " + Date(insertion.DebutPeriode, false) + " au " + Date(insertion.FinPeriode, false) + ")";
}

}  // namespace

int VersionNumerique(const std::string& version) {
    return EstNombre(version) ? std::stoi(version) : kVersionParDefaut;
}

// The comparison is strict, so a text that is not a number counts as 1001 and gives false, just as
// "1001" does; "1002" gives true.
bool ContenusModifiables(const std::string& version) {
    return VersionNumerique(version) > kVersionParDefaut;
}

bool CarteAutorisee(const std::string& version) {
    return VersionNumerique(version) >= kVersionCarte;
}

int IndexDeContenu(std::uint8_t contenu) {
    switch (contenu) {
        case cmCarteTachy: return 1;
        case cmCarte: return 2;
        default: return 0;
    }
}

std::uint8_t ContenuDIndex(int index) {
    switch (index) {
        case 1: return cmCarteTachy;
        case 2: return cmCarte;
        default: return cmTachygraphe;
    }
}

// With "1004", index 2 becomes 0 while index 1 stays 1. An index outside the list maps to
// cmTachygraphe in the test and is returned unchanged.
int IndexAccepte(int index, const std::string& version) {
    if (ContenuDIndex(index) == cmCarte && !CarteAutorisee(version)) return 0;
    return index;
}

std::string LibelleVersion(const std::string& version) {
    if (version.size() < 2) return "V " + version;
    return "V " + version.substr(0, 1) + "." + version.substr(1);
}

std::string LibelleNumeroSerie(const TRuxFlashParams& params) {
    const std::string& v = params.VersionFirmware;
    const std::string version = v.size() < 2 ? v : v.substr(0, 1) + "." + v.substr(1);
    return "RUXFlash n° " + params.NumeroSerie + " - Logiciel v." + version;
}

std::string NomInsertion(const std::string& nom) {
    std::string texte = ReplaceAll(nom, "%%sErreur%%", "Erreur");
    texte = ReplaceAll(std::move(texte), "%%SdtCARTE_CONDUCTEUR%%", "Carte conducteur");
    texte = ReplaceAll(std::move(texte), "%%sDans%%", "dans");
    return platform::TrimControls(texte);
}

std::vector<TLigneChoix> LignesChoix(const std::vector<TResumeInsertion>& insertions,
                                     char modeDebug) {
    std::vector<TLigneChoix> lignes;
    for (std::size_t i = 0; i < insertions.size(); ++i) {
        if (insertions[i].RecapitulatifSeul) continue;
        // The line keeps the position in the full list, not its own row: if insertion 0 is a lone
        // overview, the first line carries 1.
        lignes.push_back({LigneInsertion(insertions[i]), insertions[i].Selection,
                          static_cast<int>(i)});
    }
    if (modeDebug == '1') lignes.push_back({"Fichier d'information systeme", true, -1});
    return lignes;
}

bool MotDePasseAccepte(const TVerrouAcces& verrou, const std::string& saisie,
                       const THashMotDePasse& hash) {
    if (!verrou.Hash) return true;
    // A lock without a hash function stays shut; the test also keeps an empty std::function from
    // being called, which would throw.
    if (saisie.empty() || !hash) return false;
    return hash(saisie) == *verrou.Hash;
}

}  // namespace karvelon::acquisition
