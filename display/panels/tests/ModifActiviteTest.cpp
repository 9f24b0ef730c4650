// The activity modification editor against a real query: a driver reading written as an event
// script, merged by a manager, seen through a base and a query whose modification handlers record
// what the editor asks.
#include <memory>
#include <string>
#include <vector>

#include <QtGui/QFont>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "display/controls/LocalizerGroupBox.h"
#include "display/controls/ZemDateTimePicker.h"
#include "display/testing/DispositionWidgets.h"
#include "display/panels/uZemModifActivite.h"
#include "display/panels/zemActivitePanels.h"
#include "display/testing/GuiTest.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemEventContext.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemID1B.h"
#include "tacho/model/zemLecture.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/testing/EventScript.h"
#include "tacho/testing/ScriptReading.h"

namespace karvelon::test_ModifActivite {
namespace {

using testing::ScriptTime;
using testing::TModifVue;

// The change of the activity starting at the time, as the query handed it on, bracketed.
TModifVue Modif(TTypeModif type, const std::string& debut, std::string valeur) {
    // The trailing true is the bracketed mark, so an expectation built here also fails when the
    // right change reached the query outside its brackets.
    return {type, ScriptTime(debut), std::move(valeur), true};
}

// Rest 06-08, driving 08-10, rest 10-12, work 12-13, rest 13-15, on the base day.
const char* const kJournee =
    "Activite 06:00 08:00 R 1 0\n"
    "Activite 08:00 10:00 C 1 0\n"
    "Activite 10:00 12:00 R 1 0\n"
    "Activite 12:00 13:00 T 1 0\n"
    "Activite 13:00 15:00 R 1 0\n";

// The script reading supplies the query, its base, the selection and the manager. A test calls
// Charge, then Selectionne, then reads the editor's fields or drives its controls and compares
// modifs. Without Charge the editor has no query at all, a state PlaceholdersFollowTheHolderKind
// relies on.
class ModifActiviteTest : public testing::GuiTest, public testing::TScriptReading {
protected:
    // The recorder is put on the query before the editor is given that query, so changes asked
    // while attaching would be seen too. The plage is set to the base day, from 00:00 with an
    // amplitude of one day, before the editor receives it; the window totals in the tests count on
    // that day.
    void Charge(const char* script, TTypeProprietaire proprietaire = tpConducteur) {
        lecture->SetSourceType("CC");
        ChargeLecture(script, proprietaire);
        // The merged activities name the reading they come from, as decoded ones do.
        TEventList& merged = manager.GetEventList(0);
        // Events of other kinds fail the cast and are passed over. The pointer given is a plain
        // one: the fixture keeps owning the reading.
        for (int i = 0; i < merged.GetCount(); ++i)
            if (auto* a = dynamic_cast<TEventActivite*>(merged.GetItem(i))) a->Lecture = lecture.get();
        testing::EnregistreModifs(*query, modifs);
        plage.zemLocalizer = &localizer;
        plage.SetAmplitudeMove(amJour);
        plage.SetAmplitude(1);
        plage.SetPositionAffectee(ScriptTime("00:00"));
        editor->SetTypeProprietaire(proprietaire);
        editor->SetzemPlage(&plage);
        editor->SetzemEventQuery(query.get());
    }

    // EXPECT_NE reports a wrong start but does not stop the test, and the null is still returned.
    // Callers dereference the result, so the time must be the start of an activity in the loaded
    // script.
    TEventActivite* Activite(const std::string& start) const {
        TEventActivite* a = testing::ActiviteALHeure(manager.GetEventList(0), start);
        EXPECT_NE(a, nullptr) << "no activity at " << start;
        return a;
    }

    // Selects the activities starting at those times, as a chart does, and refreshes the views.
    void Selectionne(const std::vector<std::string>& starts) {
        // The views are notified only once the selection is complete, so the editor never sees
        // half of it. Clearing modifs comes last: what a test finds there was asked after the
        // selection. An empty list of starts leaves nothing selected.
        selection.Clear();
        for (const std::string& start : starts) selection.Add(Activite(start));
        query->NotifyViews(nullptr);
        modifs.clear();
    }

