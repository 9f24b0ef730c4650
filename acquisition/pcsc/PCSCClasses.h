#pragma once
// Smart-card readers seen through PC/SC: the resource manager (context, reader lists, status
// polling and change events), one reader's connection, reader groups, and answers-to-reset with
// a mask.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "acquisition/pcsc/VASBase.h"
#include "acquisition/pcsc/scardman.h"

namespace karvelon::acquisition {

enum TReaderState : std::uint8_t {
    rsNoReader,
    rsIgnore,
    rsUnaware,
    rsReaderUnknown,
    rsUnavailable,
    rsEmpty,
    rsCardPresent,
    rsExclusive,
    rsShared,
    rsUnpowered,
    rsMute,
};

// A set of reader states.
class TReaderStates {
public:
    constexpr TReaderStates() = default;
    constexpr TReaderStates(std::initializer_list<TReaderState> states) {
        for (const TReaderState s : states) bits_ |= Bit(s);
    }
    constexpr bool Has(TReaderState s) const { return (bits_ & Bit(s)) != 0; }
    constexpr void Add(TReaderState s) { bits_ |= Bit(s); }
    constexpr bool Empty() const { return bits_ == 0; }
    // Whether the two sets share a state.
    constexpr bool Meets(TReaderStates other) const { return (bits_ & other.bits_) != 0; }
    // The states of this set that other lacks.
    constexpr TReaderStates Without(TReaderStates other) const {
        TReaderStates result;
        result.bits_ = bits_ & ~other.bits_;
        return result;
    }
    constexpr bool operator==(const TReaderStates&) const = default;

private:
    static constexpr std::uint16_t Bit(TReaderState s) {
        return static_cast<std::uint16_t>(1u << static_cast<unsigned>(s));
    }
    std::uint16_t bits_ = 0;
};

enum TProtocol : std::uint8_t { prT0, prT1, prRaw, prUndefined, prDefault, prNone };
enum TShareMode : std::uint8_t { smShared, smExclusive, smDirect, smNone };
enum TDisposition : std::uint8_t { diLeave, diReset, diUnpower, diEject, diSwallow, diNone };
enum TDatabaseScope : std::uint8_t { dsUser, dsTerminal, dsSystem, dsNone };

// The API's values; -1 for a value outside the mapping.
std::int64_t ScopeValue(TDatabaseScope scope);
std::int64_t ShareModeValue(TShareMode mode);
std::int64_t ProtocolValue(TProtocol protocol);
std::int64_t DispositionValue(TDisposition disposition);
// The active protocol of a connection.
TProtocol ProtocolOf(ScDword active);
// The states of the API's flags; a card reported present with an answer-to-reset of length 0
// counts as an empty reader.
TReaderStates ReaderStatesOf(ScDword flags, std::size_t atrLength);

// An answer-to-reset with a mask. Hexadecimal texts list bytes as two digits each, optionally
// separated by blanks, "," or "|"; the digit "X" (either case) means any nibble: 0 in the value
// and 0 in the mask.
class TAtr {
public:
    static constexpr std::size_t kMaxBytes = 32;

    TAtr() = default;
    explicit TAtr(const std::string& hex) { SetHex(hex); }

    std::span<const std::uint8_t> Bytes() const { return {bytes_.data(), bytes_.size()}; }
    std::size_t Length() const { return bytes_.size(); }
    bool Empty() const { return bytes_.empty(); }
    std::span<const std::uint8_t> Mask() const { return {mask_.data(), mask_.size()}; }
    std::size_t MaskLength() const { return mask_.size(); }
    const std::string& Hex() const { return hex_; }
    const std::string& MaskHex() const { return maskHex_; }

