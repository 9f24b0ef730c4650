#include "engine/frame/uZemHeureNuits.h"

#include <algorithm>
#include <cstdint>

#include "engine/frame/uZemRoutinesCalcul.h"

namespace karvelon {

namespace {

constexpr std::int64_t kMinutesJour = 1440;

// Minutes of the day, in band Fb..Gb (minutes; over midnight when Fb > Gb).
struct TBande {
    std::int64_t Fb;
    std::int64_t Gb;

    // Number of o in 0 .. r-1 (0 <= r <= 1440) inside the band.
    std::int64_t CompteDebutJour(std::int64_t r) const {
        const auto borne = [](std::int64_t v) { return std::max<std::int64_t>(v, 0); };
        if (Fb > Gb) return borne(r - std::max<std::int64_t>(Fb, 0)) + borne(std::min(r, Gb));
        return borne(std::min(r, Gb) - std::max<std::int64_t>(Fb, 0));
    }

    // Number of minutes m in 0 .. n-1 (n >= 0) whose minute of the day m mod 1440 is inside.
    std::int64_t Compte(std::int64_t n) const {
        return (n / kMinutesJour) * CompteDebutJour(kMinutesJour) +
               CompteDebutJour(n % kMinutesJour);
    }
};

}  // namespace

void RemiseAZero(THeureNuitsV2* Compteur) {
    if (Compteur == nullptr || !Compteur->Actif) return;
    Compteur->Nuit = 0;
    Compteur->Nuit2 = 0;
}

void AjouteNuit(THeureNuitsV2* Compteur, TDateTime Debut, TDateTime Fin) {
    if (Compteur == nullptr || !Compteur->Actif || Debut > Fin) return;
    const TDateTime jour = DateOf(Debut);
    const TBande bande{MinutesDe(Compteur->DebutPlage), MinutesDe(Compteur->FinPlage)};
    // The day is taken after rounding to the millisecond, so Debut never lies before it.
    const std::int64_t i = std::max<std::int64_t>(MinutesDe(Debut - jour), 0);
    const std::int64_t e = MinutesDe(Fin - jour);
    if (e <= i) return;
    const std::int64_t minutes = bande.Compte(e) - bande.Compte(i);
    if (minutes > 0) Compteur->Nuit += MinutesEnDuree(minutes);
}

}  // namespace karvelon
