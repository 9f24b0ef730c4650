/*
 * Moves bytes over a terminal device, with a deadline on each read or write. Open reserves the
 * device, applies the settings and resets the receiving state. Bytes then arrive either through
 * Read on the caller's thread or through the reader thread, and both use ReceiveOnce, which
 * removes the driver's marks and reports line errors. The two ways share the decoder and the
 * overrun count, so Read returns nothing while the reader thread is joinable. Close joins that
 * thread before it closes the descriptor the thread polls.
 */
#include "platform/SerialPort.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>



namespace karvelon::platform {

namespace {

constexpr std::uint8_t kMark = 0xFF;
constexpr std::size_t kReadChunk = 1024;

[[noreturn]] void Fail(const std::string& what, const std::string& name) {
    throw SerialPortError(what + " " + name + ": " + std::strerror(errno));
}

int RemainingMs(std::chrono::steady_clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    // Never negative, because poll takes a negative time-out as waiting without end.
    return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

// poll() on one descriptor, again after a signal; the events seen, 0 on a time-out.
short PollOne(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const int n = poll(&p, 1, timeoutMs);
        if (n > 0) return p.revents;
        if (n == 0 || errno != EINTR) return 0;
        // After a signal only the time left is waited, so repeated signals can't stretch the wait.
        timeoutMs = RemainingMs(end);
    }
}

}  // namespace

// ---- SerialMarkDecoder ----

std::size_t SerialMarkDecoder::Decode(std::span<const std::uint8_t> raw,
                                      std::vector<std::uint8_t>& out) {
    // FF 00 41 42 FF FF appends 42 FF and returns 1. The state outlives the call: an FF at the end
    // of one read appends nothing until the next read tells what it meant.
    std::size_t marked = 0;
    for (const std::uint8_t b : raw) {
        switch (state_) {
            case State::Data:
                if (b == kMark) {
                    state_ = State::AfterMark;
                } else {
                    out.push_back(b);
                }
                break;
            case State::AfterMark:
                if (b == 0) {
                    state_ = State::AfterMarkZero;
                } else {
                    // 0xFF 0xFF is a data 0xFF; anything else, which the driver never sends,
                    // is taken as it came.
                    out.push_back(kMark);
                    if (b != kMark) out.push_back(b);
                    state_ = State::Data;
                }
                break;
            case State::AfterMarkZero:
                ++marked;
                state_ = State::Data;
                break;
        }
    }
    return marked;
}

// ---- SerialPort ----

SerialPort::SerialPort() = default;

// A derived class's Close is not reached from here, as that part of the object is already gone.
SerialPort::~SerialPort() { SerialPort::Close(); }

std::string SerialPort::DevicePath(const std::string& name) {
    return name.find('/') == std::string::npos ? "/dev/" + name : name;
}

void SerialPort::Open(const std::string& name) {
    Close();
    name_ = name;
    const std::string path = DevicePath(name);
    // O_NONBLOCK keeps open from waiting for a carrier and makes read and write give EAGAIN, which
    // Write and ReceiveOnce count on. O_NOCTTY keeps the line from becoming the process's
    // controlling terminal.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) Fail("cannot open", path);
    if (!isatty(fd)) {
        ::close(fd);
        // Set again because close may have changed errno, which Fail puts in its message.
        errno = ENOTTY;
        Fail("cannot open", path);
    }
    // Stored before the steps that can throw, so that Close can undo them.
    fd_ = fd;
    try {
        if (ioctl(fd_, TIOCEXCL) != 0) Fail("cannot reserve", path);
        Apply();
    } catch (...) {
        Close();
        throw;
    }
    decoder_.Reset();
    pending_.clear();
    serial_icounter_struct counts{};
    // A driver without these counters turns overrun reports off. Otherwise the present count is
    // the starting point, so earlier losses aren't reported.
    countsOverruns_ = ioctl(fd_, TIOCGICOUNT, &counts) == 0;
    overruns_ = countsOverruns_ ? counts.overrun + counts.buf_overrun : 0;
    // Only the old input: bytes written before a reopen (a speed change) are still on their way,
    // as a real port's close lets them go before it returns.
    FlushTerminalInput(fd_);
}

void SerialPort::Close() {
    if (fd_ < 0) return;
    // Has to come before the close: the reader would otherwise poll a closed descriptor, or
    // another file given the same number.
    StopReader();
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

void SerialPort::SetSettings(const SerialSettings& settings) {
    settings_ = settings;
    if (fd_ >= 0) Apply();
}

void SerialPort::SetSpeed(std::uint32_t baud) {
    SerialSettings settings = settings_;
    settings.speed = baud;
    SetSettings(settings);
}

void SerialPort::Apply() {
    if (!ApplySerialSettings(fd_, settings_)) Fail("cannot set up", name_);
}

std::uint32_t SerialPort::DriverSpeed() const { return fd_ >= 0 ? TerminalSpeed(fd_) : 0; }

void SerialPort::Purge() {
    if (fd_ < 0) return;
    FlushTerminal(fd_);
    if (ReaderRunning()) return;  // the reader keeps its own decoding state
    pending_.clear();
    decoder_.Reset();
}

std::size_t SerialPort::Write(std::span<const std::uint8_t> bytes, int timeoutMs) {
    // One deadline covers the whole call, however many partial writes it takes. If the driver
    // takes 400 of 1000 bytes, the next write starts at byte 400.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::size_t done = 0;
    while (fd_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            const int left = RemainingMs(end);
            // A hang-up without POLLOUT ends the call too, instead of trying the write again.
            if (left == 0 || (PollOne(fd_, POLLOUT, left) & POLLOUT) == 0) break;
        } else {
            break;
        }
    }
    return done;
}

std::size_t SerialPort::Read(std::span<std::uint8_t> out, int timeoutMs) {
    if (fd_ < 0 || ReaderRunning() || out.empty()) return 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Bytes left from an earlier call are returned without waiting. A read that brought only
    // marked bytes leaves pending_ empty, and the wait goes on until the deadline.
    while (pending_.empty()) {
        // Hang-up and error pass this test so that ReceiveOnce meets them and reports them.
        if ((PollOne(fd_, POLLIN, RemainingMs(end)) & (POLLIN | POLLHUP | POLLERR)) == 0) break;
        if (!ReceiveOnce(pending_) || RemainingMs(end) == 0) break;
    }
    // With 1000 bytes decoded and room for 100, the other 900 stay for the next call.
    const std::size_t count = std::min(out.size(), pending_.size());
    std::copy_n(pending_.begin(), count, out.begin());
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    return count;
}

bool SerialPort::ReceiveOnce(std::vector<std::uint8_t>& data) {
    std::array<std::uint8_t, kReadChunk> raw{};
    const ssize_t n = ::read(fd_, raw.data(), raw.size());
    // Nothing to read, or a signal, leaves the line alive: true with no data added. End of file
    // and other errors count as a hang-up.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    if (n <= 0) {
        ReportErrors(kSerialHangUp);
        return false;
    }
    unsigned errors = 0;
    if (decoder_.Decode({raw.data(), static_cast<std::size_t>(n)}, data) > 0)
        errors |= kSerialMarkedByte;
    errors |= NewOverruns();
    // Called before the return, so the errors of a chunk are reported ahead of its data.
    ReportErrors(errors);
    return true;
}