    // A malformed text, or one of 32 bytes or more, is ignored. Otherwise the bytes are taken,
    // the mask derived from the text ("F" per digit, "0" per "X") replaces the mask when it
    // differs, and Hex keeps the text.
    void SetHex(const std::string& text);
    // The mask, under the same rules.
    void SetMaskHex(const std::string& text);
    void Clear();
    // Bytes from the API (cut to 32); a new length clears the mask.
    void SetBytes(std::span<const std::uint8_t> bytes);
    bool IsMaskComplete() const { return mask_.size() == bytes_.size(); }
    // True when both lengths are equal, the mask is complete and other and mask equals this and
    // mask for every byte; out, when given, receives other and not mask.
    bool Match(const TAtr& other, TAtr* out = nullptr) const;

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint8_t> mask_;
    std::string hex_;
    std::string maskHex_;
};

// What the last polls said of a selected reader.
struct TSelectedReaderState {
    ScDword previousFlags = kScStateUnaware;
    ScDword currentFlags = kScStateUnaware;  // as the API gave them, without the changed bit
    ScDword newFlags = 0;                     // set now and not before
    TReaderStates currentStates;
    TReaderStates newStates;
    TAtr atr;
};

class TResourceManager;

// Told of the manager's changes: kRmDisconnect (the context is released), kRmServiceStopped,
// kRmReaderRenamed (oldName is now newName).
class IResourceManagerClient {
public:
    virtual ~IResourceManagerClient();
    virtual void ResourceManagerNotify(TResourceManager& manager, int operation,
                                       const std::string& oldName, const std::string& newName) = 0;
};
constexpr int kRmDisconnect = 0;
constexpr int kRmServiceStopped = 1;
constexpr int kRmReaderRenamed = 2;

// One reader and, when connected, its card handle.
class TSmartcardReader {
public:
    // A null manager raises "Smartcard manager must be assigned a meaningful value".
    TSmartcardReader(TResourceManager* manager, std::string name);
    ~TSmartcardReader();
    TSmartcardReader(const TSmartcardReader&) = delete;
    TSmartcardReader& operator=(const TSmartcardReader&) = delete;

    const std::string& Name() const { return name_; }
    bool Connected() const { return connected_; }
    TProtocol ActiveProtocol() const { return activeProtocol_; }
    TShareMode ShareMode() const { return shareMode_; }
    TReaderStates States() const { return states_; }
    const TAtr& Atr() const { return atr_; }

    // Disconnects first (leaving the card), then connects.
    void Connect(TShareMode share, TProtocol protocol);
    void Reconnect(TShareMode share, TProtocol protocol, TDisposition disposition);
    // Errors are ignored under the manager's FriendlyConnect; nothing when not connected.
    void Disconnect(TDisposition disposition);
    void BeginTransaction();
    void EndTransaction(TDisposition disposition);
    // Sends the command with the header of the active protocol (T=0 or T=1; any other raises
    // 0x8010000F); the answer takes the bytes that came back.
    void Transmit(const TCommandAPDUBuffer& command, TAnswerAPDUBuffer& answer);
    // The same through the reader's control call (code ControlCode(function)).
    void Control(ScDword function, const TAPDUBuffer& input, TAPDUBuffer& output);
    // Up to 161 bytes.
    std::vector<std::uint8_t> GetAttribute(ScDword id);
    // Refuses an attribute the caller has not checked ("Attribute not checked").
    void SetAttribute(ScDword id, std::span<const std::uint8_t> value, bool checked);
    // A status call with time-out 0 for this reader: its current states.
    TReaderStates UpdateState();
    // The state a poll of the manager found.
    void TakeState(ScDword flags, std::span<const std::uint8_t> atr);

private:
    void RequireConnection() const;

    TResourceManager& manager_;
    std::string name_;
    ScHandle handle_ = 0;
    bool connected_ = false;
    TProtocol activeProtocol_ = prUndefined;
    TShareMode shareMode_ = smNone;
    TReaderStates states_;
    TAtr atr_;
};

// The context of the PC/SC service, its readers, the readers selected for watching and their
// states. Everything runs on the thread that owns it; the watch timer is driven by TimerTick.
class TResourceManager {
public:
    static constexpr std::uint32_t kWatchInterval = 1000;  // ms

