/*
 * Checks the cleanup of remembered reader devices, unused port numbers and driver files against
 * in-memory fakes. A test scripts the dialog answers, passes a hand-built scan and then compares
 * the questions shown, the instances removed, the port bits and the files left. On a confirmed run
 * Clean takes the absent devices first, then the unused ports, and requests one rescan.
 * DeleteDriverFiles checks that no unit is plugged, asks, deletes and reports a count. Answers are
 * used up in the order of the questions, so a changed dialog order breaks the scripts.
 */
#include "diagnostic/devices/DeviceCleanup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagnostic/devices/tests/Fakes.h"

namespace karvelon::diagnostic::test_DeviceCleanup {
namespace {

// Expected when the scan counts a blank component, even if hub, reader and well are all found. The
// texts are compared whole, so a changed accent or line break fails the test.
constexpr const char* kBlankQuestion =
    "Un RUX-Reader non-programmé est connecté sur ce poste !\n"
    "\n"
    "Il n'est pas conseillé de procéder à l'opération de nettoyage.\n"
    "(La phrase \"RUX-Reader Ok\" doit apparaître en vert\n"
    "si le RUX-Reader et son pilote sont correctement installés.)\n"
    "\n"
    "Confirmez-vous cette opération ?";
// Expected when no blank component is counted and hub, reader and well are all found.
constexpr const char* kOkQuestion =
    "Le RUX-Reader et son pilote sont correctement installés.\n"
    "\n"
    "L'opération de nettoyage supprimera les informations\n"
    "d'installation concernant les RUX-Reader anciennement\n"
    "connectés à ce poste.\n"
    "\n"
    "Confirmez-vous cette opération ?";
// Expected for a partial unit too: hub and reader without the well still give this text.
constexpr const char* kNoneQuestion =
    "Aucun RUX-Reader n'est connecté sur ce poste.\n"
    "\n"
    "Si vous souhaitez utiliser un RUX-Reader, il est conseillé\n"
    "de le connecter avant l'opération de nettoyage.\n"
    "(La phrase \"RUX-Reader Ok\" doit apparaître en vert\n"
    "si le RUX-Reader et son pilote sont correctement installés.)\n"
    "\n"
    "Confirmez-vous cette opération ?";
// Shown as a message, so it uses up no scripted answer.
constexpr const char* kNoUnusedPort = "Il n'y a pas de numéro de port COM inutilisé !";
// Ends with a line break because the device's listed text follows on its own line.
constexpr const char* kRemoveQuestion = "Confirmez-vous la suppression du périphérique suivant ?\n";

// The instance doubles as the friendly name, so the remover's record can be compared with the
// names given here. The flags come from the real recognition: an id with vid_1a2b becomes a
// maker's component.
ListedDevice Listed(const std::string& instance, const std::string& id) {
    TDeviceEnumDevice device;
    device.instance = instance;
    device.hardwareId = id;
    device.friendlyName = instance;
    const ComponentFlags flags = RecogniseComponent(id, 0x1A2B);
    return {DisplayText(device, flags), device, flags};
}

class DeviceCleanupTest : public ::testing::Test {
protected:
    DeviceCleanupTest() { cleanup.OnRescanRequest = [this] { ++rescans; }; }

    // Absent: the programming tool's driver, blank and maker's components, the download key.
    static ScanResults StaleScan() {
        ScanResults scan;
        // The order matters: tests index this list (1 blank hub, 3 blank reader, 5 blank bridge)
        // and expect removals in the same order. The first entry has the blank hub's hardware id
        // and differs only in its name, yet it must be neither asked about nor removed. The key
        // must stay as well.
        scan.absent = {Listed("Serial ROM Writing Driver", "vid_0409&pid_0050"),
                       Listed("blank hub", "vid_0409&pid_0050"),
                       Listed("old well", "vid_1a2b&pid_0101"),
                       Listed("blank reader", "vid_04e6&pid_e001"),
                       Listed("key", "USBSTOR\\DiskGeneric_Downloadkey_____"),
                       Listed("blank bridge", "vid_067b&pid_2303")};
        return scan;
    }

