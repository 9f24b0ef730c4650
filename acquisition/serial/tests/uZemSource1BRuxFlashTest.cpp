// The download key as a source: the key's session loop, its requests and what the owner sees,
// against a simulated key. The test's thread is the user-interface thread: it runs the
// statuses the key's thread hands over while it waits.
#include "acquisition/serial/uZemSource1BRuxFlash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "acquisition/serial/tests/RuxFlashTestSupport.h"
#include "acquisition/testing/FakeDownloadKey.h"
#include "acquisition/testing/RecordingSerialPort.h"
#include "acquisition/testing/RuxFlashImage.h"
#include "platform/IniFile.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/zemNotifier.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::acquisition::test_uZemSource1BRuxFlash {
namespace {

namespace kt = karvelon::testing;
using Bytes = std::vector<std::uint8_t>;
using Key = kt::FakeDownloadKey;

constexpr int kAttente = 20000;  // generous: waits end as soon as the condition holds

// What the owner saw of one event.
struct Vu {
    TZem_SourceEventType event;
    std::int32_t index;
    std::string text;  // session error text
    int code;          // session error code
    int state;
};

class NotifierEnregistreur : public IZemNotifier {
public:
    // Registers itself as the global notifier for as long as it lives, so a test must create it
    // before starting the source if it wants the first message.
    NotifierEnregistreur() { SetZemNotifier(this); }
    ~NotifierEnregistreur() override { SetZemNotifier(nullptr); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// Runs the key source against a simulated key and records what its owner is told. Cree builds the
// source with its thread not yet started, Lance also starts the key and then the source, and the
// Attend methods run the queue until something has happened. Recoit is called from that queue on
// the test's own thread, so the recorded vectors need no lock. They accumulate over the whole
// test.
class SourceCle : public ::testing::Test {
protected:
    // The source goes first, while the key, log, folder and queue it works with still exist.
    void TearDown() override { source.reset(); }

    // The source on the key's port, its thread set up for tests, not started yet.
    TZem_Source1BRuxFlash& Cree(int mode, const std::string& port = {}) {
        source = std::make_unique<TZem_Source1BRuxFlash>(port.empty() ? line.PortName() : port,
                                                          mode, false,
                                                          TOptionsRuxFlash{log.Factory(), false});
        // The dispatcher, delays and handlers are set before Demarre, as the key's thread may use
        // them as soon as it runs.
        source->SetDispatcher(&ui);
        TRuxFlashThread& thread = *source->Thread();
        testing::DelaisDeTest(thread.Delais);
        thread.PauseChangementVitesse = 10;
        source->SetRepertoireUpdate(folder.Path());
        source->OnEvent = [this](TZem_Source&, TZem_SourceEventType event, std::uint32_t id,
                                 std::int32_t index) { Recoit(event, id, index); };
        return *source;
    }
    void Lance(int mode) {
        Cree(mode);
        // The key must be answering before the source begins to look for it.
        key.Start();
        source->Demarre();
    }

    void Recoit(TZem_SourceEventType event, std::uint32_t id, std::int32_t index) {
        // The state and the error are read while the event is being handled, since a later event
        // can change both before the test looks at them.
        Vu vu{event, index, {}, 0, source->GetSessionState(id)};
        source->GetSessionError(id, vu.text, vu.code);
        vus.push_back(vu);
        // The list is copied at each connection and replaces the one before. The copy stays usable
        // when the source later empties its own list, as it does when the key is pulled out.
        if (event == dsetConnected) items.clear();
        for (int i = 0; event == dsetConnected && i < source->GetItemCount(id); ++i)
            items.push_back(*source->GetItem(id, i));
        if (event == dsetDataAvailable) {
            // The data are read inside the handler, at the index the event announces, so data,
            // noms and types stay in step with the order of the insertions.
            TByteStream stream;
            source->ReadSessionData(id, stream, index);
            data.push_back(stream);
            noms.push_back(source->GetSessionName(id, index) + " / " + source->GetIdentifiant(id, index));
            types.push_back(source->GetDataType(id, 0));
        }
        if (onEvent) onEvent(event);
    }

    // Runs the handed-over statuses until the condition holds; false when it did not in time.
    bool Pompe(const std::function<bool()>& condition, int timeoutMs = kAttente) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // The condition is tested before the deadline, so one that already holds succeeds without
        // running anything. The short waits of 20 also let conditions on the key itself be
        // noticed, as these come with no status to wake the queue.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            ui.WaitAndProcess(20);
        }
        return true;
    }
    std::size_t Nombre(TZem_SourceEventType event) const {
        return static_cast<std::size_t>(
            std::count_if(vus.begin(), vus.end(), [&](const Vu& v) { return v.event == event; }));
    }
    bool Attend(TZem_SourceEventType event, std::size_t count = 1) {
        // The count runs from the start of the test. To wait for a second connection a test must
        // pass 2, as 1 would be satisfied at once by the first.
        return Pompe([&] { return Nombre(event) >= count; });
    }
    bool AttendLog(const std::string& entry) {
        return Pompe([&] { return key.CountOf(entry) > 0; });
    }
    std::vector<Vu> Custom(const std::string& text) const {
        std::vector<Vu> found;
        // The matches keep their order of arrival, so back() is the latest one.
        for (const Vu& v : vus) {
            if (v.event == dsetCustom && v.text == text) found.push_back(v);
        }
        return found;
    }

