// The tool as a whole: a generated device tree holding a programmed unit, its download well a
// pseudo-terminal with a simulated download key behind it, and a driver card in a virtual
// reader of a pcscd of the test's own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "acquisition/pcsc/scardman.h"
#include "acquisition/pcsc/testing/FakeTachoCard.h"
#include "acquisition/pcsc/testing/PrivatePcscd.h"
#include "acquisition/pcsc/testing/VpcdCard.h"
#include "acquisition/testing/FakeDownloadKey.h"
#include "diagnostic/devices/tests/Fakes.h"
#include "diagnostic/gui/DiagnosticTool.h"
#include "diagnostic/gui/DiagnosticWindow.h"
#include "diagnostic/tests/CoreFakes.h"
#include "platform/testing/DeviceTree.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::diagnostic {
namespace {

namespace kt = karvelon::testing;

// The PC/SC client of the process talks to the test's pcscd only; the library reads the socket
// name once, so it is set before any test runs.
const std::string kClientSocket = kt::PrivatePcscd::SetClientSocket();

constexpr std::uint16_t kTestVendor = 0x1A2B;
const char* const kIndicatorNames[] = {"cardInsertion", "cardReading", "keyInsertion", "keyReading"};

class EndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        api_ = acquisition::LoadSCardApiFrom(acquisition::kSystemSCardLibrary);
        if (api_->Loaded)
            pcscd_ = std::make_unique<kt::PrivatePcscd>();
    }
    static void TearDownTestSuite() {
        pcscd_.reset();
        api_.reset();
    }
    void SetUp() override {
        if (!api_->Loaded)
            GTEST_SKIP() << acquisition::kSystemSCardLibrary << " is not installed";
        if (!pcscd_->Started())
            GTEST_SKIP() << "pcscd cannot start: " << pcscd_->Reason();
        settings.StoreMakerVendorId(kTestVendor);
        tree.AddUsbDevice("1-4", kTestVendor, 0x0201, "ZEM", "Hub RUX-Reader");
        tree.AddUsbDevice("1-5", kTestVendor, 0x0301, "ZEM", "Lecteur de cartes");
        tree.AddUsbDevice("1-6", kTestVendor, 0x0101, "ZEM", "Puits de déchargement");
    }
    void TearDown() override {
        window.reset();
        tool.reset();
        card.reset();
        key.Stop();
    }

    DiagnosticWindow& Open(DiagnosticClock* clock) {
        ToolOptions options;
        options.sysRoot = tree.SysRoot();
        options.devRoot = tree.DevRoot();
        // An empty process tree: the test programs running beside this one are not the workstation's.
        options.procRoot = std::filesystem::path(folder.Path()) / "proc";
        std::filesystem::create_directories(options.procRoot);
        options.programFolder = folder.Path();
        options.settingsFile = settings.File();
        options.dialogs = &dialogs;
        options.clock = clock;
        options.test.cardApi = api_;
        tool = std::make_unique<DiagnosticTool>(options);
        window = std::make_unique<DiagnosticWindow>(tool->Core(), &tool->Watch(), dialogs, folder.Path());
        window->show();
        window->TimerStep();
        return *window;
    }
    void InsertCard() {
        const kt::CardFileBuilder file = kt::MakeCardFile(kt::SignedCardContent(kt::CardKind::Driver));
        card = std::make_unique<kt::VpcdCard>(std::make_shared<kt::FakeTachoCard>(file), pcscd_->Port());
        ASSERT_TRUE(card->Connected()) << pcscd_->Output();
    }
    void Start() {
        auto* button = window->findChild<QPushButton*>("startButton");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    int Indicator(int index) const {
        return window->findChild<QLabel*>(kIndicatorNames[index])->property("state").toInt();
    }

    static std::shared_ptr<const acquisition::TSCardApi> api_;
    static std::unique_ptr<kt::PrivatePcscd> pcscd_;
    kt::TempFolder folder;
    DiagnosticSettings settings{std::filesystem::path(folder.Path()) / kDiagnosticSettingsFile};
    kt::DeviceTree tree;
    kt::PtyPair line;
    kt::FakeDownloadKey key{line};
    FakeDialogs dialogs;
    std::unique_ptr<kt::VpcdCard> card;
    std::unique_ptr<DiagnosticTool> tool;
    std::unique_ptr<DiagnosticWindow> window;
};

std::shared_ptr<const acquisition::TSCardApi> EndToEnd::api_;
std::unique_ptr<kt::PrivatePcscd> EndToEnd::pcscd_;

TEST_F(EndToEnd, CardAndKeyPass) {
    tree.AddUsbTty("1-6", "ttyUSB0", line.PortName());
    key.Start();
    InsertCard();
    Open(nullptr);
    ASSERT_TRUE(window->findChild<QLabel*>("okLabel")->isVisible());
    Start();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Indicator(i), kPassed) << kIndicatorNames[i];
    EXPECT_EQ(window->findChild<QLabel*>("actionLabel")->text(), "Test terminé.");
    EXPECT_TRUE(window->findChild<QLabel*>("step6")->property("highlighted").toBool());
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front();
}

// The well shows no port: the card alone is tested, until the bar is full.
TEST_F(EndToEnd, CardAloneRunsUntilTheBarIsFull) {
    InsertCard();
    FakeClock clock;
    // Each tick leaves the card's reading thread real time, so a loaded machine still reads it.
    clock.onWait = [] {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    };
    Open(&clock);
    const std::uint32_t start = clock.now;
    Start();
    EXPECT_EQ(clock.now - start, 50u * 200u);
    const int expected[] = {kPassed, kPassed, kFailed, kFailed};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Indicator(i), expected[i]) << kIndicatorNames[i];
    EXPECT_FALSE(window->findChild<QLabel*>("step6")->property("highlighted").toBool());
}

}  // namespace
}  // namespace karvelon::diagnostic
