/*
 * Feeds TzemAnalyse with manual-entry XML and compares the events, links and source information
 * that land in the TzemLecture. Data arrives by two roads: FillLecture asks a
 * TzemSourceSaisieManuelle for an entry, while FillLectureXML reads a stream directly, which lets
 * the tests write documents no entry form would produce. The Document and Change helpers build
 * those texts, and the fixture holds the analyser, the reading and the regional settings they
 * share. Results are mostly checked through the text dump, with direct field checks for what the
 * dump leaves out. The later tests cover failures: content that does not convert, text that does
 * not parse, and randomly damaged documents.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <sstream>
#include <string>

#include "tacho/model/zemEventList.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/tests/SourcesTestSupport.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemBase64.h"
#include "tacho/sources/zemSourceSaisieManuelle.h"
#include "tacho/testing/EventScript.h"

namespace karvelon::test_zemAnalysesXML {
namespace {

// Wraps the given pieces in a complete document. The activities go inside ActivityRecords, while
// rest becomes a sibling placed after it, which is where the tests put vehicles and places. The
// summary block is filled in with a valid date, since a block that has content but no date makes
// the reading raise.
std::string Document(const std::string& activities, const std::string& rest = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
           "<!DOCTYPE source SYSTEM \"ZemInfoSource.dtd\">\r\n"
           "<source><saisie_manuelle><date>2026/03/05 14:07:09</date><isresume>true</isresume>"
           "</saisie_manuelle><ActivityRecords><Activities>" +
           activities + "</Activities></ActivityRecords>" + rest + "</source>";
}

// One change of activity on 2 March 2026, the same day the event scripts use by default. The
// attributes are passed as raw text so that a test can leave some out or misspell them.
std::string Change(const char* time, const char* attributes) {
    return std::string("<activityChangeInfo date=\"2026/03/02 ") + time + "\" " + attributes + "/>";
}

class AnalyseXML : public ::testing::Test {
protected:
    // French settings are in force from before the analyser exists until the test ends, so the
    // day-first dates in the documents do not depend on the machine running the test.
    AnalyseXML() : guard_(sourcetest::FrenchSettings()) {}

    // The assertion inside only leaves this helper when it fails; the calling test carries on.
    // Exceptions do pass through to the test, so the tests that expect one call FillLectureXML
    // themselves.
    void Fill(const std::string& document) {
        std::istringstream stream(document);
        ASSERT_TRUE(analyse.FillLectureXML(nullptr, stream, &lecture));
    }
    std::string Dump() const { return testing::DumpEvents(lecture.Getevents()); }

    // Declared first so that it is built before the analyser and the reading and destroyed after
    // them.
    FormatSettingsGuard guard_;
    TzemAnalyse analyse;
    TzemLecture lecture;
};

const std::string kSeul = R"(lecteur="conducteur" conduite="seul")";

TEST_F(AnalyseXML, ManualEntryComesBackAsTheSameEvents) {
    TzemSourceSaisieManuelle source;
    // A fixed clock makes the date written in the document predictable; it is checked again on the
    // source information at the end.
    source.Horloge = [] { return EncodeDateTime(2026, 3, 5, 14, 7, 9); };
    TEventList entered(true);
    testing::ParseEvents(
        "Activite 08:00 09:30 C 1 0 crew kms=42 avec\n"
        "Activite 09:30 10:00 R 1 0\n"
        "Activite 10:00 12:00 T 1 0\n",
        entered);
    // Ampersand, angle brackets and accented letters must survive being written to XML and read
    // back.
    entered.Add(std::make_unique<TEventActiviteLieu>("Gare & Quai n°1", "Dépôt <B>", EncodeDateTime(2026, 3, 2, 8, 0)));
    auto vehicle =
        entered.GetID1BList().FindOrAdd(std::make_unique<TID1BVehicule>(2, "", "XY-987"));
    entered.Add(std::make_unique<TEventVehicleUsed>(1000, EncodeDateTime(2026, 3, 2, 8, 0),
                                                    EncodeDateTime(2026, 3, 2, 12, 0), 1042, 0, vehicle));
    // Stands in for the entry form. Giving back a list is what makes the entry count as accepted;
    // the list belongs to the test and has to outlive the FillLecture call.
    source.OnStartExecute = [&entered](TzemSourceSaisieManuelle&, TDateTime&, TEventList*& list,
                                       TDataAnnexeSaisieManuelle& annexe) {
        list = &entered;
        annexe.IsResume = true;
    };
    TDateTime date = 0;
    ASSERT_TRUE(analyse.FillLecture(source, lecture, date, 0, false));
    // The place and the vehicle were added after the activities, yet they come out at their start
    // time of 08:00.
    EXPECT_EQ(Dump(),
              "ActiviteLieu 08:00 - - - -\n"
              "Activite 08:00 09:30 C 1 0 crew kms=42 avec md=2 ctx=1\n"
              "VehicleUsed 08:00 12:00 - - - odo=1000..1042 vrn=XY-987\n"
              "Activite 09:30 10:00 R 1 0 ctx=1\n"
              "Activite 10:00 12:00 T 1 0 mf=2 ctx=1\n"
              "Contexte 1 V:XY-987 1000@08:00 1042@12:00\n");
    TEventList& events = lecture.Getevents();
    TFindEvent find;
    const auto* first = events.FindFirstOf<TEventActivite>(find);
    EXPECT_EQ(first->LieuDebut, "Gare & Quai n°1");
    EXPECT_EQ(first->LieuFin, "Dépôt <B>");
    // Each activity points back to the reading it was filled into, not to the list it was entered
    // in.
    EXPECT_EQ(first->Lecture, &lecture);
    const auto* lieu = events.FindFirstOf<TEventActiviteLieu>(find);
    ASSERT_NE(lieu, nullptr);
    EXPECT_EQ(lieu->LieuDebut, "Gare & Quai n°1");
    const auto* used = events.FindFirstOf<TEventVehicleUsed>(find);
    EXPECT_EQ(used->GetID1Bvehicule()->VehicleRegistrationNation(), 2);
    const auto* info = dynamic_cast<const TsourceSpecificInfoSaisieManuelle*>(lecture.GetsourceSpecificInfos());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->date, EncodeDateTime(2026, 3, 5, 14, 7, 9));
    EXPECT_TRUE(info->IsResume);
}

// The callback returns without giving a list, which stands for a cancelled form. FillLecture then
// answers false and must leave the event already in the reading untouched.
TEST_F(AnalyseXML, CancelledEntryFillsNothing) {
    TzemSourceSaisieManuelle source;
    source.OnStartExecute = [](TzemSourceSaisieManuelle&, TDateTime&, TEventList*&, TDataAnnexeSaisieManuelle&) {};
    testing::ParseEvents("Activite 08:00 09:00 T 1 0\n", lecture.Getevents());
    TDateTime date = 0;
    EXPECT_FALSE(analyse.FillLecture(source, lecture, date, 0, false));
    EXPECT_EQ(lecture.Getevents().GetCount(), 1);
}

// The date goes both ways: the form receives the caller's value, 2 March, and what it writes
// there, 3 March, is what the caller finds after the call.
TEST_F(AnalyseXML, DateReferenceReachesTheEntryForm) {
    TzemSourceSaisieManuelle source;
    TEventList entered(true);
    testing::ParseEvents("Activite 08:00 09:00 T 1 0\n", entered);
    source.OnStartExecute = [&entered](TzemSourceSaisieManuelle&, TDateTime& date, TEventList*& list,
                                       TDataAnnexeSaisieManuelle&) {
        EXPECT_EQ(date, EncodeDate(2026, 3, 2));
        date = EncodeDate(2026, 3, 3);
        list = &entered;
    };
    TDateTime date = EncodeDate(2026, 3, 2);
    ASSERT_TRUE(analyse.FillLecture(source, lecture, date, 0, false));
    EXPECT_EQ(date, EncodeDate(2026, 3, 3));
}

// A change without a carte attribute keeps the last known state, and so does an unknown value such
// as "autre". While the card is out (state 2) both driving and work are read as rest. An activity
// name that is not known gives I. Each change lasts until the next one, so six changes give five
// activities and the one at 11:00 only closes the list.
TEST_F(AnalyseXML, CardStateCarriesFromOneChangeToTheNext) {
    Fill(Document(Change("06:00:00", R"(carte="retiree" activite="conduite" kms="5")") +
                  Change("07:00:00", R"(activite="travail")") +
                  Change("08:00:00", R"(carte="inseree" activite="travail")") +
                  Change("09:00:00", R"(activite="dispo")") +
                  Change("10:00:00", R"(carte="autre" activite="inconnue")") +
                  Change("11:00:00", R"(carte="inseree" activite="repos")")));
    EXPECT_EQ(Dump(),
              "Activite 06:00 07:00 R 2 -1\n"
              "Activite 07:00 08:00 R 2 -1\n"
              "Activite 08:00 09:00 T 1 -1 md=1\n"
              "Activite 09:00 10:00 D 1 -1\n"
              "Activite 10:00 11:00 I 1 -1\n");
}

// With no card state seen yet, the state is 0 and the driving is turned into rest. The missing kms
// does not raise here, unlike for driving with the card inserted.
TEST_F(AnalyseXML, UnknownCardStateAtFirstGivesRests) {
    Fill(Document(Change("06:00:00", R"(activite="conduite")") + Change("07:00:00", R"(carte="inseree" activite="repos")")));
    EXPECT_EQ(Dump(), "Activite 06:00 07:00 R 0 -1\n");
}

// "conducteur" gives slot 0, "convoyeur" slot 1, and another value or none gives -1. The crew mark
// needs the exact lower-case "equipage": the capital in the third change leaves it false.
TEST_F(AnalyseXML, SlotAndCrewFromTheAttributes) {
    Fill(Document(Change("06:00:00", R"(carte="inseree" lecteur="conducteur" conduite="equipage" activite="travail")") +
                  Change("07:00:00", R"(carte="inseree" lecteur="convoyeur" activite="travail")") +
                  Change("08:00:00", R"(carte="inseree" lecteur="passager" conduite="Equipage" activite="travail")") +
                  Change("09:00:00", R"(carte="inseree" activite="travail")") +
                  Change("10:00:00", R"(carte="inseree" activite="repos")")));
    TEventList& events = lecture.Getevents();
    const std::pair<std::int32_t, bool> expected[] = {{0, true}, {1, false}, {-1, false}, {-1, false}};
    // Stops the test here if events are missing, before the loop asks for items 0 to 3.
    ASSERT_GE(events.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto* activite = dynamic_cast<const TEventActivite*>(events.GetItem(i));
        ASSERT_NE(activite, nullptr);
        EXPECT_EQ(activite->Slot, expected[i].first) << i;
        EXPECT_EQ(activite->Equipage, expected[i].second) << i;
    }
}

// 06:00:59 is cut to 06:00, not rounded up to 06:01. A distance of zero leaves no kms mark in the
// dump. The unreadable kms on the rest does no harm because the distance is only converted for
// driving.
TEST_F(AnalyseXML, SecondsAreDroppedAndDrivingWithoutKmsHasNoMark) {
    Fill(Document(Change("06:00:59", R"(carte="inseree" activite="conduite" kms="0")") +
                  Change("07:00:00", R"(carte="inseree" activite="repos" kms="pas lu")")));
    EXPECT_EQ(Dump(), "Activite 06:00 07:00 C 1 -1\n");
}

// A summary block with content updates the manual-entry information: the date may come without a
// time, and a truth value that cannot be read counts as false. The two comments are not in the
// document, so they must be carried over from the information the reading held before.
TEST_F(AnalyseXML, SummaryBlockDecidesTheSourceInformation) {
    auto old = std::make_unique<TsourceSpecificInfoSaisieManuelle>();
    old->CommentDriver = "conducteur";
    old->CommentController = "contrôleur";
    // Ownership moves to the reading, so old is null from here on and the values are checked
    // through the reading.
    lecture.SetsourceSpecificInfos(std::move(old));
    Fill("<source><saisie_manuelle><date>2026/03/05</date><isresume>peut-être</isresume></saisie_manuelle></source>");
    const auto* info = dynamic_cast<const TsourceSpecificInfoSaisieManuelle*>(lecture.GetsourceSpecificInfos());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->date, EncodeDate(2026, 3, 5));
    EXPECT_FALSE(info->IsResume);
    EXPECT_EQ(info->CommentDriver, "conducteur");
    EXPECT_EQ(info->CommentController, "contrôleur");

    // An empty block is accepted without a date. It leaves source information in place, but no
    // longer of the manual-entry kind.
    Fill("<source><saisie_manuelle/></source>");
    ASSERT_NE(lecture.GetsourceSpecificInfos(), nullptr);
    EXPECT_EQ(dynamic_cast<const TsourceSpecificInfoSaisieManuelle*>(lecture.GetsourceSpecificInfos()), nullptr);
}

// Nation 17 is used when the element is empty, when it holds a letter instead of a number, and
// when the whole context is absent. The registration number is trimmed, and is empty without a
// context.
TEST_F(AnalyseXML, VehicleNationDefaultsTo17) {
    const std::string used =
        "<vehicleOdometerBegin>1</vehicleOdometerBegin><vehicleOdometerEnd>2</vehicleOdometerEnd>"
        "<vehicleFirstUse>02/03/2026 08:00:00</vehicleFirstUse><vehicleLastUse>02/03/2026 09:00:00</vehicleLastUse>";
    Fill(Document("", "<VehicleUseds>"
                      "<VehicleUsed><context><vehicleRegistrationNation></vehicleRegistrationNation>"
                      "<vehicleRegistrationNumber> AA-1 </vehicleRegistrationNumber></context>" + used + "</VehicleUsed>"
                      "<VehicleUsed><context><fullCardNumber>x</fullCardNumber><vehicleRegistrationNation>F</vehicleRegistrationNation>"
                      "<vehicleRegistrationNumber>AA-2</vehicleRegistrationNumber></context>" + used + "</VehicleUsed>"
                      "<VehicleUsed>" + used + "</VehicleUsed>"
                      "<VehicleUsed><context><vehicleRegistrationNation>2</vehicleRegistrationNation>"
                      "<vehicleRegistrationNumber>AA-1</vehicleRegistrationNumber></context>" + used + "</VehicleUsed>"
                      "</VehicleUseds>"));
    TEventList& events = lecture.Getevents();
    ASSERT_EQ(events.GetCount(), 4);
    // In document order, which the events must keep since all four have the same times. The last
    // vehicle has the number of the first but nation 2, so it must not be merged with it.
    const std::pair<int, std::string> expected[] = {{17, "AA-1"}, {17, "AA-2"}, {17, ""}, {2, "AA-1"}};
    for (int i = 0; i < 4; ++i) {
        const auto* vehicle = dynamic_cast<const TEventVehicleUsed*>(events.GetItem(i))->GetID1Bvehicule();
        EXPECT_EQ(vehicle->VehicleRegistrationNation(), expected[i].first) << i;
        EXPECT_EQ(vehicle->VehicleRegistrationNumber(), expected[i].second) << i;
    }
}

// Compares pointers, not contents: two uses with the same nation and number must refer to the same
// vehicle object.
TEST_F(AnalyseXML, EqualVehiclesShareOneIdentity) {
    const std::string used =
        "<VehicleUsed><context><vehicleRegistrationNation>17</vehicleRegistrationNation>"
        "<vehicleRegistrationNumber>AA-1</vehicleRegistrationNumber></context>"
        "<vehicleOdometerBegin>1</vehicleOdometerBegin><vehicleOdometerEnd>2</vehicleOdometerEnd>"
        "<vehicleFirstUse>02/03/2026 08:00:00</vehicleFirstUse><vehicleLastUse>02/03/2026 09:00:00</vehicleLastUse>"
        "</VehicleUsed>";
    Fill(Document("", "<VehicleUseds>" + used + used + "</VehicleUseds>"));
    TEventList& events = lecture.Getevents();
    ASSERT_EQ(events.GetCount(), 2);
    EXPECT_EQ(dynamic_cast<const TEventVehicleUsed*>(events.GetItem(0))->GetID1Bvehicule(),
              dynamic_cast<const TEventVehicleUsed*>(events.GetItem(1))->GetID1Bvehicule());
}

// The day is 25 so that a month-first reading cannot pass by luck: 25/03/2026 has no valid meaning
// in that order, whereas 02/03/2026 would silently become 3 February.
TEST_F(AnalyseXML, VehicleDatesWrittenOnAnotherWorkstationStillRead) {
    const std::string document = Document(
        "", "<VehicleUseds><VehicleUsed><context><vehicleRegistrationNation>17</vehicleRegistrationNation>"
            "<vehicleRegistrationNumber>AA-1</vehicleRegistrationNumber></context>"
            "<vehicleOdometerBegin>1</vehicleOdometerBegin><vehicleOdometerEnd>2</vehicleOdometerEnd>"
            "<vehicleFirstUse>25/03/2026 08:00:00</vehicleFirstUse><vehicleLastUse>25/03/2026 09:00:00</vehicleLastUse>"
            "</VehicleUsed></VehicleUseds>");
    // A document of this version, read under the settings of another workstation.
    const FormatSettingsGuard us(sourcetest::UsSettings());
    Fill(document);
    ASSERT_EQ(lecture.Getevents().GetCount(), 1);
    EXPECT_EQ(lecture.Getevents().GetItem(0)->GetstartDateGMT(), EncodeDateTime(2026, 3, 25, 8, 0));
}

// A place is copied onto an activity only when the start times are equal. The 08:00 place reaches
// the driving that starts then; the 07:00 one falls inside the work begun at 06:00 and is given to
// no activity. Blanks around the date are ignored, but those in the place name are kept.
TEST_F(AnalyseXML, PlaceGoesToTheFirstActivityStartingThen) {
    Fill(Document(Change("06:00:00", R"(carte="inseree" activite="travail")") +
                      Change("08:00:00", R"(carte="inseree" activite="conduite" kms="3")") +
                      Change("09:00:00", R"(carte="inseree" activite="repos")"),
                  "<VehicleUsedLieux><VehicleUsedOneLieu><LieuxDate> 2026/03/02 08:00:00 </LieuxDate>"
                  "<LieuxDebut> Lyon </LieuxDebut><LieuxFin>Paris</LieuxFin></VehicleUsedOneLieu>"
                  "<VehicleUsedOneLieu><LieuxDate>2026/03/02 07:00:00</LieuxDate>"
                  "<LieuxDebut>Nulle part</LieuxDebut><LieuxFin/></VehicleUsedOneLieu></VehicleUsedLieux>"));
    TEventList& events = lecture.Getevents();
    TFindEvent find;
    const auto* first = events.FindFirstOf<TEventActivite>(find);
    EXPECT_EQ(first->LieuDebut, "");
    const auto* second = events.FindNextOf<TEventActivite>(find);
    EXPECT_EQ(second->LieuDebut, " Lyon ");
    EXPECT_EQ(second->LieuFin, "Paris");
    int places = 0;
    for (auto* lieu = events.FindFirstOf<TEventActiviteLieu>(find); lieu != nullptr;
         lieu = events.FindNextOf<TEventActiviteLieu>(find))
        ++places;
    // Both places remain as events of their own, including the one that matched no activity.
    EXPECT_EQ(places, 2);
}

// Conversion errors are raised to the caller, not skipped. The list covers an impossible hour, a
// change without a date, driving with the distance missing or not a number, a summary without its
// date, an incomplete vehicle and a place whose date is a word.
TEST_F(AnalyseXML, UnreadableContentRaisesAfterClearingTheEvents) {
    const std::string bad[] = {
        Document(Change("25:00:00", R"(carte="inseree" activite="travail")")),
        Document("<activityChangeInfo carte=\"inseree\" activite=\"travail\"/>"),
        Document(Change("06:00:00", R"(carte="inseree" activite="conduite")")),
        Document(Change("06:00:00", R"(carte="inseree" activite="conduite" kms="douze")")),
        "<source><saisie_manuelle><isresume>true</isresume></saisie_manuelle></source>",
        Document("", "<VehicleUseds><VehicleUsed><vehicleOdometerBegin>1</vehicleOdometerBegin></VehicleUsed></VehicleUseds>"),
        Document("", "<VehicleUsedLieux><VehicleUsedOneLieu><LieuxDate>hier</LieuxDate></VehicleUsedOneLieu></VehicleUsedLieux>"),
    };
    for (const std::string& document : bad) {
        lecture.Getevents().Clear();
        testing::ParseEvents("Activite 01:00 02:00 T 1 0\n", lecture.Getevents());
        std::istringstream stream(document);
        EXPECT_THROW(analyse.FillLectureXML(nullptr, stream, &lecture), EConvertError) << document;
        TFindEvent find;
        const auto* activite = lecture.Getevents().FindFirstOf<TEventActivite>(find);
        // Only the old 01:00 activity has to be gone. The list need not be empty, because events
        // read before the faulty element may already be in it.
        EXPECT_TRUE(activite == nullptr || activite->GetstartDateGMT() != EncodeDateTime(2026, 3, 2, 1, 0)) << document;
    }
}

// Text that is not well-formed XML raises EZEMException, where a well-formed document with a bad
// value raises EConvertError. An empty stream counts as the former.
TEST_F(AnalyseXML, DocumentThatDoesNotParseRaises) {
    for (const char* text : {"", "<source>", "pas du XML", "<source><a></b></source>"}) {
        std::istringstream stream(text);
        EXPECT_THROW(analyse.FillLectureXML(nullptr, stream, &lecture), EZEMException) << text;
    }
}

// The document type names a DTD under a path that is not expected to exist, and declares an
// external entity that the body never uses. The reading must still succeed, with no events.
TEST_F(AnalyseXML, DocumentTypeIsNeverLoaded) {
    Fill("<?xml version=\"1.0\"?>\r\n<!DOCTYPE source SYSTEM \"/nulle/part/ZemInfoSource.dtd\" "
         "[<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\r\n<source><saisie_manuelle/></source>");
    EXPECT_EQ(lecture.Getevents().GetCount(), 0);
}

// A null reading stands for the one given to SetzemLecture. The analyser is handed its address, so
// defaut has to live until the fill is done.
TEST_F(AnalyseXML, WithoutReadingTheDefaultOneIsFilled) {
    TzemLecture defaut;
    analyse.SetzemLecture(&defaut);
    std::istringstream stream(Document(Change("06:00:00", R"(carte="inseree" activite="travail")") +
                                       Change("07:00:00", R"(carte="inseree" activite="repos")")));
    ASSERT_TRUE(analyse.FillLectureXML(nullptr, stream, nullptr));
    EXPECT_EQ(testing::DumpEvents(defaut.Getevents()), "Activite 06:00 07:00 T 1 -1\n");
}

// Filling applies the periods already held by the reading, with no separate call. The work of
// 08:00-10:00 meets the 08:30-09:00 period and moves by thirty minutes; the rest after it is two
// hours long and gives up the time.
TEST_F(AnalyseXML, TimeShiftsOfTheReadingApply) {
    lecture.GetPreModifyPeriods().Add(std::make_unique<TPreModifyPeriod>(TPreModifyPeriod{
        EncodeDateTime(2026, 3, 2, 8, 30), EncodeDateTime(2026, 3, 2, 9, 0), 30 * kOneMinute}));
    Fill(Document(Change("06:00:00", R"(carte="inseree" activite="repos")") +
                  Change("08:00:00", R"(carte="inseree" activite="travail")") +
                  Change("10:00:00", R"(carte="inseree" activite="repos")") +
                  Change("12:00:00", R"(carte="inseree" activite="repos")")));
    // The identifiers are removed because a shifted activity keeps the one made from its original
    // start.
    EXPECT_EQ(std::regex_replace(Dump(), std::regex(" id=[0-9]+"), ""),
              "Activite 06:00 08:30 R 1 -1\n"
              "Activite 08:30 10:30 T 1 -1\n"
              "Activite 10:30 12:00 R 1 -1\n");
}

// What a damaged document may give: a reading of at most what the document held, each event of
// a kind the document names, the card activities in time order and linked.
void ExpectAReadingOfTheDocument(const TzemLecture& lecture) {
    ASSERT_NE(lecture.GetsourceSpecificInfos(), nullptr);
    const TEventList& events = lecture.Getevents();
    int activites = 0, vehicules = 0, lieux = 0;
    // Remembers the last activity seen, so that vehicles and places standing between two
    // activities do not break the check of the chain.
    const TEventActivite* precedente = nullptr;
    for (int i = 0; i < events.GetCount(); ++i) {
        const TEventZEM* event = events.GetItem(i);
        if (const auto* activite = dynamic_cast<const TEventActivite*>(event)) {
            ++activites;
            if (precedente != nullptr) {
                EXPECT_LE(precedente->GetstartDateGMT(), activite->GetstartDateGMT());
                EXPECT_EQ(precedente->Suivant, activite);
            }
            precedente = activite;
        } else if (dynamic_cast<const TEventVehicleUsed*>(event) != nullptr) {
            ++vehicules;
        } else if (dynamic_cast<const TEventActiviteLieu*>(event) != nullptr) {
            ++lieux;
        } else {
            ADD_FAILURE() << "unexpected event " << i;
        }
    }
    EXPECT_LE(activites, 3);  // two activities and the closing rest
    EXPECT_LE(vehicules, 1);
    EXPECT_LE(lieux, 1);
}

// Damages a valid document 400 times and accepts three outcomes: a plausible reading,
// EConvertError or EZEMException. Another exception type would escape the loop and fail the test.
// The same reading serves for all rounds, so a fill that did not clear the events of the round
// before would soon exceed the limits checked above.
TEST_F(AnalyseXML, DamagedDocumentsRaiseOrFillButNeverCrash) {
    TEventList entered(true);
    testing::ParseEvents("Activite 08:00 09:30 C 1 0 kms=7 avec\nActivite 09:30 10:00 D 1 0\n"
                         "VehicleUsed 08:00 10:00 - - - odo=1..8 vrn=AB-1\n",
                         entered);
    entered.Add(std::make_unique<TEventActiviteLieu>("Lyon", "Paris", EncodeDateTime(2026, 3, 2, 8, 0)));
    const std::string document = TzemSourceSaisieManuelle::BuildDocument(entered, false, EncodeDate(2026, 3, 5));
    // The fixed seed gives the same damage on each run, so the round number shown by SCOPED_TRACE
    // is enough to reproduce a failure.
    std::mt19937 random(20261216);
    int filled = 0, raised = 0;
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        std::string damaged = document;
        // One to four damages per round, each replacing a byte, erasing up to eight or inserting
        // one character that matters to XML or to numbers. The position is drawn again each time
        // because the length changes.
        for (int i = 0; i < 1 + round % 4; ++i) {
            const std::size_t at = random() % damaged.size();
            switch (random() % 3) {
                case 0: damaged[at] = static_cast<char>(random() % 256); break;
                case 1: damaged.erase(at, 1 + random() % 8); break;
                default: damaged.insert(at, 1, "<>&\"/0 9"[random() % 8]); break;
            }
        }
        std::istringstream stream(damaged);
        try {
            EXPECT_TRUE(analyse.FillLectureXML(nullptr, stream, &lecture));
            ExpectAReadingOfTheDocument(lecture);
            ++filled;
        } catch (const EConvertError&) {  // a date or a number that does not convert
            ++raised;
        } catch (const EZEMException&) {  // a document that does not parse
            ++raised;
        }
    }
    // Both outcomes are met, so both paths are checked.
    EXPECT_GT(filled, 0);
    EXPECT_GT(raised, 0);
}

// The text kept by the source after a fill must be enough to build the reading again: decoded, it
// is the XML document itself, and filling a second reading from it gives the same dump.
TEST_F(AnalyseXML, Base64TextOfTheSourceRebuildsTheSameReading) {
    TzemSourceSaisieManuelle source;
    TEventList entered(true);
    testing::ParseEvents("Activite 08:00 09:30 C 1 0 kms=7 avec\nActivite 09:30 10:00 D 1 0\n", entered);
    // Supplies the entered events directly, in place of the OnStartExecute callback used by the
    // other tests.
    source.EventListExterne = &entered;
    TDateTime date = 0;
    ASSERT_TRUE(analyse.FillLecture(source, lecture, date, 0, false));
    std::string base64;
    source.GetDataBase64(base64);

    TzemLecture rebuilt;
    const std::vector<std::uint8_t> bytes = DecodeBase64(base64);
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(analyse.FillLectureXML(&source, stream, &rebuilt));
    EXPECT_EQ(testing::DumpEvents(rebuilt.Getevents()), Dump());
    // Two empty readings would also be equal, so the driving is looked for by its text.
    EXPECT_NE(Dump().find("Activite 08:00 09:30 C 1 0 kms=7 avec"), std::string::npos);
}

}  // namespace
}  // namespace karvelon::test_zemAnalysesXML
