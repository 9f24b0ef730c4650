#pragma once
// The simulated disc scanner behind the library's entry points: a disc turning under a line
// sensor, the keys and signals read through the ports, the motor, the hand reading and the USB
// interface's ids and configuration record. The sensor line is also read through the ports:
// 0x15 on port 0 readies an integration, 0x17 (pulse bit 0x02) starts it and port 1 bit 6 then
// reads clear until the integration ends ("ccd-wait" reads); 0x25 starts a line, each 0x24
// clocks the next pixel out (0x25 after it skips, 0x00 after it takes), and port 1 bits 3 to 6
// then give the pixel's high nibble under 0x10 and its low nibble under 0x00. Every call is appended to the scenario's call log as
// one line: name(arguments) = result, then the values handed back, e.g.
//   lumo7EcrirePort(0, 0x14) = 0
//   lumo7LirePort(1) = 0 value=0x78
//   lumo7LireDisque(27, [67,1 4,1 4,1 53,1 2,1 ...], 160, 38880) = 0
//   lumo7EtatLectureManuelle() = 0 keys=4 position=12
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "scanner-tools/testing/lumo7sim/SimScenario.h"

namespace karvelon::lumo7sim {

// Results other than 0.
inline constexpr std::int32_t kNotOpen = -2;
inline constexpr std::int32_t kScenarioError = -3;
inline constexpr std::int32_t kOpenRefused = -4;
inline constexpr std::int32_t kFaultOnDemand = -5;
inline constexpr std::int32_t kBadArgument = -6;
inline constexpr std::int32_t kUnknownPort = -7;
inline constexpr std::int32_t kNoOrigin = -8;
inline constexpr std::int32_t kPoweredOff = -9;
inline constexpr std::int32_t kWriteFailed = -10;
inline constexpr std::int32_t kInternalError = -11;

// The environment variable naming the scenario file.
inline constexpr const char* kScenarioVariable = "LUMO7SIM_SCENARIO";

class Scanner {
public:
    Scanner();

    std::int32_t Open(std::int32_t iface);
    std::int32_t Close();
    std::int32_t GetVidPid(std::int32_t* vendor, std::int32_t* product, std::int32_t* version);
    std::int32_t GetEEPROM(std::uint8_t* record16);
    std::int32_t SetEEPROM(const std::uint8_t* record16);
    std::int32_t EcrirePort(std::int32_t port, std::uint8_t value);
    std::int32_t LirePort(std::int32_t port, std::int32_t* value);
    std::int32_t InitLpt(std::int32_t stepDelay);
    std::int32_t LptStandby();
    std::int32_t SetNoClock(std::uint8_t on);
    std::int32_t SetQX7(std::uint8_t on);
    std::int32_t LireDisque(std::int32_t zoneCount, const std::int32_t* pairs, std::int32_t highIndex,
                            std::uint8_t* buffer, std::int32_t bufferBytes);
    std::int32_t LireCCD(std::int32_t zoneCount, const std::int32_t* pairs, std::int32_t highIndex,
                         std::uint8_t* buffer, std::int32_t bufferBytes);
    std::int32_t DebutLectureManuelle(std::int16_t offset);
    std::int32_t EtatLectureManuelle(std::uint8_t* keys, std::uint16_t* minutes);
    std::int32_t FinirLectureManuelle(std::uint8_t* day360);
    std::int32_t MoteurNegatifN(std::int32_t steps, std::int32_t stepDelay);
    std::int32_t MoteurPositifN(std::int32_t steps, std::int32_t stepDelay);
    std::int32_t GotoOriginePositif(std::int32_t stepDelay);

private:
    using Body = std::function<std::int32_t(std::string& handedBack)>;
    using Record = std::array<std::uint8_t, 16>;

    // Runs an entry of an open scanner (unless it fails on demand) and logs the call.
    std::int32_t Run(const char* name, const std::string& arguments, const Body& body, bool logged = true);
    // The arguments of a port call, empty when port calls are not logged.
    std::string PortArguments(std::int32_t port, const std::uint8_t* value) const;
    void Log(const char* name, const std::string& arguments, std::int32_t result, const std::string& handedBack);
    void LoadScenario(bool reportErrors);
    void Reset();

    std::int32_t ReadDisc(const char* name, std::int32_t zoneCount, const std::int32_t* pairs,
                          std::int32_t highIndex, std::uint8_t* buffer, std::int32_t bufferBytes, bool sample);
    std::uint8_t Pixel(int pixel, int minute) const;
    int StatusInput();
    void ControlWritten(int previous, int value);
    int SensorNibble() const;
    int LoopbackEcho() const;
    bool OnOriginMark() const;
    bool ClockTop();
    void RecordHandState(int keys, int minute);
    std::int32_t Move(const char* name, std::int32_t steps, std::int32_t stepDelay, int direction);
    Record ReadRecord() const;

    Scenario scenario_;
    bool scenarioBroken_ = false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> log_{nullptr, &std::fclose};
    bool open_ = false;

    std::int32_t product_ = 0;
    Record memoryRecord_{};  // the record when the scenario keeps none in a file
    int control_ = 0;        // port 0
    int lamp_ = 0;           // port 2
    int lastPort_ = -1;
    int lastValue_ = 0;
    long long clockReads_ = 0;
    bool integrating_ = false;  // an integration pulse was given: port 1 bit 6 tells its end
    long long integrationReads_ = 0;
    int lineCursor_ = -1;       // direct line read: sensor clocks since the line's start; -1 none
    int position_ = 0;

    std::size_t handCursor_ = 0;
    int handKeys_ = 0;
    bool handActive_ = false;
    int handOffset_ = 0;
    int handClass_ = 0;
    int handMinute_ = -1;
    std::array<std::uint8_t, 360> day_{};
};

// The one scanner of the loaded library.
Scanner& TheScanner();

}  // namespace karvelon::lumo7sim
