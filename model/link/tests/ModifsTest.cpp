// Hand modifications of a driver's activities: recorded as lines and replayed on the merged list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "model/link/tests/LinkFixture.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/testing/GoldenEventCase.h"

namespace karvelon::controltest {
namespace {

using testing::Golden;

constexpr std::int32_t kBase = TLinkZemBold::kBaseIDModif;

// Local time is UTC + 1 h.
class ModifsTest : public LinkTest {
protected:
    // Dates in the lines are local while the scripts are in UTC, so the offset is fixed here:
    // 12:30 in a line is 11:30 in a script.
    ModifsTest() {
        GetDateSettings().EnableLocalTime = true;
        GetDateSettings().EnableSummerTime = false;
        GetDateSettings().OffsetHours = 1;
    }
    // The first ten characters of a line: the activity's UTC start in minutes, padded with zeros
    // so that the kind always stands at the eleventh place.
    std::string Id(const std::string& time) {
        char id[16];
        std::snprintf(id, sizeof id, "%010d", MinuteNumber(testing::ScriptTime(time, base)));
        return id;
    }
    std::vector<TModifActiviteNew*> Historique() { return conducteur.GetrModifActiviteNew().ToVector(); }
};

// The activities touch with no gap, so a start or end that moves has to be made up by the rest
// next to it.
constexpr const char* kJournee = R"(
    Activite 08:00 10:00 C 1 -1
    Activite 10:00 11:00 R 1 -1
    Activite 11:00 14:00 T 1 -1
    Activite 14:00 16:00 R 1 -1
    Activite 16:00 17:00 C 1 -1)";

struct ReplayCase {
    const char* Name;
    const char* Activite;  // UTC start of the activity the line names
    char Kind;
    // Its form follows the kind: day, month, year, hour and minute for 4 and 5, a letter for 2,
    // ten digits for 3.
    const char* Valeur;
    const char* Expected;  // the day's merged activities after the replay
};

std::ostream& operator<<(std::ostream& out, const ReplayCase& c) { return out << c.Name; }

// WithParamInterface and not TestWithParam, which would bring in a second testing::Test beside the
// one ModifsTest already has.
class ReplayTest : public ModifsTest, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(ReplayTest, LineReplayedOnTheMergedActivities) {
    const ReplayCase& c = GetParam();
    // Set before the load, as it is during Charge that the lines are read and replayed.
    conducteur.SetModifActiviteTXT(Id(c.Activite) + c.Kind + c.Valeur + "\r\n");
    Charge(kJournee);
    EXPECT_EQ(Dump(), Golden(c.Expected));
    // One also for the bad date and the unknown kind, which leave the day as it was: the count
    // does not prove that a line had an effect.
    EXPECT_EQ(Link().NbModifsAppliquees, 1);
}

// In the dumps a moved or retyped activity stands twice, the original with brut=1 and the copy
// with brut=2; a rest squeezed to nothing leaves its original alone. Kind 3 writes to the activity
// itself, so no copy appears. The last argument names each test after its case, so the names must
// be unique.
INSTANTIATE_TEST_SUITE_P(
    Lignes, ReplayTest,
    ::testing::Values(
        // 12:30 local is 11:30 UTC: the rest before the work lengthens to it.
        ReplayCase{"StartLaterLengthensRestBefore", "11:00", '4', "150320141230", R"(
            Activite 08:00 10:00 C 1 -1
            Activite 10:00 11:00 R 1 -1 brut=1
            Activite 10:00 11:30 R 1 -1 id=410065409 brut=2
            Activite 11:00 14:00 T 1 -1 brut=1
            Activite 11:30 14:00 T 1 -1 id=410065408 brut=2
            Activite 14:00 16:00 R 1 -1
            Activite 16:00 17:00 C 1 -1)"},
        // 09:00 local is before the rest's start (11:00 local): raised to it, the rest is gone.
        ReplayCase{"StartClampedToLowerLimitRemovesEmptyRest", "11:00", '4', "150320140900", R"(
            Activite 08:00 10:00 C 1 -1
            Activite 10:00 11:00 R 1 -1 brut=1
            Activite 10:00 14:00 T 1 -1 id=410065408 brut=2
            Activite 11:00 14:00 T 1 -1 brut=1
            Activite 14:00 16:00 R 1 -1
            Activite 16:00 17:00 C 1 -1)"},
        // 12:30 local is past the end of the rest after (12:00 local): lowered to it, the rest is gone.
        ReplayCase{"EndClampedToUpperLimitRemovesEmptyRest", "08:00", '5', "150320141230", R"(
            Activite 08:00 10:00 C 1 -1 brut=1
            Activite 08:00 11:00 C 1 -1 id=410065408 brut=2
            Activite 10:00 11:00 R 1 -1 brut=1
            Activite 11:00 14:00 T 1 -1
            Activite 14:00 16:00 R 1 -1
            Activite 16:00 17:00 C 1 -1)"},
        ReplayCase{"EndEarlierLengthensRestAfter", "11:00", '5', "150320141400", R"(
            Activite 08:00 10:00 C 1 -1
            Activite 10:00 11:00 R 1 -1
            Activite 11:00 13:00 T 1 -1 id=410065408 brut=2
            Activite 11:00 14:00 T 1 -1 brut=1
            Activite 13:00 16:00 R 1 -1 id=410065409 brut=2
            Activite 14:00 16:00 R 1 -1 brut=1
            Activite 16:00 17:00 C 1 -1)"},
        ReplayCase{"KindOfActivityOnACopy", "08:00", '2', "T", R"(
            Activite 08:00 10:00 C 1 -1 brut=1
            Activite 08:00 10:00 T 1 -1 id=410065408 orig=C brut=2
            Activite 10:00 11:00 R 1 -1
            Activite 11:00 14:00 T 1 -1
            Activite 14:00 16:00 R 1 -1
            Activite 16:00 17:00 C 1 -1)"},
        ReplayCase{"SpecificConditionInPlace", "11:00", '3', "0000000002", R"(
            Activite 08:00 10:00 C 1 -1
            Activite 10:00 11:00 R 1 -1
            Activite 11:00 14:00 T 1 -1 hc=2
            Activite 14:00 16:00 R 1 -1
            Activite 16:00 17:00 C 1 -1)"},
        ReplayCase{"BadDateSwallowed", "11:00", '4', "15032014xx30", kJournee},
        ReplayCase{"UnknownKindNeverApplied", "11:00", 'Z', "T", kJournee}),
    [](const auto& info) { return std::string(info.param.Name); });

// A later start with no rest before, the driving before ending where the work starts.
TEST_F(ModifsTest, RestMadeBeforeAMovedStartTakesTheThirdID) {
    conducteur.SetModifActiviteTXT("XXX\r\n" + Id("10:00") + "4150320141130\r\n");
    Charge(R"(
        Activite 08:00 10:00 C 1 -1
        Activite 10:00 12:00 T 1 -1
        Activite 12:00 14:00 R 1 -1)");
    EXPECT_EQ(Dump(), Golden(R"(
        Activite 08:00 10:00 C 1 -1
        Activite 10:00 10:30 R 1 -1 id=410065413 brut=2
        Activite 10:00 12:00 T 1 -1 brut=1
        Activite 10:30 12:00 T 1 -1 id=410065411 brut=2
        Activite 12:00 14:00 R 1 -1)"));
    EXPECT_EQ(Merged().FindActiviteByID(kBase + 3 + 2)->GetTypeActivite(), atRepos);
}

// The replay ends by marking the accepted interruptions of ferry/train rests: here after the
// line typing the daily rest before.
TEST_F(ModifsTest, ReplayMarksFerryTrainInterruptions) {
    // J types as daily the rest from 21:00 the day before to 06:00. The 40 minutes of work at
    // 21:00, between a rest with hc=2 and the rest that runs to the next morning, are the
    // interruption to mark.
    conducteur.SetModifActiviteTXT(Id("-1/21:00") + "0J\r\n");
    Charge(R"(
        Activite -1/21:00 06:00 R 1 -1
        Activite 06:00 18:00 C 1 -1
        Activite 18:00 21:00 R 1 -1 hc=2
        Activite 21:00 21:40 T 1 -1
        Activite 21:40 1/06:00 R 1 -1
        Activite 1/06:00 1/08:00 C 1 -1)");
    EXPECT_EQ(Activite("21:00")->GetTypeHorsChamps(), kHorsChampsAFT);
    // Wiped by hand so that the last check can only pass if the recalculation sets the mark again.
    Activite("21:00")->SetTypeHorsChamps(kHorsChampsAucun);
    EXPECT_TRUE(Link().RecalcActivites());
    EXPECT_EQ(Activite("21:00")->GetTypeHorsChamps(), kHorsChampsAFT);
}

// No activity starts at 09:00, so the first line finds none. It is replaced by XXX and not taken
// out: the line after keeps its place, and with it the IDs worked out from that place. The
// driver's text is rewritten too, so the cancelling outlasts this load.
TEST_F(ModifsTest, LineOfAMissingActivityIsCancelledForGood) {
    const std::string kept = Id("11:00") + "3" + "0000000001";
    conducteur.SetModifActiviteTXT(Id("09:00") + "60\r\n" + kept + "\r\n");
    Charge(kJournee);
    ASSERT_EQ(Link().LignesModif().size(), 2u);
    EXPECT_EQ(Link().LignesModif()[0], "XXX");
    EXPECT_EQ(Link().LignesModif()[1], kept);
    EXPECT_EQ(conducteur.GetModifActiviteTXT(), "XXX\r\n" + kept + "\r\n");
    EXPECT_EQ(Activite("11:00")->GetTypeHorsChamps(), 1);
}

// Lines that can't be applied have no effect; each failure goes to the debug trace.
TEST_F(ModifsTest, BadLinesTracedAndSkipped) {
    std::vector<std::string> traces;
    SetZemDebugSink([&traces](const std::string& line) { traces.push_back(line); });
    // One bad part in each line: letters for the ID, a letter within the hour, letters for a
    // number.
    conducteur.SetModifActiviteTXT("abcdefghij6O\r\n" + Id("11:00") + "4150320142x30\r\n" + Id("11:00") + "1abc\r\n");
    Charge(kJournee);
    // The sink holds a reference to the local vector, so it has to be taken off before the test
    // ends.
    SetZemDebugSink({});
    EXPECT_EQ(Dump(), Golden(kJournee));
    EXPECT_EQ(Link().LignesModif().size(), 3u);
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                            [](const std::string& t) { return t.starts_with("Modification "); }),
              3);
}

