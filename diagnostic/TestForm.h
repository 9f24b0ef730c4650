#pragma once
// The reading test's object: the card-reader source and, on the download well's port, the
// download-key source, their events turned into the four test indicators.
#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/pcsc/uZemSource1BCard.h"
#include "acquisition/serial/uZemSource1BRuxFlash.h"
#include "diagnostic/DiagnosticCore.h"

namespace karvelon::diagnostic {

constexpr const char* kTestCaption = "Test RUXReader";
constexpr const char* kKeyPortError = "RUXFlash - Erreur de port COM : vérifier le paramètre";
constexpr int kKeySpeed = 9600;

// How the sources are made; the defaults are the workstation's.
struct TestFormOptions {
    std::shared_ptr<const acquisition::TSCardApi> cardApi;  // the process's PC/SC when unset
    acquisition::TSerialPortFactory portFactory;            // plain serial ports when unset
    std::string updateFolder;                               // the key's firmware folder
    acquisition::UiDispatcher* dispatcher = nullptr;        // the installed one when unset
};

class TTestForm : public ReadingTest {
public:
    // A port that can't be opened is told through dialogs; the card is then tested alone.
    TTestForm(const std::string& wellPort, IndicatorEvent onIndicator, DeviceDialogs& dialogs,
              const TestFormOptions& options);
    ~TTestForm() override;
    TTestForm(const TTestForm&) = delete;
    TTestForm& operator=(const TTestForm&) = delete;

    void Step(std::uint32_t nowMs) override;
    bool Done() const override { return done_; }
    void Stop() override;
    bool KeyTested() const { return key_ != nullptr; }

private:
    void OpenKey(const std::string& wellPort, DeviceDialogs& dialogs, const TestFormOptions& options);
    void CardEvent(acquisition::TZem_SourceEventType kind, std::uint32_t id, std::int32_t index);
    void KeyEvent(acquisition::TZem_SourceEventType kind, std::uint32_t id, std::int32_t index);
    void Show(Indicator indicator);
    void CheckDone();

    IndicatorEvent onIndicator_;
    bool cardRead_ = false;
    bool keyRead_ = false;
    bool done_ = false;
    std::unique_ptr<acquisition::TZem_Source1BCard> card_;
    std::unique_ptr<acquisition::TZem_Source1BRuxFlash> key_;
};

// Makes a TTestForm per test.
class TestFormFactory : public ReadingTestFactory {
public:
    TestFormFactory(DeviceDialogs& dialogs, TestFormOptions options);
    std::unique_ptr<ReadingTest> Create(const std::string& wellPort, IndicatorEvent onIndicator) override;

private:
    DeviceDialogs& dialogs_;
    TestFormOptions options_;
};

}  // namespace karvelon::diagnostic
