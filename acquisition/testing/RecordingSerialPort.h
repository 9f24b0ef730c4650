#pragma once
// A serial port that writes what is asked of it to a shared log, for tests of the device
// threads: a pseudo-terminal ignores the line speed, so the speeds are checked here.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SerialPort.h"

namespace karvelon::testing {

// Lines in order: "settings SPEED", "open SPEED", "close" (of an open port), "purge", "free".
class SerialPortLog {
public:
    void Add(std::string line);
    std::vector<std::string> Lines() const;
    // The lines that start with prefix.
    std::vector<std::string> LinesStarting(const std::string& prefix) const;
    // Makes recording ports that write to this log (which must outlive them).
    std::function<std::unique_ptr<platform::SerialPort>()> Factory();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

class RecordingSerialPort : public platform::SerialPort {
public:
    explicit RecordingSerialPort(SerialPortLog& log) : log_(log) {}
    ~RecordingSerialPort() override;

    void Open(const std::string& name) override;
    void Close() override;
    void SetSettings(const platform::SerialSettings& settings) override;
    void Purge() override;

private:
    SerialPortLog& log_;
};

}  // namespace karvelon::testing