// Recording: a new line per untagged activity; a tagged one rewrites its line's value.
TEST_F(ModifsTest, RecordingAppendsThenRewritesInPlace) {
    Charge(kJournee);
    TEventActivite* travail = Activite("11:00");
    // The activity has no tag yet, so this appends a line, and the tag becomes that line's index,
    // 0.
    Link().SetModifInteger(tmTypeHorsChamps, travail, "", 1);
    EXPECT_EQ(travail->Tag, 0);
    Link().SetModifInteger(tmReposLieu, travail, "", 2);  // same tag: the kind digit stays
    ASSERT_EQ(Link().LignesModif().size(), 1u);
    EXPECT_EQ(Link().LignesModif()[0], Id("11:00") + "3" + "0000000002");
    EXPECT_EQ(travail->GetTypeHorsChamps(), 2);
    EXPECT_EQ(Link().NbModifsAppliquees, 1);
    TEventActivite* conduite = Activite("16:00");
    Link().SetModifBoolean(tmEquipage, conduite, "", true);
    ASSERT_EQ(Link().LignesModif().size(), 2u);
    EXPECT_EQ(Link().LignesModif()[1], Id("16:00") + "7O");
    EXPECT_TRUE(conduite->Equipage);
    // Replayed after a rebuild.
    Link().ReapplyModifs();
    // Looked up again, as the pointers taken above belong to the list before the rebuild.
    EXPECT_EQ(Activite("11:00")->GetTypeHorsChamps(), 2);
    EXPECT_TRUE(Activite("16:00")->Equipage);
    EXPECT_EQ(lienShell.Sabliers, (std::vector<bool>{true, false, true, false}));
}

