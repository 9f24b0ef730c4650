/*
 * Plays the vehicle unit's side of the download dialogue on a thread of its own, so that a test
 * can talk to it over the line. The thread gathers received bytes in input_, cuts whole frames out
 * of them, records the well-formed requests and answers them from tables filled beforehand. The
 * state of a transfer belongs to that thread alone; mutex_ guards just the request list and the
 * garbage count, which the test reads meanwhile. Data and behaviour settings are read without a
 * lock, so they must be in place before Start.
 */
#include "acquisition/testing/FakeVehicleUnit.h"

#include <algorithm>
#include <chrono>
#include <numeric>

namespace karvelon::testing {

namespace {

constexpr std::uint8_t kVu = 0xEE;
constexpr std::uint8_t kTester = 0xF0;
constexpr std::uint8_t kNegative = 0x7F;
constexpr std::uint8_t kPending = 0x78;
// The length byte counts at most 255; service, TREP and the two counter bytes take four of them,
// which leaves 251.
constexpr std::size_t kPieceBytes = 251;
// Data of one message without sub-messages: 255 counted bytes less the service and TREP; one
// byte less so that it never has the length of a sub-message.
constexpr std::size_t kSingleMessageBytes = 252;

// The sum modulo 256: 81 EE F0 81 adds up to 0x2E0, so its checksum is 0xE0.
std::uint8_t Sum(std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0U) & 0xFF);
}

// Needs at least four bytes; both callers check the size first.
std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

}  // namespace

FakeVehicleUnit::FakeVehicleUnit(PtyPair& line) : line_(line) {}

FakeVehicleUnit::~FakeVehicleUnit() { Stop(); }

void FakeVehicleUnit::LoadTransfer(const std::vector<VuBlock>& blocks) {
    for (const VuBlock& block : blocks) {
        if ((block.tag >> 8) != 0x76) continue;
        ByteVector payload = block.data;
        payload.insert(payload.end(), block.signature.begin(), block.signature.end());
        const auto trep = static_cast<std::uint8_t>(block.tag & 0xFF);
        // Activities are kept by day, since many blocks share TREP 2. A later block with the same
        // day, or the same other TREP, replaces the earlier one.
        if (trep == 2 && block.data.size() >= 4) {
            days_[BigEndian32(block.data)] = std::move(payload);
        } else {
            transfers_[trep] = std::move(payload);
        }
    }
}

void FakeVehicleUnit::LoadCard(const ByteVector& cardFile) { transfers_[6] = cardFile; }

void FakeVehicleUnit::Start() {
    if (thread_.joinable()) return;
    // Cleared before the thread starts; otherwise a start after Stop would leave Run at once.
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

void FakeVehicleUnit::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void FakeVehicleUnit::Run() {
    while (!stop_) Feed(line_.Receive(20));
}

std::vector<ByteVector> FakeVehicleUnit::Requests() const {
    const std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::uint8_t> FakeVehicleUnit::Services() const {
    std::vector<std::uint8_t> services;
    for (const ByteVector& request : Requests()) services.push_back(ServiceOf(request));
    return services;
}

std::vector<ByteVector> FakeVehicleUnit::RequestsOf(std::uint8_t service) const {
    std::vector<ByteVector> found;
    for (const ByteVector& request : Requests()) {
        if (ServiceOf(request) == service) found.push_back(request);
    }
    return found;
}

bool FakeVehicleUnit::WaitForRequests(std::size_t count, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return received_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return requests_.size() >= count; });
}

std::size_t FakeVehicleUnit::Garbage() const {
    const std::lock_guard lock(mutex_);
    return garbage_;
}

std::uint8_t FakeVehicleUnit::ServiceOf(std::span<const std::uint8_t> frame) {
    if (frame.empty()) return 0;
    // After format byte 0x80 a separate length byte follows the addresses and moves the service to
    // index 4; in 81 EE F0 81 cs it is at 3.
    const std::size_t at = frame[0] == 0x80 ? 4 : 3;
    return frame.size() > at ? frame[at] : 0;
}

// ---- requests ----

void FakeVehicleUnit::Feed(std::span<const std::uint8_t> bytes) {
    input_.insert(input_.end(), bytes.begin(), bytes.end());
    while (TakeRequest()) {
    }
}

// Takes the first whole frame of the input, if any; noise before a format byte is skipped.
bool FakeVehicleUnit::TakeRequest() {
    // A format byte has the top bits 10, so 0x80 to 0xBF. When none is found, the whole input is
    // counted as garbage and dropped.
    const auto start = std::find_if(input_.begin(), input_.end(),
                                    [](std::uint8_t b) { return (b & 0xC0) == 0x80; });
    if (start != input_.begin()) {
        const std::lock_guard lock(mutex_);
        garbage_ += static_cast<std::size_t>(start - input_.begin());
    }
    input_.erase(input_.begin(), start);
    if (input_.empty()) return false;
    std::size_t total = 0;
    if (input_[0] == 0x80) {
        // The length has not arrived yet; the bytes stay in input_ for the next Feed.
        if (input_.size() < 4) return false;
        total = 4 + std::size_t{input_[3]} + 1;
    } else {
        // The low six bits are the length: 0x81 gives 3 + 1 + 1 = 5 bytes.
        total = 3 + std::size_t{input_[0] & 0x3Fu} + 1;
    }
    if (input_.size() < total) return false;
    const ByteVector frame(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(total));
    input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(total));
    // The last condition demands at least a service byte. A frame that fails is dropped whole and
    // gets no answer.
    const bool wellFormed = frame[1] == kVu && frame[2] == kTester &&
                            Sum(std::span(frame).first(total - 1)) == frame[total - 1] &&
                            total > (frame[0] == 0x80 ? 5U : 4U);
    {
        const std::lock_guard lock(mutex_);
        if (wellFormed) {
            requests_.push_back(frame);
        } else {
            garbage_ += total;
        }
    }
    received_.notify_all();
    // Comes after the recording, so a test that has seen the answer also finds the request in
    // Requests(). The lock is released by then, so pauses in Answer don't hold up readers.
    if (wellFormed) Answer(frame);
    return true;
}

