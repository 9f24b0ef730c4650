/*
 * Pins down how TBufferMemoire and the free stream readers decode big-endian numbers, dates and
 * text, and above all how they behave on short or damaged input. Buffer reads past the end yield
 * zeros, while the stream readers fill with zeros too but also return false. Dates are compared
 * through ExpectInstant, which splits them into calendar fields. Many cases check the position as
 * well, because consecutive reads depend on each field consuming its full width.
 */
#include "tacho/download/zemBufferMemoire.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <vector>

#include "tacho/model/zemExceptions.h"

namespace karvelon::test_zemBufferMemoire {
namespace {

TBufferMemoire Buffer(std::vector<std::uint8_t> bytes) { return TBufferMemoire(std::move(bytes)); }

// Building the string from a range keeps zero bytes, which a C string would cut off.
std::istringstream Stream(const std::vector<std::uint8_t>& bytes) {
    return std::istringstream(std::string(bytes.begin(), bytes.end()));
}

// Splits the value from the high byte down, so 0x4B3D3B0F becomes 4B 3D 3B 0F, the order in which
// the buffer reads it.
TBufferMemoire TimeRealBuffer(std::uint32_t value) {
    return Buffer({static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                   static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)});
}

// Compares an instant field by field, to the millisecond.
void ExpectInstant(TDateTime actual, int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    // The instant is a floating-point day count, so the fields are compared rather than the raw
    // value. Putting them in one array shows all seven in a single failure message, and the
    // expected milliseconds are 0.
    int ay = 0, amo = 0, ad = 0, ah = 0, ami = 0, as = 0, ams = 0;
    DecodeDate(actual, ay, amo, ad);
    DecodeTime(actual, ah, ami, as, ams);
    EXPECT_EQ((std::array{ay, amo, ad, ah, ami, as, ams}), (std::array{y, mo, d, h, mi, s, 0}))
        << "instant " << actual;
}

TEST(TBufferMemoire, ReadsBigEndianUnsignedValues) {
    auto buffer = Buffer({0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA});
    EXPECT_EQ(buffer.ReadByte(), 0xF1u);
    EXPECT_EQ(buffer.ReadWord(), 0xF2F3u);
    EXPECT_EQ(buffer.ReadUInt24(), 0xF4F5F6u);
    EXPECT_EQ(buffer.ReadLong(), 0xF7F8F9FAu);
    EXPECT_EQ(buffer.Position(), 10u);
}

TEST(TBufferMemoire, ReadingPastTheEndZeroFillsAndNeverRaises) {
    auto buffer = Buffer({0xAB, 0xCD});
    // The bytes present fill the high end: AB CD and two missing bytes give 0xABCD0000. The
    // position stops at the size, 2, not at 4.
    EXPECT_EQ(buffer.ReadLong(), 0xABCD0000u);
    EXPECT_EQ(buffer.Position(), 2u);
    EXPECT_EQ(buffer.ReadWord(), 0u);
    EXPECT_EQ(buffer.ReadUInt24(), 0u);
    EXPECT_EQ(buffer.ReadText(12), "");
    // Four missing bytes read as zeros, which is no valid date, so the fixed fallback instant
    // comes back.
    ExpectInstant(buffer.ReadDatef(), 1971, 1, 1, 12, 12, 12);
    EXPECT_EQ(buffer.Position(), 2u);

    buffer.SetPosition(100);  // beyond the end, like a memory stream allows
    EXPECT_EQ(buffer.ReadByte(), 0u);
    // A read that starts beyond the end neither advances the position nor pulls it back to the
    // size.
    EXPECT_EQ(buffer.Position(), 100u);
}

TEST(TBufferMemoire, WriteGrowsTheBuffer) {
    TBufferMemoire buffer;
    const std::array<std::uint8_t, 3> bytes = {1, 2, 3};
    buffer.Write(bytes.data(), bytes.size());
    // Three bytes are held, so writing at 5 leaves a gap at indexes 3 and 4 that must be filled
    // with zeros.
    buffer.SetPosition(5);
    buffer.Write(bytes.data(), 1);
    EXPECT_EQ(buffer.Data(), (std::vector<std::uint8_t>{1, 2, 3, 0, 0, 1}));
    buffer.SetPosition(0);
    EXPECT_EQ(buffer.ReadUInt24(), 0x010203u);
}

TEST(TBufferMemoire, TimeRealToTheSecond) {
    struct Case {
        std::uint32_t value;
        std::array<int, 6> expected;
    };
    const Case cases[] = {
        {0x00000000, {1970, 1, 1, 0, 0, 0}},
        {59, {1970, 1, 1, 0, 0, 59}},
        {0x4B3D3B0F, {2010, 1, 1, 0, 0, 15}},
        {0x7FFFFFFF, {2038, 1, 19, 3, 14, 7}},
        {0x80000000, {2038, 1, 19, 3, 14, 8}},  // unsigned: no wrap to 1901
        {0xFFFFFFFF, {2106, 2, 7, 6, 28, 15}},
    };
    for (const Case& c : cases) {
        auto buffer = TimeRealBuffer(c.value);
        const auto& e = c.expected;
        ExpectInstant(buffer.ReadTimeReal(), e[0], e[1], e[2], e[3], e[4], e[5]);
        // Both readers consume the same four bytes, so the buffer is rewound in between; the
        // second one drops the time of day.
        buffer.SetPosition(0);
        ExpectInstant(buffer.ReadTimeRealDate(), e[0], e[1], e[2]);
        EXPECT_EQ(buffer.Position(), 4u);
    }
    // The day count starts at 30 December 1899, which puts 1 January 1970 at 25569.
    EXPECT_DOUBLE_EQ(Buffer({0, 0, 0, 0}).ReadTimeReal(), 25569.0);
}

// The expected minute equals (value + 1) / 60 rounded down: 58 gives 0, 59 gives 1, and 86399
// reaches midnight of the next day. For 0xFFFFFFFF that addition would wrap to 0 in 32 bits, hence
// the last row.
TEST(TBufferMemoire, TimeRealMinuteRoundsOnlyTheLastSecondUp) {
    struct Case {
        std::uint32_t value;
        std::array<int, 6> expected;
    };
    const Case cases[] = {
        {0, {1970, 1, 1, 0, 0, 0}},
        {58, {1970, 1, 1, 0, 0, 0}},
        {59, {1970, 1, 1, 0, 1, 0}},
        {60, {1970, 1, 1, 0, 1, 0}},
        {86399, {1970, 1, 2, 0, 0, 0}},
        {0xFFFFFFFE, {2106, 2, 7, 6, 28, 0}},
        {0xFFFFFFFF, {2106, 2, 7, 6, 28, 0}},  // no wrap to 1970
    };
    for (const Case& c : cases) {
        const auto& e = c.expected;
        ExpectInstant(TimeRealBuffer(c.value).ReadTimeRealMinute(), e[0], e[1], e[2], e[3], e[4],
                      e[5]);
    }
}

// The rows mark the accepted years, 1930 to 2020, by the nearest value on either side. A month of
// 13 or a day of 0 or 32 also gives the fallback instead of an error. In the nibble row, 0x1A
// counts as 1 * 10 + 10 = 20, so the year is 1920 and falls below the range.
TEST(TBufferMemoire, DatefReadsPackedBcdWithAFixedFallback) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::array<int, 6> expected;
    };
    const std::array<int, 6> fallback = {1971, 1, 1, 12, 12, 12};
    const Case cases[] = {
        {{0x19, 0x75, 0x04, 0x12}, {1975, 4, 12, 0, 0, 0}},
        {{0x19, 0x30, 0x01, 0x01}, {1930, 1, 1, 0, 0, 0}},
        {{0x20, 0x20, 0x12, 0x31}, {2020, 12, 31, 0, 0, 0}},
        {{0x19, 0x76, 0x02, 0x29}, {1976, 2, 29, 0, 0, 0}},
        {{0x20, 0x21, 0x01, 0x01}, fallback},
        {{0x19, 0x29, 0x12, 0x31}, fallback},
        {{0x00, 0x00, 0x00, 0x00}, fallback},
        {{0x19, 0x75, 0x13, 0x01}, fallback},
        {{0x19, 0x75, 0x04, 0x00}, fallback},
        {{0x19, 0x75, 0x04, 0x32}, fallback},
        {{0x19, 0x1A, 0x01, 0x01}, fallback},  // nibble A counts 10: year 1920
        {{0xFF, 0xFF, 0xFF, 0xFF}, fallback},
    };
    for (const Case& c : cases) {
        auto buffer = Buffer(c.bytes);
        const auto& e = c.expected;
        ExpectInstant(buffer.ReadDatef(), e[0], e[1], e[2], e[3], e[4], e[5]);
        // All four bytes are consumed even when the fallback is returned, so the field after a bad
        // date is still read from its own place.
        EXPECT_EQ(buffer.Position(), 4u);
    }
}

