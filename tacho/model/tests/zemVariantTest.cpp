/*
 * Checks TVariant: the kind it takes from its constructor, the conversions between kinds, and the
 * error raised for text that cannot be read. An empty variant converts to 0 or empty text, whereas
 * empty text read as a number raises.
 */
#include "tacho/model/zemVariant.h"

#include <gtest/gtest.h>

#include "tacho/model/zemExceptions.h"

namespace karvelon::test_zemVariant {
namespace {

TEST(TVariant, KeepsItsKind) {
    EXPECT_EQ(TVariant().Kind(), TVariantKind::Empty);
    EXPECT_EQ(TVariant(true).Kind(), TVariantKind::Boolean);
    EXPECT_EQ(TVariant(3).Kind(), TVariantKind::Integer);
    EXPECT_EQ(TVariant(2.5).Kind(), TVariantKind::Float);
    // Worth checking because a char pointer converts to bool more readily than to a string class
    // in C++.
    EXPECT_EQ(TVariant("x").Kind(), TVariantKind::Text);
    EXPECT_EQ(TVariant::FromDate(1.5).Kind(), TVariantKind::Date);
    // The kind takes part in equality, so a float and a date holding the same number differ.
    EXPECT_NE(TVariant(1.5), TVariant::FromDate(1.5));
}

TEST(TVariant, ConvertsByOneRule) {
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(TVariant(2.5).AsInteger(), 2);
    EXPECT_EQ(TVariant(3.5).AsInteger(), 4);
    EXPECT_EQ(TVariant("270").AsInteger(), 270);
    EXPECT_DOUBLE_EQ(TVariant("4,5").AsFloat(), 4.5);
    EXPECT_TRUE(TVariant("TRUE").AsBoolean());
    EXPECT_FALSE(TVariant("false").AsBoolean());
    EXPECT_TRUE(TVariant(7).AsBoolean());
    // True becomes -1 as an integer, not 1; in the other direction 7 reads as true.
    EXPECT_EQ(TVariant(true).AsInteger(), -1);
    EXPECT_EQ(TVariant(12).AsString(), "12");
    EXPECT_EQ(TVariant(false).AsString(), "False");
    EXPECT_EQ(TVariant().AsInteger(), 0);
    EXPECT_EQ(TVariant().AsString(), "");
    EXPECT_DOUBLE_EQ(TVariant("31/12/2006").AsDate(), EncodeDate(2006, 12, 31));
    EXPECT_DOUBLE_EQ(TVariant("31/12/2006 10:30").AsDate(), EncodeDateTime(2006, 12, 31, 10, 30));
    EXPECT_EQ(TVariant::FromDate(EncodeDateTime(2006, 12, 31, 10, 30)).AsString(),
              "31/12/2006 10:30:00");
}

TEST(TVariant, UnreadableTextRaises) {
    // The whole text has to be readable: "12x" raises rather than giving 12, and a day that does
    // not exist is refused.
    EXPECT_THROW(TVariant("abc").AsInteger(), EConvertError);
    EXPECT_THROW(TVariant("12x").AsFloat(), EConvertError);
    EXPECT_THROW(TVariant("31/02/2006").AsDate(), EConvertError);
    EXPECT_THROW(TVariant("").AsFloat(), EConvertError);
}

}  // namespace
}  // namespace karvelon::test_zemVariant
