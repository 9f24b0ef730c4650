/*
 * Turns volumes reported by the monitor into sessions: an arrival lists the wanted files as items,
 * and later timer steps offer them to the owner one at a time. roots_ ties each session to the
 * volume it was opened for. Each listed file is read and scanned into scan_, whose fields are
 * copied to the item before the next file overwrites them. Event handlers run in the middle of
 * these steps and may change the sessions, so sessions and items are looked up again by number
 * after an event.
 */
#include "acquisition/sources/uZemSource1BUsbKey.h"

#include <cctype>
#include <set>
#include <system_error>

#include "acquisition/sources/uZemFileDate.h"
#include "acquisition/sources/uZemSource1BFile.h"
#include "platform/FatAttributes.h"
#include "platform/FileNames.h"
#include "platform/FileOps.h"

namespace karvelon::acquisition {

namespace fs = std::filesystem;

namespace {

bool SameChar(char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// The folder of the volume that a settings folder names, found in any case.
fs::path VolumeFolder(const std::string& root, const std::string& folder) {
    // The path is rebuilt part by part below root, and "." and ".." are dropped so that a folder
    // setting can't climb out of the volume. "\DOWNLOAD\." gives root plus DOWNLOAD, and "\" gives
    // root itself.
    fs::path path(root);
    std::string part;
    // The added separator flushes the last part, which would otherwise be left in part and lost.
    for (const char c : folder + "/") {
        if (c == '\\' || c == '/') {
            if (!part.empty() && part != "." && part != "..") path /= part;
            part.clear();
        } else {
            part += c;
        }
    }
    return platform::ResolveNoCase(path);
}

// A plain file, neither hidden nor a system file.
bool IsListedFile(const fs::directory_entry& entry) {
    std::error_code error;
    // symlink_status doesn't follow links, so a link to a regular file is left out as well.
    if (entry.symlink_status(error).type() != fs::file_type::regular) return false;
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.') return false;
    const auto attributes = platform::GetFatAttributes(entry.path());
    // A file whose attributes can't be had is still listed.
    return !attributes ||
           (*attributes & (platform::kFatAttrHidden | platform::kFatAttrSystem)) == 0;
}

bool IsDriverCardDddOfS(const std::string& name) {
    const auto dot = name.find_last_of('.');
    if (name.empty() || dot == std::string::npos) return false;
    // Both conditions must hold: "s_01.ddd" is caught, "S_01.V1B" is not.
    return SameChar(name[0], 'S') && platform::SameNameNoCase(name.substr(dot), ".DDD");
}

}  // namespace

bool MatchesFileMask(const std::string& name, const std::string& mask) {
    std::size_t n = 0, m = 0;
    // The last star is remembered so that a mismatch makes it take one more character. With "*AC"
    // on "ABAC" the star first takes nothing, fails at "B", grows to "AB" and then "AC" matches.
    std::size_t starMask = std::string::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && SameChar(mask[m], name[n])))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (starMask != std::string::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    // A mask character left over here, other than a star, means the name was too short.
    return m == mask.size();
}

TZem_Source1BUsbKey::TZem_Source1BUsbKey(std::unique_ptr<VolumeMonitor> monitor,
                                         std::unique_ptr<ArchiveMarks> marks)
    : monitor_(monitor ? std::move(monitor) : std::make_unique<SystemVolumeMonitor>()),
      marks_(marks ? std::move(marks) : std::make_unique<TArchiveAttribute>()) {
    monitor_->OnArrival = [this](const TVolume& volume) { DriveArrival(volume); };
    monitor_->OnRemoval = [this](const TVolume& volume) { DriveRemoved(volume); };
    monitor_->TakeBaseline();
    // Asks the owner for periodic TimerStep calls, which drive both the hand-out and the watch for
    // volumes.
    TimerActif = true;
}

void TZem_Source1BUsbKey::SetExtensions(const std::string& text) {
    masks_.clear();
    std::size_t start = 0;
    // start may equal the length: an empty text or a trailing ";" then gives one last empty part,
    // which is skipped.
    while (start <= text.size()) {
        auto end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        if (!part.empty()) masks_.push_back(part[0] == '.' ? "*" + part : part);
        start = end + 1;
    }
}

void TZem_Source1BUsbKey::SetFolders(const std::vector<std::string>& folders) {
    folders_ = folders;
}

std::string TZem_Source1BUsbKey::VolumeRoot(std::uint32_t sessionID) const {
    const auto found = roots_.find(sessionID);
    return found == roots_.end() ? std::string() : found->second;
}

void TZem_Source1BUsbKey::DriveArrival(const TVolume& volume) {
    const std::uint32_t id = NextSessionID();
    // The root is stored first because ScanDrive finds the volume through it.
    roots_[id] = volume.root;
    NewSession(id);
    DoEvent(dsetConnecting, id, 0);
    if (TSessionLecture1B* session = FindSession(id)) ScanDrive(*session);
    DoEvent(dsetConnected, id, 0);
    // Set last, so that the hand-out starts only once the files are listed and dsetConnected is
    // reported.
    if (TSessionLecture1B* session = FindSession(id)) session->CurrentItem = 0;
}

void TZem_Source1BUsbKey::DriveRemoved(const TVolume& volume) {
    std::vector<std::uint32_t> ids;
    for (const auto& [id, root] : roots_) {
        // The ids are collected first, since erasing from roots_ inside this loop would invalidate
        // its iterator.
        if (root == volume.root) ids.push_back(id);
    }
    for (const std::uint32_t id : ids) {
        roots_.erase(id);
        // Reported before RemoveSession, so the handler can still ask about the session, although
        // VolumeRoot is already empty for it.
        DoEvent(dsetDisconnected, id, 0);
        RemoveSession(FindSession(id));
    }
}

bool TZem_Source1BUsbKey::Offered(const std::string& name) const {
    for (const std::string& mask : masks_) {
        if (MatchesFileMask(name, mask)) return !IsDriverCardDddOfS(name);
    }
    return false;
}

void TZem_Source1BUsbKey::ScanDrive(TSessionLecture1B& session) {
    session.ClearItems();
    const std::string root = VolumeRoot(session.SessionID);
    std::set<fs::path> scanned;  // a folder named twice (in another case) is listed once
    for (const std::string& folder : folders_) {
        const fs::path directory = VolumeFolder(root, folder);
        std::error_code error;
        if (!fs::is_directory(directory, error) || !scanned.insert(directory).second) continue;
        // With error passed, a folder that can't be opened gives the end iterator and so lists
        // nothing.
        for (const auto& entry : fs::directory_iterator(directory, error)) {
            if (IsListedFile(entry) && Offered(entry.path().filename().string())) {
                AddFile(session, entry.path());
            }
        }
    }
}

void TZem_Source1BUsbKey::AddFile(TSessionLecture1B& session, const fs::path& file) {
    const std::string raw = platform::ReadFileBounded(file, kMaxTachoFileBytes);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(raw.data()),
                                              raw.size());
    const std::string name = file.filename().string();
    // The first two bytes choose the scan: 0x76 0x01 goes to the vehicle-unit scan, 0x76 0x06 is
    // card data starting after that two-byte tag, and data not led by 0x76 is card data from byte
    // 0. A lone 0x76 goes to the vehicle-unit scan.
    if (bytes.size() >= 1 && bytes[0] == 0x76 && !(bytes.size() >= 2 && bytes[1] == 0x06)) {
        AnalyseVuStream(bytes);
    } else {
        AnalyseStream(bytes, bytes.size() >= 2 && bytes[0] == 0x76 ? 2 : 0);
        scan_.downloadDate = DateFromFileName(name, TFileDateReader::UsbKey);
    }
    TZem_File1Bfs& item = session.AddItem();
    item.FileName = file.string();
    item.Type = scan_.dataKind;
    item.Identifier = scan_.identifier;
    item.Holder = scan_.holder;
    item.Nation = scan_.nation;
    item.PeriodBegin = scan_.periodBegin;
    item.PeriodEnd = scan_.periodEnd;
    item.DownloadDate = scan_.downloadDate;
    item.Archived = marks_->IsArchived(file);
    item.New = !item.Archived;
}

