#pragma once
// The scenario of the simulated scanner: a text file named by the environment variable
// LUMO7SIM_SCENARIO, read at every lumo7Open. One "key = value" a line, "#" starts a comment,
// numbers decimal or 0x hexadecimal, file names relative to the scenario's folder:
//   disc = disc.pgm            binary PGM, 1440 columns (minutes) by the sensor line's pixels
//   rotation = 0               the disc column read at minute m is (m + rotation) mod 1440
//   disc-present = yes         default: yes when a disc is given
//   skip = 100 500             minutes the scanner misses in a whole-disc read
//   read-time = 0              milliseconds a whole-disc read lasts (the turn of the disc)
//   hand = 4 12                one hand-reading state (key code, position), in call order
//   power = on                 off: port 1 reads 0, the motor and the disc reads fail
//   keys = 0x04                key byte bits 0-5 held down (back, fast, C, T, D, R)
//   clock = normal             normal, absent (never a top) or stuck (always a top)
//   clock-half-period = 2      high-nibble reads of port 1 between two clock edges
//   ccd-wait = 5               reads of port 1 after an integration pulse before its end shows
//   origin = 0 20              arc of the origin mark: first minute and length (0: no mark)
//   position = 0               disc position at the open, in minutes
//   port2 = 0x00               value read from port 2 until it is written
//   plate = no                 yes: the USB test plate (port 1 echoes port 0) instead of a scanner
//   loopback-faults = 3 6      loop-back test steps whose echo comes back wrong
//   vendor = 0x04B4 / product = 0xEE05 / version = 0x0100
//                              product: default 0xEE05 when the EEPROM record begins with 0xC0
//                              at the open, else 0xEE03
//   eeprom = eeprom.bin        16-byte record kept in that file (blank: 16 x 0xFF)
//   open-fail = 100 101        interface numbers whose open fails ("all" for every one)
//   fail = lumo7InitLpt        entries that fail on every call
//   log = calls.log            call log, one line a call, appended
//   log-ports = yes            no: the port entries' calls are left out of the log
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace karvelon::lumo7sim {

inline constexpr int kMinutes = 1440;

enum class ClockMode { Normal, Absent, Stuck };

struct HandState {
    int keys = 0;
    int position = 0;
};

struct Scenario {
    // Grey levels, pixel p of column c at p * kMinutes + c.
    std::vector<std::uint8_t> disc;
    int linePixels = 0;
    bool discPresent = false;
    int rotation = 0;
    std::set<int> skippedMinutes;
    int readMilliseconds = 0;

    std::vector<HandState> hand;

    bool poweredOff = false;
    int keys = 0;
    ClockMode clock = ClockMode::Normal;
    int clockHalfPeriod = 2;
    int ccdWait = 5;
    int originStart = 0;
    int originLength = 20;
    int position = 0;
    int port2 = 0;
    bool testPlate = false;
    std::set<int> loopbackFaults;

    std::int32_t vendor = 0x04B4;
    std::optional<std::int32_t> product;
    std::int32_t version = 0x0100;
    std::filesystem::path eeprom;
    std::set<std::int32_t> openFailures;
    bool openFailsAll = false;
    std::set<std::string> failingEntries;
    std::filesystem::path log;
    bool logPorts = true;
};

struct ScenarioReading {
    Scenario scenario;
    std::vector<std::string> errors;
};

// Reads the scenario file (none: the default scenario, a scanner without disc).
ScenarioReading ReadScenario(const char* file);

// The scenario of a text, file names taken relative to folder.
ScenarioReading ParseScenario(const std::string& text, const std::filesystem::path& folder);

}  // namespace karvelon::lumo7sim
