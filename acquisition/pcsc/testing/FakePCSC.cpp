/*
 * Simulates a PC/SC library in memory: the constructor fills a TSCardApi table with functions that
 * act on this object, so code written against the table runs without a reader or a service. Tests
 * set up readers, cards and failures through the public methods, and the table's entries read that
 * state under mutex_. An entry typically calls Enter first, which counts the call and may fail it,
 * then checks the context or connection, then does its work. A reader's counter links the parts:
 * inserting or removing a card raises it, which changes the reported state and cuts off older
 * connections.
 */
#include "acquisition/pcsc/testing/FakePCSC.h"

#include <algorithm>
#include <cstring>

namespace karvelon::testing {

namespace ac = karvelon::acquisition;

namespace {

// With a 64-bit long the code stays positive; ResultCode turns it back into the same 32 bits.
ScLong Code(std::uint32_t code) { return static_cast<ScLong>(code); }

}  // namespace

// The functions capture this, so the table must not be called after the fake is destroyed. Entries
// not assigned here, such as SCardReconnect or SCardState, stay empty and answer
// kScErrEntryMissing through Call.
FakePCSC::FakePCSC() {
    auto api = std::make_shared<TSCardApi>();
    api->Loaded = true;
    api->SCardEstablishContext = [this](ScDword, const void*, const void*, ScContext* context) {
        return EstablishContext(context);
    };
    api->SCardReleaseContext = [this](ScContext context) { return ReleaseContext(context); };
    api->SCardListReadersA = [this](ScContext context, const char* group, char* text,
                                    ScDword* length) {
        return ListReaders(context, group, text, length);
    };
    api->SCardListReaderGroupsA = [this](ScContext context, char* text, ScDword* length) {
        const std::lock_guard lock(mutex_);
        if (const ScLong failed = Enter("SCardListReaderGroupsA")) return failed;
        if (const ScLong bad = CheckContext(context)) return bad;
        // The list ends with two zero bytes: the one written here and the literal's own
        // terminator. With the 20 characters of the name that makes a size of 22.
        static const char kGroups[] = "SCard$DefaultReaders\0";
        // A null text asks only for the size, so the length passed in is not checked then.
        if (text && *length < sizeof kGroups) return Code(ac::kScErrInsufficientBuffer);
        if (text) std::memcpy(text, kGroups, sizeof kGroups);
        *length = sizeof kGroups;
        return ScLong{0};
    };
    api->SCardConnectA = [this](ScContext context, const char* reader, ScDword share,
                                ScDword protocols, ScHandle* handle, ScDword* active) {
        return Connect(context, reader, share, protocols, handle, active);
    };
    api->SCardDisconnect = [this](ScHandle handle, ScDword) { return Disconnect(handle); };
    api->SCardTransmit = [this](ScHandle handle, const ac::ScIoRequest*, const unsigned char* send,
                                ScDword sendLength, ac::ScIoRequest*, unsigned char* receive,
                                ScDword* receiveLength) {
        return Transmit(handle, send, sendLength, receive, receiveLength);
    };
    api->SCardGetStatusChangeA = [this](ScContext context, ScDword, ScReaderState* states,
                                        ScDword count) {
        return GetStatusChange(context, states, count);
    };
    api->SCardGetAttrib = [this](ScHandle handle, ScDword id, unsigned char* value,
                                 ScDword* length) { return GetAttrib(handle, id, value, length); };
    api->SCardCancel = [this](ScContext context) {
        const std::lock_guard lock(mutex_);
        if (const ScLong failed = Enter("SCardCancel")) return failed;
        // There is no wait to interrupt, since GetStatusChange returns at once; only the context
        // is checked.
        return CheckContext(context);
    };
    // This entry skips Enter, so it is not counted and cannot be made to fail.
    api->SCardFreeMemory = [](ScContext, const void*) { return ScLong{0}; };
    api_ = std::move(api);
}

// Called with mutex_ held. The call is counted before anything can fail it, and a stopped service
// takes precedence over a code set by FailEntry. A non-zero result must be returned to the caller
// unchanged.
ScLong FakePCSC::Enter(const char* entry) {
    ++calls_[entry];
    if (!running_) return Code(ac::kScErrNoService);
    const auto failure = failures_.find(entry);
    return failure == failures_.end() ? 0 : failure->second;
}

ScLong FakePCSC::CheckContext(ScContext context) const {
    return contexts_.contains(context) ? 0 : Code(ac::kScErrInvalidHandle);
}

FakePCSC::Reader* FakePCSC::FindReader(const std::string& name) {
    const auto found = readers_.find(name);
    return found == readers_.end() ? nullptr : &found->second;
}

// Puts the low 16 bits of the counter above the flags and adds how the reader is in use. A present
// card (0x20) with counter 3 gives 0x00030020, and one shared connection makes it 0x00030120.
ScDword FakePCSC::StateOf(const Reader& reader) const {
    ScDword state = reader.flags | static_cast<ScDword>(reader.counter & 0xFFFF) << 16;
    for (const auto& [handle, connection] : connections_) {
        // at() throws for an unknown name, so a connection must not outlive its reader;
        // RemoveReader keeps that rule.
        if (&readers_.at(connection.reader) != &reader) continue;
        state |= connection.exclusive ? ac::kScStateExclusive : ac::kScStateInUse;
    }
    return state;
}

void FakePCSC::AddReader(const std::string& name) {
    const std::lock_guard lock(mutex_);
    // A reader that already exists keeps its card, flags and counter.
    readers_.try_emplace(name);
}

void FakePCSC::RemoveReader(const std::string& name) {
    const std::lock_guard lock(mutex_);
    readers_.erase(name);
    // Handles on the reader go with it, so a later Transmit on one answers kScErrInvalidHandle,
    // not kScWarnRemovedCard.
    std::erase_if(connections_, [&](const auto& c) { return c.second.reader == name; });
}

void FakePCSC::InsertCard(const std::string& reader, std::shared_ptr<FakeTachoCard> card) {
    // The card is used before the lock is taken and must not be null.
    card->Reset();
    const ByteVector atr = card->Atr();
    const std::lock_guard lock(mutex_);
    Reader& r = readers_[reader];
    r.card = std::move(card);
    r.atr = atr;
    r.flags = ac::kScStatePresent;
    // Raising the counter makes a swap visible although the present flag is the same before and
    // after. Transmit also refuses connections opened on the previous card.
    ++r.counter;
}

// Simulates a card without logic: with no card object, Transmit gives this same answer to any
// command.
void FakePCSC::InsertAtr(const std::string& reader, ByteVector atr, ByteVector answer) {
    const std::lock_guard lock(mutex_);
    Reader& r = readers_[reader];
    r.card.reset();
    r.atr = std::move(atr);
    r.answer = std::move(answer);
    r.flags = ac::kScStatePresent;
    ++r.counter;
}

void FakePCSC::RemoveCard(const std::string& reader) {
    const std::lock_guard lock(mutex_);
    Reader& r = readers_[reader];
    r.card.reset();
    r.atr.clear();
    r.flags = ac::kScStateEmpty;
    // Open connections stay listed, and counted by ConnectedHandles, until Disconnect; Transmit on
    // them answers kScWarnRemovedCard.
    ++r.counter;
}

// Unlike the insert and remove methods this leaves the counter alone, so only the flags differ in
// the reported state.
void FakePCSC::SetReaderFlags(const std::string& reader, ScDword flags) {
    const std::lock_guard lock(mutex_);
    Reader& r = readers_[reader];
    r.card.reset();
    r.atr.clear();
    r.flags = flags;
}

void FakePCSC::SetServiceRunning(bool running) {
    const std::lock_guard lock(mutex_);
    running_ = running;
    if (!running) {
        // Handles from before the stop are invalid after a restart. nextHandle_ is not reset, so
        // new handles do not repeat the old values.
        contexts_.clear();
        connections_.clear();
    }
}

// The code applies to every later call of the entry until 0 clears it. The name must be the one
// given to Enter: "SCardConnectA" works, "SCardConnect" has no effect.
void FakePCSC::FailEntry(const std::string& entry, ScLong code) {
    const std::lock_guard lock(mutex_);
    if (code == 0) {
        failures_.erase(entry);
    } else {
        failures_[entry] = code;
    }
}

// Calls that failed are included, as Enter counts them first.
int FakePCSC::Calls(const std::string& entry) const {
    const std::lock_guard lock(mutex_);
    const auto found = calls_.find(entry);
    return found == calls_.end() ? 0 : found->second;
}

int FakePCSC::OpenContexts() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(contexts_.size());
}

