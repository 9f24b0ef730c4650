/*
 * Exercises the manual entry form, from the settings files it reads to the event list it returns.
 * A test writes its files and, where needed, a small script acting as the scanner program into the
 * temporary folder, creates the form with Cree(), picks the mode with SetModeLumo7, then drives
 * the widgets and checks the grid, the files written or the messages. Files come before Cree()
 * where the form must find them at opening. A reading passes from the scanner's table to the
 * grid's model, and "Valider" turns the entered lines into events. Forms share
 * ServicesSaisieManuelle(), through which a value can pass from one to the next.
 */
#include "acquisition/disc/gui/uFormSaisieManuelle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>

#include "acquisition/disc/EnregistreDisque.h"
#include "acquisition/disc/LigneParametres.h"
#include "acquisition/disc/gui/tests/SaisieManuelleFixture.h"
#include "display/controls/ZemDateTimePicker.h"
#include "display/entry/zemActiviteScrollBoxs.h"
#include "platform/testing/TestChild.h"
#include "shell/core/uGestionGlobal.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemLectureManager.h"
#include "tacho/testing/EventScript.h"

namespace karvelon {
namespace {

using testing::Ligne;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class FormSaisieManuelleTest : public testing::SaisieManuelleTest {};

TEST_F(FormSaisieManuelleTest, RadioGroupsFromColumns58And59AndBack) {
    // Columns 58 and 59 count from 1, hence indexes 57 and 58. In the first, '0' and '2' are
    // choices 0 and 1; in the second, '0' and '7' are. Another character, such as '1' or 'x',
    // leaves the group without a choice, reported as -1.
    const struct {
        char c58, c59;
        int largeur, utilisation;
    } cases[] = {{'0', '0', 0, 0}, {'2', '7', 1, 1}, {'1', '1', -1, -1}, {'2', 'x', 1, -1}};
    for (const auto& c : cases) {
        std::string ligne(kLigneParametresDefaut);
        ligne[57] = c.c58;
        ligne[58] = c.c59;
        // Written before Cree(), since a new form takes its choices from this file; each case
        // therefore gets a form of its own.
        folder.WriteFile("QXPARLE7.MEM", ligne + "\r\n");
        auto form = Cree();
        EXPECT_EQ(TFormSaisieManuelle::ChoixRadio(*form->RadioGroupLargeurDispo), c.largeur) << c.c58;
        EXPECT_EQ(TFormSaisieManuelle::ChoixRadio(*form->RadioGroupUtilisationDuDisque), c.utilisation) << c.c59;
        // A group without choice leaves its column as it was; the other one is written.
        TFormSaisieManuelle::SetChoixRadio(*form->RadioGroupUtilisationDuDisque, 1);
        form->SaveLigneParametres();
        const std::string ecrite = folder.ReadFile("QXPARLE7.MEM");
        // With '1' in column 58 the group has no choice, and the '1' must survive the save. Column
        // 59 becomes '7' in each case, even from 'x', because choice 1 was set just before.
        EXPECT_EQ(ecrite[57], c.c58) << c.c58;
        EXPECT_EQ(ecrite[58], '7') << c.c59;
        EXPECT_EQ(ecrite.substr(ecrite.size() - 2), "\r\n");
    }
}

TEST_F(FormSaisieManuelleTest, FilterComboShowsTheSymbolsAndTheIniChoice) {
    // The stored letter, not an index, selects the entry: K is found at index 2 below.
    folder.WriteFile("QXLECT.INI", "[LUMO7]\nFiltre=K\n");
    auto form = Cree();
    form->SetModeLumo7(true);
    ShowActive(*form);
    QComboBox& combo = *form->ComboBoxFiltreDisque;
    ASSERT_EQ(combo.count(), 10);
    EXPECT_EQ(combo.itemText(0).toStdString(), "_ ");
    EXPECT_EQ(combo.itemText(1).toStdString(), "T (00:00-24:00)");
    EXPECT_EQ(combo.currentIndex(), 2);
    // The tip lists the hours covered by the chosen symbol, one range per line; the first entry
    // has no range and so an empty tip.
    EXPECT_EQ(combo.toolTip().toStdString(), "11:00 - 12:00\r\n23:00 - 24:00");
    combo.setCurrentIndex(0);
    EXPECT_TRUE(combo.toolTip().isEmpty());
    combo.setCurrentIndex(7);  // C
    // Closing the form is what stores the choice: the letter C replaces K in the file.
    form->close();
    EXPECT_NE(folder.ReadFile("QXLECT.INI").find("Filtre=C"), std::string::npos);
}

TEST_F(FormSaisieManuelleTest, ScannerModeLayout) {
    for (const bool scanner : {true, false}) {
        auto form = Cree();
        form->SetModeLumo7(scanner);
        // isVisible() is false for children of a window that is not shown, so the form must be on
        // screen before the checks.
        ShowActive(*form);
        for (QWidget* w : std::initializer_list<QWidget*>{form->MaskEdit1, form->LabelHeureDebut, form->Panel1,
                                                          form->BitBtnLectureAuto, form->BitBtnLectureSemi,
                                                          form->BitBtnLecteurReglage})
            EXPECT_EQ(w->isVisible(), scanner) << scanner;
        // Asks the tab bar and not the page, because a page that is not in front is invisible in
        // either mode.
        EXPECT_EQ(form->PageControl->isTabVisible(form->PageControl->indexOf(form->TabSheetResume)), !scanner);
        // These three stay hidden in both modes while no reading is running; BitBtn2 appears
        // during a run.
        EXPECT_FALSE(form->btnAddQueue->isVisible());
        EXPECT_FALSE(form->BitBtn2->isVisible());
        EXPECT_FALSE(form->btnPlateViews->isVisible());
        EXPECT_EQ(form->MaskEdit1->text().toStdString(), "00:00");
    }
}

// The lines of the grid as "start-end type km".
std::vector<std::string> Lignes(TFormSaisieManuelle& form) {
    std::vector<std::string> lignes;
    // Reads the model and not the widgets, so the result does not depend on what is scrolled into
    // view.
    const TzemSaisieModel& model = form.zemActiviteScrollBox->Model();
    for (int i = 0; i < model.GetCount(); ++i) {
        const TzemLigneSaisie& l = model.GetLigne(i);
        // A line reads like "06:00-08:30 conduite 120". A time not yet entered keeps its blank
        // mask, "  :  ".
        lignes.push_back(l.Texte(TChampLigne::Debut) + "-" + l.Texte(TChampLigne::Fin) + " " +
                         ActiviteTypeToStr(l.Type) + " " + l.Kms);
    }
    return lignes;
}

TEST_F(FormSaisieManuelleTest, AutoFillsTheGridFromTheDiscTable) {
    // Times are minutes of the day: 360 is 06:00 and 510 is 08:30. The table has a type the form
    // does not know, 'd', and nothing between 540 and 1320, i.e. from 09:00 to 22:00.
    std::vector<TPeriodeExport> periodes = {{.TypeActivite = 'C', .Debut = 360, .Fin = 510, .Km = 120},
                                            {.TypeActivite = 'd', .Debut = 510, .Fin = 540},
                                            {.TypeActivite = 'R', .Debut = 1320, .Fin = 1440}};
    SaveActivitesDBF(folder.File("FIXTURE.DBF"), periodes);
    // The script plays the scanner: it puts the prepared table under the name the form loads after
    // the run.
    InstalleScanner("copy FIXTURE.DBF QXMEM.DBF\nexit 0\n");
    auto form = Cree();
    form->SetDateSaisie(testing::DefaultScriptBase());
    form->SetModeLumo7(true);
    ShowActive(*form);
    form->MaskEdit1->setText("07:30");
    form->BitBtnLectureAuto->click();
    // If the program was not started there are no arguments; the empty vector then stops the test
    // at the size check instead of dereferencing an empty optional.
    const std::vector<std::string> arguments = testing::ChildArguments(folder.Path()).value_or(std::vector<std::string>{});
    ASSERT_EQ(arguments.size(), 1u);
    // 07:30 is passed as minutes: 7 * 60 + 30 = 450.
    EXPECT_NE(arguments[0].find(" H=450 "), std::string::npos);  // the start time
    EXPECT_EQ(arguments[0].substr(arguments[0].size() - 4), " U=_");  // the combo's filter
    EXPECT_TRUE(form->ModeScanAuto);
    // The gap becomes a rest line of its own, 09:00-22:00, and is not merged with the rest read
    // after it. Nothing is added before 06:00, where the table begins.
    EXPECT_EQ(Lignes(*form), (std::vector<std::string>{"06:00-08:30 conduite 120", "08:30-09:00 inconnue 0",
                                                      "09:00-22:00 repos 0", "22:00-24:00 repos 0"}));
    // The unknown type keeps "Valider" disabled until it is chosen; the end shown as "24:00" is
    // the end of the day.
    TzemSaisieModel& model = form->zemActiviteScrollBox->Model();
    EXPECT_FALSE(form->BitBtnValider->isEnabled());
    EXPECT_FALSE(model.GetLigne(1).EstTypeValide());
    // Setting the type on the model is followed by Recalcule(), after which the button is expected
    // to be enabled.
    model.SetType(1, atTravail);
    form->zemActiviteScrollBox->Recalcule();
    EXPECT_TRUE(form->BitBtnValider->isEnabled());
}

TEST_F(FormSaisieManuelleTest, DebugButtonLoadsATableWithoutScanner) {
    for (const bool miseAuPoint : {false, true}) {
        SetModeMiseAuPoint(miseAuPoint);
        // The mode is looked up when a form is created, so a temporary form is enough for each
        // value.
        EXPECT_EQ(!Cree()->BitBtn1->isHidden(), miseAuPoint);
    }
    // The mode is not part of the fixture, so it is put back before going on.
    SetModeMiseAuPoint(false);
    std::vector<TPeriodeExport> periodes = {{.TypeActivite = 'T', .Debut = 480, .Fin = 600}};
    SaveActivitesDBF(folder.File("DEMO.DBF"), periodes);
    auto form = Cree();
    form->SetModeLumo7(true);
    // Takes the table's path directly, with no scanner installed. 480 and 600 minutes come out as
    // 08:00 and 10:00.
    form->Exec1Click(folder.File("DEMO.DBF"));
    EXPECT_TRUE(form->ModeScanAuto);
    EXPECT_EQ(Lignes(*form), (std::vector<std::string>{"08:00-10:00 travail 0"}));
    EXPECT_FALSE(form->EnLecture());
}

TEST_F(FormSaisieManuelleTest, ATruncatedTableSaysWhatIsWrong) {
    std::vector<TPeriodeExport> periodes(3, TPeriodeExport{.TypeActivite = 'T', .Debut = 480, .Fin = 600});
    SaveActivitesDBF(folder.File("COUPE.DBF"), periodes);
    // Keeps the 705 bytes before the records and one record of 66 bytes. The header still
    // announces 3 records while 1 is present, the two numbers the message quotes.
    std::filesystem::resize_file(folder.File("COUPE.DBF"), 705 + 66);
    auto form = Cree();
    form->SetModeLumo7(true);
    form->Exec1Click(folder.File("COUPE.DBF"));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"COUPE.DBF : Table d'activités tronquée : 3 enregistrement(s) "
                                                       "annoncé(s), 1 présent(s)"});
    // The one complete record is not loaded either: a truncated table is refused as a whole.
    EXPECT_EQ(Lignes(*form), std::vector<std::string>{"  :  -  :   inconnue 0"});  // the empty grid's blank line
}

