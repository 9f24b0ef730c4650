#pragma once
// The fixture of widget tests: message dialogs are recorded instead of shown (a test takes the
// ones it expects; any other fails it), the display's vocabulary is the built-in French one and
// the formats are fixed (dd/mm/yyyy, hh:nn, decimal comma). Pictures of widgets are kept in the
// test artefacts folder: always with KeepImage, on failure only with KeepImageOnFailure.
#include <deque>
#include <string>
#include <vector>

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include "display/controls/ZemMessageDlg.h"
#include "display/core/zemLocalizer.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon::testing {

// Answers dialogs without showing them and remembers them.
class TRecordingMessageDialog final : public IZemMessageDialog {
public:
    int Show(const TZemMessage& message) override;
    // The answer of the next dialogs, in order; mrOk once they are used up.
    void Answer(int result) { answers_.push_back(result); }
    const std::vector<TZemMessage>& Messages() const { return messages_; }
    // The texts shown so far, forgotten once taken.
    std::vector<std::string> TakeTexts();

private:
    std::deque<int> answers_;
    std::vector<TZemMessage> messages_;
};

// The localizer of the tests: the built-in French texts.
class TFakeLocalizer final : public IZemLocalizer {};

// The folder where tests leave pictures (KARVELON_TEST_ARTEFACTS, else "karvelon-test-artefacts" in
// the temporary folder).
std::string ArtefactsFolder();
// The widget painted into an image of its size.
QImage RenderWidget(QWidget& widget);
// Writes the image as <folder>/<name>.png; the path.
std::string SaveImage(const QImage& image, const std::string& name);
// The pixels of the rectangle that have the colour.
int CountPixels(const QImage& image, const QRect& area, const QColor& color);

class GuiTest : public ::testing::Test {
protected:
    GuiTest();
    ~GuiTest() override;

    void TearDown() override;
    // Runs what the event loop holds (queued calls, zero timers).
    static void ProcessEvents();
    // Shows the window and makes it the active one, so that its widgets take the focus.
    static void ShowActive(QWidget& window);
    // The dialogs shown since the last call; the test fails on any it does not take.
    std::vector<std::string> TakeMessages() { return dialogs.TakeTexts(); }
    // The picture of the widget, kept as <suite>_<test>_<name>.png.
    QImage KeepImage(QWidget& widget, const std::string& name);
    // The picture of the widget is kept if the test fails.
    void KeepImageOnFailure(QWidget& widget, const std::string& name);

    TRecordingMessageDialog dialogs;
    TFakeLocalizer localizer;

private:
    std::string ImageName(const std::string& name) const;

    FormatSettingsGuard formats_;
    std::vector<std::pair<QPointer<QWidget>, std::string>> onFailure_;
};

}  // namespace karvelon::testing
