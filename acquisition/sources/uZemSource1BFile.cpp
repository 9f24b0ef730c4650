/*
 * Plays one tachograph file at a time as if it were a reading session. SetFilename loads and scans
 * the file into scan_ and reports dsetConnecting at once; TimerStep then sends the remaining
 * events one by one, while the getters answer from scan_. A single session, made in the
 * constructor, serves file after file. TimerActif marks the source as busy: while it is set,
 * AddFileName queues names, and the step after the disconnection takes the next one or goes idle.
 */
#include "acquisition/sources/uZemSource1BFile.h"

#include "acquisition/sources/uZemFileDate.h"
#include "platform/FileOps.h"
#include "platform/TickCount.h"
#include "tacho/download/zemFileName1B.h"
#include "tacho/download/zemUnzip1B.h"
#include "tacho/model/uZemFormatSettings.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/sources/zemSourceDocument.h"

namespace karvelon::acquisition {

namespace {

constexpr const char* kExceptionIdentifier = "*** EXCEPTION ***";

}  // namespace

std::vector<std::uint8_t> LoadTachoFile(const std::filesystem::path& file) {
    const std::string raw = platform::ReadFileBounded(file, kMaxTachoFileBytes);
    std::vector<std::uint8_t> bytes(raw.begin(), raw.end());
    std::string ignoredName;
    UnzipTachoStream(bytes, ignoredName);
    return bytes;
}

TZem_Source1BFile::TZem_Source1BFile() : Clock(platform::TickCount) {
    sessionID_ = NextSessionID();
    NewSession(sessionID_);
}

void TZem_Source1BFile::Trace(const std::string& message) const {
    ZemDebugOutput(DateTimeToStrZem(NowLocalDateTime(), CurrentZemFormatSettings()) + " - " +
                   message);
}

void TZem_Source1BFile::AddFileName(const std::string& name) {
    if (TimerActif) {
        waiting_.push_back(name);
        Trace("SOURCE fichier placé en liste d'attente : " + name);
    } else {
        Trace("SOURCE fichier en traitement : " + name);
        SetFilename(name);
    }
}

void TZem_Source1BFile::SetFilename(const std::string& name) {
    // For "a.ddd?7" the file is "a.ddd" and the suffix "?7". Without a "?", question is npos and
    // substr keeps the whole name.
    const auto question = name.find('?');
    suffix_ = question == std::string::npos ? std::string() : name.substr(question);
    filename_ = name.substr(0, question);
    // What the previous file gave must not stay with a file that can't be read.
    scan_.Reset(0);
    try {
        const std::vector<std::uint8_t> bytes = LoadTachoFile(filename_);
        if (!bytes.empty() && bytes[0] == 0x76) {
            AnalyseVuStream(bytes);
        } else {
            AnalyseStream(bytes, 0);
        }
    } catch (...) {
        // A file that can't be loaded or scanned still goes through the sequence of events; the
        // owner can tell it by this text at the start of the session name.
        scan_.identifier = kExceptionIdentifier;
    }
    DoEvent(dsetConnecting, sessionID_, 0);
    step_ = 1;
    lastStep_ = Clock();
    delay_ = kStepDelayMs;
    TimerActif = true;
}

void TZem_Source1BFile::ReadSessionData(std::uint32_t, TByteStream& stream, std::int32_t) {
    // The file is read again, so it must still exist when the owner asks for the data. Loading
    // comes before the insert, so stream is unchanged if it raises.
    const std::vector<std::uint8_t> bytes = LoadTachoFile(filename_);
    stream.insert(stream.end(), bytes.begin(), bytes.end());
}

void TZem_Source1BFile::AnalyseStream(std::span<const std::uint8_t> stream, std::size_t start) {
    TZem_Source1b::AnalyseStream(stream, start);
    // Set after the card scan, so the date from the name stands whatever the scan left there;
    // filename_ must already hold the current name.
    scan_.downloadDate = DateFromFileName(filename_, TFileDateReader::File);
}

void TZem_Source1BFile::DispatchEvent(TThreadLecture1B*, TZem_SourceEventType evType) {
    DoEvent(evType, sessionID_, 0);
}

std::string TZem_Source1BFile::GetSessionName(std::uint32_t, std::int32_t) {
    return scan_.identifier + suffix_;
}

void TZem_Source1BFile::SetSessionRequest(std::uint32_t, const std::string& text, std::int32_t,
                                          int, int, int, int) {
    requested_ = !text.empty();
}

TDateTime TZem_Source1BFile::GetPeriodEnd(std::uint32_t, std::int32_t) { return scan_.periodEnd; }

TDateTime TZem_Source1BFile::GetPeriodBegin(std::uint32_t, std::int32_t) {
    return scan_.periodBegin;
}

std::string TZem_Source1BFile::GetNomFichier(std::uint32_t) {
    return std::filesystem::path(filename_).filename().string();
}

int TZem_Source1BFile::GetDataType(std::uint32_t, std::int32_t) { return scan_.dataKind; }

std::string TZem_Source1BFile::GetIdentifiant(std::uint32_t, std::int32_t) {
    return scan_.holder;
}

TDateTime TZem_Source1BFile::GetDownloadDate(std::uint32_t, std::int32_t) {
    return scan_.downloadDate;
}

void TZem_Source1BFile::TimerStep(std::uint32_t tick) {
    TimerActif = true;
    if (!platform::TickReached(tick, lastStep_, delay_)) return;
    switch (step_) {
        case 1: DoEvent(dsetConnected, sessionID_, 0); step_ = 2; break;
        case 2: DoEvent(dsetIdentified, sessionID_, 0); step_ = 3; break;
        // This step sends no event: it leaves the owner one more delay after dsetIdentified to
        // call SetSessionRequest. With a request the steps run 3, 4, 5, 6; without one, 3, 6.
        case 3: step_ = requested_ ? 4 : 6; break;
        case 4: DoEvent(dsetPeriodAvailable, sessionID_, 0); step_ = 5; break;
        case 5: DoEvent(dsetDataAvailable, sessionID_, 0); step_ = 6; break;
        case 6: DoEvent(dsetDisconnecting, sessionID_, 0); step_ = 7; break;
        case 7: DoEvent(dsetDisconnected, sessionID_, 0); step_ = 8; break;
        default:
            if (waiting_.empty()) {
                Trace("SOURCE plus de fichier en attente");
                TimerActif = false;
            } else {
                // The name is copied and removed before SetFilename, whose event may lead the
                // owner back into AddFileName and this list.
                const std::string next = waiting_.front();
                waiting_.pop_front();
                Trace("SOURCE mise entraitement du fichier en attente : " + next);
                SetFilename(next);
            }
            break;
    }
    // Counted from the end of the event handler, not from tick, so a slow owner still leaves the
    // full 200 ms before the next step.
    lastStep_ = Clock();
    delay_ = kStepDelayMs;
}

}  // namespace karvelon::acquisition
