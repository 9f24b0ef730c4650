/*
 * Keeps the reading sessions of a source, their items and the threads that fill them. A thread
 * reports a status through NotifySource, which runs the source's DispatchEvent directly or through
 * the dispatcher; the owner then asks the source by session ID and item index, and gets default
 * values for unknown ones. Threads and sessions are owned in separate lists, joined by the raw
 * pointer in the session, so a thread can outlive its session, and that pointer has to be cleared
 * before the thread is freed.
 */
#include "acquisition/sources/uZemSource1B.h"

#include <algorithm>
#include <chrono>
#include <exception>

#include "tacho/download/zemFileName1B.h"

namespace karvelon::acquisition {

// ---- TSessionLecture1B ----

TSessionLecture1B::TSessionLecture1B(std::uint32_t sessionID)
    : CreationTime(NowLocalDateTime()), SessionID(sessionID) {}

// Items are held by pointer, so the returned reference stays valid when later items make the
// vector grow, until ClearItems or the end of the session.
TZem_File1Bfs& TSessionLecture1B::AddItem() {
    items_.push_back(std::make_unique<TZem_File1Bfs>());
    return *items_.back();
}

void TSessionLecture1B::ClearItems() { items_.clear(); }

TZem_File1Bfs* TSessionLecture1B::Item(std::int32_t index) {
    return index >= 0 && index < ItemCount() ? items_[static_cast<std::size_t>(index)].get()
                                             : nullptr;
}

const TZem_File1Bfs* TSessionLecture1B::Item(std::int32_t index) const {
    return index >= 0 && index < ItemCount() ? items_[static_cast<std::size_t>(index)].get()
                                             : nullptr;
}

std::size_t TSessionLecture1B::GetDataLength(std::int32_t index) const {
    const TZem_File1Bfs* item = Item(index);
    return item ? item->Data.size() : 0;
}

// ---- TListSessionLecture1B ----

TSessionLecture1B& TListSessionLecture1B::Add(std::unique_ptr<TSessionLecture1B> session) {
    sessions_.push_back(std::move(session));
    return *sessions_.back();
}

TSessionLecture1B* TListSessionLecture1B::Get(int index) {
    return index >= 0 && index < Count() ? sessions_[static_cast<std::size_t>(index)].get()
                                         : nullptr;
}

void TListSessionLecture1B::Remove(const TSessionLecture1B* session) {
    std::erase_if(sessions_, [session](const auto& s) { return s.get() == session; });
}

void TListSessionLecture1B::Clear() { sessions_.clear(); }

TSessionLecture1B* TListSessionLecture1B::FindByID(std::uint32_t sessionID) {
    for (const auto& session : sessions_) {
        if (session->SessionID == sessionID) return session.get();
    }
    return nullptr;
}

TSessionLecture1B* TListSessionLecture1B::FindByThread(const TThreadLecture1B* thread) {
    // Without this test a null thread would match the first session that has no thread.
    if (!thread) return nullptr;
    for (const auto& session : sessions_) {
        if (session->Thread == thread) return session.get();
    }
    return nullptr;
}

// ---- TThreadLecture1B ----

TThreadLecture1B::TThreadLecture1B(std::uint32_t sessionID, TZem_Source1b& source)
    : sessionID_(sessionID), source_(source) {}

// The derived part, with its Execute, is already destroyed here, so the owner has to have waited
// for a started thread beforehand, as ReapThreads and StopThreads do. The test on the thread ID
// avoids a self-join, which would raise.
TThreadLecture1B::~TThreadLecture1B() {
    Terminate();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TThreadLecture1B::Start() {
    if (started_) return;
    started_ = true;
    thread_ = std::thread([this] { Run(); });
}

void TThreadLecture1B::Run() {
    // An exception leaving a std::thread function would end the whole program. Both paths reach
    // finished_, without which ReapThreads would not free a started thread.
    try {
        if (!Terminated()) Execute();
    } catch (...) {
        // A thread ends quietly; what it could not read it has reported as a status.
    }
    finished_ = true;
}

void TThreadLecture1B::Terminate() {
    {
        // terminated_ is atomic, yet it is set under the mutex: otherwise the change and its
        // notify could fall between the test and the sleep in Pause, which would then wait out its
        // full time.
        const std::lock_guard lock(pauseMutex_);
        terminated_ = true;
    }
    handOver_.Cancel();
    pauseWake_.notify_all();
}

void TThreadLecture1B::WaitFor() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TThreadLecture1B::NotifySource(TZem_SourceEventType status) {
    if (Terminated()) return;
    status_ = status;
    // Termination is tested again inside the call, because it may come while the call waits for
    // the dispatcher.
    const auto dispatch = [this, status] {
        if (!Terminated()) source_.DispatchEvent(this, status);
    };
    if (source_.SyncMethod == ssmNone) {
        dispatch();
    } else {
        handOver_.Run(source_.Dispatcher(), dispatch);
    }
}

bool TThreadLecture1B::Pause(int ms) {
    std::unique_lock lock(pauseMutex_);
    // wait_for returns the predicate's value, so true means terminated and is inverted; a spurious
    // wake-up doesn't end the pause.
    return !pauseWake_.wait_for(lock, std::chrono::milliseconds(ms),
                                [this] { return terminated_.load(); });
}

// ---- TZem_Source1b ----

TZem_Source1b::TZem_Source1b() = default;

TZem_Source1b::~TZem_Source1b() {
    try {
        StopThreads();
    } catch (...) {
        // Stopping never raises out of a destructor.
    }
    sessions_.Clear();
}

void TZem_Source1b::SetSessionRequest(std::uint32_t sessionID, const std::string& text,
                                      std::int32_t index, int param1, int param2, int param3,
                                      int param4) {
    TZem_File1Bfs* item = GetItem(sessionID, index);
    if (!item) return;
    item->Request = text;
    item->RequestParams = {param1, param2, param3, param4};
}

TDateTime TZem_Source1b::GetPeriodEnd(std::uint32_t sessionID, std::int32_t index) {
    return ItemField(sessionID, index, &TZem_File1Bfs::PeriodEnd);
}

TDateTime TZem_Source1b::GetPeriodBegin(std::uint32_t sessionID, std::int32_t index) {
    return ItemField(sessionID, index, &TZem_File1Bfs::PeriodBegin);
}

int TZem_Source1b::GetDataType(std::uint32_t sessionID, std::int32_t index) {
    return ItemField(sessionID, index, &TZem_File1Bfs::Type);
}

std::string TZem_Source1b::GetIdentifiant(std::uint32_t sessionID, std::int32_t index) {
    return ItemField(sessionID, index, &TZem_File1Bfs::Holder);
}

TDateTime TZem_Source1b::GetDownloadDate(std::uint32_t sessionID, std::int32_t index) {
    return ItemField(sessionID, index, &TZem_File1Bfs::DownloadDate);
}

void TZem_Source1b::GetSessionError(std::uint32_t sessionID, std::string& text, int& code) {
    const TSessionLecture1B* session = FindSession(sessionID);
    text = session ? session->ErrorText : std::string();
    code = session ? session->ErrorCode : 0;
}

int TZem_Source1b::GetSessionState(std::uint32_t sessionID) {
    const TSessionLecture1B* session = FindSession(sessionID);
    return session ? session->State : 0;
}

void TZem_Source1b::AnalyseStream(std::span<const std::uint8_t> stream, std::size_t start) {
    ScanCardBlocks(stream, start, scan_);
}

void TZem_Source1b::AnalyseVuStream(std::span<const std::uint8_t> stream) {
    // The call is virtual, so a card block found in vehicle-unit data also runs a derived source's
    // override, such as the one that takes the date from the file name.
    ScanVuBlocks(stream, scan_, [this, stream](std::size_t position) {
        AnalyseStream(stream, position);
    });
}

bool TZem_Source1b::IsSessionFlag(std::uint32_t sessionID, unsigned bit) {
    const TSessionLecture1B* session = FindSession(sessionID);
    // Shifting a 32-bit value by 32 or more is undefined, hence the range test before the shift.
    // Bit 3 gives the mask 8.
    return session && bit < 32 && (session->Flags & (1u << bit)) != 0;
}

void TZem_Source1b::SetSessionFlag(std::uint32_t sessionID, unsigned bit) {
    TSessionLecture1B* session = FindSession(sessionID);
    if (session && bit < 32) session->Flags |= 1u << bit;
}

void TZem_Source1b::ClearSessionFlag(std::uint32_t sessionID, unsigned bit) {
    TSessionLecture1B* session = FindSession(sessionID);
    if (session && bit < 32) session->Flags &= ~(1u << bit);
}

// The ID isn't checked for duplicates: with two sessions of the same ID, FindSession returns the
// one added first.
TSessionLecture1B& TZem_Source1b::NewSession(std::uint32_t sessionID) {
    ReapThreads();
    return sessions_.Add(std::make_unique<TSessionLecture1B>(sessionID));
}

std::uint32_t TZem_Source1b::NextSessionID() { return ++sessionCounter_; }

TSessionLecture1B* TZem_Source1b::FindSession(std::uint32_t sessionID) {
    return sessions_.FindByID(sessionID);
}

TSessionLecture1B* TZem_Source1b::FindSessionByThread(const TThreadLecture1B* thread) {
    return sessions_.FindByThread(thread);
}

// Nothing waits here, even with WaitForThreads on. The thread has to be told before Remove frees
// the session and its link; afterwards the caller's pointer is dangling and FindSessionByThread no
// longer finds a session for that thread.
void TZem_Source1b::RemoveSession(TSessionLecture1B* session) {
    if (!session) return;
    if (session->Thread && WaitForThreads) session->Thread->Terminate();
    sessions_.Remove(session);
}

int TZem_Source1b::GetItemCount(std::uint32_t sessionID) {
    const TSessionLecture1B* session = FindSession(sessionID);
    return session ? session->ItemCount() : 0;
}

TZem_File1Bfs* TZem_Source1b::GetItem(std::uint32_t sessionID, std::int32_t n) {
    TSessionLecture1B* session = FindSession(sessionID);
    return session ? session->Item(n) : nullptr;
}

std::string TZem_Source1b::GetItemRequest(std::uint32_t sessionID, std::int32_t n) {
    return ItemField(sessionID, n, &TZem_File1Bfs::Request);
}

TThreadLecture1B& TZem_Source1b::AttachThread(TSessionLecture1B& session,
                                              std::unique_ptr<TThreadLecture1B> thread) {
    // The link is taken before the move, which leaves thread null. The thread passed must not be
    // null, as it is dereferenced on return.
    session.Thread = thread.get();
    threads_.push_back(std::move(thread));
    return *threads_.back();
}

void TZem_Source1b::ReapThreads() {
    // Ended threads are first unlinked from their sessions and moved here, then joined, and freed
    // on return, so no session keeps a pointer to a freed thread. With A finished, B running, and
    // C never started and without a session, A and C go and B stays.
    std::vector<std::unique_ptr<TThreadLecture1B>> ended;
    for (auto& thread : threads_) {
        const bool orphan = !thread->Started() && !FindSessionByThread(thread.get());
        if (!thread->Finished() && !orphan) continue;
        for (int i = 0; i < sessions_.Count(); ++i) {
            if (sessions_.Get(i)->Thread == thread.get()) sessions_.Get(i)->Thread = nullptr;
        }
        ended.push_back(std::move(thread));
    }
    std::erase(threads_, nullptr);
    for (auto& thread : ended) thread->WaitFor();
}

void TZem_Source1b::StopThreads() {
    // All threads are told to stop before the first wait, so they end side by side and the wait is
    // about that of the slowest, not the sum.
    for (auto& thread : threads_) thread->Terminate();
    for (auto& thread : threads_) thread->WaitFor();
    for (int i = 0; i < sessions_.Count(); ++i) sessions_.Get(i)->Thread = nullptr;
    threads_.clear();
}

UiDispatcher& TZem_Source1b::Dispatcher() const {
    return dispatcher_ ? *dispatcher_ : GetUiDispatcher();
}

}  // namespace karvelon::acquisition
