// A card through one reader: exchanges, status-word texts and the state timer.
#include "acquisition/pcsc/APDUCard.h"

#include <gtest/gtest.h>

#include "acquisition/pcsc/testing/FakePCSC.h"

namespace karvelon::acquisition::test {
namespace {

namespace kt = karvelon::testing;
using Bytes = std::vector<std::uint8_t>;

// Each text is compared in full, punctuation and spacing included. Within the cases, SW2 shows up
// in several ways: 6110 gives 10 as bare hex digits, 6C20 gives $20, and 63C3 gives only its low
// half as $3. An unlisted SW2 falls back to SW2=01 for 6401 but to an empty text for 6701, so a
// caller must be ready for an empty answer.
TEST(StatusWords, TextsNameTheStatusAndItsDetail) {
    struct Case {
        std::uint16_t sw;
        const char* text;
    };
    for (const Case& c : {
             Case{0x9000, "Success"},
             Case{0x9001, ""},
             Case{0x6110, "Success:10 bytes still available"},
             Case{0x6200, "Warning:State of non-volatile memory unchanged"},
             Case{0x6282, "Warning:State of non-volatile memory unchanged, end of file/ record "
                          "reached before reading Le bytes"},
             Case{0x63C3, "Warning:State of non-volatile memory changed, counter value $3"},
             Case{0x6381, "Warning:State of non-volatile memory changed, file filled up by the "
                          "last write"},
             Case{0x6401, "Error:State of non-volatile memory unchanged, SW2=01"},
             Case{0x6581, "Error:State of non-volatile memory changed, memory failure"},
             Case{0x6601, "Security message."},
             Case{0x6700, "Error:Wrong length"},
             Case{0x6701, ""},
             Case{0x6882, "Error:Function in CLA not supported,, secure messaging not supported"},
             Case{0x6986, "Error:Command not allowed, command not allowed (no current EF)"},
             Case{0x6A82, "Error:Wrong parameter(s) P1-P2, file not found"},
             Case{0x6A8F, "Error:Wrong parameter(s) P1-P2, SW2=8F"},
             Case{0x6B00, "Error:Wrong parameter(s) P1-P2"},
             Case{0x6C20, "Error:Wrong length Le, should be $20"},
             Case{0x6D00, "Error:Instruction code not supported or invalid"},
             Case{0x6E00, "Error:Class not supported"},
             Case{0x6F00, "Error:No precise diagnosis"},
             Case{0x6F01, ""},
             Case{0x1234, ""},
         }) {
        // With std::hex a failing case prints its status word as the table writes it, 6a82 rather
        // than 27266.
        EXPECT_EQ(StatusWordText(c.sw), c.text) << std::hex << c.sw;
    }
}

class Card : public ::testing::Test {
protected:
    void SetUp() override {
        // The reader is added before the scope is set, so it is already there when the manager
        // connects. It holds no card until a test inserts one.
        pcsc.AddReader("A");
        manager.SetScope(dsSystem);
    }

