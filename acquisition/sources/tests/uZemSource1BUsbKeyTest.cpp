/*
 * Tests the USB-key source by driving it one timer step at a time over real temporary folders.
 * Plug and Pull change the volume list behind the fake monitor, Tick runs a step and takes the
 * events raised, and the recorder's handler answers each identified file and stores its data in
 * fetched. The expected order is connecting and connected on arrival, then at most one file per
 * volume and tick, disconnecting when no file is left, and disconnected once the volume is gone.
 * Two table tests at the end cover the extension list and the file masks.
 */
#include "acquisition/sources/uZemSource1BUsbKey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "acquisition/sources/tests/SourceTestSupport.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::acquisition::test::test_uZemSource1BUsbKey {
namespace {

using karvelon::testing::TempFolder;
using Events = std::vector<TZem_SourceEventType>;

// Differs from the date digits in the names below, so an item carrying this date got it from the
// file's content.
const TDateTime kVuDownload = EncodeDateTime(2006, 12, 1, 10, 0);
const std::string kCardName = "C_20120315_1030_DUPONT_1000000123456700.DDD";
const std::string kVuName = "BELAB-123-CD________1203151030.V1B";
const std::string kCardC1BName = "BEL200000012345671203151030.C1B";

// A USB-key source over a temporary folder that the test plugs in and pulls out as a volume.
class UsbKeyTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so workstation and plugged must stay declared before
    // source, and source before owner. The monitor has to follow later changes to plugged, because
    // Plug and Pull only edit that vector.
    UsbKeyTest()
        : source(std::make_unique<FakeVolumeMonitor>(plugged),
                 std::make_unique<TArchiveAttribute>(workstation.File("marks.txt"))),
          owner(source) {
        source.SetExtensions(".V1B;.C1B;.DDD");
        source.SetFolders({"\\", "\\DOWNLOAD"});
        // Runs while a tick is under way: the request set for an identified file decides whether
        // its data event follows in that same tick.
        owner.Answer = [this](TZem_SourceEventType type, std::uint32_t id, std::int32_t index) {
            if (type == dsetIdentified) source.SetSessionRequest(id, answer, index);
            if (type == dsetDataAvailable) {
                TByteStream data;
                source.ReadSessionData(id, data, index);
                fetched[source.GetItem(id, index)->FileName] = data;
            }
        };
    }

    // Writes seven entries of which three are to be listed: the card and vehicle files in download
    // and the card file in the root. The S_ prefix, the .txt extension, the leading dot and being
    // a directory each rule out one of the others.
    void WriteTypicalKey() {
        key.WriteFile("download/" + kCardName, AsText(DriverCardFile()));
        key.WriteFile("download/" + kVuName, AsText(VuFile(kVuDownload)));
        key.WriteFile(kCardC1BName, AsText(DriverCardFile("2000000123456700", "MARTIN")));
        key.WriteFile("download/S_20120315_1030_DUPONT_1000000123456700.DDD", "skipped");
        key.WriteFile("download/notes.txt", "skipped");
        key.WriteFile("download/.hidden.DDD", "skipped");
        std::filesystem::create_directory(key.File("download/folder.DDD"));
    }
    Events Tick() {
        source.TimerStep(0);
        return owner.TakeTypes();
    }
    void Plug() { plugged.push_back({key.Path(), "/dev/sdz1"}); }
    void Pull() { plugged.clear(); }
    // The session of the only volume plugged in.
    std::uint32_t SessionID() {
        // Gives 0 unless exactly one session exists, so a test with two volumes cannot find its
        // sessions this way.
        return source.Sessions().Count() == 1 ? source.Sessions().Get(0)->SessionID : 0;
    }

    TempFolder key;
    TempFolder workstation;
    std::vector<TVolume> plugged;
    TZem_Source1BUsbKey source;
    EventRecorder owner;
    std::string answer = "XX";
    std::map<std::string, TByteStream> fetched;
};

