/*
 * Puts a FakeTachoCard into a vpcd reader over TCP. The constructor connects to the reader's port
 * and starts a thread; there Serve reads length-prefixed messages and Answer turns them into a
 * card reset, the answer-to-reset or an APDU answer. The thread ends on a stream error or once
 * stop_ is set, and Remove, which the destructor calls too, joins it before closing the socket.
 */
#include "acquisition/pcsc/testing/VpcdCard.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace karvelon::testing {

namespace {

// Bounds how long an idle read takes to notice stop, and so how long Remove waits for it.
constexpr int kPollMs = 50;

int ConnectOnce(std::uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

// Reads exactly size bytes, waiting in short polls; false at the end of the stream, on an
// error, or once stop is set.
bool ReadExactly(int fd, std::uint8_t* data, std::size_t size, const std::atomic<bool>& stop) {
    std::size_t done = 0;
    while (done < size) {
        if (stop) return false;
        pollfd wait{fd, POLLIN, 0};
        const int ready = poll(&wait, 1, kPollMs);
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        const ssize_t got = recv(fd, data + done, size - done, 0);
        if (got <= 0) return false;
        // vpcd writes a message's length and its bytes apart: an acknowledgement held back
        // would hold the bytes back too.
        const int on = 1;
        // Linux does not keep this option set, so it is renewed after each recv.
        setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool WriteAll(int fd, const ByteVector& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return; SIGPIPE would by default end the
        // whole test process.
        const ssize_t sent = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

bool SendMessage(int fd, const ByteVector& payload) {
    // High byte first: a full READ BINARY answer of 258 bytes is framed as 01 02.
    ByteVector framed{static_cast<std::uint8_t>(payload.size() >> 8),
                      static_cast<std::uint8_t>(payload.size())};
    framed.insert(framed.end(), payload.begin(), payload.end());
    return WriteAll(fd, framed);
}

}  // namespace

VpcdCard::VpcdCard(std::shared_ptr<FakeTachoCard> card, std::uint16_t port,
                   std::chrono::milliseconds timeout)
    : card_(std::move(card)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Tries at least once, even with a zero timeout; without a connection fd_ stays negative and
    // no thread starts.
    while ((fd_ = ConnectOnce(port)) < 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (fd_ >= 0) thread_ = std::thread([this] { Serve(); });
}

VpcdCard::~VpcdCard() { Remove(); }

void VpcdCard::Remove() {
    stop_ = true;
    // Serve uses fd_, so closing comes after the join; a second call finds nothing left to do.
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) {
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        fd_ = -1;
    }
}

void VpcdCard::Serve() {
    for (;;) {
        std::uint8_t header[2];
        if (!ReadExactly(fd_, header, 2, stop_)) return;
        ByteVector message(static_cast<std::size_t>(header[0] << 8 | header[1]));
        if (!ReadExactly(fd_, message.data(), message.size(), stop_)) return;
        if (!Answer(message)) return;
    }
}

bool VpcdCard::Answer(const ByteVector& message) {
    // A one-byte message is a control code, since an APDU has at least four bytes. Among the codes
    // only the request for the answer-to-reset gets a reply.
    if (message.size() != 1) return SendMessage(fd_, card_->Process(message));
    switch (message[0]) {
        case 0x01:  // power on
        case 0x02:  // reset
            card_->Reset();
            return true;
        case 0x04: return SendMessage(fd_, card_->Atr());
        default: return true;  // power off
    }
}

}  // namespace karvelon::testing
