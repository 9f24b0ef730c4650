#pragma once
// A simulated vehicle unit at the device end of a pseudo-terminal pair. It reads the requests of
// the download protocol, "80 EE F0 len SID ... cs" and the start of communication
// "81 EE F0 81 cs", and answers "80 F0 EE len SID ... cs". A transfer that does not fit one
// message goes as 260-byte sub-messages of 251 data bytes, each after the acknowledgement of the
// one before, and ends with a shorter one (no data bytes when the data fill the last full one).
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "platform/testing/PtyPair.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::testing {

class FakeVehicleUnit {
public:
    explicit FakeVehicleUnit(PtyPair& line);
    ~FakeVehicleUnit();
    FakeVehicleUnit(const FakeVehicleUnit&) = delete;
    FakeVehicleUnit& operator=(const FakeVehicleUnit&) = delete;

    // The data of the transfers: each block 0x76 TREP answers the transfer request TREP with the
    // block's data and signature; an activity block answers the request of the day its data
    // starts with; a card download block (0x7606) answers transfer 06.
    void LoadTransfer(const std::vector<VuBlock>& blocks);
    // The card file that transfer 06 answers.
    void LoadCard(const ByteVector& cardFile);

    // Behaviour; set it before Start.
    int SilentStarts = 0;  // that many first starts of communication get no answer
    std::map<std::uint8_t, std::uint8_t> Refusals;  // request service -> reason of a refusal
    std::map<std::uint8_t, int> PendingAnswers;     // request service -> responses pending first
    int PendingPauseMs = 0;                // pause after each response pending
    std::uint8_t NoDataReason = 0xFA;      // answer to a transfer without data
    std::uint8_t WrongChecksumFor = 0;     // request service whose answers carry a bad checksum
    int HighestSpeedCode = 5;              // faster speed codes are refused (request out of range)

    void Start();
    void Stop();

    // The well-formed requests received, in order, each whole with its checksum.
    std::vector<ByteVector> Requests() const;
    // Their service bytes, in order.
    std::vector<std::uint8_t> Services() const;
    // The requests of one service.
    std::vector<ByteVector> RequestsOf(std::uint8_t service) const;
    // Waits up to timeoutMs until count requests have come; false when they did not.
    bool WaitForRequests(std::size_t count, int timeoutMs) const;
    // Bytes that made no well-formed request (bad checksum, wrong addresses, noise).
    std::size_t Garbage() const;

    // Service byte of a request frame.
    static std::uint8_t ServiceOf(std::span<const std::uint8_t> frame);

private:
    void Run();
    void Feed(std::span<const std::uint8_t> bytes);
    bool TakeRequest();
    void Answer(const ByteVector& request);
    void AnswerService(std::uint8_t service, const ByteVector& request);
    void StartTransfer(const ByteVector& request);
    void Acknowledged(const ByteVector& request);
    void SendPiece();
    void Send(std::uint8_t requestService, const ByteVector& body);
    void Refuse(std::uint8_t service, std::uint8_t reason);

    PtyPair& line_;
    std::map<std::uint8_t, ByteVector> transfers_;           // TREP -> data and signature
    std::map<std::uint32_t, ByteVector> days_;               // day (seconds) -> activities
    std::atomic<bool> stop_{false};
    std::thread thread_;
    ByteVector input_;
    // The transfer under way.
    ByteVector outgoing_;
    std::size_t sent_ = 0;
    std::uint8_t trep_ = 0;
    int counter_ = 0;
    bool inTransfer_ = false;

    mutable std::mutex mutex_;
    mutable std::condition_variable received_;
    std::vector<ByteVector> requests_;
    std::size_t garbage_ = 0;
};

}  // namespace karvelon::testing
