#pragma once
// Counter of the minutes of activities that fall inside a daily time band (night work).
#include "tacho/model/zemDates.h"

namespace karvelon {

class THeureNuitsV2 {
public:
    THeureNuitsV2() = default;
    // An active counter for the band DebutPlage..FinPlage (times of day; a band over midnight
    // when the start is later than the end).
    THeureNuitsV2(TDateTime debutPlage, TDateTime finPlage)
        : Actif(true), DebutPlage(debutPlage), FinPlage(finPlage) {}

    bool Actif = false;
    TDateTime DebutPlage = 0;
    TDateTime FinPlage = 0;
    TDateTime Reserve = 0;  // not used by the counter
    TDateTime Nuit = 0;     // night time counted
    TDateTime Nuit2 = 0;    // reset with Nuit
};

// Sets the night time and the second span to 0 when the counter exists and is active.
void RemiseAZero(THeureNuitsV2* Compteur);

// Adds the minutes of Debut..Fin inside the band when the counter exists and is active. Both ends
// are rounded to the minute from the day of Debut; nothing counts when Debut is later than Fin or
// when the band is empty (start equal to end).
void AjouteNuit(THeureNuitsV2* Compteur, TDateTime Debut, TDateTime Fin);

}  // namespace karvelon
