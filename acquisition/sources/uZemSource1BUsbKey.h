#pragma once
// The USB-key source: notices a removable volume being plugged in, lists the tachograph files of
// a set of folders on it, scans each for its holder, period and download date, and hands the new
// ones out one per timer step; a file fetched is marked archived so that it is not offered again.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/sources/ArchiveMarks.h"
#include "acquisition/sources/VolumeMonitor.h"
#include "acquisition/sources/uZemSource1Bfs.h"

namespace karvelon::acquisition {

// True when name matches the file mask ("*" any run of characters, "?" one character), without
// regard to case.
bool MatchesFileMask(const std::string& name, const std::string& mask);

class TZem_Source1BUsbKey : public TZem_Source1Bfs {
public:
    // monitor: the volumes watched (the system's removable volumes when none); marks: the
    // archive marks (the archive attribute with marks kept in memory when none). The volumes
    // present now are taken as known: only later arrivals open sessions.
    explicit TZem_Source1BUsbKey(std::unique_ptr<VolumeMonitor> monitor = nullptr,
                                 std::unique_ptr<ArchiveMarks> marks = nullptr);

    // ";"-separated extensions: ".V1B;.C1B;.DDD" gives "*.V1B", "*.C1B", "*.DDD"; a part
    // without a leading "." is kept as it is; empty parts are skipped.
    void SetExtensions(const std::string& text);
    const std::vector<std::string>& Extensions() const { return masks_; }
    // Folders of a volume to look into, in order ("\", "\DOWNLOAD"); "\" and "/" separate
    // folders, whose names are found in any case.
    void SetFolders(const std::vector<std::string>& folders);

    // A volume arrived: a new session (dsetConnecting), its files listed, dsetConnected, and
    // the first file handed out at the next step.
    void DriveArrival(const TVolume& volume);
    // A volume went: dsetDisconnected, and its session is removed.
    void DriveRemoved(const TVolume& volume);
    // Lists the files of the session's volume into its items. Raises when a file that matches
    // can't be read.
    void ScanDrive(TSessionLecture1B& session);
    // The folder the session's volume is seen at (empty when none).
    std::string VolumeRoot(std::uint32_t sessionID) const;

    int GetFormatCode() const override { return 159; }
    std::string GetNomFichier(std::uint32_t) override { return "USB"; }
    void DispatchEvent(TThreadLecture1B*, TZem_SourceEventType) override {}
    // Appends the item's file as stored.
    void ReadSessionData(std::uint32_t sessionID, TByteStream& stream,
                         std::int32_t index) override;
    // Hands out the next new file of each volume (dsetIdentified, then dsetDataAvailable when
    // the owner asked for it, and the file is marked archived), dsetDisconnecting after the last
    // one; then looks for arrived and removed volumes. Not re-entered.
    void TimerStep(std::uint32_t tick) override;

    // Not used by this source's own steps.
    TLogEvent OnLog;

private:
    void AddFile(TSessionLecture1B& session, const std::filesystem::path& file);
    void HandOut(std::uint32_t sessionID);
    bool Offered(const std::string& name) const;

    std::unique_ptr<VolumeMonitor> monitor_;
    std::unique_ptr<ArchiveMarks> marks_;
    bool busy_ = false;
    std::vector<std::string> masks_;
    std::vector<std::string> folders_;
    std::map<std::uint32_t, std::string> roots_;
};

}  // namespace karvelon::acquisition
