// Vehicle-unit download sessions against a simulated vehicle unit on a pseudo-terminal pair.
#include "acquisition/serial/uTachy1BThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/testing/FakeVehicleUnit.h"
#include "acquisition/testing/RecordingSerialPort.h"
#include "platform/testing/PtyPair.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/testing/EventScript.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::acquisition::test_uTachy1BThread {
namespace {

namespace kt = karvelon::testing;
using Bytes = std::vector<std::uint8_t>;
using Message = std::pair<std::string, int>;

// A TDateTime counts days, so adding 1 moves a date by a day and the fraction is the time of day.
// The tests below rely on this: kJour1 + 0.75 is 28 November at 18:00.
const TDateTime kDownload = EncodeDateTime(2006, 12, 1, 10, 0, 30);
const TDateTime kJour1 = EncodeDate(2006, 11, 28);
const TDateTime kJour2 = EncodeDate(2006, 11, 29);
const TDateTime kJour3 = EncodeDate(2006, 11, 30);

// Request services.
constexpr std::uint8_t kStart = 0x81;
constexpr std::uint8_t kDiagnostic = 0x10;
constexpr std::uint8_t kUpload = 0x35;
constexpr std::uint8_t kTransfer = 0x36;
constexpr std::uint8_t kExit = 0x37;
constexpr std::uint8_t kStop = 0x82;
constexpr std::uint8_t kAck = 0x83;
constexpr std::uint8_t kLink = 0x87;

// The typical content with a third activity day before its two: 28, 29 and 30 November.
kt::VuTransferContent TroisJours() {
    // The new day is a copy of the first one moved back by 1, so everything dated inside it has to
    // move too: card insertions and withdrawals, place entries and the start of the downloadable
    // period. A date left behind would put records of 28 November on the 29th.
    kt::VuTransferContent content = kt::TypicalVuContent(kDownload);
    kt::VuActivityDay day = content.days.front();
    day.date -= 1;
    for (auto& card : day.cardRecords) {
        card.insertion -= 1;
        card.withdrawal -= 1;
    }
    for (auto& place : day.places) place.place.entryTime -= 1;
    // Days stay in ascending order, which the tests count on when they pick a day's block by
    // position: index 0 is the overview, 1 to 3 are 28, 29 and 30 November.
    content.days.insert(content.days.begin(), day);
    content.overview.downloadablePeriodBegin -= 1;
    return content;
}

Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    // Byte i is (7 + i) mod 256, so index 249 holds 0 and the series starts over. The period of
    // 256 differs from the 251 bytes of a full sub-message, so a sub-message lost, repeated or out
    // of place changes the result.
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{7});
    return bytes;
}

// What a block's transfer carries: its data and its signature.
Bytes Payload(const kt::VuBlock& block) {
    // Sub-messages are cut from data and signature taken together, so the expected counts must
    // come from this joined size and not from the data alone.
    Bytes bytes = block.data;
    bytes.insert(bytes.end(), block.signature.begin(), block.signature.end());
    return bytes;
}

