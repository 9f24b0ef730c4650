// Card sessions against the fake PC/SC table and the fake tachograph card.
#include "acquisition/pcsc/uZemSource1BCard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "acquisition/pcsc/tests/CardTestSupport.h"

namespace karvelon::acquisition::test {
namespace {

using kt::CardFileBuilder;
using kt::CardKind;

// The content is signed so that the card can answer signature requests with something the decoder
// is able to check.
CardFileBuilder CardFile(CardKind kind) { return kt::MakeCardFile(kt::SignedCardContent(kind)); }

// Seconds since 1970 in 32 bits, the same form as the date written to the card, so that the two
// can be compared directly.
std::uint32_t NowSeconds() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

// The squeezed events of a complete reading of the EFs, in order, each signed or not.
std::vector<int> ReadingEvents(const std::vector<std::pair<std::uint16_t, bool>>& efs) {
    // The fixed start of a reading: the two chip files, the identification, the announced total,
    // then the two certificates. The reads of the card type and of the identification raise
    // further dsetCustom events before dsetIdentified, which squeezing folds into the one before
    // them.
    std::vector<int> types = {dsetConnecting, dsetReadFile, dsetCustom, dsetReadFile, dsetCustom,
                              dsetIdentified, dsetCustom,   dsetReadFile, dsetCustom,
                              dsetReadFile,   dsetCustom};
    for (const auto& [id, signed_] : efs) {
        // A signed EF is hashed before it is read and signed after. The second dsetCustom reports
        // the progress made by the signature's own bytes.
        if (signed_) {
            types.insert(types.end(), {dsetHashFile, dsetReadFile, dsetCustom, dsetSignFile,
                                       dsetCustom});
        } else {
            types.insert(types.end(), {dsetReadFile, dsetCustom});
        }
        // The period is worked out once EF 0504 has been read and signed, and before the next EF
        // is touched.
        if (id == 0x0504) types.push_back(dsetPeriodAvailable);
    }
    return types;
}

// The EFs of a driver card in reading order. EF 050E is the one without a signature, and also the
// one that gets the new download date afterwards.
const std::vector<std::pair<std::uint16_t, bool>> kDriverReading = {
    {0x0501, true}, {0x0520, true}, {0x050E, false}, {0x0521, true}, {0x0502, true},
    {0x0503, true}, {0x0504, true}, {0x0505, true},  {0x0506, true}, {0x0508, true},
    {0x0522, true}};

TEST(CardSession, ADriverCardIsReadInTheOrderOfItsListAndLeftForTheUser) {
    CardBench bench;
    const CardFileBuilder file = CardFile(CardKind::Driver);
    bench.Open();
    const auto card = bench.Insert(file);
    // The clock is taken on both sides of the reading, because the date written to the card can
    // only be checked as lying between the two.
    const std::uint32_t before = NowSeconds();
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnecting));
    const std::uint32_t after = NowSeconds();

    std::vector<int> expected = ReadingEvents(kDriverReading);
    expected.insert(expected.end(), {dsetDataAvailable, dsetDisconnecting});
    EXPECT_EQ(bench.Squeezed(), expected);
    // Hash, read and signature events name the EF being worked on.
    std::vector<int> worked;
    for (const SeenEvent& e : bench.events) {
        // Neighbouring repeats are dropped, so an EF appears once for each time the reading moves
        // on to it.
        if (e.type == dsetReadFile && (worked.empty() || worked.back() != e.currentEF)) {
            worked.push_back(e.currentEF);
        }
    }
    EXPECT_EQ(worked, (std::vector<int>{0x0002, 0x0005, 0xC108, 0xC100, 0x0501, 0x0520, 0x050E,
                                        0x0521, 0x0502, 0x0503, 0x0504, 0x0505, 0x0506, 0x0508,
                                        0x0522}));
    // The expected total, announced after identification, is what the card holds.
    int total = 0;
    // Only the contents count here: the announced total leaves out the signatures, although the
    // progress values include them.
    for (const std::uint16_t id : {0x0002, 0x0005, 0x0501, 0xC100, 0xC108, 0x0520, 0x050E,
                                   0x0521, 0x0502, 0x0503, 0x0504, 0x0505, 0x0506, 0x0508,
                                   0x0522}) {
        total += static_cast<int>(card->Content(id).size());
    }
    const auto identified = std::find_if(bench.events.begin(), bench.events.end(),
                                         [](const SeenEvent& e) { return e.type == dsetIdentified; });
    ASSERT_NE(identified, bench.events.end());
    // The event right after dsetIdentified carries the total, because the owner hands over its
    // list while that event is being handled. The minus sign tells the total from the progress
    // values, which count upwards.
    EXPECT_EQ((identified + 1)->value, -total);