    // The casts go from spin box to line edit and end with the label. The last one is used
    // unchecked, so any other kind of widget must not be passed.
    static std::string Texte(const QWidget& w) {
        if (const auto* edit = qobject_cast<const QAbstractSpinBox*>(&w)) return edit->text().toStdString();
        if (const auto* line = qobject_cast<const QLineEdit*>(&w)) return line->text().toStdString();
        return qobject_cast<const QLabel*>(&w)->text().toStdString();
    }
    // The four pickers on one line, so that a single comparison covers the whole period, as in
    // "02/03/2026 08:00 - 02/03/2026 12:00".
    std::string Pickers() const {
        return Texte(editor->DateDebut()) + " " + Texte(editor->HeureDebut()) + " - " + Texte(editor->DateFin()) +
               " " + Texte(editor->HeureFin());
    }

    // Members are destroyed in reverse order: declared before the editor, the plage is still alive
    // when the editor leaves it. The query belongs to a base class and so outlives the editor as
    // well, unless a test resets it first.
    TzemPlage plage;
    // Built without a parent, hence owned here. A test that lends the editor to a parent widget
    // must take it back with setParent(nullptr) before that parent dies, or it would be deleted
    // twice.
    std::unique_ptr<TzemModifActivite> editor{CreateComposite<TzemModifActivite>()};
    std::vector<TModifVue> modifs;
};

// Driving 08:00-10:00 and rest 10:00-12:00 give one span of 08:00-12:00, so a duration of 004:00.
// As the types differ, no type button is down and the information line shows "(+++)".
TEST_F(ModifActiviteTest, TwoTypesShowTheCommonSpanWithNoTypeDown) {
    Charge(kJournee);
    Selectionne({"08:00", "10:00"});
    EXPECT_EQ(Texte(editor->Information()), "(+++)");
    EXPECT_TRUE(editor->Types().ActiviteTypes().Empty());
    ShowActive(*editor);
    KeepImage(*editor, "deux-types");
    EXPECT_EQ(Pickers(), "02/03/2026 08:00 - 02/03/2026 12:00");
    EXPECT_EQ(Texte(editor->Duree()), "004:00");
    // Window totals on the left, the selection's on the right (C, T, D, R/CJ, S).
    const char* const fenetre[] = {"2:00", "1:00", "0:00", "", "3:00"};
    // The last row, S, adds up driving and work but leaves rest out: 2:00 + 1:00 = 3:00 for the
    // window, and 2:00 for the selection, whose two hours of rest stand in the row above. The
    // window's own fourth cell stays empty here, as day codes are not among the options.
    const char* const choisis[] = {"2:00", "0:00", "0:00", "2:00", "2:00"};
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(Texte(editor->CumulFenetre(row)), fenetre[row]) << row;
        EXPECT_EQ(Texte(editor->CumulSelection(row)), choisis[row]) << row;
    }
    // Row R/CJ has two labels, of which one is shown. isVisibleTo answers for the editor as if it
    // were on screen, so the check does not depend on a window.
    EXPECT_FALSE(editor->LibelleCJ().isVisibleTo(editor.get()));
    EXPECT_TRUE(editor->LibelleR().isVisibleTo(editor.get()));