// In the downloaded file a vehicle-unit block is preceded by two bytes, 0x76 and the transfer
// code. Card downloads have no such prefix, so their tests compare with the plain card bytes.
Bytes WithTag(std::uint8_t trep, const Bytes& data) {
    Bytes bytes{0x76, trep};
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

// The events a download decodes into, through the 1B file source in stream mode.
std::string DecodedEvents(const Bytes& download, TzemLecture& lecture) {
    // The source only holds a pointer to this stream, so the stream must stay alive until
    // FillLecture has returned. The caller supplies the lecture and can still inspect its events
    // after the text dump has been made.
    std::istringstream stream(std::string(download.begin(), download.end()));
    TzemSource1bFile source;
    source.TypeSourceBinaire = tsbStream;
    source.BinaryStream = &stream;
    source.binaryFileName = "M_TACHY.DDD";
    TzemAnalyse analyse;
    TDateTime date = 0;
    EXPECT_TRUE(analyse.FillLecture(source, lecture, date, 0, false));
    return kt::DumpEvents(lecture.Getevents(), kJour1);
}

// Runs one download thread against a simulated unit over a pseudo-terminal pair. A test builds the
// thread with Nouveau, sets what to download, calls Lance, then reads the result from the thread,
// the requests from the unit and the texts from messages. The thread is declared after the line,
// log, mutex and messages, so it is destroyed before them. Tests that loop over cases start a unit
// of their own on the same line and leave vu stopped.
class Telechargement : public ::testing::Test {
protected:
    void SetUp() override {
        // The unit is loaded with the blocks of the same builder that later gives the expected
        // file, so any difference comes from the session and not from the test content.
        content = TroisJours();
        download = kt::MakeVuTransfer(content);
        vu.LoadTransfer(download.Blocks());
    }

    // Each call frees the thread of the call before, so references returned earlier no longer
    // hold. The port log and the messages are not emptied and go on growing across calls within
    // one test.
    TTachy1BThread& Nouveau(bool changementVitesse = false) {
        thread = std::make_unique<TTachy1BThread>(line.PortName(), changementVitesse, 9600,
                                                  log.Factory());
        thread->SetOnMessage([this](const std::string& text, int level) {
            // The session reports from its own thread while the test may be reading, so messages
            // is touched only under the mutex, here and in Messages.
            const std::lock_guard lock(mutex);
            messages.emplace_back(text, level);
        });
        thread->PauseChangementVitesse = 20;
        return *thread;
    }
    // Short time-outs, for the sessions that end by one.
    static TDelaisTachy DelaisCourts() { return {300, 300, 300}; }

    bool Lance() {
        // The unit has to be listening before the first request goes out, and it is stopped only
        // after the session has ended, so its recorded requests are complete when the test reads
        // them.
        vu.Start();
        thread->Start();
        thread->WaitFor();
        vu.Stop();
        return thread->Resultat();
    }

    // Level 0 carries one text per block requested, level 1 the steps of the session and its
    // errors. The texts are copied under the lock and keep their order of arrival.
    std::vector<std::string> Messages(int level) {
        const std::lock_guard lock(mutex);
        std::vector<std::string> texts;
        for (const auto& [text, l] : messages) {
            if (l == level) texts.push_back(text);
        }
        return texts;
    }
    // The transfer codes requested, in order.
    std::vector<int> Treps() const {
        std::vector<int> treps;
        // Bytes 0 to 3 are the header and length, 4 the service and 5 the transfer code: 80 EE F0
        // 02 36 01 97 gives 1. A request too short to hold a code makes at() throw.
        for (const Bytes& request : vu.RequestsOf(kTransfer)) treps.push_back(request.at(5));
        return treps;
    }
    // The counter of every acknowledgement must follow 2, 3, ... from each transfer request.
    void ExpectAcknowledgementsCounted() const {
        // Sub-message 1 comes as the answer to the transfer request itself, so the first
        // acknowledgement asks for number 2. Each new transfer request starts the count again, and
        // an acknowledgement sent before any transfer would be compared with 0 and fail.
        int expected = 0;
        for (const Bytes& request : vu.Requests()) {
            const std::uint8_t service = kt::FakeVehicleUnit::ServiceOf(request);
            if (service == kTransfer) expected = 2;
            if (service != kAck) continue;
            ASSERT_EQ(request.size(), 9U);
            // The counter takes two bytes, high byte first, after the service 0x83 and the echoed
            // 0x76. In 80 EE F0 04 83 76 00 02 5D it is 2.
            EXPECT_EQ((request[6] << 8) | request[7], expected++);
        }
    }

    kt::PtyPair line;
    kt::FakeVehicleUnit vu{line};
    kt::SerialPortLog log;
    std::mutex mutex;
    std::vector<Message> messages;
    std::unique_ptr<TTachy1BThread> thread;
    kt::VuTransferContent content;
    kt::VuTransferBuilder download;
};

TEST_F(Telechargement, ThreeDaySessionGivesTheDownloadThatDecodesIntoItsEvents) {
    TTachy1BThread& t = Nouveau();
    t.SetAvecRecapitulatifs(true);
    t.SetAvecActivites(true);
    // The times of day must not matter: from 28 November 18:00 to 30 November 06:00 all three days
    // are requested in full, although less than two full days lie between the bounds.
    t.SetDateDebut(kJour1 + 0.75);
    t.SetDateFin(kJour3 + 0.25);
    t.SetAvecEvenements(true);
    t.SetAvecVitesse(true);
    t.SetAvecDonneesTechniques(true);
    ASSERT_TRUE(Lance());

    const Bytes expected = download.Build();
    EXPECT_EQ(t.Donnees(), expected);
    // The stream already holds one byte, so a size of expected + 1 shows that SaveToStream appends
    // and does not replace what is there.
    TByteStream saved{0x01};
    t.SaveToStream(saved);
    EXPECT_EQ(saved.size(), expected.size() + 1);

    // The blocks are requested in a fixed order: overview, one request per day, events, speed,
    // technical data.
    EXPECT_EQ(Treps(), (std::vector<int>{1, 2, 2, 2, 3, 4, 5}));
    const std::vector<std::uint8_t> services = vu.Services();
    // Guards the iterator arithmetic below, which takes three services from the front and two from
    // the back.
    ASSERT_GE(services.size(), 5U);
    EXPECT_EQ(std::vector<std::uint8_t>(services.begin(), services.begin() + 3),
              (std::vector<std::uint8_t>{kStart, kDiagnostic, kUpload}));
    EXPECT_EQ(std::vector<std::uint8_t>(services.end() - 2, services.end()),
              (std::vector<std::uint8_t>{kExit, kStop}));
    ExpectAcknowledgementsCounted();
    std::size_t fullSubMessages = 0;
    for (const kt::VuBlock& block : download.Blocks()) {
        const std::size_t size = Payload(block).size();
        // Up to 252 bytes fit in one message. Beyond that full sub-messages carry 251 bytes each,
        // so 502 bytes count as 502 / 251 = 2 full ones and need an empty third to end the
        // transfer.
        if (size > 252) fullSubMessages += size / 251;
    }
    // Makes sure at least one block is long enough to be split, since otherwise the comparison of
    // acknowledgements would pass with 0 on both sides.
    EXPECT_GT(fullSubMessages, 0U);
    EXPECT_EQ(vu.RequestsOf(kAck).size(), fullSubMessages);
    EXPECT_EQ(vu.Garbage(), 0U);

    // The last byte of a frame is the sum of those before it, modulo 256: 81 + EE + F0 + 81 is
    // 2E0, hence E0. This start request has no separate length byte, while the others begin with
    // 0x80 and carry the length in their fourth byte.
    EXPECT_EQ(vu.Requests()[0], (Bytes{0x81, 0xEE, 0xF0, 0x81, 0xE0}));
    EXPECT_EQ(vu.Requests()[1], (Bytes{0x80, 0xEE, 0xF0, 0x02, 0x10, 0x81, 0xF1}));
    EXPECT_EQ(vu.Requests()[2],
              (Bytes{0x80, 0xEE, 0xF0, 0x0A, 0x35, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x99}));
    EXPECT_EQ(vu.RequestsOf(kTransfer)[0], (Bytes{0x80, 0xEE, 0xF0, 0x02, 0x36, 0x01, 0x97}));
    // A day request adds four bytes, high byte first, for midnight of the day in seconds since
    // 1970. 0x456B7C00 is 1164672000, which is 28 November 2006, and the length grows from 2 to 6.
    EXPECT_EQ(vu.RequestsOf(kTransfer)[1],
              (Bytes{0x80, 0xEE, 0xF0, 0x06, 0x36, 0x02, 0x45, 0x6B, 0x7C, 0x00, 0xC8}));
    EXPECT_EQ(vu.RequestsOf(kExit)[0], (Bytes{0x80, 0xEE, 0xF0, 0x01, 0x37, 0x96}));
    EXPECT_EQ(vu.RequestsOf(kStop)[0], (Bytes{0x80, 0xEE, 0xF0, 0x01, 0x82, 0xE1}));

    // One text per transfer request, and day requests also name their date, so three days give
    // three entries with the same code.
    EXPECT_EQ(Messages(0), (std::vector<std::string>{"SDebut1", "SDebut2 : 28/11/2006",
                                                      "SDebut2 : 29/11/2006", "SDebut2 : 30/11/2006",
                                                      "SDebut3", "SDebut4", "SDebut5"}));
    EXPECT_EQ(Messages(1), (std::vector<std::string>{"SCommunicationEtabli", "SSessionDeDiagnosti",
                                                      "SDemandeDeTelecharg", "SDemandeDeFinDeTr",
                                                      "SDemandeDeFinDeCo"}));

    TzemLecture fromSession;
    TzemLecture fromWriter;
    // Both downloads go through the same decoder, each into a lecture of its own so that events of
    // one cannot mix with those of the other.
    const std::string events = DecodedEvents(t.Donnees(), fromSession);
    EXPECT_EQ(events, DecodedEvents(expected, fromWriter));
    int activitiesByDay[3] = {};
    const TEventList& list = fromSession.Getevents();
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* a = dynamic_cast<const TEventActivite*>(list.GetItem(i));
        // floor is needed because a plain cast rounds toward zero: an event at -0.1, late on 27
        // November, would count as day 0 instead of -1. Events of another type also get -1 and are
        // left out.
        const int day = a ? static_cast<int>(std::floor(a->GetstartDateGMT() - kJour1)) : -1;
        if (day >= 0 && day < 3) ++activitiesByDay[day];
    }
    for (const int count : activitiesByDay) EXPECT_GT(count, 0) << events;
}