    const std::uint32_t id = bench.events.front().sessionID;
    TZem_Source1BCard& source = *bench.source;
    EXPECT_EQ(source.GetSessionName(id, 0), "1000000123456700");
    EXPECT_EQ(source.GetIdentifiant(id, 0), "DUPONT_JEAN");
    EXPECT_EQ(source.GetItemNation(id), 0x11);
    // The data type is the card type byte of EF 0501, 1 for a driver card.
    EXPECT_EQ(source.GetDataType(id, 0), 1);
    EXPECT_EQ(source.GetNomFichier(id), kReader);
    EXPECT_EQ(source.GetPeriodBegin(id, 0), EncodeDateTime(2006, 11, 28, 0, 0));
    EXPECT_EQ(source.GetPeriodEnd(id, 0), EncodeDateTime(2006, 11, 30, 0, 0));
    EXPECT_TRUE(source.IsSessionBusy(id));

    // The stream holds the card's blocks; EF 050E as it was before the download date was written.
    EXPECT_EQ(bench.data, kt::ExpectedSessionStream(file, kt::TrayList(CardKind::Driver)));
    // Exactly one write is allowed on the whole card: four bytes at the start of EF 050E, highest
    // byte first.
    const auto updates = card->Updates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].fid, 0x050E);
    EXPECT_EQ(updates[0].offset, 0u);
    ASSERT_EQ(updates[0].bytes.size(), 4u);
    const std::uint32_t written = static_cast<std::uint32_t>(
        updates[0].bytes[0] << 24 | updates[0].bytes[1] << 16 | updates[0].bytes[2] << 8 |
        updates[0].bytes[3]);
    EXPECT_GE(written, before);
    EXPECT_LE(written, after);
    EXPECT_TRUE(bench.Logged("*** Lecture terminée ***"));

    // The card stays in its reader: the session waits for it to leave.
    bench.pcsc.RemoveCard(kReader);
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnected));
    EXPECT_EQ(bench.source->Sessions().Count(), 0);
    EXPECT_EQ(bench.pcsc.ConnectedHandles(), 0);
}

TEST(CardSession, TheStreamDecodesAsACardFileWithCheckedSignatures) {
    CardBench bench;
    bench.Open();
    bench.Insert(CardFile(CardKind::Driver));
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDataAvailable));
    // Decoding the stream proves more than comparing bytes: the signatures have to match the
    // contents they were stored with. EF 050E is left out of the loop below because it carries
    // none.
    const auto lecture = DecodeSessionStream(bench.data);
    ASSERT_NE(lecture, nullptr);
    for (const char* ef : {"0501", "0520", "0521", "0502", "0503", "0504", "0505", "0506", "0508",
                           "0522"}) {
        EXPECT_NE(lecture->SignatureTXT.find("F_" + std::string(ef) + "_CT"), std::string::npos)
            << ef << "\n"
            << lecture->SignatureTXT;
    }
    EXPECT_EQ(lecture->GetTypeProprietaire(), tpConducteur);
}

TEST(CardSession, EveryCardKindIsReadWithItsOwnList) {
    struct Case {
        CardKind kind;
        std::string identifier;
        std::string holder;
        std::uint8_t nation;
    };
    // Control and company cards have no holder and no nation here. Their identifier is the
    // hexadecimal form of eight bytes of EF 0002, while a workshop card has a card number of its
    // own in EF 0520.
    for (const Case& c : {Case{CardKind::Workshop, "W000000123456700", "DUPONT_JEAN", 0x11},
                          Case{CardKind::Control, "000012340B060102", "", 0},
                          Case{CardKind::Company, "000012340B060102", "", 0}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        CardBench bench;
        const CardFileBuilder file = CardFile(c.kind);
        bench.Open();
        const auto card = bench.Insert(file);
        ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnecting));
        EXPECT_TRUE(bench.Has(dsetDataAvailable));
        // Of these three kinds only the workshop card holds driver activities, so only it reports
        // a period.
        EXPECT_EQ(bench.Has(dsetPeriodAvailable), c.kind == CardKind::Workshop);
        EXPECT_EQ(bench.data, kt::ExpectedSessionStream(file, kt::TrayList(c.kind)));
        const std::uint32_t id = bench.events.front().sessionID;
        // The values of CardKind are the same as the card type bytes, so they can be compared
        // after a cast.
        EXPECT_EQ(bench.source->GetDataType(id, 0), static_cast<int>(c.kind));
        EXPECT_EQ(bench.source->GetSessionName(id, 0), c.identifier);
        EXPECT_EQ(bench.source->GetIdentifiant(id, 0), c.holder);
        EXPECT_EQ(bench.source->GetItemNation(id), c.nation);
        EXPECT_TRUE(card->Updates().empty());  // only driver cards get the download date
    }
}

