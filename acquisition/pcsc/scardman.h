#pragma once
// Binding of the PC/SC smart-card API: the entry points of the system's library (pcsclite) or of
// a replacement library, bound by name into a function table, and the API's error codes turned
// into exceptions with texts.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tacho/model/zemExceptions.h"

namespace karvelon::acquisition {

// The API's types as pcsclite declares them on Linux (DWORD is unsigned long).
using ScDword = unsigned long;
using ScLong = long;
using ScContext = long;
using ScHandle = long;

// Protocol header of a transmission.
struct ScIoRequest {
    ScDword dwProtocol;
    ScDword cbPciLength;
};

constexpr std::size_t kScMaxAtrSize = 33;  // pcsclite's MAX_ATR_SIZE

// One reader's record of a status wait.
struct ScReaderState {
    const char* szReader;
    void* pvUserData;
    ScDword dwCurrentState;
    ScDword dwEventState;
    ScDword cbAtr;
    unsigned char rgbAtr[kScMaxAtrSize];
};

// Result codes.
constexpr std::uint32_t kScSuccess = 0;
constexpr std::uint32_t kScErrInternal = 0x80100001;
constexpr std::uint32_t kScErrInvalidHandle = 0x80100003;
constexpr std::uint32_t kScErrInvalidParameter = 0x80100004;
// What an entry the library lacks answers ("Registry startup information is missing or invalid").
constexpr std::uint32_t kScErrEntryMissing = 0x80100005;
constexpr std::uint32_t kScErrInsufficientBuffer = 0x80100008;
constexpr std::uint32_t kScErrUnknownReader = 0x80100009;
constexpr std::uint32_t kScErrTimeout = 0x8010000A;
constexpr std::uint32_t kScErrSharingViolation = 0x8010000B;
constexpr std::uint32_t kScErrNoSmartcard = 0x8010000C;
constexpr std::uint32_t kScErrProtoMismatch = 0x8010000F;
constexpr std::uint32_t kScErrNotReady = 0x80100010;
constexpr std::uint32_t kScErrNoService = 0x8010001D;
constexpr std::uint32_t kScErrServiceStopped = 0x8010001E;
constexpr std::uint32_t kScErrNoReadersAvailable = 0x8010002E;
constexpr std::uint32_t kScWarnRemovedCard = 0x80100069;
// The layer's own codes.
constexpr std::uint32_t kScErrNoReaderSpecified = 0x80101001;
constexpr std::uint32_t kScErrSendBufferTooSmall = 0x80101002;
constexpr std::uint32_t kScErrReaderNotInGroup = 0x80101003;
constexpr std::uint32_t kScErrNotConnected = 0x80101004;
constexpr std::uint32_t kScErrAttributeTooLong = 0x80101005;
constexpr std::uint32_t kScErrGroupUnknown = 0x80101006;
// Results of a status wait that other platforms give and that count as normal.
constexpr std::uint32_t kWinErrInvalidHandle = 6;
constexpr std::uint32_t kWinErrInvalidParameter = 87;

// Scopes, share modes, protocols and dispositions as pcsclite numbers them.
constexpr ScDword kScScopeUser = 0;
constexpr ScDword kScScopeTerminal = 1;
constexpr ScDword kScScopeSystem = 2;
constexpr ScDword kScShareExclusive = 1;
constexpr ScDword kScShareShared = 2;
constexpr ScDword kScShareDirect = 3;
constexpr ScDword kScProtocolUndefined = 0;
constexpr ScDword kScProtocolT0 = 1;
constexpr ScDword kScProtocolT1 = 2;
constexpr ScDword kScProtocolRaw = 4;
constexpr ScDword kScProtocolAny = kScProtocolT0 | kScProtocolT1;  // pcsclite has no DEFAULT
constexpr ScDword kScLeaveCard = 0;
constexpr ScDword kScResetCard = 1;
constexpr ScDword kScUnpowerCard = 2;
constexpr ScDword kScEjectCard = 3;

// Reader state flags of a status wait.
constexpr ScDword kScStateUnaware = 0x0000;
constexpr ScDword kScStateIgnore = 0x0001;
constexpr ScDword kScStateChanged = 0x0002;
constexpr ScDword kScStateUnknown = 0x0004;
constexpr ScDword kScStateUnavailable = 0x0008;
constexpr ScDword kScStateEmpty = 0x0010;
constexpr ScDword kScStatePresent = 0x0020;
constexpr ScDword kScStateAtrMatch = 0x0040;
constexpr ScDword kScStateExclusive = 0x0080;
constexpr ScDword kScStateInUse = 0x0100;
constexpr ScDword kScStateMute = 0x0200;

constexpr ScDword kScAttrDeviceSystemName = 0x7FFF0004;
constexpr ScDword kScInfinite = 0xFFFFFFFF;

// Code of a reader control function (pcsclite's SCARD_CTL_CODE).
constexpr ScDword ControlCode(ScDword function) { return 0x42000000 + function; }

// The 26 entry points, bound by name. An entry that is not bound answers kScErrEntryMissing
// through Call. Tests fill a table with their own functions.
struct TSCardApi {
    std::function<ScLong(ScContext, const void*)> SCardFreeMemory;
    std::function<ScLong(ScHandle, const ScIoRequest*, const unsigned char*, ScDword, ScIoRequest*,
                         unsigned char*, ScDword*)>
        SCardTransmit;
    std::function<ScLong(ScDword, const void*, const void*, ScContext*)> SCardEstablishContext;
    std::function<ScLong(ScContext)> SCardReleaseContext;
    std::function<ScLong(ScContext)> SCardCancel;
    std::function<ScLong(ScContext, const char*, char*, ScDword*)> SCardListReadersA;
    std::function<ScLong(ScContext, char*, ScDword*)> SCardListReaderGroupsA;
    std::function<ScLong(ScContext, const unsigned char*, const void*, ScDword, char*, ScDword*)>
        SCardListCardsA;
    std::function<ScLong(ScContext, const char*, const char*)> SCardIntroduceReaderA;
    std::function<ScLong(ScContext, const char*, const char*)> SCardAddReaderToGroupA;
    std::function<ScLong(ScContext, const char*, const char*)> SCardRemoveReaderFromGroupA;
    std::function<ScLong(ScContext, const char*)> SCardForgetReaderA;
    std::function<ScLong(ScContext, const char*, ScDword, ScDword, ScHandle*, ScDword*)>
        SCardConnectA;
    std::function<ScLong(ScHandle, ScDword, ScDword, ScDword, ScDword*)> SCardReconnect;
    std::function<ScLong(ScHandle, ScDword)> SCardDisconnect;
    std::function<ScLong(ScHandle, ScDword*, ScDword*, unsigned char*, ScDword*)> SCardState;
    std::function<ScLong(ScHandle)> SCardBeginTransaction;
    std::function<ScLong(ScHandle, ScDword)> SCardEndTransaction;
    std::function<ScLong(ScContext, const char*)> SCardIntroduceReaderGroupA;
    std::function<ScLong(ScContext, const char*)> SCardForgetReaderGroupA;
    std::function<ScLong(ScContext, const char*, const void*, const void*, ScDword,
                         const unsigned char*, const unsigned char*, ScDword)>
        SCardIntroduceCardTypeA;
    std::function<ScLong(ScHandle, ScDword, const void*, ScDword, void*, ScDword, ScDword*)>
        SCardControl;
    std::function<ScLong(ScContext, ScDword, ScReaderState*, ScDword)> SCardGetStatusChangeA;
    std::function<ScLong(ScContext, const char*, ScReaderState*, ScDword)> SCardLocateCardsA;
    std::function<ScLong(ScHandle, ScDword, unsigned char*, ScDword*)> SCardGetAttrib;
    std::function<ScLong(ScHandle, ScDword, const unsigned char*, ScDword)> SCardSetAttrib;

