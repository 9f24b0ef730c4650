/*
 * Runs the dialogue with one card: it obtains a reader from the manager, connects, exchanges APDUs
 * and translates status words into text. A reader must be selected before connecting, and a
 * connection made before transmitting. State changes are found by comparing the reader's states
 * with those of the previous refresh, so they are noticed only when a refresh runs. Events are
 * called directly within the operation that causes them, and their handlers see the fields as they
 * stand at that moment.
 */
#include "acquisition/pcsc/APDUCard.h"

#include <cstdio>

#include "platform/TickCount.h"

namespace karvelon::acquisition {

namespace {

// The mask limits the value to one byte, so the result has exactly two digits, such as "0A" for
// 10.
std::string Hex2(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// The text starts with a comma because it is appended to the general message for SW1.
struct SwDetail {
    std::uint16_t sw;
    const char* text;
};

// Keyed by the whole status word because SW2 alone is ambiguous: 81 means corrupted data after 62
// but a memory failure after 65.
constexpr SwDetail kDetails[] = {
    {0x6281, ", part of returned data may be corrupted"},
    {0x6282, ", end of file/ record reached before reading Le bytes"},
    {0x6283, ", selected file invalidated"},
    {0x6284, ", FCI not formatted according to 5.1.5"},
    {0x6381, ", file filled up by the last write"},
    {0x6581, ", memory failure"},
    {0x6881, ", logical channel not supported"},
    {0x6882, ", secure messaging not supported"},
    {0x6981, ", command incompatible with file structure"},
    {0x6982, ", security status not satisfied"},
    {0x6983, ", authentication method blocked"},
    {0x6984, ", referenced data invalidated"},
    {0x6985, ", conditions of use not satisfied"},
    {0x6986, ", command not allowed (no current EF)"},
    {0x6987, ", expected SM data objects missing"},
    {0x6988, ", SM data objects incorrect"},
    {0x6A80, ", infocrrect parameters in the data field"},
    {0x6A81, ", function not supported"},
    {0x6A82, ", file not found"},
    {0x6A83, ", record not found"},
    {0x6A84, ", not enough memory space in the file"},
    {0x6A85, ", Lc inconsistent with TLV structure"},
    {0x6A86, ", incorrect parameters P1-P2"},
    {0x6A87, ", Lc inconsistent with P1-P2"},
    {0x6A88, ", referenced data not found"},
};

// The detail appended to the text of SW1 62..65, 68, 69, 6A (none when SW2 is 0).
std::string Detail(std::uint16_t sw) {
    const unsigned sw2 = sw & 0xFF;
    if (sw2 == 0) return {};
    // The low digit of 63Cx is a counter, so this range is handled before the table. 63C2 gives
    // "C2", cut to "2", hence ", counter value $2".
    if ((sw & 0xFFF0) == 0x63C0) return ", counter value $" + Hex2(sw2).substr(1);
    for (const SwDetail& detail : kDetails) {
        if (detail.sw == sw) return detail.text;
    }
    // An unlisted SW2 is still shown: 6A90 ends with ", SW2=90".
    return ", SW2=" + Hex2(sw2);
}

}  // namespace

std::string StatusWordText(std::uint16_t sw) {
    const unsigned sw1 = sw >> 8;
    const unsigned sw2 = sw & 0xFF;
    // Some classes are described only when SW2 is 0, so 6700 has a text and 6701 gives an empty
    // one. For 61 and 6C, SW2 is a length and is printed in hexadecimal: 6110 reports "10", which
    // is 16 bytes.
    switch (sw1) {
        case 0x90: return sw == 0x9000 ? "Success" : "";
        case 0x61: return "Success:" + Hex2(sw2) + " bytes still available";
        case 0x62: return "Warning:State of non-volatile memory unchanged" + Detail(sw);
        case 0x63: return "Warning:State of non-volatile memory changed" + Detail(sw);
        case 0x64: return "Error:State of non-volatile memory unchanged" + Detail(sw);
        case 0x65: return "Error:State of non-volatile memory changed" + Detail(sw);
        case 0x66: return "Security message.";
        case 0x67: return sw2 == 0 ? "Error:Wrong length" : "";
        case 0x68: return "Error:Function in CLA not supported," + Detail(sw);
        case 0x69: return "Error:Command not allowed" + Detail(sw);
        case 0x6A: return "Error:Wrong parameter(s) P1-P2" + Detail(sw);
        case 0x6B: return sw2 == 0 ? "Error:Wrong parameter(s) P1-P2" : "";
        case 0x6C: return "Error:Wrong length Le, should be $" + Hex2(sw2);
        case 0x6D: return sw2 == 0 ? "Error:Instruction code not supported or invalid" : "";
        case 0x6E: return sw2 == 0 ? "Error:Class not supported" : "";
        case 0x6F: return sw2 == 0 ? "Error:No precise diagnosis" : "";
        default: return {};
    }
}

IReaderChooser::~IReaderChooser() = default;

TAPDUCard::TAPDUCard(TResourceManager* manager) { SetResourceManager(manager); }

TAPDUCard::~TAPDUCard() {
    try {
        // Calls the reader directly, not Disconnect, so no OnDisconnected handler runs during
        // destruction. An exception leaving a destructor would end the program, hence the catch of
        // everything.
        if (Connected()) reader_->Disconnect(DispositionOnAutoDisconnect);
    } catch (...) {
        // a card that can't be disconnected is left to the service
    }
    reader_.reset();
    // Leaves the manager's client list, so that it does not notify a destroyed card.
    if (manager_) manager_->RemoveClient(this);
}

void TAPDUCard::SetResourceManager(TResourceManager* manager) {
    if (manager == manager_) return;
    // The reader came from the old manager, so it is dropped before the card leaves that manager.
    // Setting the same manager again returns earlier and keeps the reader.
    DropReader();
    if (manager_) manager_->RemoveClient(this);
    manager_ = manager;
    if (manager_) manager_->AddClient(this);
}

void TAPDUCard::SetReaderName(const std::string& name) {
    // The same name is ignored only while its reader exists; without one, the call tries again to
    // obtain it.
    if (name == readerName_ && (reader_ || name.empty())) return;
    if (Connected()) Disconnect(DispositionOnAutoDisconnect);
    reader_.reset();
    // Stored before the reader is requested. If that request throws, ReaderName gives the new name
    // while Reader is null, and the same call can be repeated.
    readerName_ = name;
    if (!name.empty()) {
        if (!manager_) throw ESCardError(kScErrNoReaderSpecified);
        reader_ = manager_->NewReader(name);
    }
    // Fired before the refresh, so handlers learn the new reader's name before any card event
    // about it.
    Fire(OnReaderNameChange, *this);
    if (reader_) RefreshState();
}

void TAPDUCard::SelectFirstReader() {
    if (!manager_) throw ESCardError(kScErrNoReaderSpecified);
    manager_->UpdateReaders();
    if (manager_->Readers().empty()) throw ESCardError(kScErrNoReaderSpecified);
    SetReaderName(manager_->Readers().front());
}

bool TAPDUCard::SelectReader(IReaderChooser& chooser) {
    if (!manager_) throw ESCardError(kScErrNoReaderSpecified);
    // The chooser works on a copy, so a cancelled choice leaves readerName_ untouched.
    std::string name = readerName_;
    if (!chooser.ChooseReader(*manager_, name)) return false;
    SetReaderName(name);
    return true;
}

void TAPDUCard::RequireReader() const {
    if (!reader_) throw ESCardError(-1, "Reader not selected!");
}

// Drops the reader without firing OnDisconnected or OnReaderNameChange. The name is cleared too,
// so selecting the same reader later opens it anew.
void TAPDUCard::DropReader() {
    try {
        if (Connected()) reader_->Disconnect(DispositionOnAutoDisconnect);
    } catch (const ESCardError&) {
        // the connection is dropped anyway
    }
    reader_.reset();
    readerName_.clear();
}

template <class Operation>
void TAPDUCard::ConnectWith(Operation&& operation) {
    // Stays outside the try block: a missing reader raises its error without firing
    // OnConnectFailure.
    RequireReader();
    try {
        operation();
    } catch (...) {
        Fire(OnConnectFailure, *this);
        throw;
    }
    // Read before the event, so that OnConnected handlers find the ATR of this connection.
    cardAtr_ = reader_->Atr();
    Fire(OnConnected, *this);
}

void TAPDUCard::Connect(TShareMode share, TProtocol protocol) {
    ConnectWith([&] {
        reader_->Connect(share, protocol);
        // Belongs to the operation, so a failure here also counts as a failed connection.
        // ConnectWith reads the ATR after it.
        reader_->UpdateState();  // the card's answer-to-reset
    });
}

void TAPDUCard::Reconnect(TShareMode share, TProtocol protocol, TDisposition disposition) {
    ConnectWith([&] { reader_->Reconnect(share, protocol, disposition); });
}

void TAPDUCard::Reset() {
    RequireReader();
    // With neither a connection nor a card present, Reset does nothing. Presence is judged from
    // the reader's current States, without a refresh here.
    if (Connected()) {
        Reconnect(ShareModeOnReset, ProtocolOnReset, DispositionOnReset);
    } else if (reader_->States().Has(rsCardPresent)) {
        Connect(ShareModeOnReset, ProtocolOnReset);
    }
}

// Open transactions are ended with diLeave, so only the disposition given here decides what
// happens to the card. Without a connection the call has no effect and fires no event.
void TAPDUCard::Disconnect(TDisposition disposition) {
    if (!Connected()) return;
    while (transactions_ > 0) EndTransaction(diLeave);
    reader_->Disconnect(disposition);
    Fire(OnDisconnected, *this);
}

void TAPDUCard::BeginTransaction() {
    RequireReader();
    reader_->BeginTransaction();
    // Counted only once the reader has accepted the transaction; a throw above leaves the depth
    // unchanged.
    ++transactions_;
    Fire(OnBeginTransaction, *this);
}

void TAPDUCard::EndTransaction(TDisposition disposition) {
    RequireReader();
    // Lowered before the reader is called, so the loop in Disconnect moves towards its end. The
    // depth does not go below 0, though the reader is called even then.
    if (transactions_ > 0) --transactions_;
    reader_->EndTransaction(disposition);
    Fire(OnEndTransaction, *this);
}

void TAPDUCard::Transmit() {
    RequireReader();
    if (!Connected()) throw ESCardError(-1, "Not connected to a card!");
    // Fired before the buffer is sent, so a handler can still change Command().
    Fire(OnTransmitting, *this);
    reader_->Transmit(command_, answer_);
    // If the exchange throws, these lines are not reached: the previous status stays and
    // OnTransmitted does not fire.
    sw1_ = answer_.SW1();
    sw2_ = answer_.SW2();
    sw_ = answer_.StatusWord();
    Fire(OnTransmitted, *this);
}

std::uint16_t TAPDUCard::Transmit(std::span<const std::uint8_t> apdu) {
    command_.Assign(apdu);
    Transmit();
    return sw_;
}

void TAPDUCard::TransmitControl(ScDword function) {
    RequireReader();
    if (!Connected()) throw ESCardError(-1, "Not connected to a reader!");
    Fire(OnTransmitting, *this);
    // Uses the same buffers and status fields as Transmit, so the result of the last card command
    // is overwritten.
    reader_->Control(function, command_, answer_);
    sw1_ = answer_.SW1();
    sw2_ = answer_.SW2();
    sw_ = answer_.StatusWord();
    Fire(OnTransmitted, *this);
}

void TAPDUCard::RefreshState() {
    // Returns quietly instead of throwing, so a timer may keep ticking without a reader or a
    // service.
    if (!reader_ || !manager_ || !manager_->Connected()) return;
    const TReaderStates states = reader_->UpdateState();
    const TReaderStates newly = states.Without(lastStates_);
    // Stored before the events, so a refresh started by a handler does not report the same states
    // again. Only states that appear count: a card that stays present is announced once.
    lastStates_ = states;
    if (newly.Empty()) return;
    Fire(OnStateChange, *this);
    if (newly.Has(rsCardPresent)) {
        cardAtr_ = reader_->Atr();
        Fire(OnCardSwallowed, *this);
        const bool matched = !AwaitedATR.Empty() && AwaitedATR.Match(cardAtr_);
        if (matched) Fire(OnATRMatch, *this);
        // Without an awaited ATR any card is reset; with one, only a matching card is.
        if (AutoReset && (AwaitedATR.Empty() || matched)) Reset();
    }
    if (newly.Has(rsEmpty)) {
        // Done before OnCardAbsent, so OnDisconnected comes first when a connection was open.
        if (AutoReset) Disconnect(DispositionOnAutoDisconnect);
        Fire(OnCardAbsent, *this);
    }
}

void TAPDUCard::StateTimerTick(std::uint32_t tick) {
    // The flag lets the first tick through whatever its value, since 0 is a valid tick and can't
    // mark "not yet run".
    if (stateTicked_ && !platform::TickReached(tick, lastStateTick_, kStateInterval)) return;
    stateTicked_ = true;
    // Noted before the refresh, so a refresh that throws is not retried until the next interval.
    lastStateTick_ = tick;
    RefreshState();
}

void TAPDUCard::ResourceManagerNotify(TResourceManager& manager, int operation,
                                      const std::string& oldName, const std::string& newName) {
    if (&manager != manager_) return;
    if (operation == kRmDisconnect || operation == kRmServiceStopped) {
        // The reader name is forgotten too, so a reader must be selected again once the service is
        // back.
        DropReader();
    } else if (operation == kRmReaderRenamed && oldName == readerName_) {
        // Handled as a change of reader: the old connection is closed and the reader is requested
        // under its new name.
        SetReaderName(newName);
    }
}

}  // namespace karvelon::acquisition