TEST(CardSession, AnEmptyRequestReadsOnlyTheChipFilesAndStillWritesTheDownloadDate) {
    CardBench bench;
    const CardFileBuilder file = CardFile(CardKind::Driver);
    // An empty list adds nothing, so the session keeps just EF 0002 and EF 0005. Both are read,
    // which is enough for dsetDataAvailable.
    bench.request = [](int) { return std::string(); };
    bench.Open();
    const auto card = bench.Insert(file);
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnecting));
    EXPECT_TRUE(bench.Has(dsetDataAvailable));
    EXPECT_TRUE(bench.Has(dsetPeriodAvailable));
    EXPECT_EQ(bench.data, kt::ExpectedSessionStream(file, ""));
    // The period event is sent although EF 0504 was not asked for, but the period itself stays 0.
    EXPECT_EQ(bench.source->GetPeriodBegin(bench.events.front().sessionID, 0), 0);
    // The date is written without looking at the list, so EF 050E is updated even though it was
    // never requested.
    ASSERT_EQ(card->Updates().size(), 1u);
    EXPECT_EQ(card->Updates()[0].fid, 0x050E);
}

TEST(CardSession, WithoutTheDownloadOptionNothingIsWritten) {
    CardBench bench;
    // The option is copied when the reading thread is created, so it has to be set before the card
    // goes in.
    bench.Open().WriteLastDownload = false;
    const auto card = bench.Insert(CardFile(CardKind::Driver));
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnecting));
    EXPECT_TRUE(bench.Has(dsetDataAvailable));
    EXPECT_TRUE(card->Updates().empty());
}

TEST(CardSession, AReadingThatStopsEarlyClosesWithoutAnOutcome) {
    struct Case {
        const char* name;
        std::function<void(kt::FakeTachoCard&)> tweak;
        const char* logged;
    };
    // Each case leaves the reading at another point before its outcome is reported: the first and
    // the last by an early return, the short answer by an exception.
    const Case cases[] = {
        {"unusable card type",
         [](kt::FakeTachoCard& card) {
             // Types 1 to 4 are known, so 5 is the first value above the range.
             kt::ByteVector application = card.Content(0x0501);
             application[0] = 5;
             card.SetContent(0x0501, application);
         },
         "Type de carte non utilisable !"},
        {"short answer", [](kt::FakeTachoCard& card) { card.ShortReads(0x0502); },
         "*** Lecture abandonnée ***"},
        {"no tachograph application",
         [](kt::FakeTachoCard& card) { card.FailApplicationSelect(0x6A82); },
         "Erreur de lecture carte : impossible de sélectionner le DF Tachograph"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CardBench bench;
        bench.Open();
        bench.Insert(CardFile(CardKind::Driver), c.tweak);
        ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnecting));
        EXPECT_TRUE(bench.Logged(c.logged));
        // Neither outcome may appear: dsetError is kept for a reading that ran to its end with an
        // EF missing.
        for (const auto type : {dsetDataAvailable, dsetError}) EXPECT_FALSE(bench.Has(type));
        bench.pcsc.RemoveCard(kReader);
        ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnected));
    }
}

