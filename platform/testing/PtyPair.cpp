/*
 * Opens a pseudo-terminal pair and moves bytes through its device end, while the code under test
 * uses the other end by name. The device descriptor does not block, so Send and Receive wait with
 * poll, and longer waits are measured against a fixed end time. HangUp sets the descriptor to -1,
 * which both methods take as closed.
 */
#include "platform/testing/PtyPair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace karvelon::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as "wait for ever". Part of a millisecond
// rounds down to 0.
int MsLeft(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// poll can also wake for a hang-up or an error, so only the events asked for count as success.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    return poll(&p, 1, timeoutMs) > 0 && (p.revents & events) != 0;
}

}  // namespace

PtyPair::PtyPair() {
    std::array<char, 128> name{};
    if (openpty(&device_, &terminal_, name.data(), nullptr, nullptr) != 0)
        throw std::runtime_error("no pseudo-terminal");
    portName_ = name.data();
    // Raw on both sides until the port sets its own settings: no echo, no line editing.
    termios t{};
    for (const int fd : {device_, terminal_}) {
        if (tcgetattr(fd, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(fd, TCSANOW, &t);
        }
        // Programs the test starts must not inherit either end, or the pair would stay open in
        // them after HangUp.
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    // Receive reads until nothing is left; on a blocking descriptor its last read would hang.
    fcntl(device_, F_SETFL, fcntl(device_, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    HangUp();
    if (terminal_ >= 0) close(terminal_);
}

bool PtyPair::Send(std::span<const std::uint8_t> bytes) {
    const auto end = Clock::now() + std::chrono::seconds(2);
    std::size_t done = 0;
    while (device_ >= 0 && done < bytes.size()) {
        // write may take only some of the bytes, so each round goes on from done.
        const ssize_t n = write(device_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (MsLeft(end) == 0) return false;
            WaitFor(device_, POLLOUT, MsLeft(end));
        } else {
            return false;
        }
    }
    return done == bytes.size();
}

std::vector<std::uint8_t> PtyPair::Receive(int timeoutMs) {
    std::vector<std::uint8_t> bytes;
    if (device_ < 0 || !WaitFor(device_, POLLIN, timeoutMs)) return bytes;
    std::array<std::uint8_t, 4096> chunk{};
    for (;;) {
        const ssize_t n = read(device_, chunk.data(), chunk.size());
        if (n <= 0) break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    }
    return bytes;
}

std::vector<std::uint8_t> PtyPair::ReceiveCount(std::size_t count, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::vector<std::uint8_t> bytes;
    // Receive hands over all that waits, so the result can be longer than count: 3 bytes and then
    // 5 give 8 for a count of 4.
    while (bytes.size() < count) {
        const int left = MsLeft(end);
        if (left == 0) break;
        const std::vector<std::uint8_t> more = Receive(left);
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    return bytes;
}

void PtyPair::HangUp() {
    if (device_ >= 0) close(device_);
    // The destructor calls HangUp again; -1 keeps it from closing the descriptor twice.
    device_ = -1;
}

}  // namespace karvelon::testing
