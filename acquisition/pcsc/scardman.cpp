/*
 * Loads a PC/SC library at run time, binds its entries by name into a TSCardApi table, and turns
 * result codes into texts and exceptions. GetSCardApi runs LoadSCardApi once; that reads the
 * settings to pick a path and hands it to LoadSCardApiFrom, which opens the library and binds it.
 * A failed load does not throw: it gives a table with Loaded false, whose entries answer
 * kScErrEntryMissing through TSCardApi::Call. Texts come from a fixed table first and otherwise
 * from messageSource, a process-wide function that loading a library can fill.
 */
#include "acquisition/pcsc/scardman.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>
#include <optional>

#include "platform/SettingsStore.h"
#include "tacho/model/zemDebugOutput.h"

namespace karvelon::acquisition {

const char* const kSCardSettingsKey = "Software\\ZEM\\PYX\\Param";
const char* const kSCardResMgrValue = "SCardResMgr";
const char* const kSCardResMgrLibraryValue = "SCardResMgrLibrary";
const char* const kSystemSCardLibrary = "libpcsclite.so.1";

namespace {

struct ErrorText {
    std::uint32_t code;
    const char* text;
};

// CodeText searches this table first, so these texts win over the library's own. A code that is
// not listed, such as kScErrNoReadersAvailable (0x8010002E), takes the "Error 0x" form instead.
constexpr ErrorText kErrorTexts[] = {
    {0, "no error"},
    {0x80100001, "An internal consistency check failed"},
    {0x80100002, "The action was cancelled by an SCardCancel request"},
    {0x80100003, "The supplied handle was invalid"},
    {0x80100004, "One or more of the supplied parameters could not be properly interpreted"},
    {0x80100005, "Registry startup information is missing or invalid"},
    {0x80100006, "Not enough memory available to complete this command"},
    {0x80100007, "An internal consistency timer has expired"},
    {0x80100008, "The data buffer to receive returned data is too small for the returned data"},
    {0x80100009, "The specified reader name is not recognized"},
    {0x8010000A, "The user-specified timeout value has expired"},
    {0x8010000B, "The smart card cannot be accessed because of other connections outstanding"},
    {0x8010000C,
     "The operation requires a Smart Card, but no Smart Card is currently in the device"},
    {0x8010000D, "The specified smart card name is not recognized"},
    {0x8010000E, "The system could not dispose of the media in the requested manner"},
    {0x8010000F,
     "The requested protocols are incompatible with the protocol currently in use with the "
     "smart card"},
    {0x80100010, "The reader or smart card is not ready to accept commands"},
    {0x80100011, "One or more of the supplied parameters values could not be properly interpreted"},
    {0x80100012, "The action was cancelled by the system, presumably to log off or shut down"},
    {0x80100013, "An internal communications error has been detected"},
    {0x80100014, "An internal error has been detected, but the source is unknown"},
    {0x80100015, "An ATR obtained from the registry is not a valid ATR string"},
    {0x80100016, "An attempt was made to end a non-existent transaction"},
    {0x80100017, "The reader specified is not currently available for use"},
    {0x80100018, "PRIVATE -- Internal flag to force server termination"},
    {0x80100019, "The PCI Receive buffer was too small"},
    {0x8010001A, "The reader driver does not meet minimal requirements for support"},
    {0x8010001B, "The reader driver did not produce a unique reader name"},
    {0x8010001C, "The smart card does not meet minimal requirements for support"},
    {0x8010001D, "The Smart card resource manager is not running"},
    {0x8010001E, "The Smart card resource manager has shut down"},
    {0x80100065,
     "The reader cannot communicate with the smart card, due to ATR configuration conflicts"},
    {0x80100066, "The smart card is not responding to a reset"},
    {0x80100067,
     "Power has been removed from the smart card, so that further communication is not "
     "possible"},
    {0x80100068, "The smart card has been reset, so any shared state information is invalid"},
    {0x80100069, "The smart card has been removed, so that further communication is not possible"},
    {0x80101001, "No reader specified"},
    {0x80101002, "Send buffer too small"},
    {0x80101003, "The specified reader does not belong to the group"},
    {0x80101004, "Not connected to card"},
    {0x80101005, "Attribute string too long"},
    {0x80101006, "Reader group name unknown"},
};

// Guards messageSource, which loading a library, SCardSystemMessage and SetSCardSystemMessage may
// reach from different threads.
std::mutex messageMutex;
// Empty until a library supplies its stringifier or SetSCardSystemMessage sets a source. Setting
// an empty function clears it, and the next library loaded that has the entry fills it again.
std::function<std::string(std::uint32_t)> messageSource;

using StringifyError = const char* (*)(ScLong);

// The first library's pcsc_stringify_error becomes the source of the system's texts.
void AdoptStringifier(void* library) {
    auto* stringify = reinterpret_cast<StringifyError>(dlsym(library, "pcsc_stringify_error"));
    // A library without this entry leaves the source as it was, so one loaded later can still
    // supply it.
    if (!stringify) return;
    const std::lock_guard lock(messageMutex);
    // This also keeps a source set through SetSCardSystemMessage: loading a library afterwards
    // does not replace it.
    if (messageSource) return;
    messageSource = [stringify](std::uint32_t code) {
        // With a 64-bit long, code 0x80100003 is passed as the positive 2148532227, not
        // sign-extended to a negative number.
        const char* text = stringify(static_cast<ScLong>(code));
        // A std::string must not be built from a null pointer, so a null answer becomes an empty
        // text.
        return std::string(text ? text : "");
    };
}

// Binds one entry by its name, or by the name without its "A" (the names pcsclite exports).
template <class R, class... Args>
void Bind(void* library, const std::string& name, std::function<R(Args...)>& entry) {
    void* symbol = dlsym(library, name.c_str());
    // The exact name is tried first, so a library that exports both forms gives its "A" entry.
    // "SCardConnectA" falls back to "SCardConnect"; "SCardTransmit" gets no second try.
    if (!symbol && !name.empty() && name.back() == 'A') {
        symbol = dlsym(library, name.substr(0, name.size() - 1).c_str());
    }
    // dlsym knows no types, so the cast relies wholly on the signature declared in TSCardApi
    // matching the library's. Without a symbol the entry stays empty, which is what Call tests
    // for.
    if (symbol) entry = reinterpret_cast<R (*)(Args...)>(symbol);
}

// Entries are bound independently, so a library that lacks some still serves the others. An entry
// added to TSCardApi needs a line here, or it stays unbound.
void BindAll(void* library, TSCardApi& api) {
    Bind(library, "SCardFreeMemory", api.SCardFreeMemory);
    Bind(library, "SCardTransmit", api.SCardTransmit);
    Bind(library, "SCardEstablishContext", api.SCardEstablishContext);
    Bind(library, "SCardReleaseContext", api.SCardReleaseContext);
    Bind(library, "SCardCancel", api.SCardCancel);
    Bind(library, "SCardListReadersA", api.SCardListReadersA);
    Bind(library, "SCardListReaderGroupsA", api.SCardListReaderGroupsA);
    Bind(library, "SCardListCardsA", api.SCardListCardsA);
    Bind(library, "SCardIntroduceReaderA", api.SCardIntroduceReaderA);
    Bind(library, "SCardAddReaderToGroupA", api.SCardAddReaderToGroupA);
    Bind(library, "SCardRemoveReaderFromGroupA", api.SCardRemoveReaderFromGroupA);
    Bind(library, "SCardForgetReaderA", api.SCardForgetReaderA);
    Bind(library, "SCardConnectA", api.SCardConnectA);
    Bind(library, "SCardReconnect", api.SCardReconnect);
    Bind(library, "SCardDisconnect", api.SCardDisconnect);
    Bind(library, "SCardState", api.SCardState);
    Bind(library, "SCardBeginTransaction", api.SCardBeginTransaction);
    Bind(library, "SCardEndTransaction", api.SCardEndTransaction);
    Bind(library, "SCardIntroduceReaderGroupA", api.SCardIntroduceReaderGroupA);
    Bind(library, "SCardForgetReaderGroupA", api.SCardForgetReaderGroupA);
    Bind(library, "SCardIntroduceCardTypeA", api.SCardIntroduceCardTypeA);
    Bind(library, "SCardControl", api.SCardControl);
    Bind(library, "SCardGetStatusChangeA", api.SCardGetStatusChangeA);
    Bind(library, "SCardLocateCardsA", api.SCardLocateCardsA);
    Bind(library, "SCardGetAttrib", api.SCardGetAttrib);
    Bind(library, "SCardSetAttrib", api.SCardSetAttrib);
}

// The replacement library's path when the settings ask for it; nullopt for the system library.
// A read error counts as the system library.
std::optional<std::string> ReplacementLibrary() {
    try {
        platform::SettingsStore store(platform::SettingsScope::User);
        if (!store.OpenKey(kSCardSettingsKey, false)) return std::nullopt;
        if (store.ReadInteger(kSCardResMgrValue).value_or(0) == 0) return std::nullopt;
        // A missing path gives an empty string, not nullopt: the settings did ask for a
        // replacement, so LoadSCardApi refuses the load and does not fall back to the system
        // library.
        return store.ReadString(kSCardResMgrLibraryValue).value_or("");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// With no message source set, 0x8010002E gives "Error 0x8010002E:" with nothing after the colon.
std::string CodeText(std::uint32_t code) {
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code) return entry.text;
    }
    std::string system = SCardSystemMessage(code);
    while (!system.empty() && (system.back() == '\n' || system.back() == '\r')) system.pop_back();
    // Eight digits and the terminator need 9 of the 16 bytes. Shorter codes are padded, so 6 is
    // written as 00000006.
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", code);
    return "Error 0x" + std::string(hex) + ":" + system;
}

}  // namespace

std::shared_ptr<const TSCardApi> LoadSCardApiFrom(const std::string& path) {
    auto api = std::make_shared<TSCardApi>();
    // RTLD_NOW resolves the functions the library needs while loading, so an incomplete
    // installation fails here and not in the middle of a card exchange. RTLD_LOCAL keeps its
    // symbols out of the lookup of libraries loaded later.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        ZemDebugOutput("PC/SC : bibliothèque " + path + " non chargée");
        // The table is returned even now, so callers test Loaded and need no null check.
        return api;
    }
    api->Loaded = true;
    // The library stays loaded to the end of the program: the system's text source may use it.
    api->Library = std::shared_ptr<void>(library, [](void*) {});
    BindAll(library, *api);
    AdoptStringifier(library);
    return api;
}

