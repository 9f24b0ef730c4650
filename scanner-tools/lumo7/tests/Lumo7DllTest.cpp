/*
 * Tests the run-time binding against a simulated scanner library that Lumo7Bench supplies and
 * whose calls it logs. A typical test builds a bench, may set a scenario, calls BindHere before
 * the load, then checks both the results and the logged calls. The loaded library and its pointers
 * are process-wide state, so what a load does depends on what is already loaded. AllWrappers
 * supplies one ready call per wrapper, which lets the bound and the cleared state be checked entry
 * by entry.
 */
#include "scanner-tools/lumo7/Lumo7Dll.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scanner-tools/testing/Lumo7Bench.h"

namespace karvelon {
namespace {

using testing::Lumo7Bench;
using testing::Lumo7SimulatorBuild;
namespace fs = std::filesystem;

// Pairs an entry's name with a ready call, so one loop can check the name lookup and the wrapper
// together and name the entry when a check fails.
struct Wrapper {
    std::string name;
    std::function<int32_t()> call;
};

// Every wrapper, called with valid arguments.
std::vector<Wrapper> AllWrappers() {
    // Static storage lets the lambdas use these without a capture and keeps the buffers alive
    // after the list is returned, which is when the calls are made.
    static int32_t a, b, c;
    static uint8_t record[16], day[360], buffer[256], keys;
    static uint16_t minutes;
    // One zone takes one pair, so the calls below pass zoneCount 1 and highIndex 1, the last index
    // of this array.
    static const int32_t pairs[2] = {10, 1};
    return {
        {"lumo7Open", [] { return lumo7Open(100); }},
        {"lumo7Close", [] { return lumo7Close(); }},
        {"lumo7GetVidPid", [] { return lumo7GetVidPid(&a, &b, &c); }},
        {"lumo7GetEEPROM", [] { return lumo7GetEEPROM(record); }},
        {"lumo7SetEEPROM", [] { return lumo7SetEEPROM(record); }},
        {"lumo7EcrirePort", [] { return lumo7EcrirePort(0, 0x3F); }},
        {"lumo7LirePort", [] { return lumo7LirePort(1, &a); }},
        {"lumo7InitLpt", [] { return lumo7InitLpt(20); }},
        {"lumo7LptStandby", [] { return lumo7LptStandby(); }},
        {"lumo7SetNoClock", [] { return lumo7SetNoClock(1); }},
        {"lumo7SetQX7", [] { return lumo7SetQX7(1); }},
        {"lumo7LireDisque", [] { return lumo7LireDisque(1, pairs, 1, buffer, sizeof buffer); }},
        {"lumo7DebutLectureManuelle", [] { return lumo7DebutLectureManuelle(0); }},
        {"lumo7EtatLectureManuelle", [] { return lumo7EtatLectureManuelle(&keys, &minutes); }},
        {"lumo7FinirLectureManuelle", [] { return lumo7FinirLectureManuelle(day); }},
        {"lumo7MoteurNegatifN", [] { return lumo7MoteurNegatifN(1, 20); }},
        {"lumo7MoteurPositifN", [] { return lumo7MoteurPositifN(1, 20); }},
        {"lumo7LireCCD", [] { return lumo7LireCCD(1, pairs, 1, buffer, sizeof buffer); }},
        {"lumo7GotoOriginePositif", [] { return lumo7GotoOriginePositif(20); }},
    };
}

// Use it only while nothing is loaded: with a library in place these calls, lumo7Open and
// lumo7Close among them, would really reach it.
void ExpectEveryWrapperUnbound() {
    for (const Wrapper& wrapper : AllWrappers()) {
        EXPECT_EQ(wrapper.call(), -1) << wrapper.name;
        EXPECT_FALSE(Lumo7EntryBound(wrapper.name)) << wrapper.name;
    }
}

TEST(Lumo7Binding, WithoutLibraryNothingLoadsAndEveryWrapperGivesMinusOne) {
    Lumo7Bench bench(std::vector<std::string>{});
    bench.BindHere();
    EXPECT_EQ(LoadLumo7Dll(100), -1);
    EXPECT_EQ(LoadLumo7DllTse(100), -1);
    EXPECT_FALSE(Lumo7DllLoaded());
    EXPECT_FALSE(Lumo7DllLoadError().empty());
    ExpectEveryWrapperUnbound();
    EXPECT_EQ(UnloadLumo7Dll(), -1);
}

TEST(Lumo7Binding, EveryEntryOfTheSimulatorIsBoundAndCalled) {
    Lumo7Bench bench;
    bench.BindHere();
    ASSERT_EQ(LoadLumo7Dll(100), 0);
    // The load has logged its own lumo7Open; clearing the log here leaves just the loop's calls to
    // be counted at the end.
    bench.ClearCalls();
    for (const Wrapper& wrapper : AllWrappers()) {
        EXPECT_TRUE(Lumo7EntryBound(wrapper.name)) << wrapper.name;
        // Open and Close are checked for binding but not called, so the interface opened by the
        // load stays open for the other calls.
        if (wrapper.name != "lumo7Open" && wrapper.name != "lumo7Close") {
            EXPECT_EQ(wrapper.call(), 0) << wrapper.name;
        }
    }
    // The ten entries no program calls are bound by name too; the simulator leaves them out.
    for (const char* unused : {"lumo7GetVersionNum", "lumo7LireDisqueToFile", "lumo7MoteurNegatif",
                               "lumo7MoteurPositif", "lumo7GetTouches", "lumo7AllumeLed", "lumo7GetPosition",
                               "lumo7SetPosition", "lumo7GotoPosition", "lumo7GotoOrigineNegatif"})
        EXPECT_FALSE(Lumo7EntryBound(unused)) << unused;
    EXPECT_FALSE(Lumo7EntryBound("lumo7Unknown"));
    // 19 wrappers less the two skipped make 17 logged calls, so a wrapper that gave 0 without
    // reaching the library would show up here.
    EXPECT_EQ(bench.CallNames().size(), AllWrappers().size() - 2);
}

TEST(Lumo7Binding, AMissingEntryGivesMinusOneForItsWrapperOnly) {
    Lumo7Bench bench({"LUMO7DLL.DLL"}, Lumo7SimulatorBuild::WithoutGetVidPid);
    bench.BindHere();
    ASSERT_EQ(LoadLumo7Dll(100), 0);
    // The 7s are markers: vendor still reading 7 after the -1 shows that the wrapper did not write
    // to it.
    int32_t vendor = 7, product = 7, version = 7;
    EXPECT_EQ(lumo7GetVidPid(&vendor, &product, &version), -1);
    EXPECT_EQ(vendor, 7);
    EXPECT_FALSE(Lumo7EntryBound("lumo7GetVidPid"));
    EXPECT_EQ(lumo7InitLpt(20), 0);
    uint8_t record[16];
    EXPECT_EQ(lumo7GetEEPROM(record), 0);
    EXPECT_EQ(bench.CallNames(), (std::vector<std::string>{"lumo7Open", "lumo7InitLpt", "lumo7GetEEPROM"}));
}

TEST(Lumo7Binding, ASecondLoadOpensNothing) {
    Lumo7Bench bench;
    bench.BindHere();
    EXPECT_EQ(LoadLumo7Dll(100), 0);
    // A second open would put 101 or 102 in the log. The TSE load gives way to the loaded library
    // too and does not change files.
    EXPECT_EQ(LoadLumo7Dll(101), 0);
    EXPECT_EQ(LoadLumo7DllTse(102), 0);
    EXPECT_EQ(bench.CallsOf("lumo7Open"), (std::vector<std::string>{"lumo7Open(100) = 0"}));
    EXPECT_EQ(Lumo7DllFile().filename(), "LUMO7DLL.DLL");
}

TEST(Lumo7Binding, AFailedOpenIsReturnedAndLeavesTheLibraryLoaded) {
    Lumo7Bench bench;
    // The library file itself loads normally; it is lumo7Open(100) that fails, which keeps this
    // case apart from a failed load.
    bench.Scenario("open-fail = 100");
    bench.BindHere();
    const int32_t failed = LoadLumo7Dll(100);
    EXPECT_NE(failed, 0);
    EXPECT_NE(failed, -1);  // the library's own code, not the binding's
    EXPECT_TRUE(Lumo7DllLoaded());
    // The binding's rule: loaded means 0, without opening the next interface.
    EXPECT_EQ(LoadLumo7Dll(101), 0);
    // The count stays at 1: the load with 101 answered 0 from the loaded state alone, so that 0
    // does not say that an interface is open.
    EXPECT_EQ(bench.CallsOf("lumo7Open").size(), 1u);
}

TEST(Lumo7Binding, UnloadGivesCloseResultAndClearsEveryBinding) {
    struct Case {
        const char* scenario;
        bool expectZero;
    };
    // Run with a Close that succeeds and with one that fails, since a failing Close must not keep
    // the handle or the pointers in place.
    for (const Case& c : {Case{"", true}, Case{"fail = lumo7Close", false}}) {
        Lumo7Bench bench;
        bench.Scenario(c.scenario);
        bench.BindHere();
        ASSERT_EQ(LoadLumo7Dll(100), 0);
        const int32_t closed = UnloadLumo7Dll();
        EXPECT_EQ(closed == 0, c.expectZero) << c.scenario;
        // -1 means nothing was loaded, so the result of a failing Close has to be some other
        // nonzero code.
        EXPECT_NE(closed, -1) << c.scenario;
        EXPECT_FALSE(Lumo7DllLoaded());
        EXPECT_TRUE(Lumo7DllFile().empty());
        ExpectEveryWrapperUnbound();
        EXPECT_EQ(UnloadLumo7Dll(), -1);
        // The wrappers and a second unload were called after the first unload, yet the log holds
        // one Open and one Close: none of those later calls reached the library.
        EXPECT_EQ(bench.CallNames(), (std::vector<std::string>{"lumo7Open", "lumo7Close"}));
    }
}

TEST(Lumo7Binding, TheSemiAutomaticLoadPrefersTheTseLibrary) {
    struct Case {
        std::vector<std::string> files;
        std::string loaded;
    };
    // With both files present the TSE one wins; with a single file that one is taken, whichever it
    // is. The last row shows that the name is matched in any case and reported as spelled on disk.
    const Case cases[] = {
        {{"LUMO7DLL.DLL", "LUMO7DLLTSE.DLL"}, "LUMO7DLLTSE.DLL"},
        {{"LUMO7DLL.DLL"}, "LUMO7DLL.DLL"},
        {{"LUMO7DLLTSE.DLL"}, "LUMO7DLLTSE.DLL"},
        {{"lumo7dlltse.dll", "Lumo7Dll.dll"}, "lumo7dlltse.dll"},
    };
    for (const Case& c : cases) {
        // Each row has to start with nothing loaded: a library still in place would make the load
        // return 0 without the lumo7Open(3) expected below.
        Lumo7Bench bench(c.files);
        bench.BindHere();
        EXPECT_EQ(LoadLumo7DllTse(3), 0) << c.loaded;
        EXPECT_EQ(Lumo7DllFile().filename(), c.loaded);
        EXPECT_EQ(bench.CallsOf("lumo7Open"), (std::vector<std::string>{"lumo7Open(3) = 0"}));
    }
    // The other programs never take the TSE library.
    Lumo7Bench bench({"LUMO7DLLTSE.DLL"});
    bench.BindHere();
    EXPECT_EQ(LoadLumo7Dll(3), -1);
}

TEST(Lumo7Binding, TheSemiAutomaticLoadUnloadsWhenTheOpenFails) {
    Lumo7Bench bench;
    bench.Scenario("open-fail = all");
    bench.BindHere();
    EXPECT_NE(LoadLumo7DllTse(0), 0);
    EXPECT_FALSE(Lumo7DllLoaded());
    ExpectEveryWrapperUnbound();
    // The logged lumo7Close shows that the library is closed before it is freed even though its
    // open failed.
    EXPECT_EQ(bench.CallNames(), (std::vector<std::string>{"lumo7Open", "lumo7Close"}));
}

TEST(Lumo7Binding, TheLibraryIsFoundInAnyCase) {
    Lumo7Bench bench({"lumo7dll.dll"});
    bench.BindHere();
    EXPECT_EQ(LoadLumo7Dll(100), 0);
    EXPECT_EQ(Lumo7DllFile(), fs::path(bench.Path()) / "lumo7dll.dll");
}

TEST(Lumo7Binding, AFileThatIsNoLibraryDoesNotLoad) {
    Lumo7Bench bench(std::vector<std::string>{});
    // The name matches, so the search succeeds and loading the file is what fails; the result is
    // the same -1 as for an absent file.
    bench.Folder().WriteFile("LUMO7DLL.DLL", "not a shared object");
    bench.BindHere();
    EXPECT_EQ(LoadLumo7Dll(100), -1);
    EXPECT_FALSE(Lumo7DllLoaded());
    EXPECT_FALSE(Lumo7DllLoadError().empty());
}

TEST(Lumo7Binding, ByDefaultTheLibraryIsSearchedInTheProgramsOwnFolder) {
    // Holds while no folder is set through SetLumo7DllFolder; on Linux /proc/self/exe links to the
    // running executable.
    EXPECT_EQ(Lumo7DllFolder(), fs::read_symlink("/proc/self/exe").parent_path());
    // A program copied beside the library finds it, from whatever working folder it runs in.
    Lumo7Bench bench;
    // A separate process is needed because BindHere would replace the default folder that is being
    // tested here.
    const std::string probe = bench.InstallProgram(testing::Lumo7ProbeProgram());
    const auto beside = testing::RunProgram(probe, {"100", "file"}, "/");
    EXPECT_EQ(beside.exitCode, 0);
    EXPECT_EQ(beside.output, "load 0\nfile LUMO7DLL.DLL\n");
    // The working folder is never searched.
    const auto elsewhere = testing::RunProgram(testing::Lumo7ProbeProgram(), {"100"}, bench.Path());
    EXPECT_EQ(elsewhere.exitCode, 1);
    EXPECT_EQ(elsewhere.output, "load -1\n");
}

}  // namespace
}  // namespace karvelon
