/*
 * Checks how odometer differences are spread over driving activities, for a card from its vehicle
 * uses and for a vehicle-unit slot from its card insertions. A row parses a script into a new
 * reading, runs one of the two distributions and compares the resulting list, including the
 * distances and the contexts that hold the odometer values and times of each group. The separate
 * tests at the end look at what a list comparison does not cover: a shared vehicle identity, and a
 * failure that must stay limited to one vehicle use. That last test installs a global notifier to
 * catch the message.
 */
#include <gtest/gtest.h>

#include "tacho/model/zemEventList.h"
#include "tacho/model/zemExceptions.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemNotifier.h"
#include "tacho/testing/GoldenEventCase.h"

namespace karvelon::test_zemEventListRepartitionKms {
namespace {

using testing::GoldenEventCase;

// The card distribution takes no slot. It leaves the list in script order, so in the first row the
// 08:00 vehicle use still precedes the 07:00 activity.
void Carte(TzemLecture& l) { l.Getevents().RepartitionKmsCarte(); }
// The vehicle-unit distribution, fixed to slot 0. Its results come out in time order, with a
// session placed among the activities, even when no distance could be spread.
void Slot0(TzemLecture& l) { l.Getevents().RepartitionKmsVU(0); }

class RepartitionKms : public ::testing::TestWithParam<GoldenEventCase> {};

// Only the list is compared, as neither operation stores a state in the reading. The date settings
// are not touched either, so no guard is held here.
TEST_P(RepartitionKms, GivesTheGoldenList) {
    TzemLecture lecture;
    const GoldenEventCase& c = GetParam();
    EXPECT_EQ(testing::RunGolden(c, lecture), testing::Golden(c.expected));
}

// A distance is the odometer difference times the activity's share of the driving time: 300 km
// over 1 h and 2 h gives 100 and 200. Work between two drives stays in the group and shares its
// context, whereas R 0 ends the group and forces a boundary to be worked out. A place entry that
// serves as a boundary brings its own odometer value, so it is not marked with ~ as an estimate.
const GoldenEventCase kCarte[] = {
    {"UnGroupeDeDeuxConduites", Carte,
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..100300 vrn=AB
        Activite 07:00 08:00 R 2 -1
        Activite 08:00 09:00 C 1 -1
        Activite 09:00 10:00 T 1 -1
        Activite 10:00 12:00 C 1 -1
        Activite 12:00 13:00 R 2 -1)",
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..100300 vrn=AB
        Activite 07:00 08:00 R 2 -1
        Activite 08:00 09:00 C 1 -1 kms=100 ctx=1
        Activite 09:00 10:00 T 1 -1 ctx=1
        Activite 10:00 12:00 C 1 -1 kms=200 ctx=1
        Activite 12:00 13:00 R 2 -1
        Contexte 1 V:AB 100000@08:00 100300@12:00)"},
    // 2 h and 1 h of driving: the boundary is the start value + 200 km, estimated.
    {"DeuxGroupesEtUneBorneEstimee", Carte,
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..100300 vrn=AB
        Activite 08:00 10:00 C 1 -1
        Activite 10:00 11:00 R 0 -1
        Activite 11:00 12:00 C 1 -1)",
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..100300 vrn=AB
        Activite 08:00 10:00 C 1 -1 kms=200 ctx=1
        Activite 10:00 11:00 R 0 -1
        Activite 11:00 12:00 C 1 -1 kms=100 ctx=2
        Contexte 1 V:AB 100000@08:00 100200@10:00~
        Contexte 2 V:AB 100200@11:00~ 100300@12:00)"},
    // A distance already there keeps the whole group as it is; the context still comes.
    {"DistanceDejaPresente", Carte,
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..100300 vrn=AB
        Activite 08:00 09:00 C 1 -1 kms=50
        Activite 09:00 12:00 C 1 -1)",
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..100300 vrn=AB
        Activite 08:00 09:00 C 1 -1 kms=50 ctx=1
        Activite 09:00 12:00 C 1 -1 ctx=1
        Contexte 1 V:AB 100000@08:00 100300@12:00)"},
    // Crew availability weighs like driving but receives nothing.
    {"DisponibiliteEnEquipage", Carte,
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..100200 vrn=AB
        Activite 08:00 09:00 C 1 -1
        Activite 09:00 10:00 D 1 -1 crew
        Activite 10:00 11:00 D 1 -1)",
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..100200 vrn=AB
        Activite 08:00 09:00 C 1 -1 kms=100 ctx=1
        Activite 09:00 10:00 D 1 -1 crew ctx=1
        Activite 10:00 11:00 D 1 -1 ctx=1
        Contexte 1 V:AB 100000@08:00 100200@12:00)"},
    {"VehiculeEncoreUtilise", Carte,
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..- vrn=AB
        Activite 08:00 12:00 C 1 -1)",
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..- vrn=AB
        Activite 08:00 12:00 C 1 -1)"},
    {"EcartSuperieurA5000", Carte,
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..106000 vrn=AB
        Activite 08:00 12:00 C 1 -1)",
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..106000 vrn=AB
        Activite 08:00 12:00 C 1 -1 ctx=1
        Contexte 1 V:AB 100000@08:00 106000@12:00)"},
    // A begin or end place entry within the odometer range is a kilometre point; a manual one
    // or one outside the range is not.
    {"EntreeDeLieuIntermediaire", Carte,
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..100300 vrn=AB
        PlaceRecord 10:00 - - - - odo=100100 type=end
        PlaceRecord 10:30 - - - - odo=100150 type=mbegin
        PlaceRecord 11:00 - - - - odo=200000 type=begin
        Activite 08:00 10:00 C 1 -1
        Activite 10:00 12:00 C 1 -1)",
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..100300 vrn=AB
        PlaceRecord 10:00 - - - - odo=100100 type=end
        PlaceRecord 10:30 - - - - odo=100150 type=mbegin
        PlaceRecord 11:00 - - - - odo=200000 type=begin
        Activite 08:00 10:00 C 1 -1 kms=100 ctx=1
        Activite 10:00 12:00 C 1 -1 kms=200 ctx=2
        Contexte 1 V:AB 100000@08:00 100100@10:00
        Contexte 2 V:AB 100100@10:00 100300@12:00)"},
    // Earlier contexts of one group each get their own copy of the group's values.
    {"ContextesAnterieursDifferents", Carte,
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..100300 vrn=AB
        Activite 08:00 09:00 C 1 -1 ctx=7
        Activite 09:00 10:00 C 1 -1 ctx=8
        Activite 10:00 11:00 C 1 -1)",
     R"(VehicleUsed 08:00 12:00 - - - odo=100000..100300 vrn=AB
        Activite 08:00 09:00 C 1 -1 kms=100 ctx=1
        Activite 09:00 10:00 C 1 -1 kms=100 ctx=2
        Activite 10:00 11:00 C 1 -1 kms=100 ctx=1
        Contexte 1 V:AB 100000@08:00 100300@12:00
        Contexte 2 V:AB 100000@08:00 100300@12:00)"},
    // The weights are day parts (up to midnight) but the shares whole durations: the activity
    // over midnight takes everything.
    {"ActiviteSurMinuit", Carte,
     R"(VehicleUsed 22:00 1/04:00 - - - odo=100000..100300 vrn=AB
        Activite 22:00 1/02:00 C 1 -1
        Activite 1/02:00 1/04:00 C 1 -1)",
     R"(VehicleUsed 22:00 1/04:00 - - - odo=100000..100300 vrn=AB
        Activite 22:00 1/02:00 C 1 -1 kms=300 ctx=1
        Activite 1/02:00 1/04:00 C 1 -1 ctx=1
        Contexte 1 V:AB 100000@22:00 100300@1/04:00)"},
};
// Some rows separate the context from the distance. An open use (no end value) gives neither; a
// difference of 6000 gives the context but no distances. In the crew row 200 km are weighed over
// two hours, so driving gets 100 and the 100 of the crew hour go to nobody, while the plain D has
// no weight. Over midnight the weights are 2 h + 2 h, but the first activity counts its full 4 h:
// 300 * 4 / 4 takes all 300 and leaves nothing for the second.
INSTANTIATE_TEST_SUITE_P(Carte, RepartitionKms, ::testing::ValuesIn(kCarte),
                         [](const auto& info) { return testing::GoldenName(info.param); });

