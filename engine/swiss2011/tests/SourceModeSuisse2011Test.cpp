// The Swiss 2011 rules run through the infringement source: the holder's activities are cut, the
// cuts stored on them, and mode 2 checks them through the module registry.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/frame/uZemModuleFactory.h"
#include "engine/swiss2011/tests/Suisse2011Scenario.h"
#include "engine/swiss2011/uZemModuleInfractionSuisse2011.h"
#include "engine/testing/SourceHolder.h"

namespace karvelon::suisse2011::essai::test_SourceModeSuisse2011 {
namespace {

struct Cas {
    const char* Nom;
    std::vector<std::pair<TActiviteType, TDateTime>> Journee;  // from Monday 06:00, then 11 h rest
    std::vector<std::string> Valeurs;                          // values of the code 1 events
};

// The second case must give no event: its 4 h stay under the 4 h 30 limit, and the 45 min rest
// lets the count start afresh before the last 2 h.
TEST(SourceModeSuisse2011, ContinuousDrivingComesBackAsInfringementEvents) {
    const ModuleInfractionRegistrationGuard registration(2);
    RegisterModuleInfractionSuisse2011();
    const Cas cas[] = {
        {"5 h of driving", {{atConduite, Hours(5)}}, {"05:00"}},
        {"4 h then 45 min of rest", {{atConduite, Hours(4)}, {atRepos, Hours(0, 45)},
                                     {atConduite, Hours(2)}}, {}},
    };
    for (const Cas& c : cas) {
        karvelon::testing::SourceHolder h;
        // The rest from Sunday 19:00 lasts 11 h, so the day starts on Monday at 06:00, the start
        // expected of each event below.
        TDateTime t = h.Sequence(Jour(-1, 19), {{atRepos, Hours(11)}});
        t = h.Sequence(t, c.Journee);
        h.Sequence(t, {{atRepos, Hours(11)}});
        h.Ready();
        karvelon::testing::ParameterAnswers reponses;
        reponses.Answers["REPFICHIERTEXTE"] = DossierDonnees();
        h.source.OnInfractionParametrage = reponses.Handler();
        // Has to come before CalculDecoupage, so that the cuts it finds are stored on the
        // activities and noted in h.cuts.
        h.StoreCuts();
        std::vector<TEventInfraction*> trouvees;
        h.source.OnInfraction = [&](TzemInfractionSource&, TEventInfraction& e) {
            // Keeps addresses, not copies: the events are read after the run, while h still lives
            // and before any other run of its source.
            if (e.GetCodeInfraction() == 1) trouvees.push_back(&e);
        };

        h.source.CalculDecoupage(Jour(0), Jour(6));
        // Checked first because back() on an empty list is undefined.
        ASSERT_FALSE(h.cuts.empty()) << c.Nom;
        EXPECT_EQ(h.cuts.back().second, "J1") << c.Nom;
        // The 2 is the mode the module was registered for above.
        h.source.CalculInfraction(2, 0, Jour(0), Jour(6));

        // Stops the test on a wrong count, as the loop below uses one index for both lists.
        ASSERT_EQ(trouvees.size(), c.Valeurs.size()) << c.Nom;
        for (std::size_t i = 0; i < trouvees.size(); ++i) {
            EXPECT_EQ(trouvees[i]->Value, c.Valeurs[i]) << c.Nom;
            EXPECT_EQ(trouvees[i]->NbPoint, 1) << c.Nom;
            EXPECT_NEAR(trouvees[i]->GetstartDateGMT(), Jour(0, 6), kOneSecond) << c.Nom;
        }
    }
}

}  // namespace
}  // namespace karvelon::suisse2011::essai::test_SourceModeSuisse2011
