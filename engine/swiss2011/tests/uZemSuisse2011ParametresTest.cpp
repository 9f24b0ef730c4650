/*
 * Checks how the settings are asked for, stored and turned into the structure the calculation
 * reads. Questions go to a handler, LoadParametres puts the answers in a dictionary, and
 * InitParametres fills TParametresSuisse2011 from it, so loading has to come first for an answer
 * to take effect. The handler used here records each question and returns the answer set by the
 * test, or else the default it was offered.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/frame/uZemParametresInfraction.h"
#include "engine/swiss2011/uZemModuleInfractionSuisse2011.h"
#include "engine/swiss2011/uZemSuisse2011Parametres.h"
#include "engine/testing/ParameterAnswers.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::suisse2011::test_uZemSuisse2011Parametres {
namespace {

using karvelon::testing::Hours;

TEST(Suisse2011Parametres, StartAsksEveryKeyOnceInTableOrderWithTheModulesDefaults) {
    TZemModuleInfractionSuisse2011 module;
    karvelon::testing::ParameterAnswers reponses;
    // Has to be attached before the start, which is when the questions are asked.
    module.OnNeedParametrage = reponses.Handler();
    module.StartModuleCalcul();
    // Stops the test on a short list, since fixed positions are read next.
    ASSERT_EQ(reponses.Questions.size(), 85u);
    EXPECT_EQ(reponses.Questions.front().Key, "REGLEMENTATION");
    EXPECT_EQ(reponses.Questions[59].Key, "MODE56H");
    EXPECT_EQ(reponses.Questions[66].Key, "COND_CC");
    EXPECT_EQ(reponses.Questions.back().Key, "REP_HEBDO_45");
    EXPECT_EQ(reponses.AgainstTable(mmCH11), std::vector<std::string>());
    for (const auto& q : reponses.Questions) {
        // A count of 1 is the question itself; a key asked twice would give 2.
        EXPECT_EQ(std::count_if(reponses.Questions.begin(), reponses.Questions.end(),
                                [&](const auto& o) { return o.Key == q.Key; }),
                  1)
            << q.Key;
    }
    // Gives the default sent along with the question, not a stored answer.
    auto defaut = [&](const std::string& cle) {
        for (const auto& q : reponses.Questions)
            if (q.Key == cle) return q.Default;
        return TVariant();
    };
    EXPECT_DOUBLE_EQ(defaut("SERVICE_60h").AsFloat(), Hours(60));
    EXPECT_TRUE(defaut("COMPTE_REPOS_MINI_COMME_REPOS_REDUIT").AsBoolean());
    EXPECT_EQ(defaut("MODE56H").AsInteger(), 0);
    EXPECT_DOUBLE_EQ(defaut("REP_JOUR_8").AsFloat(), Hours(8));
    EXPECT_TRUE(module.TextesCharges());
    module.TerminateModuleCalcul();
    EXPECT_FALSE(module.TextesCharges());
}

TEST(Suisse2011Parametres, CreationStoresTheKeptDefaultsAndTheUnaskedTwelveHourService) {
    TZemModuleInfractionSuisse2011 module;
    const TZemDictionnaireDonnee& d = module.Parametres();
    // Looked up by position because a read with a fallback value would hide that the key is
    // missing.
    for (const char* absente : {"DOUZE_SEMAINES", "SERVICEGESTIONPERIODE", "INF_SS69_JOUR",
                                "INF_ReposHebdoPresence45Dans14j", "COND_J_ININT_VALUE",
                                "REP_JOUR_MINI_SIMPLE", "PREMIERREPOS3H", "REPOSQUOTIDIEN11H"})
        EXPECT_EQ(d.IndexOf(absente), -1) << absente;
    // The fallback is 0, so 12 h can only come from the dictionary.
    EXPECT_DOUBLE_EQ(d.LitReel("SERVICE_12H_PAR_SEMAINE", 0), Hours(12));
    EXPECT_DOUBLE_EQ(d.LitReel("SERVICE_60h", 0), Hours(60));
    // 85 asked keys, less 18 without a stored default, plus the 12 h service that is not asked: 68
    // entries.
    EXPECT_EQ(d.Count(), 85 - 18 + 1);
}

TEST(Suisse2011Parametres, WithoutAHandlerSixSettingsHaveNoBuiltInValue) {
    TZemDictionnaireDonnee dictionnaire;
    TParametresSuisse2011 sans, avec;
    // The dictionary is still empty, so this call must precede the loading into the same object.
    // Without a handler the two flags stay off, while COND_CC and SERVICE_60h fall back on
    // built-in values.
    InitParametres(0, dictionnaire, false, sans);
    EXPECT_FALSE(sans.USE_DECOUP_ENREG);
    EXPECT_FALSE(sans.COMPTE_REPOS_MINI_COMME_REPOS_REDUIT);
    EXPECT_DOUBLE_EQ(sans.COND_CC, Hours(4, 30));
    EXPECT_DOUBLE_EQ(sans.SERVICE_60h, Hours(60));

    karvelon::testing::ParameterAnswers reponses;
    LoadParametres(0, dictionnaire, reponses.Handler());
    InitParametres(0, dictionnaire, true, avec);
    // The flags are on now because the defaults offered with their questions are true.
    EXPECT_TRUE(avec.USE_DECOUP_ENREG);
    EXPECT_TRUE(avec.COMPTE_REPOS_MINI_COMME_REPOS_REDUIT);
}

TEST(Suisse2011Parametres, AnswersFillTheSettingsAndRuleVariant2HasTwoSlotsAndNoMinimumRest) {
    TZemDictionnaireDonnee dictionnaire;
    karvelon::testing::ParameterAnswers reponses;
    reponses.Answers["TYPEREGLEMENTATION"] = 2;
    reponses.Answers["REP_MINI_1"] = Hours(1);
    reponses.Answers["COND_CC"] = "0.125";  // a text read as a span in days
    reponses.Answers["TYPEACTIVITE"] = "02";
    LoadParametres(0, dictionnaire, reponses.Handler());
    TParametresSuisse2011 p;
    InitParametres(0, dictionnaire, true, p);
    EXPECT_EQ(p.TYPEREGLEMENTATION, 2);
    // Variant 2 sets REP_MINI_1 to 0 even though the answer was 1 h.
    EXPECT_EQ(p.NbSlotsRepos, 2);
    EXPECT_DOUBLE_EQ(p.REP_MINI_1, 0);
    // An eighth of a day, or 3 h.
    EXPECT_DOUBLE_EQ(p.COND_CC, 0.125);
    EXPECT_EQ(p.TYPEACTIVITE, "02");

    reponses.Answers["TYPEREGLEMENTATION"] = 1;
    LoadParametres(0, dictionnaire, reponses.Handler());
    InitParametres(0, dictionnaire, true, p);
    // p is reused and REP_MINI_1 is still answered with 1 h, so the zero from variant 2 must not
    // linger in p.
    EXPECT_EQ(p.NbSlotsRepos, 3);
    EXPECT_DOUBLE_EQ(p.REP_MINI_1, Hours(1));
}

TEST(Suisse2011Parametres, NarrowerScopesAskOnlyTheirGroups) {
    struct Cas {
        int portee;
        std::size_t nombre;
        const char* premiere;
    };
    // Scope 2 asks three questions more than scope 1, and both begin at COND_CC, index 66 of the
    // full table.
    const Cas cas[] = {{1, 16, "COND_CC"}, {2, 19, "COND_CC"}, {3, 0, ""}};
    for (const Cas& c : cas) {
        TZemDictionnaireDonnee dictionnaire;
        karvelon::testing::ParameterAnswers reponses;
        LoadParametres(c.portee, dictionnaire, reponses.Handler());
        ASSERT_EQ(reponses.Questions.size(), c.nombre) << c.portee;
        // Scope 3 asks nothing, and front() on an empty list is undefined.
        if (c.nombre > 0) {
            EXPECT_EQ(reponses.Questions.front().Key, c.premiere);
        }
    }
}

}  // namespace
}  // namespace karvelon::suisse2011::test_uZemSuisse2011Parametres
