/*
 * Checks how the volume monitor turns the difference between two looks at the volume list into
 * removal and arrival events. A test edits the vector that the fake monitor reads by reference,
 * runs a check and compares the texts left by the handlers, "+" or "-" followed by the root.
 */
#include "acquisition/sources/VolumeMonitor.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "acquisition/sources/tests/SourceTestSupport.h"

namespace karvelon::acquisition::test::test_VolumeMonitor {
namespace {

class VolumeMonitorTest : public ::testing::Test {
protected:
    VolumeMonitorTest() : monitor(volumes) {
        monitor.OnArrival = [this](const TVolume& v) { seen.push_back("+" + v.root); };
        monitor.OnRemoval = [this](const TVolume& v) { seen.push_back("-" + v.root); };
    }
    // Returns the events of this look alone, since seen is emptied first.
    std::vector<std::string> Check() {
        seen.clear();
        monitor.Check();
        return seen;
    }

    // Declared before monitor, which is built on a reference to it.
    std::vector<TVolume> volumes;
    FakeVolumeMonitor monitor;
    std::vector<std::string> seen;
};

TEST_F(VolumeMonitorTest, ReportsRemovalsThenArrivalsAgainstThePreviousLook) {
    volumes = {{"/media/a", "/dev/sdb1"}};
    // Volumes present now count as known, so the first check reports nothing.
    monitor.TakeBaseline();
    EXPECT_EQ(Check(), std::vector<std::string>{});
    volumes.push_back({"/media/b", "/dev/sdc1"});
    EXPECT_EQ(Check(), std::vector<std::string>{"+/media/b"});
    // Another device mounted where a first one was: it went and came.
    volumes = {{"/media/b", "/dev/sdd1"}, {"/media/c", "/dev/sde1"}};
    // The root /media/b stays but its device changes from sdc1 to sdd1, hence one removal and one
    // arrival.
    EXPECT_EQ(Check(), (std::vector<std::string>{"-/media/a", "-/media/b", "+/media/b", "+/media/c"}));
    EXPECT_EQ(monitor.Known(), volumes);
}

TEST_F(VolumeMonitorTest, AHandlerThatRaisesDoesNotHideTheOtherVolumes) {
    monitor.OnArrival = [this](const TVolume& v) {
        seen.push_back("+" + v.root);
        if (v.root == "/media/a") throw std::runtime_error("unreadable key");
    };
    volumes = {{"/media/a", "/dev/sdb1"}, {"/media/b", "/dev/sdc1"}};
    seen.clear();
    // The exception comes out after the second volume has been reported too.
    EXPECT_THROW(monitor.Check(), std::runtime_error);
    EXPECT_EQ(seen, (std::vector<std::string>{"+/media/a", "+/media/b"}));
    EXPECT_EQ(Check(), std::vector<std::string>{});  // both are known now
}

}  // namespace
}  // namespace karvelon::acquisition::test::test_VolumeMonitor
