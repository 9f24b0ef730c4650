/*
 * Checks the conversion of one-byte nation numbers to their letter codes, both with a chosen width
 * and fill character and in the fixed three-character form. Numbers without an entry must give
 * "UNK".
 */
#include "tacho/model/zemNations.h"

#include <gtest/gtest.h>

namespace karvelon::test_zemNations {
namespace {

TEST(NationToAlpha, PadsWithTheFillCharacter) {
    struct Case {
        std::uint8_t nation;
        int width;
        char fill;
        const char* expected;
    };
    // The width is a minimum and 3 is the special one: "F" becomes "F___" at 3 but "F____" at 5,
    // and zero or a negative width adds nothing.
    const Case cases[] = {
        {0x11, 3, '_', "F___"},  // width 3 pads to four
        {0x11, 0, '_', "F"},
        {0x11, 5, '_', "F____"},
        {0x11, -1, '_', "F"},
        {0x15, 3, '_', "UK__"},
        {0x08, 3, '_', "BIH_"},
        {0x00, 2, '_', "__"},
        {0x00, 0, '_', ""},
        {0xFE, 2, '_', "EUR"},  // never cut
        {0x06, 4, ' ', "B   "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NationToAlpha(c.nation, c.width, c.fill), c.expected)
            << "nation " << int{c.nation} << " width " << c.width;
}

TEST(NationToAlpha, TableBoundsAndReservedNumbers) {
    struct Case {
        std::uint8_t nation;
        const char* expected;
    };
    // The values sit on the edges: 0x33 has a code and 0x34 does not, and 0xFC is unknown right
    // before the codes from 0xFD to 0xFF.
    const Case cases[] = {
        {0x01, "A"},   {0x0D, "D"},   {0x14, "FR"},  {0x1A, "I"},   {0x2B, "RUS"},
        {0x33, "YU"},  {0x34, "UNK"}, {0x40, "UNK"}, {0xFC, "UNK"}, {0xFD, "EC"},
        {0xFE, "EUR"}, {0xFF, "WLD"},
    };
    for (const Case& c : cases) EXPECT_EQ(NationToAlpha(c.nation), c.expected) << int{c.nation};
}

// Unlike NationToAlpha with width 3, which pads to four, this form stops at three.
TEST(NationCode3, AlwaysThreeCharacters) {
    EXPECT_EQ(NationCode3(0x11), "F__");
    EXPECT_EQ(NationCode3(0x15), "UK_");
    EXPECT_EQ(NationCode3(0x08), "BIH");
    EXPECT_EQ(NationCode3(0x00), "___");
    EXPECT_EQ(NationCode3(0x50), "UNK");
}

}  // namespace
}  // namespace karvelon::test_zemNations
