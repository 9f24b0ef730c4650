/*
 * Checks the Base64 encoder and decoder against each other and against known texts, then the
 * decoder's tolerance for blanks and its refusal of malformed input.
 */
#include "tacho/sources/zemBase64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tacho/model/zemExceptions.h"

namespace karvelon::test_zemBase64 {
namespace {

struct Base64Case {
    std::string plain;
    std::string encoded;
};

// The short texts cover the three padding cases. The bytes FB FF BF split into 62, 63, 62, 63, the
// two values written + and /.
TEST(Base64, KnownTextsBothWays) {
    const Base64Case cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
        {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFB\xFF\xBF", 3), "+/+/"},
    };
    for (const Base64Case& c : cases) {
        EXPECT_EQ(EncodeBase64(c.plain), c.encoded) << c.plain;
        const std::vector<std::uint8_t> decoded = DecodeBase64(c.encoded);
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.plain) << c.encoded;
    }
}

// The result is two padded pieces side by side, which DecodeBase64 refuses as one text.
TEST(Base64, AppendKeepsWhatTheTextHeld) {
    std::string text = "Zg==";
    const std::vector<std::uint8_t> bytes{'f'};
    AppendBase64(bytes, text);
    EXPECT_EQ(text, "Zg==Zg==");
}

// Multiplying by 7, an odd number, reaches all 256 values. The 769 bytes leave one over after
// groups of three, so padding is exercised too.
TEST(Base64, EveryByteValueSurvivesARoundTrip) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256 * 3 + 1; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
    const std::string text = EncodeBase64(bytes);
    EXPECT_EQ(text.find_first_of("\r\n "), std::string::npos);
    EXPECT_EQ(DecodeBase64(text), bytes);
}

TEST(Base64, LineBreaksAndBlanksAreSkipped) {
    const std::vector<std::uint8_t> decoded = DecodeBase64("Zm9v\r\nYmFy ");
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), "foobar");
}

TEST(Base64, MalformedTextsRaise) {
    for (const char* text : {"Zm9", "Z", "Zm9v!", "Zg=a", "=Zg=", "Zg===", "Zm9vZ===", "Zg==Zg=="})
        EXPECT_THROW(DecodeBase64(text), EConvertError) << text;
}

}  // namespace
}  // namespace karvelon::test_zemBase64
