/*
 * Tests the scans that pull identity, download date and period out of card and vehicle unit
 * streams. Card streams go straight to ScanCardBlocks or through a vehicle stream that embeds a
 * card, and the walk over the cyclic activity buffer is also tested alone on small hand-made
 * buffers. Most inputs come from builders that a case alters before Build, so each table row shows
 * which result is lost when one block is moved, removed or damaged. The last test feeds cut and
 * garbled streams to a single source.
 */
#include "acquisition/sources/uZemStreamScan.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "acquisition/sources/uZemSource1B.h"
#include "acquisition/sources/tests/SourceTestSupport.h"

namespace karvelon::acquisition::test::test_uZemStreamScan {
namespace {

const TDateTime kVuDownload = EncodeDateTime(2006, 12, 1, 10, 0);

// The smallest source: only the scans are used.
class ScanSource : public TZem_Source1b {
public:
    int GetFormatCode() const override { return 0; }
    void ReadSessionData(std::uint32_t, TByteStream&, std::int32_t) override {}
    void DispatchEvent(TThreadLecture1B*, TZem_SourceEventType) override {}
    std::string GetSessionName(std::uint32_t, std::int32_t) override { return {}; }
};

TStreamScan ScanCard(const kt::ByteVector& bytes, std::size_t start = 0) {
    TStreamScan scan;
    // A stale value that the scan must clear: without an identification block the tests expect an
    // empty identifier, not this text.
    scan.identifier = "left over";
    ScanCardBlocks(bytes, start, scan);
    return scan;
}

void ExpectCardIdentity(const TStreamScan& scan) {
    EXPECT_EQ(scan.dataKind, kDataKindCard);
    EXPECT_EQ(scan.identifier, "1000000123456700");
    EXPECT_EQ(scan.nation, 0x11);
    EXPECT_EQ(scan.holder, "DUPONT_JEAN");
    // The card scan supplies no download date, so the field stays 0.
    EXPECT_EQ(scan.downloadDate, 0);
}

void ExpectCardPeriod(const TStreamScan& scan) {
    EXPECT_TRUE(SameDateTime(scan.periodBegin, EncodeDate(2006, 11, 28)));
    EXPECT_TRUE(SameDateTime(scan.periodEnd, EncodeDate(2006, 11, 30)));
}

// One alteration of a typical card file, with flags telling whether identity and period can still
// be read from it.
struct CardCase {
    const char* name;
    std::function<void(kt::CardFileBuilder&)> change;
    bool identity;
    bool period;
};

// The activity block can be walked only after the application identification has given the buffer
// length. If 0x0501 is missing or comes after 0x0504, the period stays 0, while the identity, read
// from 0x0520, is unaffected.
TEST(CardScan, IdentityFromIdentificationAndPeriodFromActivityOnceItsLengthIsKnown) {
    const std::vector<CardCase> cases = {
        {"download order", [](kt::CardFileBuilder&) {}, true, true},
        {"activity before application identification",
         [](kt::CardFileBuilder& b) { b.MoveBefore(0x0504, 0x0501); }, true, false},
        {"no application identification", [](kt::CardFileBuilder& b) { b.Remove(0x0501); },
         true, false},
        {"no identification", [](kt::CardFileBuilder& b) { b.Remove(0x0520); }, false, true},
        {"identification only as a signature",
         [](kt::CardFileBuilder& b) {
             // Copied before Remove, which takes away the record that FindEF points to. The same
             // bytes stored as a signature must not be read as identification.
             const kt::ByteVector data = b.FindEF(0x0520)->bytes;
             b.Remove(0x0520);
             b.AddSignature(0x0520, data);
         },
         false, true},
        {"activity last",
         [](kt::CardFileBuilder& b) {
             // Copies the whole record for the same reason, then appends it behind all other
             // blocks.
             kt::CardRecord activity = *b.FindEF(0x0504);
             b.Remove(0x0504);
             b.AddRecord(activity);
         },
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto builder = kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver));
        c.change(builder);
        const TStreamScan scan = ScanCard(builder.Build());
        EXPECT_EQ(scan.dataKind, kDataKindCard);
        if (c.identity) {
            ExpectCardIdentity(scan);
        } else {
            EXPECT_EQ(scan.identifier, "");
            EXPECT_EQ(scan.holder, "");
        }
        if (c.period) {
            ExpectCardPeriod(scan);
        } else {
            EXPECT_EQ(scan.periodBegin, 0);
            EXPECT_EQ(scan.periodEnd, 0);
        }
    }
}

TEST(CardScan, StartsAtTheGivenByte) {
    // Starting at byte 2 steps over the tag placed in front of the card data.
    const TStreamScan scan = ScanCard(kt::WithCardDownloadTag(DriverCardFile()), 2);
    ExpectCardIdentity(scan);
    ExpectCardPeriod(scan);
}

TEST(CardScan, CorruptActivityBufferEndsTheWalkAndKeepsTheIdentity) {
    auto builder = kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver));
    // Bytes 0-1 hold the oldest pointer and bytes 2-3 the newest, high byte first; the records
    // start at byte 4. Within a record the length sits at offset 2 and the date at offset 4, hence
    // the index 4 + oldest + 2 below.
    kt::ByteVector& activity = builder.FindEF(0x0504)->bytes;
    // A newest pointer that no record reaches, and a first record of length 0.
    activity[2] = 0xFF;
    activity[3] = 0xF0;
    const std::size_t oldest = (activity[0] << 8) | activity[1];
    activity[4 + oldest + 2] = 0;
    activity[4 + oldest + 3] = 0;
    const TStreamScan scan = ScanCard(builder.Build());
    ExpectCardIdentity(scan);
    // The first record's date is taken before its zero length stops the walk, so the beginning of
    // the period survives.
    EXPECT_TRUE(SameDateTime(scan.periodBegin, EncodeDate(2006, 11, 28)));
}