TEST_F(FormSaisieManuelleTest, StartTimeKeys) {
    auto form = Cree();
    form->SetModeLumo7(true);
    ShowActive(*form);
    QLineEdit& edit = *form->MaskEdit1;
    edit.setText("07:45");
    edit.setFocus();
    edit.setCursorPosition(5);
    // With the cursor after the last digit, neither key may change the time.
    for (const Qt::Key cle : {Qt::Key_Backspace, Qt::Key_Delete}) {
        QKeyEvent press(QEvent::KeyPress, cle, Qt::NoModifier);
        QCoreApplication::sendEvent(&edit, &press);
    }
    EXPECT_EQ(edit.text().toStdString(), "07:45");
    // The text is set by code, and the key release that follows triggers the check. 29 is no hour,
    // so the whole time returns to 00:00, minutes included.
    edit.setText("29:45");
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_9, Qt::NoModifier);
    QCoreApplication::sendEvent(&edit, &release);
    EXPECT_EQ(edit.text().toStdString(), "00:00");
}

TEST_F(FormSaisieManuelleTest, BadStartTimeShowsItsMessageAndStartsNothing) {
    // A working scanner is installed, so the lack of arguments below proves that the form refused
    // the time and not that there was nothing to run.
    InstalleScanner("exit 0\n");
    auto form = Cree();
    form->SetModeLumo7(true);
    form->MaskEdit1->setText("25:10");
    form->BitBtnLectureAuto->click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Erreur dans la saisie de l'heure de début d'activité"});
    EXPECT_FALSE(testing::ChildArguments(folder.Path()).has_value());
    EXPECT_FALSE(form->EnLecture());
}

