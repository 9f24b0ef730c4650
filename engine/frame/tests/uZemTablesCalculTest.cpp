// Activity rows: the rest place read back from its text column.
#include "engine/frame/uZemTablesCalcul.h"

#include <gtest/gtest.h>

namespace karvelon::test_uZemTablesCalcul {
namespace {

TEST(LigneActivite, RestPlaceFromItsTextColumn) {
    struct Case {
        const char* si4;
        int lieu;
    };
    for (const Case c : {Case{"", 0}, Case{"0", 0}, Case{"7", 7}, Case{"12", 12}, Case{"-3", -3},
                         Case{"4x", 4}, Case{"x4", 0}, Case{"-", 0},
                         Case{"99999999999", 0}}) {  // out of range: none
        TLigneActivite l;
        l.SI4 = c.si4;
        EXPECT_EQ(l.Lieu(), c.lieu) << c.si4;
    }
    TDonneesActivite a;
    a.LieuRepos = 345;
    EXPECT_EQ(LigneActivite(a).Lieu(), 34);  // the column holds two characters
}

}  // namespace
}  // namespace karvelon::test_uZemTablesCalcul
