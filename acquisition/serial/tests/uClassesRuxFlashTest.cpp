// The download key's contents: parameters, stored files, insertions and the card summary.
#include "acquisition/serial/uClassesRuxFlash.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "acquisition/serial/uRuxFlashCarte.h"
#include "acquisition/testing/FakeDownloadKey.h"
#include "acquisition/testing/RuxFlashImage.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::acquisition::test_uClassesRuxFlash {
namespace {

namespace kt = karvelon::testing;
using Bytes = std::vector<std::uint8_t>;

// Consecutive values that wrap from 255 to 0, so a lost, repeated or shifted byte shows up in a
// comparison.
Bytes Pattern(std::size_t size, std::uint8_t start = 1) {
    Bytes bytes(size);
    std::iota(bytes.begin(), bytes.end(), start);
    return bytes;
}

// The key's answer to a parameter read: the letter 'd' followed by the parameter frame.
Bytes AnswerD(const kt::KeyParameters& parameters) {
    Bytes answer{'d'};
    const Bytes frame = parameters.Frame();
    answer.insert(answer.end(), frame.begin(), frame.end());
    return answer;
}

TEST(ModeDechargement, PackedByteCarriesSpeedContentAndPeriod) {
    struct Case {
        TModeDechargement mode;
        std::uint8_t packed;
    };
    // Bit 7 is the speed, bits 5 and 6 the content and the low bits the period. The content field
    // is 0 for cmTachygraphe, 2 for cmCarteTachy and 3 for cmCarte: 0xE2 is 0x80 for speed, 0x60
    // for the card and 2 for the period.
    const Case cases[] = {
        {{false, cmTachygraphe, 0}, 0x00}, {{true, cmTachygraphe, 2}, 0x82},
        {{false, cmCarte, 1}, 0x61},       {{true, cmCarteTachy, 0}, 0xC0},
        {{true, cmCarte, 2}, 0xE2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mode.Compacte(), c.packed) << int(c.packed);
        TModeDechargement read{false, cmCarte, 0};
        read.Decompacte(c.packed);
        EXPECT_EQ(read, c.mode) << int(c.packed);
    }
    // A content field of 1 leaves the content as it was.
    TModeDechargement kept{false, cmCarteTachy, 0};
    // 0x21 is content field 1 and period 1: the period is still taken although the content is
    // ignored.
    kept.Decompacte(0x21);
    EXPECT_EQ(kept, (TModeDechargement{false, cmCarteTachy, 1}));
}

TEST(RuxFlashParams, AnswerToReadGivesTheFieldsWithTrailingXAsBlanks) {
    struct Case {
        std::string serial;
        std::string version;
        std::string expectedSerial;
        std::string expectedVersion;
    };
    // In the serial an X becomes a blank only in the last two places, so "X2345678X9" keeps its
    // leading X. In the version it does so in any place. Blanks at the end are then removed, which
    // leaves "XXXX" empty.
    const Case cases[] = {
        {"0000012345", "1005", "0000012345", "1005"},
        {"12345678XX", "XXXX", "12345678", ""},
        {"X2345678X9", "10X5", "X2345678 9", "10 5"},  // only the last two places of the serial
        {"          ", "    ", "", ""},
    };
    for (const Case& c : cases) {
        kt::KeyParameters stored;
        stored.shortPeriod = 45;
        stored.longPeriod = 300;
        // Three different bytes, so that swapped modes are noticed. packedMode1 belongs to
        // Modes[0] and packedMode3 to Modes[2]; 0xC2 is speed, cmCarteTachy and period 2.
        stored.packedMode3 = 0x61;
        stored.packedMode2 = 0xC2;
        stored.packedMode1 = 0x00;
        stored.serial = c.serial;
        stored.version = c.version;
        stored.debug = '1';
        TRuxFlashParams params;
        params.LitReponse(AnswerD(stored));
        EXPECT_EQ(params.NumeroSerie, c.expectedSerial) << c.serial;
        EXPECT_EQ(params.VersionFirmware, c.expectedVersion) << c.version;
        EXPECT_EQ(params.PeriodeCourte, 45);
        EXPECT_EQ(params.PeriodeLongue, 300);
        EXPECT_EQ(params.Modes[0], (TModeDechargement{false, cmTachygraphe, 0}));
        EXPECT_EQ(params.Modes[1], (TModeDechargement{true, cmCarteTachy, 2}));
        EXPECT_EQ(params.Modes[2], (TModeDechargement{false, cmCarte, 1}));
        EXPECT_EQ(params.ModeDebug, '1');
    }
}

TEST(RuxFlashParams, FrameHoldsTheFieldsPaddedThenMarkAndChecksum) {
    TRuxFlashParams params;
    params.PeriodeCourte = 30;
    // Two different bytes, so a wrong byte order would be seen.
    params.PeriodeLongue = 0x1234;
    params.Modes = {TModeDechargement{false, cmTachygraphe, 1}, TModeDechargement{true, cmCarte, 2},
                    TModeDechargement{true, cmCarteTachy, 0}};
    params.NumeroSerie = "AB12";
    params.VersionFirmware = "1005";
    params.ModeDebug = '1';
    params.TexteLibre = "ZEM";
    const Bytes frame = params.Trame();
    // An assertion that stops the test, because the checks below index the frame up to byte 64.
    ASSERT_EQ(frame.size(), TRuxFlashParams::kTailleTrame);
    const kt::KeyParameters read = kt::KeyParameters::FromFrame(frame);
    EXPECT_EQ(read.shortPeriod, 30);
    EXPECT_EQ(read.longPeriod, 0x1234);
    EXPECT_EQ(read.packedMode3, 0xC0);
    EXPECT_EQ(read.packedMode2, 0xE2);
    EXPECT_EQ(read.packedMode1, 0x01);
    // Padding differs by field: the serial is filled with blanks to 10 characters, the free text
    // with X to 40.
    EXPECT_EQ(read.serial, "AB12      ");
    EXPECT_EQ(read.version, "1005");
    EXPECT_EQ(read.debug, '1');
    EXPECT_EQ(read.spare, '0');
    EXPECT_EQ(read.freeText, "ZEM" + std::string(37, 'X'));
    EXPECT_EQ(frame[63], 0x55);
    // The checksum is the low byte of the sum of bytes 0 to 63, so it includes the 0x55 mark and
    // must be computed after the mark is in place.
    EXPECT_EQ(frame[64], std::accumulate(frame.begin(), frame.begin() + 64, 0u) & 0xFF);
}

TEST(RuxFlashParams, ErasedKeyIsKnownByItsPeriods) {
    struct Case {
        int shortPeriod;
        int longPeriod;
        bool erased;
    };
    // Only the pairs 0/0 and 32/64 mean erased. Half of one pair with half of the other, such as
    // 0/64, doesn't.
    const Case cases[] = {{0, 0, true}, {32, 64, true}, {30, 120, false}, {0, 64, false}, {32, 0, false}};
    for (const Case& c : cases) {
        TRuxFlashParams params;
        params.PeriodeCourte = c.shortPeriod;
        params.PeriodeLongue = c.longPeriod;
        EXPECT_EQ(params.EstEfface(), c.erased) << c.shortPeriod << "/" << c.longPeriod;
    }
    TRuxFlashParams params;
    // The values set after an erase include the periods 30/120, a pair the table above lists as
    // not erased, so a key holding them is no longer taken for an erased one.
    params.ValeursEffacement();
    EXPECT_EQ(params.PeriodeCourte, 30);
    EXPECT_EQ(params.PeriodeLongue, 120);
    EXPECT_EQ(params.Modes[0], (TModeDechargement{false, cmTachygraphe, 1}));
    EXPECT_EQ(params.Modes[1], (TModeDechargement{true, cmTachygraphe, 2}));
    EXPECT_EQ(params.Modes[2], (TModeDechargement{true, cmTachygraphe, 0}));
}

TEST(FichierCle, StoredFilesComeBackWithTheirHeader) {
    // The sizes sit around the block limits. A single block stores its length plus two as a
    // complement, so 252 gives first byte 0x01, while 253 would need 0x00, which announces a
    // continuation. 502 is twice the 251 bytes that a continued block carries.
    for (const std::size_t size : {0u, 1u, 100u, 252u, 253u, 502u, 503u, 600u, 2000u}) {
        const Bytes payload = Pattern(size);
        const Bytes blocks = kt::KeyImageBuilder::StoredBlocks(0x76, 0x02, payload);
        const int count = static_cast<int>(blocks.size() / 256);
        Bytes expected{0x76, 0x02};
        expected.insert(expected.end(), payload.begin(), payload.end());
        // The last argument drops the two header bytes: false returns 0x76 0x02 and the payload,
        // true the payload alone.
        EXPECT_EQ(ExtraitFichierCle(blocks, count, false), expected) << size;
        EXPECT_EQ(ExtraitFichierCle(blocks, count, true), payload) << size;
    }
}

TEST(FichierCle, OneBlockFileTakesComplementOfFirstByteLessTwo) {
    Bytes block = Pattern(256);
    // The complement of 0x99 is 0x66, or 102; less two that is 100 bytes. They start at offset 3,
    // after the length byte and the two header bytes, hence 3 to 103.
    block[0] = 0x99;
    const auto file = ExtraitFichierCle(block, 1, true);
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, Bytes(block.begin() + 3, block.begin() + 103));
}

