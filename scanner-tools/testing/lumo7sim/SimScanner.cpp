/*
 * Simulates the scanner behind the library's entries, driven by a scenario that is read again at
 * each Open. Open loads it, and on success resets the device state; the other entries pass through
 * Run, which handles the closed state, faults on demand, exceptions and the log. The disc's
 * position is shared: motor moves, hand-reading states and the origin search change it, and
 * single-line reads, the origin mark and direct sensor reads depend on it. Port writes drive a
 * small state machine whose result shows up in the status port.
 */
#include "scanner-tools/testing/lumo7sim/SimScanner.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/FileOps.h"

namespace karvelon::lumo7sim {

namespace {

constexpr int kMaxLinePixels = 65535;
constexpr std::int32_t kMaxHighIndex = 100000;
constexpr int kCounterHighIndex = 79;  // reads whose lines start with the minute's counter
constexpr std::uint8_t kProgrammedMark = 0xC0;

// Control bytes of the sensor line.
constexpr int kIntegrationReady = 0x15;
constexpr int kPulseBit = 0x02;
constexpr int kIntegrationPulse = kIntegrationReady | kPulseBit;
constexpr int kLineSelect = 0x25;
constexpr int kPixelClock = 0x24;
constexpr int kHighNibble = 0x10;

// Prints exactly the given number of digits and drops higher ones: 5 with two digits gives "0x05".
std::string Hex(int value, int digits) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        text += kDigits[(value >> shift) & 0xF];
    return text;
}

std::string RecordText(const std::uint8_t* record) {
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += (i ? " " : "") + Hex(record[i], 2).substr(2);
    return text;
}

// Takes a long long so that sums of positions and steps are reduced before they are narrowed to
// int.
int Wrap(long long minute) { return static_cast<int>((minute % kMinutes + kMinutes) % kMinutes); }

// The pixels a read takes along the sensor line; empty when the zone list is unusable.
std::vector<int> PlanPixels(std::int32_t zoneCount, const std::int32_t* pairs, std::int32_t highIndex,
                            bool absolute) {
    // The array has highIndex + 1 numbers, two to a zone, so this bound keeps the loop from
    // reading past its end. With highIndex 79 up to 40 zones fit.
    if (pairs == nullptr || highIndex < 1 || highIndex > kMaxHighIndex || zoneCount < 1 ||
        zoneCount > (highIndex + 1) / 2)
        return {};
    std::vector<int> pixels;
    long long position = 0;
    for (std::int32_t zone = 0; zone < zoneCount; ++zone) {
        const std::int32_t first = pairs[2 * zone];
        const std::int32_t length = pairs[2 * zone + 1];
        if (first < 0 || length < 0)
            return {};
        // In the relative form a zone's first number is the gap after the previous zone. The pairs
        // 10,3 and 5,2 give pixels 10, 11, 12, 18, 19; read as absolute they give 10, 11, 12, 5,
        // 6.
        position = absolute ? first : position + first;
        // The sum is done in long long, so large lengths are refused here rather than overflowing,
        // and before any pixels are stored.
        if (position + length > kMaxLinePixels)
            return {};
        for (std::int32_t i = 0; i < length; ++i)
            pixels.push_back(static_cast<int>(position++));
    }
    return pixels;
}

// Used for the log, before the arguments are checked, so it has to cope with a null or oversized
// list itself. Zones with negative numbers are still printed, which lets the log show why a read
// was refused.
std::string ZoneList(std::int32_t zoneCount, const std::int32_t* pairs, std::int32_t highIndex) {
    if (pairs == nullptr || zoneCount < 0 || highIndex < 1 || highIndex > kMaxHighIndex ||
        zoneCount > (highIndex + 1) / 2)
        return "[]";
    std::string text = "[";
    for (std::int32_t zone = 0; zone < zoneCount; ++zone)
        text += (zone ? " " : "") + std::to_string(pairs[2 * zone]) + "," + std::to_string(pairs[2 * zone + 1]);
    return text + "]";
}

// The class a hand-reading key code selects: 3 driving, 2 work, 1 availability, 0 rest; -1 for a
// code that selects none (no key, the keys alone, or code 40, the end key).
int ActivityClass(int keys) {
    // Tested first because 40 is 0x28 and contains the bits 0x08 and 0x20; further down it would
    // pass for work.
    if (keys == 40)
        return -1;
    // With several activity bits set the first match wins, so driving goes before work,
    // availability and rest.
    if (keys & 0x04)
        return 3;
    if (keys & 0x08)
        return 2;
    if (keys & 0x10)
        return 1;
    if (keys & 0x20)
        return 0;
    return -1;
}

// The loop-back test plate's steps, by the last write: (port, value).
int LoopbackStep(int port, int value) {
    // The position in this table is the step number that loopbackFaults refers to: writing 0x80 to
    // port 2 is step 4, to port 0 step 3.
    static constexpr int kSteps[10][2] = {{0, 0x00}, {0, 0x02}, {0, 0x04}, {0, 0x80}, {2, 0x80},
                                         {0, 0x01}, {0, 0x08}, {0, 0x10}, {0, 0x20}, {0, 0x40}};
    for (int step = 0; step < 10; ++step)
        if (kSteps[step][0] == port && kSteps[step][1] == value)
            return step;
    return -1;
}

}  // namespace