TEST_F(UsbKeyTest, ArrivalListsTheFilesOfTheFoldersAndHandsOutOnePerTick) {
    WriteTypicalKey();
    EXPECT_EQ(Tick(), Events{});
    Plug();
    source.TimerStep(0);
    const std::uint32_t id = SessionID();
    EXPECT_EQ(owner.TakeTypes(), (Events{dsetConnecting, dsetConnected}));
    ASSERT_EQ(source.GetItemCount(id), 3);
    EXPECT_EQ(source.GetNomFichier(id), "USB");
    std::map<std::string, const TZem_File1Bfs*> items;
    for (int i = 0; i < 3; ++i) {
        const TZem_File1Bfs* item = source.GetItem(id, i);
        items[std::filesystem::path(item->FileName).filename().string()] = item;
        EXPECT_TRUE(item->New);
    }
    EXPECT_EQ(items.at(kCardName)->Identifier, "1000000123456700");
    EXPECT_EQ(items.at(kCardName)->Type, kDataKindCard);
    // A card scan leaves the download date at 0, so this date matches the 20120315_1030 in the
    // file name. The vehicle file's date comes from its content instead, not from the 1203151030
    // in its name.
    EXPECT_EQ(items.at(kCardName)->DownloadDate, EncodeDateTime(2012, 3, 15, 10, 30));
    EXPECT_EQ(items.at(kCardC1BName)->Holder, "MARTIN_JEAN");
    EXPECT_EQ(items.at(kVuName)->Identifier, "VF1ABCDEF12345678");
    EXPECT_EQ(items.at(kVuName)->Holder, "AB-123-CD");
    EXPECT_EQ(items.at(kVuName)->Type, kDataKindVu);
    EXPECT_TRUE(SameDateTime(items.at(kVuName)->DownloadDate, kVuDownload));

    EXPECT_EQ(Tick(), (Events{dsetIdentified, dsetDataAvailable}));
    EXPECT_EQ(Tick(), (Events{dsetIdentified, dsetDataAvailable}));
    // The session starts closing in the tick that hands out its last file, while the volume is
    // still plugged in; dsetDisconnected waits for the removal.
    EXPECT_EQ(Tick(), (Events{dsetIdentified, dsetDataAvailable, dsetDisconnecting}));
    EXPECT_EQ(Tick(), Events{});
    ASSERT_EQ(fetched.size(), 3u);
    EXPECT_EQ(fetched.at(key.File("download/" + kCardName)), DriverCardFile());
    EXPECT_EQ(fetched.at(key.File(kCardC1BName)), DriverCardFile("2000000123456700", "MARTIN"));

    Pull();
    EXPECT_EQ(Tick(), Events{dsetDisconnected});
    EXPECT_EQ(source.FindSession(id), nullptr);
    EXPECT_EQ(source.VolumeRoot(id), "");
}

TEST_F(UsbKeyTest, FetchedFilesAreNotOfferedAgain) {
    WriteTypicalKey();
    Plug();
    // One tick for the arrival, three for the files and one that finds nothing left to do.
    for (int i = 0; i < 5; ++i) Tick();
    Pull();
    Tick();
    Plug();
    EXPECT_EQ(Tick(), (Events{dsetConnecting, dsetConnected}));
    const std::uint32_t id = SessionID();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(source.GetItem(id, i)->New);
    // A file already fetched still uses up its tick, but silently: the first two ticks raise
    // nothing and the third, at the last file, closes the session.
    EXPECT_EQ(Tick(), Events{});
    EXPECT_EQ(Tick(), Events{});
    EXPECT_EQ(Tick(), Events{dsetDisconnecting});
}

TEST_F(UsbKeyTest, FilesTheOwnerDidNotAskForStayNew) {
    WriteTypicalKey();
    // An empty request declines the file, so dsetIdentified is not followed by data. Being offered
    // does not clear New; the file has to be fetched.
    answer.clear();
    Plug();
    Tick();
    EXPECT_EQ(Tick(), Events{dsetIdentified});
    for (int i = 0; i < 3; ++i) Tick();
    Pull();
    Tick();
    Plug();
    Tick();
    const std::uint32_t id = SessionID();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(source.GetItem(id, i)->New);
}

