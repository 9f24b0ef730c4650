/*
 * Checks that a named lock has one holder at a time and that a second copy can signal the first
 * through a local socket. The sockets live in a private runtime folder, which the fixture moves
 * into a temporary one. A server hears nothing before Listen; after that clients connect and send
 * a word, and AcceptPending returns how many requests it accepted.
 */
#include "platform/InstanceLock.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "platform/testing/TempFolder.h"

namespace karvelon::platform {
namespace {

// The runtime folder is a setting outside the fixture, so it is reset after each test. The member
// folder exists before the constructor body runs and is deleted only after the destructor body, so
// the setting never points to a removed folder.
class InstanceLockTest : public ::testing::Test {
protected:
    InstanceLockTest() { SetRuntimeFolder(folder.File("run")); }
    ~InstanceLockTest() override { SetRuntimeFolder({}); }

    karvelon::testing::TempFolder folder;
};

TEST_F(InstanceLockTest, RuntimeFolderIsMadePrivateAndRefusedWhenOpen) {
    const std::filesystem::path run = RuntimeFolder();
    // lstat does not follow links, so the mode checked belongs to the entry itself.
    struct stat info {};
    ASSERT_EQ(lstat(run.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Access for others makes the call throw; the folder's mode is not quietly tightened.
    chmod(run.c_str(), 0755);
    EXPECT_THROW(RuntimeFolder(), EInstanceError);

    // A link in the folder's place is refused even when it leads to a private folder.
    std::filesystem::create_directory(folder.File("real"));
    chmod(folder.File("real").c_str(), 0700);
    std::filesystem::create_directory_symlink(folder.File("real"), folder.File("link"));
    SetRuntimeFolder(folder.File("link"));
    EXPECT_THROW(RuntimeFolder(), EInstanceError);
}

TEST_F(InstanceLockTest, SecondHolderIsRefusedUntilTheFirstReleases) {
    // Both objects live in one process, so the lock must also exclude a second object there, not
    // just another process.
    InstanceLock first("_TORVA_");
    InstanceLock second("_TORVA_");
    ASSERT_TRUE(first.TryAcquire());
    EXPECT_TRUE(first.TryAcquire());  // taken once, asking again keeps it
    EXPECT_FALSE(second.TryAcquire());
    first.Release();
    EXPECT_TRUE(second.TryAcquire());
}

TEST_F(InstanceLockTest, KilledHolderFreesTheLock) {
    // The pipe tells the parent that the child has tried the lock; without it the parent could ask
    // first and take the lock itself.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        InstanceLock lock("_TORVA_");
        const char mark = lock.TryAcquire() ? 'y' : 'n';
        (void)!write(ready[1], &mark, 1);
        pause();
        _exit(0);
    }
    // With its own write end closed, the parent's read returns 0 if the child dies early, instead
    // of waiting forever.
    close(ready[1]);
    char mark = 0;
    ASSERT_EQ(read(ready[0], &mark, 1), 1);
    close(ready[0]);
    ASSERT_EQ(mark, 'y');

    InstanceLock lock("_TORVA_");
    EXPECT_FALSE(lock.TryAcquire());
    // SIGKILL cannot be caught, so no destructor runs in the child and the lock must fall with the
    // process. waitpid makes sure the child has ended before the next try.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(lock.TryAcquire());
}

TEST_F(InstanceLockTest, ServerHearsOnlyTheWordOfItsOwnUser) {
    LocalSocketServer server("TORVA_SW", "RAISE");
    EXPECT_FALSE(SendLocalRequest("TORVA_SW", "RAISE"));  // nobody listens yet
    server.Listen();

    struct Case {
        const char* word;
        int expected;
    };
    // The word must match whole: a shorter, longer or empty one is received but not counted.
    for (const Case& c : {Case{"RAISE", 1}, Case{"RAIS", 0}, Case{"RAISEX", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.word);
        // Sending succeeds before the server has looked at the request, on this same thread, so
        // true means delivered and not accepted.
        ASSERT_TRUE(SendLocalRequest("TORVA_SW", c.word));
        EXPECT_EQ(server.AcceptPending(), c.expected);
    }

    server.SetPeerUid([](int) { return geteuid() + 1; });  // a peer of another user
    ASSERT_TRUE(SendLocalRequest("TORVA_SW", "RAISE"));
    EXPECT_EQ(server.AcceptPending(), 0);
}

TEST_F(InstanceLockTest, StaleSocketFileIsReplacedAndRemovedAtClose) {
    // A copy that crashed leaves its socket file with nobody behind it.
    const std::filesystem::path file = RuntimeFolder() / "TORVA_SW.sock";
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", file.c_str());
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket file and close does not remove it; with no listener behind it,
    // connecting fails.
    ASSERT_EQ(bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    close(stale);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_FALSE(SendLocalRequest("TORVA_SW", "RAISE"));

    LocalSocketServer server("TORVA_SW", "RAISE");
    // bind refuses a path that already exists, so Listen has to clear the stale file first.
    server.Listen();
    ASSERT_TRUE(SendLocalRequest("TORVA_SW", "RAISE"));
    EXPECT_EQ(server.AcceptPending(), 1);
    server.Close();
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(InstanceLockTest, NonSocketFileInThePlaceIsNotRemoved) {
    const std::filesystem::path file = RuntimeFolder() / "TORVA_SW.sock";
    folder.WriteFile("run/TORVA_SW.sock", "data");
    LocalSocketServer server("TORVA_SW", "RAISE");
    // Only a leftover socket may be replaced; a regular file makes Listen throw and stays where it
    // is.
    EXPECT_THROW(server.Listen(), EInstanceError);
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace karvelon::platform