    // True when a library was loaded (even one that lacks entries).
    bool Loaded = false;
    // Keeps the loaded library open as long as the table lives.
    std::shared_ptr<void> Library;

    // Calls the entry, or answers kScErrEntryMissing when it is not bound.
    template <class F, class... Args>
    static ScLong Call(const std::function<F>& entry, Args&&... args) {
        if (!entry) return static_cast<ScLong>(kScErrEntryMissing);
        return entry(std::forward<Args>(args)...);
    }
};

// The settings that choose the library: under the user's key "Software\ZEM\PYX\Param", the
// integer "SCardResMgr" (non-zero: the replacement library) and the text
// "SCardResMgrLibrary" (its absolute path).
extern const char* const kSCardSettingsKey;
extern const char* const kSCardResMgrValue;
extern const char* const kSCardResMgrLibraryValue;
// The system's library, found by the loader's own search.
extern const char* const kSystemSCardLibrary;

// Binds the entries of the library at path (a bare soname is looked up by the loader); a library
// that can't be loaded gives a table with nothing bound.
std::shared_ptr<const TSCardApi> LoadSCardApiFrom(const std::string& path);
// The library the settings choose: the system's when "SCardResMgr" is 0 or missing (also when the
// settings can't be read), else the replacement library, which must be named by an absolute path
// (anything else is refused: nothing is loaded).
std::shared_ptr<const TSCardApi> LoadSCardApi();
// The process's table, bound from the settings on first use and kept to the end.
std::shared_ptr<const TSCardApi> GetSCardApi();

// 1 when no library is loaded, 2 when a system-scope context can't be established, 0 otherwise.
int ServiceState(const TSCardApi& api);

// The system's text of a code: pcsc_stringify_error of the first library loaded that has it,
// unless a test has set another source; empty when there is none.
std::string SCardSystemMessage(std::uint32_t code);
void SetSCardSystemMessage(std::function<std::string(std::uint32_t)> source);

// The text of an error code: the table's, or "Error 0x" + 8 hexadecimal digits + ":" + the
// system's text without its trailing line breaks.
std::string SCardErrorText(std::uint32_t code);

class ESCardError : public EZEMException {
public:
    // The message is the code's text.
    explicit ESCardError(std::uint32_t code);
    // Code -1: the prefix alone; any other code: prefix + " " + the code's text.
    ESCardError(std::int64_t code, const std::string& prefix);

    std::int64_t ErrorCode() const { return code_; }

private:
    std::int64_t code_;
};

// Raises ESCardError for any result other than success.
void CheckSCard(ScLong result);
// The result as the API's 32-bit code.
constexpr std::uint32_t ResultCode(ScLong result) { return static_cast<std::uint32_t>(result); }

}  // namespace karvelon::acquisition
