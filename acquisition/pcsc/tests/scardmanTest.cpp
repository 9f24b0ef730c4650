// Binding of the PC/SC library and the texts of its error codes.
#include "acquisition/pcsc/scardman.h"

#include <gtest/gtest.h>

#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::acquisition::test {
namespace {

// Points the user's settings at a fresh file for one test.
class SettingsGuard {
public:
    // folder_ is a member, so it is already built when the body asks it for a path.
    SettingsGuard() {
        platform::SetSettingsStorePath(platform::SettingsScope::User,
                                       folder_.File("registry.ini"));
    }
    // An empty path is set while folder_ still exists, since members are destroyed after this
    // body. The User scope therefore never keeps the name of a file in a folder that has gone.
    ~SettingsGuard() { platform::SetSettingsStorePath(platform::SettingsScope::User, {}); }
    // An empty library leaves its value unwritten instead of writing an empty string, which is how
    // the "no path" case is made.
    void Choose(std::int64_t resMgr, const std::string& library) {
        platform::SettingsStore store;
        store.OpenKey(kSCardSettingsKey, true);
        store.WriteInteger(kSCardResMgrValue, resMgr);
        if (!library.empty()) store.WriteString(kSCardResMgrLibraryValue, library);
    }

private:
    testing::TempFolder folder_;
};

// Sets the system's text source for one test.
class SystemMessageGuard {
public:
    explicit SystemMessageGuard(std::function<std::string(std::uint32_t)> source) {
        SetSCardSystemMessage(std::move(source));
    }
    // The text source outlives the object that set it, so it is cleared here or the next test
    // would get this one's answers.
    ~SystemMessageGuard() { SetSCardSystemMessage(nullptr); }
};

TEST(ErrorTexts, KnownCodesHaveTheirTextsAndOthersTheSystemsWithoutLineBreaks) {
    // One code gets a text with trailing line breaks, the others an empty one. The last two cases
    // below rest on this: the breaks must be gone after 0x12345678, and 0x8010002E must end right
    // after its colon.
    const SystemMessageGuard system([](std::uint32_t code) {
        return code == 0x12345678 ? "Unknown error: 0x12345678\r\n\n" : "";
    });
    struct Case {
        std::uint32_t code;
        const char* text;
    };
    for (const Case& c : {
             Case{0, "no error"},
             Case{0x80100005, "Registry startup information is missing or invalid"},
             Case{0x8010000F,
                  "The requested protocols are incompatible with the protocol currently in use "
                  "with the smart card"},
             Case{0x8010001D, "The Smart card resource manager is not running"},
             Case{0x80100069,
                  "The smart card has been removed, so that further communication is not "
                  "possible"},
             Case{0x80101004, "Not connected to card"},
             Case{0x80101006, "Reader group name unknown"},
             Case{0x12345678, "Error 0x12345678:Unknown error: 0x12345678"},
             Case{0x8010002E, "Error 0x8010002E:"},
         }) {
        EXPECT_EQ(SCardErrorText(c.code), c.text) << std::hex << c.code;
        EXPECT_EQ(ESCardError(c.code).what(), std::string(c.text));
    }
}

TEST(ErrorTexts, APrefixedErrorKeepsItsCodeAndAMinusOneCodeShowsThePrefixAlone) {
    // The prefix and the text are joined by one space. With -1 there is no text to look up, so the
    // prefix stands alone without a trailing space.
    const ESCardError prefixed(0x80100009, "Lecteur :");
    EXPECT_STREQ(prefixed.what(), "Lecteur : The specified reader name is not recognized");
    EXPECT_EQ(prefixed.ErrorCode(), 0x80100009);
    const ESCardError alone(-1, "Reader not selected!");
    EXPECT_STREQ(alone.what(), "Reader not selected!");
    EXPECT_EQ(alone.ErrorCode(), -1);
    EXPECT_THROW(CheckSCard(static_cast<ScLong>(kScErrTimeout)), ESCardError);
    EXPECT_NO_THROW(CheckSCard(0));
}

TEST(Binding, AReplacementLibraryMustBeNamedByAnAbsolutePathThatLoads) {
    struct Case {
        const char* name;
        std::int64_t resMgr;
        std::string library;
    };
    // Values 1 and 7 both ask for a replacement library, so the second is not a special case of
    // its own. The bare name is that of the system library, which shows that it is refused for its
    // form and not because it is missing.
    for (const Case& c : {Case{"no path", 1, ""},
                          Case{"bare name", 1, kSystemSCardLibrary},
                          Case{"relative path", 7, "lib/KIOSRM.so"},
                          Case{"missing file", 1, "/nonexistent/KIOSRM.so"}}) {
        SCOPED_TRACE(c.name);
        SettingsGuard settings;
        settings.Choose(c.resMgr, c.library);
        const auto api = LoadSCardApi();
        EXPECT_FALSE(api->Loaded);
        EXPECT_EQ(ServiceState(*api), 1);
        ScContext context = 0;
        // An entry that was not bound answers with an error code through Call, so callers need no
        // null check of their own.
        EXPECT_EQ(ResultCode(TSCardApi::Call(api->SCardEstablishContext, kScScopeSystem, nullptr,
                                             nullptr, &context)),
                  kScErrEntryMissing);
        ScDword length = 0;
        EXPECT_EQ(ResultCode(TSCardApi::Call(api->SCardListReadersA, context, nullptr, nullptr,
                                             &length)),
                  kScErrEntryMissing);
    }
}

TEST(Binding, TheSystemLibraryIsBoundByItsOwnNamesAndLacksTheWindowsOnlyEntries) {
    SettingsGuard settings;
    // With 0 the library value must be ignored: were this path used, nothing would load.
    settings.Choose(0, "/nonexistent/KIOSRM.so");
    const auto api = LoadSCardApi();
    if (!api->Loaded) GTEST_SKIP() << kSystemSCardLibrary << " is not installed";
    EXPECT_TRUE(api->SCardEstablishContext);
    EXPECT_TRUE(api->SCardListReadersA);      // "SCardListReaders"
    EXPECT_TRUE(api->SCardGetStatusChangeA);  // "SCardGetStatusChange"
    EXPECT_TRUE(api->SCardConnectA);
    EXPECT_TRUE(api->SCardTransmit);
    EXPECT_FALSE(api->SCardListCardsA);
    EXPECT_FALSE(api->SCardState);
    EXPECT_FALSE(api->SCardLocateCardsA);
    EXPECT_EQ(ResultCode(TSCardApi::Call(api->SCardForgetReaderA, 0, "x")), kScErrEntryMissing);
    // The process's socket names no running service here.
    EXPECT_EQ(ServiceState(*api), 2);
}

TEST(Binding, ControlCodesAreBuiltTheWayOfPcsclite) {
    // The code is added to 0x42000000: 3400 is 0xD48, which gives 0x42000D48.
    EXPECT_EQ(ControlCode(0), 0x42000000u);
    EXPECT_EQ(ControlCode(3400), 0x42000D48u);
}

}  // namespace
}  // namespace karvelon::acquisition::test