TEST_F(Telechargement, OneTransferRequestPerDayOfThePeriod) {
    struct Case {
        TDateTime first;
        TDateTime last;
        std::vector<std::uint32_t> days;  // seconds since 1970 of the days requested
    };
    // Only the dates of the bounds count. From kJour2 + 0.9 to kJour2 + 0.1 the end is earlier in
    // time but on the same date, so that day is still requested. An end on an earlier date gives
    // no request. Consecutive days differ by 86400 seconds.
    const Case cases[] = {
        {kJour2, kJour2, {1164758400}},
        {kJour2 + 0.9, kJour2 + 0.1, {1164758400}},
        {kJour2, kJour2 - 1, {}},
        {kJour3, kJour1, {}},
        {kJour1, kJour3, {1164672000, 1164758400, 1164844800}},
    };
    for (const Case& c : cases) {
        // A new unit per case starts with an empty request log, so the counts below belong to this
        // case alone.
        kt::FakeVehicleUnit other(line);
        other.LoadTransfer(download.Blocks());
        TTachy1BThread& t = Nouveau();
        t.SetAvecActivites(true);
        t.SetDateDebut(c.first);
        t.SetDateFin(c.last);
        other.Start();
        t.Start();
        t.WaitFor();
        other.Stop();
        EXPECT_TRUE(t.Resultat()) << c.first;
        std::vector<std::uint32_t> days;
        for (const Bytes& request : other.RequestsOf(kTransfer)) {
            ASSERT_EQ(request.size(), 11U);
            EXPECT_EQ(request[5], 2);
            // The first byte is widened to 32 bits before the shift. As a promoted int, a value
            // from 0x80 up shifted by 24 would not fit.
            days.push_back((std::uint32_t{request[6]} << 24) | (request[7] << 16) | (request[8] << 8) |
                           request[9]);
        }
        EXPECT_EQ(days, c.days) << c.first << " " << c.last;
        // An empty period is not an error: the session still opens, ends with an exit request and
        // succeeds, just without data.
        if (c.days.empty()) {
            EXPECT_TRUE(t.Donnees().empty());
        }
        EXPECT_EQ(other.RequestsOf(kExit).size(), 1U);
    }
}