TEST(CardSession, AnIdentificationThatCannotBeSelectedEndsInError) {
    CardBench bench;
    bench.Open();
    // EF 0520 is needed twice, for the identification and as a listed file. The first failure only
    // leaves the name, holder and nation empty and the reading goes on; the second leaves the EF
    // unread, which turns the outcome into dsetError.
    bench.Insert(CardFile(CardKind::Driver))->FailSelect(0x0520, 0x6A82);
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnecting));
    EXPECT_TRUE(bench.Logged("Erreur Select Fichier $0520 : 6A82"));
    const std::uint32_t id = bench.events.front().sessionID;
    EXPECT_EQ(bench.source->GetSessionName(id, 0), "");
    EXPECT_EQ(bench.source->GetIdentifiant(id, 0), "");
    EXPECT_EQ(bench.source->GetItemNation(id), 0);
    EXPECT_TRUE(bench.Has(dsetError));
    EXPECT_FALSE(bench.Has(dsetDataAvailable));
    // IsSessionBusy answers true only when each listed EF has its data, so a missing one makes it
    // false.
    EXPECT_FALSE(bench.source->IsSessionBusy(id));
}

TEST(CardSession, AnEfOf300BytesIsReadAs253Then47) {
    kt::CardFileContent content = kt::SignedCardContent(CardKind::Driver);
    // The four pointer bytes in front of the structure bring the EF to 296 + 4 = 300 bytes.
    content.activity.structureLength = 296;
    CardBench bench;
    bench.Open();
    const auto card = bench.Insert(kt::MakeCardFile(content));
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDataAvailable));
    const auto commands = card->Commands();
    const kt::ByteVector select0504 = {0x00, 0xA4, 0x02, 0x0C, 0x02, 0x05, 0x04};
    // The search runs backwards to the last select of EF 0504, and base() then gives the command
    // just after it.
    const auto at = std::find(commands.rbegin(), commands.rend(), select0504);
    ASSERT_NE(at, commands.rend());
    std::vector<kt::ByteVector> reads;
    for (auto it = at.base(); it != commands.end() && reads.size() < 2; ++it) {
        // 0xB0 marks a read, so the hash command between select and read is passed over.
        if ((*it)[1] == 0xB0) reads.push_back(*it);
    }
    // The offset and length bytes show the split: 0xFD (253) bytes at 0, then 0x2F (47) bytes at
    // 0xFD.
    EXPECT_EQ(reads, (std::vector<kt::ByteVector>{{0x00, 0xB0, 0x00, 0x00, 0xFD},
                                                   {0x00, 0xB0, 0x00, 0xFD, 0x2F}}));
}

TEST(CardSession, AnActivityPointerBeyondTheBufferLeavesTheActivitiesUnread) {
    CardBench bench;
    bench.Open();
    bench.Insert(CardFile(CardKind::Driver), [](kt::FakeTachoCard& card) {
        kt::ByteVector activity = card.Content(0x0504);
        // The pointers count from the byte after themselves, so the buffer they refer to is four
        // bytes shorter than the EF. The first pointer is set one past that length, the smallest
        // value that must be refused.
        const std::size_t length = activity.size() - 4;
        activity[0] = static_cast<std::uint8_t>((length + 1) >> 8);
        activity[1] = static_cast<std::uint8_t>(length + 1);
        card.SetContent(0x0504, activity);
    });
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnecting));
    const std::vector<int> seen = bench.Squeezed();
    const auto period = std::find(seen.begin(), seen.end(), dsetPeriodAvailable);
    ASSERT_NE(period, seen.end());
    // Searching from the period event onwards checks the order too: the bad pointer is noticed
    // before the period is announced, yet the reading goes on and fails only at its end.
    EXPECT_NE(std::find(period, seen.end(), dsetError), seen.end());
    EXPECT_FALSE(bench.Has(dsetDataAvailable));
    EXPECT_EQ(bench.source->GetPeriodBegin(bench.events.front().sessionID, 0), 0);
}

TEST(CardSession, AFileThatCannotBeSelectedIsNotReadFromThePreviousOne) {
    // After a failed select the card still points at EF 0504, larger than 0505: nothing of it
    // may be taken for the vehicles.
    CardBench bench;
    bench.Open();
    const auto card = bench.Insert(CardFile(CardKind::Driver));
    card->FailSelect(0x0505, 0x6A82);
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnecting));
    EXPECT_TRUE(bench.Has(dsetError));
    EXPECT_TRUE(bench.Logged("Erreur Select Fichier $0505 : 6A82"));
    for (const kt::ByteVector& command : card->Commands()) {
        // The card lists 4 vehicle records of 31 bytes plus a 2-byte pointer, 126 bytes in all, so
        // a read of that length could only be meant for EF 0505.
        EXPECT_FALSE(command.size() == 5 && command[1] == 0xB0 && command[4] == 4 * 31 + 2)
            << "a read of the vehicles' size";
    }
}

