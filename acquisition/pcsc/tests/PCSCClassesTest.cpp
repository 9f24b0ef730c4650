// Answers-to-reset, reader states, the resource manager's polls and reader connections, against
// the fake PC/SC table.
#include "acquisition/pcsc/PCSCClasses.h"

#include <gtest/gtest.h>

#include "acquisition/pcsc/APDUCard.h"
#include "acquisition/pcsc/testing/FakePCSC.h"

namespace karvelon::acquisition::test {
namespace {

namespace kt = karvelon::testing;
using Bytes = std::vector<std::uint8_t>;

// std::span has no equality operator, so the bytes are copied into a vector that EXPECT_EQ can
// compare and print.
Bytes Of(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// Fills the answer-to-reset from raw bytes, the way a card's is, rather than through the hex
// parser.
TAtr AtrOf(const Bytes& bytes) {
    TAtr atr;
    atr.SetBytes(bytes);
    return atr;
}

// An X stands for an open half-byte: it becomes 0 in both the byte and the mask, so 9X parses to
// 90 with mask F0, and x7 to 07 with mask 0F. Hex() gives the text back as typed, case and
// separators included, and MaskHex() reuses those separators. An empty text counts as having a
// complete mask.
TEST(Atr, HexTextsParseIntoBytesAndAMask) {
    struct Case {
        std::string text;
        Bytes bytes;
        Bytes mask;
        std::string maskHex;
    };
    for (const Case& c : {
             Case{"3B 9X 13", {0x3B, 0x90, 0x13}, {0xFF, 0xF0, 0xFF}, "FF F0 FF"},
             Case{"3b,x7|13", {0x3B, 0x07, 0x13}, {0xFF, 0x0F, 0xFF}, "FF,0F|FF"},
             Case{"3B9713", {0x3B, 0x97, 0x13}, {0xFF, 0xFF, 0xFF}, "FFFFFF"},
             Case{"", {}, {}, ""},
         }) {
        SCOPED_TRACE(c.text);
        TAtr atr;
        atr.SetHex(c.text);
        EXPECT_EQ(Of(atr.Bytes()), c.bytes);
        EXPECT_EQ(Of(atr.Mask()), c.mask);
        EXPECT_EQ(atr.Hex(), c.text);
        EXPECT_EQ(atr.MaskHex(), c.maskHex);
        EXPECT_TRUE(atr.IsMaskComplete());
    }
}

// A rejected text raises nothing and leaves the former bytes and mask in place, so a caller learns
// of it only by reading the value back. The texts fail for an odd digit count, a separator inside
// a byte, a letter that is not hex, a separator that is not accepted, and excess length.
TEST(Atr, MalformedOrLongTextsAreIgnored) {
    // 64 digits make 32 bytes, one more than a text may hold. The 62 digits at the end of the test
    // make 31 bytes and are taken.
    const std::string thirtyTwo(64, 'A');
    for (const std::string& text : {std::string("3B 9"), std::string("3 B"), std::string("3G"),
                                    std::string("3B-97"), thirtyTwo}) {
        SCOPED_TRACE(text);
        TAtr atr("3B 97");
        atr.SetHex(text);
        EXPECT_EQ(atr.Hex(), "3B 97");
        EXPECT_EQ(Of(atr.Bytes()), (Bytes{0x3B, 0x97}));
        atr.SetMaskHex(text);
        EXPECT_EQ(Of(atr.Mask()), (Bytes{0xFF, 0xFF}));
    }
    TAtr longest(std::string(62, 'B'));
    EXPECT_EQ(longest.Length(), 31u);
}

// A card matches when its length equals the pattern's and its bytes agree wherever the mask has
// bits. For 3B 97 13, 97 masked with F0 gives 90, which matches; 87 gives 80, which does not.
TEST(Atr, MatchingHonoursTheMaskAndTheLength) {
    const TAtr pattern("3B 9X 13");
    struct Case {
        Bytes card;
        bool matches;
    };
    for (const Case& c : {Case{{0x3B, 0x97, 0x13}, true}, Case{{0x3B, 0x90, 0x13}, true},
                          Case{{0x3B, 0x97, 0x13, 0x00}, false}, Case{{0x3B, 0x87, 0x13}, false},
                          Case{{0x3B, 0x97}, false}}) {
        SCOPED_TRACE(::testing::PrintToString(c.card));
        TAtr rest;
        EXPECT_EQ(pattern.Match(AtrOf(c.card), &rest), c.matches);
        if (c.matches) {
            // The rest holds the card's bits that the mask leaves open: 97 yields 07, and the
            // fully masked bytes yield 00.
            const auto low = static_cast<std::uint8_t>(c.card[1] & 0x0F);
            EXPECT_EQ(Of(rest.Bytes()), (Bytes{0x00, low, 0x00}));
        }
    }
    // A mask shorter than the bytes never matches, even against identical bytes, because the third
    // byte has no mask to be compared under.
    TAtr incomplete("3B 97 13");
    incomplete.SetMaskHex("FF FF");
    EXPECT_FALSE(incomplete.Match(AtrOf({0x3B, 0x97, 0x13})));
}

TEST(Atr, BytesFromTheApiAreCutTo32AndANewLengthClearsTheMask) {
    TAtr atr("3B 9X 13");
    // Three bytes replace three, so the mask from the text survives, although the bytes it was
    // written for are gone.
    atr.SetBytes(Bytes{0x3B, 0x91, 0x14});
    EXPECT_EQ(Of(atr.Mask()), (Bytes{0xFF, 0xF0, 0xFF}));
    // 40 bytes are cut to 32, one more than a hex text may give. The length is no longer 3, so the
    // mask is emptied and this value cannot serve as a pattern until it gets a new one.
    atr.SetBytes(Bytes(40, 0x3B));
    EXPECT_EQ(atr.Length(), 32u);
    EXPECT_EQ(atr.MaskLength(), 0u);
    EXPECT_FALSE(atr.IsMaskComplete());
    atr.Clear();
    EXPECT_TRUE(atr.Empty());
}

// The states depend on the length of the answer-to-reset as well as on the flags: kScStatePresent
// alone gives rsCardPresent with 4 bytes but rsEmpty with none.
TEST(ReaderStates, ApiFlagsMapToStates) {
    struct Case {
        ScDword flags;
        std::size_t atr;
        TReaderStates states;
    };
    for (const Case& c : {
             Case{kScStateEmpty, 0, {rsEmpty}},
             Case{kScStateIgnore | kScStateUnknown, 0, {rsIgnore, rsReaderUnknown}},
             Case{kScStateUnavailable, 0, {rsUnavailable}},
             Case{kScStatePresent, 4, {rsCardPresent}},
             Case{kScStatePresent | kScStateInUse, 4, {rsCardPresent, rsShared, rsUnpowered}},
             Case{kScStatePresent | kScStateExclusive | kScStateMute, 4,
                  {rsCardPresent, rsExclusive, rsUnpowered, rsMute}},
             Case{kScStatePresent, 0, {rsEmpty}},  // a card without an answer-to-reset
             Case{kScStatePresent | 0x00050000, 2, {rsCardPresent}},  // event counter ignored
         }) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(ReaderStatesOf(c.flags, c.atr), c.states);
    }
}

// Minus one marks a value that has no counterpart in the API, so it must not be passed on as a
// number. prDefault is 3, the T=0 bit 1 and the T=1 bit 2 together. In the other direction, an
// unknown protocol number becomes prNone.
TEST(ReaderStates, ValuesOutsideTheMappingsGiveMinusOne) {
    EXPECT_EQ(ScopeValue(dsSystem), 2);
    EXPECT_EQ(ScopeValue(dsNone), -1);
    EXPECT_EQ(ShareModeValue(smShared), 2);
    EXPECT_EQ(ShareModeValue(smExclusive), 1);
    EXPECT_EQ(ShareModeValue(smNone), -1);
    EXPECT_EQ(ProtocolValue(prT0), 1);
    EXPECT_EQ(ProtocolValue(prRaw), 4);
    EXPECT_EQ(ProtocolValue(prDefault), 3);
    EXPECT_EQ(ProtocolValue(prNone), -1);
    EXPECT_EQ(DispositionValue(diUnpower), 2);
    EXPECT_EQ(DispositionValue(diSwallow), -1);
    EXPECT_EQ(ProtocolOf(2), prT1);
    EXPECT_EQ(ProtocolOf(4), prRaw);
    EXPECT_EQ(ProtocolOf(0x10000), prNone);
}

// Both readers are selected but not yet polled, so the first GetStatusChange of a test reports
// them as changed. A test about later changes has to poll once beforehand.
class Manager : public ::testing::Test {
protected:
    void SetUp() override {
        pcsc.AddReader("A");
        pcsc.AddReader("B");
        manager.SetScope(dsSystem);
        manager.SelectAllReaders();
    }

