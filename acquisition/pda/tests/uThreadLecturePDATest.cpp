#include "acquisition/pda/uThreadLecturePDA.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/pda/tests/PdaTestDevice.h"
#include "tacho/model/zemDebugOutput.h"

namespace karvelon::acquisition {
namespace {

using namespace std::chrono_literals;
using test::PdaTestDevice;

// What the handler saw of one control.
struct SeenControl {
    std::string folder;
    std::vector<std::string> files;
    std::string reglementation;
    bool dejaLu = false;
    bool operator==(const SeenControl&) const = default;
};

// A user-interface thread run by the test; it counts the hand-overs queued.
class TestUi : public QueuedUiDispatcher {
public:
    void Post(std::function<void()> task) override {
        // Counted before it is queued: a raised count says that a hand-over has begun, not that
        // the task is already in the queue.
        ++posted;
        QueuedUiDispatcher::Post(std::move(task));
    }
    // Runs the queued hand-overs until done holds; false after a generous limit.
    bool RunUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + 60s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            // The condition is tested again after each short wait, because a lost device changes
            // DeviceConnected without queuing anything.
            WaitAndProcess(50);
        }
        return true;
    }
    std::atomic<int> posted{0};
};

// Collects the debug trace of the watch thread.
class TraceSink {
public:
    TraceSink() {
        SetZemDebugSink([this](const std::string& line) {
            // The watch thread adds lines while the test's thread reads them.
            const std::lock_guard lock(mutex_);
            lines_.push_back(line);
        });
    }
    // Replaces the sink by an empty function before the mutex and the lines that the lambda uses
    // are destroyed.
    ~TraceSink() { SetZemDebugSink({}); }
    std::vector<std::string> Lines() {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

class ThreadLecturePDATest : public ::testing::Test {
protected:
    // Starts the watch; the handler records what it is given, on the test's thread.
    void StartWatch(std::function<void(TControlePDAList&)> also = {}) {
        watch = std::make_unique<TThreadLecturePDA>(
            device.Root(), "", [this, also](TControlePDAList& list) {
                EXPECT_TRUE(ui.OnUiThread());
                // Taken before the extra handler runs, so the snapshot shows the controls as read
                // and counts even when that handler throws.
                reports.push_back(Seen(list));
                if (also) also(list);
            },
            &ui);
        watch->Start();
    }
    static std::vector<SeenControl> Seen(const TControlePDAList& list) {
        std::vector<SeenControl> seen;
        for (int i = 0; i < list.GetCount(); ++i) {
            const TControlePDA& control = list.GetItem(i);
            SeenControl one{control.FolderName(), {}, control.GetReglementation(), control.GetDejaLu()};
            for (int f = 0; f < control.Files.GetCount(); ++f) one.files.push_back(control.Files.GetItem(f).FileName);
            seen.push_back(one);
        }
        return seen;
    }
    void Connect() {
        device.WriteRegistry();
        // DeviceConnected turns true before the controls are read, so the report may still be on
        // its way here; WaitForReports waits for it.
        ASSERT_TRUE(ui.RunUntil([this] { return watch->DeviceConnected(); }));
    }
    // The device goes away whole, or its application stops answering.
    void Disconnect(bool wholeDevice) {
        if (wholeDevice)
            device.Remove();
        else
            std::filesystem::remove(device.base.File("pda/REGISTRY.INI"));
        // The watch must have seen the absence: a device that came back between two checks would
        // be no new connection and give no report.
        ASSERT_TRUE(ui.RunUntil([this] { return !watch->DeviceConnected(); }));
    }
    bool WaitForReports(std::size_t count) {
        return ui.RunUntil([this, count] { return reports.size() >= count; });
    }

    TraceSink trace;  // made first, removed last: the watch traces until it has ended
    PdaTestDevice device;
    TestUi ui;
    std::vector<std::vector<SeenControl>> reports;
    // Declared last, so destroyed first: its destructor joins the thread while the reports, the
    // queue and the device still exist.
    std::unique_ptr<TThreadLecturePDA> watch;
};

TEST_F(ThreadLecturePDATest, ADeviceIsReportedOncePerConnection) {
    device.WriteControl("2403151045", R"(Reglementation="AETR")", "c_driver.ddd");
    device.WriteControl("2403161200", "", "Vehicle.v1b");
    StartWatch();
    EXPECT_FALSE(watch->DeviceConnected());

    // A failed ASSERT inside a helper only leaves the helper; this macro makes it end the test
    // too.
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(WaitForReports(1));
    // File names come back in upper case, and a description without a Reglementation reads as
    // "UE".
    const std::vector<SeenControl> expected = {{"2403151045", {"C_DRIVER.DDD"}, "AETR", false},
                                               {"2403161200", {"VEHICLE.V1B"}, "UE", false}};
    EXPECT_EQ(reports[0], expected);

    ASSERT_NO_FATAL_FAILURE(Disconnect(true));
    device.WriteControl("2403171500", "");
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(WaitForReports(2));
    // One control, not three: the first two went with the device, and the list is emptied before
    // the second reading.
    ASSERT_EQ(reports[1].size(), 1u);
    EXPECT_EQ(reports[1][0].folder, "2403171500");
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_FALSE(watch->Finished());
}

TEST_F(ThreadLecturePDATest, ImportedControlsAreMarkedReadOrDeletedForTheNextConnection) {
    device.WriteControl("2403151045", "");
    device.WriteControl("2403161200", "");
    StartWatch([](TControlePDAList& list) {
        // Two controls are there at the first connection only, so the second report passes through
        // untouched.
        if (list.GetCount() != 2) return;
        list.GetItem(0).SetDejaLu(true);
        // SetDejaLu changes only the description in memory; without this write the mark would not
        // be there at the next connection.
        list.GetItem(0).SaveXmlToPDA(list.InstallPath);
        list.GetItem(1).DeleteFromPDA(list.InstallPath);
    });
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(WaitForReports(1));
    // Only the registry file goes, so the controls stay on the device with the changes the handler
    // made.
    ASSERT_NO_FATAL_FAILURE(Disconnect(false));
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(WaitForReports(2));
    const std::vector<SeenControl> expected = {{"2403151045", {"C_DRIVER.DDD"}, "UE", true}};
    EXPECT_EQ(reports[1], expected);
}

TEST_F(ThreadLecturePDATest, AFailingHandlerDoesNotEndTheWatch) {
    int calls = 0;
    StartWatch([&calls](TControlePDAList&) {
        if (++calls == 1) throw std::runtime_error("handler failed");
    });
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(WaitForReports(1));
    ASSERT_NO_FATAL_FAILURE(Disconnect(true));
    ASSERT_NO_FATAL_FAILURE(Connect());
    ASSERT_TRUE(WaitForReports(2));
    EXPECT_FALSE(watch->Finished());
    // The handler throws on the test's thread, yet the trace line comes from the watch's own loop,
    // which the hand-over passes the exception to.
    const auto lines = trace.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "PDA : handler failed"), lines.end());

    // The reset joins the thread, so its closing line has been traced before the next check.
    watch.reset();
    EXPECT_EQ(trace.Lines().back(), "Sortie Normale");
}

TEST_F(ThreadLecturePDATest, StoppingWhileAReportWaitsForTheUserInterfaceEndsAtOnce) {
    // Connect is not used here: it would work the queue off and run the report.
    device.WriteRegistry();
    StartWatch();
    const auto limit = std::chrono::steady_clock::now() + 60s;
    while (ui.posted == 0 && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(10ms);
    // Exactly one, since the watch waits inside its first hand-over and starts no further cycle.
    ASSERT_EQ(ui.posted, 1);
    watch.reset();  // the hand-over was never run: it is dropped
    ui.ProcessPending();
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace karvelon::acquisition
