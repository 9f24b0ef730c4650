// Stored readings converted back into engine readings.
#include <gtest/gtest.h>

#include "model/control/tests/ControleFixture.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::controltest {
namespace {

// Takes readings as they are stored, as Base64 text, an archive entry or an XML document, and has
// ConvertData turn them back into engine readings. A synthetic driver card supplies valid data.
// The fixture links one source, its manager and an analyser, and the tests look at that source
// afterwards to see how the conversion used it. Control, driver and reading are linked too,
// because the archive mode is set on the control.
std::string CarteConducteur() {
    const std::vector<std::uint8_t> bytes =
        testing::MakeCardFile(testing::TypicalCardContent(testing::CardKind::Driver)).Build();
    return std::string(bytes.begin(), bytes.end());
}

// The stored objects come from the space of the base class, which is built before these members.
// The destructor detaches the manager from the analyser while both still exist.
class ConversionTest : public ControleTest {
protected:
    ConversionTest() {
        // ConvertData gets the analyser alone and reaches this source through the manager, so the
        // source's fields show what the conversion did.
        manager.AddLien().Setsource(&source);
        analyse.SetzemSourceManager(&manager);
        conducteur.SetrControle(&controle);
        // The reading finds its control, and so the archive mode, by way of the driver.
        lecture.SetrConducteur(&conducteur);
        // Serves twice: it becomes the file name of the source, and in archive mode it is the key
        // of the entry to read.
        lecture.SetFileName("C_CARTE.C1B");
    }
    ~ConversionTest() override { analyse.SetzemSourceManager(nullptr); }

    TzemSource1bFile source;
    TzemSourceManager manager;
    TzemAnalyse analyse;
    TControle& controle = NouveauControle();
    TConducteur& conducteur = space.Create<TConducteur>();
    TLecture& lecture = space.Create<TLecture>();
    TzemLecture engine;
};

TEST_F(ConversionTest, CardFromBase64VerifiedWhenNoReportStored) {
    lecture.SetSourceType("CC");
    lecture.SetDataBinary(EncodeBase64(CarteConducteur()));
    lecture.ConvertData(lecture.GetDataBinary(), &engine, &analyse);
    EXPECT_GT(engine.GetactivityEndDate(), engine.GetactivityStartDate());
    EXPECT_EQ(engine.GetSourceType(), "CC");
    // The source holds a plain pointer to the stream, so none may be left once the conversion has
    // returned.
    EXPECT_EQ(source.BinaryStream, nullptr);
    EXPECT_EQ(source.binaryFileName, "C_CARTE.C1B");
    // With no report stored, the signatures are verified and the result is written to both the
    // stored reading and the engine's.
    EXPECT_TRUE(source.VerificationSignature);
    EXPECT_FALSE(lecture.Getsignature().empty());
    EXPECT_EQ(lecture.Getsignature(), engine.SignatureTXT);
}

TEST_F(ConversionTest, WellFormedStoredReportTrustedAndGiven) {
    // A report already stored switches the verification off and is handed to the engine reading
    // unchanged, so converting again does not replace it.
    const std::string report = "F_0501_OK";
    lecture.SetSourceType("CF");
    lecture.Setsignature(report);
    lecture.SetDataBinary(EncodeBase64(CarteConducteur()));
    lecture.ConvertData(lecture.GetDataBinary(), &engine, &analyse);
    EXPECT_FALSE(source.VerificationSignature);
    EXPECT_EQ(lecture.Getsignature(), report);
    EXPECT_EQ(engine.SignatureTXT, report);
}

TEST_F(ConversionTest, ArchiveModeReadsTheEntryOfTheFileName) {
    controle.SetModeZIP(true);
    // The archive holds the raw bytes of the card, not their Base64 text.
    shell.Archive["C_CARTE.C1B"] = CarteConducteur();
    lecture.SetSourceType("CC");
    // Cannot be decoded, so the activities found below can only come from the archive entry.
    lecture.SetDataBinary("not base64 at all !");
    lecture.ConvertData(lecture.GetDataBinary(), &engine, &analyse);
    EXPECT_GT(engine.GetactivityEndDate(), engine.GetactivityStartDate());
}

// A manual entry is stored as its XML document: it comes back with the activities entered.
TEST_F(ConversionTest, StoredManualEntryIsReadBackFromItsDocument) {
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<source><saisie_manuelle>"
        "<date>2026/03/05 14:07:09</date><isresume>false</isresume></saisie_manuelle>"
        "<ActivityRecords><Activities>"
        "<activityChangeInfo date=\"2026/03/02 06:00:00\" lecteur=\"conducteur\" conduite=\"seul\" "
        "carte=\"inseree\" activite=\"conduite\" kms=\"0\"/>"
        "<activityChangeInfo date=\"2026/03/02 07:30:00\" lecteur=\"conducteur\" conduite=\"seul\" "
        "carte=\"inseree\" activite=\"repos\" kms=\"0\"/>"
        "</Activities></ActivityRecords></source>";
    lecture.SetSourceType("MV");
    lecture.SetDataBinary(EncodeBase64(document));
    lecture.ConvertData(lecture.GetDataBinary(), &engine, &analyse);
    EXPECT_EQ(engine.GetSourceType(), "MV");
    // Two changes make one event: driving from 06:00 lasts until the rest begins at 07:30, while
    // the rest has no later change to end it and gives no event.
    ASSERT_EQ(engine.Getevents().GetCount(), 1);
    const auto* conduite = dynamic_cast<const TEventActivite*>(engine.Getevents().GetItem(0));
    ASSERT_NE(conduite, nullptr);
    EXPECT_EQ(conduite->GetTypeActivite(), atConduite);
    // Dates are fractions of a day held in a double, so they are compared to within a second
    // rather than exactly.
    EXPECT_NEAR(conduite->GetstartDateGMT(), EncodeDateTime(2026, 3, 2, 6, 0), kOneSecond);
    EXPECT_NEAR(conduite->GetendDateGMT(), EncodeDateTime(2026, 3, 2, 7, 30), kOneSecond);
}

// Bad data never escapes: the reading stays empty and keeps its source code.
TEST_F(ConversionTest, FailuresSwallowed) {
    struct Case {
        const char* Type;
        bool ModeZip;
        std::string Data;
    };
    // Each row fails at another point: no entry in the archive, text that is no Base64, valid
    // Base64 holding just three bytes, and a manual entry that is not XML.
    const Case cases[] = {{"CC", true, ""},                            // no archive entry
                          {"TT", false, "%%%%"},                       // bad Base64
                          {"EF", false, EncodeBase64(std::string("\x05\x01\x02", 3))},
                          {"MV", true, EncodeBase64(std::string("<not xml"))},
                          {"MR", false, "%%%%"}};
    for (const Case& c : cases) {
        // A new reading for each case, so that the source code and the absence of events come from
        // this conversion and not from the one before.
        TzemLecture reading;
        controle.SetModeZIP(c.ModeZip);
        lecture.SetSourceType(c.Type);
        EXPECT_NO_THROW(lecture.ConvertData(c.Data, &reading, &analyse)) << c.Type;
        EXPECT_EQ(reading.GetSourceType(), c.Type);
        EXPECT_EQ(reading.Getevents().GetCount(), 0) << c.Type;
        EXPECT_EQ(source.BinaryStream, nullptr);
    }
    // Null engine and analyser are accepted as well, here with empty data.
    EXPECT_NO_THROW(lecture.ConvertData("", nullptr, nullptr));
}

}  // namespace
}  // namespace karvelon::controltest
