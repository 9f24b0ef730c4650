/*
 * Runs the watcher on real changes in a temporary folder and checks what it reports, when it falls
 * silent and when it ends by itself. The watcher hands batches of changes to a callback, which
 * stores them in Reports under a mutex and wakes the waiting test. A Reports object must outlive
 * the watch that uses its callback.
 */
#include "platform/FolderWatcher.h"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/testing/TempFolder.h"

namespace karvelon::platform {
namespace {

using namespace std::chrono_literals;

// The changes the watcher reported, waited for with a generous time-out.
class Reports {
public:
    // The returned callback holds a pointer to this object, so it must not be called after the
    // object is gone.
    FolderWatcher::Callback Callback() {
        return [this](const std::vector<FolderChange>& changes) {
            const std::lock_guard<std::mutex> lock(mutex_);
            for (const FolderChange& change : changes) changes_.push_back(change);
            arrived_.notify_all();
        };
    }
    bool WaitFor(FolderChange::Kind kind, const std::string& name) {
        std::unique_lock<std::mutex> lock(mutex_);
        // The condition is tested before the first sleep, so a change that arrived earlier counts
        // too. The mutex is released while waiting, which lets the callback add changes; after 20
        // seconds without a match the result is false.
        return arrived_.wait_for(lock, 20s, [&] { return Has(kind, name); });
    }
    bool Seen(FolderChange::Kind kind, const std::string& name) {
        const std::lock_guard<std::mutex> lock(mutex_);
        return Has(kind, name);
    }
    std::size_t Count() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return changes_.size();
    }

private:
    // The caller must already hold mutex_. This method cannot take it itself, as std::mutex is not
    // recursive.
    bool Has(FolderChange::Kind kind, const std::string& name) const {
        for (const FolderChange& change : changes_)
            if (change.What == kind && change.Name == name) return true;
        return false;
    }

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<FolderChange> changes_;
};

TEST(FolderWatcherTest, ReportsCreatedAndRenamedFilesAndStopsWhenAsked) {
    karvelon::testing::TempFolder folder;
    Reports reports;
    FolderWatcher watcher;
    watcher.Start(folder.Path(), false, kChangeFileName, reports.Callback());
    ASSERT_TRUE(watcher.Running());

    folder.WriteFile("A.XML", "x");
    EXPECT_TRUE(reports.WaitFor(FolderChange::Kind::Created, "A.XML"));
    // A rename inside the watched folder arrives as two changes, one for the old name and one for
    // the new.
    std::filesystem::rename(folder.File("A.XML"), folder.File("B.XML"));
    EXPECT_TRUE(reports.WaitFor(FolderChange::Kind::MovedFrom, "A.XML"));
    EXPECT_TRUE(reports.WaitFor(FolderChange::Kind::MovedTo, "B.XML"));

    watcher.Stop();
    EXPECT_FALSE(watcher.Running());
    // The count is taken after Stop, and the wait of two poll intervals below gives a watcher that
    // was still running time to betray itself.
    const std::size_t seen = reports.Count();
    folder.WriteFile("C.XML", "x");
    std::this_thread::sleep_for(FolderWatcher::kPoll * 2);
    EXPECT_EQ(reports.Count(), seen);
}

TEST(FolderWatcherTest, FiltersFoldersAndWatchesSubFoldersOnlyWhenAsked) {
    karvelon::testing::TempFolder folder;
    std::filesystem::create_directory(folder.File("sub"));
    for (const bool subtree : {false, true}) {
        SCOPED_TRACE(subtree);
        Reports reports;
        FolderWatcher watcher;
        watcher.Start(folder.Path(), subtree, kChangeFileName, reports.Callback());
        // The pass number makes the names differ, in0.XML and then in1.XML; a file kept from the
        // first pass would only be rewritten in the second, not created.
        const std::string inner = "in" + std::to_string(subtree) + ".XML";
        folder.WriteFile("sub/" + inner, "x");
        std::filesystem::create_directory(folder.File("dir" + std::to_string(subtree)));
        folder.WriteFile("top.XML" + std::to_string(subtree), "x");
        // The top file comes after the others: once it is seen, the others would have been too.
        ASSERT_TRUE(reports.WaitFor(FolderChange::Kind::Created, "top.XML" + std::to_string(subtree)));
        EXPECT_EQ(reports.Seen(FolderChange::Kind::Created, "sub/" + inner), subtree);
        // kChangeFileName covers files only, so a new folder goes unreported in both passes.
        EXPECT_FALSE(reports.Seen(FolderChange::Kind::Created, "dir" + std::to_string(subtree)));
    }
}

TEST(FolderWatcherTest, FolderThatCannotBeWatchedEndsTheWatcher) {
    karvelon::testing::TempFolder folder;
    const std::string file = folder.WriteFile("plain.txt", "x");
    for (const std::string& path : {folder.File("missing"), file}) {
        FolderWatcher watcher;
        // Start itself does not report the failure; it shows only when Running turns false, which
        // the loop below awaits for up to 200 times 50 ms, or 10 seconds.
        watcher.Start(path, false, kChangeFileName, {});
        for (int i = 0; i < 200 && watcher.Running(); ++i) std::this_thread::sleep_for(50ms);
        EXPECT_FALSE(watcher.Running()) << path;
    }
}

TEST(FolderWatcherTest, RemovedFolderEndsTheWatcherAndStartReplacesARunningOne) {
    karvelon::testing::TempFolder folder;
    std::filesystem::create_directory(folder.File("one"));
    FolderWatcher watcher;
    Reports first;
    watcher.Start(folder.File("one"), false, kChangeFileName, first.Callback());
    Reports second;
    watcher.Start(folder.Path(), false, kChangeFileName, second.Callback());
    // This file lands in the folder of the replaced watch, after the second Start, so the first
    // callback must stay silent.
    folder.WriteFile("one/a.XML", "x");
    folder.WriteFile("b.XML", "x");
    EXPECT_TRUE(second.WaitFor(FolderChange::Kind::Created, "b.XML"));
    EXPECT_EQ(first.Count(), 0u);

    // This third Start also lets go of the callback into second, which is destroyed before watcher
    // because it was declared later.
    watcher.Start(folder.File("one"), false, kChangeFileName, {});
    std::filesystem::remove_all(folder.File("one"));
    for (int i = 0; i < 200 && watcher.Running(); ++i) std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(watcher.Running());
}

// One trailing slash or backslash is removed, and just one: "/a//" becomes "/a/". The roots "/"
// and "C:\" stay whole, since without the delimiter they would no longer name the root.
TEST(FolderWatcherTest, SupprimeDelimiteurFinal) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\", "C:\\"}, {"/", "/"}, {"/a/", "/a"}, {"a\\", "a"}, {"/a", "/a"}, {"/a//", "/a/"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SupprimeDelimiteurFinal(c.path), c.expected) << c.path;
}

}  // namespace
}  // namespace karvelon::platform
