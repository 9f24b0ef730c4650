/*
 * Drives the manual-entry widgets as a user would, with keys and clicks sent to real fields, and
 * checks both what they show and what their model holds. The fixtures build a visible grid, a grid
 * already saved into a reading with a selection attached, or a context form with filled lists.
 * Dialogs are not run: the tests install a callback that fills the form and returns its
 * validation. Some effects come only with the next round of events, so ProcessEvents stands
 * between an action and the checks that depend on it.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QApplication>
#include <QtTest/QTest>
#include <sstream>

#include "display/entry/tests/EntryTestSupport.h"
#include "display/entry/uFocusedPanel.h"
#include "display/entry/zemActiviteResumes.h"
#include "display/entry/zemActiviteScrollBoxs.h"
#include "display/entry/zemFormContexte.h"
#include "display/panels/zemActivitePanels.h"
#include "display/testing/GuiTest.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemSourceSaisieManuelle.h"
#include "tacho/testing/EventScript.h"

namespace karvelon {
namespace {

using L = TChampLigne;

// The grid is a child of fenetre, which deletes it, so the raw pointer needs no clean-up. A test
// starts with one empty line in an active window.
class GrilleTest : public testing::GuiTest {
protected:
    DateSettingsGuard guard;
    QWidget fenetre;
    TzemActiviteScrollBox* grille = nullptr;

    void SetUp() override {
        // Starts from default date settings, so that the expected times do not depend on what ran
        // before.
        GetDateSettings() = DateSettings{};
        grille = new TzemActiviteScrollBox(&fenetre);
        grille->resize(700, 300);
        // The same base date is given to BuildDocument in the round-trip test, so that the times
        // written match those typed.
        grille->SetDecalageDate(testing::DefaultScriptBase());
        fenetre.resize(720, 320);
        // Qt reports a focus widget only for an active window, and several tests check the focus.
        ShowActive(fenetre);
    }
    // Types a line's start, end and type key into its fields.
    void Tape(int index, const char* debut, const char* fin, char type) {
        auto& ligne = grille->GetLigne(index);
        // The keys are added to what the field holds, so an empty string leaves a prefilled time
        // alone.
        QTest::keyClicks(&ligne.Champ(L::Debut), debut);
        QTest::keyClicks(&ligne.Champ(L::Fin), fin);
        // The type letter is typed into the end field, where the grid takes it as a shortcut and
        // not as part of the time.
        QTest::keyClick(&ligne.Champ(L::Fin), type);
        ProcessEvents();
    }
};

TEST_F(GrilleTest, EmptyGridShowsOneLine) {
    EXPECT_EQ(grille->GetCount(), 1);
    // Deleting the only line must leave one to type into, so the count is 1 again.
    grille->DeleteLigne(0);
    ProcessEvents();
    EXPECT_EQ(grille->GetCount(), 1);
}

TEST_F(GrilleTest, LineRefusesAnyOtherParent) {
    QWidget autre;
    try {
        // A grid is passed as second argument, yet the line must still refuse, because its parent
        // is another widget.
        TzemActiviteLigne ligne(&autre, *grille);
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "Impossible de créer un TzemActiviteLigne en dehors d'un TzemActiviteScrollBox !!!");
    }
}

TEST_F(GrilleTest, TypedLineAcrossMidnight) {
    // The end is earlier than the start, so it belongs to the next day: 22:00 to 02:00 is four
    // hours.
    Tape(0, "2200", "0200", 'c');
    auto& ligne = grille->GetLigne(0);
    EXPECT_EQ(ligne.Champ(L::Duree).text(), "04:00");
    EXPECT_EQ(grille->Model().GetLigne(0).Type, atConduite);
    EXPECT_TRUE(ligne.EditKms().isVisibleTo(&fenetre));
    EXPECT_TRUE(grille->Model().GetLigne(0).PasseMinuit());
    // An unknown type changes the selector shown, while the model keeps the driving type it had.
    QTest::keyClick(&ligne.Champ(L::Fin), '?');
    EXPECT_EQ(ligne.Selecteur().ActiviteType(), atInconnu);
    EXPECT_EQ(grille->Model().GetLigne(0).Type, atConduite);  // the selector only
}

TEST_F(GrilleTest, DownOnLastValidLineAppendsWithContext) {
    Tape(0, "0800", "1000", 't');
    grille->Model().GetLigne(0).Contexte.SetAucuneInfo(false);
    grille->Model().GetLigne(0).Contexte.SetImmatriculation("AB123");
    // Down on a complete last line appends another that starts where this one ends and carries the
    // same context. The focus goes to the end field, since the start is already filled in.
    QTest::keyClick(&grille->GetLigne(0).Champ(L::Fin), Qt::Key_Down);
    ProcessEvents();
    ASSERT_EQ(grille->GetCount(), 2);
    EXPECT_EQ(grille->GetLigne(1).Champ(L::Debut).text(), "10:00");
    EXPECT_EQ(grille->Model().GetLigne(1).Contexte.GetImmatriculation(), "AB123");
    EXPECT_EQ(QApplication::focusWidget(), &grille->GetLigne(1).Champ(L::Fin));
}

TEST_F(GrilleTest, OverlapShowsTheStartMark) {
    Tape(0, "0800", "1000", 't');
    grille->AddLigne();
    // 09:00 lies inside the first line's 08:00 to 10:00, so the second line's start is marked and
    // the whole grid counts as invalid.
    Tape(1, "0900", "1100", 'c');
    EXPECT_TRUE(grille->GetLigne(1).ErreurVisible(gcDebut));
    EXPECT_FALSE(grille->IsSaisieValide());
}

TEST_F(GrilleTest, MinusDeletesEverySelectedLine) {
    for (int i = 0; i < 3; ++i) grille->AddLigne();
    ProcessEvents();
    ASSERT_EQ(grille->GetCount(), 4);
    for (int i : {0, 1, 3}) grille->Model().GetLigne(i).Selectionnee = true;
    QTest::keyClick(&grille->GetLigne(0).Champ(L::Debut), '-');
    EXPECT_EQ(grille->GetCount(), 4);  // after the handler only
    ProcessEvents();
    EXPECT_EQ(grille->GetCount(), 1);
}

TEST_F(GrilleTest, PlusAndInsertAddLines) {
    QTest::keyClick(&grille->GetLigne(0).Champ(L::Debut), '+');
    ProcessEvents();
    QTest::keyClick(&grille->GetLigne(0).Champ(L::Debut), Qt::Key_Insert);
    ProcessEvents();
    EXPECT_EQ(grille->GetCount(), 3);
}

// A day typed with keys, saved, written as the manual-entry document and read back.
TEST_F(GrilleTest, TypedDaySurvivesTheSourceDocument) {
    Tape(0, "0800", "1000", 'c');
    QTest::keyClick(&grille->GetLigne(0).Champ(L::Fin), Qt::Key_Down);
    ProcessEvents();
    // The start is left empty because Down has already filled in 10:00 from the line above.
    Tape(1, "", "1100", 't');
    auto& contexte = grille->Model().GetLigne(0).Contexte;
    contexte.SetAucuneInfo(false);
    contexte.SetPays(6);
    contexte.SetImmatriculation("AB123");
    contexte.SetKmDebut(100);
    contexte.SetKmFin(200);
    contexte.SetLieuDebut("Liège");
    // Both lines get the same vehicle, so the document must read back as one vehicle use, not two.
    grille->Model().GetLigne(1).Contexte.AssignVehicule(contexte);
    ASSERT_TRUE(grille->IsSaisieValide());
    TzemLecture saisie;
    grille->SaveToLecture(saisie, 0);
    const std::string document =
        TzemSourceSaisieManuelle::BuildDocument(saisie.Getevents(), false, testing::DefaultScriptBase());
    // From here on only the text of the document is used, so whatever it fails to carry is missing
    // from relue.
    std::istringstream flux(document);
    TzemAnalyse analyse;
    TzemLecture relue;
    ASSERT_TRUE(analyse.FillLectureXML(nullptr, flux, &relue));
    const auto activites = testing::ActivitesLocales(relue.Getevents());
    // Searched for rather than compared as a whole list, so further activities in the reading do
    // not matter.
    EXPECT_NE(std::find(activites.begin(), activites.end(), "C 08:00-10:00"), activites.end());
    EXPECT_NE(std::find(activites.begin(), activites.end(), "T 10:00-11:00"), activites.end());
    const auto vehicules = testing::EventsOf<TEventVehicleUsed>(relue.Getevents());
    ASSERT_EQ(vehicules.size(), 1u);
    EXPECT_EQ(vehicules[0]->odometerEnd, 200);
    // One place event with the right start is enough. The accented name also shows that the text
    // encoding survives the trip.
    bool lieu = false;
    for (const auto* l : testing::EventsOf<TEventActiviteLieu>(relue.Getevents()))
        lieu = lieu || l->LieuDebut == "Liège";
    EXPECT_TRUE(lieu);
}

// Two typed lines written into a reading whose activities the chart's selection may hold.
class GrilleSelectionTest : public GrilleTest {
protected:
    TzemLecture saisie;
    TzemSelectionActiviteEvent selection;

    void SetUp() override {
        GrilleTest::SetUp();
        Tape(0, "0800", "1000", 'c');
        QTest::keyClick(&grille->GetLigne(0).Champ(L::Fin), Qt::Key_Down);
        ProcessEvents();
        Tape(1, "", "1100", 't');
        // Saved before the selection is attached: the selection is asked about each line's
        // Evenement, so the lines need their events first.
        grille->SaveToLecture(saisie, 0);
        grille->SetZemSelectionActivite(&selection);
    }
    TFocusedPanel& Panel(int index) { return grille->GetLigne(index).Panel(); }
    // Pixels of the colour on the panel's row y.
    int Rangee(int index, int y, const QColor& couleur) {
        // Renders the panel into an image and counts the exact colour on a strip one pixel high,
        // which lets a test tell the edge row from the row just inside it.
        const QImage image = testing::RenderWidget(Panel(index));
        return testing::CountPixels(image, QRect(0, y, image.width(), 1), couleur);
    }
};

TEST_F(GrilleSelectionTest, ClicksSelectLinesAndPaintTheirPanels) {
    KeepImageOnFailure(fenetre, "grille");
    const QColor trait = Panel(0).palette().color(QPalette::WindowText);
    // Taken before any click, to show that the line colour found on this row later comes from the
    // selection.
    EXPECT_EQ(Rangee(0, 1, trait), 0);
    QTest::mouseClick(&Panel(0), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(QApplication::focusWidget(), &Panel(0));
    // Control adds to the selection, so both lines end up selected while the focus moves on to the
    // second panel.
    QTest::mouseClick(&Panel(1), Qt::LeftButton, Qt::ControlModifier, QPoint(4, 4));
    ASSERT_EQ(selection.GetCount(), 2);
    EXPECT_TRUE(selection.IsSelected(grille->Model().GetLigne(0).Evenement));
    EXPECT_TRUE(Panel(0).IsSelected() && Panel(1).IsSelected());
    // The dashed rectangle one pixel inside; grey behind the focused panel only.
    EXPECT_GT(Rangee(0, 1, trait), Panel(0).width() / 4);
    // Row 0 lies outside the dashed rectangle and shows the background: grey on panel 1, which has
    // the focus, and the normal face colour on panel 0.
    EXPECT_GT(Rangee(1, 0, QColor(128, 128, 128)), Panel(1).width() / 2);
    EXPECT_EQ(Rangee(0, 0, QColor(128, 128, 128)), 0);
    EXPECT_GT(Rangee(0, 0, Panel(0).Face()), Panel(0).width() / 2);
    // The chart's selection changed elsewhere: the marks follow on refresh.
    selection.Clear();
    // The panels are asked again only after this call, which brings their marks in line with the
    // emptied selection.
    grille->RefreshSelection();
    EXPECT_FALSE(Panel(0).IsSelected() || Panel(1).IsSelected());
}

TEST_F(GrilleSelectionTest, DeleteKeyRemovesEverySelectedLine) {
    // A third, empty line is the one that must survive, which tells deletion of the selected lines
    // from clearing the grid.
    grille->AddLigne();
    ProcessEvents();
    QTest::mouseClick(&Panel(0), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(&Panel(1), Qt::LeftButton, Qt::ControlModifier, QPoint(4, 4));
    QTest::keyClick(&Panel(1), Qt::Key_Delete);
    ProcessEvents();
    ASSERT_EQ(grille->GetCount(), 1);
    EXPECT_TRUE(grille->Model().GetLigne(0).EstVide());
    // The panel that had the focus is gone, so the focus must have passed to the line that is
    // left.
    EXPECT_EQ(QApplication::focusWidget(), &Panel(0));
}

TEST_F(GrilleSelectionTest, ContextDialogAtTheButtonFillsTheSelectedLines) {
    grille->SetListesPays({"6", "1"}, {"Belgique", "Autriche"});
    grille->SetListesVehicules({"AB123"}, {"Belgique"});
    QPoint position;
    // Stands in for showing the dialog: it notes where the form was placed, makes the choices and
    // returns the form's validation result. The reference to position is good only while this test
    // runs.
    grille->MontreContexte = [&position](TFormContexte& form) {
        position = form.pos();
        EXPECT_EQ(form.ComboBoxPays().count(), 2);
        form.ComboBoxImmat().setCurrentIndex(0);
        form.ComboBoxPays().setCurrentIndex(0);
        return form.Valide();
    };
    QTest::mouseClick(&Panel(0), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(&Panel(1), Qt::LeftButton, Qt::ControlModifier, QPoint(4, 4));
    QToolButton& bouton = grille->GetLigne(1).BoutonContexte();
    bouton.click();
    // The form opens at the button's top right corner, one pixel up and to the left, in screen
    // coordinates.
    EXPECT_EQ(position, bouton.mapToGlobal(QPoint(bouton.width(), 0)) - QPoint(1, 1));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(grille->Model().GetLigne(i).Contexte.GetImmatriculation(), "AB123");
        EXPECT_TRUE(grille->GetLigne(i).LabelContexte().text().endsWith("AB123"));
    }
}

TEST_F(GrilleTest, CrewItemMarksTheFollowingLines) {
    EXPECT_EQ(grille->GetLigne(0).ActionEquipage().text(),
              "Appliquer l'équipage a toutes les activités suivantes");
    grille->Lang_AppliquerDbleEquipage = "Double équipage";
    grille->AddLigne();
    grille->AddLigne();
    ProcessEvents();
    EXPECT_EQ(grille->GetLigne(2).ActionEquipage().text(), "Double équipage");
    grille->GetLigne(1).Equipage().click();
    grille->GetLigne(1).ActionEquipage().trigger();
    ProcessEvents();
    EXPECT_FALSE(grille->GetLigne(0).Equipage().isChecked());
    EXPECT_TRUE(grille->GetLigne(2).Equipage().isChecked());
}

class ResumeTest : public testing::GuiTest {};

TEST_F(ResumeTest, TypedPeriodAndShortcutKeys) {
    QWidget fenetre;
    auto* resume = new TzemActiviteResume(&fenetre);
    ShowActive(fenetre);
    // 22:00 to 06:00 passes midnight and is valid, giving eight hours without an error mark.
    QTest::keyClicks(&resume->Champ(TChampResume::Debut), "2200");
    QTest::keyClicks(&resume->Champ(TChampResume::Fin), "0600");
    EXPECT_EQ(resume->Champ(TChampResume::Duree).text(), "08:00");
    EXPECT_FALSE(resume->ErreurVisible(TChampResume::Debut));
    // Selecting the old text makes the next keys replace it. Start and end are then both 22:00,
    // and a period of no length marks both fields.
    resume->Champ(TChampResume::Fin).selectAll();
    QTest::keyClicks(&resume->Champ(TChampResume::Fin), "2200");
    EXPECT_EQ(resume->Champ(TChampResume::Fin).text(), "22:00");
    EXPECT_TRUE(resume->ErreurVisible(TChampResume::Debut));
    EXPECT_TRUE(resume->ErreurVisible(TChampResume::Fin));
    // A letter in a time field moves the focus to the field of that activity, and Up then goes to
    // the one before it.
    QTest::keyClick(&resume->Champ(TChampResume::Fin), 'd');
    EXPECT_EQ(QApplication::focusWidget(), &resume->Champ(TChampResume::Dispo));
    QTest::keyClick(&resume->Champ(TChampResume::Dispo), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), &resume->Champ(TChampResume::Travail));
}

TEST_F(ResumeTest, ContextDialogAtItsButton) {
    QWidget autre;
    auto* resume = new TzemActiviteResume(&autre);
    // Moved away from the screen's corner, so that a position worked out in window coordinates
    // would not match.
    autre.move(40, 30);
    ShowActive(autre);
    resume->SetListesPays({"1"}, {"Autriche"});
    QPoint position;
    int changes = 0;
    resume->OnChange = [&changes] { ++changes; };
    resume->MontreContexte = [&position](TFormContexte& form) {
        position = form.pos();
        // No vehicle list was given to this widget, so the registration is typed in and not
        // picked.
        form.ComboBoxImmat().setEditText("W1");
        return form.Valide();
    };
    QToolButton& bouton = resume->BoutonContexte();
    bouton.click();
    EXPECT_EQ(position, bouton.mapToGlobal(QPoint(bouton.width(), 0)) - QPoint(1, 1));
    EXPECT_EQ(resume->LabelContexteVehicule().text(), "A___W1");
    // At least one call is required; how often the widget reports a change while the form is
    // applied is left open.
    EXPECT_GE(changes, 1);
}

class FormContexteTest : public testing::GuiTest {
protected:
    TFormContexte form;
    TContexteVehicule contexte;
    void SetUp() override {
        // The lists go in pairs by position: code "1" with "Autriche", and registration "W1" with
        // "Autriche" as its country.
        form.SetListes({"6", "1"}, {"Belgique", "Autriche"}, {"AB123", "W1"},
                       {"Belgique", "Autriche"});
    }
};

TEST_F(FormContexteTest, OkStoresTheContext) {
    form.Charge(contexte);
    form.ComboBoxPays().setCurrentIndex(1);
    form.ComboBoxImmat().setEditText("W1");
    form.EditKmsD().setText("100");
    form.EditKmsA().setText("450");
    // The distance follows the two fields at once, before any validation: 450 - 100 = 350.
    EXPECT_EQ(form.LabelDiffVal().text(), "350");
    // Typed key by key so that the field's filter sees each character: "&" and "<" are dropped,
    // ">" is kept.
    QTest::keyClicks(&form.EditLieuDebut(), "a&b<c>");
    EXPECT_EQ(form.EditLieuDebut().text(), "abc>");
    // The context is read only after this call, which stores the fields in it.
    EXPECT_TRUE(form.Valide());
    contexte.TextePasDeVehicule = "x";
    EXPECT_EQ(contexte.GetLibelle(), "A___W1");
    EXPECT_EQ(contexte.GetKmFin(), 450);
    EXPECT_EQ(contexte.GetLieuDebut(), "abc>");
}

TEST_F(FormContexteTest, BadStartKmKeepsTheDialog) {
    form.Charge(contexte);
    // The middle character is the letter O, not a zero, so there is no number to subtract and the
    // difference shows "...".
    form.EditKmsD().setText("1O0");
    EXPECT_EQ(form.LabelDiffVal().text(), "...");
    // A refused validation returns false and leaves one message, which is collected here.
    EXPECT_FALSE(form.Valide());
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"Erreur de saisie du kilométrage départ"});
}

TEST_F(FormContexteTest, NewRegistrationResetsOdometers) {
    contexte.SetAucuneInfo(false);
    contexte.SetImmatriculation("AB123");
    contexte.SetKmDebut(100);
    contexte.SetKmFin(200);
    form.Charge(contexte);
    EXPECT_EQ(form.Variante(), 1);
    // Index 1 is "W1", a different vehicle, so the readings 100 and 200 of "AB123" no longer apply
    // and both fields go back to 0.
    form.ComboBoxImmat().setCurrentIndex(1);
    EXPECT_EQ(form.EditKmsD().text(), "0");
    EXPECT_EQ(form.EditKmsA().text(), "0");
    EXPECT_EQ(form.Variante(), 2);
}

}  // namespace
}  // namespace karvelon