// A cyclic buffer of length bytes holding records (date, length) from offset start, in order.
struct Record {
    std::size_t at;
    std::uint16_t length;
    std::uint32_t date;
};

// Writes values high byte first, wrapping each byte separately. A record at 26 in a buffer of 30
// has its length in bytes 28-29 and its date in bytes 0-3. Offsets 0 and 1 of a record are not
// filled in.
std::vector<std::uint8_t> CyclicBuffer(std::size_t length, const std::vector<Record>& records) {
    std::vector<std::uint8_t> buffer(length, 0);
    const auto put = [&](std::size_t p, std::uint32_t value, int width) {
        for (int i = width - 1; i >= 0; --i, value >>= 8) buffer[(p + i) % length] = value & 0xFF;
    };
    for (const auto& r : records) {
        put(r.at + 2, r.length, 2);
        put(r.at + 4, r.date, 4);
    }
    return buffer;
}

TEST(ActivityWalk, FollowsRecordLengthsAroundTheBuffer) {
    struct Case {
        const char* name;
        std::size_t length;
        std::vector<Record> records;
        std::size_t oldest, newest;
        std::uint32_t first, last;
        bool reached;
    };
    // The next record lies at (at + length) modulo the buffer length: 26 + 14 = 40 gives 10 in a
    // buffer of 30, and a start of 44 in 40 means 4. A date of 0 is ignored, and lastDate is the
    // latest date met, so 300 followed by 200 stays 300. In the last row the records lead from 12
    // back to 0 without meeting 5, and the walk must still end.
    const std::vector<Case> cases = {
        {"two records", 40, {{0, 12, 1000}, {12, 14, 2000}}, 0, 12, 1000, 2000, true},
        {"record wrapping the end", 30, {{26, 14, 500}, {10, 12, 800}}, 26, 10, 500, 800, true},
        {"empty first record", 40, {{0, 12, 0}, {12, 12, 300}, {24, 12, 200}}, 0, 24, 300, 300,
         true},
        {"pointer beyond the buffer", 40, {{4, 12, 700}}, 44, 4, 700, 700, true},
        {"record of length 0", 40, {{0, 0, 900}}, 0, 12, 900, 900, false},
        {"newest never met", 24, {{0, 12, 100}, {12, 12, 200}}, 0, 5, 100, 200, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto buffer = CyclicBuffer(c.length, c.records);
        const TActivityWalk walk = WalkActivityRecords(buffer, c.length, c.oldest, c.newest);
        EXPECT_EQ(walk.firstDate, c.first);
        EXPECT_EQ(walk.lastDate, c.last);
        EXPECT_EQ(walk.reachedNewest, c.reached);
    }
}

TEST(ActivityWalk, BytesMissingFromAShortBufferReadAsZero) {
    const auto buffer = CyclicBuffer(40, {{0, 12, 1000}, {12, 12, 2000}});
    // The second record starts at 12, so its length (14-15) and date (16-19) are both cut off. The
    // date reads as 0 and is ignored, yet the walk has reached offset 12 and reports the newest
    // record as met.
    const std::span<const std::uint8_t> cut(buffer.data(), 14);  // second record's date missing
    const TActivityWalk walk = WalkActivityRecords(cut, 40, 0, 12);
    EXPECT_EQ(walk.firstDate, 1000u);
    EXPECT_EQ(walk.lastDate, 1000u);
    EXPECT_TRUE(walk.reachedNewest);
    // A buffer length of 0 gives no records to walk, and the date stays 0.
    EXPECT_EQ(WalkActivityRecords(buffer, 0, 0, 0).lastDate, 0u);
}

TEST(VuScan, OverviewGivesTheVehicleAndTheDaysGiveThePeriod) {
    ScanSource source;
    source.AnalyseVuStream(VuFile(kVuDownload));
    const TStreamScan& scan = source.Scan();
    EXPECT_EQ(scan.dataKind, kDataKindVu);
    EXPECT_EQ(scan.identifier, "VF1ABCDEF12345678");
    EXPECT_EQ(scan.nation, 0x11);
    EXPECT_EQ(scan.holder, "AB-123-CD");
    EXPECT_TRUE(SameDateTime(scan.downloadDate, kVuDownload));
    EXPECT_TRUE(SameDateTime(scan.periodBegin, EncodeDate(2006, 11, 29)));
    EXPECT_TRUE(SameDateTime(scan.periodEnd, EncodeDate(2006, 11, 30)));
}

TEST(VuScan, UnknownTagEndsTheScan) {
    struct Case {
        const char* name;
        kt::ByteVector bytes;
        bool identity;
    };
    kt::ByteVector unknownFirst = VuFile(kVuDownload);
    // Changes the low byte of the first tag, so the overview itself is not recognised and no
    // identity is found. The data kind is still set to vehicle unit.
    unknownFirst[1] = 0x09;
    auto builder = kt::MakeVuTransfer(kt::TypicalVuContent(kVuDownload));
    builder.Blocks()[1].tag = 0x7609;  // the first activity day
    const std::vector<Case> cases = {
        {"unknown first tag", unknownFirst, false},
        {"unknown tag after the overview", builder.Build(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScanSource source;
        source.AnalyseVuStream(c.bytes);
        EXPECT_EQ(source.Scan().dataKind, kDataKindVu);
        EXPECT_EQ(source.Scan().identifier, c.identity ? "VF1ABCDEF12345678" : "");
        // Scanning stops at the unknown tag instead of skipping it, so activity days behind it add
        // no period either.
        EXPECT_EQ(source.Scan().periodBegin, 0);
        EXPECT_EQ(source.Scan().periodEnd, 0);
    }
}

TEST(VuScan, CardDownloadBlockScansTheCardAfterIt) {
    auto builder = kt::MakeVuTransfer(kt::TypicalVuContent(kVuDownload));
    builder.Blocks().resize(1);  // the overview
    builder.AddCardDownload(DriverCardFile());
    ScanSource source;
    source.AnalyseVuStream(builder.Build());
    // The card result replaces the overview's completely: this check also wants the card data kind
    // and a download date of 0, although the overview carried kVuDownload.
    ExpectCardIdentity(source.Scan());
    ExpectCardPeriod(source.Scan());
}

TEST(StreamScans, ShortOrGarbledStreamsNeverReadOutside) {
    const kt::ByteVector card = DriverCardFile();
    const kt::ByteVector vu = VuFile(kVuDownload);
    ScanSource source;
    // Covers every cut from an empty stream to the full card. The loops compare no results; each
    // call just has to return.
    for (std::size_t keep = 0; keep <= card.size(); ++keep) {
        source.AnalyseStream(kt::Truncated(card, keep), 0);
    }
    for (std::size_t keep = 0; keep <= vu.size(); keep += 7) {
        source.AnalyseVuStream(kt::Truncated(vu, keep));
    }
    kt::ByteVector garbled = vu;
    // Starting at 2 keeps the first tag intact, so the scan gets into the stream before it meets
    // damaged bytes.
    for (std::size_t i = 2; i < garbled.size(); i += 97) garbled[i] = 0xFF;
    source.AnalyseVuStream(garbled);
    // A start beyond the end must give an empty result, clearing whatever the previous scan left
    // in the source.
    source.AnalyseStream(garbled, garbled.size() + 10);
    EXPECT_EQ(source.Scan().identifier, "");
}

}  // namespace
}  // namespace karvelon::acquisition::test::test_uZemStreamScan
