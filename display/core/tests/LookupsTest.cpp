// Look-ups in list handles, over the toy model's categories and people.
#include <gtest/gtest.h>

#include "display/core/zemModelLookups.h"
#include "model/framework/testing/ToyModel.h"

namespace karvelon::toy {
namespace {

class LookupsTest : public ::testing::Test {
protected:
    LookupsTest() : space(ToyModel()) {
        space.Activate();
        for (const char* intitule : {"Poids lourd", "Léger", "POIDS LOURD", "Bus"})
            space.Create<TCategorie>().SetIntitule(intitule);
        list.SetClass(space, TCategorie::StaticClassInfo());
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
    EXPECT_EQ(FindListElementByMember(list, "Inconnu", "Bus"), nullptr);
}

TEST_F(LookupsTest, SelectsTheLastElementWithTheText) {
    struct Case {
        const char* Text;
        int Index;
    };
    for (const Case& c : {Case{"poids lourd", 2}, Case{"Bus", 3}, Case{"Car", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.Text);
        list.SetCurrentIndex(1);
        SelectListItemByText(list, c.Text);
        EXPECT_EQ(list.CurrentIndex(), c.Index);
    }
}

}  // namespace
}  // namespace karvelon::toy
