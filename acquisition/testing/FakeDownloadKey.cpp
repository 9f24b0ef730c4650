/*
 * Plays the download key's side of a serial exchange so that reading code can be tested without
 * the device. A background thread passes received bytes to Feed, which takes each as follow-up
 * data, as a hex character or as a command. A command is logged and answered, and Expect may set
 * it to wait for a fixed number of further bytes, which FollowUp then handles. The follow-up state
 * belongs to that thread and is used without a lock, while memory, modes, faults and the log are
 * shared with the test under mutex_.
 */
#include "acquisition/testing/FakeDownloadKey.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <string_view>
#include <utility>

namespace karvelon::testing {

namespace {

using Clock = std::chrono::steady_clock;

// 7 bytes of periods and modes, 10 of serial, 4 of version, 2 single characters, 40 of free text,
// a 0x55 marker and a checksum: 65 in all.
constexpr std::size_t kFrameSize = 65;
constexpr std::uint8_t kAck = 0x06;
constexpr std::uint8_t kNak = 0x15;
// The Intel HEX end-of-file record, which closes a programming run.
constexpr std::string_view kEndRecord = ":00000001FF";
// A follow-up that stops coming for this long is dropped: the thread gave the exchange up.
constexpr auto kFollowUpLimit = std::chrono::milliseconds(1000);

std::uint8_t SommeCle(std::span<const std::uint8_t> bytes) {
    // The sum is kept modulo 256: 0xFF and 0x02 add up to 0x101 and give 0x01.
    return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

void AddText(ByteVector& frame, std::string text, std::size_t n, char fill) {
    // resize cuts longer text as well as padding shorter, so the fields behind it keep their fixed
    // offsets.
    text.resize(n, fill);
    frame.insert(frame.end(), text.begin(), text.end());
}

// Only upper-case digits count, so the lower-case command letters "a", "d", "e" and "f" are not
// taken for hex data.
bool IsHexCharacter(std::uint8_t b) {
    return b == ':' || (b >= '0' && b <= '9') || (b >= 'A' && b <= 'F');
}

}  // namespace

ByteVector KeyParameters::Frame() const {
    ByteVector frame{static_cast<std::uint8_t>(shortPeriod >> 8), static_cast<std::uint8_t>(shortPeriod),
                     static_cast<std::uint8_t>(longPeriod >> 8), static_cast<std::uint8_t>(longPeriod),
                     packedMode3, packedMode2, packedMode1};
    AddText(frame, serial, 10, ' ');
    AddText(frame, version, 4, ' ');
    frame.push_back(static_cast<std::uint8_t>(debug));
    frame.push_back(static_cast<std::uint8_t>(spare));
    AddText(frame, freeText, 40, 'X');
    frame.push_back(0x55);
    // The checksum covers the 64 bytes before it, the 0x55 marker included.
    frame.push_back(SommeCle(frame));
    return frame;
}

KeyParameters KeyParameters::FromFrame(std::span<const std::uint8_t> frame) {
    KeyParameters p;
    // A short frame gives default parameters. Neither marker nor checksum is tested here; FollowUp
    // does that before calling.
    if (frame.size() < kFrameSize) return p;
    p.shortPeriod = static_cast<std::uint16_t>((frame[0] << 8) | frame[1]);
    p.longPeriod = static_cast<std::uint16_t>((frame[2] << 8) | frame[3]);
    p.packedMode3 = frame[4];
    p.packedMode2 = frame[5];
    p.packedMode1 = frame[6];
    // Padding is kept in the texts: a shorter serial comes back filled with blanks to 10
    // characters.
    p.serial.assign(frame.begin() + 7, frame.begin() + 17);
    p.version.assign(frame.begin() + 17, frame.begin() + 21);
    p.debug = static_cast<char>(frame[21]);
    p.spare = static_cast<char>(frame[22]);
    p.freeText.assign(frame.begin() + 23, frame.begin() + 63);
    return p;
}

// Memory starts filled with 0xFF, the same state the erase command leaves.
FakeDownloadKey::FakeDownloadKey(PtyPair& line)
    : line_(line), memory_(static_cast<std::size_t>(kBlocks) * kBlockSize, 0xFF) {}

FakeDownloadKey::~FakeDownloadKey() { Stop(); }

void FakeDownloadKey::Start() {
    if (thread_.joinable()) return;
    // Cleared before the thread starts, or a restart after Stop would end at once.
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

void FakeDownloadKey::Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void FakeDownloadKey::Run() {
    auto last = Clock::now();
    while (!stop_) {
        const ByteVector bytes = line_.Receive(20);
        // An empty receive goes round the loop, which is where stop_ is looked at again.
        if (bytes.empty()) continue;
        // Tested before last is renewed and before the new bytes are fed, so a byte that comes
        // after the limit is taken as a command and not as the missing follow-up.
        if (pending_ != Pending::None && Clock::now() - last > kFollowUpLimit) {
            pending_ = Pending::None;
            AddLog("dropped");
        }
        last = Clock::now();
        for (const std::uint8_t b : bytes) Feed(b);
    }
}

// ---- state ----

void FakeDownloadKey::SetMode(Mode mode) {
    const std::lock_guard lock(mutex_);
    mode_ = mode;
    // Programming exists only in boot mode, so any other mode ends it.
    if (mode != Mode::Boot) programming_ = false;
}

FakeDownloadKey::Mode FakeDownloadKey::GetMode() const { return Locked(mode_); }

bool FakeDownloadKey::Programming() const { return Locked(programming_); }

void FakeDownloadKey::SetParameters(const KeyParameters& parameters) {
    const std::lock_guard lock(mutex_);
    parameters_ = parameters;
}

KeyParameters FakeDownloadKey::Parameters() const { return Locked(parameters_); }

ByteVector FakeDownloadKey::WrittenFrame() const { return Locked(writtenFrame_); }

int FakeDownloadKey::SpeedIndex() const { return Locked(speedIndex_); }

void FakeDownloadKey::Write(int block, std::span<const std::uint8_t> bytes) {
    const std::lock_guard lock(mutex_);
    const std::size_t at = static_cast<std::size_t>(block) * kBlockSize;
    if (at >= memory_.size()) return;
    // Bytes that would run past the end of memory are cut off.
    const std::size_t n = std::min(bytes.size(), memory_.size() - at);
    std::copy_n(bytes.begin(), n, memory_.begin() + static_cast<std::ptrdiff_t>(at));
}

ByteVector FakeDownloadKey::Read(int block, int count) const {
    const std::lock_guard lock(mutex_);
    // Blocks beyond memory read as 0xFF, so the result has the requested size in any case.
    ByteVector bytes(static_cast<std::size_t>(count) * kBlockSize, 0xFF);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(block) * kBlockSize + i;
        if (at < memory_.size()) bytes[i] = memory_[at];
    }
    return bytes;
}

void FakeDownloadKey::DropEchoes(char command, int count) {
    const std::lock_guard lock(mutex_);
    dropEchoes_[command] = count;
}

void FakeDownloadKey::DropAnswers(char command, int count) {
    const std::lock_guard lock(mutex_);
    dropAnswers_[command] = count;
}

void FakeDownloadKey::DelayAnswers(char command, int delayMs) {
    const std::lock_guard lock(mutex_);
    delays_[command] = delayMs;
}

void FakeDownloadKey::DropHexEchoAt(std::size_t index) {
    const std::lock_guard lock(mutex_);
    // The index counts from 0 over all hex characters received. The character is still recorded;
    // just its echo is withheld.
    dropHexAt_ = index;
}

// ---- log ----

void FakeDownloadKey::AddLog(std::string entry) {
    {
        const std::lock_guard lock(mutex_);
        log_.push_back(std::move(entry));
    }
    // Notified after the lock is released, so a woken waiter can take it straight away.
    logged_.notify_all();
}

std::vector<std::string> FakeDownloadKey::Log() const { return Locked(log_); }

std::size_t FakeDownloadKey::CountOf(const std::string& entry) const {
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(std::count(log_.begin(), log_.end(), entry));
}

std::vector<std::string> FakeDownloadKey::LogStarting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& entry : Log()) {
        if (entry.starts_with(prefix)) found.push_back(entry);
    }
    return found;
}

