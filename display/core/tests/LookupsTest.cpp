// Look-ups in list handles, over the toy model's categories and people.
#include <gtest/gtest.h>

#include "display/core/zemModelLookups.h"
#include "model/framework/testing/ToyModel.h"
#include "model/reference/BusinessClassesPyx.h"

namespace karvelon::toy {
namespace {

// Four categories, of which 0 and 2 differ only in case, so that finding the first match and
// selecting the last give different rows.
class LookupsTest : public ::testing::Test {
protected:
    LookupsTest() : space(ToyModel()) {
        space.Activate();
        for (const char* intitule : {"Poids lourd", "Léger", "POIDS LOURD", "Bus"})
            space.Create<TCategorie>().SetIntitule(intitule);
        list.SetClass(space, TCategorie::StaticClassInfo());
        // SelectListItemByText is given no member name, so the text it compares has to come from
        // this expression; FindListElementByMember is told its member by the caller.
        list.SetExpression("intitule");
    }

    TModelSpace space;
    TModelListHandle list;
};

TEST_F(LookupsTest, FindsTheFirstElementByMemberInUpperCase) {
    EXPECT_EQ(FindListElementByMember(list, "Intitule", "poids lourd"), list.At(0));
    EXPECT_EQ(FindListElementByMember(list, "Intitule", "bus"), list.At(3));
    // Only a to z change case: "é" does not match "É".
    EXPECT_EQ(FindListElementByMember(list, "Intitule", "LéGER"), list.At(1));
    EXPECT_EQ(FindListElementByMember(list, "Intitule", "LÉGER"), nullptr);
    // A member the class lacks gives nullptr rather than an exception.
    EXPECT_EQ(FindListElementByMember(list, "Inconnu", "Bus"), nullptr);
}

TEST_F(LookupsTest, SelectsTheLastElementWithTheText) {
    struct Case {
        const char* Text;
        int Index;
    };
    // Of the two matches at 0 and 2 the last is selected. A text that matches nothing, or an empty
    // one, leaves no current element (-1) instead of keeping the old one.
    for (const Case& c : {Case{"poids lourd", 2}, Case{"Bus", 3}, Case{"Car", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.Text);
        // No case expects index 1, so every result shows that the call really moved the selection.
        list.SetCurrentIndex(1);
        SelectListItemByText(list, c.Text);
        EXPECT_EQ(list.CurrentIndex(), c.Index);
    }
}

// The countries include the row "NAV" and a second "f" that repeats the first code, name and
// nationality with small differences, so order and case both matter.
class CountryLookupsTest : public ::testing::Test {
protected:
    CountryLookupsTest() : space(ModelPyx()) {
        space.Activate();
        struct Row {
            const char* Code;
            const char* Intitule;
            const char* Nationalite;
        };
        for (const Row& row : {Row{"F", "France", "Française"}, Row{"NAV", "Non disponible", ""},
                               Row{"D", "Allemagne", "Allemande"}, Row{"f", "France bis", "française"}}) {
            TPays& pays = space.Create<TPays>();
            pays.SetCodeAlpha(row.Code);
            pays.SetIntitule(row.Intitule);
            pays.SetNationalite(row.Nationalite);
        }
        countries.SetClass(space, TPays::StaticClassInfo());
    }

    TModelSpace space;
    TModelListHandle countries;
};

TEST_F(CountryLookupsTest, FindsByNameAndNationality) {
    EXPECT_EQ(FindPaysByIntitule(countries, "FRANCE"), countries.At(0));
    EXPECT_EQ(FindPaysByNationalite(countries, "ALLEMANDE"), countries.At(2));
    EXPECT_EQ(FindPaysByNationalite(countries, "française"), countries.At(0));  // the first of two
    EXPECT_EQ(FindPaysByIntitule(countries, "Espagne"), nullptr);
}

TEST_F(CountryLookupsTest, SelectsByCode) {
    struct Case {
        const char* Code;
        int Index;
    };
    // An empty code selects the "NAV" row at 1. Case is ignored, as "d" finds "D", and "F" takes
    // row 0 although the "f" of row 3 matches too.
    for (const Case& c : {Case{"", 1}, Case{"d", 2}, Case{"F", 0}, Case{"XX", 3}}) {
        SCOPED_TRACE(c.Code);
        // Starting on 3 lets the unknown code "XX" show that nothing moved, unlike
        // SelectListItemByText, which clears the selection.
        countries.SetCurrentIndex(3);
        SelectPaysByCode(countries, c.Code);
        EXPECT_EQ(countries.CurrentIndex(), c.Index);  // unknown: unchanged
    }
}

}  // namespace
}  // namespace karvelon::toy
