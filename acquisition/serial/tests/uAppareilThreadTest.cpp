// The request/answer cycle of the device threads over a pseudo-terminal pair.
#include "acquisition/serial/uAppareilThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/testing/RecordingSerialPort.h"
#include "platform/testing/PtyPair.h"

namespace karvelon::acquisition::test_uAppareilThread {
namespace {

using Bytes = std::vector<std::uint8_t>;
using karvelon::testing::PtyPair;
using karvelon::testing::SerialPortLog;

constexpr int kWaitMs = 3000;  // generous: waits end as soon as the bytes are there

// A device whose answers are three bytes; an answer starting with 'N' is a refusal. The test
// drives the exchanges itself, on its own thread.
class TroisOctets : public TAppareilThread {
public:
    // The 64 is the reception capacity, on which ReceivedBytesBeyondTheCapacityAreDropped relies.
    TroisOctets(const std::string& portName, SerialPortLog& log)
        : TAppareilThread(portName, 9600, 64, false, nullptr, 0, log.Factory()) {}
    // Stops in this destructor, while the overrides of this class still exist; by the time the
    // base destructor runs, virtual calls no longer reach them.
    ~TroisOctets() override { Arrete(); }

    // Fewer than three bytes leave the wait running. The refusal is set before attente_ is
    // cleared, because clearing it is what declares the answer complete.
    void RecoitDonnees(std::span<const std::uint8_t> bytes) override {
        TAppareilThread::RecoitDonnees(bytes);
        if (Reception.Length() < 3) return;
        refus_ = Reception.Bytes()[0] == 'N';
        attente_ = false;
    }
    void Envoie(const Bytes& frame, std::uint32_t timeoutMs) {
        {
            // The previous answer has to go first: with its three bytes still there, the first new
            // byte would make four and end the wait on the old first letter. The lock covers the
            // clearing because the port's reader fills the same buffer.
            const auto lock = VerrouEchange();
            Reception.Clear();
        }
        Emission.Clear();
        for (const std::uint8_t b : frame) Emission.AddByte(b);
        EnvoieTrame(timeoutMs);
    }
    Bytes Recu() {
        const auto lock = VerrouEchange();
        return Reception.CopyTo(0);
    }

    void SaveToStream(TByteStream&) override {}
    void LectureFichiers(const std::string&) override {}

protected:
    void Execute() override {}
};

class AppareilThread : public ::testing::Test {
protected:
    void SetUp() override {
        device.SetOnMessage([this](const std::string& text, int level) {
            messages.emplace_back(text, level);
        });
    }