bool FakeDownloadKey::WaitFor(const std::string& entry, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    // The condition is tested before waiting, so an entry logged earlier returns true at once; a
    // timeout returns false.
    return logged_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return std::find(log_.begin(), log_.end(), entry) != log_.end();
    });
}

std::string FakeDownloadKey::HexReceived() const { return Locked(hex_); }

int FakeDownloadKey::LateAnswersSent() const { return Locked(lateSent_); }

// ---- protocol ----

void FakeDownloadKey::Feed(std::uint8_t byte) {
    // Follow-up bytes come first because they are raw data: a 0x64 inside a frame must not run the
    // "d" command.
    if (pending_ != Pending::None) {
        followUp_.push_back(byte);
        if (followUp_.size() >= needed_) FollowUp();
        return;
    }
    Mode mode = Mode::Normal;
    bool programming = false;
    {
        // Both values are copied under one lock so that they fit together. It is released before
        // Hex and Command, which take it again.
        const std::lock_guard lock(mutex_);
        mode = mode_;
        programming = programming_;
    }
    if (mode == Mode::Absent) return;
    // During programming "B" is a hex digit and no longer the boot command.
    if (programming && IsHexCharacter(byte)) return Hex(byte);
    const bool normal = mode == Mode::Normal;
    // These commands work in normal mode only and "B" only outside it; in the wrong mode they are
    // ignored without a log entry. "v" and "P" work in both.
    const bool normalOnly = std::string_view("adefghitu").find(static_cast<char>(byte)) !=
                            std::string_view::npos;
    if ((normalOnly && !normal) || (byte == 'B' && normal)) return;
    Command(byte);
}