TEST_F(FormSaisieManuelleTest, ReglageKeepsTheChoicesShownBeforeIt) {
    folder.WriteFile("QXPARLE7.MEM", std::string(kLigneParametresDefaut) + "\r\n");  // columns "2", "0"
    // The line the settings program will leave: its '0' in column 58 differs from the '2' shown by
    // the form, which tells the two sources apart.
    std::string autre(kLigneParametresDefaut);
    autre[57] = '0';
    autre[58] = '7';
    folder.WriteFile("AUTRE.MEM", autre + "\r\n");
    InstalleScanner("copy AUTRE.MEM QXPARLE7.MEM\nexit 0\n");
    auto form = Cree();
    form->SetModeLumo7(true);
    // Chosen on screen but not yet saved: the file still has '0' in column 59.
    TFormSaisieManuelle::SetChoixRadio(*form->RadioGroupUtilisationDuDisque, 1);
    form->BitBtnLecteurReglageClick();
    EXPECT_EQ(*testing::ChildArguments(folder.Path()), std::vector<std::string>{"B K W=en"});
    // The program's line is read again; the groups still show what was chosen before.
    EXPECT_EQ(form->LigneParametres(), autre);
    // The file now says '0', which would be choice 0; the group still shows 1, from the '2' read
    // at opening.
    EXPECT_EQ(TFormSaisieManuelle::ChoixRadio(*form->RadioGroupLargeurDispo), 1);
    EXPECT_EQ(TFormSaisieManuelle::ChoixRadio(*form->RadioGroupUtilisationDuDisque), 1);
    // The next run writes them back.
    form->MaskEdit1->setText("99:99");
    // The impossible time keeps the scanner from starting, yet the parameter line is written:
    // saving comes before the time is refused. Column 58 goes from '0' back to '2'.
    form->BitBtnLectureAuto->click();
    TakeMessages();
    const std::string ecrite = folder.ReadFile("QXPARLE7.MEM");
    EXPECT_EQ(ecrite.substr(57, 2), "27");
}