// Limits left by an earlier request (another activity's, rests since rebuilt) are not used.
TEST_F(ModifsTest, StaleLimitsAreAskedAgain) {
    conducteur.SetModifActiviteTXT(Id("11:00") + "4150320141230\r\n");
    Charge(kJournee);
    Link().ReapplyModifs();  // the limits of that replay name rests of the merged list before it
    TEventActivite* conduite = Activite("16:00");
    // -1 means no tag, so the change below gets a line of its own.
    conduite->Tag = -1;
    // 14:00 local is 13:00 UTC and the rest before starts at 14:00 UTC, so the start is raised to
    // 14:00 and the rest is gone. With the limits of the 11:00 work, whose lowest start is 10:00
    // UTC, 13:00 would not have been raised.
    Link().SetModifDate(tmDHDebut, conduite, "", EncodeDateTime(2014, 3, 15, 14, 0));  // before its rest: raised
    EXPECT_EQ(Dump(), Golden(R"(
        Activite 08:00 10:00 C 1 -1
        Activite 10:00 11:00 R 1 -1 brut=1
        Activite 10:00 11:30 R 1 -1 id=410065409 brut=2
        Activite 11:00 14:00 T 1 -1 brut=1
        Activite 11:30 14:00 T 1 -1 id=410065408 brut=2
        Activite 14:00 16:00 R 1 -1 brut=1
        Activite 14:00 17:00 C 1 -1 id=410065411 brut=2
        Activite 16:00 17:00 C 1 -1 brut=1)"));
}

// An entry needs both a user's name and a kind other than 8. The expected size adds up over the
// cases: 0, 1, 1, 2.
TEST_F(ModifsTest, HistoryOnlyForAUserAndNeverForKind8) {
    struct Case {
        const char* User;
        TTypeModif Kind;
        bool History;
    };
    const Case cases[] = {{"", tmReposEquipage, false}, {"paul", tmReposEquipage, true},
                          {"paul", tmReposModifManuelle, false}, {"paul", tmEquipage, true}};
    Charge(kJournee);
    std::size_t expected = 0;
    for (const Case& c : cases) {
        TEventActivite* a = Activite("10:00");
        // The changes all hit the same rest; without this reset the later ones would rewrite the
        // first line and keep its kind.
        a->Tag = -1;
        Link().SetModifBoolean(c.Kind, a, c.User, true);
        expected += c.History;
        EXPECT_EQ(Historique().size(), expected) << c.User << " " << int(c.Kind);
    }
    ASSERT_EQ(Historique().size(), 2u);
    // Comes from the second case, as the first has no user. It keeps the line's text and the
    // activity as it stood before the change.
    const TModifActiviteNew& h = *Historique()[0];
    EXPECT_EQ(h.GetUtilisateur(), "paul");
    EXPECT_EQ(h.GetchaineModifTXT(), Id("10:00") + "6O");
    EXPECT_EQ(h.GetEventAvant_TypeActivite(), "R");
    EXPECT_EQ(h.GetEventAvant_StartDateGMT(), testing::ScriptTime("10:00", base));
    EXPECT_EQ(h.GetEventAvant_EndDateGMT(), testing::ScriptTime("11:00", base));
    EXPECT_EQ(h.GetDateModification(), shell.Now);
}

// A change the user makes in a view arrives through the query, bracketed, for the selection.
TEST_F(ModifsTest, ViewChangeThroughTheQuery) {
    Charge(kJournee);
    Link().Utilisateur = "paul";
    Link().SelectionActivite().Add(Activite("11:00"));
    Link().EventQuery().ModifSelectionString(tmTypeActivite, "D", true);
    // The selection now holds the copy in place of the original, so the next change made in the
    // view goes to the copy.
    ASSERT_EQ(Link().SelectionActivite().GetCount(), 1);
    auto* copie = static_cast<TEventActivite*>(Link().SelectionActivite().GetItem(0));
    EXPECT_EQ(copie->ID, kBase);
    EXPECT_EQ(copie->GetTypeActivite(), atDispo);
    EXPECT_EQ(Link().LignesModif(), std::vector<std::string>{Id("11:00") + "2D"});
    ASSERT_EQ(Historique().size(), 1u);
    EXPECT_EQ(Historique()[0]->GetEventAvant_TypeActivite(), "T");
    // Then its start, with the limits the query asked for when the change began.
    Link().EventQuery().ModifSelectionDateTime(tmDHDebut, EncodeDateTime(2014, 3, 15, 12, 15), true);
    // The start gets a line of its own and does not rewrite the 2D before it. The same copy is
    // moved, from 11:00 to 11:15 UTC, and no second one is made.
    EXPECT_EQ(Link().LignesModif().size(), 2u);
    EXPECT_EQ(testing::FormatScriptTime(copie->GetstartDateGMT(), base), "11:15");
}

TEST_F(ModifsTest, CutRecordedAsThreeLinesWithoutHistory) {
    Charge(kJournee);
    Link().Utilisateur = "paul";
    TEventActivite* repos = Activite("14:00");
    repos->Tag = 3;  // a tag left by an earlier change does not matter
    // The list is still empty, so tag 3 points at no line. The cut appends kinds 0, 6 and 8 in
    // that order, and writes no history although a user is set.
    Link().HandleInfractionDecoupage(Link().InfractionSource(), *repos, "H2");
    const std::string id = Id("14:00");
    EXPECT_EQ(Link().LignesModif(), (std::vector<std::string>{id + "0HA", id + "6O", id + "8N"}));
    EXPECT_TRUE(Historique().empty());
    EXPECT_EQ(repos->GetReposType(), kReposTypeHebdomadaire);
    EXPECT_EQ(repos->GetReposLieu(), 1);
    EXPECT_TRUE(repos->GetReposEquipage());
    EXPECT_FALSE(repos->GetReposModifManuelle());
}

// Older-form objects: kinds 6 to 8 replay from "O"/"N" or, without one, from the Boolean.
TEST_F(ModifsTest, OlderFormMarksSurviveARebuild) {
    const auto objet = [this](char kind, const char* time, const char* texte, bool booleen) {
        TModifActivite& m = conducteur.GetrModifActivite().AddNew();
        m.SetTypeModif(std::string(1, kind));
        m.SetID(MinuteNumber(testing::ScriptTime(time, base)));
        m.SetValueString(texte);
        m.SetValueBoolean(booleen);
    };
    objet('6', "10:00", "", true);
    // The text beats the Boolean: O wins over false here, and N over true in the next object. The
    // object before has no text and falls back on its Boolean.
    objet('8', "14:00", "O", false);
    objet('7', "16:00", "N", true);
    objet('6', "09:00", "O", true);  // no such activity: cancelled
    Charge(kJournee);
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_TRUE(Activite("10:00")->GetReposEquipage());
        EXPECT_TRUE(Activite("14:00")->GetReposModifManuelle());
        EXPECT_FALSE(Activite("16:00")->Equipage);
        Link().ReapplyModifs();
    }
    // The cancelled object stays in the list with its mark, as XXX does among the lines, and is
    // still counted.
    EXPECT_TRUE(conducteur.GetrModifActivite().ToVector()[3]->GetModifAnnul());
    EXPECT_EQ(Link().GetModifCount(), 4);
    // Recording keeps the older form and writes both values.
    TEventActivite* travail = Activite("11:00");
    // Gives a fifth object and no text line: with older-form objects present, recording goes on in
    // that form, without history even for a named user.
    Link().SetModifBoolean(tmEquipage, travail, "paul", true);
    ASSERT_EQ(conducteur.GetrModifActivite().Count(), 5);
    const TModifActivite& nouveau = *conducteur.GetrModifActivite().ToVector()[4];
    EXPECT_EQ(nouveau.GetValueString(), "O");
    EXPECT_TRUE(nouveau.GetValueBoolean());
    EXPECT_TRUE(travail->Equipage);
    EXPECT_TRUE(Link().LignesModif().empty());
    EXPECT_TRUE(Historique().empty());
}

