/*
 * Reads the two typed texts of a manual infringement as numbers, writes a period as a duration
 * text, and picks the statement and the fine. A text is tried as a whole number first and as hours
 * and minutes second, then the two readings are reduced to one common kind. The functions keep no
 * state of their own, so their order of call is free.
 */
#include "forms/infringement/core/uSaisieInfractionRegles.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "model/control/BusinessClassesControle.h"
#include "model/results/uInfractionResultats.h"
#include "shell/core/uOutilsControle.h"

namespace karvelon {

namespace {

// Digits only (a leading minus allowed), as a number.
std::optional<int> Entier(std::string_view texte) {
    int valeur = 0;
    if (texte.empty() || texte.front() == '+')
        return std::nullopt;
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    // The whole text must be used up: "12a" stops at the letter and is refused, as is a number too
    // large for an int.
    if (erreur != std::errc() || fin != texte.data() + texte.size())
        return std::nullopt;
    return valeur;
}

}  // namespace

TDureeOuNombre LitDureeOuNombre(const std::string& texte) {
    if (const std::optional<int> nombre = Entier(texte))
        return {static_cast<double>(*nombre), 1};
    const std::size_t deuxPoints = texte.find(':');
    if (deuxPoints == std::string::npos)
        return {};
    const std::optional<int> heures = Entier(std::string_view(texte).substr(0, deuxPoints));
    const std::optional<int> minutes = Entier(std::string_view(texte).substr(deuxPoints + 1));
    if (!heures || !minutes || *minutes < 0 || *minutes > 59)
        return {};
    // "4:30" gives 4 / 24 + 30 / 1440 = 0.1875 day.
    return {*heures / 24.0 + *minutes / 1440.0, 0};
}

TValeursSaisies LitValeursSaisies(const std::string& duree, const std::string& norme) {
    const TDureeOuNombre d = LitDureeOuNombre(duree);
    const TDureeOuNombre n = LitDureeOuNombre(norme);
    // Both values are kept even when the kinds differ: "9:00" against "3" gives 0.375, 3 and -1.
    return {d.Valeur, n.Valeur, d.Genre == n.Genre ? d.Genre : -1};
}

std::string TexteDureePeriode(TDateTime debut, TDateTime fin) {
    // Rounding absorbs the binary error of a day fraction: 8:00 to 13:00 is 5 / 24 day, 300
    // minutes and "05:00", where cutting off could give "04:59".
    const long long minutes = std::llround((fin - debut) * 1440);
    if (minutes == 0)
        return {};
    const auto deuxChiffres = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return deuxChiffres(minutes / 60) + ":" + deuxChiffres(minutes % 60);
}

std::string JoinConstat(const std::string& texte, const std::string& initial, bool groupeEvenements) {
    std::string resultat = texte;
    if (groupeEvenements && !initial.empty())
        resultat += (resultat.empty() ? "" : " - ") + initial;
    return resultat.empty() ? initial : resultat;
}

std::int32_t ChoisitMontant(bool automatique, std::int32_t montantType, std::int32_t amendeBelge) {
    return !automatique && montantType > 0 ? montantType : amendeBelge;
}

std::int32_t MontantInfraction(const TInfraction& infraction, const std::string& pays) {
    // The -1 fails the "> 0" test in ChoisitMontant, so an automatic infringement takes the amount
    // of GetMontantInfraction.
    const std::int32_t montantType = infraction.GetAutomatique() ? -1 : GetMontantNatinf(infraction.GetNATINF());
    return ChoisitMontant(infraction.GetAutomatique(), montantType, GetMontantInfraction(pays, infraction));
}

}  // namespace karvelon
