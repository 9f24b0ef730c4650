/*
 * Checks the source that plays a tachograph file as a reading session, advancing one step per 200
 * ms of a timer. The fixture replaces the clock by a counter, calls TimerStep itself and collects
 * the reported events, so no test waits in real time. Some tests follow the whole sequence and the
 * waiting list; others load a file with SetFilename and question the session at once. The last
 * test checks the loading function alone.
 */
#include "acquisition/sources/uZemSource1BFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/sources/tests/SourceTestSupport.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/testing/TachoZipWriter.h"

namespace karvelon::acquisition::test::test_uZemSource1BFile {
namespace {

using karvelon::testing::TempFolder;

const std::string kPhrase = "0123456789 Essais Routiers - Banc de test 01";
const TDateTime kVuDownload = EncodeDateTime(2006, 12, 1, 10, 0);

// The file source on a hand-driven millisecond counter.
class FileSourceTest : public ::testing::Test {
protected:
    FileSourceTest() : owner(source) {
        source.Clock = [this] { return now; };
        // The sink is set for the whole process and captures this fixture, so the destructor must
        // remove it before traces goes away.
        SetZemDebugSink([this](const std::string& line) { traces.push_back(line); });
    }
    ~FileSourceTest() override { SetZemDebugSink({}); }

    // Moves the counter on by ms and runs one timer step; returns the events it reported.
    std::vector<TZem_SourceEventType> Tick(std::uint32_t ms = TZem_Source1BFile::kStepDelayMs) {
        // Unsigned addition wraps to 0 past 0xFFFFFFFF, which the source must bear when it
        // measures delays.
        now += ms;
        source.TimerStep(now);
        return owner.TakeTypes();
    }
    // Answers dsetIdentified with a request for the data and fetches it when available.
    void AnswerLikeAnImport() {
        // Runs inside the event, as an owner would. The request made at dsetIdentified is what
        // leads the source to offer the period and the data; the later fetch fills fetched.
        owner.Answer = [this](TZem_SourceEventType type, std::uint32_t id, std::int32_t) {
            if (type == dsetIdentified) source.SetSessionRequest(id, "XX", 0);
            if (type == dsetDataAvailable) source.ReadSessionData(id, fetched, 0);
        };
    }