TEST_F(ModifsTest, DescribeLines) {
    Charge(kJournee);
    struct Case {
        std::string Line;
        const char* Label;
        const char* Valeur;
        bool Span;  // the activity's span is given
    };
    // Kind 3 gives its label but leaves the value alone. The date of kind 4 is shown as the line
    // holds it, in local time.
    const Case cases[] = {
        {Id("10:00") + "0J", "Type de repos", "Journalier", true},
        {Id("14:00") + "0HM", "Type de repos", "Hebdomadaire", true},
        {Id("14:00") + "10000000002", "Lieu de repos", "Deplacement", true},
        {Id("08:00") + "2D", "Type d'activité", "Dispo", true},
        {Id("08:00") + "30000000002", "Type de hors champs", "avant", true},
        {Id("11:00") + "4150320141230", "Date/Heure de début", "15/03/2014 12:30:00", true},
        {Id("11:00") + "6O", "Repos en équipage", "Oui", true},
        {Id("11:00") + "8N", "Modification manuelle du repos", "Non", true},
        {Id("11:00") + "ZO", "Inconnu", "", false},
        {"abcdefghij6O", "avant", "", false},
        {Id("09:00") + "6O", "avant", "avant", false},  // no such activity: left as they were
    };
    for (const Case& c : cases) {
        // Preset marks: an output that still holds one was not written. An ID that is no number
        // empties the value but keeps the label, an unknown kind writes both, and a missing
        // activity changes neither.
        std::string label = "avant";
        std::string valeur = "avant";
        TDateTime debut = -1;
        TDateTime fin = -1;
        Link().DescribeModifLine(c.Line, label, debut, fin, valeur);
        EXPECT_EQ(label, c.Label) << c.Line;
        EXPECT_EQ(valeur, c.Valeur) << c.Line;
        if (c.Span) {
            EXPECT_GE(debut, base) << c.Line;
            EXPECT_GT(fin, debut) << c.Line;
        } else if (std::string(c.Label) != "avant") {
            EXPECT_EQ(debut, 0) << c.Line;
        }
    }
}