// The first load keeps quiet about errors; Open loads again and reports them.
Scanner::Scanner() {
    memoryRecord_.fill(0xFF);
    LoadScenario(false);
}

void Scanner::LoadScenario(bool reportErrors) {
    // The variable is looked up on each load, so a scenario changed between two Opens takes effect
    // at the second.
    ScenarioReading reading = ReadScenario(std::getenv(kScenarioVariable));
    scenario_ = std::move(reading.scenario);
    scenarioBroken_ = !reading.errors.empty();
    if (reportErrors)
        for (const std::string& error : reading.errors)
            std::fprintf(stderr, "lumo7sim: %s\n", error.c_str());
    // Append mode keeps the lines of earlier loads and Opens in the log.
    log_.reset(scenario_.log.empty() ? nullptr : std::fopen(scenario_.log.c_str(), "a"));
    if (reportErrors && !scenario_.log.empty() && !log_)
        std::fprintf(stderr, "lumo7sim: cannot write %s\n", scenario_.log.c_str());
}

// Returns the device to the scenario's starting state. It relies on scenario_ being loaded already
// and leaves memoryRecord_ alone, so a record written without a file outlives closing and
// reopening.
void Scanner::Reset() {
    // A product number in the scenario wins. Otherwise the record decides: a first byte of 0xC0
    // gives 0xEE05, anything else, such as a blank 0xFF, gives 0xEE03.
    product_ = scenario_.product.value_or(ReadRecord()[0] == kProgrammedMark ? 0xEE05 : 0xEE03);
    control_ = 0;
    lamp_ = scenario_.port2;
    lastPort_ = -1;
    lastValue_ = 0;
    clockReads_ = 0;
    integrating_ = false;
    integrationReads_ = 0;
    lineCursor_ = -1;
    position_ = scenario_.position;
    handCursor_ = 0;
    handKeys_ = 0;
    handActive_ = false;
    handOffset_ = handClass_ = 0;
    handMinute_ = -1;
    day_.fill(0);
}

void Scanner::Log(const char* name, const std::string& arguments, std::int32_t result,
                  const std::string& handedBack) {
    if (!log_)
        return;
    std::string line = std::string(name) + "(" + arguments + ") = " + std::to_string(result);
    if (!handedBack.empty())
        line += " " + handedBack;
    line += "\n";
    std::fputs(line.c_str(), log_.get());
    // Flushed line by line, so a test can read the log while the library is still loaded.
    std::fflush(log_.get());
}