void FakeDownloadKey::Command(std::uint8_t command) {
    const char c = static_cast<char>(command);
    switch (c) {
        case 'a': case 'B': case 't': case 'u':
            AddLog(std::string(1, c));
            return Echo(command);
        case 'd': {
            AddLog("d");
            // The leading "d" is part of the answer, so DropAnswers withholds it together with the
            // frame.
            ByteVector answer{'d'};
            const ByteVector frame = Parameters().Frame();
            answer.insert(answer.end(), frame.begin(), frame.end());
            return Answer(c, answer);
        }
        case 'g':
            AddLog("g");
            return Answer(c, {0x00, 0x01});
        case 'e': AddLog("e"); Echo(command); return Expect(Pending::Parameters, kFrameSize);
        case 'f': AddLog("f"); Echo(command); return Expect(Pending::Erase, 1);
        case 'h': AddLog("h"); Echo(command); return Expect(Pending::ReadBlocks, 5);
        case 'i': AddLog("i"); Echo(command); return Expect(Pending::Mark, 3);
        case 'v': AddLog("v"); Echo(command); return Expect(Pending::Speed, 2);
        case 'P': {
            AddLog("P");
            Echo(command);
            // Locked only now, because AddLog and Echo take the same mutex. The first "P" enters
            // boot mode and the second starts programming.
            const std::lock_guard lock(mutex_);
            if (mode_ == Mode::Normal) {
                mode_ = Mode::Boot;
            } else {
                programming_ = true;
            }
            return;
        }
        default: AddLog("?"); return;
    }
}

// Expects the follow-up of a command whose echo went out (none when it was dropped).
void FakeDownloadKey::Expect(Pending pending, std::size_t count) {
    // Without an echo the sender is taken to repeat the command, so the next byte must not be
    // swallowed as follow-up.
    if (echoDropped_) return;
    pending_ = pending;
    needed_ = count;
    followUp_.clear();
}