TEST_F(ModifsTest, DescribeLoggedChanges) {
    Charge(kJournee);
    const TDateTime debut = testing::ScriptTime("11:00", base);
    const TDateTime fin = testing::ScriptTime("14:00", base);
    const std::string id = Id("11:00");
    const std::string periode = " (15/03/2014 12:00:00 - 15/03/2014 15:00:00)";
    struct Case {
        std::string Line;
        const char* Label;
        std::string Description;
    };
    // Kinds 0, 1 and 6 give the new value and the segment; 2, 3, 4, 5 and 7 give old and new. Kind
    // 8 is unknown here, though DescribeModifLine has a label for it, and a bad ID also ends with
    // an empty description.
    const Case cases[] = {
        {id + "0H", "Type de repos", "Hebdomadaire (Segment concerné : 15/03/2014 12:00:00 - 15/03/2014 15:00:00)"},
        {id + "10000000001", "Lieu de repos", "Domicile (Segment concerné : 15/03/2014 12:00:00 - 15/03/2014 15:00:00)"},
        {id + "2C", "Type d'activité", "Travail --> Conduite" + periode},
        {id + "30000000002", "Type de hors champs", "Hors champs --> Ferry/Train" + periode},
        {id + "4150320141230", "Date/Heure de début", "15/03/2014 12:00:00 --> 15/03/2014 12:30:00"},
        {id + "5150320141600", "Durée", "15/03/2014 15:00:00 --> 15/03/2014 16:00:00"},
        {id + "6N", "Repos en équipage", "Non (Segment concerné : 15/03/2014 12:00:00 - 15/03/2014 15:00:00)"},
        {id + "7O", "Equipage", "Non --> Oui" + periode},
        {id + "8O", "Inconnu", ""},
        {id + "9O", "Inconnu", ""},
        {"x" + id.substr(1) + "6O", "Inconnu", ""},
    };
    for (const Case& c : cases) {
        std::string label;
        std::string description = "avant";
        // The state before the change comes in as arguments: false, HC and T are shown as Non,
        // Hors champs and Travail. The end is passed before the start.
        Link().DescribeModif(c.Line, false, "HC", "T", fin, debut, label, description);
        EXPECT_EQ(label, c.Label) << c.Line;
        EXPECT_EQ(description, c.Description) << c.Line;
    }
}