// A session covers the activities of its own slot that lie wholly inside it. Unlike R 0 on a card,
// a withdrawn rest inside the session does not split it: both drives of the first row share
// context 1, and the rest itself gets none.
const GoldenEventCase kVehicule[] = {
    // 1 h and 2 h of driving in a 90 km session: 30 and 60 km; the other slot gets nothing.
    {"SessionDuSlot", Slot0,
     R"(VuCardIWRecord 08:00 11:30 - - 0 odo=50000..50090 card=DRV1
        Activite 08:00 09:00 C 1 0
        Activite 08:00 11:30 C 1 1
        Activite 09:00 09:30 R 2 0
        Activite 09:30 11:30 C 1 0
        Activite 11:30 12:00 R 2 0)",
     R"(Activite 08:00 09:00 C 1 0 kms=30 ctx=1
        Activite 08:00 11:30 C 1 1
        VuCardIWRecord 08:00 11:30 - - 0 odo=50000..50090 card=DRV1
        Activite 09:00 09:30 R 2 0
        Activite 09:30 11:30 C 1 0 kms=60 ctx=1
        Activite 11:30 12:00 R 2 0
        Contexte 1 C:DRV1 50000@08:00 50090@11:30)"},
    // The last session of a download (nothing after it in the list) keeps its kilometres.
    {"DerniereSessionDuTelechargement", Slot0,
     R"(VuCardIWRecord 08:00 11:00 - - 0 odo=50000..50090 card=DRV1
        Activite 08:00 09:00 C 1 0
        Activite 09:00 11:00 C 1 0)",
     R"(Activite 08:00 09:00 C 1 0 kms=30 ctx=1
        VuCardIWRecord 08:00 11:00 - - 0 odo=50000..50090 card=DRV1
        Activite 09:00 11:00 C 1 0 kms=60 ctx=1
        Contexte 1 C:DRV1 50000@08:00 50090@11:00)"},
    {"DeuxSessionsSuccessives", Slot0,
     R"(VuCardIWRecord 08:00 10:00 - - 0 odo=1000..1100 card=A
        VuCardIWRecord 12:00 14:00 - - 0 odo=1100..1160 card=B
        Activite 08:00 10:00 C 1 0
        Activite 10:00 12:00 R 2 0
        Activite 12:00 13:00 C 1 0
        Activite 13:00 14:00 C 1 0)",
     R"(Activite 08:00 10:00 C 1 0 kms=100 ctx=1
        VuCardIWRecord 08:00 10:00 - - 0 odo=1000..1100 card=A
        Activite 10:00 12:00 R 2 0
        Activite 12:00 13:00 C 1 0 kms=30 ctx=2
        VuCardIWRecord 12:00 14:00 - - 0 odo=1100..1160 card=B
        Activite 13:00 14:00 C 1 0 kms=30 ctx=2
        Contexte 1 C:A 1000@08:00 1100@10:00
        Contexte 2 C:B 1100@12:00 1160@14:00)"},
    // Started before the session, ending after it, or of slot -1: not counted.
    {"ActivitesHorsSession", Slot0,
     R"(VuCardIWRecord 08:00 11:00 - - 0 odo=500..560 card=A
        Activite 07:30 08:30 C 1 0
        Activite 08:30 09:00 C 1 0
        Activite 09:00 10:00 C 1 -1
        Activite 10:00 10:30 C 1 0
        Activite 10:30 11:30 C 1 0
        Activite 11:30 12:00 R 2 0)",
     R"(Activite 07:30 08:30 C 1 0
        VuCardIWRecord 08:00 11:00 - - 0 odo=500..560 card=A
        Activite 08:30 09:00 C 1 0 kms=30 ctx=1
        Activite 09:00 10:00 C 1 -1
        Activite 10:00 10:30 C 1 0 kms=30 ctx=1
        Activite 10:30 11:30 C 1 0
        Activite 11:30 12:00 R 2 0
        Contexte 1 C:A 500@08:00 560@11:00)"},
    // Card still inserted, or an odometer that went back: no session.
    {"SessionsSansDistance", Slot0,
     R"(VuCardIWRecord 08:00 09:00 - - 0 odo=500..- card=A
        VuCardIWRecord 10:00 11:00 - - 0 odo=600..560 card=A
        Activite 08:00 09:00 C 1 0
        Activite 10:00 11:00 C 1 0
        Activite 11:00 12:00 R 2 0)",
     R"(Activite 08:00 09:00 C 1 0
        VuCardIWRecord 08:00 09:00 - - 0 odo=500..- card=A
        Activite 10:00 11:00 C 1 0
        VuCardIWRecord 10:00 11:00 - - 0 odo=600..560 card=A
        Activite 11:00 12:00 R 2 0)"},
};
// Two sessions stay apart even when the odometer runs on from 1100: the first gives 100 km to one
// drive, the second 60 km as 30 and 30. In ActivitesHorsSession the 60 km go to the two half hours
// that lie inside, 30 each; the drives crossing 08:00 or 11:00 are not cut to fit but left out
// altogether. A session without an end value, or going from 600 to 560, leaves no distance and no
// context.
INSTANTIATE_TEST_SUITE_P(Vehicule, RepartitionKms, ::testing::ValuesIn(kVehicule),
                         [](const auto& info) { return testing::GoldenName(info.param); });