TEST(FichierCle, HostileFirstBytesStayInsideTheBlocks) {
    struct Case {
        const char* name;
        Bytes blocks;
        int count;
        std::size_t payload;  // bytes without the header
    };
    Bytes spanningForever(3 * 256, 0x00);  // every block claims a continuation
    Bytes endingEmpty(2 * 256, 0x00);
    endingEmpty[256] = 0xFF;  // complement 0, less 4: nothing
    // A computed length below zero counts as none: 0xFE has complement 1, and 1 - 2 gives an empty
    // payload. When each block claims a continuation, the blocks present set the limit: 3 * 251 =
    // 753 bytes, even with a count of 40.
    const Case cases[] = {
        {"one block, complement below 2", Bytes(256, 0xFF), 1, 0},
        {"one block, complement 1", Bytes{0xFE, 1, 2, 3}, 1, 0},  // fewer bytes than a block
        {"blocks never end", spanningForever, 3, 3 * 251},
        {"count beyond the blocks", spanningForever, 40, 3 * 251},
        {"last block empty", endingEmpty, 2, 251},
    };
    for (const Case& c : cases) {
        const auto file = ExtraitFichierCle(c.blocks, c.count, true);
        // A missing result and an empty one are equally acceptable here; only the number of bytes
        // matters.
        const std::size_t size = file ? file->size() : 0;
        EXPECT_EQ(size, c.payload) << c.name;
    }
    EXPECT_FALSE(ExtraitFichierCle(Bytes(256, 0x10), 0, false));
}