TEST(CardSession, AFailedHashLeavesTheFileReadButUnsigned) {
    CardBench bench;
    bench.Open();
    // Hash and signature share the instruction byte 0x2A, so both fail for EF 0502 and both log
    // lines are expected. The content is still read, and the outcome therefore stays
    // dsetDataAvailable.
    bench.Insert(CardFile(CardKind::Driver))->FailInstruction(0x2A, 0x0502, 0x6985);
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnecting));
    EXPECT_TRUE(bench.Logged("Erreur hachage du fichier : 6985"));
    EXPECT_TRUE(bench.Logged("Erreur signature du fichier $0502 : 6985"));
    EXPECT_TRUE(bench.Has(dsetDataAvailable));
    const auto lecture = DecodeSessionStream(bench.data);
    ASSERT_NE(lecture, nullptr);
    EXPECT_EQ(lecture->SignatureTXT.find("F_0502_CT"), std::string::npos);
    EXPECT_NE(lecture->SignatureTXT.find("F_0503_CT"), std::string::npos);
}

TEST(CardSession, AFailedReadIsLoggedAndEndsInError) {
    CardBench bench;
    bench.Open();
    // Select still works here and only the read fails, so this covers a different path from a file
    // that cannot be selected. EF 0506 keeps no data, and that alone turns the outcome into
    // dsetError.
    bench.Insert(CardFile(CardKind::Driver))->FailInstruction(0xB0, 0x0506, 0x6281);
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnecting));
    EXPECT_TRUE(bench.Logged("Erreur Lecture Fichier ReadLow : 6281"));
    EXPECT_TRUE(bench.Has(dsetError));
}

TEST(CardSession, ListEntriesAreParsedAndSpecialFilesReadByTheOwner) {
    CardBench bench;
    const CardFileBuilder file = CardFile(CardKind::Driver);
    // Only three entries count: 1281 (0501), -49416 (C108, unsigned) and *1312 (0520, read by the
    // owner). "x", the empty piece and 70000, which exceeds 65535, are dropped; the second 1281
    // and -2 name EFs that are already listed.
    bench.request = [](int) { return std::string(" 1281 ; -49416;x;;*1312; 70000;1281;-2"); };
    TZem_Source1BCard& source = bench.Open();
    std::thread::id specialThread;
    source.OnSpecialFileRead = [&](std::uint32_t, std::uint16_t id, int size, TByteStream& stream,
                                   TAPDUCard&, int& err) {
        specialThread = std::this_thread::get_id();
        EXPECT_EQ(id, 0x0520);
        EXPECT_EQ(size, 143);
        stream = {1, 2, 3};
        // The error value must be set to 0 by the handler, or the EF counts as unread.
        err = 0;
    };
    bench.Insert(file);
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnecting));
    EXPECT_TRUE(bench.Has(dsetDataAvailable));
    // The handler runs on the reading thread, not on the one that pumps the events.
    EXPECT_NE(specialThread, std::this_thread::get_id());
    kt::ByteVector expected = kt::ExpectedSessionStream(file, "1281;-49416");
    CardFileBuilder special;
    // The special EF comes last and without a signature block, since "*" switches signing off as
    // "-" does.
    special.AddEF(0x0520, {1, 2, 3});
    const kt::ByteVector block = special.Build();
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(bench.data, expected);
}

TEST(CardSession, ACardPulledDuringTheReadingEndsTheSessionWithoutData) {
    CardBench bench;
    TZem_Source1BCard& source = bench.Open();
    bench.Insert(CardFile(CardKind::Driver));
    // The bench's own handler is kept and called first, so events are still recorded and the list
    // is still supplied.
    const auto owner = source.OnEvent;
    source.OnEvent = [&](TZem_Source& src, TZem_SourceEventType type, std::uint32_t id,
                         std::int32_t index) {
        owner(src, type, id, index);
        // dsetReadFile is sent before the first byte is asked for, so the card goes away with EF
        // 0503 selected but not yet read.
        if (type == dsetReadFile && bench.source->GetCurrentEF(id) == 0x0503) {
            bench.pcsc.RemoveCard(kReader);
        }
    };
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnected));
    EXPECT_TRUE(bench.Logged("*** Lecture abandonnée ***"));
    EXPECT_FALSE(bench.Has(dsetDataAvailable));
    EXPECT_FALSE(bench.Has(dsetError));
    const std::vector<int> seen = bench.Squeezed();
    // A reading that breaks off still passes through both closing events, in the same order as a
    // complete one.
    EXPECT_EQ(std::vector<int>(seen.end() - 2, seen.end()),
              (std::vector<int>{dsetDisconnecting, dsetDisconnected}));
}