// Data of more than one message come as full sub-messages, each acknowledged with the next
// counter, and a shorter last one (empty when the data fill the full ones).
TEST_F(Telechargement, SubMessagesAreAcknowledgedUntilAShorterOne) {
    // The sizes sit around the limits. 252 is the largest single message, 253 gives one full
    // sub-message and 2 bytes, 502 gives two full and an empty one, 503 two full and 1 byte, and
    // 1000 three full and 247 bytes.
    const std::size_t sizes[] = {3, 252, 253, 502, 503, 1000};
    for (const std::size_t size : sizes) {
        kt::FakeVehicleUnit other(line);
        const Bytes data = Pattern(size);
        other.LoadTransfer({{0x7601, data, {}}});
        TTachy1BThread& t = Nouveau();
        t.SetAvecRecapitulatifs(true);
        other.Start();
        t.Start();
        t.WaitFor();
        other.Stop();
        EXPECT_TRUE(t.Resultat()) << size;
        EXPECT_EQ(t.Donnees(), WithTag(1, data)) << size;
        const std::vector<Bytes> acks = other.RequestsOf(kAck);
        // Only full sub-messages are acknowledged, the last shorter one is not, so the six sizes
        // expect 0, 0, 1, 2, 2 and 3 acknowledgements.
        EXPECT_EQ(acks.size(), size <= 252 ? 0 : size / 251) << size;
        if (!acks.empty()) {
            EXPECT_EQ(acks[0], (Bytes{0x80, 0xEE, 0xF0, 0x04, 0x83, 0x76, 0x00, 0x02, 0x5D}));
        }
        // The low byte of the counter is enough here, as the largest size needs no counter above
        // 4.
        for (std::size_t i = 0; i < acks.size(); ++i) EXPECT_EQ(acks[i][7], i + 2) << size;
    }
}