unsigned SerialPort::NewOverruns() {
    if (!countsOverruns_) return 0;
    serial_icounter_struct counts{};
    if (ioctl(fd_, TIOCGICOUNT, &counts) != 0) return 0;
    const long now = counts.overrun + counts.buf_overrun;
    // Tests for a change, not for growth, so a counter that wraps round still counts. Several
    // losses between two reads give one report.
    const bool more = now != overruns_;
    overruns_ = now;
    return more ? unsigned{kSerialOverrun} : 0U;
}

void SerialPort::ReportErrors(unsigned errors) {
    if (errors != 0 && OnLineError) OnLineError(errors);
}

void SerialPort::StartReader() {
    if (fd_ < 0 || ReaderRunning()) return;
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) Fail("cannot watch", name_);
    // The thread reads OnData and OnLineError without a lock, so both have to be set before this.
    reader_ = std::thread([this] { ReaderLoop(); });
}

void SerialPort::StopReader() {
    // Still joinable after the loop ended on a hang-up, so the thread and wakeFd_ are released
    // here in that case too.
    if (!reader_.joinable()) return;
    const std::uint64_t one = 1;
    // Makes wakeFd_ readable, which ends the reader's poll; that poll has no time-out, and join
    // could otherwise wait for as long as the line is silent.
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
    reader_.join();
    ::close(wakeFd_);
    wakeFd_ = -1;
}

void SerialPort::ReaderLoop() {
    std::vector<std::uint8_t> data;
    for (;;) {
        std::array<pollfd, 2> fds{{{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}}};
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Tested before the device, so a stop request wins over bytes still waiting.
        if (fds[1].revents != 0) return;
        if (fds[0].revents == 0) continue;
        data.clear();
        const bool alive = ReceiveOnce(data);
        // The receiver gets a view of data, which the next round clears; bytes needed later have
        // to be copied.
        if (!data.empty() && OnData) OnData(data);
        if (!alive) return;
    }
}

}  // namespace karvelon::platform