TEST_F(FormSaisieManuelleTest, DuringARunOnlyTheAbortButtonIsActive) {
    // The script outlasts the test by far, so the run ends through the abort button.
    InstalleScanner("sleep 60000\n");
    auto form = Cree();
    form->SetModeLumo7(true);
    ShowActive(*form);
    // Proves that the timer's checks were executed; without it, a click returning too early would
    // pass unnoticed.
    bool vu = false;
    // click() on the reading button returns when the run is over, so the checks made during the
    // run come from a timer, fired by the events processed meanwhile. Using the form as context
    // drops the timer if the form is destroyed.
    QTimer::singleShot(50, form.get(), [&] {
        vu = true;
        EXPECT_TRUE(form->EnLecture());
        EXPECT_FALSE(form->BitBtnLectureAuto->isVisible());
        EXPECT_TRUE(form->LabelLecture->isVisible());
        EXPECT_EQ(form->LabelLecture->text().toStdString(), "Auto");
        for (QWidget* w : std::initializer_list<QWidget*>{form->BitBtnAnnuler, form->DateTimePicker, form->MaskEdit1,
                                                          form->Panel1, form->BitBtnValider})
            EXPECT_FALSE(w->isEnabled());
        EXPECT_TRUE(form->BitBtn2->isVisible());
        form->BitBtn2->click();
    });
    form->BitBtnLectureAuto->click();
    EXPECT_TRUE(vu);
    EXPECT_FALSE(form->EnLecture());
    EXPECT_TRUE(form->BitBtnLectureAuto->isVisible());
    EXPECT_FALSE(form->BitBtn2->isVisible());
    EXPECT_TRUE(form->BitBtnAnnuler->isEnabled());
    // An empty grid still counts its one blank line.
    EXPECT_EQ(form->zemActiviteScrollBox->GetCount(), 1);  // the grid stays empty
    EXPECT_EQ(form->GetEventList().GetCount(), 0);
}