    FakeDialogs dialogs;
    FakePortStore ports;
    RecordingRemover remover;
    FakeDriverFiles files;
    // Works on the four fakes above, so they have to be declared before it and outlive it.
    DeviceCleanup cleanup{dialogs, ports, &remover, files};
    int rescans = 0;
};

TEST_F(DeviceCleanupTest, ConfirmationTextByState) {
    ScanResults blank;
    blank.blankCount = 1;
    blank.found.hub = blank.found.reader = blank.found.well = true;  // a blank one first
    ScanResults ok;
    ok.found.hub = ok.found.reader = ok.found.well = true;
    ScanResults none;
    none.found.hub = none.found.reader = true;
    const std::pair<ScanResults, const char*> cases[] = {{blank, kBlankQuestion}, {ok, kOkQuestion}, {none, kNoneQuestion}};
    for (const auto& [scan, question] : cases) {
        FakeDialogs declined;
        declined.answers = {DialogAnswer::No};
        DeviceCleanup refused(declined, ports, &remover, files);
        refused.OnRescanRequest = [this] { ++rescans; };
        // Only the counters and found flags vary by case. The absent devices stay, so a refusal
        // that failed to stop the run would show up in the remover.
        ScanResults stale = StaleScan();
        stale.blankCount = scan.blankCount;
        stale.found = scan.found;
        refused.Clean(stale, {"COM3"}, true);
        // Exactly one text: after No, neither a device question nor the one for COM3 may follow.
        ASSERT_EQ(declined.shown, std::vector<std::string>{question});
    }
    // Declined: nothing removed, released or rescanned.
    EXPECT_TRUE(remover.removed.empty());
    EXPECT_EQ(rescans, 0);
}

TEST_F(DeviceCleanupTest, BlankComponentsAskedOneByOneMakersRemovedAtOnce) {
    const ScanResults scan = StaleScan();
    // Confirm; blank hub: no (skipped); blank reader: yes; blank bridge: cancel (the end).
    dialogs.answers = {DialogAnswer::Yes, DialogAnswer::No, DialogAnswer::Yes, DialogAnswer::Cancel};
    cleanup.Clean(scan, {}, true);
    // The maker's well goes without a question, between the two questions around it. Cancel ends
    // the device questions and leaves the bridge.
    EXPECT_EQ(remover.removed, (std::vector<std::string>{"old well", "blank reader"}));
    // One confirmation, three device questions and one message make five texts. The message and
    // the rescan show that Cancel stops the device step only, not the whole cleanup.
    ASSERT_EQ(dialogs.shown.size(), 5u);
    EXPECT_EQ(dialogs.shown[0], kNoneQuestion);
    EXPECT_EQ(dialogs.shown[1], kRemoveQuestion + scan.absent[1].text);
    EXPECT_EQ(dialogs.shown[2], kRemoveQuestion + scan.absent[3].text);
    EXPECT_EQ(dialogs.shown[3], kRemoveQuestion + scan.absent[5].text);
    EXPECT_EQ(dialogs.shown[4], kNoUnusedPort);
    EXPECT_EQ(rescans, 1);
}

TEST_F(DeviceCleanupTest, WithoutConfirmationEverythingGoes) {
    ports.Reserve(3);
    ports.Reserve(5);
    // With confirmation off no answer is scripted; a question asked by mistake would be answered
    // Cancel and also appear in the shown texts.
    cleanup.Clean(StaleScan(), {"COM3", "COM5"}, false);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(remover.removed, (std::vector<std::string>{"blank hub", "old well", "blank reader", "blank bridge"}));
    EXPECT_FALSE(ports.Reserved(3));
    EXPECT_FALSE(ports.Reserved(5));
    EXPECT_EQ(rescans, 1);

    // No rescan callback is set on this object either, and the message about no unused port must
    // stay away when confirmation is off.
    DeviceCleanup noRemover(dialogs, ports, nullptr, files);
    noRemover.Clean(StaleScan(), {}, false);  // nothing can be removed: no harm
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DeviceCleanupTest, UnusedPortsAskedWithYesToAll) {
    struct Case {
        std::vector<std::string> unused;
        std::deque<DialogAnswer> answers;  // after the cleanup's confirmation
        std::vector<std::string> questions;
        std::vector<int> released;
    } const cases[] = {
        {{"COM3"}, {DialogAnswer::Yes}, {"Le port COM3 est inutilisé.\nSupprimer le port COM3 ?"}, {3}},
        {{"COM3", "COM5", "COM9"},
         {DialogAnswer::No, DialogAnswer::YesToAll},
         {"Les ports COM3, COM5, COM9 sont inutilisés.\nSupprimer le port COM3 ?",
          "Les ports COM3, COM5, COM9 sont inutilisés.\nSupprimer le port COM5 ?"},
         {5, 9}},
        {{"COM3", "COM5"},
         {DialogAnswer::Ok, DialogAnswer::Yes},
         {"Les ports COM3, COM5 sont inutilisés.\nSupprimer le port COM3 ?",
          "Les ports COM3, COM5 sont inutilisés.\nSupprimer le port COM5 ?"},
         {5}},
        {{"COM3", "COM5"},
         {DialogAnswer::Cancel},  // the dialog closed
         {"Les ports COM3, COM5 sont inutilisés.\nSupprimer le port COM3 ?"},
         {}},
    };
    for (const Case& c : cases) {
        FakePortStore store;
        // The same three numbers are reserved in each case, even when not listed as unused, so a
        // stray release is noticed.
        for (int number : {3, 5, 9})
            store.Reserve(number);
        FakeDialogs asked;
        asked.answers = c.answers;
        asked.answers.push_front(DialogAnswer::Yes);
        DeviceCleanup clean(asked, store, &remover, files);
        clean.Clean(ScanResults{}, c.unused, true);
        // Leaves out the cleanup's confirmation; the empty scan adds no device questions, so the
        // rest concern ports.
        const std::vector<std::string> questions(asked.shown.begin() + 1, asked.shown.end());
        EXPECT_EQ(questions, c.questions) << c.unused.size();
        for (int number : {3, 5, 9}) {
            const bool released = std::find(c.released.begin(), c.released.end(), number) != c.released.end();
            EXPECT_EQ(store.Reserved(number), !released) << number;
        }
    }
}

TEST_F(DeviceCleanupTest, DriverFilesRefusedWhileTheUnitIsPlugged) {
    ScanResults plugged;
    // One present maker's component is enough for a refusal, which comes as a warning with no
    // question after it.
    plugged.present.push_back(Listed("hub", "vid_1a2b&pid_0201"));
    files.Add("C:\\WINDOWS\\inf\\oem1.inf", "ruwpl.inf");
    EXPECT_FALSE(cleanup.DeleteDriverFiles(plugged).has_value());
    EXPECT_EQ(dialogs.shown, std::vector<std::string>{"Veuillez d'abord débrancher le RUX-Reader du poste. Merci."});
    EXPECT_EQ(dialogs.kinds, std::vector<DialogKind>{DialogKind::Warning});

    dialogs.shown.clear();
    dialogs.answers = {DialogAnswer::No};
    EXPECT_FALSE(cleanup.DeleteDriverFiles(ScanResults{}).has_value());
    EXPECT_EQ(dialogs.shown,
              std::vector<std::string>{"Etes-vous sûr de vouloir supprimer les fichiers des pilotes du RUX-Reader ?"});
    // Covers both refusals, since the record of attempts is not cleared between them.
    EXPECT_TRUE(files.deleteAttempts.empty());
    EXPECT_TRUE(files.Has("C:\\WINDOWS\\inf\\oem1.inf"));
}

TEST_F(DeviceCleanupTest, DriverFilesDeletedAndCountedBySystemVersion) {
    struct Case {
        WindowsVersion version;
        std::vector<std::string> systemFiles;  // present before
        int deleted, attempted;
    } const cases[] = {
        {WindowsVersion::Nt5OrLater,
         {"C:\\WINDOWS\\system32\\RUXFL2K.cat", "C:\\WINDOWS\\system32\\Drivers\\RUX2PL.sys"},
         6, 10},
        {WindowsVersion::Win9x,
         {"C:\\WINDOWS\\system32\\RUXCR9X.cat", "C:\\WINDOWS\\system32\\RUXSPL.vxd",
          "C:\\WINDOWS\\System32\\Drivers\\RUX9PL.sys", "C:\\WINDOWS\\system32\\RUXFL2K.cat"},
         7, 12},
        {WindowsVersion::None, {}, 4, 6},
    };
    for (const Case& c : cases) {
        FakeDriverFiles tree;
        tree.version = c.version;
        // An inf file is chosen by the driver name in its text, in either case, and its pnf file
        // goes with it. The file machine.inf names no such driver and must survive.
        tree.Add("C:\\WINDOWS\\inf\\oem1.inf", "[Version]\nCatalogFile=ruwpl.inf\n");
        tree.Add("C:\\WINDOWS\\inf\\oem1.pnf");
        tree.Add("C:\\WINDOWS\\inf\\oem2.inf", "CopyFiles = SERWPL.INF");
        tree.Add("C:\\WINDOWS\\inf\\oem2.pnf");
        tree.Add("C:\\WINDOWS\\inf\\machine.inf", "[Version]\nClass=System\n");
        tree.Add("C:\\WINDOWS\\inf\\sub\\oem9.inf", "RUWPL.INF");  // not in the folder searched
        for (const std::string& file : c.systemFiles)
            tree.Add(file);
        FakeDialogs asked;
        asked.answers = {DialogAnswer::Yes};
        DeviceCleanup clean(asked, ports, &remover, tree);
        const auto count = clean.DeleteDriverFiles(ScanResults{});
        ASSERT_TRUE(count.has_value());
        EXPECT_EQ(count->deleted, c.deleted);
        EXPECT_EQ(count->attempted, c.attempted);
        EXPECT_EQ(asked.shown.back(), "La procédure a supprimé " + std::to_string(c.deleted) + " fichiers sur " +
                                          std::to_string(c.attempted) + ".");
        EXPECT_FALSE(tree.Has("C:\\WINDOWS\\inf\\oem1.inf") || tree.Has("C:\\WINDOWS\\inf\\oem2.pnf"));
        EXPECT_TRUE(tree.Has("C:\\WINDOWS\\inf\\machine.inf"));
        EXPECT_TRUE(tree.Has("C:\\WINDOWS\\inf\\sub\\oem9.inf"));
        // This catalogue belongs to the Nt5OrLater list only: deleted there, left in place under
        // Win9x, and not added at all for None.
        EXPECT_EQ(tree.Has("C:\\WINDOWS\\system32\\RUXFL2K.cat"), c.version == WindowsVersion::Win9x);
    }
}

TEST_F(DeviceCleanupTest, OlderSystemsAreNotHandled) {
    files.version = WindowsVersion::Older;
    files.Add("C:\\WINDOWS\\inf\\oem1.inf", "RU2CR.INF");
    dialogs.answers = {DialogAnswer::Yes};
    // No count comes back, yet the inf file is gone: the version is refused only after the inf
    // folder has been handled.
    EXPECT_FALSE(cleanup.DeleteDriverFiles(ScanResults{}).has_value());
    EXPECT_EQ(dialogs.shown.back(), "Version de Windows non-géré !");
    EXPECT_FALSE(files.Has("C:\\WINDOWS\\inf\\oem1.inf"));
}

TEST_F(DeviceCleanupTest, ThisSystemHasNoDriverFiles) {
    SystemDriverFiles system;
    dialogs.answers = {DialogAnswer::Yes};
    DeviceCleanup clean(dialogs, ports, nullptr, system);
    // The Yes is still needed; with no files to try, a count is returned all the same and reads 0
    // of 0.
    const auto count = clean.DeleteDriverFiles(ScanResults{});
    ASSERT_TRUE(count.has_value());
    EXPECT_EQ(dialogs.shown.back(), "La procédure a supprimé 0 fichiers sur 0.");
}

}  // namespace
}  // namespace karvelon::diagnostic::test_DeviceCleanup