// Unlike a day of 32, these days lie within 1 to 31 and so pass the plain range check, but the
// calendar has no 31 April and no 29 February in 1975. Callers therefore have to expect an
// exception as well as the fallback.
TEST(TBufferMemoire, DatefRaisesForADayTheMonthDoesNotHave) {
    EXPECT_THROW(Buffer({0x19, 0x75, 0x04, 0x31}).ReadDatef(), EConvertError);
    EXPECT_THROW(Buffer({0x19, 0x75, 0x02, 0x29}).ReadDatef(), EConvertError);
}

TEST(TBufferMemoire, BcdValueDoesNotCheckNibbles) {
    EXPECT_EQ(TBufferMemoire::BcdValue(0x75), 75);
    EXPECT_EQ(TBufferMemoire::BcdValue(0x09), 9);
    // Each nibble is taken at face value: 15 * 10 + 15 = 165.
    EXPECT_EQ(TBufferMemoire::BcdValue(0xFF), 165);
}

TEST(TBufferMemoire, ReadTextTrimsAndConvertsLatin1) {
    auto buffer = Buffer({' ', 'M', 0xFC, 'l', 'l', 'e', 'r', 0x01, 'X', ' ', 0x00, 0x00});
    // Blanks and zero bytes go at both ends only, and the Latin-1 byte 0xFC becomes the two UTF-8
    // bytes of ü.
    EXPECT_EQ(buffer.ReadText(12), "Müller\x01X");  // inner control bytes stay
    EXPECT_EQ(buffer.Position(), 12u);
    EXPECT_EQ(Buffer({0x0A, 0x20, 0x00}).ReadText(3), "");
}