    // With one activity the marks of a mixed selection must go away again: the information line
    // empties and the work type comes up.
    Selectionne({"12:00"});
    EXPECT_EQ(Texte(editor->Information()), "");
    EXPECT_EQ(editor->Types().ActiviteType(), atTravail);
    EXPECT_EQ(Pickers(), "02/03/2026 12:00 - 02/03/2026 13:00");
    EXPECT_TRUE(modifs.empty());  // filling the fields changes nothing
}

// Something is selected first, so the placeholders have to replace real values rather than merely
// be the initial state. Behind the blank date mask the picker's value is 0. The selection total
// reads "0:00" and not dashes, because a selection object exists and is just empty.
TEST_F(ModifActiviteTest, EmptySelectionShowsPlaceholders) {
    Charge(kJournee);
    Selectionne({"08:00"});
    Selectionne({});
    EXPECT_EQ(Pickers(), "__/__/____ __:__ - __/__/____ __:__");
    EXPECT_EQ(editor->DateDebut().Value(), 0);
    EXPECT_EQ(Texte(editor->Duree()), "");
    EXPECT_EQ(Texte(editor->Distance()), "");
    EXPECT_EQ(Texte(editor->LigneVehicule()), "Véhicule : -");
    EXPECT_EQ(Texte(editor->LigneEquipier()), "Equipier : -");
    EXPECT_EQ(Texte(editor->LigneSource()), "Source : -");
    EXPECT_EQ(Texte(editor->LigneKms()), "Km insertion : Aucun");
    EXPECT_EQ(Texte(editor->CumulSelection(0)), "0:00");
    // A selection again replaces the placeholders.
    Selectionne({"06:00"});
    EXPECT_EQ(Pickers(), "02/03/2026 06:00 - 02/03/2026 08:00");
    EXPECT_TRUE(modifs.empty());
}

TEST_F(ModifActiviteTest, WithoutSelectionObjectTheSelectionTotalsAreDashes) {
    Charge(kJournee);
    // This query gets a base but no selection object. The window totals come from the base and
    // still show 2:00 of driving, while the selection totals have nothing to count and show
    // dashes. As a local it dies before the editor, which has to forget it, as
    // AQueryGoneFirstIsForgotten checks.
    TzemEventQuery seule;
    editor->SetzemEventQuery(&seule);
    seule.SetzemEventBase(&base);
    editor->RefreshActivites();
    EXPECT_EQ(Texte(editor->CumulSelection(0)), "---:--");
    EXPECT_EQ(Texte(editor->CumulFenetre(0)), "2:00");
    EXPECT_EQ(editor->zemSelectionActivite(), nullptr);
}

// The rest controls need three things at once: a driver, an editor that can be written to, and a
// selection made of rests alone. Each refused case breaks one of them. Dates, types and HorsChamps
// depend on read-only alone and so stay enabled for a vehicle.
TEST_F(ModifActiviteTest, RestControlsNeedADriverAndRestsOnly) {
    struct Case {
        std::vector<std::string> selection;
        TTypeProprietaire proprietaire;
        bool readOnly;
        bool enabled;
    };
    const Case cases[] = {
        {{"06:00", "10:00"}, tpConducteur, false, true},
        {{"06:00", "08:00", "10:00"}, tpConducteur, false, false},  // one driving activity
        {{"06:00"}, tpConducteur, true, false},
        {{"06:00"}, tpVehicule, false, false},
    };
    Charge(kJournee);
    for (const Case& c : cases) {
        // The trace is a number: ten times the count of selected activities plus the holder kind,
        // which tells the four cases apart.
        SCOPED_TRACE(c.selection.size() * 10 + c.proprietaire);
        // Kind and read-only are set before the selection, whose notification refreshes the editor
        // with both already in place.
        editor->SetTypeProprietaire(c.proprietaire);
        editor->SetReadOnly(c.readOnly);
        Selectionne(c.selection);
        EXPECT_EQ(editor->ReposJ().isEnabled(), c.enabled);
        EXPECT_EQ(editor->ReposH().isEnabled(), c.enabled);
        EXPECT_EQ(editor->Lieu().isEnabled(), c.enabled);
        EXPECT_EQ(editor->DateDebut().isEnabled(), !c.readOnly);
        EXPECT_EQ(editor->Types().isEnabled(), !c.readOnly);
        EXPECT_EQ(editor->HorsChamps().isEnabled(), !c.readOnly);
    }
}

// The result depends on which box was clicked, not just on the final state. With J off and H on, a
// click on J writes "XM", since clearing J gives up the rest kind, whereas a click on H writes
// "HM". The place goes with the kind: "1" for "HM", "0" for the others.
TEST_F(ModifActiviteTest, RestBoxesWriteKindPlaceAndTheManualMark) {
    struct Case {
        bool clicJ;        // the box clicked
        bool j, h;         // both boxes after the click
        const char* type;  // rest kind written
        const char* lieu;  // place written
    };
    const Case cases[] = {
        {true, true, true, "HM", "1"},   {true, true, false, "JM", "0"},  {true, false, true, "XM", "0"},
        {true, false, false, "XM", "0"}, {false, true, true, "HM", "1"},  {false, false, true, "HM", "1"},
        {false, true, false, "JM", "0"}, {false, false, false, "XM", "0"},
    };
    Charge(kJournee);
    Selectionne({"10:00"});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.clicJ << c.j << c.h);
        QCheckBox& clicked = c.clicJ ? editor->ReposJ() : editor->ReposH();
        QCheckBox& other = c.clicJ ? editor->ReposH() : editor->ReposJ();
        // The other box gets its final state at once. The clicked one is set to the opposite,
        // because click() toggles it: for {true, false, true}, H is checked, J is checked, and the
        // click then clears J.
        other.setChecked(c.clicJ ? c.h : c.j);
        clicked.setChecked(!(c.clicJ ? c.j : c.h));
        // Dropping what the preparation may have asked leaves the three changes of the click. The
        // vectors are compared whole, so kind, place and manual mark must come in this order.
        modifs.clear();
        clicked.click();
        const std::vector<TModifVue> expected{Modif(tmReposType, "10:00", c.type), Modif(tmReposLieu, "10:00", c.lieu),
                                              Modif(tmReposModifManuelle, "10:00", "1")};
        EXPECT_EQ(modifs, expected);
    }
}