    kt::PtyPair line;
    Key key{line};
    kt::SerialPortLog log;
    kt::TempFolder folder;
    QueuedUiDispatcher ui;
    std::vector<Vu> vus;
    std::vector<TZem_File1Bfs> items;
    std::vector<TByteStream> data;
    std::vector<std::string> noms;
    std::vector<int> types;
    std::function<void(TZem_SourceEventType)> onEvent;
    std::unique_ptr<TZem_Source1BRuxFlash> source;
};

TEST_F(SourceCle, KeyIsListedThenTheChosenInsertionsAreTransferred) {
    kt::VuTransferBuilder download =
        kt::MakeVuTransfer(kt::TypicalVuContent(EncodeDateTime(2006, 12, 1, 10, 0)));
    const Bytes card = kt::MakeCardFile(kt::TypicalCardContent(kt::CardKind::Driver)).Build();
    // Insertion 0 is a vehicle unit with one file per block, named by the low byte of the block's
    // tag, and insertion 1 is a card.
    kt::KeyImageBuilder image;
    for (const kt::VuBlock& block : download.Blocks())
        image.AddVuBlock(0, static_cast<std::uint8_t>(block.tag & 0xFF), block);
    image.AddCard(1, card);
    image.WriteTo(key);
    key.Write(TRuxFlashThread::kPremierBlocSysteme, Bytes(256, 0x42));

    Lance(-1);
    ASSERT_TRUE(Attend(dsetConnected));
    EXPECT_EQ(vus.front().event, dsetConnecting);
    EXPECT_FALSE(source->ExecuteUpdate());  // no firmware file
    EXPECT_EQ(key.LogStarting("speed"), std::vector<std::string>{"speed 8"});
    EXPECT_EQ(source->GetNomFichier(source->SessionID()), "RUX-Reader ZEM");
    EXPECT_EQ(source->GetFormatCode(), 159);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0].Type, kTypeRuxFlash);
    EXPECT_EQ(items[0].Identifier, "VF1ABCDEF12345678");
    EXPECT_EQ(items[0].Holder, "AB-123-CD");
    EXPECT_TRUE(items[0].New);
    EXPECT_EQ(items[1].Type, kTypeRuxFlashCarte);
    EXPECT_EQ(items[1].Holder, "DUPONT_JEAN");
    EXPECT_EQ(items[1].PeriodEnd, EncodeDate(2006, 11, 30));
    EXPECT_EQ(source->ListeInsertions().size(), 2U);

    // The owner unticks nothing, asks for the system information too, then for the transfer.
    source->SetDebugFileName(folder.File("systeme.bin"));
    source->SetSessionRequest(source->SessionID(), "XXX", 0);
    ASSERT_TRUE(Attend(dsetDisconnecting));
    ASSERT_EQ(data.size(), 2U);
    // The blocks stored as separate files on the key come back joined into one vehicle-unit
    // download, identical to the one they were taken from.
    EXPECT_EQ(data[0], download.Build());
    EXPECT_EQ(data[1], card);
    EXPECT_EQ(types, (std::vector<int>{kTypeRuxFlash, kTypeRuxFlashCarte}));
    EXPECT_EQ(noms, (std::vector<std::string>{"VF1ABCDEF12345678 / AB-123-CD",
                                              "1000000123456700 / DUPONT_JEAN"}));
    EXPECT_EQ(folder.ReadFile("systeme.bin"), std::string(256, '\x42'));
    EXPECT_TRUE(source->DebugFileName().empty());
    // Each insertion is marked once, at its first file. The download has six blocks, the overview,
    // two days, events, speed and technical data, numbered 0 to 5, so the card is number 6.
    EXPECT_EQ(key.LogStarting("mark "), (std::vector<std::string>{"mark 0", "mark 6"}));
    const std::vector<Vu> transfer = Custom("*");
    ASSERT_FALSE(transfer.empty());
    EXPECT_EQ(transfer.back().code, -15);
    EXPECT_TRUE(Pompe([&] { return source->EstLibre(); }));

    source->AnnuleLecture();
    EXPECT_EQ(vus.back().event, dsetDisconnecting);
    EXPECT_EQ(vus.back().index, 0);
}