TEST_F(FormSaisieManuelleTest, InitSeedsTheVehicleContext) {
    TInfosLastLectureW6OuM infos;
    infos.Immatriculation = "AB-123-CD";
    infos.Kilometrage = 15400;
    infos.Pays = 17;
    infos.LieuDebut = "Lyon";
    infos.LieuFin = "Metz";
    auto form = Cree();
    form->SetModeLumo7(true);
    // The code given as second argument decides ModeScanAuto: "4a" sets it, while "4S" and "MR"
    // below leave it false.
    form->Init(&infos, "4a");
    EXPECT_TRUE(form->ModeScanAuto);
    const TContexteVehicule& contexte = form->ContexteVehicule();
    EXPECT_EQ(contexte.GetImmatriculation(), "AB-123-CD");
    EXPECT_EQ(contexte.GetPays(), 17);
    // The last known odometer value seeds both ends: a new entry starts and ends at 15400 until a
    // distance is typed.
    EXPECT_EQ(contexte.GetKmDebut(), 15400);
    EXPECT_EQ(contexte.GetKmFin(), 15400);
    EXPECT_EQ(contexte.GetLieuFin(), "Metz");
    EXPECT_FALSE(contexte.GetAucuneInfo());
    // The grid's one empty line: new lines take a copy.
    const TzemSaisieModel& model = form->zemActiviteScrollBox->Model();
    ASSERT_NE(model.ContexteDefaut, nullptr);
    EXPECT_EQ(model.ContexteDefaut->GetImmatriculation(), "AB-123-CD");
    // A separate object, so changing the form's context does not alter the default of the grid.
    EXPECT_NE(model.ContexteDefaut.get(), &contexte);
    form->Init(nullptr, "4S");
    EXPECT_FALSE(form->ModeScanAuto);

    // Events to edit: the context is not seeded again.
    auto edition = Cree();
    TEventList events(true);
    testing::ParseEvents("Activite 06:00 08:00 C 1 0\n", events);
    // Loaded before Init, because the events already present are what keep Init from seeding the
    // context.
    edition->zemActiviteScrollBox_LoadFromEventList(events);
    edition->Init(&infos, "MR");
    EXPECT_TRUE(edition->ContexteVehicule().GetAucuneInfo());
    EXPECT_FALSE(edition->ModeScanAuto);
}

TEST_F(FormSaisieManuelleTest, ValiderFollowsThePageAndTheExistingActivities) {
    TzemLecture existante;
    existante.SetsourceSpecificInfos(std::make_unique<TsourceSpecificInfoCarte1B>());
    // The day already holds rest up to 07:00, driving from 07:00 to 09:00, then rest until
    // midnight.
    testing::ParseEvents("Activite 00:00 07:00 R 1 0\nActivite 07:00 09:00 C 1 0\nActivite 09:00 1/00:00 R 1 0\n",
                         existante.Getevents());
    existante.Getevents().LinkActivites(-1);
    // Declared after the reading and before the form, so the manager outlives the form that
    // receives its address.
    TzemLectureManager manager;
    ASSERT_NE(manager.AddLecture(&existante, true), nullptr);
    manager.Rebuild(false);

    auto form = Cree();
    form->SetActiviteesExistantes(&manager);
    form->SetDateSaisie(testing::DefaultScriptBase());
    ShowActive(*form);
    EXPECT_FALSE(form->BitBtnValider->isEnabled());  // one empty line
    Saisit(*form, {{"08:00", "10:00", atConduite}});
    EXPECT_FALSE(form->BitBtnValider->isEnabled());  // driving over the existing driving
    // Rest may cover the existing driving, and the new driving from 10:00 to 11:00 falls on
    // existing rest, so the entry is accepted.
    Saisit(*form, {{"08:00", "10:00", atRepos}, {"10:00", "11:00", atConduite}});
    EXPECT_TRUE(form->BitBtnValider->isEnabled());
    // Each page has its own rule.
    form->PageControl->setCurrentWidget(form->TabSheetResume);
    // The lines accepted on the first page do not count here; the comments page, in turn, waits
    // for some text.
    EXPECT_FALSE(form->BitBtnValider->isEnabled());
    form->PageControl->setCurrentWidget(form->TabSheetCommentaires);
    EXPECT_FALSE(form->BitBtnValider->isEnabled());
    form->MemoCommentController->setPlainText("vu");
    EXPECT_TRUE(form->BitBtnValider->isEnabled());
}