    // No api: the process's table.
    explicit TResourceManager(std::shared_ptr<const TSCardApi> api = nullptr);
    // Releases the context without events.
    virtual ~TResourceManager();
    TResourceManager(const TResourceManager&) = delete;
    TResourceManager& operator=(const TResourceManager&) = delete;

    const TSCardApi& Api() const { return *api_; }
    const std::shared_ptr<const TSCardApi>& ApiPtr() const { return api_; }

    bool WatchSelectedReaders() const { return watch_; }
    void SetWatchSelectedReaders(bool on) { watch_ = on; }
    TDatabaseScope Scope() const { return scope_; }
    // Releases an open context and establishes one for the scope: on success the readers and
    // groups are listed and OnConnected fires, on failure OnNotConnected.
    void SetScope(TDatabaseScope scope);
    bool Connected() const { return connected_; }
    ScContext Context() const { return context_; }

    // Lists the readers of all groups; the sorted list is rebuilt when the API's answer differs.
    // Without a context, or with no reader at all, the list is empty.
    void UpdateReaders();
    // Lists again: whether the answer differs from the stored one.
    bool ReadersChanged();
    const std::vector<std::string>& Readers() const { return readers_; }
    const std::vector<std::string>& Groups() const { return groups_; }

    // Adds a reader to the selection with a fresh state (nothing when already selected), or
    // removes it.
    void SelectReader(const std::string& name, bool on);
    // Selects every listed reader and drops the selected ones no longer listed.
    void SelectAllReaders();
    void DeselectAllReaders();
    void SelectReaders(const std::vector<std::string>& names);
    void SelectGroup(const std::string& group);
    void DeselectGroup(const std::string& group);
    // Deselects the selected readers that are not in names.
    void DeselectMissing(const std::vector<std::string>& names);
    // Selects all readers afresh and polls once: nothing reported empties the selection, else
    // only the readers whose state has none of rsIgnore, rsReaderUnknown, rsUnavailable stay.
    void SelectReadersWithState();
    // Selects all, polls once, then keeps the device system names of the readers that open with
    // a shared connection.
    void SelectConnectableReaders();
    std::vector<std::string> SelectedReaders() const;
    bool IsSelected(const std::string& name) const;
    // nullptr when the reader is not selected.
    const TSelectedReaderState* SelectedState(const std::string& name) const;
    // Readers whose newly set states met ChangeMask in the last poll, in selection order.
    const std::vector<std::string>& ChangedReaders() const { return changed_; }

    // Asks the API for the selected readers' states (the time-out shared among them). Time-outs
    // are normal; a lost context raises "Resource manager not connected. Use scope property!";
    // "no readers" stops the watch; a stopped service raises; other errors are passed over.
    // Whether a reader joined the changed list.
    bool GetStatusChange(ScDword timeout);
    // The watch timer's step: a poll with time-out 0 and, when readers changed, the
    // selected-state-change step. A stopped service runs ServiceStopped.
    void PollSelected();
    // Runs PollSelected when the watch is on (WatchSelectedReaders or OnSelectedStateChange) and
    // kWatchInterval ms have passed since the last poll; tick: ms of the free-running counter.
    void TimerTick(std::uint32_t tick);

    // Tells the clients, frees the readers, clears the lists, releases the context and fires
    // OnDisconnected.
    void Disconnect();
    // Cancels a pending status wait.
    void Cancel();
    void IntroduceReader(const std::string& name, const std::string& device);
    void ForgetReader(const std::string& name);
    void IntroduceReaderGroup(const std::string& group);
    void ForgetReaderGroup(const std::string& group);
    // Whether a card of the named kinds is in a selected reader; reader receives its name.
    bool LocateCards(const std::vector<std::string>& cardNames, std::string& reader);
    // The manager's reader object, made on first use; a name not listed after a fresh
    // UpdateReaders raises 0x80100009.
    TSmartcardReader& Reader(const std::string& name);
    // A reader object of the caller's own, under the same check.
    std::unique_ptr<TSmartcardReader> NewReader(const std::string& name);
    // The readers of a group (empty when it can't be listed).
    std::vector<std::string> ListGroupReaders(const std::string& group);