TEST_F(ModifActiviteTest, RestMarksShowTheSelectedRests) {
    Charge(kJournee);
    // The rests are marked directly on the activities, past the query, so nothing is recorded. The
    // marks reach the boxes through the refresh that Selectionne causes.
    query->SetOptions({eqoAvecSaisieDecoupage, eqoAvecSaisieLieuReposHebdo, eqoAvecHorsChamps});
    Activite("06:00")->SetReposType(kReposTypeHebdomadaire);
    Activite("06:00")->SetReposLieu(2);
    Activite("10:00")->SetReposType(kReposTypeJournalier);
    Selectionne({"06:00"});
    EXPECT_EQ(editor->ReposJ().checkState(), Qt::Checked);
    EXPECT_EQ(editor->ReposH().checkState(), Qt::Checked);
    // The place is counted from 1 and the buttons from 0: place 2 is button 1. A rest with no
    // place gives -1, no button down.
    EXPECT_EQ(editor->Lieu().ItemIndex(), 1);
    EXPECT_EQ(editor->HorsChamps().ItemIndex(), 0);
    ShowActive(*editor);
    KeepImage(*editor, "repos-hebdomadaire");
    // Each of the two rests alone would tick J, the weekly one together with H. Because their
    // kinds differ, J becomes partial here too and not just H.
    Selectionne({"06:00", "10:00"});  // weekly and daily: mixed
    EXPECT_EQ(editor->ReposJ().checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(editor->ReposH().checkState(), Qt::PartiallyChecked);
    Selectionne({"10:00"});
    EXPECT_EQ(editor->ReposJ().checkState(), Qt::Checked);
    EXPECT_EQ(editor->ReposH().checkState(), Qt::Unchecked);
    EXPECT_EQ(editor->Lieu().ItemIndex(), -1);
    EXPECT_TRUE(modifs.empty());
}

// One click asks one change for each selected activity, in the order of the selection. The index
// of a HorsChamps button is written as it is, button 2 as "2", while the places are counted from
// 1, so button 0 of Lieu writes "1".
TEST_F(ModifActiviteTest, ControlsHandEachChangeToTheQuery) {
    Charge(kJournee);
    Selectionne({"08:00", "12:00"});
    editor->Types().Bouton(atRepos).click();
    EXPECT_EQ(modifs, (std::vector<TModifVue>{Modif(tmTypeActivite, "08:00", "R"), Modif(tmTypeActivite, "12:00", "R")}));
    modifs.clear();
    editor->HorsChamps().Buttons()[2]->click();
    EXPECT_EQ(modifs, (std::vector<TModifVue>{Modif(tmTypeHorsChamps, "08:00", "2"), Modif(tmTypeHorsChamps, "12:00", "2")}));
    Selectionne({"10:00"});
    editor->Lieu().Buttons()[0]->click();
    EXPECT_EQ(modifs, (std::vector<TModifVue>{Modif(tmReposLieu, "10:00", "1")}));
    // Releasing the type button asks nothing.
    modifs.clear();
    // The selected 10:00 activity is a rest, so its button is already down and this click releases
    // it.
    editor->Types().Bouton(atRepos).click();
    EXPECT_TRUE(modifs.empty());
}

// The letter after the distance tells its origin: C when the selected distances are estimated, R
// when entered, ? when both kinds are mixed. With estimation off, a single estimated part is
// enough to show dashes for the whole selection. No distance at all is "0 Km" without a letter.
TEST_F(ModifActiviteTest, DistanceShowsWhetherItWasEnteredOrEstimated) {
    struct Case {
        std::vector<std::string> selection;
        bool estimation;
        const char* texte;
    };
    const Case cases[] = {
        {{"08:00", "12:00"}, false, "---"},        // both estimated
        {{"08:00", "12:00"}, true, "50 Km (C)"},
        {{"10:00"}, false, "20 Km (R)"},           // entered
        {{"08:00", "10:00"}, true, "50 Km (?)"},
        {{"08:00", "10:00"}, false, "---"},
        {{"06:00"}, false, "0 Km"},                // no distance at all
    };
    // The mark "avec" makes a distance an entered one. So 08:00 (30) and 12:00 (20) are estimated
    // and add up to 50 (C), while 08:00 (30) and 10:00 (20, entered) add up to 50 (?).
    Charge("Activite 06:00 08:00 R 1 0\n"
           "Activite 08:00 10:00 C 1 0 kms=30\n"
           "Activite 10:00 12:00 C 1 0 kms=20 avec\n"
           "Activite 12:00 13:00 C 1 0 kms=20\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texte);
        editor->SetAffichageEstimationKilometrage(c.estimation);
        Selectionne(c.selection);
        EXPECT_EQ(Texte(editor->Distance()), c.texte);
    }
}

// For the driving of 08:00-10:00, the end may move between its start and 12:00, where the
// following rest ends, and the start between 06:00, where the previous rest begins, and 10:00.
// Both outer limits are accepted. A new end is asked as tmDuree, yet the value recorded is the end
// time and not a length.
TEST_F(ModifActiviteTest, DatesMoveWithinTheSurroundingRests) {
    struct Case {
        bool fin;
        const char* heure;
        std::vector<TModifVue> expected;
    };
    const Case cases[] = {
        {true, "13:00", {}},                               // beyond the end of the following rest
        {true, "07:30", {}},                               // before the start
        {true, "11:00", {Modif(tmDuree, "08:00", "11:00")}},
        {true, "12:00", {Modif(tmDuree, "08:00", "12:00")}},  // up to the rest's end
        {false, "05:00", {}},                              // before the previous rest
        {false, "10:30", {}},                              // after the end
        {false, "06:00", {Modif(tmDHDebut, "08:00", "06:00")}},
        {false, "09:00", {Modif(tmDHDebut, "08:00", "09:00")}},
    };
    Charge(kJournee);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fin << " " << c.heure);
        // Selecting again puts the pickers back to 08:00-10:00, since a refused value from the
        // case before stays shown.
        Selectionne({"08:00"});
        // Called by hand because no picker takes the focus here. It remembers the shown period,
        // against which the new value is then checked.
        editor->DateTimePickerHeureFinCourantEnter();
        TZemDateTimePicker& heure = c.fin ? editor->HeureFin() : editor->HeureDebut();
        heure.SetValue(ScriptTime(c.heure));
        EXPECT_EQ(modifs, c.expected);
        // An ignored value stays shown.
        EXPECT_EQ(Texte(heure), c.heure);
        // Even an accepted change leaves the activity as it was: the editor only asks, and the
        // handlers of this query record without applying.
        EXPECT_EQ(Activite("08:00")->GetendDateLocal(), ScriptTime("10:00"));
    }
}