TEST_F(SourceCle, ErasedKeyGetsTheDefaultParametersAtItsDetection) {
    kt::KeyParameters erased;
    // Periods of 0 are what makes the key count as erased. The serial number is kept, as only the
    // settings are replaced.
    erased.shortPeriod = 0;
    erased.longPeriod = 0;
    key.SetParameters(erased);
    Lance(1);
    ASSERT_TRUE(Attend(dsetConnecting));
    // The parameters are read from the key as soon as the detection is announced, so this also
    // checks that they were written before the owner was told.
    const kt::KeyParameters written = key.Parameters();
    EXPECT_EQ(written.shortPeriod, 30);
    EXPECT_EQ(written.longPeriod, 120);
    EXPECT_EQ(written.packedMode1, 0x01);
    EXPECT_EQ(written.packedMode2, 0x82);
    EXPECT_EQ(written.packedMode3, 0x80);
    EXPECT_EQ(written.serial, erased.serial);
    const std::vector<std::string> logged = key.Log();
    ASSERT_GE(logged.size(), 4U);
    EXPECT_EQ(std::vector<std::string>(logged.begin(), logged.begin() + 4), (std::vector<std::string>{"a", "d", "e", "params"}));
    // The source holds the values it wrote, not the zeros it had read.
    EXPECT_EQ(source->ParamsInSlot().PeriodeLongue, 120);
}