TEST_F(ModifsTest, DescribeLoggedChangesInUTC) {
    Charge(kJournee);
    const TDateTime debut = testing::ScriptTime("11:00", base);
    const TDateTime fin = testing::ScriptTime("14:00", base);
    const std::string id = Id("11:00");
    // The line's value is local (one hour ahead here): in UTC every date reads as the activity's.
    const std::pair<std::string, std::string> cases[] = {
        {id + "2C", "Travail --> Conduite (15/03/2014 11:00:00 - 15/03/2014 14:00:00)"},
        {id + "4150320141230", "15/03/2014 11:00:00 --> 15/03/2014 11:30:00"},
        {id + "5150320141600", "15/03/2014 14:00:00 --> 15/03/2014 15:00:00"},
    };
    for (const auto& [line, attendue] : cases) {
        std::string label;
        std::string description;
        Link().DescribeModif(line, false, "HC", "T", fin, debut, label, description, TZoneModif::UTC);
        EXPECT_EQ(description, attendue) << line;
    }
}

// 29 seconds round down to 09:29; 40 seconds round up and carry through hour, day, month and year.
// The function is static, so no fixture is needed.
TEST(TexteDateModifTest, DateOfALineRoundedToTheMinuteBeforeItIsCut) {
    const std::pair<TDateTime, const char*> cases[] = {
        {EncodeDateTime(2014, 3, 15, 0, 0, 0), "150320140000"},
        {EncodeDateTime(2014, 3, 15, 23, 59, 0), "150320142359"},
        {EncodeDateTime(2014, 3, 15, 9, 29, 29), "150320140929"},
        {EncodeDateTime(2014, 12, 31, 23, 59, 40), "010120150000"},  // into the next year, never "2360"
    };
    for (const auto& [date, text] : cases) EXPECT_EQ(TLinkZemBold::TexteDateModif(date), text) << text;
}

}  // namespace
}  // namespace karvelon::controltest
