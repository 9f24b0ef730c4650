#pragma once
// A card seen through one reader of a resource manager, exchanging command and answer APDUs.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "acquisition/pcsc/PCSCClasses.h"
#include "acquisition/pcsc/VASBase.h"

namespace karvelon::acquisition {

// Asks the user for a reader (the reader-selection dialog of the user interface).
class IReaderChooser {
public:
    virtual ~IReaderChooser();
    // readerName comes preset with the current reader; false when the user cancelled.
    virtual bool ChooseReader(TResourceManager& manager, std::string& readerName) = 0;
};

// Text of a status word ("Success", "Error:Wrong length", ...); empty for an unlisted one.
std::string StatusWordText(std::uint16_t sw);

class TAPDUCard : public IResourceManagerClient {
public:
    using TCardEvent = std::function<void(TAPDUCard& card)>;
    static constexpr std::uint32_t kStateInterval = 1000;  // ms

    explicit TAPDUCard(TResourceManager* manager = nullptr);
    ~TAPDUCard() override;
    TAPDUCard(const TAPDUCard&) = delete;
    TAPDUCard& operator=(const TAPDUCard&) = delete;

    TResourceManager* ResourceManager() const { return manager_; }
    // Registers the card with the manager (and leaves the previous one).
    void SetResourceManager(TResourceManager* manager);
    const std::string& ReaderName() const { return readerName_; }
    // A new name: disconnects (DispositionOnAutoDisconnect), drops the old reader, takes the new
    // one from the manager (0x80100009 when it does not list it), fires OnReaderNameChange and
    // refreshes the state. An empty name leaves the card without a reader.
    void SetReaderName(const std::string& name);
    TSmartcardReader* Reader() const { return reader_.get(); }
    // The first reader of the freshly listed manager.
    void SelectFirstReader();
    // Asks chooser for a reader; false (nothing changed) when the user cancelled.
    bool SelectReader(IReaderChooser& chooser);

    // Connect-type operations fire OnConnected, or OnConnectFailure before the error is raised.
    void Connect(TShareMode share, TProtocol protocol);
    void Reconnect(TShareMode share, TProtocol protocol, TDisposition disposition);
    // Reconnects with ShareModeOnReset and ProtocolOnReset, or connects when a card is present
    // but not connected.
    void Reset();
    // Ends open transactions first.
    void Disconnect(TDisposition disposition);
    void BeginTransaction();
    void EndTransaction(TDisposition disposition);

    TCommandAPDUBuffer& Command() { return command_; }
    TAnswerAPDUBuffer& Answer() { return answer_; }
    // Sends the command buffer; the answer buffer, SW1, SW2 and the status word (all 0 for an
    // answer shorter than 2 bytes) take the answer. "Reader not selected!" without a reader,
    // "Not connected to a card!" without a connection.
    void Transmit();
    // The command bytes given, then Transmit; the status word.
    std::uint16_t Transmit(std::span<const std::uint8_t> apdu);
    // The same through the reader's control call ("Not connected to a reader!").
    void TransmitControl(ScDword function);

    bool Connected() const { return reader_ && reader_->Connected(); }
    TProtocol ActiveProtocol() const { return reader_ ? reader_->ActiveProtocol() : prUndefined; }
    TShareMode ShareMode() const { return reader_ ? reader_->ShareMode() : smNone; }
    const TAtr& CardATR() const { return cardAtr_; }
    int TransactionDepth() const { return transactions_; }
    std::uint8_t SW1() const { return sw1_; }
    std::uint8_t SW2() const { return sw2_; }
    std::uint16_t StatusWord() const { return sw_; }
    // Text of the last status word.
    std::string GetStatusText() const { return StatusWordText(sw_); }

    // The state timer's step (every kStateInterval ms of tick): the reader's state refreshed;
    // newly set states fire OnStateChange; a card newly present fires OnCardSwallowed, is
    // compared with AwaitedATR (OnATRMatch) and, with AutoReset, reset when AwaitedATR is empty
    // or matched; a reader newly empty, with AutoReset, disconnects, then fires OnCardAbsent.
    void StateTimerTick(std::uint32_t tick);
    // Refreshes the reader's state now (what the state timer does).
    void RefreshState();

    void ResourceManagerNotify(TResourceManager& manager, int operation,
                               const std::string& oldName, const std::string& newName) override;

    bool AbandonOnDisconnect = false;
    bool AutoReset = false;
    TAtr AwaitedATR;
    TDisposition DispositionOnAutoDisconnect = diReset;
    TDisposition DispositionOnReset = diReset;
    bool EventsOnClose = false;
    bool OwnATRWatch = false;
    TProtocol ProtocolOnReset = prDefault;
    TShareMode ShareModeOnReset = smExclusive;
    bool SwitchToMatchAlways = false;

    TCardEvent OnATRMatch;
    TCardEvent OnBeginTransaction;
    TCardEvent OnCardSwallowed;
    TCardEvent OnCardAbsent;
    TCardEvent OnConnectFailure;
    TCardEvent OnConnected;
    TCardEvent OnDisconnected;
    TCardEvent OnEndTransaction;
    TCardEvent OnReaderNameChange;
    TCardEvent OnStateChange;
    TCardEvent OnTransmitting;
    TCardEvent OnTransmitted;

    // The size of the answer buffer; a new value resizes it.
    std::size_t InitialAnswerBufferSize() const { return answer_.Capacity(); }
    void SetInitialAnswerBufferSize(std::size_t size) { answer_.SetCapacity(size); }

private:
    void RequireReader() const;
    void DropReader();
    template <class Operation>
    void ConnectWith(Operation&& operation);
    static void Fire(const TCardEvent& event, TAPDUCard& card) {
        if (event) event(card);
    }

    TResourceManager* manager_ = nullptr;
    std::string readerName_;
    std::unique_ptr<TSmartcardReader> reader_;
    TCommandAPDUBuffer command_{261};
    TAnswerAPDUBuffer answer_{256};
    TAtr cardAtr_;
    int transactions_ = 0;
    std::uint8_t sw1_ = 0;
    std::uint8_t sw2_ = 0;
    std::uint16_t sw_ = 0;
    TReaderStates lastStates_;
    bool stateTicked_ = false;
    std::uint32_t lastStateTick_ = 0;
};

}  // namespace karvelon::acquisition
