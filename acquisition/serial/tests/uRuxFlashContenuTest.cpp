// The download key's contents: file table, insertions, their summaries, transfer and marks,
// against a simulated key holding images made from the test writer's files.
#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/serial/tests/RuxFlashTestSupport.h"
#include "acquisition/serial/uRuxFlashThread.h"
#include "acquisition/testing/RuxFlashImage.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::acquisition::test_uRuxFlashContenu {
namespace {

namespace kt = karvelon::testing;
using testing::CleSurPty;
using testing::Report;
using Bytes = std::vector<std::uint8_t>;

// Builds images of the key's memory, loads them into a simulated key and checks what the thread
// makes of them. Charge is the usual path: it writes the image, reads the table with LitFat, then
// groups the entries into insertions with ConstruitInsertions, which works from the table just
// read. Tests then look at the summaries, and some go on to LitFichiers, which hands the streams
// to the source and marks transferred entries on the key. The key's own log shows which blocks
// were read or marked. The download moment carries 30 seconds so that the rounding of the
// displayed minute can be seen.
const TDateTime kDownload = EncodeDateTime(2006, 12, 1, 10, 0, 30);

// The day moved by the given number of days, with everything that happened in it.
kt::VuActivityDay JourDecale(kt::VuActivityDay day, int days) {
    // A TDateTime counts days, so adding whole days moves the date and keeps the time of day.
    day.date += days;
    for (auto& card : day.cardRecords) {
        card.insertion += days;
        card.withdrawal += days;
    }
    for (auto& place : day.places) place.place.entryTime += days;
    return day;
}

// An overview downloaded on 1 December 2006 and the activities of 28, 29 and 30 November.
kt::VuTransferContent TroisJours() {
    kt::VuTransferContent content = kt::TypicalVuContent(kDownload);
    // The front day is copied before the insertion: 29 November shifted by -1 gives 28 November,
    // placed at the head so that the days stay in date order. The period announced by the overview
    // has to move with it.
    content.days.insert(content.days.begin(), JourDecale(content.days.front(), -1));
    content.overview.downloadablePeriodBegin -= 1;
    return content;
}

// True when the bytes decode as a reading through the 1B file source in stream mode.
bool Decode(const Bytes& bytes, const std::string& name, std::size_t& events) {
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    TzemSource1bFile source;
    source.TypeSourceBinaire = tsbStream;
    // The source holds a pointer to the stream, so the stream is declared before it and outlives
    // it.
    source.BinaryStream = &stream;
    source.binaryFileName = name;
    TzemAnalyse analyse;
    TzemLecture lecture;
    TDateTime date = 0;
    const bool ok = analyse.FillLecture(source, lecture, date, 0, false);
    // Set even when the reading fails, so the count means something only together with the
    // returned result.
    events = static_cast<std::size_t>(lecture.Getevents().GetCount());
    return ok;
}

// A one-block file whose payload starts with the day's TimeReal.
Bytes JourStocke(TDateTime day, std::size_t size = 40) {
    kt::ByteSink sink;
    // The time takes four bytes and filler the rest, so size must be at least 4: the default 40
    // gives 4 + 36 bytes.
    sink.TimeReal(day).Fill(size - 4, 0x11);
    return kt::KeyImageBuilder::StoredBlocks(0x76, 0x02, sink.Bytes());
}

// Adds image helpers and ready-made contents to the pseudo-terminal fixture. An image does not
// reach the key until Charge writes it. Members are initialised in declaration order, so card must
// stay after cardContent, from which it is built.
class ContenuCle : public CleSurPty {
protected:
    // Reads the table and builds the insertions of the image.
    void Charge(const kt::KeyImageBuilder& image) {
        image.WriteTo(key);
        // The table has to be read before the insertions are built. The ASSERT_ macros require a
        // function returning void, which is why Charge gives no result.
        ASSERT_EQ(thread.LitFat(), 0);
        ASSERT_TRUE(thread.ConstruitInsertions());
    }
    kt::KeyImageBuilder VuAvecOverview(std::uint16_t insertion) {
        kt::KeyImageBuilder image;
        AjouteVu(image, insertion);
        return image;
    }
    void AjouteVu(kt::KeyImageBuilder& image, std::uint16_t insertion) {
        for (const kt::VuBlock& block : download.Blocks()) {
            // The low byte of the block's tag serves as the type in the table: the overview's
            // 0x7601 gives 1.
            const std::uint8_t trep = block.tag & 0xFF;
            image.AddVuBlock(insertion, trep, block, true);
        }
    }
    std::vector<std::string> Marks() const { return key.LogStarting("mark "); }