TEST_F(ModifActiviteTest, APickerTakingTheFocusRemembersTheShownPeriod) {
    Charge(kJournee);
    Selectionne({"08:00"});
    // Focus needs an active window; without it the picker would never receive the event that
    // remembers the period.
    ShowActive(*editor);
    editor->HeureDebut().setFocus();
    ProcessEvents();
    ASSERT_TRUE(editor->HeureDebut().hasFocus());
    // The end shown then (10:00) bounds the start, whatever the end picker shows since.
    editor->HeureFin().SetValue(ScriptTime("09:00"));
    // Drops what moving the end asked. The start of 09:30 lies after the end now shown, 09:00, but
    // before the remembered 10:00, and so is accepted.
    modifs.clear();
    editor->HeureDebut().SetValue(ScriptTime("09:30"));
    EXPECT_EQ(modifs, std::vector<TModifVue>{Modif(tmDHDebut, "08:00", "09:30")});
}

TEST_F(ModifActiviteTest, DatesChangeOnlyForOneActivity) {
    Charge(kJournee);
    Selectionne({"08:00", "12:00"});
    // With the period remembered, the two selected activities are the reason left for asking
    // nothing.
    editor->DateTimePickerHeureFinCourantEnter();
    editor->HeureFin().SetValue(ScriptTime("12:30"));
    EXPECT_TRUE(modifs.empty());
}

