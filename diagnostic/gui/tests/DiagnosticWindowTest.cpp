/*
 * Checks the window by driving its real widgets, found by object name, over a core built by
 * CoreBench on fakes. A test plugs devices and sets the fakes, calls Open, which builds core and
 * window and runs one timer step, then clicks or types and compares widgets, core state and
 * recorded dialogs. No timer has to expire, since the tests call the timer steps themselves.
 */
#include "diagnostic/gui/DiagnosticWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "diagnostic/tests/CoreBench.h"

namespace karvelon::diagnostic {
namespace {

// The window over a core whose links are fakes, on a generated device tree.
class WindowTest : public ::testing::Test, public CoreBench {
protected:
    // The window refers to the bench's core and dialogs, so it goes while both still exist.
    void TearDown() override { window.reset(); }

    // Devices must be plugged before this call to show up in its first step. The null watch leaves
    // device changes unreported, and openDocument is replaced so that help pages are recorded in
    // opened and no viewer starts.
    DiagnosticWindow& Open(bool programming) {
        Make(programming);
        window = std::make_unique<DiagnosticWindow>(*core, nullptr, dialogs, folder.Path());
        window->openDocument = [this](const std::filesystem::path& file) {
            opened.push_back(file);
            return true;
        };
        window->show();
        window->TimerStep();
        return *window;
    }
    template <class T>
    T* Find(const char* name) {
        T* found = window->findChild<T*>(name);
        // EXPECT and not ASSERT, because ASSERT needs a function returning void; a missing widget
        // is reported by name and null is returned.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // isVisible also depends on the parents, so it needs the window->show() made in Open.
    bool Shown(const char* name) { return Find<QWidget>(name)->isVisible(); }

    std::unique_ptr<DiagnosticWindow> window;
    std::vector<std::filesystem::path> opened;
};

// Three programmed parts give three list entries, and the reserved number 4, held by no device, is
// shown as COM4 and brings up the cleaning label and button.
TEST_F(WindowTest, ShowsTheRescan) {
    PlugProgrammed();
    store.Reserve(4);
    Open(false);
    EXPECT_EQ(window->windowTitle(), kWindowTitle);
    EXPECT_GE(window->minimumWidth(), 737);
    EXPECT_EQ(Find<QListWidget>("presentList")->count(), 3);
    EXPECT_EQ(Find<QLineEdit>("unusedPorts")->text(), "COM4");
    EXPECT_TRUE(Shown("okLabel"));
    EXPECT_TRUE(Shown("cleanLabel"));
    EXPECT_TRUE(Shown("cleanButton"));
    EXPECT_TRUE(Shown("ejectButton"));
    EXPECT_FALSE(Shown("notProgrammedLabel"));
    EXPECT_FALSE(Shown("lessLabel"));
    EXPECT_FALSE(Shown("moreLabel"));
    EXPECT_FALSE(Shown("programmingGroup"));
    EXPECT_FALSE(Shown("steps"));
    EXPECT_TRUE(Find<QPushButton>("startButton")->isEnabled());
    EXPECT_FALSE(Shown("cancelButton"));
    EXPECT_FALSE(Shown("testProgress"));
    EXPECT_EQ(Find<QLabel>("actionLabel")->text(), "Fin recherche des périphériques");
    EXPECT_FALSE(Find<QAction>("helpAction")->isEnabled());
}

TEST_F(WindowTest, ProgrammingModeShowsTheStepsInColour) {
    Open(true);
    EXPECT_TRUE(Shown("programmingGroup"));
    EXPECT_TRUE(Shown("steps"));
    EXPECT_FALSE(Find<QCheckBox>("confirmCheck")->isChecked());
    EXPECT_EQ(Find<QLineEdit>("serialEdit")->text(), "00000001");
    EXPECT_TRUE(Shown("lessLabel"));
    // Steps 2 and 3 may be lit together: lighting 2 puts out step 1, and lighting 3 then leaves 2
    // lit.
    core->Highlight(2);
    core->Highlight(3);
    for (int step = 1; step <= kStepCount; ++step) {
        const QLabel* label = Find<QLabel>(QString("step%1").arg(step).toUtf8().constData());
        EXPECT_EQ(label->property("highlighted").toBool(), step == 2 || step == 3) << step;
    }
    EXPECT_EQ(Find<QLabel>("step1")->text(), "1 - Brancher le RUX-Reader");
}

TEST_F(WindowTest, TestButtonRunsTheTestAndShowsTheIndicators) {
    PlugProgrammed();
    tests.script = {{1, {Indicator::CardInsertion}}, {2, {Indicator::CardReading}}};
    Open(false);
    bool cancelShown = false;
    // The click returns once the whole test has run, so the Cancel button can be seen only from
    // inside the waits; the flag stays set once it has been seen.
    clock.onWait = [&] { cancelShown = cancelShown || Shown("cancelButton"); };
    QTest::mouseClick(Find<QPushButton>("startButton"), Qt::LeftButton);
    EXPECT_TRUE(cancelShown);
    const char* names[] = {"cardInsertion", "cardReading", "keyInsertion", "keyReading"};
    // The script passes the two card indicators and leaves out the key ones. The test therefore
    // runs until the bar reaches 100, and what has not passed by then is shown as failed.
    const int expected[] = {kPassed, kPassed, kFailed, kFailed};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Find<QLabel>(names[i])->property("state").toInt(), expected[i]) << names[i];
    EXPECT_EQ(Find<QLabel>("actionLabel")->text(), "Test terminé.");
    EXPECT_EQ(Find<QProgressBar>("testProgress")->value(), 100);
    EXPECT_FALSE(Shown("cancelButton"));
}

TEST_F(WindowTest, HubButton) {
    Open(true);
    starter.programs.erase(kHubWriter);
    // A rescan leaves the hub button disabled and a click on a disabled button does nothing, so
    // the hub timer's step comes first.
    window->HubTimerStep();
    QTest::mouseClick(Find<QPushButton>("hubButton"), Qt::LeftButton);
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"\"HubWriter.exe\" est absent du répertoire."});
    starter.processes = {"HubWriter.exe"};
    // The program is still missing from the starter, yet the message is about an open copy:
    // running processes are checked before the program's presence.
    core->HubButton();
    EXPECT_EQ(dialogs.shown.back(), "Serial ROM Writing Tool for USB2.0 Hub est déjà ouvert !");
    window->HubTimerStep();
    EXPECT_FALSE(Find<QPushButton>("hubButton")->isEnabled());
}

