/*
 * Pins down how bytes of single-byte code pages become UTF-8, and how UTF-8 text is trimmed, cut
 * and padded. Lengths in the last tests count characters, not bytes.
 */
#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace karvelon::platform {
namespace {

TEST(CodePageToUtf8, ConvertsTheUpperHalfOfEachCodePage) {
    struct Case {
        std::uint8_t codePage;
        const char* bytes;
        const char* expected;
    };
    // Numbers without a table of their own, here 0, 12 and 200, are expected to read as 8859-1, so
    // 0xE9 gives é.
    const Case cases[] = {
        {1, "M\xFCller \xFF", "Müller ÿ"},
        {2, "\xA3\xF3\x64\xBC", "Łódź"},
        {5, "\xBF\xE0\xD8\xD2\xD5\xE2", "Привет"},
        {7, "\xC1\xE8\xDE\xED\xE1", "Αθήνα"},
        {9, "\xF0\xFE", "ğş"},
        {15, "\xA4", "€"},
        {16, "\xAA\xBA", "Șș"},
        {85, "\xF0\xD2\xC9\xD7\xC5\xD4", "Привет"},  // KOI8-R
        {85, "\x80\x9A\xBF", "─\u00A0©"},
        {12, "\xE9", "é"},  // there is no 8859-12: read as 8859-1
        {0, "\xE9", "é"},
        {200, "\xE9", "é"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodePageToUtf8(c.bytes, c.codePage), c.expected)
            << "code page " << int{c.codePage};
}

TEST(CodePageToUtf8, KeepsAsciiAndControlsAndMarksUndefinedBytes) {
    const std::string ascii("AB-12\x01\x7F", 7);
    EXPECT_EQ(CodePageToUtf8(ascii, 2), ascii);
    EXPECT_EQ(CodePageToUtf8(ascii, 85), ascii);
    // The explicit lengths keep the leading NUL, at which a plain literal would end. 0x85 is a
    // control that takes two bytes in UTF-8.
    EXPECT_EQ(CodePageToUtf8(std::string("\0\x85", 2), 2), std::string("\0\xC2\x85", 3));
    EXPECT_EQ(CodePageToUtf8("\xA5", 3), "\uFFFD");  // undefined in 8859-3
    EXPECT_EQ(Latin1ToUtf8("caf\xE9"), "café");
}

TEST(Cp1252ToUtf8, ConvertsTheWholeCodePage) {
    EXPECT_EQ(Cp1252ToUtf8("abc"), "abc");
    EXPECT_EQ(Cp1252ToUtf8("\xE9\xB2\xFF"), "é²ÿ");
    // These bytes lie between 0x80 and 0x9F, where this code page has printable characters and
    // 8859-1 has controls.
    EXPECT_EQ(Cp1252ToUtf8("\x80\x9C\x92"), "€œ’");
    // 0x81 is undefined here and becomes U+FFFD, written as its three bytes.
    EXPECT_EQ(Cp1252ToUtf8("\x81"), "\xEF\xBF\xBD");
}

TEST(TrimControls, RemovesBlanksAndControlsAtBothEnds) {
    EXPECT_EQ(TrimControls(std::string("\x01 ab c\t\0", 8)), "ab c");
    EXPECT_EQ(TrimControls(" \n "), "");
    // The text starts and ends with bytes above 0x7F. Where char is signed they are negative, and
    // a simple "below blank" test would trim them.
    EXPECT_EQ(TrimControls("\xC3\xA9t\xC3\xA9"), "été");
}

TEST(Utf8Left, CutsAtWholeCharacters) {
    // Each of these two letters takes two bytes; a cut at two bytes would leave only the first.
    EXPECT_EQ(Utf8Left("Łódź", 2), "Łó");
    EXPECT_EQ(Utf8Left("Łódź", 4), "Łódź");
    EXPECT_EQ(Utf8Left("Łódź", 10), "Łódź");
    EXPECT_EQ(Utf8Left("ABCDEF", 0), "");
    EXPECT_EQ(Utf8Left("ABCDEF", 3), "ABC");
}

TEST(Utf8Fit, CutsOrPadsToWholeCharacters) {
    EXPECT_EQ(Utf8Fit("Łódź", 2, ' '), "Łó");
    // Two characters in four bytes still need two fill characters to reach a width of four.
    EXPECT_EQ(Utf8Fit("Łó", 4, '_'), "Łó__");
    EXPECT_EQ(Utf8Fit("", 2, ' '), "  ");
    EXPECT_EQ(Utf8Fit("ABC", 0, ' '), "");
}

}  // namespace
}  // namespace karvelon::platform
