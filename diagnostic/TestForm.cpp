/*
 * Runs a card source and, when the well's port is known and opens, a key source beside it, turning
 * their events into passed indicators and one done flag. The constructor starts the sources; the
 * owner then calls Step on its timer and watches Done(). Both event handlers write the shared read
 * flags, which CheckDone combines. Only passed results are sent from here, never failed ones.
 */
#include "diagnostic/TestForm.h"

#include <exception>

#include "platform/SerialPort.h"

namespace karvelon::diagnostic {

using namespace acquisition;

namespace {

constexpr int kKeyDownloadMode = -1;

// True when the port can be opened; it is closed again at once.
bool PortUsable(const std::string& name, const TSerialPortFactory& factory) {
    // Open reports failure by throwing; a standard exception from the factory or from Close also
    // means not usable. The unique_ptr frees the port on that path.
    try {
        std::unique_ptr<platform::SerialPort> port = factory ? factory() : std::make_unique<platform::SerialPort>();
        port->Open(name);
        port->Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

TTestForm::TTestForm(const std::string& wellPort, IndicatorEvent onIndicator, DeviceDialogs& dialogs,
                     const TestFormOptions& options)
    : onIndicator_(std::move(onIndicator)) {
    card_ = std::make_unique<TZem_Source1BCard>(false, options.cardApi);
    card_->SetDispatcher(options.dispatcher);
    // Set before SetActif, so an event raised during activation already finds its handler. The
    // captured this stays valid because the form can't be copied and owns the source.
    card_->OnEvent = [this](TZem_Source&, TZem_SourceEventType kind, std::uint32_t id, std::int32_t index) {
        CardEvent(kind, id, index);
    };
    card_->SetActif(true);
    if (!wellPort.empty())
        OpenKey(wellPort, dialogs, options);
}

TTestForm::~TTestForm() { Stop(); }

void TTestForm::OpenKey(const std::string& wellPort, DeviceDialogs& dialogs, const TestFormOptions& options) {
    // Probing first leaves key_ null on a bad port, so Step and Stop pass over it. keyRead_ then
    // stays false, and Done() with it.
    if (!PortUsable(wellPort, options.portFactory)) {
        dialogs.Inform(kKeyPortError, DialogKind::Warning);
        return;
    }
    TOptionsRuxFlash keyOptions{options.portFactory, false};
    key_ = std::make_unique<TZem_Source1BRuxFlash>(wellPort, kKeyDownloadMode, false, keyOptions);
    key_->SetDispatcher(options.dispatcher);
    key_->SetRepertoireUpdate(options.updateFolder);
    key_->OnEvent = [this](TZem_Source&, TZem_SourceEventType kind, std::uint32_t id, std::int32_t index) {
        KeyEvent(kind, id, index);
    };
    key_->SetActif(true);
    key_->Demarre();
}

void TTestForm::Step(std::uint32_t nowMs) {
    if (card_ && card_->GetActif())
        card_->TimerStep(nowMs);
    if (key_ && key_->GetActif())
        key_->TimerStep(nowMs);
}

// The sources are switched off but kept until destruction, and the destructor calls this again, so
// it may run twice.
void TTestForm::Stop() {
    if (card_)
        card_->SetActif(false);
    if (key_)
        key_->SetActif(false);
}

void TTestForm::Show(Indicator indicator) {
    if (onIndicator_)
        onIndicator_(indicator, kPassed);
}

void TTestForm::CheckDone() { done_ = cardRead_ && keyRead_; }

void TTestForm::CardEvent(TZem_SourceEventType kind, std::uint32_t id, std::int32_t index) {
    switch (kind) {
        case dsetConnecting:
            Show(Indicator::CardInsertion);
            break;
        case dsetIdentified:
            card_->GetSessionName(id, index);
            card_->GetIdentifiant(id, index);
            [[fallthrough]];
        case dsetDataAvailable:
            // Both kinds arrive here, but only dsetIdentified refreshes done_; after plain data
            // the flag waits for the next CheckDone, such as the key's.
            cardRead_ = true;
            Show(Indicator::CardReading);
            if (kind == dsetIdentified)
                CheckDone();
            break;
        default:
            break;
    }
}

void TTestForm::KeyEvent(TZem_SourceEventType kind, std::uint32_t id, std::int32_t index) {
    switch (kind) {
        case dsetConnecting:
            Show(Indicator::KeyInsertion);
            break;
        case dsetConnected:
            key_->SetSessionRequest(id, {}, index);
            break;
        case dsetIdentified:
            key_->GetSessionName(id, index);
            break;
        // The key counts as read when it disconnects, not when it is identified.
        case dsetDisconnecting:
            keyRead_ = true;
            Show(Indicator::KeyReading);
            CheckDone();
            break;
        default:
            break;
    }
}

TestFormFactory::TestFormFactory(DeviceDialogs& dialogs, TestFormOptions options)
    : dialogs_(dialogs), options_(std::move(options)) {}

std::unique_ptr<ReadingTest> TestFormFactory::Create(const std::string& wellPort, IndicatorEvent onIndicator) {
    return std::make_unique<TTestForm>(wellPort, std::move(onIndicator), dialogs_, options_);
}

}  // namespace karvelon::diagnostic
