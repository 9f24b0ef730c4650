/*
 * Checks that the lookups of infringement types and countries compare the whole key, return the
 * first match in the order of the space, and give null when nothing matches.
 */
#include "model/reference/uRechercheReference.h"

#include <gtest/gtest.h>

namespace karvelon {
namespace {

class RechercheReferenceTest : public ::testing::Test {
protected:
    RechercheReferenceTest() : space(ModelPyx()) { space.Activate(); }

    TInfractionType& Type(const std::string& natinf) {
        TInfractionType& type = space.Create<TInfractionType>();
        type.SetNATINF(natinf);
        return type;
    }
    TPays& Pays(std::int32_t code) {
        TPays& pays = space.Create<TPays>();
        pays.SetCodeNum(code);
        return pays;
    }

    TModelSpace space;
};

TEST_F(RechercheReferenceTest, InfractionTypeByExactNatinfFirstInOrder) {
    TInfractionType& premier = Type("20304");
    Type("20304");
    TInfractionType& quote = Type("1' or '1'='1");
    // Begins with the code searched above, so a prefix comparison would be noticed, as would the
    // search for 2030.
    Type("203040");
    EXPECT_EQ(FindInfractionTypeByNatinf(space, "20304"), &premier);
    // A quote is a character like any other: no query is built from it.
    EXPECT_EQ(FindInfractionTypeByNatinf(space, "1' or '1'='1"), &quote);
    EXPECT_EQ(FindInfractionTypeByNatinf(space, "2030"), nullptr);
    EXPECT_EQ(FindInfractionTypeByNatinf(space, ""), nullptr);
}

TEST_F(RechercheReferenceTest, PaysByCodeNumFirstInOrder) {
    Pays(17);
    TPays& france = Pays(17);
    Pays(0);
    // Removes the first of the two countries numbered 17, so the search must follow the present
    // content and return the second.
    space.Delete(*space.AllInstances<TPays>().front());
    EXPECT_EQ(FindPaysByCodeNum(space, 17), &france);
    EXPECT_EQ(FindPaysByCodeNum(space, 255), nullptr);
}

}  // namespace
}  // namespace karvelon