// The common frame of the entries except Open. A closed scanner gives kNotOpen and a listed entry
// kFaultOnDemand, both without running the body. Standard exceptions become kInternalError instead
// of crossing the C interface. The call is logged even when it fails.
std::int32_t Scanner::Run(const char* name, const std::string& arguments, const Body& body, bool logged) {
    std::int32_t result = kNotOpen;
    std::string handedBack;
    // The name is looked up as written, so the literal each method passes must equal the exported
    // entry's name used in the scenario.
    if (open_ && scenario_.failingEntries.count(name))
        result = kFaultOnDemand;
    else if (open_) {
        try {
            result = body(handedBack);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "lumo7sim: %s: %s\n", name, error.what());
            result = kInternalError;
        }
    }
    if (logged)
        Log(name, arguments, result, handedBack);
    return result;
}

// With port logging off the call is not logged, so no text is built for it.
std::string Scanner::PortArguments(std::int32_t port, const std::uint8_t* value) const {
    if (!scenario_.logPorts)
        return {};
    return std::to_string(port) + (value ? ", " + Hex(*value, 2) : std::string());
}

std::int32_t Scanner::Open(std::int32_t iface) {
    LoadScenario(true);
    std::int32_t result = 0;
    // The order decides which code is returned when several apply: a broken scenario hides a
    // refused interface, and that hides a fault on demand.
    if (scenarioBroken_)
        result = kScenarioError;
    else if (scenario_.openFailsAll || scenario_.openFailures.count(iface))
        result = kOpenRefused;
    else if (scenario_.failingEntries.count("lumo7Open"))
        result = kFaultOnDemand;
    // A failed Open also leaves a scanner that was open before closed.
    open_ = result == 0;
    if (open_)
        Reset();
    Log("lumo7Open", std::to_string(iface), result, "");
    return result;
}

std::int32_t Scanner::Close() {
    // The body runs only while open, so a second Close returns kNotOpen. A fault on demand skips
    // it too and leaves the scanner open.
    return Run("lumo7Close", "", [this](std::string&) {
        open_ = false;
        return 0;
    });
}

std::int32_t Scanner::GetVidPid(std::int32_t* vendor, std::int32_t* product, std::int32_t* version) {
    return Run("lumo7GetVidPid", "", [&](std::string& handedBack) {
        // The outputs are written together or not at all.
        if (vendor == nullptr || product == nullptr || version == nullptr)
            return kBadArgument;
        *vendor = scenario_.vendor;
        *product = product_;
        *version = scenario_.version;
        handedBack = "vid=" + Hex(*vendor, 4) + " pid=" + Hex(*product, 4) + " ver=" + Hex(*version, 4);
        return 0;
    });
}

Scanner::Record Scanner::ReadRecord() const {
    if (scenario_.eeprom.empty())
        return memoryRecord_;
    Record record;
    record.fill(0xFF);
    try {
        const std::string bytes = platform::ReadFileBounded(scenario_.eeprom, record.size());
        // Only a file of exactly 16 bytes counts as a record; one of another length reads as
        // blank, all 0xFF.
        if (bytes.size() == record.size())
            std::copy(bytes.begin(), bytes.end(), record.begin());
    } catch (const std::runtime_error&) {
        // No record yet: blank.
    }
    return record;
}

std::int32_t Scanner::GetEEPROM(std::uint8_t* record16) {
    return Run("lumo7GetEEPROM", "", [&](std::string& handedBack) {
        if (record16 == nullptr)
            return kBadArgument;
        const Record record = ReadRecord();
        std::copy(record.begin(), record.end(), record16);
        handedBack = RecordText(record16);
        return 0;
    });
}