TEST_F(Telechargement, ResponsePendingExtendsTheWait) {
    struct Case {
        int pending;
        int pauseMs;
        std::uint32_t requestMs;
    };
    // The last: the data come after the first time-out, within the re-armed ones.
    const Case cases[] = {{1, 0, 5000}, {3, 20, 5000}, {2, 600, 1000}};
    for (const Case& c : cases) {
        kt::FakeVehicleUnit other(line);
        other.LoadTransfer(download.Blocks());
        other.PendingAnswers[kTransfer] = c.pending;
        other.PendingPauseMs = c.pauseMs;
        TTachy1BThread& t = Nouveau();
        t.Delais.Requete = c.requestMs;
        t.SetAvecRecapitulatifs(true);
        other.Start();
        t.Start();
        t.WaitFor();
        other.Stop();
        EXPECT_TRUE(t.Resultat()) << c.pending << " " << c.pauseMs;
        EXPECT_EQ(t.Donnees(), WithTag(1, Payload(download.Blocks()[0]))) << c.pending;
    }
}

// A card download after a response pending waits the card's time-out, not the request one: the
// card comes 600 ms later.
TEST_F(Telechargement, ResponsePendingOfACardDownloadWaitsTheCardTimeOut) {
    const Bytes card = kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver)).Build();
    // With 5000 ms the card arrives in time, and with 300 ms it comes too late. The second case
    // shows that the card's time-out really ends the wait and is not just ignored.
    for (const std::uint32_t carteMs : {5000U, 300U}) {
        kt::FakeVehicleUnit other(line);
        other.LoadCard(card);
        other.PendingAnswers[kTransfer] = 1;
        other.PendingPauseMs = 600;
        TTachy1BThread& t = Nouveau();
        // The first two time-outs stay at 300 ms, below the pause of 600 ms, so falling back on
        // either of them would fail the 5000 ms case as well.
        t.Delais = {300, 300, carteMs};
        t.SetAvecCarte(true);
        other.Start();
        t.Start();
        t.WaitFor();
        other.Stop();
        EXPECT_EQ(t.Resultat(), carteMs > 600) << carteMs;
        if (carteMs > 600) {
            EXPECT_EQ(t.Donnees(), card);
        }
    }
}

TEST_F(Telechargement, DayWithoutDataIsSkipped) {
    // Data not available, general reject and request out of range close a transfer request
    // without data.
    for (const std::uint8_t reason : {0xFA, 0x10, 0x31}) {
        kt::FakeVehicleUnit other(line);
        std::vector<kt::VuBlock> blocks = download.Blocks();
        blocks.erase(blocks.begin() + 2);  // 29 November
        other.LoadTransfer(blocks);
        other.NoDataReason = reason;
        TTachy1BThread& t = Nouveau();
        t.SetAvecActivites(true);
        t.SetDateDebut(kJour1);
        t.SetDateFin(kJour3);
        other.Start();
        t.Start();
        t.WaitFor();
        other.Stop();
        // The reason is printed as an int because a uint8_t would come out as a character.
        EXPECT_TRUE(t.Resultat()) << int{reason};
        // The missing day was requested like the others, and its refusal did not stop the request
        // for 30 November. Only its block is absent from the result.
        EXPECT_EQ(other.RequestsOf(kTransfer).size(), 3U);
        kt::VuTransferBuilder expected;
        expected.Add(download.Blocks()[1]).Add(download.Blocks()[3]);
        EXPECT_EQ(t.Donnees(), expected.Build()) << int{reason};
    }
}