TEST(CardSession, ARemovedCardEndsTheSessionSoonAfter) {
    CardBench bench;
    bench.Open();
    bench.Insert(CardFile(CardKind::Control));
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnecting));
    // While the card stays, the session stays.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) bench.Turn();
    EXPECT_FALSE(bench.Has(dsetDisconnected));
    EXPECT_EQ(bench.source->Sessions().Count(), 1);
    bench.pcsc.RemoveCard(kReader);
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnected));
    EXPECT_EQ(bench.Squeezed().back(), dsetDisconnected);
}

TEST(CardSession, AReaderUnpluggedWithItsCardEndsTheSession) {
    CardBench bench;
    bench.Open();
    bench.Insert(CardFile(CardKind::Company));
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnecting));
    // The card is not taken out first: the loss of the reader alone has to end the wait.
    bench.pcsc.RemoveReader(kReader);
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDisconnected));
    EXPECT_EQ(bench.source->Sessions().Count(), 0);
}

TEST(CardSession, DestroyingTheSourceEndsItsSessionsWithoutEvents) {
    struct Case {
        const char* name;
        TZem_SourceEventType waitFor;
    };
    // The two cases catch the thread in different places: waiting for the card to leave, and in
    // the midst of its exchanges with the card.
    for (const Case c : {Case{"card left after reading", dsetDisconnecting},
                         Case{"in the middle of a reading", dsetIdentified}}) {
        SCOPED_TRACE(c.name);
        CardBench bench;
        bench.Open();
        bench.Insert(CardFile(CardKind::Driver));
        ASSERT_TRUE(bench.PumpUntilEvent(c.waitFor));
        const std::size_t seen = bench.events.size();
        bench.source.reset();
        // Whatever was still queued for the destroyed source is delivered now and must not reach
        // the handler.
        bench.ui.ProcessPending();
        EXPECT_EQ(bench.events.size(), seen);
        EXPECT_EQ(bench.pcsc.OpenContexts(), 0);
        // No open context or handle means that the thread has really ended and released its card,
        // not merely gone quiet.
        EXPECT_EQ(bench.pcsc.ConnectedHandles(), 0);
    }
}

TEST(CardSession, ACardAlreadyInTheReaderIsReadAtStart) {
    CardBench bench;
    // The card goes in before the source exists, so it must be found by its presence and not by a
    // change of state.
    bench.Insert(CardFile(CardKind::Company));
    bench.Open();
    EXPECT_TRUE(bench.PumpUntilEvent(dsetDataAvailable));
}

TEST(CardSession, AnOwnerIsToldOnceTheCardIsIdentified) {
    CardBench bench;
    TZem_Source1BCard& source = bench.Open();
    TAPDUCard* seenCard = nullptr;
    std::string holderThen;
    source.OnAfterIdentified = [&](TZem_Source1BCard& src, int, int, TByteStream*, TAPDUCard* card,
                                   int&) {
        seenCard = card;
        // The holder can already be asked for here, because the item is filled before the owner is
        // told.
        holderThen = src.GetIdentifiant(bench.events.back().sessionID, 0);
    };
    bench.Insert(CardFile(CardKind::Driver));
    ASSERT_TRUE(bench.PumpUntilEvent(dsetIdentified));
    EXPECT_NE(seenCard, nullptr);
    EXPECT_EQ(holderThen, "DUPONT_JEAN");
}

TEST(CardSource, AnInactiveSourceOpensNoSession) {
    CardBench bench;
    TZem_Source1BCard& source = bench.Open();
    source.SetActif(false);
    EXPECT_TRUE(source.Watch().SelectedReaders().empty());
    const TAtr atr(TZem_Source1BCard::kKnownAtr1);
    // CardFound is called directly, as if the watch had found a card just before it was switched
    // off. The session is made and then dropped again before dsetConnecting, hence the first log
    // line without the second.
    source.CardFound(&atr, kReader);
    EXPECT_EQ(source.Sessions().Count(), 0);
    EXPECT_TRUE(bench.events.empty());
    EXPECT_TRUE(bench.Logged("FAtrFound avant dsetConnecting"));
    EXPECT_FALSE(bench.Logged("FAtrFound après dsetConnecting"));
    // No answer to reset means no card to read, so nothing is opened.
    source.CardFound(nullptr, kReader);
    EXPECT_EQ(source.Sessions().Count(), 0);
    source.SetActif(true);
    EXPECT_EQ(source.Watch().SelectedReaders(), std::vector<std::string>{kReader});
}

