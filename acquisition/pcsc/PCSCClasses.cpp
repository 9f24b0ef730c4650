/*
 * Keeps a PC/SC context, the list of readers it offers and a sorted selection of readers that are
 * polled for card changes. SetScope opens the context and fills the lists; the SelectReader family
 * chooses what to watch; TimerTick then leads through PollSelected, GetStatusChange, PollOne and
 * TakeChange to the SelectedStateChange step, which TCardWatch2 extends by matching
 * answers-to-reset against its known ones. A TSmartcardReader holds one card handle and borrows
 * the manager's function table and context, so it must not outlive the manager. Failed calls
 * mostly surface as ESCardError, softened in places by the manager's FriendlyConnect.
 */
#include "acquisition/pcsc/PCSCClasses.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/TickCount.h"

namespace karvelon::acquisition {

namespace {

// Serves both directions: the size of the buffer GetAttribute reads into, and the longest value
// SetAttribute passes on.
constexpr std::size_t kMaxAttributeSize = 161;
constexpr ScDword kLowFlags = 0xFFFF;  // the high word of a state counts card events

// The strings of a multi-string ("a\0b\0\0"), sorted.
std::vector<std::string> SplitMultiString(const std::string& text) {
    // Empty pieces are skipped, which also drops the closing terminator: "B\0A\0\0" yields B and
    // A, then an empty piece at index 4, and comes back as A, B. A text without a final zero still
    // gives its last item.
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\0', start);
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        if (stop > start) items.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    std::sort(items.begin(), items.end());
    return items;
}

template <class T>
bool Contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Turns a mapping's -1 into an exception. As it runs while the arguments of an API call are built,
// an enum value without a counterpart stops the call before it is made.
ScDword ApiValue(std::int64_t value) {
    if (value < 0) throw ESCardError(kScErrInvalidParameter);
    return static_cast<ScDword>(value);
}

// PollOne raises these codes, and PollSelected uses the same test to turn the exception into
// ServiceStopped, so both ends have to agree on the list.
bool IsServiceGone(std::uint32_t code) {
    return code == kScErrNoService || code == kScErrServiceStopped;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast matters: toupper is undefined for a negative char, which a byte above 0x7F may be.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
    return -1;
}

// Parses an answer-to-reset text; false when malformed (a separator inside a byte, an odd count
// of digits, another character).
bool ParseAtrText(const std::string& text, std::vector<std::uint8_t>& value,
                  std::vector<std::uint8_t>& mask) {
    value.clear();
    mask.clear();
    int nibbles = 0;
    std::uint8_t v = 0;
    std::uint8_t m = 0;
    for (const char c : text) {
        if (c == ' ' || c == ',' || c == '|') {
            // Separators may stand only between whole bytes, so an odd digit count here means a
            // byte was cut in two.
            if (nibbles % 2 != 0) return false;
            continue;
        }
        const bool any = c == 'X' || c == 'x';
        const int digit = any ? 0 : HexDigit(c);
        if (digit < 0) return false;
        // The cast to eight bits pushes out the digit before last, so v needs no reset between
        // bytes. For "3B 6X", v runs 0x03, 0x3B (stored), 0xB6, 0x60 (stored), while m runs 0x0F,
        // 0xFF (stored), 0xFF, 0xF0 (stored).
        v = static_cast<std::uint8_t>(v << 4 | digit);
        m = static_cast<std::uint8_t>(m << 4 | (any ? 0 : 0xF));
        if (++nibbles % 2 == 0) {
            value.push_back(v);
            mask.push_back(m);
        }
    }
    // An empty text passes and gives zero bytes, so SetHex with an empty text empties the value.
    return nibbles % 2 == 0;
}

// The mask text of a value text: "F" per digit, "0" per "X", other characters kept.
std::string DerivedMaskText(const std::string& text) {
    std::string mask;
    for (const char c : text) {
        if (c == 'X' || c == 'x') {
            mask += '0';
        } else if (HexDigit(c) >= 0) {
            mask += 'F';
        } else {
            mask += c;
        }
    }
    return mask;
}

}  // namespace

// ---- mappings ----

std::int64_t ScopeValue(TDatabaseScope scope) {
    // The mappings return a signed 64-bit number so that -1 stays distinct from the API's unsigned
    // values. ApiValue rejects it for the reader calls; SetScope tests for it itself and reports
    // through OnNotConnected.
    switch (scope) {
        case dsUser: return kScScopeUser;
        case dsTerminal: return kScScopeTerminal;
        case dsSystem: return kScScopeSystem;
        default: return -1;
    }
}

std::int64_t ShareModeValue(TShareMode mode) {
    switch (mode) {
        case smShared: return kScShareShared;
        case smExclusive: return kScShareExclusive;
        case smDirect: return kScShareDirect;
        default: return -1;
    }
}

std::int64_t ProtocolValue(TProtocol protocol) {
    switch (protocol) {
        case prT0: return kScProtocolT0;
        case prT1: return kScProtocolT1;
        case prRaw: return kScProtocolRaw;
        case prUndefined: return kScProtocolUndefined;
        // prDefault leaves the choice to the API; Connect then learns the protocol actually chosen
        // from the active value and ProtocolOf.
        case prDefault: return kScProtocolAny;
        default: return -1;
    }
}

std::int64_t DispositionValue(TDisposition disposition) {
    switch (disposition) {
        case diLeave: return kScLeaveCard;
        case diReset: return kScResetCard;
        case diUnpower: return kScUnpowerCard;
        case diEject: return kScEjectCard;
        // diSwallow and diNone have no counterpart here and end up as -1.
        default: return -1;
    }
}

TProtocol ProtocolOf(ScDword active) {
    // Compares whole values, not bits: a combination of protocols matches no case and gives
    // prNone, which Transmit refuses.
    switch (active) {
        case kScProtocolUndefined: return prUndefined;
        case kScProtocolT0: return prT0;
        case kScProtocolT1: return prT1;
        case kScProtocolRaw: return prRaw;
        default: return prNone;
    }
}

TReaderStates ReaderStatesOf(ScDword flags, std::size_t atrLength) {
    TReaderStates states;
    // A usable card returns from this branch, so the ignore, unknown, unavailable and empty states
    // below are not reported beside rsCardPresent. With none of the tested flags set, the result
    // is the empty set.
    if ((flags & kScStatePresent) != 0 && atrLength > 0) {
        states.Add(rsCardPresent);
        if ((flags & kScStateExclusive) != 0) states.Add(rsExclusive);
        if ((flags & kScStateInUse) != 0) states.Add(rsShared);
        if ((flags & (kScStateExclusive | kScStateInUse)) != 0) states.Add(rsUnpowered);
        if ((flags & kScStateMute) != 0) states.Add(rsMute);
        return states;
    }
    if ((flags & kScStateIgnore) != 0) states.Add(rsIgnore);
    if ((flags & kScStateUnknown) != 0) states.Add(rsReaderUnknown);
    if ((flags & kScStateUnavailable) != 0) states.Add(rsUnavailable);
    if ((flags & (kScStateEmpty | kScStatePresent)) != 0) states.Add(rsEmpty);
    return states;
}

// ---- TAtr ----

void TAtr::SetHex(const std::string& text) {
    std::vector<std::uint8_t> value;
    std::vector<std::uint8_t> mask;
    // Parsing goes into locals first, so a refused text leaves the object as it was. The longest
    // accepted text has 31 bytes.
    if (!ParseAtrText(text, value, mask) || value.size() >= kMaxBytes) return;
    bytes_ = std::move(value);
    hex_ = text;
    // A mask set earlier through SetMaskHex is replaced here unless it equals the derived one, so
    // a mask of one's own must be set after the value.
    if (mask != mask_ || maskHex_ != DerivedMaskText(text)) {
        mask_ = std::move(mask);
        maskHex_ = DerivedMaskText(text);
    }
}

void TAtr::SetMaskHex(const std::string& text) {
    std::vector<std::uint8_t> value;
    std::vector<std::uint8_t> unused;
    // The digits are the mask bits themselves, and an "X" counts as 0. The length isn't compared
    // with that of the value; Match refuses until the two agree.
    if (!ParseAtrText(text, value, unused) || value.size() >= kMaxBytes) return;
    mask_ = std::move(value);
    maskHex_ = text;
}

void TAtr::Clear() {
    bytes_.clear();
    mask_.clear();
    hex_.clear();
    maskHex_.clear();
}

void TAtr::SetBytes(std::span<const std::uint8_t> bytes) {
    // The minimum keeps first() within its precondition when fewer than 32 bytes arrive.
    const auto taken = bytes.first(std::min(bytes.size(), kMaxBytes));
    // A mask belongs to byte positions, so it survives new bytes of the same length but not a
    // change from, say, 2 bytes to 3. After such a change Match fails until a mask of the new
    // length is set.
    if (taken.size() != bytes_.size()) {
        mask_.clear();
        maskHex_.clear();
    }
    bytes_.assign(taken.begin(), taken.end());
    hex_ = HexOfBytes(bytes_);
}

bool TAtr::Match(const TAtr& other, TAtr* out) const {
    // Equal lengths and a complete mask are what make the indexing below valid for all three
    // arrays.
    if (other.Length() != Length() || !IsMaskComplete()) return false;
    std::vector<std::uint8_t> rest(Length());
    for (std::size_t i = 0; i < Length(); ++i) {
        // This object supplies the mask, so the call isn't symmetric. With "3B XX" the bytes are
        // 3B 00 and the mask FF 00; a card giving 3B 65 matches, and rest becomes 00 65, the part
        // the mask left open.
        if ((other.bytes_[i] & mask_[i]) != (bytes_[i] & mask_[i])) return false;
        rest[i] = static_cast<std::uint8_t>(other.bytes_[i] & ~mask_[i]);
    }
    // Written only after the loop has finished, so a failed match leaves out untouched, and out
    // may be the same object as other.
    if (out) out->SetBytes(rest);
    return true;
}

// ---- IResourceManagerClient ----

IResourceManagerClient::~IResourceManagerClient() = default;

// ---- TSmartcardReader ----

namespace {

// Checks the pointer before the constructor binds its reference member to it.
TResourceManager& RequireManager(TResourceManager* manager) {
    if (!manager) throw ESCardError(-1, "Smartcard manager must be assigned a meaningful value");
    return *manager;
}

}  // namespace

TSmartcardReader::TSmartcardReader(TResourceManager* manager, std::string name)
    : manager_(RequireManager(manager)), name_(std::move(name)) {}

TSmartcardReader::~TSmartcardReader() {
    // The result is dropped because a destructor must not throw. The call needs the manager's
    // table, so the manager has to be alive still.
    if (connected_) TSCardApi::Call(manager_.Api().SCardDisconnect, handle_, kScLeaveCard);
}

void TSmartcardReader::Connect(TShareMode share, TProtocol protocol) {
    // Comes first because handle_ is about to be overwritten, and an earlier handle would be lost.
    // If the connect below fails, the reader is therefore left disconnected, even when it was
    // connected before.
    Disconnect(diLeave);
    ScDword active = 0;
    CheckSCard(TSCardApi::Call(manager_.Api().SCardConnectA, manager_.Context(), name_.c_str(),
                               ApiValue(ShareModeValue(share)), ApiValue(ProtocolValue(protocol)),
                               &handle_, &active));
    connected_ = true;
    activeProtocol_ = ProtocolOf(active);
    shareMode_ = share;
}

void TSmartcardReader::Reconnect(TShareMode share, TProtocol protocol, TDisposition disposition) {
    RequireConnection();
    ScDword active = 0;
    const ScLong result = TSCardApi::Call(
        manager_.Api().SCardReconnect, handle_, ApiValue(ShareModeValue(share)),
        ApiValue(ProtocolValue(protocol)), ApiValue(DispositionValue(disposition)), &active);
    // The handle stays the same. Under FriendlyConnect a refused reconnect passes silently, and
    // ActiveProtocol and ShareMode keep their former values, so the caller can't tell from a
    // missing exception that the new mode applies.
    if (result == 0) {
        activeProtocol_ = ProtocolOf(active);
        shareMode_ = share;
    } else if (!manager_.FriendlyConnect) {
        CheckSCard(result);
    }
}

void TSmartcardReader::Disconnect(TDisposition disposition) {
    if (!connected_) return;
    // The state is reset before the call so that an error from the API leaves the object
    // disconnected and the destructor doesn't disconnect a second time.
    connected_ = false;
    activeProtocol_ = prUndefined;
    shareMode_ = smNone;
    const ScLong result = TSCardApi::Call(manager_.Api().SCardDisconnect, handle_,
                                          ApiValue(DispositionValue(disposition)));
    if (!manager_.FriendlyConnect) CheckSCard(result);
}

// Brackets a sequence of exchanges with EndTransaction. Nothing here records that a transaction is
// open, so the caller has to pair the two calls, also on its error paths.
void TSmartcardReader::BeginTransaction() {
    RequireConnection();
    CheckSCard(TSCardApi::Call(manager_.Api().SCardBeginTransaction, handle_));
}

void TSmartcardReader::EndTransaction(TDisposition disposition) {
    RequireConnection();
    CheckSCard(TSCardApi::Call(manager_.Api().SCardEndTransaction, handle_,
                               ApiValue(DispositionValue(disposition))));
}

void TSmartcardReader::Transmit(const TCommandAPDUBuffer& command, TAnswerAPDUBuffer& answer) {
    RequireConnection();
    ScIoRequest header{0, sizeof(ScIoRequest)};
    // The header must name the protocol the connection really uses. A raw, undefined or
    // unrecognised one is refused before anything is sent.
    if (activeProtocol_ == prT0) {
        header.dwProtocol = kScProtocolT0;
    } else if (activeProtocol_ == prT1) {
        header.dwProtocol = kScProtocolT1;
    } else {
        throw ESCardError(kScErrProtoMismatch);
    }
    // Goes in as the room in the buffer and comes back as the number of bytes received.
    ScDword length = answer.Capacity();
    CheckSCard(TSCardApi::Call(manager_.Api().SCardTransmit, handle_, &header,
                               command.Bytes().data(), command.Size(), nullptr, answer.Storage(),
                               &length));
    // The clamp keeps the size within the buffer whatever length the call reports.
    answer.SetSize(std::min<std::size_t>(length, answer.Capacity()));
}

void TSmartcardReader::Control(ScDword function, const TAPDUBuffer& input, TAPDUBuffer& output) {
    RequireConnection();
    ScDword returned = 0;
    CheckSCard(TSCardApi::Call(manager_.Api().SCardControl, handle_, ControlCode(function),
                               input.Bytes().data(), input.Size(), output.Storage(),
                               output.Capacity(), &returned));
    output.SetSize(std::min<std::size_t>(returned, output.Capacity()));
}

std::vector<std::uint8_t> TSmartcardReader::GetAttribute(ScDword id) {
    RequireConnection();
    std::vector<std::uint8_t> value(kMaxAttributeSize);
    ScDword length = value.size();
    CheckSCard(TSCardApi::Call(manager_.Api().SCardGetAttrib, handle_, id, value.data(), &length));
    // Cuts the buffer down to what was delivered; a 4-byte attribute comes back as 4 bytes, not
    // 161.
    value.resize(std::min<std::size_t>(length, kMaxAttributeSize));
    return value;
}

void TSmartcardReader::SetAttribute(ScDword id, std::span<const std::uint8_t> value,
                                    bool checked) {
    // Both argument checks come before the connection check, so a wrong call is reported even on a
    // disconnected reader.
    if (!checked) throw ESCardError(-1, "Attribute not checked");
    if (value.size() > kMaxAttributeSize) throw ESCardError(kScErrAttributeTooLong);
    RequireConnection();
    CheckSCard(TSCardApi::Call(manager_.Api().SCardSetAttrib, handle_, id, value.data(),
                               value.size()));
}

TReaderStates TSmartcardReader::UpdateState() {
    ScReaderState status{};
    status.szReader = name_.c_str();
    // Claiming to know nothing of the reader makes the service answer at once with its present
    // state instead of waiting for a change.
    status.dwCurrentState = kScStateUnaware;
    const ScLong result =
        TSCardApi::Call(manager_.Api().SCardGetStatusChangeA, manager_.Context(), 0, &status, 1);
    // A time-out isn't an error here. Since the call uses the manager's context and not handle_,
    // it works without a connection to the card.
    if (result != 0 && ResultCode(result) != kScErrTimeout) CheckSCard(result);
    TakeState(status.dwEventState,
              {status.rgbAtr, std::min<std::size_t>(status.cbAtr, kScMaxAtrSize)});
    return states_;
}

// Fed both by UpdateState and by the manager's TakeChange, so States and Atr show whichever ran
// last. It fires no event, and UpdateState doesn't touch the manager's own record of the selected
// reader.
void TSmartcardReader::TakeState(ScDword flags, std::span<const std::uint8_t> atr) {
    states_ = ReaderStatesOf(flags, atr.size());
    atr_.SetBytes(atr);
}

void TSmartcardReader::RequireConnection() const {
    if (!connected_) throw ESCardError(kScErrNotConnected);
}

// ---- TResourceManager ----

TResourceManager::TResourceManager(std::shared_ptr<const TSCardApi> api)
    : api_(api ? std::move(api) : GetSCardApi()) {}

TResourceManager::~TResourceManager() {
    // The reader objects disconnect in their destructors and need an open context for it, so they
    // go before Release.
    readerObjects_.clear();
    Release();
}

// May be called repeatedly: without an open context it makes no API call. The result is ignored,
// as the destructor relies on it not throwing.
void TResourceManager::Release() {
    if (connected_) TSCardApi::Call(api_->SCardReleaseContext, context_);
    connected_ = false;
    context_ = 0;
}

void TResourceManager::SetScope(TDatabaseScope scope) {
    if (connected_) {
        // The order counts: clients are told while context and reader objects still exist, then
        // the readers disconnect, and the context goes last. Unlike Disconnect, this path doesn't
        // fire OnDisconnected.
        NotifyClients(kRmDisconnect);
        readerObjects_.clear();
        ClearLists();
        Release();
    }
    scope_ = scope;
    const std::int64_t value = ScopeValue(scope);
    ScContext context = 0;
    const ScLong result =
        value < 0 ? static_cast<ScLong>(kScErrInvalidParameter)
                  : TSCardApi::Call(api_->SCardEstablishContext, static_cast<ScDword>(value),
                                    nullptr, nullptr, &context);
    if (result != 0) {
        if (OnNotConnected) OnNotConnected(*this);
        return;
    }
    // Set before the listing because ListReaderText returns nothing without a connection. An error
    // raised by UpdateReaders leaves the context open, with OnConnected not fired.
    connected_ = true;
    context_ = context;
    UpdateReaders();
    UpdateGroups();
    if (OnConnected) OnConnected(*this);
}

std::string TResourceManager::ListReaderText(const char* group) {
    if (!connected_) return {};
    // The first call asks for the length, the second fetches the text. The list can grow in
    // between, so a buffer that became too small starts the pair again, three times at most before
    // the error is raised.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ScDword length = 0;
        ScLong result = TSCardApi::Call(api_->SCardListReadersA, context_, group, nullptr, &length);
        if (ResultCode(result) == kScErrNoReadersAvailable) return {};
        CheckSCard(result);
        std::string text(length, '\0');
        result = TSCardApi::Call(api_->SCardListReadersA, context_, group, text.data(), &length);
        if (ResultCode(result) == kScErrInsufficientBuffer) continue;  // a reader arrived meanwhile
        if (ResultCode(result) == kScErrNoReadersAvailable) return {};
        CheckSCard(result);
        text.resize(std::min<std::size_t>(length, text.size()));
        return text;
    }
    throw ESCardError(kScErrInsufficientBuffer);
}

