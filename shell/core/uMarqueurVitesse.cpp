/*
 * Reads and writes the speed that follows the "@5" marker of a code template. Both directions find
 * it through PositionVitesse, so they agree on its place. For writing, TexteVitesse picks the text
 * from the settings, and an empty text means that the template is left alone; the shorter
 * InsereVitesseCode first gathers those settings from the current control and the workstation.
 */
#include "shell/core/uMarqueurVitesse.h"

#include <charconv>

#include "shell/core/uGestionGlobal.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon {

namespace {

constexpr std::size_t kDecalageVitesse = 6;  // from the "@" to the speed
constexpr std::size_t kLongueurVitesse = 3;

// The position of the speed in the template; npos without a marker.
std::size_t PositionVitesse(const std::string& code) {
    // Written as i + 1 < size because size - 1 would wrap on an empty template. The position
    // returned may lie past the end, so callers check it: "AB@5" gives 8 for a size of 4.
    for (std::size_t i = 0; i + 1 < code.size(); ++i)
        if (code[i] == '@' && code[i + 1] == '5')
            return i + kDecalageVitesse;
    return std::string::npos;
}

std::string TexteVitesse(std::int32_t speed, bool useSpeed, const TReglagesVitesse& reglages) {
    if (reglages.MarqueurControle > 0)
        return std::to_string(reglages.MarqueurControle);
    const std::string defaut = std::to_string(reglages.ValeurDefaut);
    if (reglages.EnableVitesseAutorisee) {
        if (useSpeed && speed >= 60 && speed <= 130)
            return std::to_string(speed);
        // A speed outside the range is not clamped: 50 gives the changed default, or "90" when
        // there is none.
        return reglages.VitesseModifiee ? defaut : std::string("90");
    }
    return reglages.VitesseModifiee ? defaut : std::string();
}

}  // namespace

std::int32_t GetVitesseCode(const std::string& code) {
    const std::size_t position = PositionVitesse(code);
    if (position == std::string::npos)
        return 90;
    // substr throws on a start beyond the end, hence the test; a template cut short ends in the
    // conversion error below instead.
    const std::string texte = position < code.size() ? code.substr(position, kLongueurVitesse) : std::string();
    std::int32_t vitesse = 0;
    const auto [end, error] = std::from_chars(texte.data(), texte.data() + texte.size(), vitesse);
    // from_chars stops at the first character that is not a digit, so the end is checked too:
    // "09A" is refused rather than read as 9.
    if (texte.empty() || error != std::errc() || end != texte.data() + texte.size())
        throw EConvertError("'" + texte + "' is not a valid integer value");
    return vitesse;
}

std::string InsereVitesseCode(const std::string& code, std::int32_t speed, bool useSpeed,
                              const TReglagesVitesse& reglages) {
    std::string texte = TexteVitesse(speed, useSpeed, reglages);
    const std::size_t position = PositionVitesse(code);
    if (texte.empty() || position == std::string::npos)
        return code;
    if (texte.size() == 2)
        texte.insert(0, "0");
    if (position + texte.size() > code.size())
        return code;
    std::string resultat = code;
    resultat.replace(position, texte.size(), texte);
    return resultat;
}

TReglagesVitesse GetReglagesVitesse() {
    const TPoste& poste = GetPoste();
    TReglagesVitesse reglages;
    if (const TControle* controle = GetControleCourant())
        reglages.MarqueurControle = controle->GetMarqueurVitesseControle();
    reglages.EnableVitesseAutorisee = poste.GetMarqueurVitesseEnableVitesseAutorisee();
    reglages.VitesseModifiee = poste.GetMarqueurVitesseVitesseModifiee();
    reglages.ValeurDefaut = poste.GetMarqueurVitesseValeurDefaut();
    return reglages;
}

std::string InsereVitesseCode(const std::string& code, std::int32_t speed, bool useSpeed) {
    return InsereVitesseCode(code, speed, useSpeed, GetReglagesVitesse());
}

}  // namespace karvelon