// Two uses of the vehicle AB must lead to one entry in the list of identities. A second entry for
// the same registration would not show in the golden lists, which print the registration only, so
// the count is read directly.
TEST(RepartitionKmsCarte, ReusesTheListsVehicleIdentity) {
    TzemLecture lecture;
    testing::ParseEvents(
        "VehicleUsed 08:00 12:00 - - - odo=100000..100300 vrn=AB\n"
        "VehicleUsed 13:00 14:00 - - - odo=100300..100350 vrn=AB\n"
        "Activite 08:00 12:00 C 1 -1\nActivite 13:00 14:00 C 1 -1\n",
        lecture.Getevents());
    lecture.Getevents().RepartitionKmsCarte();
    EXPECT_EQ(lecture.Getevents().GetID1BList().Count(), 1u);
}

// A context that cannot be read: fails the vehicle use whose activity holds it.
class TContexteDefaillant : public IEventContext {
public:
    // Drops the sub-context it is given: the unique_ptr is taken by value and destroyed on return.
    void Add(std::unique_ptr<TSubContext>) override {}
    // The one method that fails. The distribution meets the exception when it looks for a
    // sub-context in the context an activity already has, and the text is what the test later
    // expects as the message.
    TSubContext* FindSubContext(TID1BClass, TSubContextClass) const override {
        throw EZEMException("contexte illisible");
    }
    TRuxooRecord* GetRuxooRecord() const override { return nullptr; }
};