    PtyPair line;
    SerialPortLog log;
    // Declared after line and log, which its constructor uses, and therefore destroyed before
    // them.
    TroisOctets device{line.PortName(), log};
    std::vector<std::pair<std::string, int>> messages;
};

TEST_F(AppareilThread, CompleteAnswerIsAcceptedOrRefused) {
    struct Case {
        std::string answer;
        TReponse result;
    };
    // "OK!" shows that anything not starting with 'N' is accepted. Coming after "NON", it also
    // proves that a refusal doesn't stick to the next exchange.
    const Case cases[] = {{"OUI", rpAcceptee}, {"NON", rpRefusee}, {"OK!", rpAcceptee}};
    device.CreePort();
    device.Connecte();
    const Bytes request{0x80, 0xEE, 0xF0, 0x01};
    for (const Case& c : cases) {
        device.Envoie(request, kWaitMs);
        EXPECT_TRUE(device.EnAttente());
        EXPECT_EQ(line.ReceiveCount(request.size(), kWaitMs), request);
        ASSERT_TRUE(line.Send(Bytes(c.answer.begin(), c.answer.end())));
        EXPECT_EQ(device.AttendReponse(), c.result) << c.answer;
        // The waiting flag is off in both cases: the refusal flag makes the difference.
        EXPECT_FALSE(device.EnAttente());
        EXPECT_EQ(device.Refus(), c.result == rpRefusee);
        EXPECT_EQ(device.Recu(), Bytes(c.answer.begin(), c.answer.end()));
    }
    // Complete answers, even refusals, leave the queues alone; purging belongs to the time-out.
    EXPECT_TRUE(log.LinesStarting("purge").empty());
}

TEST_F(AppareilThread, NoAnswerTimesOutAndPurgesBothQueues) {
    device.CreePort();
    device.Connecte();
    const auto start = std::chrono::steady_clock::now();
    // Nothing is sent from the other side, so the 150 ms run out.
    device.Envoie({0x01}, 150);
    EXPECT_EQ(device.AttendReponse(), rpDelai);
    // The deadline counts whole milliseconds of the tick counter: up to one less on the clock.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(149));
    EXPECT_FALSE(device.EnAttente());
    EXPECT_EQ(log.Lines().back(), "purge");
    EXPECT_EQ(log.LinesStarting("purge").size(), 1U);
}

TEST_F(AppareilThread, TerminatedThreadStopsWaiting) {
    device.CreePort();
    device.Connecte();
    // Ten minutes, so the test can only finish promptly if Terminate cuts the wait short. The
    // result is the same rpDelai as for a real time-out.
    device.Envoie({0x01}, 600000);
    device.Terminate();
    EXPECT_EQ(device.AttendReponse(), rpDelai);
}

TEST_F(AppareilThread, FrameGoesOutWhole) {
    device.CreePort();
    device.Connecte();
    const Bytes frame{0x80, 0xEE, 0xF0, 0x02, 0x10, 0x81, 0xF1};
    // The seven bytes must arrive complete and in order both without a pause and with one between
    // bytes.
    for (const int pause : {0, 2}) {
        device.PauseInterOctet = pause;
        device.Envoie(frame, kWaitMs);
        EXPECT_EQ(line.ReceiveCount(frame.size(), kWaitMs), frame) << pause;
    }
}

// CreePort is never called. Each operation has to cope with a null port, and the wait must end as
// a time-out instead of hanging.
TEST_F(AppareilThread, WithoutPortNothingHappens) {
    EXPECT_EQ(device.Port(), nullptr);
    device.Connecte();
    device.Deconnecte();
    device.Envoie({0x01}, 10);
    EXPECT_EQ(device.AttendReponse(), rpDelai);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AppareilThread, SecondPortReplacesTheFirst) {
    device.CreePort();
    platform::SerialPort* first = device.Port();
    ASSERT_NE(first, nullptr);
    device.Connecte();
    device.CreePort();
    // The first port is freed before the second is set up, and the second isn't opened by
    // CreePort, hence the later Connecte. The pointer in first is dangling from here on.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"settings 9600", "open 9600", "free", "settings 9600"}));
    ASSERT_NE(device.Port(), nullptr);
    EXPECT_FALSE(device.Port()->IsOpen());
    const platform::SerialSettings& settings = device.Port()->Settings();
    EXPECT_EQ(settings.speed, 9600U);
    EXPECT_EQ(settings.dataBits, 8);
    EXPECT_EQ(settings.parity, platform::SerialParity::Even);
    EXPECT_EQ(settings.stopBits, 1);
    // The new port works.
    device.Connecte();
    device.Envoie({0x02}, kWaitMs);
    EXPECT_EQ(line.ReceiveCount(1, kWaitMs), Bytes{0x02});
}

TEST_F(AppareilThread, PortThatCannotOpenRaises) {
    SerialPortLog otherLog;
    TroisOctets absent("/nonexistent/ttyS9", otherLog);
    // Creating the port doesn't touch the device, so a missing path only shows on opening.
    absent.CreePort();
    EXPECT_THROW(absent.Connecte(), platform::SerialPortError);
}

TEST_F(AppareilThread, LineErrorSendsErreur) {
    device.CreePort();
    // Raises the error by hand on a port that isn't open. It must reach the same callback as
    // ordinary messages, at level 1 and in order.
    device.Port()->OnLineError(platform::kSerialMarkedByte);
    device.EnvoieMessage("SDebut1", 0);
    EXPECT_EQ(messages, (std::vector<std::pair<std::string, int>>{{"Erreur", 1}, {"SDebut1", 0}}));
}

TEST_F(AppareilThread, ReceivedBytesBeyondTheCapacityAreDropped) {
    device.CreePort();
    device.Connecte();
    device.Envoie({0x01}, kWaitMs);
    line.ReceiveCount(1, kWaitMs);
    const Bytes many(100, 'O');
    device.PortRxChar(many);  // as the port's reader would hand them over
    EXPECT_EQ(device.AttendReponse(), rpAcceptee);
    // Of the 100 bytes, 63 are kept, one less than the capacity of 64. The answer counts as
    // accepted because it starts with 'O'.
    EXPECT_EQ(device.Recu(), Bytes(63, 'O'));
}

}  // namespace
}  // namespace karvelon::acquisition::test_uAppareilThread
