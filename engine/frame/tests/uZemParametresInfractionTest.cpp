/*
 * Pins down the parameter table that the modules share and the functions that read it. An entry
 * has a typed default, a group and a bit mask of the modules that may ask for it; the loading
 * functions offer the default to a handler and store the answer in a dictionary. Several
 * expectations are rebuilt from the table itself, so they test selection and order, while a
 * separate list fixes chosen values by hand. `ParameterAnswers` records the questions and replaces
 * the default where an answer is set.
 */
#include "engine/frame/uZemParametresInfraction.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/testing/ParameterAnswers.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::test_uZemParametresInfraction {
namespace {

using testing::Hours;
using testing::ParameterAnswers;

// Types without a case of their own are expected to hold a Float default, so a new type stored in
// another way needs a case here.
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
    // The loop must take references, because its last check compares the address of the entry with
    // the one `TrouveParametre` returns. A duplicate key shows up as a failed insert.
    for (const TCleParametre& cle : TableParametres()) {
        EXPECT_TRUE(keys.insert(cle.Cle).second) << cle.Cle;
        EXPECT_EQ(cle.Defaut.Valeur.Kind(), KindOf(cle.Defaut.Type)) << cle.Cle;
        // The CH11 default is optional; when present it must have the same kind as the common one.
        if (!cle.DefautCH11.IsEmpty()) {
            EXPECT_EQ(cle.DefautCH11.Kind(), KindOf(cle.Defaut.Type)) << cle.Cle;
        }
        EXPECT_NE(cle.DemandePar, 0u) << cle.Cle;
        EXPECT_EQ(TrouveParametre(cle.Cle), &cle);
    }
}

// A key that the table does not hold, or does not give the module asking it, is a fault of the
// program: the module stops instead of running on an empty default.
TEST(TableParametres, AnUnknownKeyFailsLoudly) {
    EXPECT_EQ(TrouveParametre("INCONNUE"), nullptr);
    EXPECT_THROW(DefautParametre("INCONNUE", mmEU), EParametreInconnu);
    EXPECT_THROW(DefautParametre("RMINI", mmEU), EParametreInconnu);  // a cutting key
    // The table does hold this key, but its mask gives it to mmCH11 and not to mmCH.
    EXPECT_THROW(DefautParametre("SERVICE_60h", mmCH), EParametreInconnu);
    TZemDictionnaireDonnee dico;
    ParameterAnswers answers;
    EXPECT_THROW(DemandeParametres({"RMINI", "RJOUR_MAL_ECRIT"}, mmCUT, dico, answers.Handler()),
                 EParametreInconnu);
    try {
        DefautParametre("RJOUR_MAL_ECRIT", mmCUT);
    } catch (const EParametreInconnu& e) {
        // The message must name the key, or a misspelt one would be hard to find.
        EXPECT_NE(std::string(e.what()).find("RJOUR_MAL_ECRIT"), std::string::npos);
    }
}

struct DefaultCase {
    const char* key;
    TModuleMoteur module;
    TVariant value;
};

TEST(TableParametres, DefaultsKeepTheirOldNamesAndValues) {
    // COMPTE_REPOS_MINI_COMME_REPOS_REDUIT appears twice because mmCH11 has a default of its own:
    // true there, false for mmEU.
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
    };
    for (const DefaultCase& c : cases) {
        const TVariant value = DefautParametre(c.key, c.module);
        // The kind is checked first because it decides how values are compared: computed fractions
        // of a day such as 22.0 / 24 get a tolerance, other kinds must be equal.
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
    // Group 0 marks the keys that this loader leaves out, such as the cutting key RMINI.
    for (const TCleParametre& cle : TableParametres())
        if (cle.Groupe != 0) expected.push_back(cle.Cle);
    EXPECT_EQ(KeysAsked(answers), expected);
    EXPECT_EQ(expected.front(), "REGLEMENTATION");
    EXPECT_EQ(expected.back(), "REP_HEBDO_45");
    EXPECT_TRUE(answers.AgainstTable(mmEU).empty());

    // A handler that changes nothing leaves exactly the defaults.
    ASSERT_EQ(dico.Count(), static_cast<int>(expected.size()));
    for (const auto& q : answers.Questions) {
        EXPECT_EQ(q.Default, DefautParametre(q.Key, mmEU)) << q.Key;
        TVariant stored;
        dico.GetValue(q.Key, stored);
        EXPECT_EQ(stored, q.Default) << q.Key;
    }
}

