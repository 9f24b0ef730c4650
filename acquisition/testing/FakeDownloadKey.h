#pragma once
// A simulated download key at the device end of a pseudo-terminal pair. It answers the key's
// one-byte commands: in normal mode 'a' (echo), 'd' (66 bytes, no echo), 'g' (2 bytes, no echo),
// 'e' (echo, 65-byte parameter frame, 1 byte), 'f' (echo, 'S', 1 byte: erases), 'h' (echo, first
// block, count, checksum: count x 256 + 1 bytes), 'i' (echo, entry, checksum, 1 byte: clears the
// entry's selection bit), 'v' (echo, speed index twice, 1 byte), 't' and 'u' (echo), 'P' (echo:
// boot mode); in boot mode 'B' (echo), 'v', and 'P' (echo: programming). While programming every
// HEX character (':' and hex digits) is echoed; the end record returns the key to normal mode.
// Memory: 16384 blocks of 256 bytes, erased (0xFF) at the start.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/PtyPair.h"
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::testing {

// The key's parameters in the layout of the frame that follows 'e' (65 bytes).
struct KeyParameters {
    std::uint16_t shortPeriod = 30;
    std::uint16_t longPeriod = 120;
    std::uint8_t packedMode3 = 0x00;  // bit 7 speed, bits 5-6 content, bits 0-1 period
    std::uint8_t packedMode2 = 0x82;
    std::uint8_t packedMode1 = 0x01;
    std::string serial = "0000012345";  // 10 characters as stored
    std::string version = "1005";       // 4 characters as stored
    char debug = '0';
    char spare = '0';
    std::string freeText;  // padded with 'X'

    // The frame with its 0x55 and checksum.
    ByteVector Frame() const;
    // The fields of a frame (the answer to 'd' is 'd' followed by it).
    static KeyParameters FromFrame(std::span<const std::uint8_t> frame);
};

class FakeDownloadKey {
public:
    static constexpr int kBlocks = 16384;
    static constexpr std::size_t kBlockSize = 256;

    enum class Mode { Normal, Boot, Absent };  // Absent: answers nothing (key pulled out)

    explicit FakeDownloadKey(PtyPair& line);
    ~FakeDownloadKey();
    FakeDownloadKey(const FakeDownloadKey&) = delete;
    FakeDownloadKey& operator=(const FakeDownloadKey&) = delete;

    void Start();
    void Stop();

    void SetMode(Mode mode);
    Mode GetMode() const;
    bool Programming() const;
    void SetParameters(const KeyParameters& parameters);
    KeyParameters Parameters() const;
    // The last frame 'e' wrote, whole (empty when none came).
    ByteVector WrittenFrame() const;
    int SpeedIndex() const;

    // Writes bytes into memory from the start of block (cut at the end of memory).
    void Write(int block, std::span<const std::uint8_t> bytes);
    ByteVector Read(int block, int count) const;

    // Faults, per command character: the next count echoes, or answers (of 'd', 'g', 'h', 'e',
    // 'f', 'i', 'v'), are not sent; answers of the command come delayMs late.
    void DropEchoes(char command, int count);
    void DropAnswers(char command, int count);
    void DelayAnswers(char command, int delayMs);
    // While programming, the HEX character number index (from 0) gets no echo.
    void DropHexEchoAt(std::size_t index);

    // Each exchange as text: "a", "B", "d", "g", "t", "u", "P", "e", "f", "h FIRST COUNT",
    // "i ENTRY", "v INDEX", "hex" (programming starts), "end" (end record received).
    std::vector<std::string> Log() const;
    std::size_t CountOf(const std::string& entry) const;
    // The entries starting with prefix.
    std::vector<std::string> LogStarting(const std::string& prefix) const;
    // Waits up to timeoutMs until the log holds the entry; false when it did not come.
    bool WaitFor(const std::string& entry, int timeoutMs) const;
    // The HEX characters received while programming.
    std::string HexReceived() const;
    // Bytes sent after a delay so far (late answers).
    int LateAnswersSent() const;

private:
    enum class Pending { None, Parameters, Erase, ReadBlocks, Mark, Speed };

    void Run();
    void Feed(std::uint8_t byte);
    void Command(std::uint8_t command);
    void FollowUp();
    void Hex(std::uint8_t byte);
    void Echo(std::uint8_t command);
    void Answer(char command, const ByteVector& bytes);
    void AnswerBlocks();
    void AddLog(std::string entry);
    bool TakeFault(std::map<char, int>& faults, char command);
    void Expect(Pending pending, std::size_t count);
    template <class T>
    T Locked(const T& field) const {
        const std::lock_guard lock(mutex_);
        return field;
    }

    PtyPair& line_;
    std::atomic<bool> stop_{false};
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable logged_;
    Mode mode_ = Mode::Normal;
    bool programming_ = false;
    ByteVector memory_;
    KeyParameters parameters_;
    ByteVector writtenFrame_;
    int speedIndex_ = 0;
    std::map<char, int> dropEchoes_;
    std::map<char, int> dropAnswers_;
    std::map<char, int> delays_;
    std::size_t dropHexAt_ = SIZE_MAX;
    std::vector<std::string> log_;
    std::string hex_;
    int lateSent_ = 0;

    // The follow-up bytes of the command under way (key thread only).
    Pending pending_ = Pending::None;
    std::size_t needed_ = 0;
    ByteVector followUp_;
    bool echoDropped_ = false;  // the last command's echo was dropped: no follow-up expected
};

}  // namespace karvelon::testing