void TZem_Source1BUsbKey::ReadSessionData(std::uint32_t sessionID, TByteStream& stream,
                                          std::int32_t index) {
    const TZem_File1Bfs* item = GetItem(sessionID, index);
    if (!item) return;
    // The file is read again here, not kept from the listing, so the volume must still be present.
    const std::string bytes = platform::ReadFileBounded(item->FileName, kMaxTachoFileBytes);
    stream.insert(stream.end(), bytes.begin(), bytes.end());
}

void TZem_Source1BUsbKey::HandOut(std::uint32_t sessionID) {
    const TSessionLecture1B* session = FindSession(sessionID);
    if (!session || session->CurrentItem < 0) return;
    const std::int32_t index = session->CurrentItem;
    const TZem_File1Bfs* item = session->Item(index);
    if (item && item->New) {
        DoEvent(dsetIdentified, sessionID, index);
        if (!GetItemRequest(sessionID, index).empty()) {
            DoEvent(dsetDataAvailable, sessionID, index);
            if (TZem_File1Bfs* fetched = GetItem(sessionID, index)) {
                std::error_code error;
                if (fs::exists(fetched->FileName, error)) {
                    // Marked only after dsetDataAvailable has returned, so a handler that throws
                    // leaves the file new. An item nobody requested is not marked either.
                    marks_->SetArchived(fetched->FileName);
                    fetched->Archived = true;
                    fetched->New = false;
                }
            }
        }
    }
    TSessionLecture1B* current = FindSession(sessionID);
    if (!current || current->CurrentItem < 0) return;
    // Moves on even when the item was old or not wanted, so a step uses up one item. With three
    // items, index 2 becomes 3 and the hand-out ends.
    if (++current->CurrentItem >= current->ItemCount()) {
        current->CurrentItem = -1;
        DoEvent(dsetDisconnecting, sessionID, 0);
    }
}

void TZem_Source1BUsbKey::TimerStep(std::uint32_t) {
    if (busy_) return;
    busy_ = true;
    // The destructor clears busy_ on exceptions too; otherwise one failing step would block all
    // later ones.
    struct ClearBusy {
        bool& flag;
        ~ClearBusy() { flag = false; }
    } clearBusy{busy_};
    std::vector<std::uint32_t> ids;
    // The numbers are copied because handlers run by HandOut may change the session list.
    for (int i = 0; i < Sessions().Count(); ++i) ids.push_back(Sessions().Get(i)->SessionID);
    for (const std::uint32_t id : ids) HandOut(id);
    // Checked last, so a volume arriving now has its first file handed out at the next step.
    monitor_->Check();
}

}  // namespace karvelon::acquisition
