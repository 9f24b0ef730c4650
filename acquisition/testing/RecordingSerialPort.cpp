/*
 * Records the calls made on a serial port as text lines in a log shared by the ports of one
 * factory, then passes them on to the real port. The log has its own lock, so a test can read it
 * while another thread uses the port.
 */
#include "acquisition/testing/RecordingSerialPort.h"

#include <utility>

namespace karvelon::testing {

void SerialPortLog::Add(std::string line) {
    const std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
}

std::vector<std::string> SerialPortLog::Lines() const {
    const std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> SerialPortLog::LinesStarting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : Lines()) {
        if (line.starts_with(prefix)) found.push_back(line);
    }
    return found;
}

std::function<std::unique_ptr<platform::SerialPort>()> SerialPortLog::Factory() {
    return [this] { return std::make_unique<RecordingSerialPort>(*this); };
}

RecordingSerialPort::~RecordingSerialPort() { log_.Add("free"); }

void RecordingSerialPort::Open(const std::string& name) {
    // Logged before the call, so an attempt that fails is recorded too.
    log_.Add("open " + std::to_string(Settings().speed));
    SerialPort::Open(name);
}

void RecordingSerialPort::Close() {
    // Asked before the base class closes the port, while the answer still tells whether it was
    // open.
    if (IsOpen()) log_.Add("close");
    SerialPort::Close();
}

void RecordingSerialPort::SetSettings(const platform::SerialSettings& settings) {
    log_.Add("settings " + std::to_string(settings.speed));
    SerialPort::SetSettings(settings);
}

void RecordingSerialPort::Purge() {
    log_.Add("purge");
    SerialPort::Purge();
}

}  // namespace karvelon::testing