std::int32_t Scanner::SetEEPROM(const std::uint8_t* record16) {
    // Built before Run checks anything, hence the separate text for null.
    const std::string arguments = record16 == nullptr ? "null" : RecordText(record16);
    return Run("lumo7SetEEPROM", arguments, [&](std::string&) {
        if (record16 == nullptr)
            return kBadArgument;
        // Without a file in the scenario the record lives in memory, where ReadRecord looks for it
        // under the same condition.
        if (scenario_.eeprom.empty()) {
            std::copy(record16, record16 + 16, memoryRecord_.begin());
            return 0;
        }
        try {
            platform::WriteFileAtomic(scenario_.eeprom, std::string_view(reinterpret_cast<const char*>(record16), 16));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "lumo7sim: %s\n", error.what());
            return kWriteFailed;
        }
        return 0;
    });
}

std::int32_t Scanner::EcrirePort(std::int32_t port, std::uint8_t value) {
    return Run("lumo7EcrirePort", PortArguments(port, &value), [&](std::string&) {
        if (port == 0) {
            // Called before control_ is overwritten, because the meaning of a line select depends
            // on the byte before it.
            ControlWritten(control_, value);
            control_ = value;
        } else if (port == 2)
            lamp_ = value;
        else
            return kUnknownPort;
        // Reached only for a known port, so a refused write does not count as a step of the
        // loop-back test.
        lastPort_ = port;
        lastValue_ = value;
        return 0;
    }, scenario_.logPorts);
}

std::int32_t Scanner::LirePort(std::int32_t port, std::int32_t* value) {
    return Run("lumo7LirePort", PortArguments(port, nullptr), [&](std::string& handedBack) {
        if (value == nullptr)
            return kBadArgument;
        if (port == 0)
            *value = control_;
        else if (port == 1)
            *value = StatusInput();
        else if (port == 2)
            *value = lamp_;
        else
            return kUnknownPort;
        if (scenario_.logPorts)
            handedBack = "value=" + Hex(*value, 2);
        return 0;
    }, scenario_.logPorts);
}

// The sensor's side of the control bytes: integration and direct line reads.
void Scanner::ControlWritten(int previous, int value) {
    switch (value) {
    case kIntegrationReady:
        lineCursor_ = -1;
        break;
    case kIntegrationPulse:
        // Starts a new integration, and with it a new count of the status reads that StatusInput
        // answers as not ready.
        integrating_ = true;
        integrationReads_ = 0;
        break;
    case kLineSelect:
        // Coming straight from the pixel clock, this byte is the other half of a clock cycle and
        // keeps the cursor. From any other byte it starts the line again at 0.
        if (previous != kPixelClock)
            lineCursor_ = 0;
        break;
    case kPixelClock:
        // Counts pixels clocked out, but only after a line select. The sequence 0x25, 0x24 gives
        // cursor 1, which stands for pixel 0.
        if (lineCursor_ >= 0)
            ++lineCursor_;
        break;
    // These bytes leave the cursor and the integration as they are, so both nibbles of a pixel can
    // be fetched without losing the place.
    case 0x00:
    case 0x01:
    case kHighNibble:
        break;
    default:
        lineCursor_ = -1;
        integrating_ = false;
    }
}

// The nibble of the pixel last clocked out that the control byte selects.
int Scanner::SensorNibble() const {
    // The cursor counts clocks, so the current pixel is one less; the caller makes sure that it is
    // above 0. A pixel of 0xC8 gives 0xC with the high nibble selected, otherwise 0x8.
    const int pixel = Pixel(lineCursor_ - 1, position_);
    return control_ == kHighNibble ? pixel >> 4 : pixel & 0x0F;
}

bool Scanner::OnOriginMark() const {
    // Wrapping the distance lets the mark run across midnight: with start 1438 and length 4,
    // position 1 is 3 minutes in and still on the mark.
    return Wrap(position_ - scenario_.originStart) < scenario_.originLength;
}

// Time is counted in calls, not by a real clock. With a half period of 5, calls 0 to 4 give false,
// 5 to 9 true, and so on.
bool Scanner::ClockTop() {
    const long long reads = clockReads_++;
    switch (scenario_.clock) {
    case ClockMode::Absent:
        return false;
    case ClockMode::Stuck:
        return true;
    case ClockMode::Normal:
        break;
    }
    return (reads / scenario_.clockHalfPeriod) % 2 == 1;
}

