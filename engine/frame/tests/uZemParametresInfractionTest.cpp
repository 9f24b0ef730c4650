#include "engine/frame/uZemParametresInfraction.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/testing/ParameterAnswers.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon {
namespace {

using testing::Hours;
using testing::ParameterAnswers;

TVariantKind KindOf(TTypeParametre type) {
    switch (type) {
        case TTypeParametre::Texte:
            return TVariantKind::Text;
        case TTypeParametre::Booleen:
            return TVariantKind::Boolean;
        case TTypeParametre::Entier:
            return TVariantKind::Integer;
        case TTypeParametre::Date:
            return TVariantKind::Date;
        default:
            return TVariantKind::Float;
    }
}

TEST(TableParametres, HoldsEveryKeyOnceWithADefaultOfItsType) {
    std::set<std::string> keys;
    for (const TCleParametre& cle : TableParametres()) {
        EXPECT_TRUE(keys.insert(cle.Cle).second) << cle.Cle;
        EXPECT_EQ(cle.Defaut.Valeur.Kind(), KindOf(cle.Defaut.Type)) << cle.Cle;
        EXPECT_NE(cle.DemandePar, 0u) << cle.Cle;
    }
    EXPECT_EQ(keys.size(), 123u);
}

struct DefaultCase {
    const char* key;
    TModuleMoteur module;
    TVariant value;
};

TEST(TableParametres, DefaultsKeepTheirOldNamesAndValues) {
    const DefaultCase cases[] = {
        {"REGLEMENTATION", mmEU, TVariant("UE")},
        {"REPFICHIERTEXTE", mmEU, TVariant("")},
        {"NOMFICHIERTEXTE", mmCH, TVariant("DSFRENCH.INI")},
        {"NOMSECTION", mmCH11, TVariant("FrmEdGene")},
        {"SERVICEPERIODEDUREEMAXI", mmEU, TVariant(689.0 / 24)},
        {"CC5CLPOURCENTAGE", mmEU, TVariant(0.2)},
        {"H_FIN_DIM", mmEU, TVariant(22.0 / 24)},
        {"AMPLI_22", mmEU, TVariant(Hours(18))},
        {"LIMITE_REPOS_20MN", mmEU, TVariant(Hours(0, 30))},
        {"INF_SERVICENUIT_DEBUTPLAGE", mmEU, TVariant(0)},
        {"INF_SERVICENUIT_FINPLAGE", mmEU, TVariant(Hours(5))},
        {"SommeRepos11h24", mmEU, TVariant::FromDate(Hours(11, 24))},
        {"PremierRepos2h24", mmEU, TVariant::FromDate(Hours(2, 24))},
        {"COMPTE_REPOS_MINI_COMME_REPOS_REDUIT", mmEU, TVariant(false)},
        {"COMPTE_REPOS_MINI_COMME_REPOS_REDUIT", mmCH11, TVariant(true)},
        {"RMAX24", mmCUT, TVariant(1)},
        {"PASAVANT", mmCUTCH, TVariant(0)},
        {"TXTALERTEAMPLI", mmCUT, TVariant("Alerte sur amplitude: ")},
        {"SERVICE_60h", mmCH11, TVariant(Hours(60))},
        {"INCONNUE", mmEU, TVariant()},
    };
    for (const DefaultCase& c : cases) {
        const TVariant value = DefautParametre(c.key, c.module);
        EXPECT_EQ(value.Kind(), c.value.Kind()) << c.key;
        if (value.Kind() == TVariantKind::Float || value.Kind() == TVariantKind::Date) {
            EXPECT_NEAR(value.AsFloat(), c.value.AsFloat(), 1e-12) << c.key;
        } else {
            EXPECT_EQ(value, c.value) << c.key;
        }
    }
}

std::vector<std::string> KeysAsked(const ParameterAnswers& answers) {
    std::vector<std::string> keys;
    for (const auto& q : answers.Questions) keys.push_back(q.Key);
    return keys;
}

TEST(LoadParametresInfraction, GenreZeroAsksEveryRuleKeyInTableOrderWithItsDefault) {
    TZemDictionnaireDonnee dico;
    ParameterAnswers answers;
    LoadParametresInfraction(0, &dico, answers.Handler());

    std::vector<std::string> expected;
    for (const TCleParametre& cle : TableParametres())
        if (cle.Groupe != 0) expected.push_back(cle.Cle);
    EXPECT_EQ(KeysAsked(answers), expected);
    EXPECT_EQ(expected.size(), 103u);
    EXPECT_EQ(expected.front(), "REGLEMENTATION");
    EXPECT_EQ(expected.back(), "REP_HEBDO_45");

    // A handler that changes nothing leaves exactly the defaults.
    ASSERT_EQ(dico.Count(), 103);
    for (const auto& q : answers.Questions) {
        EXPECT_EQ(q.Default, DefautParametre(q.Key, mmEU)) << q.Key;
        TVariant stored;
        dico.GetValue(q.Key, stored);
        EXPECT_EQ(stored, q.Default) << q.Key;
    }
}

struct GroupCase {
    int genre;
    const char* first;
    const char* last;
    std::size_t count;
};

TEST(LoadParametresInfraction, OtherGenresAskTheirGroupsOnly) {
    const GroupCase cases[] = {
        {1, "COND_CC", "INF_ReposHebdoPresence45Dans14j", 16},
        {-1, "COND_CC", "INF_ReposHebdoPresence45Dans14j", 16},
        {2, "COND_CC", "REP_HEBDO_45", 19},
    };
    for (const GroupCase& c : cases) {
        TZemDictionnaireDonnee dico;
        ParameterAnswers answers;
        LoadParametresInfraction(c.genre, &dico, answers.Handler());
        const auto keys = KeysAsked(answers);
        ASSERT_EQ(keys.size(), c.count) << c.genre;
        EXPECT_EQ(keys.front(), c.first);
        EXPECT_EQ(keys.back(), c.last);
    }
    TZemDictionnaireDonnee dico;
    ParameterAnswers answers;
    LoadParametresInfraction(3, &dico, answers.Handler());
    EXPECT_TRUE(answers.Questions.empty());
}

TEST(LoadParametresInfraction, AnswersAreStoredAsGivenAndNothingHappensWithoutHandler) {
    TZemDictionnaireDonnee dico;
    ParameterAnswers answers;
    answers.Answers["COND_9"] = TVariant("0,4");
    answers.Answers["REGLEMENTATION"] = TVariant("OTR1");
    LoadParametresInfraction(0, &dico, answers.Handler());
    TVariant value;
    dico.GetValue("COND_9", value);
    EXPECT_EQ(value, TVariant("0,4"));  // converted only when read
    EXPECT_DOUBLE_EQ(dico.LitReel("COND_9", 0), 0.4);
    EXPECT_EQ(dico.LitTexte("REGLEMENTATION", ""), "OTR1");

    TZemDictionnaireDonnee vide;
    LoadParametresInfraction(0, &vide, TOnNeedParametrage());
    EXPECT_EQ(vide.Count(), 0);
    LoadParametresInfraction(0, nullptr, answers.Handler());  // no dictionary: nothing asked
}

TEST(DemandeParametres, AsksInTheGivenOrderWithTheModulesDefaults) {
    TZemDictionnaireDonnee dico;
    ParameterAnswers answers;
    answers.Answers["RJOUR"] = TVariant(Hours(10));
    DemandeParametres({"RMINI", "RJOUR", "COMPTE_REPOS_MINI_COMME_REPOS_REDUIT"}, mmCH11, dico,
                      answers.Handler());
    EXPECT_EQ(KeysAsked(answers),
              (std::vector<std::string>{"RMINI", "RJOUR", "COMPTE_REPOS_MINI_COMME_REPOS_REDUIT"}));
    EXPECT_DOUBLE_EQ(dico.LitReel("RJOUR", 0), Hours(10));
    EXPECT_TRUE(dico.LitBooleen("COMPTE_REPOS_MINI_COMME_REPOS_REDUIT", false));

    // Without a handler the default is stored.
    DemandeParametre(TVariant(3), "TolGrav1", dico, TOnNeedParametrage());
    EXPECT_EQ(dico.LitEntier("TolGrav1", 0), 3);
}

TEST(StockeDefautsParametres, StoresTheKeysOfTheModuleWithoutAsking) {
    const std::pair<TModuleMoteur, int> cases[] = {{mmCUT, 20}, {mmCUTCH, 22}, {mmEU, 103}};
    for (const auto& [module, count] : cases) {
        TZemDictionnaireDonnee dico;
        StockeDefautsParametres(module, dico);
        EXPECT_EQ(dico.Count(), count) << module;
    }
}

}  // namespace
}  // namespace karvelon