TEST_F(SourceCle, EmptySerialNumberIsAskedOfTheOwnerUnderTheLock) {
    kt::KeyParameters blank;
    blank.serial = "";
    key.SetParameters(blank);
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool checked = false;
    std::vector<std::string> arguments;
    Cree(1);
    // This handler runs on the key's thread, and the test's thread is blocked meanwhile without
    // running the queue. It waits until the test has looked at the lock, for at most 10 seconds so
    // that a failed check cannot hang it.
    source->SetOnGestionSerialNumber([&](const std::string& serial, const std::string& version) {
        std::unique_lock lock(mutex);
        arguments = {serial, version};
        entered = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return checked; });
        // The answer has 19 characters and only the first 10 are kept, which leaves ZEM0000042.
        return std::string("ZEM0000042-TOO-LONG");
    });
    key.Start();
    source->Demarre();
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::milliseconds(kAttente), [&] { return entered; }));
        // The attempt is made from another thread than the one holding the lock, and must fail
        // while the owner is being asked. If it did succeed, the lock is given back at once so
        // that the key's thread is not held up.
        const bool free = VerrouNumeroSerieRuxFlash().try_lock();
        if (free) VerrouNumeroSerieRuxFlash().unlock();
        EXPECT_FALSE(free);
        checked = true;
        changed.notify_all();
    }
    ASSERT_TRUE(Attend(dsetConnecting));
    EXPECT_EQ(arguments, (std::vector<std::string>{"", "1005"}));
    EXPECT_EQ(key.Parameters().serial, "ZEM0000042");
    EXPECT_EQ(source->ParamsInSlot().NumeroSerie, "ZEM0000042");
}

TEST_F(SourceCle, KeyInBootModeWithoutFirmwareFileIsAnAnomaly) {
    // Created before the source starts, because the message comes during the detection.
    NotifierEnregistreur notifier;
    key.SetMode(Key::Mode::Boot);
    Lance(-1);
    ASSERT_TRUE(Attend(dsetConnecting));
    EXPECT_EQ(notifier.messages, std::vector<std::string>{"Anomalie : pas de fichier de mise à jour"});
    EXPECT_FALSE(source->ExecuteUpdate());
    EXPECT_EQ(source->NewRuxflashVersion(), "1000");  // no parameters read from a key in boot mode
}

TEST_F(SourceCle, KeyInBootModeIsReprogrammedThenDownloaded) {
    // The extension is in capitals here and in small letters in the next test: both spellings are
    // found.
    folder.WriteFile("1010.HEX", kt::MakeFirmwareHex("1010", {0x0200, 0x0210}));
    key.SetMode(Key::Mode::Boot);
    Lance(-1);
    ASSERT_TRUE(Attend(dsetConnected));
    EXPECT_EQ(key.Parameters().version, "1010");  // written at the detection in normal mode
    EXPECT_EQ(source->ListVersionFirmware(), std::vector<std::string>{"1010"});
    ASSERT_EQ(Custom("%3").size(), 1U);
    // Two detections are expected: the first in boot mode, ended by the reprogramming, and the
    // second in normal mode, which goes on to the listing. Custom statuses are filtered out before
    // the comparison.
    const std::vector<TZem_SourceEventType> expected{dsetConnecting, dsetDisconnecting,
                                                     dsetConnecting, dsetConnected};
    std::vector<TZem_SourceEventType> events;
    for (const Vu& v : vus) {
        if (v.event != dsetCustom) events.push_back(v.event);
    }
    EXPECT_EQ(events, expected);
}

TEST_F(SourceCle, NewerFirmwareIsInstalledOnlyWhenTheOwnerAllowsIt) {
    folder.WriteFile("1010.hex", kt::MakeFirmwareHex("1010", {0x0200}));
    std::vector<std::string> asked;
    Cree(-1);
    source->AutorisationExecuteUpdate = true;
    // The handler is set before the start, since the question comes during the detection. The key
    // holds version 1005, so 1010 is newer, and it is shown to the owner as (V1.010).
    source->OnGetValidationUpdateRuxFlash = [&](const std::string& version, bool& allow) {
        asked.push_back(version);
        allow = false;
    };
    key.Start();
    source->Demarre();
    ASSERT_TRUE(Attend(dsetConnected));
    EXPECT_EQ(asked, std::vector<std::string>{"(V1.010)"});
    // The refusal keeps the programming command from being sent, yet the key is still listed and
    // the newer version stays known.
    EXPECT_EQ(key.CountOf("P"), 0U);
    EXPECT_EQ(source->NewRuxflashVersion(), "1010");
    EXPECT_TRUE(source->DecideMiseAJour(true));  // forced: no question
    EXPECT_EQ(asked.size(), 1U);
}