TEST_F(FormSaisieManuelleTest, A256CharacterCommentIsCutTo255) {
    auto form = Cree();
    ShowActive(*form);
    EXPECT_FALSE(form->CommentairesModifies);
    // The limit counts characters and not bytes: 255 of these accented letters take 510 bytes in
    // UTF-8.
    form->MemoCommentDriver->setPlainText(QString(256, QChar(0xE9)));
    // Exactly one message, although cutting the text changes it a second time.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{ServicesSaisieManuelle().TexteMaximum255car});
    EXPECT_EQ(form->MemoCommentDriver->toPlainText().size(), 255);
    EXPECT_TRUE(form->CommentairesModifies);
    // 255 is the last length accepted, without a message or a cut.
    form->MemoCommentController->setPlainText(QString(255, 'x'));
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(form->CommentController().size(), 255u);
}

TEST_F(FormSaisieManuelleTest, ChartLosesADayWhenTheEntryEndsAtMidnight) {
    auto form = Cree();
    form->SetDateSaisie(testing::DefaultScriptBase());
    const struct {
        std::vector<Ligne> lignes;
        double jours;
    } cases[] = {
        {{{"20:00", "24:00", atConduite}}, 1},
        {{{"22:00", "02:00", atConduite}}, 2},
        {{{"06:00", "10:00", atConduite}}, 1},
    };
    for (const auto& c : cases) {
        Saisit(*form, c.lignes);
        EXPECT_EQ(form->Plage().GetAmplitude(), c.jours) << c.lignes[0].fin;
    }
}

TEST_F(FormSaisieManuelleTest, TheHourOffsetIsKeptForTheNextEntry) {
    {
        auto form = Cree();
        EXPECT_EQ(form->SpinEditDecalageGMT->value(), 0);
        // The block ends the form's life, so the offset must reach the shared services by then for
        // the next form to find it.
        form->SpinEditDecalageGMT->setValue(3);
    }
    EXPECT_EQ(ServicesSaisieManuelle().DecalageHeures, 3);
    EXPECT_EQ(Cree()->SpinEditDecalageGMT->value(), 3);
    ServicesSaisieManuelle().DemandeScanner = true;  // a scanner request proposes 0
    EXPECT_EQ(Cree()->SpinEditDecalageGMT->value(), 0);
}

TEST_F(FormSaisieManuelleTest, ValiderGivesTheEnteredActivitiesVehicleUsesAndPlaces) {
    auto form = Cree();
    form->SetDateSaisie(testing::DefaultScriptBase());
    // ShowModal() calls this hook, which fills in the form, presses the button and hands back the
    // result, so no dialog waits for a user.
    form->Montre = [this](TFormSaisieManuelle& f) {
        ShowActive(f);
        TContexteVehicule contexte;
        contexte.SetImmatriculation("AB-123-CD");
        contexte.SetPays(17);
        contexte.SetKmDebut(1000);
        contexte.SetKmFin(1090);
        contexte.SetLieuDebut("Lyon");
        contexte.SetLieuFin("Metz");
        // A context that was never filled reports true here, as the Init test checks, so this one
        // has to clear the flag.
        contexte.SetAucuneInfo(false);
        // The 90 km typed on the driving line match the odometer, 1090 - 1000. Both lines get the
        // same context.
        Saisit(f, {{"06:00", "08:30", atConduite, "90"}, {"08:30", "10:00", atTravail}}, &contexte);
        f.BitBtnValider->click();
        return f.ModalResult();
    };
    EXPECT_EQ(form->ShowModal(), 1);
    EXPECT_FALSE(form->isVisible());
    // Each activity is preceded by its place event. The two lines share context 1, so they give a
    // single vehicle use, from 06:00 to 10:00.
    EXPECT_EQ(testing::DumpEvents(form->GetEventList()),
              "ActiviteLieu 06:00 - - - -\n"
              "Activite 06:00 08:30 C 1 -1 kms=90 avec md=2 ctx=1\n"
              "VehicleUsed 06:00 10:00 - - - odo=1000..1090 vrn=AB-123-CD\n"
              "ActiviteLieu 08:30 - - - -\n"
              "Activite 08:30 10:00 T 1 -1 mf=1 ctx=1\n"
              "Contexte 1 V:AB-123-CD 1000@06:00 1090@10:00\n");
    // The dump prints dashes and no place name, so the first event is examined directly.
    const auto* lieu = dynamic_cast<const TEventActiviteLieu*>(form->GetEventList().GetItem(0));
    ASSERT_NE(lieu, nullptr);
    EXPECT_EQ(lieu->LieuDebut, "Lyon");
}

}  // namespace
}  // namespace karvelon
