/*
 * Checks the settings store through its public calls: key spelling, creation, deletion, two
 * writers at once and a file that cannot be written. The fixture redirects both scopes before a
 * test body runs, so stores must be built inside the body to pick up the temporary paths. Two of
 * the tests write through one store and read through another, which shows that values belong to
 * the scope and not to the object.
 */
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/testing/TempFolder.h"

namespace karvelon::platform {
namespace {

using testing::TempFolder;

// Points both scopes at a temporary folder for one test and restores them after.
class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsStoreTest() {
        SetSettingsStorePath(SettingsScope::User, folder_.File("user/registry.ini"));
        SetSettingsStorePath(SettingsScope::Machine, folder_.File("machine/registry.ini"));
    }
    // This body runs before folder_ is destroyed, so neither scope still points into the folder
    // when it goes.
    ~SettingsStoreTest() override {
        SetSettingsStorePath(SettingsScope::User, {});
        SetSettingsStorePath(SettingsScope::Machine, {});
    }
    TempFolder folder_;
};

TEST_F(SettingsStoreTest, KeysMatchWhateverTheSpellingAndSeparator) {
    SettingsStore store;
    ASSERT_TRUE(store.OpenKey("\\Software\\Zem\\TORVA", true));
    store.WriteString("LANG", "  FRA ");
    store.WriteInteger("SCardResMgr", -3);

    SettingsStore other;
    ASSERT_TRUE(other.OpenKey("Software/ZEM/torva/", false));
    EXPECT_EQ(other.ReadString("lang"), "  FRA ");
    EXPECT_EQ(other.ReadInteger("SCARDRESMGR"), -3);
    EXPECT_FALSE(other.ReadInteger("LANG"));  // a text is no integer
    EXPECT_FALSE(other.ReadString("Missing"));
    // Leading, trailing and doubled separators of both kinds drop out, while the case of the names
    // is kept.
    EXPECT_EQ(NormaliseSettingsKey("//Software/\\Zem\\"), "Software\\Zem");
}

TEST_F(SettingsStoreTest, OpeningWithoutCreatingCreatesNothing) {
    SettingsStore store;
    EXPECT_FALSE(store.OpenKey("Software\\ZEM\\PYX\\Param", false));
    // A failed open must not leave even an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(SettingsStorePath(SettingsScope::User)));
    // The failed open left no current key, so there is nowhere to write.
    EXPECT_THROW(store.WriteString("x", "y"), ESettingsError);
    EXPECT_TRUE(store.OpenKey("Software\\ZEM\\PYX\\Param", true));
    // Creating a deep key makes its parents exist too.
    EXPECT_TRUE(store.KeyExists("software\\zem\\pyx"));
    EXPECT_TRUE(store.GetValueNames().empty());
}

TEST_F(SettingsStoreTest, DeletingAKeyTakesItsSubKeys) {
    SettingsStore store;
    store.OpenKey("Software\\ZEM\\TORVA\\LANG", true);
    store.WriteString("Current", "FRA");
    store.OpenKey("Software\\ZEM\\TORVAX", true);  // a sibling sharing the prefix
    store.WriteInteger("A", 1);
    store.OpenKey("Software\\ZEM", false);
    EXPECT_EQ(store.GetKeyNames(), (std::vector<std::string>{"TORVA", "TORVAX"}));
    // The path counts from the root, although Software\ZEM is the open key.
    EXPECT_TRUE(store.DeleteKey("software\\zem\\torva"));
    EXPECT_FALSE(store.KeyExists("Software\\ZEM\\TORVA\\LANG"));
    EXPECT_TRUE(store.KeyExists("Software\\ZEM\\TORVAX"));
    EXPECT_FALSE(store.DeleteKey("Software\\ZEM\\TORVA"));
}

TEST_F(SettingsStoreTest, TwoProcessesWritingKeepBothValues) {
    std::vector<pid_t> children;
    for (int child = 0; child < 2; ++child) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must end with _exit: returning would run the fixture's destructor and the
        // remaining tests a second time in the child.
        if (pid == 0) {
            SettingsStore store;
            store.OpenKey("Software\\Test", true);
            for (int i = 0; i < 40; ++i)
                store.WriteInteger("P" + std::to_string(child) + "_" + std::to_string(i), i);
            ::_exit(0);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    SettingsStore store;
    ASSERT_TRUE(store.OpenKey("Software\\Test", false));
    // Two children with 40 distinct names each give 80; a write based on a stale copy of the file
    // would lose some.
    EXPECT_EQ(store.GetValueNames().size(), 80u);
}

TEST_F(SettingsStoreTest, AnUnwritableMachineScopeRaises) {
    // A folder in the file's place stops root too.
    std::filesystem::create_directories(SettingsStorePath(SettingsScope::Machine));
    SettingsStore machine(SettingsScope::Machine);
    EXPECT_FALSE(machine.OpenKey("Software\\ZEM", false));
    // Opening without creating only reports failure; asking for creation has to write, and so
    // raises.
    EXPECT_THROW(machine.OpenKey("Software\\ZEM", true), ESettingsError);
}

TEST_F(SettingsStoreTest, DeletingValues) {
    SettingsStore store;
    store.OpenKey("Software\\ZEM", true);
    store.WriteString("A", "1");
    EXPECT_TRUE(store.ValueExists("a"));
    EXPECT_TRUE(store.DeleteValue("a"));
    EXPECT_FALSE(store.DeleteValue("a"));
    EXPECT_FALSE(store.ValueExists("A"));
}

}  // namespace
}  // namespace karvelon::platform
