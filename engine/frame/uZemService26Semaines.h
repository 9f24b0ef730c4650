#pragma once
// Service time per calendar day and the check of the average weekly service over N weeks.
#include <cstdint>
#include <map>

#include "engine/frame/uZemListeObjets.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

struct TZemServiceParJour {
    TDateTime Jour = 0;     // midnight
    TDateTime Service = 0;  // span
};

// A window whose average weekly service exceeds the threshold.
struct TInfractionService26 {
    TDateTime Debut = 0;
    TDateTime Fin = 0;
    TDateTime Moyenne = 0;  // average weekly service
};

class TZemInfractionService26Semaines {
public:
    // Days in order of first addition.
    const TZemListeObjets<TZemServiceParJour>& Jours() const { return jours_; }
    const TZemListeObjets<TInfractionService26>& Resultats() const { return resultats_; }

    void Vider();  // empties both lists
    // The entry of the day of Date (1 ms tolerance), or nullptr.
    TZemServiceParJour* ChercheJour(TDateTime Date);
    // Adds Duree to the day of Date (ignored when negative).
    void AjouteServiceJour(TDateTime Date, TDateTime Duree);
    // Splits Debut..Fin at midnights and adds each piece to its day.
    void AjoutePeriodeService(TDateTime Debut, TDateTime Fin);
    // Checks the window of N weeks that ends on the Sunday on or before the day of Fin: when at
    // least N weeks of history lie before that Sunday and the average weekly service of the window
    // exceeds Seuil by 1 ms or more, a result is appended.
    void Calcule26Semaines(int N, TDateTime Seuil, TDateTime Fin);

private:
    TZemListeObjets<TZemServiceParJour> jours_;
    TZemListeObjets<TInfractionService26> resultats_;
    std::map<std::int64_t, TZemServiceParJour*> index_;  // day number -> entry
};

// The two process-wide instances: the first for the rule modules' 26-week check, the second for
// the weekly checks. Both are emptied at the start of every run (uZemEngineState).
TZemInfractionService26Semaines& Service26Semaines();
TZemInfractionService26Semaines& Service26SemainesHebdo();

}  // namespace karvelon