    void AddClient(IResourceManagerClient* client);
    void RemoveClient(IResourceManagerClient* client);
    void NotifyClients(int operation, const std::string& oldName = {},
                       const std::string& newName = {});

    bool FriendlyConnect = false;
    TReaderStates ChangeMask{rsEmpty, rsCardPresent};
    std::function<void(TResourceManager&)> OnSelectedStateChange;
    std::function<void(TResourceManager&)> OnConnected;
    std::function<void(TResourceManager&)> OnDisconnected;
    std::function<void(TResourceManager&)> OnNotConnected;

protected:
    // Fires OnSelectedStateChange; watches add their own handling.
    virtual void SelectedStateChange();
    // The service has gone: clients told, readers and lists cleared, the context dropped without
    // a release call, OnDisconnected.
    void ServiceStopped();

private:
    struct Selected {
        std::string name;
        TSelectedReaderState state;
    };

    // The API's multi-string of readers (of a group, or all), empty when none or no context.
    std::string ListReaderText(const char* group);
    void UpdateGroups();
    void ClearLists();
    void Release();
    bool PollOne(Selected& reader, ScDword timeout);
    void TakeChange(Selected& reader, const ScReaderState& status);
    Selected* FindSelected(const std::string& name);
    const Selected* FindSelected(const std::string& name) const;
    void RequireListed(const std::string& name);

    std::shared_ptr<const TSCardApi> api_;
    bool watch_ = false;
    TDatabaseScope scope_ = dsNone;
    bool connected_ = false;
    ScContext context_ = 0;
    std::string readerText_;
    std::vector<std::string> readers_;
    std::vector<std::string> groups_;
    std::vector<Selected> selected_;
    std::vector<std::string> changed_;
    std::map<std::string, std::unique_ptr<TSmartcardReader>> readerObjects_;
    std::vector<IResourceManagerClient*> clients_;
    bool reported_ = false;  // a reader of the last poll carried the changed bit
    bool polling_ = false;
    bool polledOnce_ = false;
    std::uint32_t lastPoll_ = 0;
};

// The readers of one group.
class TSmartcardReaderGroup {
public:
    TSmartcardReaderGroup(TResourceManager& manager, std::string name);

    const std::string& Name() const { return name_; }
    // Lists the group's readers again (sorted).
    void Refresh();
    const std::vector<std::string>& Readers() const { return readers_; }
    void AddReader(const std::string& reader);
    void RemoveReader(const std::string& reader);
    // The reader leaves the group under its old name and joins it under the new one; the
    // manager's clients are told.
    void RenameReader(const std::string& oldName, const std::string& newName);
    // The manager's reader object; 0x80101003 when the reader is not in the group.
    TSmartcardReader& Reader(const std::string& name);

private:
    TResourceManager& manager_;
    std::string name_;
    std::vector<std::string> readers_;
};

// A resource manager that reports the cards whose answer-to-reset is known.
class TCardWatch2 : public TResourceManager {
public:
    using TResourceManager::TResourceManager;

    // (watch, the known answer-to-reset or nullptr, reader name)
    using TATRFoundEvent =
        std::function<void(TCardWatch2& sender, const TAtr* atr, const std::string& readerName)>;

    void AddKnownATR(const TAtr& atr) { known_.push_back(atr); }
    void ClearKnownATRs() { known_.clear(); }
    const std::vector<TAtr>& KnownATRs() const { return known_; }

    TATRFoundEvent OnAtrFound;

protected:
    // OnSelectedStateChange, then for each changed reader in order: newly empty or mute gives
    // OnAtrFound(nullptr, reader); a card that Accepts gives OnAtrFound(what it answers, reader)
    // and ends the step. Without such a card, OnAtrFound(nullptr, first changed reader).
    void SelectedStateChange() override;
    // The answer-to-reset to report for a card in a reader: the first known one it matches;
    // nothing when it matches none.
    virtual std::optional<TAtr> Accept(const TAtr& cardAtr) const;

private:
    std::vector<TAtr> known_;
};

}  // namespace karvelon::acquisition
