#pragma once
// The hardware tests of the test program: the key and signal test, the motor and origin test,
// the detector view and the automatic diagnostic of the scanner clock.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scanner-console/common/Fenetres.h"
#include "scanner-console/diag/JeuParametres.h"
#include "scanner-console/diag/LiaisonDiag.h"
#include "scanner-console/diag/Messages.h"

namespace karvelon::diag {

// What the tests run on.
struct TBancTests {
    console::TFenetres& Fenetres;
    const TMessages& Messages;
    TLiaisonDiag& Liaison;
    TTemporisation& Temps;
};

// The key and signal test, until Escape.
void TestTouches(TBancTests& banc);

// Results of an origin search: the origin signal at the start (0 or 64), + 100 when it never
// changed, + 1000 when the step limit was passed.
inline constexpr int kOrigineSansChangement = 100;
inline constexpr int kOrigineLimite = 1000;
inline constexpr int kLimitePas = 1440;

// One origin search, backwards or forwards.
int RechercheOrigine(TBancTests& banc, bool avant);
// The motor and origin test: both searches and their verdict, then a key wait.
void TestOrigine(TBancTests& banc);

// The detector views (F1 to F4).
enum class TVue { Cellules24 = 1, Contigues24 = 2, MiseAuPoint = 3, Cellules60 = 4 };

// The skip counts of a view from the kilometre, activity and 4S phases.
std::vector<int> PlanVue(TVue vue, int phaseKm, int phaseActivite, int phase4S, bool parCarte);

// The detector view, until Escape; the phases changed are kept in the set.
void VueDetecteur(TBancTests& banc, TJeuDiag& jeu, bool ccd);

// The automatic diagnostic's measures, in hundredths of a second for 1000 tops or steps.
struct TMesuresHorloge {
    bool Horloge = false;  // false: the clock was not seen
    std::int64_t Periode = 0;
    std::int64_t Pas = 0;
    std::int64_t Total = 0;
};

// Phase 1 and phase 2 of the diagnostic; debutPhase2 is called as phase 2 starts.
TMesuresHorloge MesureHorloge(TBancTests& banc, const std::vector<int>& plan,
                              const std::function<void()>& debutPhase2 = {});
// The diagnostic's screen, its measures and verdict, then a key wait.
void DiagnosticAutomatique(TBancTests& banc, const TJeuDiag& jeu);

}  // namespace karvelon::diag
