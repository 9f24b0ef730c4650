#pragma once
// A serial line: 8 data bits, even parity, one stop bit and no flow control unless set
// otherwise; standard and custom speeds; purge of both queues; reads that wait, or a reader
// thread that hands over what arrives. Bytes received with a parity or framing error
// and breaks are marked by the driver (PARMRK) and reported as line errors, never as data.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/SerialTermios.h"

namespace karvelon::platform {

class SerialPortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Line errors, as bits.
enum SerialLineError : unsigned {
    kSerialMarkedByte = 1u << 0,  // a byte received with a parity or framing error, or a break
    kSerialOverrun = 1u << 1,     // bytes lost by the device or its driver
    kSerialHangUp = 1u << 2,      // the device went away: nothing more arrives
};

// Undoes the driver's marking of received bytes: 0xFF 0xFF is the data byte 0xFF, 0xFF 0x00 x
// a byte x received in error (dropped). A sequence may be split between two reads.
class SerialMarkDecoder {
public:
    // Appends the data bytes of raw to out; returns how many bytes were marked in error.
    std::size_t Decode(std::span<const std::uint8_t> raw, std::vector<std::uint8_t>& out);
    void Reset() { state_ = State::Data; }

private:
    enum class State : std::uint8_t { Data, AfterMark, AfterMarkZero };
    State state_ = State::Data;
};

class SerialPort {
public:
    SerialPort();
    // Closes the port.
    virtual ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // The device file of a port name: a name without '/' is taken in /dev ("ttyUSB0").
    static std::string DevicePath(const std::string& name);

    // Opens the terminal device name for this process only (others cannot open it meanwhile),
    // applies the settings and empties both queues; an open port is closed first.
    // SerialPortError when the device cannot be opened, is no terminal or refuses the settings.
    virtual void Open(const std::string& name);
    // Stops the reader thread and closes the device; nothing when closed. Never call it from
    // OnData or OnLineError.
    virtual void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The name given to the last Open.
    const std::string& Name() const { return name_; }

    const SerialSettings& Settings() const { return settings_; }
    // Keeps the settings for the next Open and, on an open port, applies them once the bytes
    // written so far have gone. SerialPortError when the driver refuses them (the settings are
    // kept all the same).
    virtual void SetSettings(const SerialSettings& settings);
    void SetSpeed(std::uint32_t baud);
    // The speed the driver holds for the open port; 0 when closed or unknown.
    std::uint32_t DriverSpeed() const;

    // Empties both queues: bytes received and not read yet, bytes written and not sent yet. May
    // be called from any thread while the reader runs.
    virtual void Purge();
    // Writes the bytes, waiting up to timeoutMs in all for the driver to take them; returns how
    // many it took (fewer on a time-out, a closed port or a device error).
    virtual std::size_t Write(std::span<const std::uint8_t> bytes, int timeoutMs = 5000);

    // Waits up to timeoutMs for bytes, then returns the data bytes read into out (0: none came).
    // Not while the reader thread runs. Line errors go to OnLineError on the calling thread.
    std::size_t Read(std::span<std::uint8_t> out, int timeoutMs);

    // Starts the reader thread of the open port: data bytes go to OnData and line errors to
    // OnLineError, on that thread, in arrival order. It ends with Close or a hang-up.
    void StartReader();
    bool ReaderRunning() const { return reader_.joinable(); }

    // The open device's descriptor for driver control calls; -1 when closed.
    int NativeHandle() const { return fd_; }

    std::function<void(std::span<const std::uint8_t>)> OnData;
    std::function<void(unsigned errors)> OnLineError;

private:
    void Apply();
    void StopReader();
    void ReaderLoop();
    // One read of what is waiting: data bytes into data; false on a hang-up (reported).
    bool ReceiveOnce(std::vector<std::uint8_t>& data);
    void ReportErrors(unsigned errors);
    unsigned NewOverruns();

    std::string name_;
    SerialSettings settings_;
    int fd_ = -1;
    int wakeFd_ = -1;  // wakes the reader thread for Close
    std::thread reader_;
    SerialMarkDecoder decoder_;
    std::vector<std::uint8_t> pending_;  // data decoded by Read beyond what its caller took
    bool countsOverruns_ = false;
    long overruns_ = 0;
};

}  // namespace karvelon::platform
