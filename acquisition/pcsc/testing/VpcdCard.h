#pragma once
// A virtual card in a reader of vpcd (the virtual smart-card reader driver of pcscd): a client
// of vpcd's socket that serves a FakeTachoCard. Each message is a 2-byte big-endian length then
// its bytes; a 1-byte message is a control (0 power off, 1 power on, 2 reset, 4 answer-to-reset
// asked), anything longer a command APDU answered with the card's answer.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include "acquisition/pcsc/testing/FakeTachoCard.h"

namespace karvelon::testing {

class VpcdCard {
public:
    // Connects to vpcd on 127.0.0.1:port, trying until timeout, and serves the card on a thread
    // of its own: the card is in the reader.
    VpcdCard(std::shared_ptr<FakeTachoCard> card, std::uint16_t port,
             std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Removes the card.
    ~VpcdCard();
    VpcdCard(const VpcdCard&) = delete;
    VpcdCard& operator=(const VpcdCard&) = delete;

    bool Connected() const { return fd_ >= 0; }
    // Closes the connection: vpcd sees the card leave.
    void Remove();

private:
    void Serve();
    bool Answer(const ByteVector& message);

    std::shared_ptr<FakeTachoCard> card_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace karvelon::testing
