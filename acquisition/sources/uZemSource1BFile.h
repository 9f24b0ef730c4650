#pragma once
// The file source: one tachograph file at a time (plain or zipped), with a waiting list for
// further files, reported through a timed sequence of events.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/sources/uZemSource1B.h"

namespace karvelon::acquisition {

// Largest tachograph file a source reads.
constexpr std::size_t kMaxTachoFileBytes = 64 * 1024 * 1024;

// The bytes of a tachograph file, plain or zipped: inflated with the pass phrase of zipped files
// when it is zipped with it, else as stored; then a leading header (00 00, a big-endian length N,
// N bytes) is dropped. Raises when the file can't be read or is larger than kMaxTachoFileBytes,
// and EReadError when fewer than 2 bytes result or the header runs past the end.
std::vector<std::uint8_t> LoadTachoFile(const std::filesystem::path& file);

class TZem_Source1BFile : public TZem_Source1b {
public:
    TZem_Source1BFile();

    // Takes a file: at once when the source is idle, else after the files already waiting.
    void AddFileName(const std::string& name);
    // Starts the sequence of a file. Text from a "?" on is cut off the name and kept as the
    // suffix of the session name.
    void SetFilename(const std::string& name);
    const std::string& Filename() const { return filename_; }

    std::uint32_t SessionID() const { return sessionID_; }
    int Step() const { return step_; }
    const std::deque<std::string>& WaitingList() const { return waiting_; }

    int GetFormatCode() const override { return 191; }
    // Appends the file's plain bytes (LoadTachoFile) to stream.
    void ReadSessionData(std::uint32_t sessionID, TByteStream& stream,
                         std::int32_t index) override;
    // The card scan, then the download date from the file name.
    void AnalyseStream(std::span<const std::uint8_t> stream, std::size_t start) override;
    void DispatchEvent(TThreadLecture1B* sender, TZem_SourceEventType evType) override;
    // The scanned identifier followed by the name's suffix.
    std::string GetSessionName(std::uint32_t sessionID, std::int32_t index) override;
    // Only notes whether text is empty.
    void SetSessionRequest(std::uint32_t sessionID, const std::string& text, std::int32_t index,
                           int param1 = 0, int param2 = 0, int param3 = 0,
                           int param4 = 0) override;
    TDateTime GetPeriodEnd(std::uint32_t sessionID, std::int32_t index) override;
    TDateTime GetPeriodBegin(std::uint32_t sessionID, std::int32_t index) override;
    // The file name without folder.
    std::string GetNomFichier(std::uint32_t sessionID) override;
    int GetDataType(std::uint32_t sessionID, std::int32_t index) override;
    // The scanned holder.
    std::string GetIdentifiant(std::uint32_t sessionID, std::int32_t index) override;
    TDateTime GetDownloadDate(std::uint32_t sessionID, std::int32_t index) override;
    // One step of the sequence, at most one every 200 ms of the counter (across its wrap):
    // connected, identified, (period available, data available when the owner asked for the
    // data), disconnecting, disconnected, then the next waiting file.
    void TimerStep(std::uint32_t tick) override;

    // Receives nothing from this source: its traces go to the debug output.
    TLogEvent OnLog;
    // The millisecond counter the steps are timed on.
    std::function<std::uint32_t()> Clock;

    static constexpr std::uint32_t kStepDelayMs = 200;

private:
    void Trace(const std::string& message) const;

    std::string filename_;
    bool requested_ = false;
    int step_ = 8;  // 8: no file in progress
    std::uint32_t lastStep_ = 0;
    std::uint32_t delay_ = kStepDelayMs;
    std::uint32_t sessionID_ = 0;
    std::deque<std::string> waiting_;
    std::string suffix_;
};

}  // namespace karvelon::acquisition
