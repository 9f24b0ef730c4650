/*
 * Checks the byte buffer of the acquisition sources: its capacity limit, its one-byte checksum and
 * its copies. Most cases start from Filled, which builds a buffer byte by byte, and compare the
 * result with values worked out by hand.
 */
#include "acquisition/sources/uBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace karvelon::acquisition::test_uBuffer {
namespace {

// The result of AddByte is ignored, so bytes beyond capacity minus one are left out without
// notice.
TBuffer Filled(std::size_t capacity, const std::vector<std::uint8_t>& bytes) {
    TBuffer buffer(capacity);
    for (const auto b : bytes) buffer.AddByte(b);
    return buffer;
}

TEST(Buffer, ChecksumIsTheLowByteOfTheSum) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::size_t end, start;
        std::uint8_t sum;
    };
    // The end comes before the start and is exclusive. 0x80 + 0x90 + 0x10 = 0x120 gives 0x20; from
    // index 1 the sum is 0xA0; the first two bytes give 0x110, hence 0x10.
    const std::vector<Case> cases = {
        {{0x80, 0x90, 0x10}, 3, 0, 0x20},
        {{0x80, 0x90, 0x10}, 3, 1, 0xA0},
        {{0x80, 0x90, 0x10}, 2, 0, 0x10},
        {{0x80, 0x90, 0x10}, 1, 1, 0x00},   // empty range
        {{0x80, 0x90, 0x10}, 99, 0, 0x20},  // cut to the data
        {{}, 0, 0, 0x00},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Filled(16, c.bytes).Checksum(c.end, c.start), c.sum);
    }
}

TEST(Buffer, HoldsCapacityMinusOneBytesFollowedByAZero) {
    TBuffer buffer(4);
    EXPECT_TRUE(buffer.AddByte(1));
    EXPECT_TRUE(buffer.AddByte(2));
    EXPECT_TRUE(buffer.AddByte(3));
    // The fourth slot is kept for the closing zero, so a refused byte leaves the length at 3.
    EXPECT_FALSE(buffer.AddByte(4));
    EXPECT_EQ(buffer.Length(), 3u);
    EXPECT_EQ(buffer.Data()[3], 0);
    EXPECT_EQ(buffer.CopyTo(), (std::vector<std::uint8_t>{1, 2, 3}));
    buffer.Clear();
    EXPECT_EQ(buffer.Length(), 0u);
    EXPECT_EQ(buffer.Data()[0], 0);
}

TEST(Buffer, ChecksumAppendedAndVerified) {
    TBuffer frame = Filled(8, {0x02, 0x80, 0x90, 0x10});
    // Summing from index 1 skips the leading 0x02 and appends 0x20.
    ASSERT_TRUE(frame.AddChecksum(1));
    EXPECT_EQ(frame.Bytes().back(), 0x20);
    // With 0x02 included the sum is 0x122, so 0x22 is expected against the stored 0x20.
    EXPECT_FALSE(frame.IsChecksumOK());  // the check covers every byte before the last
    TBuffer whole = Filled(8, {0x80, 0x90, 0x10});
    whole.AddChecksum();
    EXPECT_TRUE(whole.IsChecksumOK());
    EXPECT_FALSE(TBuffer(8).IsChecksumOK());
    // Three bytes already fill a capacity of 4, leaving no room for the checksum.
    TBuffer full = Filled(4, {1, 2, 3});
    EXPECT_FALSE(full.AddChecksum());
}

TEST(Buffer, CopiesFromAPosition) {
    const TBuffer buffer = Filled(8, {1, 2, 3, 4});
    EXPECT_EQ(buffer.CopyTo(2), (std::vector<std::uint8_t>{3, 4}));
    EXPECT_TRUE(buffer.CopyTo(9).empty());
    std::array<std::uint8_t, 3> block{};
    // The copy stops at the size of the block, 3 of the 4 bytes.
    EXPECT_EQ(buffer.CopyTo(block, 0), 3u);
    EXPECT_EQ(block, (std::array<std::uint8_t, 3>{1, 2, 3}));
}

}  // namespace
}  // namespace karvelon::acquisition::test_uBuffer