std::shared_ptr<const TSCardApi> LoadSCardApi() {
    const std::optional<std::string> replacement = ReplacementLibrary();
    if (!replacement) return LoadSCardApiFrom(kSystemSCardLibrary);
    // An absolute path contains a slash, so dlopen opens that file without searching its library
    // directories. A bare "libx.so" or a relative "./libx.so" is refused.
    if (replacement->empty() || !std::filesystem::path(*replacement).is_absolute()) {
        ZemDebugOutput("PC/SC : bibliothèque de remplacement refusée (chemin absolu attendu) : " +
                       *replacement);
        return std::make_shared<TSCardApi>();
    }
    return LoadSCardApiFrom(*replacement);
}

std::shared_ptr<const TSCardApi> GetSCardApi() {
    // The static is initialised once, even when several threads arrive together. A failed load is
    // kept as well, so changed settings take effect only in a new process.
    static const std::shared_ptr<const TSCardApi> api = LoadSCardApi();
    return api;
}

int ServiceState(const TSCardApi& api) {
    if (!api.Loaded) return 1;
    ScContext context = 0;
    if (TSCardApi::Call(api.SCardEstablishContext, kScScopeSystem, nullptr, nullptr, &context) !=
        0) {
        // A library without SCardEstablishContext also ends here, because Call then answers a
        // non-zero code.
        return 2;
    }
    // The context was only a probe; without this release each check would leave one open.
    TSCardApi::Call(api.SCardReleaseContext, context);
    return 0;
}