// Port 1. Bit 7: 0 while a disc is in place. Bits 3 to 6, active low: with bit 4 of the control
// byte set the keys D and R, the origin mark and the clock top; else the keys back, fast, C and T.
int Scanner::StatusInput() {
    if (scenario_.poweredOff)
        return 0;
    if (scenario_.testPlate)
        return LoopbackEcho();
    const int discBit = scenario_.discPresent ? 0x00 : 0x80;
    // During a direct line read the nibble takes the place of the keys in bits 3 to 6. This holds
    // only once a pixel has been clocked out and while a nibble is selected.
    if (lineCursor_ > 0 && (control_ == kHighNibble || control_ == 0x00))
        return discBit | SensorNibble() << 3;
    const bool high = (control_ & 0x10) != 0;
    const int keys = scenario_.keys;
    // The entries stand for bits 3 to 6 in this order. ClockTop is called only with the high group
    // selected, so reads of the other keys do not advance the clock.
    const bool active[4] = {
        high ? (keys & 0x10) != 0 : (keys & 0x01) != 0,
        high ? (keys & 0x20) != 0 : (keys & 0x02) != 0,
        high ? OnOriginMark() : (keys & 0x04) != 0,
        high ? ClockTop() : (keys & 0x08) != 0,
    };
    int value = discBit;
    for (int bit = 0; bit < 4; ++bit)
        if (!active[bit])
            value |= 0x08 << bit;
    // While integrating, bit 6 tells whether the sensor is ready and replaces the usual key or
    // clock bit. With ccdWait 2 the first two reads give 0 and the third gives 0x40. The mask
    // accepts the control byte with or without the pulse bit.
    if (integrating_ && (control_ & ~kPulseBit) == kIntegrationReady)
        value = (value & ~0x40) | (integrationReads_++ >= scenario_.ccdWait ? 0x40 : 0x00);
    return value;
}

// The test plate loops bits 0 and 3 to 6 of port 0 back to port 1; a faulty step inverts them.
int Scanner::LoopbackEcho() const {
    int echo = control_ & 0x79;
    const int step = LoopbackStep(lastPort_, lastValue_);
    // The step comes from the last accepted write, so the fault shows on each read until another
    // port write follows.
    if (step >= 0 && scenario_.loopbackFaults.count(step))
        echo ^= 0xFF;
    return echo;
}

std::int32_t Scanner::InitLpt(std::int32_t stepDelay) {
    return Run("lumo7InitLpt", std::to_string(stepDelay), [](std::string&) { return 0; });
}

std::int32_t Scanner::LptStandby() {
    return Run("lumo7LptStandby", "", [](std::string&) { return 0; });
}

// The clockless and QX7 modes change nothing the simulator shows but the log.
std::int32_t Scanner::SetNoClock(std::uint8_t on) {
    return Run("lumo7SetNoClock", std::to_string(on), [](std::string&) { return 0; });
}

std::int32_t Scanner::SetQX7(std::uint8_t on) {
    return Run("lumo7SetQX7", std::to_string(on), [](std::string&) { return 0; });
}

std::uint8_t Scanner::Pixel(int pixel, int minute) const {
    // A missing disc and a pixel beyond the sensor line both read as black, which also keeps the
    // index inside the picture.
    if (!scenario_.discPresent || pixel >= scenario_.linePixels)
        return 0;
    // The rotation shifts the picture against the disc's position: with rotation 10, minute 1435
    // shows column 5.
    const int column = Wrap(minute + scenario_.rotation);
    return scenario_.disc[static_cast<std::size_t>(pixel) * kMinutes + column];
}