// Unlike ReadText, this reader also removes control bytes from the middle, so the leading code
// page byte 0x01 disappears without being skipped separately.
TEST(TBufferMemoire, ReadPrintableTextDropsNonPrintableBytes) {
    // A registration field: code page byte, then 13 characters padded with blanks.
    auto registration =
        Buffer({0x01, 'A', 'B', '-', '1', '2', '3', '-', 'C', 'D', ' ', ' ', ' ', ' '});
    EXPECT_EQ(registration.ReadPrintableText(14), "AB-123-CD");
    EXPECT_EQ(registration.Position(), 14u);

    auto mixed = Buffer({'A', 0x7F, 'B', 0xFF, 'C', 0x05, 'D', 0xE9, 0x80});
    // 0x7F, 0xFF and 0x05 are dropped, whereas 0x80 counts as printable and comes out as its UTF-8
    // form C2 80.
    EXPECT_EQ(mixed.ReadPrintableText(9), "ABCDé\xC2\x80");
}

TEST(TBufferMemoire, ReadBytesCopiesAndRefusesATooSmallArray) {
    auto buffer = Buffer({1, 2, 3});
    std::array<std::uint8_t, 2> small{};
    // The size check comes before any copying, so the refused call leaves the position at 0.
    EXPECT_THROW(buffer.ReadBytes(small, 3), std::out_of_range);
    EXPECT_EQ(buffer.Position(), 0u);

    std::array<std::uint8_t, 5> large{9, 9, 9, 9, 9};
    EXPECT_EQ(buffer.ReadBytes(large, 4), 3u);
    // Four bytes were asked for and three exist: the fourth element is zeroed, and the fifth,
    // outside the request, keeps its 9.
    EXPECT_EQ(large, (std::array<std::uint8_t, 5>{1, 2, 3, 0, 9}));
    EXPECT_EQ(buffer.Position(), 3u);
}