TEST_F(Telechargement, OtherReasonRefusesTheTransfer) {
    // Unlike the reasons of the previous test, 0x22 ends the whole session at the first day: no
    // second transfer request, no exit request and no data.
    vu.Refusals[kTransfer] = 0x22;
    TTachy1BThread& t = Nouveau();
    t.SetAvecActivites(true);
    t.SetDateDebut(kJour1);
    t.SetDateFin(kJour3);
    EXPECT_FALSE(Lance());
    EXPECT_EQ(Treps(), std::vector<int>{2});
    EXPECT_TRUE(vu.RequestsOf(kExit).empty());
    EXPECT_TRUE(t.Donnees().empty());
}

// Reasons that close a transfer without data are refusals for every other request: a unit that
// refuses the session or the upload gives no successful empty session.
TEST_F(Telechargement, RefusalsOutsideTransfersFailTheSession) {
    struct Case {
        std::uint8_t service;
        std::uint8_t reason;
        std::vector<std::uint8_t> services;  // the requests sent
    };
    // Only the start of communication is tried again, up to MaxEssaisConnexion, here 3, hence
    // three start requests. A refused diagnostic or upload request is sent once, and nothing
    // follows it.
    const Case cases[] = {
        {kStart, 0x10, {kStart, kStart, kStart}},
        {kDiagnostic, 0x10, {kStart, kDiagnostic}},
        {kDiagnostic, 0x31, {kStart, kDiagnostic}},
        {kUpload, 0x10, {kStart, kDiagnostic, kUpload}},
        {kUpload, 0x31, {kStart, kDiagnostic, kUpload}},
        {kUpload, 0xFA, {kStart, kDiagnostic, kUpload}},
        {kUpload, 0x50, {kStart, kDiagnostic, kUpload}},
    };
    for (const Case& c : cases) {
        kt::FakeVehicleUnit other(line);
        other.LoadTransfer(download.Blocks());
        other.Refusals[c.service] = c.reason;
        TTachy1BThread& t = Nouveau();
        t.MaxEssaisConnexion = 3;
        t.SetAvecRecapitulatifs(true);
        other.Start();
        t.Start();
        t.WaitFor();
        other.Stop();
        EXPECT_FALSE(t.Resultat()) << int{c.service} << " " << int{c.reason};
        EXPECT_EQ(other.Services(), c.services) << int{c.service} << " " << int{c.reason};
        EXPECT_TRUE(t.Donnees().empty());
    }
}

TEST_F(Telechargement, ChecksumErrorEndsByTheTimeOut) {
    // The diagnostic session's answer, then the second sub-message of the overview.
    for (const std::uint8_t service : {kDiagnostic, kAck}) {
        kt::FakeVehicleUnit other(line);
        other.LoadTransfer(download.Blocks());
        other.WrongChecksumFor = service;
        TTachy1BThread& t = Nouveau();
        t.Delais = DelaisCourts();
        t.SetAvecRecapitulatifs(true);
        t.SetAvecEvenements(true);
        other.Start();
        t.Start();
        t.WaitFor();
        other.Stop();
        EXPECT_FALSE(t.Resultat()) << int{service};
        const std::vector<std::string> details = Messages(1);
        EXPECT_NE(std::find(details.begin(), details.end(), "SChecksumError"), details.end());
        const std::vector<std::uint8_t> services = other.Services();
        // The request whose answer was damaged is the last one sent: it is not repeated, and no
        // exit request follows. The port is closed all the same.
        EXPECT_EQ(services.back(), service);
        EXPECT_TRUE(other.RequestsOf(kExit).empty());
        EXPECT_EQ(log.Lines().back(), "close");
        EXPECT_FALSE(log.LinesStarting("purge").empty());
    }
}

TEST_F(Telechargement, CardDownloadGivesTheCardBlocksWithoutTag) {
    const Bytes card = kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver)).Build();
    vu.LoadCard(card);
    TTachy1BThread& t = Nouveau();
    t.SetAvecCarte(true);
    ASSERT_TRUE(Lance());
    // The card's sub-messages are joined just as the unit sent them, without the 0x76 and transfer
    // code that precede a vehicle-unit block.
    EXPECT_EQ(t.Donnees(), card);
    EXPECT_EQ(Treps(), std::vector<int>{6});
    EXPECT_EQ(vu.RequestsOf(kTransfer)[0], (Bytes{0x80, 0xEE, 0xF0, 0x02, 0x36, 0x06, 0x9C}));
    ExpectAcknowledgementsCounted();
    EXPECT_EQ(Messages(0), std::vector<std::string>{"SDebut6"});
}