// Lays the files end to end from block first, as consecutive entries. With the default, a file of
// three blocks takes 300 to 302 and the next one starts at 303.
TInsertionVehicule InsertionOf(const std::vector<std::pair<int, Bytes>>& files, int first = 300) {
    TInsertionVehicule insertion;
    Bytes all;
    int block = first;
    for (const auto& [type, blocks] : files) {
        const int count = static_cast<int>(blocks.size() / 256);
        insertion.Entrees.push_back({type, block, count, block});
        block += count;
        all.insert(all.end(), blocks.begin(), blocks.end());
    }
    // Copied only once the entries are in, because the size of Donnees() follows from their
    // blocks.
    std::copy(all.begin(), all.end(), insertion.Donnees().begin());
    return insertion;
}

TEST(InsertionVehicule, StreamHoldsEveryFileButFailedOnesAndCardsWithoutHeader) {
    const Bytes overview = Pattern(700, 3);
    const Bytes day = Pattern(90, 9);
    const Bytes card = Pattern(400, 5);
    // Type 127 is the failed file and disappears from the stream. Type 6 is the card, written
    // without its two header bytes; the other two files keep theirs.
    TInsertionVehicule insertion = InsertionOf({
        {1, kt::KeyImageBuilder::StoredBlocks(0x76, 0x01, overview)},
        {127, kt::KeyImageBuilder::StoredBlocks(0x76, 0x02, Pattern(30))},
        {2, kt::KeyImageBuilder::StoredBlocks(0x76, 0x02, day)},
        {6, kt::KeyImageBuilder::StoredBlocks(0x76, 0x06, card)},
    });
    // The buffer is one byte longer than the blocks themselves.
    EXPECT_EQ(insertion.Donnees().size(), static_cast<std::size_t>(insertion.NombreBlocs()) * 256 + 1);
    Bytes expected{0x76, 0x01};
    expected.insert(expected.end(), overview.begin(), overview.end());
    expected.insert(expected.end(), {0x76, 0x02});
    expected.insert(expected.end(), day.begin(), day.end());
    expected.insert(expected.end(), card.begin(), card.end());
    // A byte already in the stream must survive, since SaveToStream appends.
    TByteStream stream{0xAA};
    insertion.SaveToStream(stream);
    EXPECT_EQ(Bytes(stream.begin() + 1, stream.end()), expected);
    EXPECT_EQ(stream.front(), 0xAA);

    // Entries outside the insertion's blocks, or without blocks, give nothing.
    EXPECT_FALSE(insertion.ExtraitEntree({2, 299, 1, 0}));
    // Starts on the last block but claims two, so it runs one block past the end.
    EXPECT_FALSE(insertion.ExtraitEntree({2, 300 + insertion.NombreBlocs() - 1, 2, 0}));
    EXPECT_FALSE(insertion.ExtraitEntree({2, 301, 0, 0}));
}