std::string SCardSystemMessage(std::uint32_t code) {
    std::function<std::string(std::uint32_t)> source;
    {
        const std::lock_guard lock(messageMutex);
        // The source is copied under the lock and called after it. A source that itself calls
        // SetSCardSystemMessage would otherwise deadlock on messageMutex.
        source = messageSource;
    }
    return source ? source(code) : std::string();
}

void SetSCardSystemMessage(std::function<std::string(std::uint32_t)> source) {
    const std::lock_guard lock(messageMutex);
    messageSource = std::move(source);
}

std::string SCardErrorText(std::uint32_t code) { return CodeText(code); }

ESCardError::ESCardError(std::uint32_t code) : EZEMException(CodeText(code)), code_(code) {}

// The 64-bit code keeps -1 apart from 0xFFFFFFFF. Prefix "Open" with code 0x80101004 gives "Open
// Not connected to card".
ESCardError::ESCardError(std::int64_t code, const std::string& prefix)
    : EZEMException(code == -1 ? prefix
                               : prefix + " " + CodeText(static_cast<std::uint32_t>(code))),
      code_(code) {}

void CheckSCard(ScLong result) {
    // ResultCode keeps the low 32 bits, so 0x80100003 comes out the same whether the library
    // returned it as a positive or a sign-extended long.
    if (result != 0) throw ESCardError(ResultCode(result));
}

}  // namespace karvelon::acquisition