std::int32_t Scanner::ReadDisc(const char* name, std::int32_t zoneCount, const std::int32_t* pairs,
                               std::int32_t highIndex, std::uint8_t* buffer, std::int32_t bufferBytes,
                               bool sample) {
    const std::string arguments = std::to_string(zoneCount) + ", " + ZoneList(zoneCount, pairs, highIndex) + ", " +
                                  std::to_string(highIndex) + ", " + std::to_string(bufferBytes);
    return Run(name, arguments, [&](std::string&) {
        const std::vector<int> pixels = PlanPixels(zoneCount, pairs, highIndex, sample);
        // An empty plan means an unusable zone list or one whose lengths are all 0; both are
        // refused. A null buffer passes only with no room at all, when nothing is written.
        if (pixels.empty() || bufferBytes < 0 || (buffer == nullptr && bufferBytes > 0))
            return kBadArgument;
        if (scenario_.poweredOff)
            return kPoweredOff;
        const bool counter = highIndex == kCounterHighIndex;
        // Bytes per line: three pixels take 3, or 5 with the two counter bytes in front.
        const std::size_t stride = pixels.size() + (counter ? 2 : 0);
        const std::size_t room = static_cast<std::size_t>(bufferBytes);
        // One line: the minute's counter when asked, then the pixels; never beyond the room.
        auto writeLine = [&](std::size_t at, int count, int minute) {
            std::vector<std::uint8_t> line;
            // Low byte first: minute 300 is 0x012C and is stored as 0x2C, 0x01.
            if (counter)
                line = {static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>((count >> 8) & 0xFF)};
            for (int pixel : pixels)
                line.push_back(Pixel(pixel, minute));
            for (std::size_t i = 0; i < line.size() && at + i < room; ++i)
                buffer[at + i] = line[i];
        };
        // A buffer too small for the whole day gets one line at the present position instead. With
        // 5 bytes a line the full read needs 5 * 1440 = 7200.
        if (sample || room < stride * kMinutes) {
            writeLine(0, position_, position_);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(scenario_.readMilliseconds));
        int minute = 0;
        for (int line = 0; line < kMinutes; ++line, ++minute) {
            while (minute < kMinutes && scenario_.skippedMinutes.count(minute))
                ++minute;
            writeLine(static_cast<std::size_t>(line) * stride, minute, minute);
        }
        return 0;
    });
}

std::int32_t Scanner::LireDisque(std::int32_t zoneCount, const std::int32_t* pairs, std::int32_t highIndex,
                                 std::uint8_t* buffer, std::int32_t bufferBytes) {
    return ReadDisc("lumo7LireDisque", zoneCount, pairs, highIndex, buffer, bufferBytes, false);
}

std::int32_t Scanner::LireCCD(std::int32_t zoneCount, const std::int32_t* pairs, std::int32_t highIndex,
                              std::uint8_t* buffer, std::int32_t bufferBytes) {
    return ReadDisc("lumo7LireCCD", zoneCount, pairs, highIndex, buffer, bufferBytes, true);
}

std::int32_t Scanner::DebutLectureManuelle(std::int16_t offset) {
    return Run("lumo7DebutLectureManuelle", std::to_string(offset), [&](std::string&) {
        // Starts a fresh day, all rest, and forgets the previous minute, so the first state seen
        // fills no gap.
        handActive_ = true;
        handOffset_ = offset;
        handClass_ = 0;
        handMinute_ = -1;
        day_.fill(0);
        return 0;
    });
}

// Minute gets the class of the last activity key seen, and so do the minutes passed since the
// previous state when the disc moved on.
void Scanner::RecordHandState(int keys, int minute) {
    const int chosen = ActivityClass(keys);
    if (chosen >= 0)
        handClass_ = chosen;
    // Moving from minute 10 to 14 fills 11 to 14 with the present class. On the first state, or
    // after a step back or past midnight, only the minute itself is written.
    const int first = handMinute_ >= 0 && minute > handMinute_ ? handMinute_ + 1 : minute;
    for (int m = first; m <= minute; ++m) {
        std::uint8_t& byte = day_[m / 4];
        // Two bits a minute, lowest first: minute 5 is byte 1, shift 2, so driving puts 3 << 2 =
        // 0x0C there. The old class is masked out, so a minute passed again takes the new one.
        const int shift = 2 * (m % 4);
        byte = static_cast<std::uint8_t>((byte & ~(3 << shift)) | (handClass_ << shift));
    }
    handMinute_ = minute;
}