TEST_F(ModifActiviteTest, LinesNameVehicleOdometersCrewAndSource) {
    Charge("Activite 08:00 10:00 C 1 0 ctx=1 kms=20 avec\n"
           "Activite 10:00 11:00 T 1 0 ctx=1 crew\n"
           "Activite 11:00 12:00 C 1 0 ctx=2\n"
           "Activite 12:00 13:00 T 1 0\n");
    // The places where the two vehicles differ decide the lines: 08:00 and 10:00 share one, 11:00
    // has the other, and 12:00 has no context to hang either on.
    TID1BVehicule vehicule(2, "VF1234567890", "AB-123-CD");
    TID1BVehicule autre(2, "VF0987654321", "EF-456-GH");
    // The same vehicle for the shared context (added to each activity's copy of it, if copied).
    for (const auto& [start, identity] :
         {std::pair{"08:00", &vehicule}, std::pair{"10:00", &vehicule}, std::pair{"11:00", &autre}}) {
        auto sub = std::make_unique<TSubContextKilometrage>(identity);
        // The flag chooses the letter in the odometer line: false gives (R), true gives (C). The
        // first vehicle reads 1000 then 1200, shown as "De 1000(R) à 1200(C) Km (200 Km)".
        sub->AddKilometrage(identity == &vehicule ? 1000 : 2000, false, ScriptTime("08:00"));
        sub->AddKilometrage(identity == &vehicule ? 1200 : 2100, true, ScriptTime("12:00"));
        Activite(start)->GetContext()->Add(std::move(sub));
    }
    Selectionne({"08:00"});
    EXPECT_EQ(Texte(editor->LigneVehicule()), "Véhicule : " + vehicule.GetLibelle());
    EXPECT_EQ(Texte(editor->LigneKms()), "Km insertion : De 1000(R) à 1200(C) Km (200 Km)");
    EXPECT_EQ(Texte(editor->LigneEquipier()), "Equipier : Simple équipage");
    EXPECT_EQ(Texte(editor->LigneSource()), "Source : Lecture de carte : Carte");
    // Each line judges the selection for itself: the vehicle is the same for both activities and
    // keeps its name, while the crew differs and becomes a multiple selection.
    Selectionne({"08:00", "10:00"});  // one crew driving
    EXPECT_EQ(Texte(editor->LigneVehicule()), "Véhicule : " + vehicule.GetLibelle());
    EXPECT_EQ(Texte(editor->LigneEquipier()), "Equipier : Sélection multiple ...");
    Selectionne({"08:00", "11:00"});  // two vehicles
    EXPECT_EQ(Texte(editor->LigneVehicule()), "Véhicule : Sélection multiple ...");
    EXPECT_EQ(Texte(editor->LigneKms()), "Km insertion : Sélection multiple ...");
    Selectionne({"12:00"});  // no context
    EXPECT_EQ(Texte(editor->LigneVehicule()), "Véhicule : Aucune donnée");
    EXPECT_EQ(Texte(editor->LigneKms()), "Km insertion : Aucune donnée");
}

