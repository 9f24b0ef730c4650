/*
 * Supplies the surroundings that a DiagnosticCore needs, as a base for test fixtures. A test plugs
 * parts into the device tree, calls Make to build a core over the shared fakes, ticks it and reads
 * back what the fakes recorded. The tree and the fakes outlive each core, so state left by one
 * Make is seen by the next.
 */
#pragma once
// A workstation for the core's tests: a generated device tree whose ports are pseudo-terminals,
// the devices' fakes and the core's fakes; the unit's parts are plugged and unplugged by the
// test.
#include <filesystem>
#include <memory>
#include <string>

#include "diagnostic/DiagnosticCore.h"
#include "diagnostic/devices/tests/Fakes.h"
#include "diagnostic/tests/CoreFakes.h"
#include "platform/testing/DeviceTree.h"
#include "platform/testing/PtyPair.h"
#include "platform/testing/TempFolder.h"

namespace karvelon::diagnostic {

// The devices, the bridge and the plugged programmed parts must share this id, or the parts would
// not be taken for the maker's.
constexpr std::uint16_t kBenchMaker = 0x1A2B;

struct CoreBench {
    // Call it again for a fresh core. Make(false) leaves starter.programs as it was, so a test
    // that depends on the set fills or clears it after this call.
    DiagnosticCore& Make(bool programming) {
        if (programming)
            starter.programs = {kHubWriter, kRomFlasher, kCellScribe};
        core = std::make_unique<DiagnosticCore>(
            DiagnosticLinks{devices, bridge, settings, cleanup, dialogs, starter, clock, tests, {}, {}});
        return *core;
    }

    void PlugBlankBridge() {
        tree.AddUsbDevice("1-3", 0x067B, 0x2303, "Prolific", "USB-Serial Controller");
        tree.AddUsbTty("1-3", "ttyUSB0", blankLine.PortName());
    }
    void PlugBlankReader() { tree.AddUsbDevice("1-2", 0x04E6, 0xE001); }
    // The hub is plugged in every case; with both arguments false it stands alone. The well brings
    // ttyUSB1, distinct from the blank bridge's ttyUSB0, so both can be plugged together.
    void PlugProgrammed(bool reader = true, bool well = true) {
        tree.AddUsbDevice("1-4", kBenchMaker, 0x0201, "ZEM", "Hub RUX-Reader");
        if (reader)
            tree.AddUsbDevice("1-5", kBenchMaker, 0x0301, "ZEM", "Lecteur de cartes");
        if (well) {
            tree.AddUsbDevice("1-6", kBenchMaker, 0x0101, "ZEM", "Puits de déchargement");
            tree.AddUsbTty("1-6", "ttyUSB1", wellLine.PortName());
        }
    }
    void UnplugAll() {
        // Keep this list in step with the bus paths used above; a test that plugs another path
        // removes it itself.
        for (const char* bus : {"1-1", "1-2", "1-3", "1-4", "1-5", "1-6"})
            tree.RemoveUsbDevice(bus);
    }
    std::string WellPort() const { return (tree.DevRoot() / "ttyUSB1").string(); }

    // The order of the members matters: later ones are built from earlier ones, such as list from
    // tree and cleanup from dialogs, store and files. The core comes last and is destroyed first.
    testing::TempFolder folder;
    DiagnosticSettings settings{std::filesystem::path(folder.Path()) / kDiagnosticSettingsFile};
    testing::DeviceTree tree;
    platform::DeviceList list{tree.SysRoot(), tree.DevRoot()};
    FakePortStore store;
    ReaderDevices devices{list, store, kBenchMaker};
    testing::PtyPair blankLine, wellLine;
    RecordingProgrammer programmer;
    SerialBridge bridge{programmer, kBenchMaker};
    FakeDialogs dialogs;
    RecordingRemover remover;
    FakeDriverFiles files;
    DeviceCleanup cleanup{dialogs, store, &remover, files};
    FakeStarter starter;
    FakeClock clock;
    ScriptedTests tests;
    std::unique_ptr<DiagnosticCore> core;
};


}  // namespace karvelon::diagnostic