void FakeVehicleUnit::Answer(const ByteVector& request) {
    const std::uint8_t service = ServiceOf(request);
    if (service == 0x81 && SilentStarts > 0) {
        --SilentStarts;
        return;
    }
    if (service == 0x87 && request.size() > 5 && request[5] == 0x02) return;  // transition
    const auto pending = PendingAnswers.find(service);
    // These go out ahead of the final answer, even when that is a refusal.
    for (int i = 0; pending != PendingAnswers.end() && i < pending->second; ++i) {
        Send(service, {kNegative, service, kPending});
        if (PendingPauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(PendingPauseMs));
    }
    if (const auto refusal = Refusals.find(service); refusal != Refusals.end()) {
        inTransfer_ = false;
        Refuse(service, refusal->second);
        return;
    }
    AnswerService(service, request);
}

void FakeVehicleUnit::AnswerService(std::uint8_t service, const ByteVector& request) {
    switch (service) {
        case 0x81: return Send(service, {0xC1, 0xEA, 0x8F});
        case 0x10: return Send(service, {0x50, 0x81});
        case 0x35: return Send(service, {0x75, 0x00, 0xFF});
        case 0x36: return StartTransfer(request);
        case 0x83: return Acknowledged(request);
        case 0x37: return Send(service, {0x77});
        case 0x82: return Send(service, {0xC2, 0xEA, 0x8F});
        case 0x87:
            if (request.size() > 7 && request[7] <= HighestSpeedCode) return Send(service, {0xC7, 0x01});
            return Refuse(service, 0x31);
        default: return Refuse(service, 0x11);  // service not supported
    }
}

// ---- transfers ----

void FakeVehicleUnit::StartTransfer(const ByteVector& request) {
    trep_ = request.size() > 5 ? request[5] : 0;
    const ByteVector* data = nullptr;
    // The day is the four bytes after the TREP. An unknown day is refused and does not fall back
    // to transfers_.
    if (trep_ == 2 && request.size() >= 10) {
        const auto day = days_.find(BigEndian32(std::span(request).subspan(6, 4)));
        if (day != days_.end()) data = &day->second;
    } else if (const auto transfer = transfers_.find(trep_); transfer != transfers_.end()) {
        data = &transfer->second;
    }
    // A new request abandons the transfer under way, even when it is itself refused.
    inTransfer_ = false;
    if (!data) return Refuse(0x36, NoDataReason);
    // 252 bytes still go as one message; 253 go as sub-messages of 251 and 2.
    if (data->size() <= kSingleMessageBytes) {
        ByteVector body{0x76, trep_};
        body.insert(body.end(), data->begin(), data->end());
        return Send(0x36, body);
    }
    outgoing_ = *data;
    sent_ = 0;
    counter_ = 1;
    inTransfer_ = true;
    SendPiece();
}

void FakeVehicleUnit::Acknowledged(const ByteVector& request) {
    // The acknowledgement names the sub-message wanted next: after number 1 it must carry 2. Any
    // other number, a repeated one included, ends the transfer, and further acknowledgements are
    // refused until a new transfer starts.
    const bool expected = inTransfer_ && request.size() > 7 && request[5] == 0x76 &&
                          ((request[6] << 8) | request[7]) == counter_ + 1;
    if (!expected) {
        inTransfer_ = false;
        return Refuse(0x83, 0x22);  // conditions not correct
    }
    ++counter_;
    SendPiece();
}

void FakeVehicleUnit::SendPiece() {
    // 502 bytes go as 251, 251 and 0: the second piece is full and so waits for its
    // acknowledgement, and the empty third ends the transfer.
    const std::size_t count = std::min(kPieceBytes, outgoing_.size() - sent_);
    ByteVector body{0x76, trep_, static_cast<std::uint8_t>(counter_ >> 8),
                    static_cast<std::uint8_t>(counter_)};
    const auto from = outgoing_.begin() + static_cast<std::ptrdiff_t>(sent_);
    body.insert(body.end(), from, from + static_cast<std::ptrdiff_t>(count));
    sent_ += count;
    // A full piece waits for its acknowledgement; a shorter one ends the transfer.
    inTransfer_ = count == kPieceBytes;
    // The first piece answers the transfer request, later ones an acknowledgement; this decides
    // which of them WrongChecksumFor spoils.
    Send(counter_ == 1 ? 0x36 : 0x83, body);
}

// ---- answers ----

void FakeVehicleUnit::Send(std::uint8_t requestService, const ByteVector& body) {
    // The size must fit one byte. The largest piece, 4 + 251 = 255, just does and makes a frame of
    // 260 bytes.
    ByteVector frame{0x80, kTester, kVu, static_cast<std::uint8_t>(body.size())};
    frame.insert(frame.end(), body.begin(), body.end());
    std::uint8_t checksum = Sum(frame);
    if (WrongChecksumFor != 0 && requestService == WrongChecksumFor) ++checksum;
    frame.push_back(checksum);
    line_.Send(frame);
}

void FakeVehicleUnit::Refuse(std::uint8_t service, std::uint8_t reason) {
    Send(service, {kNegative, service, reason});
}

}  // namespace karvelon::testing