// Charge is left out on purpose: these are the texts of an editor with no query, and changing the
// kind must rewrite them at once, without a refresh.
TEST_F(ModifActiviteTest, PlaceholdersFollowTheHolderKind) {
    const struct {
        TTypeProprietaire proprietaire;
        const char* vehicule;
        const char* equipier;
    } cases[] = {{tpConducteur, "Véhicule : ????", "Equipier : ????"},
                 {tpVehicule, "Conducteur 1 : ????", "Conducteur 2 : ????"}};
    for (const auto& c : cases) {
        editor->SetTypeProprietaire(c.proprietaire);
        EXPECT_EQ(Texte(editor->LigneVehicule()), c.vehicule);
        EXPECT_EQ(Texte(editor->LigneEquipier()), c.equipier);
    }
}

TEST_F(ModifActiviteTest, OptionsShapeThePanels) {
    Charge(kJournee);
    // A day code of 1 h 30 in the window counts in the window's total.
    manager.GetEventList(0).Add(std::make_unique<TEventActiviteCJ>(ScriptTime("16:00"), ScriptTime("17:30")));
    manager.GetEventList(0).Sort();
    query->SetOptions({eqoAvecHorsChamps, eqoAvecCodeJournees});
    // Options are taken up at the next refresh, which the test asks for. isHidden reads the
    // widget's own state and so works while the editor is not on screen.
    editor->RefreshActivites();
    EXPECT_TRUE(editor->PanneauRepos().isHidden());
    EXPECT_FALSE(editor->PanneauHorsChamps().isHidden());
    EXPECT_TRUE(editor->Lieu().isHidden());
    EXPECT_TRUE(editor->LibelleCJ().isVisibleTo(editor.get()));
    EXPECT_FALSE(editor->LibelleR().isVisibleTo(editor.get()));
    EXPECT_EQ(Texte(editor->CumulFenetre(3)), "1:30");
    EXPECT_EQ(Texte(editor->CumulFenetre(4)), "4:30");
    EXPECT_EQ(editor->HorsChamps().Items().size(), 5);
    query->SetOptions({eqoAvecSaisieDecoupage, eqoAvecSaisieLieuReposHebdo});
    editor->RefreshActivites();
    EXPECT_FALSE(editor->PanneauRepos().isHidden());
    EXPECT_TRUE(editor->PanneauHorsChamps().isHidden());
    EXPECT_FALSE(editor->Lieu().isHidden());
}

// Moving the plage one day on must recount the window with no refresh called. Destroying the
// editor has to undo both links: the view count falls to 0, and the last move of the plage would
// reach a dead editor if it were still listening.
TEST_F(ModifActiviteTest, FollowsThePlageAndLeavesQueryAndPlage) {
    Charge(kJournee);
    EXPECT_EQ(Texte(editor->CumulFenetre(0)), "2:00");
    plage.SetPositionAffectee(ScriptTime("1/00:00"));
    EXPECT_EQ(Texte(editor->CumulFenetre(0)), "0:00");
    EXPECT_EQ(Texte(editor->CumulFenetre(4)), "0:00");
    EXPECT_EQ(query->GetViewCount(), 1);
    editor.reset();
    EXPECT_EQ(query->GetViewCount(), 0);
    plage.SetPositionAffectee(ScriptTime("00:00"));  // nobody left to tell
}