    kt::FakePCSC pcsc;
    TResourceManager manager{pcsc.Api()};
};

TEST_F(Manager, AReaderJoinsTheChangedListOnlyForNewlySetStatesOfTheMask) {
    EXPECT_EQ(manager.Readers(), (std::vector<std::string>{"A", "B"}));
    manager.GetStatusChange(0);  // both first seen empty
    EXPECT_EQ(manager.ChangedReaders(), (std::vector<std::string>{"A", "B"}));
    // Both readers are still empty, and a state that was already set does not count again.
    EXPECT_FALSE(manager.GetStatusChange(0));

    pcsc.InsertAtr("A", {0x3B, 0x02, 0x14, 0x50});
    EXPECT_TRUE(manager.GetStatusChange(0));
    EXPECT_EQ(manager.ChangedReaders(), std::vector<std::string>{"A"});
    const TSelectedReaderState& a = *manager.SelectedState("A");
    EXPECT_EQ(a.newStates, TReaderStates{rsCardPresent});
    EXPECT_EQ(a.newFlags, kScStatePresent);
    EXPECT_EQ(Of(a.atr.Bytes()), (Bytes{0x3B, 0x02, 0x14, 0x50}));

    // Someone connects to the card: the reader changes, but not in a way the mask asks for.
    TSmartcardReader other(&manager, "A");
    // Connecting sets rsShared and rsUnpowered, neither of which the default mask asks for, and
    // rsCardPresent was set before. The poll therefore returns false, yet it still updates
    // newStates.
    other.Connect(smShared, prT0);
    EXPECT_FALSE(manager.GetStatusChange(0));
    EXPECT_EQ(manager.SelectedState("A")->newStates, (TReaderStates{rsShared, rsUnpowered}));
    // The disconnection has to be polled too. Otherwise rsShared would still be set from the last
    // poll, and the next connection would not count as newly setting it.
    other.Disconnect(diLeave);
    manager.GetStatusChange(0);
    manager.ChangeMask = {rsShared};
    other.Connect(smShared, prT0);
    EXPECT_TRUE(manager.GetStatusChange(0));
    other.Disconnect(diLeave);

    manager.ChangeMask = {rsEmpty, rsCardPresent};
    pcsc.RemoveCard("A");
    EXPECT_TRUE(manager.GetStatusChange(0));
    EXPECT_EQ(manager.SelectedState("A")->newStates, TReaderStates{rsEmpty});
}

// The state and the raw flags part ways here: the reader goes from empty to empty, so nothing is
// reported, while newFlags still carries kScStatePresent. The first poll uses up the report of the
// readers being first seen.
TEST_F(Manager, ACardWithoutAnAnswerToResetCountsAsEmpty) {
    manager.GetStatusChange(0);
    pcsc.InsertAtr("B", {});
    manager.GetStatusChange(0);
    EXPECT_TRUE(manager.ChangedReaders().empty());
    EXPECT_EQ(manager.SelectedState("B")->currentStates, TReaderStates{rsEmpty});
    EXPECT_EQ(manager.SelectedState("B")->newFlags, kScStatePresent);
}

// The failure code decides the outcome: the first one only makes the poll return false, an invalid
// handle raises, and having no readers ends the watch but keeps the context.
TEST_F(Manager, PollingErrorsAreNormalPassedOverOrStopTheWatch) {
    manager.SetWatchSelectedReaders(true);
    pcsc.FailEntry("SCardGetStatusChangeA", static_cast<ScLong>(0x80100017));
    EXPECT_FALSE(manager.GetStatusChange(0));
    pcsc.FailEntry("SCardGetStatusChangeA", static_cast<ScLong>(kScErrInvalidHandle));
    try {
        manager.GetStatusChange(0);
        ADD_FAILURE() << "a lost context must raise";
    } catch (const ESCardError& error) {
        EXPECT_STREQ(error.what(), "Resource manager not connected. Use scope property!");
    }
    pcsc.FailEntry("SCardGetStatusChangeA", static_cast<ScLong>(kScErrNoReadersAvailable));
    // Unlike the direct GetStatusChange call above, this poll deals with the failure itself, and
    // the only trace for the caller is that the watch is off.
    manager.PollSelected();
    EXPECT_FALSE(manager.WatchSelectedReaders());
    EXPECT_TRUE(manager.Connected());
}

TEST_F(Manager, AStoppedServiceDropsTheContextAndTellsTheClients) {
    pcsc.InsertAtr("A", {0x3B, 0x00});
    TAPDUCard card(&manager);
    card.SetReaderName("A");
    card.Connect(smShared, prT0);
    int disconnected = 0;
    manager.OnDisconnected = [&](TResourceManager&) { ++disconnected; };
    pcsc.SetServiceRunning(false);
    // The poll is what discovers the stopped service. It drops the context, empties both reader
    // lists and fires OnDisconnected once.
    manager.PollSelected();
    EXPECT_EQ(disconnected, 1);
    EXPECT_FALSE(manager.Connected());
    EXPECT_TRUE(manager.Readers().empty());
    EXPECT_TRUE(manager.SelectedReaders().empty());
    // The card loses its reader along with the context, so a Reader() pointer must not be kept
    // across a poll.
    EXPECT_EQ(card.Reader(), nullptr);
    // The context is given up without a release call, since the service that held it is gone.
    EXPECT_EQ(pcsc.Calls("SCardReleaseContext"), 0);
}

TEST_F(Manager, TheWatchTimerPollsOnceASecondWhileWatching) {
    manager.TimerTick(1000);
    EXPECT_EQ(pcsc.Calls("SCardGetStatusChangeA"), 0);  // not watching
    int steps = 0;
    manager.OnSelectedStateChange = [&](TResourceManager&) { ++steps; };
    for (const std::uint32_t tick : {1000u, 1500u, 1999u, 2000u, 4000u}) manager.TimerTick(tick);
    // Of the five ticks, 1000, 2000 and 4000 poll; 1500 and 1999 fall within a second of the poll
    // at 1000.
    EXPECT_EQ(pcsc.Calls("SCardGetStatusChangeA"), 3 * 2);  // two readers a poll
    EXPECT_EQ(steps, 1);  // the first poll found both readers
    // Across the counter's wrap.
    manager.TimerTick(0xFFFFFF00u);
    // The unsigned difference to the previous tick is 0x200, or 512 ms, so this tick does not
    // poll. Only the one before it adds a poll, which brings the total to four.
    manager.TimerTick(0x00000100u);
    EXPECT_EQ(pcsc.Calls("SCardGetStatusChangeA"), 4 * 2);
}

TEST_F(Manager, EntriesTheLibraryLacksRaiseTheirCode) {
    // True only when the call raises exactly the missing-entry code; returning normally or raising
    // another code both give false.
    const auto missing = [](auto&& call) {
        try {
            call();
        } catch (const ESCardError& error) {
            return error.ErrorCode() == kScErrEntryMissing;
        }
        return false;
    };
    std::string reader;
    EXPECT_TRUE(missing([&] { manager.IntroduceReader("C", "/dev/ttyS0"); }));
    EXPECT_TRUE(missing([&] { manager.ForgetReaderGroup("Groupe"); }));
    EXPECT_TRUE(missing([&] { manager.LocateCards({"Tachygraphe"}, reader); }));
    TSmartcardReaderGroup group(manager, "SCard$DefaultReaders");
    EXPECT_EQ(group.Readers(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(missing([&] { group.AddReader("A"); }));
    // The group hands out the manager's own reader object, not a copy, so a change made through
    // one is seen through the other.
    EXPECT_EQ(&group.Reader("A"), &manager.Reader("A"));
    try {
        group.Reader("Z");
        ADD_FAILURE();
    } catch (const ESCardError& error) {
        EXPECT_EQ(error.ErrorCode(), kScErrReaderNotInGroup);
    }
    pcsc.InsertAtr("A", {0x3B, 0x00});
    TAPDUCard card(&manager);
    card.SetReaderName("A");
    // The card is connected first so that TransmitControl cannot fail merely for want of a
    // connection.
    card.Connect(smShared, prT0);
    EXPECT_TRUE(missing([&] { card.TransmitControl(1); }));
    try {
        card.Reader()->SetAttribute(kScAttrDeviceSystemName, Bytes{1}, false);
        ADD_FAILURE();
    } catch (const ESCardError& error) {
        EXPECT_STREQ(error.what(), "Attribute not checked");
    }
}

TEST(ManagerSelection, OnlyReadersInAUsableStateStaySelected) {
    kt::FakePCSC pcsc;
    pcsc.SetReaderFlags("Ignore", kScStateIgnore);
    pcsc.SetReaderFlags("Unknown", kScStateUnknown);
    pcsc.SetReaderFlags("Unavailable", kScStateUnavailable);
    pcsc.SetReaderFlags("Empty", kScStateEmpty);
    pcsc.InsertAtr("Card", {0x3B, 0x00});
    TResourceManager manager(pcsc.Api());
    manager.SetScope(dsSystem);
    // Of the five flags, only an empty reader and one holding a card are kept; ignored, unknown
    // and unavailable readers are dropped.
    manager.SelectReadersWithState();
    EXPECT_EQ(manager.SelectedReaders(), (std::vector<std::string>{"Card", "Empty"}));
    // A poll that reports nothing leaves nothing selected.
    pcsc.FailEntry("SCardGetStatusChangeA", static_cast<ScLong>(kScErrTimeout));
    // The selection is replaced, not added to: Card and Empty were selected before this call and
    // are gone after it.
    manager.SelectReadersWithState();
    EXPECT_TRUE(manager.SelectedReaders().empty());
    // Code 0 is success and lifts the failure set above.
    pcsc.FailEntry("SCardGetStatusChangeA", 0);
    // Stricter than SelectReadersWithState: the reader must also hold a card, so Empty drops out.
    manager.SelectConnectableReaders();
    EXPECT_EQ(manager.SelectedReaders(), std::vector<std::string>{"Card"});
}

TEST(ManagerSelection, ReadersComeAndGoWithTheReaderList) {
    kt::FakePCSC pcsc;
    pcsc.AddReader("A");
    TResourceManager manager(pcsc.Api());
    int connected = 0;
    manager.OnConnected = [&](TResourceManager&) { ++connected; };
    manager.SetScope(dsSystem);
    EXPECT_EQ(connected, 1);
    manager.SelectAllReaders();
    pcsc.AddReader("B");
    // ReadersChanged only tells that the list differs; UpdateReaders is what takes the new list
    // over.
    EXPECT_TRUE(manager.ReadersChanged());
    manager.UpdateReaders();
    pcsc.RemoveReader("A");
    manager.UpdateReaders();
    manager.SelectAllReaders();
    EXPECT_EQ(manager.SelectedReaders(), std::vector<std::string>{"B"});
    pcsc.RemoveReader("B");
    // Losing the last reader leaves an empty list and raises nothing, whereas asking for a reader
    // by name afterwards does raise.
    manager.UpdateReaders();
    EXPECT_TRUE(manager.Readers().empty());
    EXPECT_THROW(manager.Reader("B"), ESCardError);
    try {
        manager.NewReader("Z");
        ADD_FAILURE();
    } catch (const ESCardError& error) {
        EXPECT_EQ(error.ErrorCode(), kScErrUnknownReader);
    }
}

// SetScope swallows the failure, so a caller must handle OnNotConnected or check Connected().
// Later calls stay quiet as well: GetStatusChange returns false here, whereas it raises when an
// established context turns out to be invalid.
TEST(ManagerSelection, AContextThatCannotBeEstablishedIsReportedNotRaised) {
    kt::FakePCSC pcsc;
    pcsc.FailEntry("SCardEstablishContext", static_cast<ScLong>(kScErrNoService));
    TResourceManager manager(pcsc.Api());
    int notConnected = 0;
    manager.OnNotConnected = [&](TResourceManager&) { ++notConnected; };
    manager.SetScope(dsSystem);
    EXPECT_EQ(notConnected, 1);
    EXPECT_FALSE(manager.Connected());
    manager.UpdateReaders();
    EXPECT_TRUE(manager.Readers().empty());
    EXPECT_FALSE(manager.GetStatusChange(0));
}

TEST(CardWatch, KnownAnswersToResetAreReportedAndOthersAsNone) {
    kt::FakePCSC pcsc;
    pcsc.AddReader("A");
    TCardWatch2 watch(pcsc.Api());
    watch.SetScope(dsSystem);
    watch.SelectAllReaders();
    watch.AddKnownATR(TAtr("3B 9X 13"));
    std::vector<std::pair<std::string, std::string>> found;
    watch.OnAtrFound = [&](TCardWatch2&, const TAtr* atr, const std::string& reader) {
        // The pointer is null when there is no known answer-to-reset to report, so a handler must
        // test it before use.
        found.emplace_back(atr ? atr->Hex() : "none", reader);
    };
    watch.SetWatchSelectedReaders(true);
    watch.PollSelected();  // first seen empty
    pcsc.InsertAtr("A", {0x3B, 0x97, 0x13});
    watch.PollSelected();
    pcsc.RemoveCard("A");
    watch.PollSelected();
    // The last byte is 14 where the pattern has a fully masked 13, so this card is reported as
    // none, just like an empty reader.
    pcsc.InsertAtr("A", {0x3B, 0x97, 0x14});
    watch.PollSelected();
    using Found = std::pair<std::string, std::string>;
    // Four polls give six reports, so a handler must put up with repeated none reports. A match
    // carries the known pattern 3B 9X 13, not the card's own 3B 97 13.
    EXPECT_EQ(found, (std::vector<Found>{{"none", "A"}, {"none", "A"}, {"3B 9X 13", "A"},
                                         {"none", "A"}, {"none", "A"}, {"none", "A"}}));
}

TEST(Buffers, IndexesOutsideTheBytesRaiseAndAZeroFollowsTheLastByte) {
    // The 8 is the capacity, while reads are bounded by the bytes assigned: with 4 bytes held,
    // Byte(4) raises even though Storage()[4] exists and is 0. Assigning 9 bytes raises rather
    // than cutting them.
    TAnswerAPDUBuffer answer(8);
    answer.Assign(Bytes{0x01, 0x02, 0x90, 0x00});
    EXPECT_EQ(answer.StatusWord(), 0x9000);
    EXPECT_EQ(Of(answer.Data()), (Bytes{0x01, 0x02}));
    EXPECT_EQ(answer.Storage()[4], 0);
    EXPECT_THROW(answer.Byte(4), ESCardError);
    EXPECT_THROW(answer.SetByte(9, 0), ESCardError);
    EXPECT_THROW(answer.Assign(Bytes(9, 0)), ESCardError);
    // With fewer than two bytes there is no status word, so it reads as 0 and nothing of the
    // earlier 9000 remains.
    answer.Assign(Bytes{0x6A});
    EXPECT_EQ(answer.SW1(), 0);
    EXPECT_EQ(answer.StatusWord(), 0);
    TCommandAPDUBuffer command;
    // The first four bytes are the command header, with INS second; the body starts at the fifth
    // byte, so it is just FD.
    command.Assign(Bytes{0x00, 0xB0, 0x01, 0x02, 0xFD});
    EXPECT_EQ(command.INS(), 0xB0);
    EXPECT_EQ(Of(command.Body()), Bytes{0xFD});
    try {
        command.Byte(5);
    } catch (const ESCardError& error) {
        EXPECT_STREQ(error.what(), "Index out of bounds");
    }
}

}  // namespace
}  // namespace karvelon::acquisition::test