TEST_F(Telechargement, SpeedChangeTriesFiveDownToOne) {
    struct Case {
        int highest;                     // fastest code the unit accepts
        std::vector<int> codes;          // verify-speed codes sent
        bool result;
        std::vector<std::string> opens;  // speeds of the port's openings
    };
    // Codes are tried from 5 down until the unit accepts one. The port is then opened again at
    // that speed, even for code 1, where 9600 is the speed it already had. When every code is
    // refused there is no second opening and the session fails.
    const Case cases[] = {
        {5, {5}, true, {"open 9600", "open 115200"}},
        {3, {5, 4, 3}, true, {"open 9600", "open 38400"}},
        {1, {5, 4, 3, 2, 1}, true, {"open 9600", "open 9600"}},
        {0, {5, 4, 3, 2, 1}, false, {"open 9600"}},
    };
    for (const Case& c : cases) {
        // The log belongs to one case so that its openings can be compared exactly. This is why
        // the thread is built here and not through Nouveau, which uses the fixture's log.
        kt::SerialPortLog caseLog;
        kt::FakeVehicleUnit other(line);
        other.LoadTransfer(download.Blocks());
        other.HighestSpeedCode = c.highest;
        messages.clear();
        thread = std::make_unique<TTachy1BThread>(line.PortName(), true, 9600, caseLog.Factory());
        thread->SetOnMessage([this](const std::string& text, int level) {
            const std::lock_guard lock(mutex);
            messages.emplace_back(text, level);
        });
        thread->PauseChangementVitesse = 20;
        thread->SetAvecRecapitulatifs(true);
        other.Start();
        thread->Start();
        thread->WaitFor();
        other.Stop();
        EXPECT_EQ(thread->Resultat(), c.result) << c.highest;
        std::vector<int> codes;
        std::size_t transitions = 0;
        for (const Bytes& request : other.RequestsOf(kLink)) {
            // Byte 5 tells the two link requests apart. With 0x01 the request proposes a speed,
            // whose code is in byte 7, and otherwise it must be the fixed frame that makes the
            // change, expected once and only after an accepted code.
            if (request[5] == 0x01) {
                ASSERT_EQ(request.size(), 9U);
                codes.push_back(request[7]);
            } else {
                EXPECT_EQ(request, (Bytes{0x80, 0xEE, 0xF0, 0x03, 0x87, 0x02, 0x03, 0xED}));
                ++transitions;
            }
        }
        EXPECT_EQ(codes, c.codes) << c.highest;
        EXPECT_EQ(transitions, c.result ? 1U : 0U) << c.highest;
        EXPECT_EQ(caseLog.LinesStarting("open"), c.opens) << c.highest;
        std::vector<std::string> announced;
        for (const int code : c.codes) announced.push_back("SChangementDeVitess" + std::to_string(code));
        std::vector<std::string> details = Messages(1);
        std::erase_if(details, [](const std::string& m) { return !m.starts_with("SChangement"); });
        EXPECT_EQ(details, announced) << c.highest;
        const std::vector<std::uint8_t> services = other.Services();
        // A unit that accepts no speed never receives the diagnostic request, so the session does
        // not carry on at the old speed.
        EXPECT_EQ(std::count(services.begin(), services.end(), kDiagnostic), c.result ? 1 : 0);
        // caseLog ends with this pass of the loop while the thread belongs to the fixture, so the
        // thread is freed first.
        thread.reset();
    }
}

TEST_F(Telechargement, WithoutSpeedChangeTheLinkStaysAtItsSpeed) {
    TTachy1BThread& t = Nouveau();
    t.SetAvecRecapitulatifs(true);
    ASSERT_TRUE(Lance());
    EXPECT_TRUE(vu.RequestsOf(kLink).empty());
    EXPECT_EQ(log.LinesStarting("open"), std::vector<std::string>{"open 9600"});
    EXPECT_EQ(t.VitesseCourante(), 9600U);
}