// The keys of the groups, in table order.
std::vector<std::string> KeysOfGroups(std::set<int> groups) {
    std::vector<std::string> keys;
    for (const TCleParametre& cle : TableParametres())
        if (groups.count(cle.Groupe)) keys.push_back(cle.Cle);
    return keys;
}

TEST(LoadParametresInfraction, OtherGenresAskTheirGroupsOnly) {
    // Genres 1 and -1 ask for the day keys, 2 asks for the day and week keys, and 3 matches no
    // group, so nothing is asked.
    const std::pair<int, std::set<int>> cases[] = {{1, {2}}, {-1, {2}}, {2, {2, 3}}, {3, {}}};
    for (const auto& [genre, groups] : cases) {
        TZemDictionnaireDonnee dico;
        ParameterAnswers answers;
        LoadParametresInfraction(genre, &dico, answers.Handler());
        EXPECT_EQ(KeysAsked(answers), KeysOfGroups(groups)) << genre;
    }
    // The day keys, then the week keys.
    EXPECT_EQ(KeysOfGroups({2}).front(), "COND_CC");
    EXPECT_EQ(KeysOfGroups({3}).front(), "REP_HEBDO_24");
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
    // LitReel accepts the decimal comma of the stored text.
    EXPECT_DOUBLE_EQ(dico.LitReel("COND_9", 0), 0.4);
    EXPECT_EQ(dico.LitTexte("REGLEMENTATION", ""), "OTR1");

    TZemDictionnaireDonnee vide;
    // A missing handler leaves the dictionary empty here, whereas `DemandeParametre` would store
    // the default.
    LoadParametresInfraction(0, &vide, TOnNeedParametrage());
    EXPECT_EQ(vide.Count(), 0);
    LoadParametresInfraction(0, nullptr, answers.Handler());  // no dictionary: nothing asked
}

TEST(DemandeParametres, AsksInTheGivenOrderWithTheModulesDefaults) {
    TZemDictionnaireDonnee dico;
    ParameterAnswers answers;
    answers.Answers["COND_CC"] = TVariant(Hours(4));
    // Questions follow the order of the call. The two keys without a prepared answer take their
    // mmCH11 defaults, hence true for the last one, where mmEU would give false.
    DemandeParametres({"REP_JOUR_8", "COND_CC", "COMPTE_REPOS_MINI_COMME_REPOS_REDUIT"}, mmCH11,
                      dico, answers.Handler());
    EXPECT_EQ(KeysAsked(answers),
              (std::vector<std::string>{"REP_JOUR_8", "COND_CC",
                                        "COMPTE_REPOS_MINI_COMME_REPOS_REDUIT"}));
    EXPECT_TRUE(answers.AgainstTable(mmCH11).empty());
    EXPECT_DOUBLE_EQ(dico.LitReel("COND_CC", 0), Hours(4));
    // The fallback is the opposite of the expected value, so a key that was never stored would
    // fail the test.
    EXPECT_TRUE(dico.LitBooleen("COMPTE_REPOS_MINI_COMME_REPOS_REDUIT", false));

    // Without a handler the default is stored.
    DemandeParametre(TVariant(3), "TolGrav1", dico, TOnNeedParametrage());
    EXPECT_EQ(dico.LitEntier("TolGrav1", 0), 3);
}

TEST(StockeDefautsParametres, StoresTheKeysOfTheModuleWithoutAsking) {
    for (const TModuleMoteur module : {mmCUT, mmCUTCH, mmEU}) {
        TZemDictionnaireDonnee dico;
        StockeDefautsParametres(module, dico);
        int count = 0;
        for (const TCleParametre& cle : TableParametres()) {
            // `DemandePar` has a bit for each module, and a key may have several bits set.
            if ((cle.DemandePar & module) == 0) continue;
            ++count;
            TVariant stored;
            dico.GetValue(cle.Cle, stored);
            EXPECT_EQ(stored, DefautParametre(cle.Cle, module)) << cle.Cle;
        }
        // Equal counts rule out keys stored beyond those of the module.
        EXPECT_EQ(dico.Count(), count) << module;
    }
}

}  // namespace
}  // namespace karvelon::test_uZemParametresInfraction