int FakePCSC::ConnectedHandles() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(connections_.size());
}

ScLong FakePCSC::EstablishContext(ScContext* context) {
    const std::lock_guard lock(mutex_);
    if (const ScLong failed = Enter("SCardEstablishContext")) return failed;
    *context = ++nextHandle_;
    // Contexts and connections draw their numbers from the same nextHandle_, so a context passed
    // where a card handle belongs is not found.
    contexts_[*context] = true;
    return 0;
}

ScLong FakePCSC::ReleaseContext(ScContext context) {
    const std::lock_guard lock(mutex_);
    if (const ScLong failed = Enter("SCardReleaseContext")) return failed;
    // erase gives the number removed, so a second release of the same context fails. Connections
    // are not tied to a context and stay open.
    return contexts_.erase(context) ? 0 : Code(ac::kScErrInvalidHandle);
}

// The group name is ignored: the readers are listed whatever group is asked for.
ScLong FakePCSC::ListReaders(ScContext context, const char*, char* text, ScDword* length) {
    const std::lock_guard lock(mutex_);
    if (const ScLong failed = Enter("SCardListReadersA")) return failed;
    if (const ScLong bad = CheckContext(context)) return bad;
    if (readers_.empty()) return Code(ac::kScErrNoReadersAvailable);
    std::string all;
    // Each name ends in a zero byte and one more closes the list, so readers "A" and "B" take 5
    // bytes.
    for (const auto& [name, reader] : readers_) all += name + '\0';
    all += '\0';
    if (text && *length < all.size()) return Code(ac::kScErrInsufficientBuffer);
    if (text) std::memcpy(text, all.data(), all.size());
    *length = all.size();
    return 0;
}

