// The whole road of mode 1: a driver's days written into a generated driver card, the card
// analysed into a reading, merged, cut, and checked by the Swiss rule module through the
// infringement source; the findings come back as infringement events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/uZemModuleFactory.h"
#include "engine/swiss/uZemModuleInfractionSuisse.h"
#include "engine/testing/DriverScript.h"
#include "engine/testing/ParameterAnswers.h"
#include "engine/testing/SourceHolder.h"

namespace karvelon::test_EndToEndSuisse {
namespace {

using testing::Hours;

// Monday 4 March 2024; the card starts on the Thursday before with an hour of work (a card keeps
// no rest before its first other activity), then a weekly rest to Monday 06:00.
const TDateTime kLundi = EncodeDate(2024, 3, 4);

// Monday: 5 h of driving with two 10 min breaks that never count. Tuesday: two stretches of 4 h
// around a break of 45 min. Then the weekend.
const std::string kJours = "T1:00 H101:00 "
                           "C2:00 R0:10 C2:00 R0:10 C1:00 J18:40 "
                           "C4:00 R0:45 C4:00 H60:00";

TEST(EndToEndSuisse, GeneratedDriverCardGivesTheContinuousDrivingFinding) {
    const ModuleInfractionRegistrationGuard registration(TZemModuleInfractionSuisse::kModeModule);
    RegisterModuleInfractionSuisse();
    testing::SyntheticActivities script(kLundi - 4);
    testing::AddScript(script, kJours);
    testing::SourceHolder h;
    ASSERT_TRUE(h.FromCard(testing::EmptyDriverCard(), script.Activities));

    testing::ParameterAnswers reponses;
    reponses.Answers["REPFICHIERTEXTE"] = TVariant(std::string(KARVELON_ENGINE_DATA) + "/");
    reponses.Answers["REGLEMENTATION"] = TVariant(std::string("UE"));
    h.source.OnInfractionParametrage = reponses.Handler();
    h.StoreCuts();
    std::vector<TEventInfraction*> trouvees;
    h.source.OnInfraction = [&](TzemInfractionSource&, TEventInfraction& e) {
        trouvees.push_back(&e);
    };

    h.source.CalculDecoupage(kLundi, kLundi + 3);
    std::vector<std::string> coupes;
    for (const auto& [activite, code] : h.cuts)
        if (code != "X") coupes.push_back(code);
    EXPECT_EQ(coupes, (std::vector<std::string>{"H1", "J1", "H1"}));

    h.source.CalculInfraction(TZemModuleInfractionSuisse::kModeModule, 0, kLundi, kLundi + 2);

    ASSERT_EQ(trouvees.size(), 1u);
    const TEventInfraction& e = *trouvees[0];
    EXPECT_EQ(e.CodeInfractionInterne, 1);
    EXPECT_EQ(e.GetCodeInfraction(), 1);
    EXPECT_EQ(e.Value, "05:00");
    EXPECT_EQ(e.Norme, "04:30");
    EXPECT_EQ(e.NbPoint, 3);
    EXPECT_NEAR(e.GetstartDateGMT(), kLundi + Hours(6), kOneSecond);
    // Tuesday is clean.
    TEventList mardi(false);
    h.source.SelectInfractions(mardi, kLundi + 1, kLundi + 2);
    EXPECT_EQ(mardi.GetCount(), 0);
}

}  // namespace
}  // namespace karvelon::test_EndToEndSuisse
