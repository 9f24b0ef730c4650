/*
 * Exercises a dictionary that maps text keys to variant answers. SetValue adds or replaces an
 * entry, GetValue fills the caller's variable only when the key exists, and the Lit methods
 * convert the stored value at reading time, falling back on a default for an absent key.
 */
#include "engine/frame/uzemDictionnaireDonnee.h"

#include <gtest/gtest.h>

#include "tacho/model/zemExceptions.h"

namespace karvelon::test_uzemDictionnaireDonnee {
namespace {

TEST(TZemDictionnaireDonnee, GetValueOfAbsentKeyLeavesTheCallersDefault) {
    TZemDictionnaireDonnee dico;
    dico.SetValue("COND_9", 0.375);
    TVariant value(42);
    dico.GetValue("cond_9", value);  // keys are case-sensitive
    EXPECT_EQ(value, TVariant(42));
    dico.GetValue("COND_9", value);
    EXPECT_EQ(value, TVariant(0.375));
}

TEST(TZemDictionnaireDonnee, SetValueTwiceKeepsOneEntryWithTheSecondValue) {
    TZemDictionnaireDonnee dico;
    // The return value tells a new key (1) from a replaced one (0); a replaced key keeps its
    // index.
    EXPECT_EQ(dico.SetValue("REGLEMENTATION", "UE"), 1);
    EXPECT_EQ(dico.SetValue("TYPEACTIVITE", "00"), 1);
    EXPECT_EQ(dico.SetValue("REGLEMENTATION", "OTR1"), 0);
    EXPECT_EQ(dico.Count(), 2);
    EXPECT_EQ(dico.IndexOf("REGLEMENTATION"), 0);
    EXPECT_EQ(dico.IndexOf("TYPEACTIVITE"), 1);
    EXPECT_EQ(dico.IndexOf("ABSENT"), -1);
    EXPECT_EQ(dico.LitTexte("REGLEMENTATION", ""), "OTR1");
    dico.Clear();
    EXPECT_EQ(dico.Count(), 0);
    EXPECT_THROW(dico.Items(0), EListError);
}

TEST(TZemDictionnaireDonnee, TypedReadsConvertTheStoredAnswerByTheVariantRule) {
    TZemDictionnaireDonnee dico;
    dico.SetValue("RMAX24", 1);        // an integer read as a span of one day
    dico.SetValue("COND_9", "0,375");  // a text answer
    dico.SetValue("DispoDansS", "False");
    dico.SetValue("NB_J_SUITE_MAX", 6.5);  // halves round to even
    // Storing text that is not a number is accepted; the conversion error comes only when LitReel
    // reads it.
    dico.SetValue("MAUVAIS", "neuf heures");
    EXPECT_DOUBLE_EQ(dico.LitReel("RMAX24", 0), 1.0);
    EXPECT_DOUBLE_EQ(dico.LitReel("COND_9", 0), 0.375);
    // The text "False" is converted to a boolean, so it overrides the default of true.
    EXPECT_FALSE(dico.LitBooleen("DispoDansS", true));
    EXPECT_EQ(dico.LitEntier("NB_J_SUITE_MAX", 0), 6);
    EXPECT_EQ(dico.LitEntier("ABSENT", 7), 7);
    EXPECT_THROW(dico.LitReel("MAUVAIS", 0), EConvertError);
}

}  // namespace
}  // namespace karvelon::test_uzemDictionnaireDonnee
