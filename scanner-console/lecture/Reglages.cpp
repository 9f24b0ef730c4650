/*
 * Builds the settings of a run from the command-line items, the program's path and the presence of
 * a display. LitReglages reads the items first, because the mode, stages, link and interface are
 * derived from them, and it needs the program folder before it can read QXLECT.INI. DecomposeM may
 * write back into the E parameter through its reference.
 */
#include "scanner-console/lecture/Reglages.h"

#include <filesystem>

namespace karvelon::lecture {

namespace {

constexpr const char* kMarqueProgramme = "RLECT7";
constexpr std::int32_t kTempsSansMilliers = 20;
constexpr std::int32_t kTempsBase = 17;
constexpr std::int32_t kLargeurParDefaut = 3;
constexpr std::int32_t kLargeurMax = 4;
constexpr std::int32_t kSeuilTolerance = 50;  // last two digits above it carry E
constexpr std::int32_t kDizaineTolerance = 5;
constexpr std::int32_t kDizaineQuatreKm = 4;

std::string DossierDe(const std::string& cheminProgramme) {
    if (cheminProgramme.empty())
        return {};
    std::string dossier = std::filesystem::path(cheminProgramme).parent_path().string();
    // A folder that is not empty ends in a slash: "bin/prog" gives "bin/", "/prog" keeps its
    // single "/", and a bare file name gives an empty folder.
    if (!dossier.empty() && dossier.back() != '/')
        dossier += '/';
    return dossier;
}

}  // namespace

// m loses its leading digits as they are used. Without an E item, 3271 gives TempsLiaison 20,
// width 2, e = 2 and units 1; 1142 gives 18, width 1, four-kilometre-pixel mode and units 2.
TModeLecture DecomposeM(std::int32_t m, std::int32_t& e, bool eDonne) {
    TModeLecture mode;
    mode.TempsLiaison = m < 1000 ? kTempsSansMilliers : m / 1000 + kTempsBase;
    m %= 1000;
    const std::int32_t centaines = m / 100;
    mode.LargeurMinBande = centaines >= 1 && centaines <= kLargeurMax ? centaines : kLargeurParDefaut;
    m %= 100;
    // 50 itself is not split; 51 gives e = 0 and 99 gives e = 4. As the tens digit is then
    // dropped, one M cannot set both e and the four-kilometre-pixel mode.
    if (m > kSeuilTolerance && !eDonne) {
        e = m / 10 - kDizaineTolerance;
        m %= 10;
    }
    mode.QuatrePixelsKm = m / 10 == kDizaineQuatreKm;
    mode.Unites = m % 10;
    return mode;
}

TEtapes LitEtapes(const std::string& g, bool affichage) {
    TEtapes etapes;
    // Every flag stays off without display, so "K" cannot change the pixel plan either.
    if (!affichage)
        return etapes;
    const auto porte = [&g](char lettre) { return g.find(lettre) != std::string::npos; };
    etapes.Affichage = (porte('I') ? kEtapeLecture : 0) | (porte('S') ? kEtapeSeuillage : 0) |
                       (porte('K') ? kEtapeKm : 0) | (porte('A') ? kEtapePasses : 0);
    etapes.DeuxTours = porte('D');
    etapes.ChargeImage = porte('L');
    etapes.StockeImage = porte('E');
    return etapes;
}

TReglagesLecture LitReglages(const std::vector<console::TItem>& items, const std::string& cheminProgramme,
                             bool affichage) {
    TReglagesLecture reglages;
    reglages.DossierProgramme = DossierDe(cheminProgramme);
    reglages.Parametres = console::LitParametresQxLect(items);
    console::TParametresQxLect& p = reglages.Parametres;
    reglages.DossierDonnees = p.V ? *p.V : console::DossierDonneesProgramme(cheminProgramme, kMarqueProgramme);
    reglages.Mode = DecomposeM(p.M, p.E, p.EDonne);
    reglages.Etapes = LitEtapes(p.G, affichage);
    reglages.Liaison = console::LiaisonDe(p.L);
    reglages.Interface = console::NumeroInterface(reglages.Liaison, p.O);
    reglages.Options = console::LitQxLectIni(reglages.DossierProgramme);
    return reglages;
}

}  // namespace karvelon::lecture