TEST_F(SourceCle, EraseParametersAndKeyTestsSendTheirCommands) {
    Lance(1);
    ASSERT_TRUE(Attend(dsetConnecting));
    EXPECT_TRUE(source->EstLibre());

    source->DemandeEffacement();
    ASSERT_TRUE(AttendLog("erase"));
    // The command in the key's log shows only that the key received it. The status with code 1 is
    // what tells the owner that the erase ended well.
    ASSERT_TRUE(Pompe([&] { return !Custom("%254").empty(); }));
    EXPECT_EQ(Custom("%254").back().code, 1);

    // A copy is changed and handed back before the write is requested, so the other parameters go
    // to the key unchanged.
    TRuxFlashParams params = source->ParamsInSlot();
    params.PeriodeLongue = 200;
    source->SetParamsInSlot(params);
    EXPECT_TRUE(source->DemandeEcritureParametres());
    ASSERT_TRUE(Pompe([&] { return key.Parameters().longPeriod == 200; }));

    // Losing one echo makes the next erase fail with a read error. The key does not log that
    // erase, and the thread remains usable for the tests that follow.
    key.DropEchoes('f', 1);
    source->DemandeEffacement();
    ASSERT_TRUE(Attend(dsetError));
    EXPECT_EQ(vus.back().state, kErreurLecture);

    const struct {
        int mode;
        const char* command;
    } tests[] = {{3, "params"}, {1, "u"}, {0, "t"}};
    for (const auto& t : tests) {
        // Earlier steps have already produced these events and a parameter write, so each pass
        // compares with the counts taken just before it.
        const std::size_t connecting = Nombre(dsetConnecting);
        const std::size_t disconnected = Nombre(dsetDisconnected);
        const std::size_t before = key.CountOf(t.command);
        source->SetModeTest(t.mode);
        // The connecting event is there as soon as SetModeTest returns, without running the queue,
        // while the end of the test has to be waited for.
        EXPECT_EQ(Nombre(dsetConnecting), connecting + 1) << t.mode;
        ASSERT_TRUE(Attend(dsetDisconnected, disconnected + 1)) << t.mode;
        EXPECT_EQ(key.CountOf(t.command), before + 1) << t.mode;
    }
    // One erase comes from the first request and one from the mode that sends u. The request whose
    // echo was dropped adds none.
    EXPECT_EQ(key.CountOf("erase"), 2U);  // 'u' is followed by an erase
}

TEST_F(SourceCle, KeyPulledOutIsReportedAndForgotten) {
    kt::KeyImageBuilder image;
    image.AddFile(0, 1, 0x76, 0x01, Bytes(600, 1)).AddFile(0, 2, 0x76, 0x02, Bytes(40, 0));
    image.WriteTo(key);
    Lance(-1);
    ASSERT_TRUE(Attend(dsetConnected));
    EXPECT_EQ(source->ListeInsertions().size(), 1U);
    key.SetMode(Key::Mode::Absent);
    ASSERT_TRUE(Attend(dsetDisconnected));
    // Emptied once the owner has been told.
    EXPECT_TRUE(Pompe([&] { return source->ListeInsertions().empty(); }));
    // The link is back at 9600 before the key returns, whatever speed the listing had used.
    EXPECT_EQ(source->Thread()->IndexVitesse(), pv9600);
    // Back again: detected and listed anew.
    key.SetMode(Key::Mode::Normal);
    ASSERT_TRUE(Attend(dsetConnected, 2));
}

TEST_F(SourceCle, UpdateCheckWithoutKeyReportsAnErrorEveryConnectedTimeOut) {
    key.SetMode(Key::Mode::Absent);
    Lance(0);
    // Waiting for two errors shows that the report is repeated and not made only once.
    ASSERT_TRUE(Attend(dsetError, 2));
    EXPECT_EQ(Nombre(dsetConnecting), 0U);
}

