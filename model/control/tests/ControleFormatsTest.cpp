// Characters of UTF-8 texts and comparison without regard to case.
#include <gtest/gtest.h>

#include <cmath>

#include "model/control/uControleFormats.h"

namespace karvelon {
namespace {

// The table-driven tests here fix how the text helpers treat UTF-8: letters compare and lower by
// whole characters across Latin, Greek and Cyrillic, positions count characters and not bytes, and
// malformed bytes pass through unchanged. The last test covers the whole part of a floating value.
// The helpers are called directly, without a control or a shell.
TEST(ControleFormats, TextsEqualWithoutRegardToCase) {
    struct Case {
        const char* A;
        const char* B;
        bool Same;
    };
    const Case cases[] = {
        {"Martin", "MARTIN", true},  {"élise", "ÉLISE", true},   {"Ÿves", "ÿves", true},
        {"Œuvre", "œuvre", true},    {"Łukasz", "łukasz", true}, {"Иван", "иван", true},
        {"Ёлка", "ёлка", true},      {"Σοφία", "σοφία", true},   {"Иван", "Петр", false},
        {"Martin", "Martine", false}, {"", "", true},            {"a\xFF", "A\xFF", true},
        {"a\xFF", "a\xFE", false},   {"\xC3", "\xC3", true},     {"ß", "SS", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SameTextNoCase(c.A, c.B), c.Same) << c.A << " / " << c.B;
}

TEST(ControleFormats, TextsLoweredAsTheyAreCompared) {
    struct Case {
        const char* Text;
        const char* Lower;
    };
    const Case cases[] = {
        {"ÉLODIE Martin", "élodie martin"}, {"ŸVES ŒUVRE", "ÿves œuvre"}, {"ИВАН Ёлка", "иван ёлка"},
        {"ΣΟΦΙΑ", "σοφια"},                  {"A&B 12", "a&b 12"},       {"A\xFF\xC3", "a\xFF\xC3"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LowerTextNoCase(c.Text), c.Lower) << c.Text;
        // Lowering and comparing must agree on each letter: a text lowered by one and refused by
        // the other would fail here.
        EXPECT_TRUE(SameTextNoCase(LowerTextNoCase(c.Text), c.Text)) << c.Text;
    }
}

TEST(ControleFormats, CharactersCountedAndCopiedWhole) {
    EXPECT_EQ(Utf8Length("R75ÉM"), 5U);
    EXPECT_EQ(Utf8Length("\xE2\x82"), 2U);  // a cut sequence: two malformed bytes
    struct Case {
        const char* Text;
        std::int64_t Position;
        std::int64_t Count;
        const char* Copy;
    };
    // Positions start at 1 and the count runs from the asked position even when that lies before
    // the text: position 0 with count 2 covers places 0 and 1, so only "a" remains.
    const Case cases[] = {
        {"R75ÉM2009", 4, 2, "ÉM"}, {"R75ÉM2009", 1, 1, "R"}, {"abc", 2, 10, "bc"}, {"abc", 4, 1, ""},
        {"abc", 0, 2, "a"},        {"abc", -3, 2, ""},      {"abc", 2, 0, ""},    {"abc", 2, -1, ""},
        {"", 1, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8Copy(c.Text, c.Position, c.Count), c.Copy) << c.Text << " " << c.Position << " " << c.Count;
}

TEST(ControleFormats, WholePartKeptToThirtyTwoBits) {
    EXPECT_EQ(TruncToInt32(2.9), 2);
    EXPECT_EQ(TruncToInt32(-2.9), -2);
    EXPECT_EQ(TruncToInt32(1e300), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in a 32-bit int, so its negation
    // would not be an int constant.
    EXPECT_EQ(TruncToInt32(-1e300), -2147483647 - 1);
    EXPECT_EQ(TruncToInt32(std::nan("")), 0);
}

}  // namespace
}  // namespace karvelon
