// The port switch's window on the offscreen platform, in a temporary program folder with stub
// batch files and a stub "systemctl" first on the search path.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scanner-tools/spoolerlumo7/gui/SpoolerWindow.h"
#include "scanner-tools/spoolerlumo7/tests/SpoolerFixture.h"

namespace karvelon::spooler {
namespace {

using Lines = std::vector<std::string>;

// Drives the real window against the fixture's stub commands. A test writes its stubs first, then
// calls Start, and afterwards checks the labels by object name and the recorded commands through
// Runs.
class SpoolerWindowTest : public SpoolerFixture {
protected:
    // Shows the window; its first activation toggles.
    void Start() {
        window_ = std::make_unique<SpoolerWindow>(program_.Path());
        // The hook goes in before show, because the first activation already runs a command and
        // may report a failure.
        window_->Switch().Hooks().message = [this](const std::string& text) { messages_.push_back(text); };
        window_->show();
        // Waiting runs the event loop, so the activation has been delivered before a test looks at
        // the labels.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }
    QLabel* Label(const char* name) const { return window_->findChild<QLabel*>(name); }
    std::string Text(const char* name) const { return Label(name)->text().toStdString(); }
    // Both labels count: a window showing both pictures, or neither, is not in scanner mode.
    bool ScannerMode() const {
        return Label("lumo7valide")->isVisible() && !Label("printervalide")->isVisible();
    }

    std::unique_ptr<SpoolerWindow> window_;
    Lines messages_;
};

TEST_F(SpoolerWindowTest, TheFirstActivationStopsThePrinterAndAClickOnThePictureStartsIt) {
    Batches();
    Start();
    EXPECT_EQ(window_->windowTitle(), "  Spooler");
    EXPECT_TRUE(window_->windowFlags() & Qt::WindowStaysOnTopHint);
    // The stub echoes its tag, a space and its arguments; without arguments the recorded line ends
    // in that space.
    EXPECT_EQ(Runs(), Lines{"stop "});
    EXPECT_EQ(Text("commandLine"), "LUMO7 activé");
    EXPECT_EQ(Text("returnCode"), "0");
    EXPECT_TRUE(ScannerMode());
    EXPECT_EQ(Label("lumo7valide")->toolTip(), "Cliquez pour pouvoir utiliser l'imprimante");
    const QString artifacts = SPOOLER_ARTIFACTS;
    // Saving an image does not create folders, so the target folder has to exist first.
    QDir().mkpath(artifacts);
    EXPECT_TRUE(window_->grab().save(artifacts + "/spoolerlumo7-scanner-mode.png"));

    QTest::mouseClick(Label("lumo7valide"), Qt::LeftButton);
    EXPECT_EQ(Runs(), (Lines{"stop ", "start "}));
    EXPECT_EQ(Text("commandLine"), "Imprimante activée");
    EXPECT_FALSE(ScannerMode());

    EXPECT_TRUE(messages_.empty());
}

TEST_F(SpoolerWindowTest, ClosingFromScannerModeStartsThePrinter) {
    Batches();
    Start();
    ASSERT_TRUE(ScannerMode());
    window_->close();
    EXPECT_EQ(Runs(), (Lines{"stop ", "start "}));
    EXPECT_FALSE(ScannerMode());
}

TEST_F(SpoolerWindowTest, WithoutBatchFilesTheServiceCommandStillSwitches) {
    Systemctl(0);
    Start();
    EXPECT_EQ(messages_, Lines{"Commande spoolstop.bat   non exécutée !!"});
    EXPECT_EQ(Text("returnCode"), "2");
    EXPECT_TRUE(ScannerMode());
    // The systemctl stub would have left a line, so the empty log shows that the first activation
    // tries the batch file and does not fall back on the service command.
    EXPECT_TRUE(Runs().empty());

    // The mode flipped although the stop file was missing, so this click asks for the printer and
    // runs start, not stop.
    QTest::mouseClick(Label("returnCode"), Qt::LeftButton);
    EXPECT_EQ(Runs(), Lines{"systemctl start cups"});
    EXPECT_EQ(Text("commandLine"), "systemctl start cups");
    EXPECT_EQ(Text("returnCode"), "0");
    EXPECT_FALSE(ScannerMode());
}

}  // namespace
}  // namespace karvelon::spooler

int main(int argc, char** argv) {
    // Widgets need the application object first; it also takes Qt's own options out of argc and
    // argv before GoogleTest reads them.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