TEST_F(SourceCle, PortThatCannotBeOpenedEndsTheThread) {
    Cree(-1, folder.File("no-such-port"));
    // The simulated key is not started, as the session ends before it could talk to one.
    source->Demarre();
    ASSERT_TRUE(Attend(dsetError));
    EXPECT_EQ(vus.back().state, kErreurPort);
    // The thread is released some time after the error has been reported, so the queue is run
    // until the pointer is null.
    ASSERT_TRUE(Pompe([&] { return source->Thread() == nullptr; }));
    // Without a thread its properties read empty and setting them does nothing.
    source->SetTimeout(TDelaiRuxFlash::TIMEOUT_HANDSHAKE, 10);
    EXPECT_EQ(source->Timeout(TDelaiRuxFlash::TIMEOUT_HANDSHAKE), 0U);
    EXPECT_TRUE(source->EstLibre());
    EXPECT_TRUE(source->ListVersionFirmware().empty());
    source->DemandeEffacement();
    source->SetModeTest(0);
    // With a thread, SetModeTest would have announced a connection at once. Here it has no effect.
    EXPECT_EQ(Nombre(dsetConnecting), 0U);
}

TEST_F(SourceCle, SettingsFileSetsTheTimeOutsInItsOrder) {
    struct Case {
        const char* text;
        std::uint32_t getParams;
        std::uint32_t getFat;
        std::uint32_t handshake;
        int maxSpeed;
    };
    // TIMEOUT_SENDMESSAGE sets several delays together, and a delay's own entry wins over it even
    // when written earlier, as 100 does in the second case. The handshake keeps its 2500. Upper
    // and lower case are equal, -1 leaves the default, and other sections are ignored.
    const Case cases[] = {
        {"[RUXFLASH]\nTIMEOUT_SENDMESSAGE=4000\n", 4000, 4000, 2500, pv1228600},
        {"[ruxflash]\ntimeout_getparams_sm=100\nTIMEOUT_SENDMESSAGE=4000\nMAXCOM_SPEED=3\n", 100,
         4000, 2500, pv57600},
        {"[RUXFLASH]\nTIMEOUT_HANDSHAKE=-1\nTIMEOUT_GETFAT=7\nMAXCOM_SPEED=-1\n", 2500, 7, 2500,
         pv1228600},
        {"[OTHER]\nTIMEOUT_HANDSHAKE=9\n", 2500, 2500, 2500, pv1228600},
    };
    for (const Case& c : cases) {
        // The source is built without a port factory and never started, because only its settings
        // are read.
        TZem_Source1BRuxFlash cle(line.PortName(), -1, true, TOptionsRuxFlash{{}, false});
        AppliqueParametresRuxFlash(platform::IniFile::FromText(c.text), cle);
        EXPECT_EQ(cle.Timeout(TDelaiRuxFlash::TIMEOUT_GETPARAMS_SM), c.getParams) << c.text;
        EXPECT_EQ(cle.Timeout(TDelaiRuxFlash::TIMEOUT_GETFAT), c.getFat) << c.text;
        EXPECT_EQ(cle.Timeout(TDelaiRuxFlash::TIMEOUT_HANDSHAKE), c.handshake) << c.text;
        // This delay stays at 50000 in all the cases, so the 4000 of TIMEOUT_SENDMESSAGE does not
        // shorten the erase of the memory.
        EXPECT_EQ(cle.Timeout(TDelaiRuxFlash::TIMEOUT_CLEARFLASH_SM), 50000U) << c.text;
        EXPECT_EQ(cle.MAXCOM_SPEED(), c.maxSpeed) << c.text;
    }
}

}  // namespace
}  // namespace karvelon::acquisition::test_uZemSource1BRuxFlash