    // The fake must stay declared above the manager: members are destroyed in reverse order, so
    // the table behind pcsc.Api() outlives the manager that uses it.
    kt::FakePCSC pcsc;
    TResourceManager manager{pcsc.Api()};
};

// Transmit checks its two preconditions in order, first the reader and then the connection, each
// with its own text. ADD_FAILURE after the call catches a Transmit that returns instead of
// raising.
TEST_F(Card, ExchangesNeedAReaderAndAConnection) {
    TAPDUCard card(&manager);
    const Bytes select = {0x00, 0xA4, 0x04, 0x0C};
    try {
        card.Transmit(select);
        ADD_FAILURE();
    } catch (const ESCardError& error) {
        EXPECT_STREQ(error.what(), "Reader not selected!");
    }
    card.SetReaderName("A");
    try {
        card.Transmit(select);
        ADD_FAILURE();
    } catch (const ESCardError& error) {
        EXPECT_STREQ(error.what(), "Not connected to a card!");
    }
    // An unknown name is refused when it is set, not later at Connect.
    EXPECT_THROW(card.SetReaderName("nowhere"), ESCardError);
}

TEST_F(Card, AnAnswerOfOneByteLeavesTheStatusWordAtZero) {
    // The last argument is what the fake card answers to a command, here a lone 6A, one byte short
    // of a status word.
    pcsc.InsertAtr("A", {0x3B, 0x00}, {0x6A});
    TAPDUCard card(&manager);
    card.SetReaderName("A");
    int transmitted = 0;
    card.OnTransmitted = [&](TAPDUCard&) { ++transmitted; };
    card.Connect(smShared, prT0);
    EXPECT_EQ(card.ActiveProtocol(), prT0);
    // The exchange itself succeeds: Transmit returns 0 instead of raising, the byte stays in
    // Answer(), and OnTransmitted still fires once. The 6A is not taken for SW1.
    EXPECT_EQ(card.Transmit(Bytes{0x00, 0xB0, 0x00, 0x00, 0x01}), 0);
    EXPECT_EQ(card.SW1(), 0);
    EXPECT_EQ(card.SW2(), 0);
    EXPECT_EQ(card.Answer().Size(), 1u);
    EXPECT_EQ(transmitted, 1);
    EXPECT_EQ(card.GetStatusText(), "");
}

TEST_F(Card, AConnectionThatFailsIsReportedAndRaised) {
    pcsc.InsertAtr("A", {0x3B, 0x00});
    TAPDUCard card(&manager);
    card.SetReaderName("A");
    int failures = 0;
    card.OnConnectFailure = [&](TAPDUCard&) { ++failures; };
    // A caller that handles OnConnectFailure must still catch the error, because the event does
    // not replace the exception.
    try {
        card.Connect(smShared, prT1);  // the card speaks T=0 only
        ADD_FAILURE();
    } catch (const ESCardError& error) {
        EXPECT_EQ(error.ErrorCode(), kScErrProtoMismatch);
    }
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(card.Connected());
}

TEST_F(Card, TheStateTimerFollowsTheCardAndResetsItWhenAsked) {
    TAPDUCard card(&manager);
    card.SetReaderName("A");
    card.AutoReset = true;
    card.ShareModeOnReset = smShared;
    // XX leaves the second byte open, so any two-byte answer-to-reset starting with 3B matches,
    // including the 3B 00 inserted below.
    card.AwaitedATR.SetHex("3B XX");
    std::vector<std::string> seen;
    card.OnCardSwallowed = [&](TAPDUCard&) { seen.push_back("swallowed"); };
    card.OnATRMatch = [&](TAPDUCard&) { seen.push_back("match"); };
    card.OnConnected = [&](TAPDUCard&) { seen.push_back("connected"); };
    // The handler notes whether the card still counts as connected when it runs. The expected
    // plain "absent" shows that the connection is dropped before the event.
    card.OnCardAbsent = [&](TAPDUCard& c) {
        seen.push_back(c.Connected() ? "absent, connected" : "absent");
    };
    pcsc.InsertAtr("A", {0x3B, 0x00});
    card.StateTimerTick(1000);
    EXPECT_TRUE(card.Connected());
    card.StateTimerTick(1500);  // not yet a second later
    pcsc.RemoveCard("A");
    // Only 999 ms have passed since the poll at 1000, so the removal goes unnoticed and
    // Connected() still says true. The tick at 2000 is a full second later and polls.
    card.StateTimerTick(1999);
    EXPECT_TRUE(card.Connected());
    card.StateTimerTick(2000);
    EXPECT_FALSE(card.Connected());
    EXPECT_EQ(seen, (std::vector<std::string>{"swallowed", "match", "connected", "absent"}));
}

}  // namespace
}  // namespace karvelon::acquisition::test