TEST_F(UsbKeyTest, AKeyWithoutTachographFilesClosesAtTheFirstTick) {
    key.WriteFile("download/notes.txt", "nothing here");
    Plug();
    EXPECT_EQ(Tick(), (Events{dsetConnecting, dsetConnected}));
    EXPECT_EQ(Tick(), Events{dsetDisconnecting});
    EXPECT_EQ(Tick(), Events{});
}

TEST_F(UsbKeyTest, VolumesPresentAtCreationAreNotSessions) {
    WriteTypicalKey();
    Plug();
    // The volume is already in the list when this source is built, so it counts as known and its
    // files raise no events.
    TZem_Source1BUsbKey late(std::make_unique<FakeVolumeMonitor>(plugged));
    EventRecorder lateOwner(late);
    late.TimerStep(0);
    EXPECT_TRUE(lateOwner.events.empty());
}

TEST_F(UsbKeyTest, TwoVolumesAreTwoSessions) {
    TempFolder second;
    second.WriteFile(kCardC1BName, AsText(DriverCardFile()));
    WriteTypicalKey();
    Plug();
    plugged.push_back({second.Path(), "/dev/sdy1"});
    EXPECT_EQ(Tick(), (Events{dsetConnecting, dsetConnected, dsetConnecting, dsetConnected}));
    ASSERT_EQ(source.Sessions().Count(), 2);
    // Each volume hands out one file per tick. The second holds a single file and closes here,
    // while the first has two left for the next two ticks.
    EXPECT_EQ(Tick(), (Events{dsetIdentified, dsetDataAvailable, dsetIdentified,
                              dsetDataAvailable, dsetDisconnecting}));
    Tick();
    Tick();
    Pull();
    EXPECT_EQ(Tick(), (Events{dsetDisconnected, dsetDisconnected}));
    EXPECT_EQ(source.Sessions().Count(), 0);
}

TEST_F(UsbKeyTest, FoldersAreFoundInAnyCaseAndListedOnce) {
    key.WriteFile("DownLoad/" + kCardName, AsText(DriverCardFile()));
    // The first three entries name the same folder once case, slash style and trailing slash are
    // ignored; the missing one adds nothing.
    source.SetFolders({"\\DOWNLOAD", "\\download\\", "/Download/", "\\missing"});
    Plug();
    Tick();
    EXPECT_EQ(source.GetItemCount(SessionID()), 1);
}

TEST(UsbKeyExtensions, BecomeMasks) {
    std::vector<TVolume> none;
    TZem_Source1BUsbKey source(std::make_unique<FakeVolumeMonitor>(none));
    struct Case {
        std::string text;
        std::vector<std::string> masks;
    };
    const std::vector<Case> cases = {
        {".V1B;.C1B;.DDD", {"*.V1B", "*.C1B", "*.DDD"}},
        {".V1B;;V1B", {"*.V1B", "V1B"}},
        {";", {}},
        {"", {}},
    };
    // One source serves all cases, so each call must replace the earlier masks. Only text with a
    // leading dot gains a star: V1B stays a mask for that exact name.
    for (const auto& c : cases) {
        source.SetExtensions(c.text);
        EXPECT_EQ(source.Extensions(), c.masks) << c.text;
    }
}

TEST(FileMask, StarAndQuestionMarkWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* mask;
        bool match;
    };
    const std::vector<Case> cases = {
        {"card.DDD", "*.DDD", true},   {"card.ddd", "*.DDD", true},   {"card.DDDX", "*.DDD", false},
        {"V1B", "V1B", true},          {"x.V1B", "V1B", false},       {"a.b.C1B", "*.C1B", true},
        {"C1.DDD", "C?.DDD", true},    {"C12.DDD", "C?.DDD", false},  {"", "*", true},
        {"abc", "a*b*c", true},        {"abxc", "a*b*c*", true},      {"ab", "a*b*c", false},
    };
    // A mask must cover the whole name, which is why card.DDDX fails *.DDD. A star may stand for
    // no characters, a question mark for exactly one.
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
    }
}

}  // namespace
}  // namespace karvelon::acquisition::test::test_uZemSource1BUsbKey