ScLong FakePCSC::Connect(ScContext context, const char* name, ScDword share, ScDword protocols,
                         ScHandle* handle, ScDword* active) {
    const std::lock_guard lock(mutex_);
    if (const ScLong failed = Enter("SCardConnectA")) return failed;
    if (const ScLong bad = CheckContext(context)) return bad;
    Reader* reader = FindReader(name);
    if (!reader) return Code(ac::kScErrUnknownReader);
    if ((reader->flags & ac::kScStatePresent) == 0) return Code(ac::kScErrNoSmartcard);
    // The simulated cards speak T=0 only, so a request that leaves that bit out fails;
    // kScProtocolAny contains it.
    if ((protocols & ac::kScProtocolT0) == 0) return Code(ac::kScErrProtoMismatch);
    const ScDword state = StateOf(*reader);
    const bool exclusive = share == ac::kScShareExclusive;
    // An exclusive connection blocks any newcomer, while a shared one blocks only an exclusive
    // request. Flags set by SetReaderFlags count too, so a test can imitate another program
    // holding the reader.
    if ((state & ac::kScStateExclusive) != 0 || (exclusive && (state & ac::kScStateInUse) != 0)) {
        return Code(ac::kScErrSharingViolation);
    }
    *handle = ++nextHandle_;
    *active = ac::kScProtocolT0;
    // The counter is recorded so that Transmit can tell whether the card has been changed since.
    connections_[*handle] = {name, reader->counter, exclusive};
    if (reader->card) reader->card->Reset();
    return 0;
}

FakePCSC::Connection* FakePCSC::FindConnection(ScHandle handle) {
    const auto found = connections_.find(handle);
    return found == connections_.end() ? nullptr : &found->second;
}

ScLong FakePCSC::Disconnect(ScHandle handle) {
    const std::lock_guard lock(mutex_);
    if (const ScLong failed = Enter("SCardDisconnect")) return failed;
    return connections_.erase(handle) ? 0 : Code(ac::kScErrInvalidHandle);
}