void TResourceManager::UpdateReaders() {
    const std::string text = ListReaderText(nullptr);
    // Compares the raw answer, which spares the split and sort when nothing changed. Without a
    // context the text is empty, so the list empties too.
    if (text == readerText_) return;
    readerText_ = text;
    readers_ = SplitMultiString(text);
}

bool TResourceManager::ReadersChanged() { return ListReaderText(nullptr) != readerText_; }

void TResourceManager::UpdateGroups() {
    groups_.clear();
    ScDword length = 0;
    // Groups are optional: a failure here leaves the list empty instead of making SetScope fail.
    if (TSCardApi::Call(api_->SCardListReaderGroupsA, context_, nullptr, &length) != 0) return;
    std::string text(length, '\0');
    if (TSCardApi::Call(api_->SCardListReaderGroupsA, context_, text.data(), &length) != 0) return;
    text.resize(std::min<std::size_t>(length, text.size()));
    groups_ = SplitMultiString(text);
}

void TResourceManager::ClearLists() {
    readerText_.clear();
    readers_.clear();
    groups_.clear();
    selected_.clear();
    changed_.clear();
}

// The pointer goes into the selected_ vector, so selecting or deselecting a reader may invalidate
// it. Look it up again after such a change.
TResourceManager::Selected* TResourceManager::FindSelected(const std::string& name) {
    for (Selected& s : selected_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const TResourceManager::Selected* TResourceManager::FindSelected(const std::string& name) const {
    for (const Selected& s : selected_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

void TResourceManager::SelectReader(const std::string& name, bool on) {
    if (on) {
        if (FindSelected(name)) return;
        // Keeps selected_ sorted by name, which fixes the order of polling, of ChangedReaders and
        // of the search in LocateCards. With A and C selected, B is inserted between them.
        const auto at = std::lower_bound(
            selected_.begin(), selected_.end(), name,
            [](const Selected& s, const std::string& n) { return s.name < n; });
        selected_.insert(at, Selected{name, {}});
        return;
    }
    std::erase_if(selected_, [&](const Selected& s) { return s.name == name; });
    // Keeps ChangedReaders free of names that are no longer selected.
    std::erase(changed_, name);
}

void TResourceManager::SelectAllReaders() {
    // Readers selected before keep their recorded state; SelectReadersWithState clears the
    // selection first to avoid just that.
    for (const std::string& name : readers_) SelectReader(name, true);
    DeselectMissing(readers_);
}

void TResourceManager::DeselectAllReaders() {
    selected_.clear();
    changed_.clear();
}

// Adds to the selection and doesn't check the names against the reader list, so a name the service
// doesn't know can be selected.
void TResourceManager::SelectReaders(const std::vector<std::string>& names) {
    for (const std::string& name : names) SelectReader(name, true);
}

void TResourceManager::SelectGroup(const std::string& group) {
    SelectReaders(ListGroupReaders(group));
}

void TResourceManager::DeselectGroup(const std::string& group) {
    for (const std::string& name : ListGroupReaders(group)) SelectReader(name, false);
}

void TResourceManager::DeselectMissing(const std::vector<std::string>& names) {
    // Walks a copy of the names, because SelectReader erases from selected_ inside the loop.
    for (const std::string& name : SelectedReaders()) {
        if (!Contains(names, name)) SelectReader(name, false);
    }
}

std::vector<std::string> TResourceManager::ListGroupReaders(const std::string& group) {
    try {
        // The API expects a multi-string of groups. The added zero and the string's own terminator
        // make the two closing zeros.
        return SplitMultiString(ListReaderText((group + std::string(1, '\0')).c_str()));
    } catch (const ESCardError&) {
        return {};
    }
}

void TResourceManager::SelectReadersWithState() {
    DeselectAllReaders();
    SelectAllReaders();
    // Freshly selected readers start as unaware, so even a time-out of 0 brings their present
    // state.
    GetStatusChange(0);
    if (!reported_) {
        DeselectAllReaders();
        return;
    }
    const TReaderStates unusable{rsIgnore, rsReaderUnknown, rsUnavailable};
    for (const std::string& name : SelectedReaders()) {
        // The pointer can't be null: the name comes from the selection, and the loop removes just
        // the name it is at.
        if (FindSelected(name)->state.currentStates.Meets(unusable)) SelectReader(name, false);
    }
}

void TResourceManager::SelectConnectableReaders() {
    SelectReadersWithState();
    std::vector<std::string> connectable;
    for (const std::string& name : SelectedReaders()) {
        try {
            // A temporary object, separate from those Reader hands out. If GetAttribute throws,
            // its destructor still closes the connection and leaves the card in place.
            TSmartcardReader reader(this, name);
            reader.Connect(smShared, prDefault);
            const std::vector<std::uint8_t> system = reader.GetAttribute(kScAttrDeviceSystemName);
            // The attribute may carry a closing zero; the name ends before the first one.
            connectable.emplace_back(system.begin(), std::find(system.begin(), system.end(), 0));
            reader.Disconnect(diLeave);
        } catch (const ESCardError&) {
            // not connectable
        }
    }
    DeselectAllReaders();
    SelectReaders(connectable);
}

std::vector<std::string> TResourceManager::SelectedReaders() const {
    std::vector<std::string> names;
    for (const Selected& s : selected_) names.push_back(s.name);
    return names;
}

bool TResourceManager::IsSelected(const std::string& name) const {
    return FindSelected(name) != nullptr;
}

const TSelectedReaderState* TResourceManager::SelectedState(const std::string& name) const {
    const Selected* s = FindSelected(name);
    return s ? &s->state : nullptr;
}

bool TResourceManager::GetStatusChange(ScDword timeout) {
    changed_.clear();
    reported_ = false;
    // Also protects the division below from a zero count.
    if (selected_.empty()) return false;
    // Readers are asked one after another, so each gets an equal part: 1000 ms over 3 readers
    // gives 333 each, and 2 ms over 3 gives 0. kScInfinite is a marker, not a duration, and must
    // not be divided.
    const ScDword share =
        timeout == kScInfinite ? timeout : timeout / static_cast<ScDword>(selected_.size());
    // The handlers may change the selection: poll a copy of the names.
    for (const std::string& name : SelectedReaders()) {
        Selected* reader = FindSelected(name);
        if (reader && !PollOne(*reader, share)) break;
    }
    return !changed_.empty();
}

// One reader's status call; false when polling must stop.
bool TResourceManager::PollOne(Selected& reader, ScDword timeout) {
    ScReaderState status{};
    status.szReader = reader.name.c_str();
    // Handing back the flags of the last poll lets the service report just what differs from them.
    status.dwCurrentState = reader.state.currentFlags;
    const std::uint32_t code = ResultCode(
        TSCardApi::Call(api_->SCardGetStatusChangeA, context_, timeout, &status, 1));
    if (code == kWinErrInvalidHandle || code == kScErrInvalidHandle) {
        throw ESCardError(-1, "Resource manager not connected. Use scope property!");
    }
    if (code == kScErrNoReadersAvailable) {
        // Stops the timer's polling unless OnSelectedStateChange is set, since TimerTick accepts
        // either as a reason to run.
        watch_ = false;
        return false;
    }
    if (IsServiceGone(code)) throw ESCardError(code);
    if (code != kScSuccess) return true;  // time-outs are normal; other errors are passed over
    if ((status.dwEventState & kScStateChanged) != 0) {
        // Set for a changed reader even if ChangeMask keeps it off the changed list;
        // SelectReadersWithState needs to know that something answered.
        reported_ = true;
        TakeChange(reader, status);
    }
    return true;
}

void TResourceManager::TakeChange(Selected& reader, const ScReaderState& status) {
    TSelectedReaderState& state = reader.state;
    const std::size_t atrLength = std::min<std::size_t>(status.cbAtr, kScMaxAtrSize);
    // Must be copied before currentStates is overwritten, or newStates would come out empty.
    const TReaderStates previousStates = state.currentStates;
    state.previousFlags = state.currentFlags;
    state.currentFlags = status.dwEventState & ~kScStateChanged;
    // Keeps bits that are set now and weren't before, without the event count in the high word.
    // From 0x00010010 to 0x00020020 the first two steps give 0x00020020, and the mask leaves
    // 0x0020.
    state.newFlags = state.currentFlags & ~state.previousFlags & kLowFlags;
    state.currentStates = ReaderStatesOf(state.currentFlags, atrLength);
    state.newStates = state.currentStates.Without(previousStates);
    state.atr.SetBytes({status.rgbAtr, atrLength});
    // With the default mask, a change from {rsEmpty} to {rsCardPresent} is listed. A card that
    // turns mute while in place adds just rsMute, which doesn't meet the mask, so its state is
    // updated but the reader isn't listed.
    if (state.newStates.Meets(ChangeMask)) changed_.push_back(reader.name);
    const auto object = readerObjects_.find(reader.name);
    // Keeps an object handed out by Reader in step with the poll. Objects from NewReader aren't in
    // this map and have to call UpdateState themselves.
    if (object != readerObjects_.end()) {
        object->second->TakeState(state.currentFlags, {status.rgbAtr, atrLength});
    }
}

void TResourceManager::PollSelected() {
    // Event handlers run inside this method, and one that pumps timers could enter it again; the
    // nested call returns at once.
    if (polling_) return;
    polling_ = true;
    // Resets the flag on each way out, including an exception, which would otherwise block later
    // polls for good.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{polling_};
    if (!connected_ || selected_.empty()) return;
    try {
        GetStatusChange(0);
    } catch (const ESCardError& error) {
        if (!IsServiceGone(static_cast<std::uint32_t>(error.ErrorCode()))) throw;
        ServiceStopped();
        return;
    }
    if (!changed_.empty()) SelectedStateChange();
}

void TResourceManager::TimerTick(std::uint32_t tick) {
    if (!watch_ && !OnSelectedStateChange) return;
    // The first tick polls without waiting, as lastPoll_ holds no real time yet.
    if (polledOnce_ && !platform::TickReached(tick, lastPoll_, kWatchInterval)) return;
    polledOnce_ = true;
    // Stored before polling, so a poll that throws still waits out the interval before the next
    // try.
    lastPoll_ = tick;
    PollSelected();
}

void TResourceManager::SelectedStateChange() {
    if (OnSelectedStateChange) OnSelectedStateChange(*this);
}

void TResourceManager::ServiceStopped() {
    NotifyClients(kRmServiceStopped);
    // The destructors still attempt their disconnect calls, whose results they ignore, so a dead
    // service does no harm here.
    readerObjects_.clear();
    ClearLists();
    connected_ = false;
    context_ = 0;
    if (OnDisconnected) OnDisconnected(*this);
}

void TResourceManager::Disconnect() {
    NotifyClients(kRmDisconnect);
    // The reader objects are destroyed here, so references obtained from Reader are invalid
    // afterwards.
    readerObjects_.clear();
    ClearLists();
    Release();
    if (OnDisconnected) OnDisconnected(*this);
}

void TResourceManager::Cancel() { CheckSCard(TSCardApi::Call(api_->SCardCancel, context_)); }

// Changes the service's database only. Readers() keeps its list until UpdateReaders runs again.
void TResourceManager::IntroduceReader(const std::string& name, const std::string& device) {
    CheckSCard(TSCardApi::Call(api_->SCardIntroduceReaderA, context_, name.c_str(), device.c_str()));
}

void TResourceManager::ForgetReader(const std::string& name) {
    CheckSCard(TSCardApi::Call(api_->SCardForgetReaderA, context_, name.c_str()));
}

void TResourceManager::IntroduceReaderGroup(const std::string& group) {
    CheckSCard(TSCardApi::Call(api_->SCardIntroduceReaderGroupA, context_, group.c_str()));
}

void TResourceManager::ForgetReaderGroup(const std::string& group) {
    CheckSCard(TSCardApi::Call(api_->SCardForgetReaderGroupA, context_, group.c_str()));
}

bool TResourceManager::LocateCards(const std::vector<std::string>& cardNames, std::string& reader) {
    reader.clear();
    if (selected_.empty()) return false;
    std::string names;
    // Builds a multi-string: the names A and B become "A\0B\0\0".
    for (const std::string& card : cardNames) names += card + '\0';
    names += '\0';
    std::vector<ScReaderState> states(selected_.size());
    for (std::size_t i = 0; i < selected_.size(); ++i) {
        // The pointers refer to strings in selected_, which must not change until the call has
        // returned.
        states[i].szReader = selected_[i].name.c_str();
        states[i].dwCurrentState = selected_[i].state.currentFlags;
    }
    CheckSCard(TSCardApi::Call(api_->SCardLocateCardsA, context_, names.c_str(), states.data(),
                               static_cast<ScDword>(states.size())));
    // The entries share their index with selected_, so a match leads straight back to the name.
    // With several matches the first in name order wins.
    for (std::size_t i = 0; i < states.size(); ++i) {
        if ((states[i].dwEventState & kScStateAtrMatch) != 0) {
            reader = selected_[i].name;
            return true;
        }
    }
    return false;
}

void TResourceManager::RequireListed(const std::string& name) {
    UpdateReaders();
    if (!Contains(readers_, name)) throw ESCardError(kScErrUnknownReader);
}

TSmartcardReader& TResourceManager::Reader(const std::string& name) {
    const auto found = readerObjects_.find(name);
    // An existing object is returned without asking the service again, even if the reader has
    // since left the list.
    if (found != readerObjects_.end()) return *found->second;
    RequireListed(name);
    auto& slot = readerObjects_[name];
    slot = std::make_unique<TSmartcardReader>(this, name);
    return *slot;
}

std::unique_ptr<TSmartcardReader> TResourceManager::NewReader(const std::string& name) {
    RequireListed(name);
    return std::make_unique<TSmartcardReader>(this, name);
}

void TResourceManager::AddClient(IResourceManagerClient* client) {
    // Null and repeated clients are ignored, so one RemoveClient is enough. The pointers aren't
    // owned: a client has to remove itself before it is destroyed.
    if (client && !Contains(clients_, client)) clients_.push_back(client);
}

void TResourceManager::RemoveClient(IResourceManagerClient* client) {
    std::erase(clients_, client);
}

void TResourceManager::NotifyClients(int operation, const std::string& oldName,
                                     const std::string& newName) {
    // Iterating a copy lets a client add or remove clients while being told. The check against the
    // live list then skips those removed meanwhile, which may already be destroyed.
    const std::vector<IResourceManagerClient*> clients = clients_;
    for (IResourceManagerClient* client : clients) {
        if (Contains(clients_, client)) {
            client->ResourceManagerNotify(*this, operation, oldName, newName);
        }
    }
}

// ---- TSmartcardReaderGroup ----

TSmartcardReaderGroup::TSmartcardReaderGroup(TResourceManager& manager, std::string name)
    : manager_(manager), name_(std::move(name)) {
    Refresh();
}

void TSmartcardReaderGroup::Refresh() { readers_ = manager_.ListGroupReaders(name_); }

void TSmartcardReaderGroup::AddReader(const std::string& reader) {
    CheckSCard(TSCardApi::Call(manager_.Api().SCardAddReaderToGroupA, manager_.Context(),
                               reader.c_str(), name_.c_str()));
    Refresh();
}

void TSmartcardReaderGroup::RemoveReader(const std::string& reader) {
    CheckSCard(TSCardApi::Call(manager_.Api().SCardRemoveReaderFromGroupA, manager_.Context(),
                               reader.c_str(), name_.c_str()));
    Refresh();
}

void TSmartcardReaderGroup::RenameReader(const std::string& oldName, const std::string& newName) {
    RemoveReader(oldName);
    AddReader(newName);
    // Reached only when both steps succeeded, so clients don't hear of a rename that failed.
    manager_.NotifyClients(kRmReaderRenamed, oldName, newName);
}

TSmartcardReader& TSmartcardReaderGroup::Reader(const std::string& name) {
    // Tests the list of the last Refresh; a change made to the group elsewhere isn't seen until
    // then.
    if (!Contains(readers_, name)) throw ESCardError(kScErrReaderNotInGroup);
    return manager_.Reader(name);
}

// ---- TCardWatch2 ----

void TCardWatch2::SelectedStateChange() {
    TResourceManager::SelectedStateChange();
    if (!OnAtrFound) return;
    // Taken after the base step, whose handler may have deselected readers, and copied because the
    // handlers below may do the same.
    const std::vector<std::string> changed = ChangedReaders();
    for (const std::string& name : changed) {
        const TSelectedReaderState* state = SelectedState(name);
        // An earlier handler in this loop may have deselected the reader.
        if (!state) continue;
        if (state->newStates.Meets({rsEmpty, rsMute})) {
            OnAtrFound(*this, nullptr, name);
        } else if (!state->atr.Empty()) {
            if (const std::optional<TAtr> found = Accept(state->atr)) {
                // The pointer refers to a local copy and is valid just for the duration of the
                // handler; a handler that needs the value later must copy it. The copy also lets
                // the handler clear the known list.
                OnAtrFound(*this, &*found, name);
                return;
            }
        }
    }
    if (!changed.empty()) OnAtrFound(*this, nullptr, changed.front());
}

std::optional<TAtr> TCardWatch2::Accept(const TAtr& cardAtr) const {
    for (const TAtr& known : known_) {
        // The known entry supplies the mask, so one whose mask is missing or incomplete doesn't
        // match. The first match wins, so specific entries should be added before broadly masked
        // ones.
        if (known.Match(cardAtr)) return known;
    }
    return std::nullopt;
}

}  // namespace karvelon::acquisition
