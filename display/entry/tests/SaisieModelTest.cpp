/*
 * Checks the grid model in which a day is typed line by line, each line holding a start, an end, a
 * duration, a type and a vehicle context. Lines are typed through Remplit and Vehicule, and
 * SaveToLecture turns the valid ones into events of a reading and ties each line to its activity
 * through Evenement. The second fixture adds a selection shared with the model by pointer; it
 * holds events rather than line numbers, so a save has to carry it over to the new events. Clicks,
 * context edits and crew marks are then checked on the lines themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/entry/tests/EntryTestSupport.h"
#include "display/entry/zemSaisieModel.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemLecture.h"
#include "tacho/testing/EventScript.h"

namespace karvelon {
namespace {

using testing::ActivitesLocales;
using testing::EventsOf;
using L = TChampLigne;

// One grid line as a user would type it; the duration is left to the model.
struct LigneTexte {
    const char* debut;
    const char* fin;
    TActiviteType type;
};

class SaisieModelTest : public ::testing::Test {
protected:
    DateSettingsGuard guard;
    TzemSaisieModel m;
    TzemLecture lecture;

    void SetUp() override {
        GetDateSettings() = DateSettings{};
        m.DecalageDate = testing::DefaultScriptBase();
    }
    // Appends to whatever the grid already holds, so a test that wants a fresh grid calls Clear
    // first. Both bounds are typed on each line, so a start set here no longer follows the end of
    // the line above.
    void Remplit(std::initializer_list<LigneTexte> lignes) {
        for (const auto& l : lignes) {
            m.Ajoute();
            const int i = m.GetCount() - 1;
            m.SetType(i, l.type);
            m.SetTexte(i, L::Debut, l.debut);
            m.SetTexte(i, L::Fin, l.fin);
        }
    }
    // Writes straight into the line's context and spreads nothing to other lines; that takes a
    // separate call to PropageContexte.
    void Vehicule(int index, const char* immat, int kmDebut, int kmFin) {
        auto& c = m.GetLigne(index).Contexte;
        c.SetAucuneInfo(false);
        c.SetPays(6);
        c.SetImmatriculation(immat);
        c.SetKmDebut(kmDebut);
        c.SetKmFin(kmFin);
    }
};

TEST_F(SaisieModelTest, FieldsStayConsistent) {
    struct Case {
        // Kept in typing order, because the result depends on it: the field typed last wins and
        // another one is recalculated.
        std::vector<std::pair<L, const char*>> saisies;
        const char* debut;
        const char* fin;
        const char* duree;
    };
    // An end before the start crosses midnight (22:00 to 02:00 is 4:00), while equal bounds give
    // 0:00, not 24 hours. With 08:00 and 2:30 in place, typing the end 09:00 cuts the duration to
    // 1:00. With only an end, the duration fixes the start: 10:00 less 1:30 is 08:30.
    const Case cases[] = {
        {{{L::Debut, "22:00"}, {L::Fin, "02:00"}}, "22:00", "02:00", "04:00"},
        {{{L::Debut, "08:00"}, {L::Duree, "02:30"}}, "08:00", "10:30", "02:30"},
        {{{L::Debut, "08:00"}, {L::Duree, "02:30"}, {L::Fin, "09:00"}}, "08:00", "09:00", "01:00"},
        {{{L::Debut, "08:00"}, {L::Fin, "08:00"}}, "08:00", "08:00", "00:00"},
        {{{L::Fin, "10:00"}, {L::Duree, "01:30"}}, "08:30", "10:00", "01:30"},
    };
    for (const auto& c : cases) {
        // A new line for each case, so that fields typed in the previous one do not influence the
        // recalculation.
        m.Clear();
        m.Ajoute();
        for (const auto& [champ, texte] : c.saisies) m.SetTexte(0, champ, texte);
        const auto& l = m.GetLigne(0);
        EXPECT_EQ(l.Texte(L::Debut), c.debut);
        EXPECT_EQ(l.Texte(L::Fin), c.fin);
        EXPECT_EQ(l.Texte(L::Duree), c.duree);
    }
    EXPECT_FALSE(m.GetLigne(0).PasseMinuit());
}

TEST_F(SaisieModelTest, DayOffsetsAcrossMidnight) {
    Remplit({{"22:00", "02:00", atRepos}, {"02:00", "06:00", atConduite}});
    EXPECT_TRUE(m.GetLigne(0).PasseMinuit());
    EXPECT_EQ(std::make_pair(m.GetLigne(0).JourDebut, m.GetLigne(0).JourFin), std::make_pair(0, 1));
    EXPECT_EQ(std::make_pair(m.GetLigne(1).JourDebut, m.GetLigne(1).JourFin), std::make_pair(1, 1));
    EXPECT_TRUE(m.IsSaisieValide());
    m.SaveToLecture(lecture, 0);
    EXPECT_EQ(ActivitesLocales(lecture.Getevents())[1], "C 02:00-06:00");
    // Event times are in days: the base date, plus the line's day offset 1, plus 2 hours as 2/24.
    EXPECT_DOUBLE_EQ(m.GetLigne(1).Evenement->GetstartDateLocal(),
                     m.DecalageDate + 1 + 2.0 / 24);
}

TEST_F(SaisieModelTest, EndAtMidnightIsTheEndOfTheDay) {
    // A disc period running to the end of its day is written "24:00".
    Remplit({{"22:00", "24:00", atRepos}, {"00:00", "02:00", atConduite}});
    const auto& rest = m.GetLigne(0);
    EXPECT_TRUE(rest.EstValide(L::Fin));
    EXPECT_FALSE(rest.EstValide(L::Debut) && rest.Texte(L::Debut) == "24:00");
    EXPECT_EQ(rest.Texte(L::Duree), "02:00");
    // 24:00 stays on day 0, unlike an end such as 02:00, which would move to day 1. The next
    // line's 00:00 is the same instant but already belongs to day 1.
    EXPECT_EQ(std::make_pair(rest.JourDebut, rest.JourFin), std::make_pair(0, 0));
    EXPECT_EQ(std::make_pair(m.GetLigne(1).JourDebut, m.GetLigne(1).JourFin), std::make_pair(1, 1));
    EXPECT_TRUE(m.IsSaisieValide());
    m.SaveToLecture(lecture, 0);
    EXPECT_EQ(ActivitesLocales(lecture.Getevents()), (std::vector<std::string>{"R 22:00-00:00", "C 00:00-02:00"}));
    EXPECT_DOUBLE_EQ(rest.Evenement->GetendDateLocal(), m.DecalageDate + 1);

    // Its end gives the next line "00:00", never "24:00" as a start.
    m.Clear();
    Remplit({{"20:00", "23:00", atRepos}});
    m.Ajoute();
    m.SetTexte(0, L::Fin, "24:00");
    EXPECT_EQ(m.GetLigne(1).Texte(L::Debut), "00:00");
    m.SetTexte(0, L::Fin, "23:30");
    EXPECT_EQ(m.GetLigne(1).Texte(L::Debut), "23:30");
}

TEST_F(SaisieModelTest, EndPropagatesUntilNextStartIsTyped) {
    Remplit({{"08:00", "09:00", atConduite}});
    m.Ajoute();
    m.SetTexte(0, L::Fin, "09:30");
    EXPECT_EQ(m.GetLigne(1).Texte(L::Debut), "09:30");
    m.SetTexte(0, L::Fin, "10:00");
    EXPECT_EQ(m.GetLigne(1).Texte(L::Debut), "10:00");
    // Typing a start detaches it from the line above: the later end of 10:05 leaves 10:15 in place
    // and a ten-minute gap between the lines.
    m.SetTexte(1, L::Debut, "10:15");
    m.SetTexte(0, L::Fin, "10:05");
    EXPECT_EQ(m.GetLigne(1).Texte(L::Debut), "10:15");
}

TEST_F(SaisieModelTest, OverlapMarksStartAndInvalidatesGrid) {
    // Each line is valid alone, but 09:00 falls before the previous end of 10:00. It is taken as
    // an overlap, not as 09:00 on the next day, and both touching fields are marked.
    Remplit({{"08:00", "10:00", atConduite}, {"09:00", "11:00", atTravail}});
    EXPECT_TRUE(m.ErreurDebut(1));
    EXPECT_TRUE(m.ErreurFin(0));
    EXPECT_FALSE(m.IsSaisieValide());
}

TEST_F(SaisieModelTest, DownOnLastValidLineAppendsFollower) {
    Remplit({{"08:00", "10:00", atConduite}});
    Vehicule(0, "AB123", 100, 200);
    // Returns the index of the line to go to. The appended line takes over the end as its start
    // and the vehicle context, but has no end yet, so a second call from it returns -1 and appends
    // nothing.
    EXPECT_EQ(m.PrepareSuivante(0), 1);
    ASSERT_EQ(m.GetCount(), 2);
    EXPECT_EQ(m.GetLigne(1).Texte(L::Debut), "10:00");
    EXPECT_EQ(m.GetLigne(1).Contexte.GetCleVehicule(), m.GetLigne(0).Contexte.GetCleVehicule());
    EXPECT_EQ(m.PrepareSuivante(1), -1);  // the new line is not valid yet
    EXPECT_EQ(m.GetCount(), 2);
}

TEST_F(SaisieModelTest, InvalidMiddleLineLeftOut) {
    // The unknown type alone makes the middle line invalid; its times fit its neighbours.
    Remplit({{"08:00", "09:00", atConduite}, {"09:00", "10:00", atInconnu},
             {"10:00", "11:00", atTravail}});
    EXPECT_FALSE(m.IsSaisieValide());
    m.SaveToLecture(lecture, 0);
    // A line left out of the save has no event, so code that uses Evenement must expect null.
    EXPECT_EQ(m.GetLigne(1).Evenement, nullptr);
    const auto activites = ActivitesLocales(lecture.Getevents());
    // The two activities are searched for instead of comparing the whole list, which leaves open
    // what the reading holds between 09:00 and 10:00.
    EXPECT_NE(std::find(activites.begin(), activites.end(), "C 08:00-09:00"), activites.end());
    EXPECT_NE(std::find(activites.begin(), activites.end(), "T 10:00-11:00"), activites.end());
    EXPECT_NE(dynamic_cast<TsourceSpecificInfoSaisieManuelle*>(lecture.GetsourceSpecificInfos()),
              nullptr);
}

TEST_F(SaisieModelTest, VehicleUsesFollowTheKey) {
    Remplit({{"08:00", "09:00", atConduite}, {"09:00", "10:00", atTravail}});
    // Neighbouring lines with the same vehicle key share one vehicle use, here 08:00 to 10:00.
    Vehicule(0, "AB123", 100, 200);
    Vehicule(1, "AB123", 100, 200);
    m.SaveToLecture(lecture, 0);
    auto vehicules = EventsOf<TEventVehicleUsed>(lecture.Getevents());
    ASSERT_EQ(vehicules.size(), 1u);
    EXPECT_EQ(TempsVersHeureTexte(vehicules[0]->GetendDateLocal()), "10:00");
    // The end odometer is part of the key, so changing it on one line splits the use in two. A
    // count of 2, not 3, also shows that saving again replaces the earlier events.
    m.GetLigne(1).Contexte.SetKmFin(250);
    m.SaveToLecture(lecture, 0);
    EXPECT_EQ(EventsOf<TEventVehicleUsed>(lecture.Getevents()).size(), 2u);
}

TEST_F(SaisieModelTest, PlaceEntryWithoutVehicle) {
    Remplit({{"08:00", "09:00", atConduite}});
    m.SaveToLecture(lecture, 0);
    EXPECT_TRUE(EventsOf<TEventVehicleUsed>(lecture.Getevents()).empty());
    // The place event does not depend on a vehicle: the line still gets one.
    const auto lieux = EventsOf<TEventActiviteLieu>(lecture.Getevents());
    ASSERT_EQ(lieux.size(), 1u);
    EXPECT_EQ(lieux[0]->LieuDebut, "");
}

TEST_F(SaisieModelTest, SavedDayWithLocalTimeKeepsPlacesAtTheirActivities) {
    GetDateSettings().EnableLocalTime = true;
    GetDateSettings().OffsetHours = 1;
    Remplit({{"08:00", "10:00", atConduite}, {"10:00", "10:30", atRepos},
             {"10:30", "12:00", atTravail}});
    Vehicule(0, "AB123", 100, 200);
    m.GetLigne(1).Contexte.Assign(m.GetLigne(0).Contexte);
    m.GetLigne(2).Contexte.Assign(m.GetLigne(0).Contexte);
    m.GetLigne(0).Contexte.SetLieuDebut("Liège");
    m.GetLigne(2).Contexte.SetLieuFin("Namur");
    m.GetLigne(0).Kms = "120";
    m.SaveToLecture(lecture, 1);
    // Local 09:00 (08:00 typed, one hour added) is 08:00 UTC: each place sits on its activity.
    // The closing rest has no duration: the preparation marks the last activity's end with it
    // (mf=1) and then drops it.
    EXPECT_EQ(testing::DumpEvents(lecture.Getevents()),
              "ActiviteLieu 08:00 - - - -\n"
              "Activite 08:00 10:00 C 1 -1 kms=120 avec md=2 ctx=1\n"
              "VehicleUsed 08:00 12:00 - - - odo=100..200 vrn=AB123\n"
              "ActiviteLieu 10:00 - - - -\n"
              "Activite 10:00 10:30 R 1 -1 ctx=1\n"
              "ActiviteLieu 10:30 - - - -\n"
              "Activite 10:30 12:00 T 1 -1 mf=1 ctx=1\n"
              "Contexte 1 V:AB123 100@08:00 200@12:00\n");
    // The dump shows no place names, so they are read from the events, as start/end for each
    // activity in turn.
    std::vector<std::string> lieux;
    for (int i = 0; i < lecture.Getevents().GetCount(); ++i)
        if (const auto* l = dynamic_cast<const TEventActiviteLieu*>(lecture.Getevents().GetItem(i)))
            lieux.push_back(l->LieuDebut + "/" + l->LieuFin);
    EXPECT_EQ(lieux, (std::vector<std::string>{"Liège/", "/", "/Namur"}));
}

TEST_F(SaisieModelTest, LoadGivesBackTheLines) {
    Remplit({{"22:00", "02:00", atRepos}, {"02:00", "06:00", atConduite}});
    Vehicule(0, "AB123", 100, 200);
    m.GetLigne(1).Contexte.Assign(m.GetLigne(0).Contexte);
    m.GetLigne(1).Contexte.SetLieuFin("Namur");
    m.SaveToLecture(lecture, 0);
    TzemSaisieModel relu;
    // The base date has to match the saved one before loading, since the lines' times and days are
    // counted from it.
    relu.DecalageDate = m.DecalageDate;
    relu.LoadFromEventList(lecture.Getevents());
    ASSERT_GE(relu.GetCount(), 2);
    EXPECT_EQ(relu.GetLigne(1).Texte(L::Debut), "02:00");
    EXPECT_EQ(relu.GetLigne(1).Texte(L::Fin), "06:00");
    EXPECT_EQ(relu.GetLigne(1).Type, atConduite);
    EXPECT_EQ(relu.GetLigne(1).Contexte.GetImmatriculation(), "AB123");
    EXPECT_EQ(relu.GetLigne(1).Contexte.GetLieuFin(), "Namur");
}

// Four saved lines (08:00-13:00, one hour each from 10:00) and the selection shared with a chart.
class SelectionModelTest : public SaisieModelTest {
protected:
    // The model keeps only the address, so changes made here directly reach the lines' marks only
    // after RefreshSelection.
    TzemSelectionActiviteEvent selection;

    // The save comes last because the selection holds events, and lines have none until they are
    // saved.
    void SetUp() override {
        SaisieModelTest::SetUp();
        m.ZemSelectionActivite = &selection;
        Remplit({{"08:00", "10:00", atConduite}, {"10:00", "11:00", atTravail},
                 {"11:00", "12:00", atDispo}, {"12:00", "13:00", atRepos}});
        m.SaveToLecture(lecture, 0);
    }
    // The pointer belongs to the last save: SaveToLecture replaces the activities, so call this
    // again afterwards instead of keeping the result.
    TEventActivite* Ev(int index) const { return m.GetLigne(index).Evenement; }
    // Changes the selection from outside the model, as a chart would, then lets the lines pick up
    // their marks.
    void Selectionne(std::initializer_list<int> lignes) {
        selection.Clear();
        for (const int i : lignes) selection.Add(Ev(i));
        m.RefreshSelection();
    }
    // Reads the marks on the lines, not the shared selection, so the two can be checked against
    // each other.
    std::vector<int> Marquees() const {
        std::vector<int> result;
        for (int i = 0; i < m.GetCount(); ++i)
            if (m.GetLigne(i).Selectionnee) result.push_back(i);
        return result;
    }
    std::vector<std::string> Immats() const {
        std::vector<std::string> result;
        for (int i = 0; i < m.GetCount(); ++i)
            result.push_back(m.GetLigne(i).Contexte.GetImmatriculation());
        return result;
    }
};

TEST_F(SelectionModelTest, ClicksFollowTheSelectionRules) {
    ASSERT_NE(Ev(3), nullptr);
    struct Case {
        int ligne;
        TMouseButton bouton;
        TShiftState shift;
        std::vector<int> marquees;
    };
    const Case cases[] = {
        {1, mbLeft, {}, {1}},
        {3, mbLeft, {ssCtrl}, {1, 3}},
        {3, mbRight, {}, {1, 3}},  // a right click keeps the selection
        {1, mbLeft, {ssCtrl}, {3}},
        {0, mbLeft, {ssShift}, {0, 1, 2, 3}},
        {2, mbLeft, {}, {2}},
    };
    for (const auto& c : cases) {
        m.ClicLigne(c.ligne, c.bouton, c.shift);
        EXPECT_EQ(Marquees(), c.marquees) << "click on line " << c.ligne;
    }
    EXPECT_EQ(selection.GetCount(), 1);
}

TEST_F(SelectionModelTest, SaveKeepsTheSelectionOnTheNewActivities) {
    Selectionne({1, 2});
    // The selected events are replaced by this save, so the selection must be moved to the new
    // activities of the same lines.
    m.SaveToLecture(lecture, 0);
    ASSERT_EQ(selection.GetCount(), 2);
    EXPECT_TRUE(selection.IsSelected(Ev(1)));
    EXPECT_TRUE(selection.IsSelected(Ev(2)));
    EXPECT_EQ(Marquees(), (std::vector<int>{1, 2}));
    // An event of the reading that belongs to no line leaves the selection with the old events.
    auto& events = lecture.Getevents();
    for (int i = 0; i < events.GetCount(); ++i)
        if (dynamic_cast<TEventActiviteLieu*>(events.GetItem(i))) selection.Add(events.GetItem(i));
    ASSERT_GT(selection.GetCount(), 2);
    m.SetTexte(2, L::Fin, "11:30");
    m.SaveToLecture(lecture, 0);
    EXPECT_EQ(selection.GetCount(), 2);
    // Each selected event must be in the list of the reading; one left over from the previous save
    // would not be found.
    for (int i = 0; i < selection.GetCount(); ++i)
        EXPECT_GE(events.IndexOf(selection.GetItem(i)), 0);
}

TEST_F(SelectionModelTest, LineEventsStayInTheirReading) {
    // A zero-length activity at the start of the next one is merged away by the preparation.
    m.Clear();
    Remplit({{"08:00", "08:00", atTravail}, {"08:00", "10:00", atConduite}});
    // A zero-length line is valid in this grid, unlike equal bounds in the summary model.
    ASSERT_TRUE(m.IsSaisieValide());
    m.SaveToLecture(lecture, 0);
    for (int i = 0; i < m.GetCount(); ++i) {
        // A line whose activity was merged away may have no event; if it has one, it must be in
        // the saved list.
        if (!Ev(i)) continue;
        EXPECT_GE(lecture.Getevents().IndexOf(Ev(i)), 0) << "line " << i;
    }
}

TEST_F(SelectionModelTest, ContextButtonSelectsTheLine) {
    Selectionne({0, 2});
    m.PrepareContexte(1);
    EXPECT_EQ(Marquees(), (std::vector<int>{1}));
    Selectionne({1, 2});
    m.PrepareContexte(1);
    EXPECT_EQ(Marquees(), (std::vector<int>{1, 2}));
}

TEST_F(SelectionModelTest, ContextButtonContinuesTheDefaultContext) {
    struct Case {
        const char* immat;
        const char* lieuFin;
        // The line's context afterwards.
        const char* attendueImmat;
        int kmDebut;
        int kmFin;
        const char* lieuDebut;
    };
    // The line continues where the default context stopped: its start odometer is the default's
    // end, 250, and its own end goes back to 0. Vehicle and place are taken separately, so the
    // last row keeps odometers 5 and 6 yet still starts at Namur.
    const Case cases[] = {
        {"AB123", "Namur", "AB123", 250, 0, "Namur"},
        {"AB123", "", "AB123", 250, 0, "Ici"},
        {"", "Namur", "", 5, 6, "Namur"},  // an incomplete vehicle is not taken
    };
    for (const auto& c : cases) {
        selection.Clear();
        m.ContexteDefaut = std::make_unique<TContexteVehicule>();
        auto& defaut = *m.ContexteDefaut;
        defaut.SetAucuneInfo(false);
        defaut.SetImmatriculation(c.immat);
        defaut.SetKmDebut(100);
        defaut.SetKmFin(250);
        defaut.SetLieuFin(c.lieuFin);
        auto& contexte = m.GetLigne(1).Contexte;
        contexte = TContexteVehicule{};
        contexte.SetKmDebut(5);
        contexte.SetKmFin(6);
        contexte.SetLieuDebut("Ici");
        contexte.SetLieuFin("Là");
        m.PrepareContexte(1);
        EXPECT_EQ(Marquees(), (std::vector<int>{1}));
        EXPECT_EQ(contexte.GetImmatriculation(), c.attendueImmat);
        EXPECT_EQ(contexte.GetKmDebut(), c.kmDebut) << c.immat << "/" << c.lieuFin;
        EXPECT_EQ(contexte.GetKmFin(), c.kmFin);
        EXPECT_EQ(contexte.GetLieuDebut(), c.lieuDebut);
        // When the default provides an end place, it becomes the line's start place and the line's
        // own end place is cleared; otherwise both places stay as they were.
        EXPECT_EQ(contexte.GetLieuFin(), *c.lieuFin ? "" : "Là");
    }
}

TEST_F(SelectionModelTest, EditedContextGoesToTheSelectedLines) {
    struct Case {
        std::vector<int> selection;
        std::vector<std::string> immats;
    };
    // Line 3 already has a vehicle: a single selection fills the lines up to it.
    const Case cases[] = {
        {{1, 2}, {"", "AB123", "AB123", "W1"}},
        {{1}, {"", "AB123", "AB123", "W1"}},
        {{0}, {"AB123", "AB123", "AB123", "W1"}},
        {{0, 3}, {"AB123", "", "", "AB123"}},
    };
    for (const auto& c : cases) {
        // Contexts are reset for each case, because a vehicle left by the previous one would stop
        // the filling early.
        for (int i = 0; i < m.GetCount(); ++i) m.GetLigne(i).Contexte = TContexteVehicule{};
        Vehicule(3, "W1", 0, 0);
        selection.Clear();
        // The marks are not refreshed here, so the result has to come from the shared selection.
        for (const int i : c.selection) selection.Add(Ev(i));
        const int source = c.selection.front();
        Vehicule(source, "AB123", 100, 200);
        m.PropageContexte(source);
        EXPECT_EQ(Immats(), c.immats) << "from line " << source;
    }
}

TEST_F(SelectionModelTest, CrewMarkGoesToTheFollowingLines) {
    m.GetLigne(1).Equipage = true;
    m.AppliqueEquipage(1);
    std::vector<bool> marques;
    for (int i = 0; i < m.GetCount(); ++i) marques.push_back(m.GetLigne(i).Equipage);
    EXPECT_EQ(marques, (std::vector<bool>{false, true, true, true}));
}

}  // namespace
}  // namespace karvelon