ScLong FakePCSC::Transmit(ScHandle handle, const unsigned char* send, ScDword sendLength,
                          unsigned char* receive, ScDword* receiveLength) {
    std::shared_ptr<FakeTachoCard> card;
    ByteVector answer;
    {
        const std::lock_guard lock(mutex_);
        if (const ScLong failed = Enter("SCardTransmit")) return failed;
        const Connection* connection = FindConnection(handle);
        if (!connection) return Code(ac::kScErrInvalidHandle);
        const Reader* reader = FindReader(connection->reader);
        // An equal counter means no card was inserted or removed since Connect; the flag test
        // covers a card taken away by SetReaderFlags, which leaves the counter as it is.
        if (!reader || reader->counter != connection->counter ||
            (reader->flags & ac::kScStatePresent) == 0) {
            return Code(ac::kScWarnRemovedCard);
        }
        // The shared pointer keeps the card alive while Process runs without the lock, even if
        // another thread swaps the card meanwhile.
        card = reader->card;
        answer = reader->answer;
    }
    if (card) answer = card->Process({send, sendLength});
    // The length holds the buffer's size on entry and the answer's size on return. The card has
    // already processed the command when a short buffer is refused.
    if (answer.size() > *receiveLength) return Code(ac::kScErrInsufficientBuffer);
    std::copy(answer.begin(), answer.end(), receive);
    *receiveLength = answer.size();
    return 0;
}

ScLong FakePCSC::GetStatusChange(ScContext context, ScReaderState* states, ScDword count) {
    const std::lock_guard lock(mutex_);
    if (const ScLong failed = Enter("SCardGetStatusChangeA")) return failed;
    if (const ScLong bad = CheckContext(context)) return bad;
    bool changed = false;
    for (ScDword i = 0; i < count; ++i) {
        ScReaderState& status = states[i];
        const Reader* reader = FindReader(status.szReader);
        // An unknown reader does not fail the call; its own record reports 0x0005 and the other
        // records are still filled in.
        const ScDword now = reader ? StateOf(*reader) : ac::kScStateUnknown | ac::kScStateIgnore;
        // Cleared first, so a reader without a card does not keep the ATR length of an earlier
        // call.
        status.cbAtr = 0;
        if (reader && (reader->flags & ac::kScStatePresent) != 0) {
            // The record has room for 33 bytes, so a longer ATR is cut.
            status.cbAtr = std::min<ScDword>(reader->atr.size(), ac::kScMaxAtrSize);
            std::copy_n(reader->atr.begin(), status.cbAtr, status.rgbAtr);
        }
        status.dwEventState = now;
        // Dropping the changed flag lets a caller pass the last event state back as the current
        // one: 0x00010022 then matches an unchanged 0x00010020. Starting from 0, a present card is
        // reported as a change.
        if (now != (status.dwCurrentState & ~ac::kScStateChanged)) {
            status.dwEventState |= ac::kScStateChanged;
            changed = true;
        }
    }
    // Nothing waits here, and the caller's timeout is ignored: when no record differs, the timeout
    // code comes back at once.
    return changed ? 0 : Code(ac::kScErrTimeout);
}

ScLong FakePCSC::GetAttrib(ScHandle handle, ScDword id, unsigned char* value, ScDword* length) {
    const std::lock_guard lock(mutex_);
    if (const ScLong failed = Enter("SCardGetAttrib")) return failed;
    const Connection* connection = FindConnection(handle);
    if (!connection) return Code(ac::kScErrInvalidHandle);
    if (id != ac::kScAttrDeviceSystemName) return Code(ac::kScErrInvalidParameter);
    // The zero byte is part of the value and of its length, so reader "A" gives 2 bytes.
    const std::string name = connection->reader + '\0';
    if (*length < name.size()) return Code(ac::kScErrInsufficientBuffer);
    std::memcpy(value, name.data(), name.size());
    *length = name.size();
    return 0;
}

}  // namespace karvelon::testing
