/*
 * Exercises the manual entry source, from the entered event list to the XML document in the output
 * stream. A forced read takes its list from an external list or from the OnStartExecute handler,
 * builds the document, keeps it as the last document and calls OnEndExecute; an unforced read only
 * repeats the kept document. The fixture replaces the clock and fixes the format settings, so
 * whole documents can be compared byte for byte. The handlers record what they receive in fixture
 * fields that the tests read afterwards.
 */
#include "tacho/sources/zemSourceSaisieManuelle.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "tacho/model/zemEventList.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/tests/SourcesTestSupport.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_zemSourceSaisieManuelle {
namespace {


// The instant given by the replaced clock; it appears in the date element of the expected
// document.
const TDateTime kNow = EncodeDateTime(2026, 3, 5, 14, 7, 9);

// Driving 08:00-09:30 with 42 km and the crew flag, rest to 10:00; a place at 08:00 and a vehicle.
void FillExample(TEventList& list) {
    testing::ParseEvents(
        "Activite 08:00 09:30 C 1 0 crew kms=42 avec\n"
        "Activite 09:30 10:00 R 1 0\n",
        list);
    // The place names hold &, < and >, so the expected document also shows the escaping.
    list.Add(std::make_unique<TEventActiviteLieu>("Lyon & Vénissieux", "<Paris>",
                                                  EncodeDateTime(2026, 3, 2, 8, 0)));
    // The vehicle is registered in the list's own vehicle list first, because the use event below
    // refers to it.
    auto vehicle =
        list.GetID1BList().FindOrAdd(std::make_unique<TID1BVehicule>(17, "", "AB-123-CD"));
    list.Add(std::make_unique<TEventVehicleUsed>(1000, EncodeDateTime(2026, 3, 2, 8, 0),
                                                 EncodeDateTime(2026, 3, 2, 10, 0), 1042, 0, vehicle));
}

// Ends each line with CR LF, the last one included, as the line writer of the source does.
std::string Crlf(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

// The document expected for FillExample at kNow. Two activities give three activityChangeInfo
// lines: the last, at 10:00 with 0 km, is a closing rest that marks where the 09:30 rest ends.
// Activities and places use year/month/day dates, while the first and last use of the vehicle are
// day/month/year.
const std::string kExampleDocument = Crlf({
    R"(<?xml version="1.0" encoding="UTF-8"?>)",
    R"(<!DOCTYPE source SYSTEM "ZemInfoSource.dtd">)",
    "<source>",
    "<saisie_manuelle>",
    "<date>2026/03/05 14:07:09</date>",
    "<isresume>false</isresume>",
    "</saisie_manuelle>",
    "<ActivityRecords>",
    "<Activities>",
    R"(<activityChangeInfo date="2026/03/02 08:00:00" lecteur="conducteur" conduite="equipage" carte="inseree" activite="conduite" kms="42"/>)",
    R"(<activityChangeInfo date="2026/03/02 09:30:00" lecteur="conducteur" conduite="seul" carte="inseree" activite="repos" kms="0"/>)",
    R"(<activityChangeInfo date="2026/03/02 10:00:00" lecteur="conducteur" conduite="seul" carte="inseree" activite="repos" kms="0"/>)",
    "</Activities>",
    "</ActivityRecords>",
    "<VehicleUsedLieux>",
    "<VehicleUsedOneLieu>",
    "<LieuxDate>2026/03/02 08:00:00</LieuxDate>",
    "<LieuxDebut>Lyon &amp; Vénissieux</LieuxDebut>",
    "<LieuxFin>&lt;Paris&gt;</LieuxFin>",
    "</VehicleUsedOneLieu>",
    "</VehicleUsedLieux>",
    "<VehicleUseds>",
    "<VehicleUsed>",
    "<context>",
    "<vehicleRegistrationNation>17</vehicleRegistrationNation>",
    "<vehicleRegistrationNumber>AB-123-CD</vehicleRegistrationNumber>",
    "</context>",
    "<vehicleOdometerBegin>1000</vehicleOdometerBegin>",
    "<vehicleOdometerEnd>1042</vehicleOdometerEnd>",
    "<vehicleFirstUse>02/03/2026 08:00:00</vehicleFirstUse>",
    "<vehicleLastUse>02/03/2026 10:00:00</vehicleLastUse>",
    "</VehicleUsed>",
    "</VehicleUseds>",
    "</source>",
});

class SourceSaisieManuelle : public ::testing::Test {
protected:
    SourceSaisieManuelle() : guard_(sourcetest::FrenchSettings()) {
        // Without a fixed clock the date element would differ from run to run.
        source.Horloge = [] { return kNow; };
        FillExample(entered);
    }

    // A forced read answered by the handler with the given list (nullptr: cancelled).
    bool ForcedRead(TEventList* answer, std::string& written, TsourceSpecificInfo* info = nullptr) {
        // The handler stays installed after this call, so a later forced read runs it again unless
        // the test replaces it.
        source.OnStartExecute = [this, answer](TzemSourceSaisieManuelle&, TDateTime& date, TEventList*& list,
                                                TDataAnnexeSaisieManuelle& annexe) {
            ++starts;
            seenDate = date;
            // Copied before the handler changes the annex, so seenAnnexe holds what the source
            // passed in, not what the handler gave back.
            seenAnnexe = annexe;
            annexe.IsResume = resume;
            annexe.CommentDriver = "dit le conducteur";
            list = answer;
        };
        std::stringstream stream;
        TDateTime date = EncodeDate(2026, 3, 2);
        const bool result = source.ReadData(true, {&stream, nullptr}, 0, 0, info, date);
        // Filled whatever the result, so that a cancelled read can be checked for an empty output.
        written = stream.str();
        return result;
    }

    // Declared before source, so the French formats are in force before the source is built and
    // until after it is destroyed.
    FormatSettingsGuard guard_;

public:
    TzemSourceSaisieManuelle source;
    TEventList entered{true};
    bool resume = false;
    int starts = 0;
    int ends = 0;
    TDateTime seenDate = 0;
    TDataAnnexeSaisieManuelle seenAnnexe;
};

TEST_F(SourceSaisieManuelle, WritesTheDocumentByteForByte) {
    // BuildDocument is static and gets the list, the summary flag and the time as arguments;
    // neither a handler nor the replaced clock is involved.
    EXPECT_EQ(TzemSourceSaisieManuelle::BuildDocument(entered, false, kNow), kExampleDocument);
}

TEST_F(SourceSaisieManuelle, ForcedReadWritesKeepsAndEnds) {
    source.OnEndExecute = [this](TzemSourceSaisieManuelle&) { ++ends; };
    std::string written;
    EXPECT_TRUE(ForcedRead(&entered, written));
    EXPECT_EQ(written, kExampleDocument);
    EXPECT_EQ(source.GetLastDocument(), kExampleDocument);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    // The handler sees the date given to ReadData.
    EXPECT_EQ(seenDate, EncodeDate(2026, 3, 2));
    EXPECT_FALSE(seenAnnexe.IsResume);
}

TEST_F(SourceSaisieManuelle, SummaryFlagComesFromTheAnnex) {
    // The handler copies this field into the annex, and the document is built from the annex after
    // the handler returns.
    resume = true;
    std::string written;
    ASSERT_TRUE(ForcedRead(&entered, written));
    EXPECT_NE(written.find("<isresume>true</isresume>\r\n"), std::string::npos);
}

TEST_F(SourceSaisieManuelle, CancelledEntryWritesNothingButStillEnds) {
    source.OnEndExecute = [this](TzemSourceSaisieManuelle&) { ++ends; };
    std::string written;
    // A handler that leaves the list null cancels the entry: the result is false and no document
    // is kept, but the end handler still runs.
    EXPECT_FALSE(ForcedRead(nullptr, written));
    EXPECT_EQ(written, "");
    EXPECT_EQ(source.GetLastDocument(), "");
    EXPECT_EQ(ends, 1);
}

TEST_F(SourceSaisieManuelle, ReadWithoutBuildingRepeatsTheLastDocument) {
    std::stringstream empty;
    TDateTime date = 0;
    // Nothing has been built yet, so there is nothing to repeat.
    EXPECT_FALSE(source.ReadData(false, {&empty, nullptr}, 0, 0, nullptr, date));
    EXPECT_EQ(empty.str(), "");

    std::string written;
    ASSERT_TRUE(ForcedRead(&entered, written));
    std::stringstream again;
    // The result is false although text is written: it tells whether a document was built, not
    // whether the stream received one. The start handler is not asked again, so starts stays at 1.
    EXPECT_FALSE(source.ReadData(false, {&again, nullptr}, 0, 0, nullptr, date));
    EXPECT_EQ(again.str(), kExampleDocument);
    EXPECT_EQ(starts, 1);
}

TEST_F(SourceSaisieManuelle, NoHandlerNoDocument) {
    std::stringstream stream;
    TDateTime date = 0;
    int ended = 0;
    source.OnEndExecute = [&ended](TzemSourceSaisieManuelle&) { ++ended; };
    // With neither a start handler nor an external list, the read ends as a cancelled one does.
    EXPECT_FALSE(source.ReadData(true, {&stream, nullptr}, 0, 0, nullptr, date));
    EXPECT_EQ(stream.str(), "");
    EXPECT_EQ(ended, 1);
}

TEST_F(SourceSaisieManuelle, FailingHandlerKeepsTheLastDocumentAndSkipsTheEnd) {
    std::string written;
    ASSERT_TRUE(ForcedRead(&entered, written));
    // Installed after the successful read, so ends counts only a call made by the failing one.
    source.OnEndExecute = [this](TzemSourceSaisieManuelle&) { ++ends; };
    source.OnStartExecute = [](TzemSourceSaisieManuelle&, TDateTime&, TEventList*&, TDataAnnexeSaisieManuelle&) {
        throw std::runtime_error("formulaire");
    };
    std::stringstream stream;
    TDateTime date = 0;
    // The exception of the handler reaches the caller. It comes before a new document is stored,
    // which leaves the earlier one in place.
    EXPECT_THROW(source.ReadData(true, {&stream, nullptr}, 0, 0, nullptr, date), std::runtime_error);
    EXPECT_EQ(source.GetLastDocument(), kExampleDocument);
    EXPECT_EQ(ends, 0);
}

TEST_F(SourceSaisieManuelle, CommentsAndDiscImageRequestTravelThroughTheSourceInformation) {
    TsourceSpecificInfoSaisieManuelle info;
    info.CommentDriver = "avant";
    info.CommentController = "du contrôleur";
    // The request stays opaque here: only its address travels.
    alignas(8) char requestStorage[8] = {};
    info.DemandeImageDisque = reinterpret_cast<TzemDemandeImageDisque*>(requestStorage);
    std::string written;
    ASSERT_TRUE(ForcedRead(&entered, written, &info));
    // The three values go from the source information into the annex before the handler runs.
    EXPECT_EQ(seenAnnexe.DemandeImageDisque, info.DemandeImageDisque);
    EXPECT_EQ(seenAnnexe.CommentDriver, "avant");
    EXPECT_EQ(seenAnnexe.CommentController, "du contrôleur");
    // On the way back the driver comment carries the handler's text, while the controller comment,
    // which the handler did not touch, returns unchanged.
    EXPECT_EQ(info.CommentDriver, "dit le conducteur");
    EXPECT_EQ(info.CommentController, "du contrôleur");
}

// Mended: a forced read again finds the vehicle the first one added; it is added once.
TEST_F(SourceSaisieManuelle, ExternalListGainsItsVehicleOnce) {
    TEventList external(true);
    testing::ParseEvents("Activite 06:00 07:00 R 2 0\nActivite 07:00 09:00 T 1 0\n", external);
    // An external list takes the place of the handler, and the vehicle described by the two fields
    // below is added to that list as a use event.
    source.EventListExterne = &external;
    source.VehicleNationExterne = 2;
    source.VehicleNumberExterne = "XY-987";
    bool called = false;
    source.OnStartExecute = [&called](TzemSourceSaisieManuelle&, TDateTime&, TEventList*&,
                                      TDataAnnexeSaisieManuelle&) { called = true; };
    std::stringstream stream;
    TDateTime date = 0;
    ASSERT_TRUE(source.ReadData(true, {&stream, nullptr}, 0, 0, nullptr, date));
    EXPECT_FALSE(called);
    // Two activities and the added vehicle use, which stands last.
    ASSERT_EQ(external.GetCount(), 3);
    const auto* used = dynamic_cast<const TEventVehicleUsed*>(external.GetItem(2));
    ASSERT_NE(used, nullptr);
    // The use starts at 07:00 rather than at the start of the list, and it runs to the end of the
    // last activity at 09:00.
    EXPECT_EQ(used->GetstartDateGMT(), EncodeDateTime(2026, 3, 2, 7, 0));  // the first card-inserted one
    EXPECT_EQ(CompareDateTime(used->GetendDateGMT(), EncodeDateTime(2026, 3, 2, 9, 0)), 0);
    EXPECT_EQ(used->odometerBegin, 0);
    EXPECT_EQ(used->GetID1Bvehicule()->VehicleRegistrationNation(), 2);
    EXPECT_EQ(used->GetID1Bvehicule()->VehicleRegistrationNumber(), "XY-987");
    EXPECT_NE(stream.str().find("<vehicleRegistrationNumber>XY-987</vehicleRegistrationNumber>"),
              std::string::npos);

    std::stringstream again;
    // The second read works on the list the first one changed. Adding the vehicle again would give
    // a fourth event and a second VehicleUsed element. The texts can be equal because the clock is
    // fixed.
    ASSERT_TRUE(source.ReadData(true, {&again, nullptr}, 0, 0, nullptr, date));
    EXPECT_EQ(external.GetCount(), 3);
    EXPECT_EQ(again.str(), stream.str());
}

// The closing rest is placed at the end of the last activity, so without an activity there is no
// time for it and the element stays empty.
TEST_F(SourceSaisieManuelle, ListWithoutActivityHasNoClosingRest) {
    TEventList none(true);
    const std::string document = TzemSourceSaisieManuelle::BuildDocument(none, false, kNow);
    EXPECT_NE(document.find("<Activities>\r\n</Activities>\r\n"), std::string::npos);
}

TEST_F(SourceSaisieManuelle, Base64OfTheLastDocument) {
    std::string text;
    // No document yet: the text is left empty and no error is raised.
    source.GetDataBase64(text);
    EXPECT_EQ(text, "");
    std::string written;
    ASSERT_TRUE(ForcedRead(&entered, written));
    source.GetDataBase64(text);
    // GetDataBase64 appends to the text it is given. Two calls give the encoding twice in a row,
    // each complete with its own padding, so a caller that wants it once must start from an empty
    // string.
    source.GetDataBase64(text);
    const std::string once = EncodeBase64(kExampleDocument);
    EXPECT_EQ(text, once + once);
}

TEST_F(SourceSaisieManuelle, ForgetsExistingReadingsWhenTheyGo) {
    auto manager = std::make_unique<TzemLectureManager>();
    source.SetactiviteesExistantes(manager.get());
    EXPECT_EQ(source.GetactiviteesExistantes(), manager.get());
    // Destroying the manager resets the pointer held by the source, so the source is not left with
    // a dangling one.
    manager.reset();
    EXPECT_EQ(source.GetactiviteesExistantes(), nullptr);

    // The reverse order: the manager outlives the source, so the source has to withdraw from it
    // when destroyed.
    TzemLectureManager kept;
    {
        TzemSourceSaisieManuelle shortLived;
        shortLived.SetactiviteesExistantes(&kept);
    }  // the manager no longer calls the destroyed source
}

// The values of a source that has not read anything. It is available without being ready.
TEST_F(SourceSaisieManuelle, VirtualValues) {
    EXPECT_FALSE(source.CanSignalEvents());
    EXPECT_FALSE(source.IsReady());
    EXPECT_TRUE(source.IsAvailable());
    EXPECT_EQ(source.GetLibelle(), "Saisie manuelle");
    EXPECT_EQ(source.GetIdentifiant(), "");
    EXPECT_EQ(source.GetPeriodBegin(), 0);
}

}  // namespace
}  // namespace karvelon::test_zemSourceSaisieManuelle
