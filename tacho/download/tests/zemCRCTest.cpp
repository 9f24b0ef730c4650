/*
 * Checks that UpdateCRC32 computes the common CRC-32 when the caller starts from 0xFFFFFFFF and
 * inverts the result, and that it folds data in without inverting anything itself.
 */
#include "tacho/download/zemCRC.h"

#include <gtest/gtest.h>

#include <string>

namespace karvelon::test_zemCRC {
namespace {

TEST(TCRCCalculator, StandardCheckValueWithCallerInversion) {
    const TCRCCalculator calculator;
    const std::string digits = "123456789";
    std::uint32_t crc = 0xFFFFFFFF;
    calculator.UpdateCRC32(digits.data(), digits.size(), crc);
    EXPECT_EQ(~crc, 0xCBF43926u);
}

TEST(TCRCCalculator, ZeroCountLeavesTheValueAndUpdatesChain) {
    const TCRCCalculator calculator;
    std::uint32_t crc = 0x12345678;
    // With a count of zero the pointer must not be read, so nullptr is allowed here.
    calculator.UpdateCRC32(nullptr, 0, crc);
    EXPECT_EQ(crc, 0x12345678u);

    // No inversion inside: folding in two pieces equals folding at once.
    const std::string text = "The quick brown fox jumps over the lazy dog";
    std::uint32_t whole = 0;
    calculator.UpdateCRC32(text.data(), text.size(), whole);
    std::uint32_t pieces = 0;
    // The second call continues from the value left by the first.
    calculator.UpdateCRC32(text.data(), 10, pieces);
    calculator.UpdateCRC32(text.data() + 10, text.size() - 10, pieces);
    EXPECT_EQ(pieces, whole);

    std::uint32_t standard = 0xFFFFFFFF;
    calculator.UpdateCRC32(text.data(), text.size(), standard);
    EXPECT_EQ(~standard, 0x414FA339u);
}

}  // namespace
}  // namespace karvelon::test_zemCRC
