/*
 * Backs widget tests with a fixture that swaps the process-wide message dialog and localizer for
 * its own members while a test object lives. Dialogs raised by the code under test land in a
 * recorder, which the test empties by taking the texts. What is left at tear-down becomes a
 * failure, and a failure in turn triggers the pictures registered earlier.
 */
#include "display/testing/GuiTest.h"

#include <cstdlib>
#include <filesystem>

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include "display/controls/zemQtSupport.h"

namespace karvelon::testing {

namespace {

TZemFormatSettings TestFormats() {
    TZemFormatSettings settings;
    settings.ShortDateFormat = "dd/mm/yyyy";
    settings.LongTimeFormat = "hh:nn";
    settings.DateSeparator = "/";
    settings.TimeSeparator = ":";
    settings.DecimalSeparator = ",";
    return settings;
}

}  // namespace

// ---- dialogs ----

int TRecordingMessageDialog::Show(const TZemMessage& message) {
    // Recorded before an answer is chosen, so a dialog that falls back to mrOk still counts as
    // shown.
    messages_.push_back(message);
    if (answers_.empty()) return mrOk;
    const int answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::vector<std::string> TRecordingMessageDialog::TakeTexts() {
    std::vector<std::string> texts;
    for (const TZemMessage& message : messages_) texts.push_back(ToStdString(message.Text));
    // Clearing is what marks the messages as expected: TearDown fails on those still here. Queued
    // answers stay.
    messages_.clear();
    return texts;
}

// ---- pictures ----

std::string ArtefactsFolder() {
    const char* folder = std::getenv("KARVELON_TEST_ARTEFACTS");
    if (folder != nullptr && *folder != '\0') return folder;
    return (std::filesystem::temp_directory_path() / "karvelon-test-artefacts").string();
}

QImage RenderWidget(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so parts the widget leaves unpainted would
    // otherwise be random.
    image.fill(Qt::transparent);
    widget.render(&image);
    return image;
}

std::string SaveImage(const QImage& image, const std::string& name) {
    std::filesystem::create_directories(ArtefactsFolder());
    const std::string path = (std::filesystem::path(ArtefactsFolder()) / (name + ".png")).string();
    image.save(ToQString(path), "PNG");
    return path;
}

int CountPixels(const QImage& image, const QRect& area, const QColor& color) {
    int count = 0;
    // Clipping keeps pixelColor within the image: x from -2 to 2 becomes 0 to 2. With no overlap
    // the loops do not run.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixelColor(x, y).rgb() == color.rgb()) ++count;
    return count;
}

// ---- fixture ----

GuiTest::GuiTest() : formats_(TestFormats()) {
    SetZemMessageDialog(&dialogs);
    SetZemLocalizer(&localizer);
}

GuiTest::~GuiTest() {
    // Unregistered here because the members are destroyed after this body, which would leave the
    // globals dangling.
    SetZemLocalizer(nullptr);
    SetZemMessageDialog(nullptr);
}

void GuiTest::TearDown() {
    // Delivers queued calls first, so that a dialog they raise is recorded before the check below.
    ProcessEvents();
    for (const TZemMessage& message : dialogs.Messages())
        ADD_FAILURE() << "message not expected by the test: " << ToStdString(message.Text);
    if (HasFailure())
        for (auto& [widget, name] : onFailure_)
            if (widget != nullptr) SaveImage(RenderWidget(*widget), ImageName(name));
}

void GuiTest::ProcessEvents() {
    // Repeated because a handler may post further events.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

void GuiTest::ShowActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

std::string GuiTest::ImageName(const std::string& name) const {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "_" + info->name() + "_" + name;
}

QImage GuiTest::KeepImage(QWidget& widget, const std::string& name) {
    QImage image = RenderWidget(widget);
    SaveImage(image, ImageName(name));
    return image;
}

// Only a QPointer is stored; painting waits for TearDown, and a widget destroyed by then is
// skipped.
void GuiTest::KeepImageOnFailure(QWidget& widget, const std::string& name) { onFailure_.emplace_back(&widget, name); }

}  // namespace karvelon::testing
