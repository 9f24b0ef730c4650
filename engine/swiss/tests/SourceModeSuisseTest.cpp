// The Swiss rules run through the infringement source: the holder's activities are cut, the cuts
// stored on them, and mode 1 checks them through the module registry.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SwissTestSupport.h"
#include "engine/frame/uZemModuleFactory.h"
#include "engine/swiss/uZemModuleInfractionSuisse.h"
#include "engine/testing/SourceHolder.h"

namespace karvelon::test_SourceModeSuisse {
namespace {

using testing::At;
using testing::Hours;

// Runs short working days through the whole infringement source and checks the continuous driving
// events that come back. Each case places its day between two rests, has the source cut the
// activities, then has mode 1 check them. The cutting must come first, because the rules work from
// the cuts stored on the activities. Events are gathered by a handler during the run and compared
// with the expected values and points afterwards.
struct Cas {
    const char* Nom;
    const char* Reglementation;
    std::vector<std::pair<TActiviteType, TDateTime>> Jour;  // after a 12 h rest, before 11 h
    std::vector<std::string> Valeurs;                       // values of the code 1 events
    // Runs parallel to Valeurs and needs the same length, since one index reads both.
    std::vector<int> Points;
};

TEST(SourceModeSuisse, ContinuousDrivingComesBackAsInfringementEvents) {
    // Declared before the module is registered and kept to the end of the test, so the
    // registration for this mode is guarded throughout all cases.
    const ModuleInfractionRegistrationGuard registration(TZemModuleInfractionSuisse::kModeModule);
    RegisterModuleInfractionSuisse();
    const Cas cas[] = {
        {"10 min breaks never count", "UE",
         {{atConduite, Hours(2)}, {atRepos, Hours(0, 10)}, {atConduite, Hours(2)},
          {atRepos, Hours(0, 10)}, {atConduite, Hours(1)}},
         {"05:00"},
         {3}},
        {"45 min in one closes", "UE",
         {{atConduite, Hours(4)}, {atRepos, Hours(0, 45)}, {atConduite, Hours(4)}},
         {},
         {}},
        {"OTR2: 4 h 40 then 30 min", "OTR2",
         {{atConduite, Hours(4, 40)}, {atRepos, Hours(0, 30)}},
         {"04:40"},
         {1}},
    };
    for (const Cas& c : cas) {
        testing::SourceHolder h;
        // Twelve hours from Sunday 18:00 end on Monday at 06:00, which is where the day's driving
        // starts and the start time expected of each event below.
        TDateTime t = h.Sequence(At(2024, 3, 3, 18), {{atRepos, Hours(12)}});
        t = h.Sequence(t, c.Jour);
        h.Sequence(t, {{atRepos, Hours(11)}});
        h.Ready();
        testing::ParameterAnswers reponses;
        reponses.Answers["REPFICHIERTEXTE"] = testing::EngineDataFolder();
        reponses.Answers["REGLEMENTATION"] = c.Reglementation;
        h.source.OnInfractionParametrage = reponses.Handler();
        h.StoreCuts();
        std::vector<TEventInfraction*> trouvees;
        h.source.OnInfraction = [&](TzemInfractionSource&, TEventInfraction& e) {
            // Other codes are left out, so a further finding on the same day does not disturb the
            // comparison.
            if (e.GetCodeInfraction() == 1) trouvees.push_back(&e);
        };

        h.source.CalculDecoupage(At(2024, 3, 4), At(2024, 3, 5));
        // Must stop the test on failure, as back() on an empty list is undefined. The last cut is
        // the closing 11 h rest, expected as J1.
        ASSERT_FALSE(h.cuts.empty()) << c.Nom;
        EXPECT_EQ(h.cuts.back().second, "J1") << c.Nom;
        // The module fetches the activities up to the end it is given: the whole Monday.
        h.source.CalculInfraction(TZemModuleInfractionSuisse::kModeModule, 0, At(2024, 3, 4),
                                  At(2024, 3, 5));

        // Equal sizes are required before the loop, which indexes the expected lists by the events
        // found.
        ASSERT_EQ(trouvees.size(), c.Valeurs.size()) << c.Nom;
        for (std::size_t i = 0; i < trouvees.size(); ++i) {
            EXPECT_EQ(trouvees[i]->Value, c.Valeurs[i]) << c.Nom;
            EXPECT_EQ(trouvees[i]->Norme, "04:30") << c.Nom;
            EXPECT_EQ(trouvees[i]->NbPoint, c.Points[i]) << c.Nom;
            // Dates are floating-point days, so the start is compared within a second instead of
            // exactly.
            EXPECT_NEAR(trouvees[i]->GetstartDateGMT(), At(2024, 3, 4, 6), kOneSecond) << c.Nom;
        }
        TEventList choisies(false);
        h.source.SelectInfractions(choisies, At(2024, 3, 4), At(2024, 3, 5));
        // A lower bound, because this selection is not filtered by code and may hold other
        // findings too.
        EXPECT_GE(choisies.GetCount(), static_cast<int>(c.Valeurs.size())) << c.Nom;
    }
}

}  // namespace
}  // namespace karvelon::test_SourceModeSuisse