// The editor holds the query without owning it. When the query dies first, the editor must drop
// both its pointer and its list of activities, or the click on a type button would use freed
// objects.
TEST_F(ModifActiviteTest, AQueryGoneFirstIsForgotten) {
    Charge(kJournee);
    Selectionne({"08:00"});
    query.reset();
    EXPECT_EQ(editor->zemEventQuery(), nullptr);
    EXPECT_EQ(editor->Activites().GetCount(), 0);
    editor->Types().Bouton(atRepos).click();  // no query: nothing happens
}

TEST_F(ModifActiviteTest, HiddenOnAnInactiveTabPage) {
    Charge(kJournee);
    QTabWidget onglets;
    auto* premiere = MakeChild<QWidget>(&onglets);
    auto* seconde = MakeChild<QWidget>(&onglets);
    onglets.addTab(premiere, QStringLiteral("1"));
    onglets.addTab(seconde, QStringLiteral("2"));
    // The first page added is the current one, so the editor starts on a covered page. The tab
    // widget is never shown: the answer follows the current page and not what is on screen.
    editor->setParent(seconde);
    EXPECT_FALSE(editor->IsViewShowing());
    onglets.setCurrentIndex(1);
    EXPECT_TRUE(editor->IsViewShowing());
    // Taken back before the tab widget is destroyed, which would otherwise delete an editor the
    // fixture still owns.
    editor->setParent(nullptr);
    EXPECT_EQ(editor->GetViewName(), "zemModifActivite");
}

// Under a chart that takes the room left, as on the driver's and the vehicle's pages at the main
// window's default size, with the font of a desktop without settings: the editor keeps the height
// its fields ask for, shows every text whole inside its frames, its type buttons within reach.
TEST_F(ModifActiviteTest, InANarrowPageUnderAStretchedChartItShowsItsFieldsWhole) {
    // The application font is shared by the whole process, so it is kept and put back at the end
    // for the tests that follow.
    const QFont ancienne = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    Charge(kJournee);
    query->SetOptions({eqoAvecSaisieDecoupage, eqoAvecSaisieLieuReposHebdo, eqoAvecHorsChamps});
    Selectionne({"08:00", "10:00"});
    for (const TTypeProprietaire proprietaire : {tpConducteur, tpVehicule}) {
        QWidget page;
        auto* colonne = MakeChild<QVBoxLayout>(&page);
        colonne->setContentsMargins(0, 0, 0, 0);
        // The plain widget stands for the chart. Its stretch of 1 takes the spare height, while
        // the editor, added without stretch, should get exactly its size hint.
        colonne->addWidget(MakeChild<QWidget>(&page), 1);
        editor->setParent(&page);
        editor->SetTypeProprietaire(proprietaire);
        editor->RefreshActivites();
        colonne->addWidget(editor.get());
        page.setFixedSize(590, 480);
        page.show();
        ProcessEvents();
        EXPECT_EQ(editor->height(), editor->sizeHint().height());
        for (const std::string& defaut : testing::DefautsDisposition(page))
            ADD_FAILURE() << static_cast<int>(proprietaire) << ": " << defaut;
        QToolButton& conduite = editor->Types().Bouton(atConduite);
        // Lying inside the page is not enough, since another widget could cover the button.
        // childAt at its centre must therefore return the button itself.
        const QRect bouton(conduite.mapTo(&page, QPoint(0, 0)), conduite.size());
        EXPECT_TRUE(page.rect().contains(bouton));
        EXPECT_EQ(page.childAt(bouton.center()), &conduite);
        KeepImage(page, "page_" + std::to_string(proprietaire));
        // The page dies at the end of each turn and deletes its children, so the editor is taken
        // out first and can serve the next kind.
        editor->setParent(nullptr);
    }
    QApplication::setFont(ancienne);
}

}  // namespace
}  // namespace karvelon::test_ModifActivite
