// The USB interface tool's window driven through its widgets on the offscreen platform, with the
// simulated scanner library loaded from a temporary program folder.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "scanner-tools/testing/DiscPainter.h"
#include "scanner-tools/w6cfg/gui/W6CfgWindow.h"
#include "scanner-tools/w6cfg/tests/W6Fixture.h"

namespace karvelon::w6cfg {
namespace {

using Names = std::vector<std::string>;
// The length is given because the record holds zero bytes: built from the bare literal, the string
// would end at the first of them, after 5 bytes. Programming under the fixed clock of Start must
// give exactly these bytes, and Open writes them to the bench folder to have a board that is
// already programmed.
const std::string kProgrammed("\xC0\x47\x05\x04\xEE\x00\x01\x00\x24\x02\x03\x09\x05\x07\x00\x00", 16);

// Widgets are looked up by their Qt object names, so renaming one in the window breaks these tests
// even where its caption stays the same. Messages, beeps, the clock and the file choice go through
// replaced functions, so no dialog waits for a user.
class W6CfgWindowTest : public W6Fixture {
protected:
    // A fresh window on the scenario, shown.
    void Start(const std::string& scenario) {
        Scenario(scenario);
        window_ = std::make_unique<W6CfgWindow>();
        W6CfgHooks& hooks = window_->Logic().Hooks();
        hooks.message = [this](const std::string& text) { messages_.push_back(text); };
        hooks.beep = [] {};
        // This moment, 3 February 2024 at 09:05:07, ends up in the programmed record and in the
        // date texts. With the real clock the byte for byte comparison with kProgrammed would
        // fail.
        hooks.now = [] { return DateTimeParts{2024, 2, 3, 9, 5, 7}; };
        // Saving and loading get the same path. While chosenFile_ is empty the answer means that
        // the user gave up.
        window_->chooseFile = [this](bool) { return QString::fromStdString(chosenFile_); };
        window_->show();
        // Click insists on a visible button, so the window must be on screen before the first one.
        // A failed ASSERT leaves Start alone, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    template <typename T = QWidget>
    T* Find(const char* name) const {
        T* found = window_->findChild<T*>(name);
        // EXPECT and not ASSERT, since ASSERT can stand only in a function returning void.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString Text(const char* name) const {
        // Inputs are line edits and results are labels. The line edit is looked up without Find
        // because a miss is normal here; a name that fits neither is reported by the label lookup.
        if (auto* edit = window_->findChild<QLineEdit*>(name))
            return edit->text();
        return Find<QLabel>(name)->text();
    }
    bool Shown(QWidget* widget) const { return widget->isVisibleTo(window_.get()); }
    void Click(const char* name) const {
        QPushButton* button = Find<QPushButton>(name);
        // A button on a tab that is not the current one counts as not visible, so the tab has to
        // be chosen first.
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void Type(const char* name, const QString& text) const {
        QLineEdit* edit = Find<QLineEdit>(name);
        // Key clicks insert at the cursor, so without clearing, the new digits would join the old
        // text.
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void ScannerTab() const { window_->findChild<QTabWidget*>()->setCurrentIndex(1); }
    QTabWidget* Tabs() const { return window_->findChild<QTabWidget*>(); }

    // Presses "Tester l'interface"; once a result shows, presses "Fermer" (ignored) then answer.
    void LoopBack(const char* answer) {
        // The click on "Tester l'interface" comes back only once the question is answered, so the
        // answer has to come from a timer whose ticks are handled inside that click. It is
        // therefore started beforehand.
        QTimer answering;
        int results = 0;
        QObject::connect(&answering, &QTimer::timeout, [&] {
            // Ticks without a result are not counted, as the left side of the || already returns.
            // The first tick that sees a text makes results 1 and returns too; the next one, 600
            // ms later, goes on.
            if (Text("panel").isEmpty() || ++results < 2)
                return;
            // Stopped before the clicks, so that no further tick can answer a second time.
            answering.stop();
            Click("Fermer");
            EXPECT_TRUE(Lumo7DllLoaded()) << "closing waits for the test";
            Click(answer);
        });
        answering.start(600);
        Click("Tester l'interface");
        EXPECT_FALSE(window_->Logic().TestRunning());
    }

    // Resetting it and calling Start again plays a restart of the tool inside one test.
    std::unique_ptr<W6CfgWindow> window_;
    Names messages_;
    std::string chosenFile_;
};

// Each case gets a new window. An interface that does not open shows "!" as its index and "?" for
// its ids, and the library is unloaded again. In the second case the interface of index 0 refuses
// to open, so the one of index 1 is taken.
TEST_F(W6CfgWindowTest, OpeningShowsTheInterfaceFoundOrNone) {
    struct Case {
        const char* scenario;
        const char* index;
        const char* description;
        const char* vid;
        const char* pid;
        bool loaded;
    };
    const Case cases[] = {
        {"vendor = 0x0547\nproduct = 0xEE03", "0", "Interface Lumo7 USB vierge", "0547", "EE03", true},
        {"open-fail = 100", "1", "Interface Lumo7 USB vierge", "04B4", "EE03", true},
        {"vendor = 0x1234", "!", "Driver pas ouvert !", "?", "?", false},
        {"open-fail = all", "!", "Driver pas ouvert !", "?", "?", false},
    };
    for (const Case& c : cases) {
        Start(c.scenario);
        EXPECT_EQ(Text("index"), "?");
        Click("Ouvrir");
        EXPECT_EQ(Text("index"), c.index) << c.scenario;
        EXPECT_EQ(Text("description"), c.description) << c.scenario;
        EXPECT_EQ(Text("VID"), c.vid) << c.scenario;
        EXPECT_EQ(Text("PID"), c.pid) << c.scenario;
        EXPECT_EQ(Lumo7DllLoaded(), c.loaded) << c.scenario;
        if (c.loaded) {
            EXPECT_EQ(Text("Version"), "0100");
            EXPECT_EQ(Text("EEPROM"), "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
            EXPECT_TRUE(Find<QPushButton>("Tester l'interface")->isVisible());
            EXPECT_FALSE(Tabs()->isTabVisible(1));
        }
        // Pressed in the failed cases as well: closing with nothing open must also bring the index
        // back to "?".
        Click("Fermer");
        EXPECT_FALSE(Lumo7DllLoaded());
        EXPECT_EQ(Text("index"), "?");
        window_.reset();
    }
    // A search that finds nothing is told by the description line, not by a message.
    EXPECT_TRUE(messages_.empty());
}

TEST_F(W6CfgWindowTest, LoopBackConfirmedThenProgramming) {
    Start("plate = yes\neeprom = eeprom.bin");
    Click("Ouvrir");
    LoopBack("Oui");
    QLabel* panel = Find<QLabel>("panel");
    EXPECT_EQ(panel->text(), "Bouclages internes OK.");
    // The result shows in the label's background colour, so the palette is checked along with the
    // text.
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_FALSE(Find<QPushButton>("Oui")->isVisible());
    EXPECT_EQ(Text("step3Version"), "1.0");
    // Step 3 shows the date to be written, without a comma. The Date label checked further down
    // has a comma and is filled once the board is programmed.
    EXPECT_EQ(Text("step3Date"), "03/02/2024 09:05:07");

    Click("Programmer l'interface");
    EXPECT_EQ(bench_.Folder().ReadFile("eeprom.bin"), kProgrammed);
    EXPECT_EQ(Text("step3Record"), "C0 47 05 04 EE 00 01 00 24 02 03 09 05 07 00 00");
    EXPECT_EQ(Text("EEPROM"), "C0 47 05 04 EE 00 01 00 24 02 03 09 05 07 00 00");
    EXPECT_EQ(Text("Date"), "03/02/2024, 09:05:07");
    Click("Ok");
    EXPECT_FALSE(Lumo7DllLoaded());

    // The "Ok" above closed the interface, so this is a new opening: the board now gives EE05 as
    // its product, and that makes the scanner tab appear.
    Click("Ouvrir");
    EXPECT_EQ(Text("PID"), "EE05");
    EXPECT_EQ(Text("description"), "Interface Lumo7 USB programmée");
    EXPECT_TRUE(Tabs()->isTabVisible(1));
    EXPECT_TRUE(messages_.empty());
}

// Answering "Non" keeps the programming step hidden but leaves the interface open, hence the
// library still loaded at the end.
TEST_F(W6CfgWindowTest, LoopBackFaultsAndNo) {
    Start("plate = yes\nloopback-faults = 3 6");
    Click("Ouvrir");
    LoopBack("Non");
    QLabel* panel = Find<QLabel>("panel");
    // Hexadecimal, one bit for each failing step: steps 3 and 6 give 8 + 64 = 72, which is 48.
    EXPECT_EQ(panel->text(), "48");
    EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_FALSE(Find<QPushButton>("Programmer l'interface")->isVisible());
    EXPECT_FALSE(Find<QPushButton>("Ok")->isVisible());
    EXPECT_TRUE(Lumo7DllLoaded());
}

// A programmed interface on a scanner holding a painted disc.
class W6CfgScannerTab : public W6CfgWindowTest {
protected:
    // Driving covers minutes 480 to 720 and work 800 to 900, so minute 600 is driving, 850 work
    // and 100 rest in the tests below. The lines in more are added to the scenario.
    void Open(const std::string& more = "") {
        testing::DiscPainter painter;
        painter.Period(480, 720, testing::DiscClass::Driving);
        painter.Period(800, 900, testing::DiscClass::Work);
        painter.Kilometres(480, 720, 100);
        bench_.WriteDisc(painter);
        bench_.Folder().WriteFile("eeprom.bin", kProgrammed);
        Start("eeprom = eeprom.bin\ndisc = disc.pgm\n" + more);
        Click("Ouvrir");
        ASSERT_TRUE(Tabs()->isTabVisible(1));
        ScannerTab();
        // The calls made by the opening are dropped, so the tests compare only what their own
        // clicks cause.
        bench_.ClearCalls();
    }
    // A reference to the view's own image, which a later Refresh may change; keep a copy to
    // compare with afterwards.
    const QImage& Picture() const { return Find<W6PictureView>("picture")->Image(); }
};

TEST_F(W6CfgScannerTab, AFullReadingPaintsTheDisc) {
    Open("skip = 100");
    EXPECT_EQ(Text("tempo"), "20");
    Click("Lire le disque");
    // 174 ms for each unit of tempo: 20 * 174 = 3480.
    EXPECT_EQ(Text("theoretical"), "Durée théorique : 3480 ms");
    EXPECT_TRUE(Text("duration").startsWith("Durée lecture   : "));
    EXPECT_EQ(Text("firstDiffering"), "Premier compteur différent : 100");
    EXPECT_EQ(bench_.CallsOf("lumo7LireDisque"), Names{"lumo7LireDisque(1, [30,253], 79, 368640) = 0"});

    const QString artifacts = W6CFG_ARTIFACTS;
    std::filesystem::create_directories(artifacts.toStdString());
    QTest::qWait(20);  // the labels' new texts laid out
    EXPECT_TRUE(Picture().save(artifacts + "/w6cfg-full-reading.png"));
    EXPECT_TRUE(window_->grab().save(artifacts + "/w6cfg-window.png"));
    const int bandRow = 299 - 164;  // sensor 12: driving reaches it, work does not
    EXPECT_LT(Picture().pixelIndex(600, bandRow), 80) << "driving: a bright trace, shown dark";
    EXPECT_GT(Picture().pixelIndex(850, bandRow), 180) << "work does not reach that sensor";
    EXPECT_GT(Picture().pixelIndex(100, bandRow), 180) << "rest";
    const int outside = Picture().pixelIndex(600, 299 - 250);  // the dark disc, 40 or so, at half contrast
    // Half contrast turns 40 into 255 - 20 = 235. With whole number division the bounds are 255 -
    // 21 = 234 and 255 - 18 = 237.
    EXPECT_TRUE(outside >= 255 - 43 / 2 && outside <= 255 - 37 / 2) << outside;

    // Moved with no button held: the pointer labels must follow without a drag. The column is the
    // minute, so 600 reads as 10:00.
    QTest::mouseMove(Find<W6PictureView>("picture"), QPoint(600, bandRow));
    EXPECT_EQ(Text("pointerMinute"), "600");
    EXPECT_TRUE(Text("pointerTime").contains("10:00")) << Text("pointerTime").toStdString();
    EXPECT_EQ(Text("pointerValue"), QString::number(Picture().pixelIndex(600, bandRow)));
}

TEST_F(W6CfgScannerTab, ATwoBandReadingFollowsTheMarkers) {
    Open();
    W6PictureView* picture = Find<W6PictureView>("picture");
    // ActBas from row 169 to 159; a drag beyond ActHaut's row (129) stays where it was accepted.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(300, 169));
    QTest::mouseMove(picture, QPoint(300, 159));
    QTest::mouseMove(picture, QPoint(300, 120));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(300, 120));
    // A height is 299 minus the row: row 159 gives 140, while row 120 would give 179, above
    // ActHaut at 170, and is refused.
    EXPECT_EQ(window_->Logic().Limits(), (BandLimits{170, 140, 100, 30}));
    // The box starts ticked, so this click asks for the two bands.
    QTest::mouseClick(Find<QCheckBox>("Full"), Qt::LeftButton);
    Click("Lire le disque");
    // Each pair is the gap to skip and the length to read: skip 30, read 70 up to 100, skip 40,
    // read 30 from 140 up to 170.
    EXPECT_EQ(bench_.CallsOf("lumo7LireDisque"), Names{"lumo7LireDisque(2, [30,70 40,30], 79, 368640) = 0"});
    Click("Init zone utile");
    EXPECT_EQ(window_->Logic().Limits(), BandLimits{});
}

TEST_F(W6CfgScannerTab, RawFilesRoundTripAndAShortOneIsRefused) {
    Open();
    Click("Lire le disque");
    // A copy of its own, as the window holding the picture is destroyed before the comparisons.
    const QImage read = Picture().copy();
    chosenFile_ = bench_.Folder().File("day");
    Click("Sauver l'image");
    // The chosen name had no extension; saving added ".buf".
    ASSERT_EQ(bench_.Folder().ReadFile("day.buf").size(), 367521u);
    // One byte less than a whole file, the smallest shortage that must be refused.
    bench_.Folder().WriteFile("short.buf", bench_.Folder().ReadFile("day.buf").substr(0, 367520));
    window_.reset();

    Start("");
    chosenFile_ = bench_.Folder().File("short.buf");
    Click("Ouvrir");
    ScannerTab();
    Click("Charger l'image");
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("367520 octets"), std::string::npos) << messages_[0];
    EXPECT_NE(Picture(), read);
    chosenFile_ = bench_.Folder().File("day.buf");
    Click("Charger l'image");
    EXPECT_EQ(Picture(), read);
}

// A zero of 128 is refused before the library is called, yet the state timer runs until "Finir".
TEST_F(W6CfgScannerTab, HandReading) {
    Open("hand = 0x04 800\nhand = 0x20 10\nhand = 0x10 100\nhand = 0x08 200\nhand = 0x04 300");
    Type("zero", "128");
    Click("Lecture Man.");
    EXPECT_TRUE(Find<QTimer>("stateTimer")->isActive());
    EXPECT_TRUE(bench_.CallsOf("lumo7DebutLectureManuelle").empty());
    Type("zero", "0");
    Click("Définir zéro");
    // The first hand line gives position 800, which counts backwards round the 1440 minutes of the
    // day: 800 - 1440 = -640.
    EXPECT_EQ(Text("zero"), "-640");
    Type("zero", "0");
    Click("Lecture Man.");
    EXPECT_EQ(bench_.CallsOf("lumo7DebutLectureManuelle"), Names{"lumo7DebutLectureManuelle(0) = 0"});
    // One click for each remaining hand line, the last being key 0x04 at position 300.
    for (int i = 0; i < 4; ++i)
        Click("Lire Etat");
    EXPECT_EQ(Text("keys"), "4");
    EXPECT_EQ(Text("position"), "300");
    Click("Finir");
    EXPECT_FALSE(Find<QTimer>("stateTimer")->isActive());
    struct Case {
        int minute;
        QColor colour;
        int top;
    };
    // The minutes lie between the positions read: 50 between 10 and 100, 150 between 100 and 200,
    // 250 between 200 and 300, and 500 past the last. Row 59 is the bottom one, so the tops 45,
    // 30, 15 and 0 make bars 15, 30, 45 and 60 rows high.
    const Case cases[] = {
        {500, QColor(0, 255, 0), 45}, {50, QColor(255, 255, 0), 30}, {150, QColor(0, 0, 255), 15}, {250, QColor(255, 0, 0), 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(window_->Strip().pixelColor(c.minute, 59), c.colour) << c.minute;
        EXPECT_EQ(window_->Strip().pixelColor(c.minute, c.top), c.colour) << c.minute;
        if (c.top > 0) {
            EXPECT_EQ(window_->Strip().pixelColor(c.minute, c.top - 1), QColor(Qt::white)) << c.minute;
        }
    }
    bench_.ClearCalls();
    Click("Retour Origine");
    EXPECT_EQ(bench_.CallNames(), (Names{"lumo7MoteurNegatifN", "lumo7GotoOriginePositif", "lumo7LptStandby"}));
}

TEST_F(W6CfgScannerTab, SettingsAreWrittenOnClosingAndReadAtTheNextStart) {
    Open();
    Type("tempo", "33");
    W6PictureView* picture = Find<W6PictureView>("picture");
    // Row 269 is height 30, where KmBas stands by default. The column plays no part: the other
    // drag test grabs its marker at column 300. Row 250 gives 299 - 250 = 49.
    QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 269));
    QTest::mouseMove(picture, QPoint(10, 250));
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(10, 250));
    // Closing the window both writes the settings and closes the interface. The next window can
    // know 33 and 49 only from the store.
    window_->close();
    EXPECT_FALSE(Lumo7DllLoaded());
    window_.reset();
    Start("");
    EXPECT_EQ(Text("tempo"), "33");
    EXPECT_EQ(window_->Logic().Limits(), (BandLimits{170, 130, 100, 49}));
    platform::SettingsStore store;
    ASSERT_TRUE(store.OpenKey("Software\\ZEM\\Lumo7", false));
    // The quotation marks are part of the stored text.
    EXPECT_EQ(store.ReadString("Interface"), "\"usb\"");
}

}  // namespace
}  // namespace karvelon::w6cfg

int main(int argc, char** argv) {
    // Widgets need an application object, so it is made here, ahead of every test. Qt takes the
    // options it knows out of argc and argv first, and GoogleTest then reads what is left.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