TEST(TBufferMemoire, LoadBufferReadsTheWholeStreamFromItsStart) {
    auto stream = Stream({1, 2, 3, 4});
    // Neither the stream's position nor the buffer's old one may influence the load.
    stream.seekg(3);
    auto buffer = Buffer({7, 7});
    buffer.SetPosition(1);
    ASSERT_TRUE(buffer.LoadBuffer(stream));
    EXPECT_EQ(buffer.Data(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(buffer.Position(), 0u);

    std::istringstream empty;
    // An empty stream counts as a successful load and replaces the old content with nothing.
    ASSERT_TRUE(buffer.LoadBuffer(empty));
    EXPECT_EQ(buffer.Size(), 0u);
}

TEST(TBufferMemoire, LoadBufferTakesNoStreamLargerThanAnyDownload) {
    std::string bytes(kMaxTachoFileBytes, '\x5A');
    std::istringstream atBound(bytes);
    auto buffer = Buffer({5, 6});
    ASSERT_TRUE(buffer.LoadBuffer(atBound));
    EXPECT_EQ(buffer.Size(), kMaxTachoFileBytes);

    bytes += '\x5A';
    std::istringstream over(bytes);
    // The successful load above replaced the content, so the two marker bytes are set again to
    // show that a refused load changes nothing.
    buffer = Buffer({5, 6});
    EXPECT_FALSE(buffer.LoadBuffer(over));
    EXPECT_EQ(buffer.Data(), (std::vector<std::uint8_t>{5, 6}));
}

// A stream buffer whose reads fail with an exception.
class FailingBuf : public std::streambuf {
protected:
    int_type underflow() override { throw std::runtime_error("device error"); }
};

TEST(TBufferMemoire, LoadBufferReportsAFailedReadAndKeepsTheContent) {
    FailingBuf failing;
    std::istream quiet(&failing);
    std::istream raising(&failing);
    // An istream catches what its buffer throws and sets badbit; with this mask it rethrows as
    // well. LoadBuffer thus meets a failure both as a state flag and as an exception, and has to
    // answer false to each.
    raising.exceptions(std::ios::badbit);
    for (std::istream* stream : {&quiet, &raising}) {
        auto buffer = Buffer({5, 6});
        EXPECT_FALSE(buffer.LoadBuffer(*stream));
        EXPECT_EQ(buffer.Data(), (std::vector<std::uint8_t>{5, 6}));
    }
}

TEST(StreamReaders, ReadBigEndianValues) {
    auto stream = Stream({0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87});
    std::uint8_t byte = 0;
    std::uint16_t word = 0;
    std::uint32_t value = 0;
    EXPECT_TRUE(ReadByte(stream, byte));
    EXPECT_TRUE(ReadWordBE(stream, word));
    EXPECT_TRUE(ReadLongBE(stream, value));
    EXPECT_EQ(byte, 0x81u);
    EXPECT_EQ(word, 0x8283u);
    EXPECT_EQ(value, 0x84858687u);
}

TEST(StreamReaders, AtTheEndReportFailureWithZeroFilledValuesAndAUsableStream) {
    auto stream = Stream({0x12, 0x34, 0x56});
    std::uint32_t value = 0xDEADBEEF;
    EXPECT_FALSE(ReadLongBE(stream, value));
    EXPECT_EQ(value, 0x12345600u);
    // tellg returns -1 on a failed stream, so this also proves that the reader cleared the error
    // state; the seekg further down relies on that.
    EXPECT_EQ(stream.tellg(), 3);

    // The non-zero starting values show that a failed read overwrites its output.
    std::uint8_t byte = 0xEE;
    std::uint16_t word = 0xEEEE;
    EXPECT_FALSE(ReadByte(stream, byte));
    EXPECT_FALSE(ReadWordBE(stream, word));
    EXPECT_EQ(byte, 0u);
    EXPECT_EQ(word, 0u);

    stream.seekg(1);
    EXPECT_TRUE(ReadWordBE(stream, word));
    EXPECT_EQ(word, 0x3456u);
}

TEST(StreamReaders, ReadBytesIntoABufferOrAVector) {
    auto stream = Stream({1, 2, 3});
    std::array<std::uint8_t, 2> two{};
    EXPECT_TRUE(ReadBytes(stream, two));
    EXPECT_EQ(two, (std::array<std::uint8_t, 2>{1, 2}));
    std::array<std::uint8_t, 3> three{9, 9, 9};
    EXPECT_FALSE(ReadBytes(stream, three));
    // Only one byte was left after the first read, so the other two elements become 0 rather than
    // keeping their 9.
    EXPECT_EQ(three, (std::array<std::uint8_t, 3>{3, 0, 0}));

    // A huge length from a damaged file only yields what the stream holds.
    auto other = Stream({4, 5, 6});
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(ReadBytes(other, bytes, std::size_t{1} << 40));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{4, 5, 6}));
    other.seekg(0);
    // The vector is replaced and cut to the requested two bytes, not appended to.
    EXPECT_TRUE(ReadBytes(other, bytes, 2));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{4, 5}));
}

}  // namespace
}  // namespace karvelon::test_zemBufferMemoire