TEST(InsertionVehicule, NoDownloadDateStaysNoDateInLocalTime) {
    const DateSettingsGuard guard;
    GetDateSettings().EnableLocalTime = true;
    GetDateSettings().OffsetHours = 1;
    TInsertionVehicule insertion;
    // Zero means no date and must not be shifted: adding the hour would give 1/24, which would
    // pass for a real time.
    EXPECT_EQ(insertion.DateDechargementLocale(), 0);
    EXPECT_EQ(ResumeDe(insertion).DateDechargementLocale, 0);
    insertion.DateDechargement = EncodeDateTime(2024, 1, 15, 10, 0);
    // 10:00 plus the offset of one hour is 11:00. The dates are fractions of a day, so they go
    // through CompareDateTime rather than ==.
    EXPECT_EQ(CompareDateTime(insertion.DateDechargementLocale(), EncodeDateTime(2024, 1, 15, 11, 0)), 0);
}

TEST(InsertionVehicule, LoneOverviewIsTheOnlyOneNotOffered) {
    struct Case {
        std::vector<int> types;
        bool carte;
        bool lone;
    };
    // What counts is a single entry without the card flag, not its type: {2} qualifies as well as
    // {1}. An empty insertion doesn't.
    const Case cases[] = {
        {{1}, false, true}, {{1, 2}, false, false}, {{6}, true, false}, {{2}, false, true}, {{}, false, false},
    };
    for (const Case& c : cases) {
        TInsertionVehicule insertion;
        for (const int type : c.types) insertion.Entrees.push_back({type, 300, 1, 0});
        insertion.Carte = c.carte;
        EXPECT_EQ(insertion.EstRecapitulatifSeul(), c.lone) << c.types.size();
    }
    TListInsertionVehicule list;
    // The reference a is read again after the second Ajoute, so the list has to leave its elements
    // where they are.
    TInsertionVehicule& a = list.Ajoute();
    a.Entrees.push_back({1, 300, 3, 0});
    TInsertionVehicule& b = list.Ajoute();
    b.Entrees.push_back({6, 303, 5, 1});
    b.Selection = false;
    // Only the first insertion counts, 3 blocks of 8, because an insertion is selected unless told
    // otherwise.
    EXPECT_EQ(list.TotalBlocsSelectionnes(), 3);
    // A new insertion has reversed bounds, start in 3000 and end in 1000, so taking the minimum
    // and maximum with a real date replaces both.
    EXPECT_EQ(a.DebutPeriode, EncodeDate(3000, 1, 1));
    EXPECT_EQ(a.FinPeriode, EncodeDate(1000, 1, 1));
}

