/*
 * Checks the handling of COM port numbers: parsing a name, listing the reserved numbers from a
 * bitmap, finding those without a present port, and setting or clearing one bit. FakePortStore
 * holds the bitmap in memory so that tests can shorten it, remove it or make it read-only.
 * SystemPortNumberStore is tried beside it to show what this platform answers.
 */
#include "diagnostic/devices/SerialPorts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostic/devices/ReaderDevices.h"
#include "diagnostic/devices/tests/Fakes.h"
#include "platform/testing/DeviceTree.h"

namespace karvelon::diagnostic::test_SerialPorts {
namespace {

TEST(PortNumber, ComAndANumber) {
    struct Case {
        const char* name;
        std::optional<int> number;
        bool inRange;
    } const cases[] = {
        {"COM1", 1, true},          {"com12", 12, true},        {"Com256", 256, true},
        {"COM257", 257, false},     {"COM0", 0, false},         {"COM", std::nullopt, false},
        {"LPT1", std::nullopt, false}, {"COM3x", std::nullopt, false}, {"COM 3", std::nullopt, false},
        {"/dev/ttyUSB0", std::nullopt, false}, {"", std::nullopt, false},
        {"COM123456", 12345, false},  // characters 4 to 8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PortNumber(c.name), c.number) << c.name;
        // The test on c.number comes first so that an absent number is never dereferenced.
        EXPECT_EQ(c.number && IsPortNumberInRange(*c.number), c.inRange) << c.name;
    }
}

TEST(UsedPorts, OneNamePerReservedBit) {
    FakePortStore store;
    EXPECT_TRUE(UsedPorts(store).empty());
    for (int number : {1, 3, 9, 256})
        store.Reserve(number);
    EXPECT_EQ(UsedPorts(store), (std::vector<std::string>{"COM1", "COM3", "COM9", "COM256"}));

    // 256 numbers at one bit each fill 32 bytes, so 31 is a wrong size. Errors come back as the
    // single entry of the list, where port names would otherwise stand.
    store.bitmap->resize(31);
    EXPECT_EQ(UsedPorts(store), (std::vector<std::string>{"Erreur d'accès à la valeur \"ComDB\" 31"}));
    store.bitmap.reset();
    EXPECT_EQ(UsedPorts(store), (std::vector<std::string>{"Erreur d'accès à la clé \"COM Name Arbiter\""}));

    SystemPortNumberStore system;
    EXPECT_TRUE(UsedPorts(system).empty());
}

TEST(UnusedPorts, ReservedNumbersWithoutAPresentPort) {
    // Entries have the form name=description. Only the part before the equals sign counts, and
    // case is ignored: com5 removes COM5 from the result.
    const std::vector<std::string> present = {"com5=Port physique du PC", "/dev/ttyUSB0=Puits de déchargement"};
    EXPECT_EQ(UnusedPorts({"COM3", "COM5", "COM7"}, present), (std::vector<std::string>{"COM3", "COM7"}));
    EXPECT_TRUE(UnusedPorts({}, present).empty());
    EXPECT_EQ(JoinPortNames({"COM3", "COM7"}), "COM3, COM7");
    EXPECT_EQ(JoinPortNames({"COM3"}), "COM3");
}

TEST(UnusedPorts, AReservedCom3IsListedUnusedOnARescan) {
    testing::DeviceTree tree;
    tree.AddMachineTty("ttyS0");
    const platform::DeviceList list(tree.SysRoot(), tree.DevRoot());
    FakePortStore store;
    store.Reserve(3);
    ReaderDevices devices(list, store, std::nullopt);
    devices.Rescan();
    EXPECT_EQ(devices.Ports().used, (std::vector<std::string>{"COM3"}));
    EXPECT_EQ(devices.Ports().unused, (std::vector<std::string>{"COM3"}));
}

// The flag decides the direction: true reserves the number and false frees it. Clearing 12 must
// leave 256 as it was.
TEST(ReleasePort, SetsAndClearsTheNumbersBit) {
    FakePortStore store;
    EXPECT_TRUE(ReleasePort(store, "com12", true));
    EXPECT_TRUE(store.Reserved(12));
    EXPECT_TRUE(ReleasePort(store, "COM256", true));
    EXPECT_TRUE(store.Reserved(256));
    EXPECT_TRUE(ReleasePort(store, "COM12", false));
    EXPECT_FALSE(store.Reserved(12));
    EXPECT_TRUE(store.Reserved(256));

    for (const char* name : {"COM", "COM257", "COM0", "LPT1"})
        EXPECT_FALSE(ReleasePort(store, name, true)) << name;
    EXPECT_EQ(UsedPorts(store), (std::vector<std::string>{"COM256"}));

    store.writable = false;
    EXPECT_FALSE(ReleasePort(store, "COM1", true));
    // The bit for COM1 would fit in 16 bytes, yet a bitmap of the wrong size is refused and is not
    // enlarged.
    store.bitmap->resize(16);
    store.writable = true;
    EXPECT_FALSE(ReleasePort(store, "COM1", true));
    EXPECT_EQ(store.bitmap->size(), 16u);

    SystemPortNumberStore system;
    EXPECT_FALSE(ReleasePort(system, "COM1", false));
}

}  // namespace
}  // namespace karvelon::diagnostic::test_SerialPorts