TEST(CardSource, ReaderPresenceIsReportedWhenItChanges) {
    CardBench bench(std::vector<std::string>{});
    TZem_Source1BCard& source = bench.Open();
    std::vector<int> reported;
    source.SetOnReaderPresence([&](TZem_Source1BCard&, int absent) { reported.push_back(absent); });
    // Setting the handler reports the present state at once: 1 stands for absent, 0 for present.
    EXPECT_EQ(reported, std::vector<int>{1});
    EXPECT_FALSE(source.ReadersPresent());
    bench.pcsc.AddReader(kReader);
    for (int i = 0; i < 6; ++i) bench.Turn();  // the reader list is looked at every 5 s
    // Several checks may have taken place, but only the change is reported.
    EXPECT_EQ(reported, (std::vector<int>{1, 0}));
    EXPECT_TRUE(source.ReadersPresent());
    bench.Insert(CardFile(CardKind::Control));
    EXPECT_TRUE(bench.PumpUntilEvent(dsetDataAvailable));
}

TEST(CardSource, TheMakersReaderAloneIsWatchedWhenAsked) {
    CardBench bench({"ACS ACR38U 00 00", "Zivididuzezad RUX 01 00"});
    TZem_Source1BCard& source = bench.Open(true);
    // The maker's reader is recognised by a mark anywhere in its name, whatever the case of its
    // letters.
    EXPECT_EQ(source.Watch().SelectedReaders(),
              std::vector<std::string>{"Zivididuzezad RUX 01 00"});
    // A card in the other reader must cause no event at all.
    bench.Insert(CardFile(CardKind::Control), "ACS ACR38U 00 00");
    for (int i = 0; i < 3; ++i) bench.Turn();
    EXPECT_TRUE(bench.events.empty());
    bench.Insert(CardFile(CardKind::Control), "Zivididuzezad RUX 01 00");
    ASSERT_TRUE(bench.PumpUntilEvent(dsetDataAvailable));
    EXPECT_EQ(source.GetNomFichier(bench.events.front().sessionID), "Zivididuzezad RUX 01 00");
}

TEST(CardSource, AWatchWhoseServiceStoppedIsMadeAgain) {
    CardBench bench;
    TZem_Source1BCard& source = bench.Open();
    bench.Turn();
    bench.pcsc.SetServiceRunning(false);
    bench.Turn();
    // The lost service shows up as a watch that is no longer connected, and this is what makes the
    // source build a new one at a later check.
    EXPECT_FALSE(source.Watch().Connected());
    bench.pcsc.SetServiceRunning(true);
    for (int i = 0; i < 6; ++i) bench.Turn();
    EXPECT_TRUE(source.Watch().Connected());
    bench.Insert(CardFile(CardKind::Control));
    EXPECT_TRUE(bench.PumpUntilEvent(dsetDataAvailable));
}

TEST(CardSource, WithoutALibraryTheSourceSeesNoReader) {
    // A default TSCardApi has no entry bound, which stands for a system without the library.
    const auto nothing = std::make_shared<TSCardApi>();
    TZem_Source1BCard source(false, nothing);
    std::vector<int> reported;
    source.SetOnReaderPresence([&](TZem_Source1BCard&, int absent) { reported.push_back(absent); });
    EXPECT_EQ(reported, std::vector<int>{1});
    EXPECT_FALSE(source.Watch().Connected());
    // The ticks go far enough for several reader checks, each of which makes a new watch; none of
    // them may raise or open a session.
    for (std::uint32_t tick = 1000; tick < 20000; tick += 1000) source.TimerStep(tick);
    EXPECT_EQ(source.Sessions().Count(), 0);
    EXPECT_EQ(source.GetFormatCode(), 191);
    // An unknown session has no current EF, which is reported as -1.
    EXPECT_EQ(source.GetCurrentEF(7), -1);
}

}  // namespace
}  // namespace karvelon::acquisition::test