// Collects messages instead of showing them. The constructor registers the object globally and the
// destructor sets the notifier to null rather than back to the previous one, so two of these must
// not overlap, and the object must live as long as code that may report.
class TNotifierMemoire : public IZemNotifier {
public:
    TNotifierMemoire() { SetZemNotifier(this); }
    ~TNotifierMemoire() override { SetZemNotifier(nullptr); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<std::string> messages;
};

// The failing use comes first on purpose: only then does a distance on the second one prove that
// the loop went on after the exception.
TEST(RepartitionKmsCarte, AFailingVehicleUseIsReportedAndTheOthersStillSpread) {
    // Declared before the reading, so that it is destroyed after it and is registered during the
    // whole run.
    TNotifierMemoire notifier;
    TzemLecture lecture;
    TEventList& list = lecture.Getevents();
    testing::ParseEvents(
        "VehicleUsed 08:00 10:00 - - - odo=1000..1100 vrn=AB\n"
        "Activite 08:00 10:00 C 1 -1\n"
        "VehicleUsed 11:00 12:00 - - - odo=1100..1150 vrn=AB\n"
        "Activite 11:00 12:00 C 1 -1\n",
        list);
    // Indexes follow the script: 0 and 2 are the vehicle uses, 1 and 3 their activities. The cast
    // is unchecked, so adding or moving a script line means adapting these indexes.
    static_cast<TEventActivite&>(*list.GetItem(1)).SetContext(std::make_shared<TContexteDefaillant>());
    list.RepartitionKmsCarte();
    // Exactly one message: the failure is reported once and the second use adds none.
    EXPECT_EQ(notifier.messages, std::vector<std::string>{"contexte illisible"});
    // The second use has a single drive, which receives the whole difference, 1150 - 1100 = 50.
    // Index 3 still holds after the run because the card distribution does not reorder the list.
    EXPECT_EQ(static_cast<TEventActivite&>(*list.GetItem(3)).GetKms(), 50);
}

}  // namespace
}  // namespace karvelon::test_zemEventListRepartitionKms