    // Starts 256 ms before the wrap, which therefore falls in the wait for the second step.
    std::uint32_t now = 0xFFFFFF00u;  // the counter wraps during the sequence
    TZem_Source1BFile source;
    EventRecorder owner;
    TempFolder folder;
    TByteStream fetched;
    std::vector<std::string> traces;
};

using Events = std::vector<TZem_SourceEventType>;

TEST_F(FileSourceTest, EightStepsTwoHundredMillisecondsApartAcrossTheCounterWrap) {
    AnswerLikeAnImport();
    const kt::ByteVector card = DriverCardFile();
    source.AddFileName(folder.WriteFile("C_20120315_1030_DUPONT_1000000123456700.DDD", AsText(card)));
    // This first event is reported by AddFileName itself, before any timer step.
    EXPECT_EQ(owner.TakeTypes(), Events{dsetConnecting});
    EXPECT_TRUE(source.TimerActif);
    // One millisecond short of the delay: nothing may happen yet.
    EXPECT_EQ(Tick(199), Events{});
    EXPECT_EQ(Tick(1), Events{dsetConnected});
    // The delay counts again from the step just made, so 150 ms are too few and the next 50
    // complete it.
    EXPECT_EQ(Tick(150), Events{});
    EXPECT_EQ(Tick(50), Events{dsetIdentified});
    EXPECT_EQ(Tick(), Events{});  // step 3
    EXPECT_EQ(Tick(), Events{dsetPeriodAvailable});
    EXPECT_EQ(Tick(), Events{dsetDataAvailable});
    EXPECT_EQ(Tick(), Events{dsetDisconnecting});
    EXPECT_EQ(Tick(), Events{dsetDisconnected});
    // The timer must survive the disconnection, because one more step looks for a waiting file.
    EXPECT_TRUE(source.TimerActif);
    EXPECT_EQ(Tick(), Events{});  // step 8: nothing waits
    EXPECT_FALSE(source.TimerActif);
    // Proves that the counter wrapped: eight steps take 1600 ms, of which 1344 (0x540) come after
    // the wrap.
    EXPECT_LT(now, 0x1000u);
    EXPECT_EQ(fetched, card);
    for (const auto& e : owner.events) EXPECT_EQ(e.sessionID, source.SessionID());
}

TEST_F(FileSourceTest, WithoutARequestNoDataIsOffered) {
    source.AddFileName(folder.WriteFile("card.DDD", AsText(DriverCardFile())));
    owner.TakeTypes();
    Events all;
    // No Answer is set, so nothing is requested and the period and data events stay out. This
    // shorter sequence takes six ticks; the seventh finds nothing left to do.
    for (int i = 0; i < 7; ++i) {
        for (const auto type : Tick()) all.push_back(type);
    }
    EXPECT_EQ(all, (Events{dsetConnected, dsetIdentified, dsetDisconnecting, dsetDisconnected}));
}

TEST_F(FileSourceTest, FilesAddedMeanwhileWaitTheirTurn) {
    const std::string first = folder.WriteFile("first.C1B", AsText(DriverCardFile()));
    const std::string second =
        folder.WriteFile("second.C1B", AsText(DriverCardFile("2000000123456700", "MARTIN")));
    source.AddFileName(first);
    Tick();
    // The first file is in progress, so this one is queued and its loading put off.
    source.AddFileName(second);
    EXPECT_EQ(source.WaitingList().size(), 1u);
    Events all;
    // With the tick above these make six, the length of a sequence without a request. The sixth
    // one ends the first file's turn and starts the second.
    for (int i = 0; i < 5; ++i) {
        for (const auto type : Tick()) all.push_back(type);
    }
    // disconnected of the first file, then 200 ms later the second one starts
    EXPECT_EQ(all.back(), dsetConnecting);
    EXPECT_EQ(all[all.size() - 2], dsetDisconnected);
    EXPECT_TRUE(source.WaitingList().empty());
    // SessionID now designates the second file's session, so its card number and holder are
    // expected.
    EXPECT_EQ(source.GetSessionName(source.SessionID(), 0), "2000000123456700");
    EXPECT_EQ(source.GetIdentifiant(source.SessionID(), 0), "MARTIN_JEAN");
    ASSERT_GE(traces.size(), 3u);
    EXPECT_NE(traces[0].find(" - SOURCE fichier en traitement : " + first), std::string::npos);
    EXPECT_NE(traces[1].find(" - SOURCE fichier placé en liste d'attente : " + second),
              std::string::npos);
    EXPECT_NE(traces[2].find(" - SOURCE mise entraitement du fichier en attente : " + second),
              std::string::npos);
    // Eight ticks are more than the six the second file needs, so the last trace is the one for an
    // empty list.
    for (int i = 0; i < 8; ++i) Tick();
    EXPECT_NE(traces.back().find(" - SOURCE plus de fichier en attente"), std::string::npos);
}

TEST_F(FileSourceTest, TheTextAfterAQuestionMarkFollowsTheSessionName) {
    const std::string file = folder.WriteFile("card.DDD", AsText(DriverCardFile()));
    // The path is cut at the question mark before the file is opened; the rest is joined, mark
    // included, to the card number.
    source.AddFileName(file + "?CC-3");
    EXPECT_EQ(source.Filename(), file);
    EXPECT_EQ(source.GetSessionName(source.SessionID(), 0), "1000000123456700?CC-3");
    EXPECT_EQ(source.GetNomFichier(source.SessionID()), "card.DDD");
}

TEST_F(FileSourceTest, PlainZippedPrefixedAndVehicleFiles) {
    const PassPhraseGuard phrase(kPhrase);
    const kt::ByteVector card = DriverCardFile();
    const kt::ByteVector vu = VuFile(kVuDownload);
    struct Case {
        std::string name;
        kt::ByteVector stored;
        kt::ByteVector plain;
        std::string identifier;
        int kind;
        TDateTime download;
    };
    const TDateTime nameDate = EncodeDateTime(2012, 3, 15, 10, 30);
    // Each row pairs the stored bytes with those the source must return. Zipping and a foreign
    // prefix are undone, whereas the card download tag is kept. Cards take their date from the
    // name; the vehicle file has its own, 2006-12-01, which wins over the 2012 in its name.
    const std::vector<Case> cases = {
        {"C_20120315_1030_x.DDD", card, card, "1000000123456700", kDataKindCard, nameDate},
        {"C_20120315_1030_x.DDZ", kt::PackTacho1B(card, kPhrase), card, "1000000123456700",
         kDataKindCard, nameDate},
        {"C_20120315_1030_y.DDD", kt::Prefixed(card, {1, 2, 3}), card, "1000000123456700",
         kDataKindCard, nameDate},
        {"M_20120315_1030_x.DDD", vu, vu, "VF1ABCDEF12345678", kDataKindVu, kVuDownload},
        {"C_20120315_1030_z.DDD", kt::WithCardDownloadTag(card), kt::WithCardDownloadTag(card),
         "1000000123456700", kDataKindCard, nameDate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetFilename loads the file at once, so the session can be questioned without a timer
        // step.
        source.SetFilename(folder.WriteFile(c.name, AsText(c.stored)));
        const std::uint32_t id = source.SessionID();
        EXPECT_EQ(source.GetSessionName(id, 0), c.identifier);
        EXPECT_EQ(source.GetDataType(id, 0), c.kind);
        EXPECT_TRUE(SameDateTime(source.GetDownloadDate(id, 0), c.download));
        EXPECT_NE(source.GetPeriodBegin(id, 0), 0);
        EXPECT_GE(source.GetPeriodEnd(id, 0), source.GetPeriodBegin(id, 0));
        // The byte already present must stay in front: ReadSessionData appends to the stream and
        // does not replace it.
        TByteStream data{0xAA};
        source.ReadSessionData(id, data, 0);
        data.erase(data.begin());
        EXPECT_EQ(data, c.plain);
    }
}

TEST_F(FileSourceTest, AnUnreadableFileIsReportedAsAnExceptionWithNothingOfThePreviousOne) {
    source.SetFilename(folder.WriteFile("card.DDD", AsText(DriverCardFile())));
    // A session holding good data is replaced by one whose file does not exist; the empty holder
    // and zero period below show that nothing was carried over.
    source.SetFilename(folder.File("missing.DDD"));
    const std::uint32_t id = source.SessionID();
    EXPECT_EQ(source.GetSessionName(id, 0), "*** EXCEPTION ***");
    EXPECT_EQ(source.GetIdentifiant(id, 0), "");
    EXPECT_EQ(source.GetPeriodBegin(id, 0), 0);
    // One event for each SetFilename: the second call starts over without disconnecting the first
    // session.
    EXPECT_EQ(owner.TakeTypes(), (Events{dsetConnecting, dsetConnecting}));
    EXPECT_EQ(Tick(), Events{dsetConnected});
    TByteStream data;
    // The load failure does not stop the steps, but asking for the data raises.
    EXPECT_THROW(source.ReadSessionData(id, data, 0), std::runtime_error);
}

TEST(LoadTachoFile, DropsTheLeadingHeaderOfAFileThatDoesNotInflate) {
    TempFolder folder;
    // The length 11 is given because the text begins with zero bytes. The first four bytes hold 3,
    // high byte first, so 4 + 3 bytes are dropped and DATA remains.
    const std::string file = folder.WriteFile("x.DDD", std::string("\0\0\0\3abcDATA", 11));
    EXPECT_EQ(AsText(LoadTachoFile(file)), "DATA");
    // One byte cannot hold the four-byte header length.
    EXPECT_THROW(LoadTachoFile(folder.WriteFile("short.DDD", std::string(1, '\0'))), EReadError);
    // The header claims 9 bytes and 2 follow. Separate characters are used because in a string
    // literal the a and b would be read as further hex digits of \x09.
    const std::string cut{'\0', '\0', '\0', '\x09', 'a', 'b'};  // header longer than the file
    EXPECT_THROW(LoadTachoFile(folder.WriteFile("cut.DDD", cut)), EReadError);
}

}  // namespace
}  // namespace karvelon::acquisition::test::test_uZemSource1BFile