void FakeDownloadKey::FollowUp() {
    // Cleared before handling, so every way out leaves the key ready for a new command.
    const Pending pending = std::exchange(pending_, Pending::None);
    const ByteVector& f = followUp_;
    switch (pending) {
        case Pending::Parameters: {
            const bool ok = f[63] == 0x55 && SommeCle(std::span(f).first(64)) == f[64];
            {
                const std::lock_guard lock(mutex_);
                // The frame is kept even when marker or checksum is wrong, so a test can look at
                // it; the parameters change only when both are right.
                writtenFrame_ = f;
                if (ok) parameters_ = KeyParameters::FromFrame(f);
            }
            AddLog(ok ? "params" : "params bad");
            return Answer('e', {ok ? kAck : kNak});
        }
        case Pending::Erase:
            // The erase needs "S" as confirmation; any other byte leaves memory alone and gets no
            // answer.
            if (f[0] != 'S') return AddLog("erase refused");
            {
                const std::lock_guard lock(mutex_);
                std::fill(memory_.begin(), memory_.end(), 0xFF);
            }
            AddLog("erase");
            return Answer('f', {kAck});
        case Pending::ReadBlocks: return AnswerBlocks();
        case Pending::Mark: {
            const int entry = (f[0] << 8) | f[1];
            {
                const std::lock_guard lock(mutex_);
                // Entries are 8 bytes long and the mark clears the top bit of the third byte:
                // entry 3 changes byte 26, from 0xFF to 0x7F.
                memory_[static_cast<std::size_t>(entry) * 8 + 2] &= 0x7F;
            }
            AddLog("mark " + std::to_string(entry));
            return Answer('i', {kAck});
        }
        case Pending::Speed:
            {
                const std::lock_guard lock(mutex_);
                speedIndex_ = f[0];
            }
            AddLog("speed " + std::to_string(f[0]));
            return Answer('v', {kAck});
        case Pending::None: return;
    }
}

void FakeDownloadKey::AnswerBlocks() {
    const ByteVector& f = followUp_;
    const int first = (f[0] << 8) | f[1];
    const int count = (f[2] << 8) | f[3];
    // A request with a wrong checksum gets no answer, just a log entry.
    if (SommeCle(std::span(f).first(4)) != f[4]) return AddLog("read bad");
    AddLog("read " + std::to_string(first) + " " + std::to_string(count));
    ByteVector answer = Read(first, count);
    // The sum is taken over the blocks alone, before it is appended.
    answer.push_back(SommeCle(answer));
    Answer('h', answer);
}

void FakeDownloadKey::Hex(std::uint8_t byte) {
    bool drop = false;
    bool end = false;
    {
        const std::lock_guard lock(mutex_);
        // Compared before the character is added, when the size is still this character's own
        // index.
        drop = hex_.size() == dropHexAt_;
        hex_ += static_cast<char>(byte);
        end = hex_.ends_with(kEndRecord);
        if (end) {
            programming_ = false;
            mode_ = Mode::Normal;
        }
    }
    if (!drop) line_.Send(std::span(&byte, 1));
    // Logged after the echo, so a test woken by "end" finds the echo already sent and the mode
    // back to normal.
    if (end) AddLog("end");
}

void FakeDownloadKey::Echo(std::uint8_t command) {
    echoDropped_ = false;
    {
        const std::lock_guard lock(mutex_);
        // Expect reads this flag, so Echo must run before it.
        echoDropped_ = TakeFault(dropEchoes_, static_cast<char>(command));
    }
    if (!echoDropped_) line_.Send(std::span(&command, 1));
}

void FakeDownloadKey::Answer(char command, const ByteVector& bytes) {
    int delay = 0;
    {
        const std::lock_guard lock(mutex_);
        if (TakeFault(dropAnswers_, command)) return;
        const auto found = delays_.find(command);
        if (found != delays_.end()) delay = found->second;
    }
    // Sleeps without the lock, so the test can still read state, but no further bytes are received
    // meanwhile.
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    line_.Send(bytes);
    if (delay > 0) {
        {
            const std::lock_guard lock(mutex_);
            ++lateSent_;
        }
        logged_.notify_all();
    }
}

// The caller must hold mutex_. A count of 2 makes the next two calls for that command return true
// and later ones false.
bool FakeDownloadKey::TakeFault(std::map<char, int>& faults, char command) {
    const auto found = faults.find(command);
    if (found == faults.end() || found->second <= 0) return false;
    --found->second;
    return true;
}

}  // namespace karvelon::testing