TEST_F(Telechargement, StartOfCommunicationIsRepeatedAtMostTheSetNumberOfTimes) {
    struct Case {
        int silent;
        int tries;
        bool result;
        std::size_t starts;
    };
    // With 2 starts unanswered the third succeeds. With 5 unanswered and 3 tries the session gives
    // up after the third. No block is selected in this test, and a session without any still
    // counts as successful.
    const Case cases[] = {{2, 10, true, 3}, {5, 3, false, 3}, {0, 1, true, 1}};
    for (const Case& c : cases) {
        kt::FakeVehicleUnit other(line);
        other.LoadTransfer(download.Blocks());
        other.SilentStarts = c.silent;
        TTachy1BThread& t = Nouveau();
        t.Delais = DelaisCourts();
        t.MaxEssaisConnexion = c.tries;
        other.Start();
        t.Start();
        t.WaitFor();
        other.Stop();
        EXPECT_EQ(t.Resultat(), c.result) << c.silent << " " << c.tries;
        EXPECT_EQ(other.RequestsOf(kStart).size(), c.starts) << c.silent << " " << c.tries;
    }
}

TEST_F(Telechargement, TerminateStopsTheStartOfCommunication) {
    vu.SilentStarts = 1000;
    TTachy1BThread& t = Nouveau();
    // Ten minutes: the test can only end quickly if Terminate interrupts the wait for the answer.
    t.Delais.Court = 600000;
    vu.Start();
    t.Start();
    // Terminate is called once the first start request has arrived, so it meets a session under
    // way and not a thread that has yet to begin.
    ASSERT_TRUE(vu.WaitForRequests(1, 10000));
    t.Terminate();
    t.WaitFor();
    EXPECT_FALSE(t.Resultat());
    EXPECT_EQ(vu.RequestsOf(kStart).size(), 1U);
}

TEST_F(Telechargement, PortThatCannotOpenEndsWithoutResult) {
    std::vector<std::string> traces;
    SetZemDebugSink([&traces](const std::string& line) { traces.push_back(line); });
    TTachy1BThread t("/nonexistent/ttyS9", false, 9600, log.Factory());
    bool ended = false;
    // The handler runs even though the port never opened. Without a Dispatcher it has already run
    // when WaitFor returns, so ended can be read straight after.
    t.OnTerminate = [&ended](TTachy1BThread& finished) { ended = !finished.Resultat(); };
    t.Start();
    t.WaitFor();
    // The sink refers to the local traces, so it is removed before that vector goes out of scope.
    SetZemDebugSink({});
    EXPECT_FALSE(t.Resultat());
    EXPECT_TRUE(ended);
    ASSERT_EQ(traces.size(), 1U);
    EXPECT_TRUE(traces[0].starts_with("TTachy1BThread.Execute - ")) << traces[0];
}

TEST_F(Telechargement, TerminationHandlerRunsOnTheUserInterfaceThread) {
    QueuedUiDispatcher ui;
    TTachy1BThread& t = Nouveau();
    t.SetAvecRecapitulatifs(true);
    t.Dispatcher = &ui;
    std::vector<std::size_t> handed;
    t.OnTerminate = [&handed, &ui](TTachy1BThread& finished) {
        EXPECT_TRUE(ui.OnUiThread());
        handed.push_back(finished.Resultat() ? finished.Donnees().size() : 0);
    };
    ASSERT_TRUE(Lance());
    // With a Dispatcher set the handler is only queued when the session ends. It runs in
    // ProcessPending, which returns the number of entries it ran.
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(ui.ProcessPending(), 1);
    // The size is the two bytes of 0x76 and transfer code plus the data and signature of the
    // overview.
    EXPECT_EQ(handed, std::vector<std::size_t>{2 + Payload(download.Blocks()[0]).size()});

    // A thread freed before its end is handled is not called any more.
    TTachy1BThread& second = Nouveau();
    second.Dispatcher = &ui;
    second.OnTerminate = [&handed](TTachy1BThread&) { handed.push_back(99); };
    second.SetAvecRecapitulatifs(true);
    vu.Start();
    second.Start();
    second.WaitFor();
    vu.Stop();
    // The end of the second thread is still in the queue when the thread is freed. ProcessPending
    // counts that entry as run, but the handler is not called, so 99 is never added.
    thread.reset();
    EXPECT_EQ(ui.ProcessPending(), 1);
    EXPECT_EQ(handed.size(), 1U);
}

}  // namespace
}  // namespace karvelon::acquisition::test_uTachy1BThread