TEST_F(WindowTest, HelpPageOfTheLanguage) {
    Open(false);
    window->ShowHelp();
    // The expected name ends in 0, the value the window's language_ starts with.
    const std::string help = (std::filesystem::path(folder.Path()) / "Help" / "DiagHelp0.htm").string();
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Le fichier d'aide (" + help + ") est introuvable !"});
    EXPECT_TRUE(opened.empty());
    std::filesystem::create_directories(std::filesystem::path(folder.Path()) / "Help");
    std::ofstream(help) << "<html></html>";
    window->ShowHelp();
    EXPECT_EQ(opened, std::vector<std::filesystem::path>{help});
}

TEST_F(WindowTest, LanguageChangeResetsTheTitle) {
    Open(false);
    EXPECT_EQ(QApplication::applicationDisplayName(), kApplicationTitle);
    auto* french = window->findChild<QAction*>("language_Français");
    ASSERT_NE(french, nullptr);
    french->trigger();
    EXPECT_EQ(QApplication::applicationDisplayName(), kLanguageChangedTitle);
}

TEST_F(WindowTest, SerialEditGoesToTheCore) {
    Open(true);
    auto* edit = Find<QLineEdit>("serialEdit");
    // The field starts with the stored serial, so it is emptied first; otherwise the typed keys
    // would be added to it.
    edit->clear();
    QTest::keyClicks(edit, "0000ABCD");
    EXPECT_EQ(core->State().serial, "0000ABCD");
    QTest::mouseClick(Find<QCheckBox>("automaticCheck"), Qt::LeftButton);
    EXPECT_TRUE(core->State().automatic);
}

}  // namespace
}  // namespace karvelon::diagnostic

// The tests need a main of their own because a QApplication must exist before the first widget is
// made.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
