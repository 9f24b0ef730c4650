#pragma once
// Manual infringement entry without widgets: what "Durée" and "Norme" read back to, the duration
// text of a period, the statement and the amount.
#include <cstdint>
#include <string>

#include "tacho/model/zemDates.h"

namespace karvelon {

class TInfraction;

// Genre 1: a whole number; 0: "H:MM" with minutes 0 to 59, as days; -1: anything else (value 0).
struct TDureeOuNombre {
    double Valeur = 0;
    int Genre = -1;
};
TDureeOuNombre LitDureeOuNombre(const std::string& texte);

// DureeVal, NormeVal and TypeData of the two texts: the common kind, -1 when they differ.
struct TValeursSaisies {
    double DureeVal = 0;
    double NormeVal = 0;
    int TypeData = -1;
};
TValeursSaisies LitValeursSaisies(const std::string& duree, const std::string& norme);

// From debut to fin as hours (whole days counting 24) and minutes, each of two digits at least,
// joined by ":"; empty when there is no difference.
std::string TexteDureePeriode(TDateTime debut, TDateTime fin);

// The statement: the template's text, followed for an events-list group by the initial statement
// after " - " (when both are there); an empty result gives the initial statement.
std::string JoinConstat(const std::string& texte, const std::string& initial, bool groupeEvenements);
inline constexpr int kGroupeEvenements = 9999;

// The fine: the type's amount for a manual infringement when there is one (> 0), else the Belgian
// fine.
std::int32_t ChoisitMontant(bool automatique, std::int32_t montantType, std::int32_t amendeBelge);
// The same for an infringement of the model, for the profile's country code.
std::int32_t MontantInfraction(const TInfraction& infraction, const std::string& pays);

}  // namespace karvelon