std::int32_t Scanner::EtatLectureManuelle(std::uint8_t* keys, std::uint16_t* minutes) {
    return Run("lumo7EtatLectureManuelle", "", [&](std::string& handedBack) {
        if (keys == nullptr || minutes == nullptr)
            return kBadArgument;
        if (scenario_.poweredOff)
            return kPoweredOff;
        // Each call uses up one state of the scenario. When they run out, the last keys stay and
        // the position is whatever later moves make it.
        if (handCursor_ < scenario_.hand.size()) {
            const HandState& state = scenario_.hand[handCursor_++];
            handKeys_ = state.keys;
            position_ = state.position;
        }
        // The offset given at the start of the hand reading turns the disc's position into a
        // minute of the day: position 5 with offset 10 gives 1435.
        const int minute = Wrap(position_ - handOffset_);
        // Outside a hand reading the state is still reported, but the day is not changed.
        if (handActive_)
            RecordHandState(handKeys_, minute);
        *keys = static_cast<std::uint8_t>(handKeys_);
        *minutes = static_cast<std::uint16_t>(minute);
        handedBack = "keys=" + std::to_string(handKeys_) + " position=" + std::to_string(minute);
        return 0;
    });
}

std::int32_t Scanner::FinirLectureManuelle(std::uint8_t* day360) {
    return Run("lumo7FinirLectureManuelle", "", [&](std::string&) {
        if (day360 == nullptr)
            return kBadArgument;
        // The day stays in memory after the copy; the next start of a hand reading or a successful
        // Open clears it.
        std::copy(day_.begin(), day_.end(), day360);
        handActive_ = false;
        return 0;
    });
}

std::int32_t Scanner::Move(const char* name, std::int32_t steps, std::int32_t stepDelay, int direction) {
    return Run(name, std::to_string(steps) + ", " + std::to_string(stepDelay), [&](std::string&) {
        // The direction comes from the entry called, so a negative count is refused rather than
        // turned into a move the other way.
        if (steps < 0)
            return kBadArgument;
        if (scenario_.poweredOff)
            return kPoweredOff;
        // The product is computed in long long and then wrapped: 5 steps back from minute 2 give
        // 1437. The step delay affects nothing but the log.
        position_ = Wrap(position_ + static_cast<long long>(direction) * steps);
        return 0;
    });
}

std::int32_t Scanner::MoteurNegatifN(std::int32_t steps, std::int32_t stepDelay) {
    return Move("lumo7MoteurNegatifN", steps, stepDelay, -1);
}

std::int32_t Scanner::MoteurPositifN(std::int32_t steps, std::int32_t stepDelay) {
    return Move("lumo7MoteurPositifN", steps, stepDelay, 1);
}

// Turns on to the origin: the first minute of the origin mark.
std::int32_t Scanner::GotoOriginePositif(std::int32_t stepDelay) {
    return Run("lumo7GotoOriginePositif", std::to_string(stepDelay), [&](std::string&) {
        if (scenario_.poweredOff)
            return kPoweredOff;
        // A mark of no length, or one round the whole disc, has no edge at which to stop.
        if (scenario_.originLength <= 0 || scenario_.originLength >= kMinutes)
            return kNoOrigin;
        position_ = scenario_.originStart;
        return 0;
    });
}

Scanner& TheScanner() {
    // Built at the first call and kept from then on, so the state survives between entries.
    static Scanner scanner;
    return scanner;
}

}  // namespace karvelon::lumo7sim