    kt::VuTransferBuilder download = kt::MakeVuTransfer(TroisJours());
    kt::CardFileContent cardContent = kt::TypicalCardContent(kt::CardKind::Driver);
    Bytes card = kt::MakeCardFile(cardContent).Build();
};

TEST_F(ContenuCle, VehicleUnitThenDriverCardGiveTwoInsertionsWhoseStreamsDecode) {
    kt::KeyImageBuilder image = VuAvecOverview(0);
    image.AddCard(1, card);
    Charge(image);
    // Seven vehicle entries and one card entry of eight bytes each, plus one: 65.
    EXPECT_EQ(thread.FinFat(), 8 * 8 + 1);

    const std::vector<TResumeInsertion> insertions = thread.Insertions();
    ASSERT_EQ(insertions.size(), 2U);
    const TResumeInsertion& vu = insertions[0];
    EXPECT_EQ(vu.Nom, "AB-123-CD");
    EXPECT_EQ(vu.Identifiant, "VF1ABCDEF12345678");
    EXPECT_EQ(vu.Nation, 0x11);
    // Seconds give the next minute.
    EXPECT_NEAR(vu.DateDechargementLocale, EncodeDateTime(2006, 12, 1, 10, 1), kOneMilliSecond);
    EXPECT_EQ(vu.DebutPeriode, EncodeDate(2006, 11, 28));
    EXPECT_EQ(vu.FinPeriode, EncodeDate(2006, 11, 30));
    EXPECT_TRUE(vu.Selection);
    EXPECT_FALSE(vu.Carte);
    const TResumeInsertion& driver = insertions[1];
    EXPECT_TRUE(driver.Carte);
    EXPECT_EQ(driver.Nom, "DUPONT_JEAN");
    EXPECT_EQ(driver.Identifiant, cardContent.cardNumber);
    EXPECT_EQ(driver.Nation, cardContent.issuingNation);
    EXPECT_EQ(driver.DateDechargementLocale, vu.DateDechargementLocale);
    EXPECT_EQ(driver.DebutPeriode, EncodeDate(2006, 11, 28));
    EXPECT_EQ(driver.FinPeriode, EncodeDate(2006, 11, 30));

    const std::vector<Report> listing = source.Custom("%1");
    // front() needs a non-empty list, hence the fatal assertion. The -8 expected next matches the
    // eight entries of the table.
    ASSERT_FALSE(listing.empty());
    EXPECT_EQ(listing.front().value, -8);
    EXPECT_EQ(source.Reports().back().value, -15);

    // Forgets what the listing reported, so that the events compared below come from the transfer
    // alone.
    source.Clear();
    thread.LitFichiers();
    // Each insertion is identified before its data is handed over, and a single disconnection
    // closes the transfer.
    EXPECT_EQ(source.Events(), (std::vector<TZem_SourceEventType>{
                                   dsetIdentified, dsetDataAvailable, dsetIdentified,
                                   dsetDataAvailable, dsetDisconnecting}));
    const std::vector<TByteStream> data = source.Data();
    ASSERT_EQ(data.size(), 2U);
    // The blocks stored one by one must join again into the original download, byte for byte.
    EXPECT_EQ(data[0], download.Build());
    EXPECT_EQ(data[1], card);
    std::size_t events = 0;
    EXPECT_TRUE(Decode(data[0], "M_TACHY.DDD", events));
    EXPECT_GT(events, 0U);
    EXPECT_TRUE(Decode(data[1], "C_CARTE.C1B", events));
    EXPECT_GT(events, 0U);
    // The overview and the card are marked as read.
    EXPECT_EQ(Marks(), (std::vector<std::string>{"mark 0", "mark 7"}));
    // The type is the third byte of an eight-byte entry, and marking clears its top bit: 0x81
    // becomes 0x01 and 0x86 becomes 0x06. Entry 1, a day, keeps 0x82 because the mark of a vehicle
    // goes on its overview.
    EXPECT_EQ(key.Read(0, 1)[2], 0x01);
    EXPECT_EQ(key.Read(0, 1)[7 * 8 + 2], 0x06);
    EXPECT_EQ(key.Read(0, 1)[1 * 8 + 2], 0x82);
}

// Insertion numbers 1, 2 and 4 start above zero and leave a gap, so they differ both from
// positions in the list and from entry indexes. Code mixing up the three would mark the wrong
// entries.
TEST_F(ContenuCle, TransferredEntriesAreMarkedWhateverTheInsertionNumbers) {
    kt::KeyImageBuilder image;
    image.AddVuBlock(1, 1, download.Blocks()[0]).AddFile(1, 2, 0x76, 0x02, Bytes(30, 1));
    image.AddVuBlock(2, 1, download.Blocks()[0]).AddFile(2, 2, 0x76, 0x02, Bytes(30, 2));
    image.AddCard(4, card);
    Charge(image);
    ASSERT_EQ(thread.Insertions().size(), 3U);
    // The argument is a position in the list: 1 is the second vehicle, whose insertion number on
    // the key is 2.
    thread.SelectionneInsertion(1, false);
    EXPECT_EQ(thread.TotalBlocsSelectionnes(),
              thread.Insertions()[0].NombreBlocs + thread.Insertions()[2].NombreBlocs);
    thread.LitFichiers();
    EXPECT_EQ(source.Data().size(), 2U);
    // Marks carry entry indexes: the first vehicle holds entries 0 and 1, the deselected one 2 and
    // 3, the card 4.
    EXPECT_EQ(Marks(), (std::vector<std::string>{"mark 0", "mark 4"}));
}

// The period of a run of days comes from its two ends, so eight of the ten day files must cost no
// read. The file of type 3 after them closes the run.
TEST_F(ContenuCle, RunOfDaysReadsItsFirstAndLastDayOnly) {
    kt::KeyImageBuilder image;
    image.AddVuBlock(0, 1, download.Blocks()[0]);
    for (int d = 0; d < 10; ++d) {
        const TDateTime day = EncodeDate(2006, 11, 1 + d);
        // The last day spans two blocks: its date is at offset 5.
        image.AddBlocks(0, 2, JourStocke(day, d == 9 ? 400 : 40));
    }
    image.AddFile(0, 3, 0x76, 0x03, Bytes(60, 3));
    Charge(image);
    const int firstDay = image.Entries()[1].firstBlock;
    const int lastDay = image.Entries()[10].firstBlock;
    const int overview = image.Entries()[0].firstBlock;
    // The twelve entries take 96 bytes, so one table block is enough. Then come the second block
    // of the overview and the first block of each end of the run.
    EXPECT_EQ(key.LogStarting("read "),
              (std::vector<std::string>{"read 0 1", "read " + std::to_string(overview + 1) + " 1",
                                        "read " + std::to_string(firstDay) + " 1",
                                        "read " + std::to_string(lastDay) + " 1"}));
    const TResumeInsertion vu = thread.Insertions().at(0);
    EXPECT_EQ(vu.DebutPeriode, EncodeDate(2006, 11, 1));
    EXPECT_EQ(vu.FinPeriode, EncodeDate(2006, 11, 10));
}

TEST_F(ContenuCle, LoneOverviewIsNeverTransferredAndLoneCardIsACard) {
    kt::KeyImageBuilder image;
    image.AddCard(0, card);                              // a card downloaded alone
    image.AddVuBlock(1, 1, download.Blocks()[0]);        // an overview alone
    // A failed download is stored unselected (selected, its type byte would read as free).
    image.AddVuBlock(2, 1, download.Blocks()[0]).AddFile(2, 127, 0x76, 0x02, Bytes(10, 9), false);
    Charge(image);
    const std::vector<TResumeInsertion> insertions = thread.Insertions();
    ASSERT_EQ(insertions.size(), 3U);
    EXPECT_TRUE(insertions[0].Carte);
    EXPECT_EQ(insertions[0].Nom, "DUPONT_JEAN");
    EXPECT_FALSE(insertions[0].RecapitulatifSeul);
    EXPECT_TRUE(insertions[1].RecapitulatifSeul);
    EXPECT_FALSE(insertions[2].Selection);  // a failed download
    EXPECT_EQ(insertions[2].Nom, "%%sErreur%%");

    // A failed download starts deselected, so it has to be chosen by hand before the transfer
    // considers it.
    thread.SelectionneInsertion(2, true);
    thread.LitFichiers();
    const std::vector<TByteStream> data = source.Data();
    ASSERT_EQ(data.size(), 2U);
    EXPECT_EQ(data[0], card);
    // The expected stream is put together by hand: the two tag bytes, the data, then the
    // signature.
    Bytes overview{0x76, 0x01};
    const kt::VuBlock& block = download.Blocks()[0];
    overview.insert(overview.end(), block.data.begin(), block.data.end());
    overview.insert(overview.end(), block.signature.begin(), block.signature.end());
    EXPECT_EQ(data[1], overview);  // without the failed download
    // Entry 1, the overview alone, gets neither transfer nor mark; entry 2 is the overview stored
    // before the failed file.
    EXPECT_EQ(Marks(), (std::vector<std::string>{"mark 0", "mark 2"}));
}

TEST_F(ContenuCle, CardFoundAfterAVehicleIsNamedAfterItUntilItsHolderIsRead) {
    kt::CardFileBuilder builder = kt::MakeCardFile(cardContent);
    builder.Remove(0x0520);  // no identification: the label stays
    // The vehicle goes first because the card's provisional label borrows its registration.
    kt::KeyImageBuilder image = VuAvecOverview(0);
    image.AddCard(1, builder.Build());
    Charge(image);
    const TResumeInsertion driver = thread.Insertions().at(1);
    EXPECT_EQ(driver.Nom, "%%SdtCARTE_CONDUCTEUR%%%%sDans%%AB-123-CD");
    EXPECT_TRUE(driver.Identifiant.empty());
    // The period does not depend on the missing identification.
    EXPECT_EQ(driver.DebutPeriode, EncodeDate(2006, 11, 28));
}

TEST_F(ContenuCle, OmbrixModeStopsExaminingAtATypeZeroEntry) {
    thread.OmbrixMode = true;
    kt::KeyImageBuilder image;
    image.AddVuBlock(0, 1, download.Blocks()[0]);
    image.AddFile(0, 0, 0x76, 0x00, Bytes(20, 0));
    image.AddBlocks(0, 2, JourStocke(EncodeDate(2006, 11, 5)));
    Charge(image);
    const TResumeInsertion vu = thread.Insertions().at(0);
    // The start of the period keeps its far-future initial value, since no day was read to lower
    // it.
    EXPECT_EQ(vu.DebutPeriode, EncodeDate(3000, 1, 1));  // the day was listed, not read
    // Entries after the stop still count: one block for the type zero file and one for the day.
    EXPECT_EQ(vu.NombreBlocs, image.Entries()[0].blockCount + 2);
}

TEST_F(ContenuCle, UnreadableCardEndsTheListingWithAnError) {
    std::vector<std::string> messages;
    std::mutex mutex;
    thread.SetOnMessage([&](const std::string& text, int) {
        const std::lock_guard lock(mutex);
        messages.push_back(text);
    });
    kt::KeyImageBuilder image;
    image.AddCard(0, card).AddVuBlock(1, 1, download.Blocks()[0]);
    image.WriteTo(key);
    // Charge is not used because it asserts success. The table is read before the fault is set, so
    // the fault hits the card's first block.
    ASSERT_EQ(thread.LitFat(), 0);
    // A block read is tried three times, so three lost echoes use up every try.
    key.DropEchoes('h', 3);
    EXPECT_FALSE(thread.ConstruitInsertions());
    EXPECT_EQ(source.Events(), std::vector<TZem_SourceEventType>{dsetError});
    EXPECT_EQ(thread.NumeroErreur(), kErreurLecture);
    // The handler refers to locals that die before the fixture's thread does, so it is removed
    // before the test ends.
    thread.SetOnMessage({});
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_TRUE(messages[0].starts_with("EXCEPTION GetDataCarte : ")) << messages[0];
}

TEST_F(ContenuCle, TableEndsAfterItsLastUsedEntry) {
    struct Case {
        int entries;
        int fin;
    };
    // Entries take eight bytes and a block holds 32. The cases stand on both sides of that limit:
    // 31 * 8 + 1 = 249, 32 * 8 + 1 = 257, and entry 33 lies in a second block. An empty table
    // gives 0, without the added one.
    for (const Case c : {Case{0, 0}, Case{1, 9}, Case{31, 249}, Case{32, 257}, Case{33, 265}}) {
        kt::KeyImageBuilder image;
        for (int i = 0; i < c.entries; ++i)
            image.AddEntry({static_cast<std::uint16_t>(i / 4), 3, true, 400, 1});
        // Erases the two blocks the largest case uses, or entries of the case before could remain
        // behind the new table.
        key.Write(0, Bytes(2 * 256, 0xFF));
        image.WriteTo(key);
        ASSERT_EQ(thread.LitFat(), 0) << c.entries;
        EXPECT_EQ(thread.FinFat(), c.fin) << c.entries;
        ASSERT_TRUE(thread.ConstruitInsertions());
        int listed = 0;
        // Every entry has one block and four entries share an insertion number, so the sum of
        // blocks gives back the number of entries whatever the grouping.
        for (const TResumeInsertion& insertion : thread.Insertions()) listed += insertion.NombreBlocs;
        EXPECT_EQ(listed, c.entries) << c.entries;
    }
}

TEST_F(ContenuCle, FullTableIsReportedAndStillListed) {
    kt::KeyImageBuilder image;
    // 8192 entries of eight bytes fill 256 blocks and leave no free entry to end the table.
    for (int i = 0; i < 256 * 32; ++i) image.AddEntry({0, 3, true, 400, 1});
    image.WriteTo(key);
    // The result 2 tells a full table from a normal one, yet the entries stay usable and the
    // insertions can still be built.
    EXPECT_EQ(thread.LitFat(), 2);
    EXPECT_EQ(thread.FinFat(), 256 * 256 + 1);
    ASSERT_TRUE(thread.ConstruitInsertions());
    ASSERT_EQ(thread.Insertions().size(), 1U);
    EXPECT_EQ(thread.Insertions()[0].NombreBlocs, 256 * 32);
}

TEST_F(ContenuCle, DiagnosticModeReadsTenTableBlocksAtMost) {
    thread.DiagnosticMode = true;
    kt::KeyImageBuilder image;
    // Thirteen full table blocks, three more than the limit, so the reading stops before any free
    // entry.
    for (int i = 0; i < 13 * 32; ++i) image.AddEntry({0, 3, true, 400, 1});
    image.WriteTo(key);
    EXPECT_EQ(thread.LitFat(), 0);
    EXPECT_EQ(thread.FinFat(), 0);
    EXPECT_EQ(key.LogStarting("read ").size(), 10U);
}

TEST_F(ContenuCle, DownloadDateIsShownInLocalTime) {
    const DateSettingsGuard guard;
    // Set before the insertions are built, as their summaries hold the local time: 10:00:30 plus
    // one hour is 11:00:30, shown as 11:01.
    GetDateSettings().EnableLocalTime = true;
    GetDateSettings().OffsetHours = 1;
    Charge(VuAvecOverview(0));
    EXPECT_NEAR(thread.Insertions().at(0).DateDechargementLocale,
                EncodeDateTime(2006, 12, 1, 11, 1), kOneMilliSecond);
}

}  // namespace
}  // namespace karvelon::acquisition::test_uRuxFlashContenu