TEST(CarteCle, DriverCardGivesIdentityHolderAndPeriod) {
    const kt::CardFileContent content = kt::TypicalCardContent(kt::CardKind::Driver);
    const TResumeCarteCle card = ScanneCarteCle(kt::MakeCardFile(content).Build());
    EXPECT_TRUE(card.Identification);
    EXPECT_TRUE(card.Titulaire);
    EXPECT_EQ(card.NumeroCarte, content.cardNumber);
    EXPECT_EQ(card.Nation, content.issuingNation);
    EXPECT_EQ(card.Nom, "DUPONT");
    EXPECT_EQ(card.Prenoms, "JEAN");
    EXPECT_EQ(card.DebutActivites, EncodeDate(2006, 11, 28));
    EXPECT_EQ(card.FinActivites, EncodeDate(2006, 11, 30));

    const TResumeCarteCle workshop =
        ScanneCarteCle(kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Workshop)).Build());
    EXPECT_TRUE(workshop.Identification);
    // A workshop card is identified by its number but yields no holder, so the two flags must be
    // tested separately.
    EXPECT_FALSE(workshop.Titulaire);
    EXPECT_EQ(workshop.NumeroCarte, "W000000123456700");
}

TEST(CarteCle, MisplacedOrCutBlocksEndTheScan) {
    const kt::CardFileContent content = kt::TypicalCardContent(kt::CardKind::Driver);
    kt::CardFileBuilder identificationFirst = kt::MakeCardFile(content);
    // With block 0x0520 ahead of 0x0501 the scan stops before reading either identity or
    // activities; it doesn't search further on.
    identificationFirst.MoveBefore(0x0520, 0x0501);
    const TResumeCarteCle early = ScanneCarteCle(identificationFirst.Build());
    EXPECT_FALSE(early.Identification);
    EXPECT_EQ(early.DebutActivites, 0);

    kt::CardFileBuilder longActivity = kt::MakeCardFile(content);
    // 0xFFF0 announces 65520 bytes, more than remain. The scan ends there, but what was read
    // earlier is kept: the card stays identified and only the activity dates remain zero.
    longActivity.FindEF(0x0504)->declaredLength = 0xFFF0;  // longer than what is left
    const TResumeCarteCle cut = ScanneCarteCle(longActivity.Build());
    EXPECT_TRUE(cut.Identification);
    EXPECT_EQ(cut.DebutActivites, 0);

    // The cuts run from an empty file to 200 bytes, all before the identification is complete, and
    // a partial one must not be reported.
    for (const std::size_t keep : {0u, 3u, 5u, 6u, 40u, 200u}) {
        const Bytes file = kt::Truncated(kt::MakeCardFile(content).Build(), keep);
        EXPECT_FALSE(ScanneCarteCle(file).Identification) << keep;
    }
}

}  // namespace
}  // namespace karvelon::acquisition::test_uClassesRuxFlash
