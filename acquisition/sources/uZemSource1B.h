#pragma once
// Base of the sources of first-generation (Annex 1B) tachograph data: reading sessions and their
// items, the reading thread of a session and the hand-over of its statuses, and the scans of card
// and vehicle-unit streams.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "acquisition/sources/UiDispatcher.h"
#include "acquisition/sources/uZemSources.h"
#include "acquisition/sources/uZemStreamScan.h"

namespace karvelon::acquisition {

class TZem_Source1b;

// One item of a session: one card read, one file found.
class TZem_File1Bfs {
public:
    std::string FileName;  // full path when the item is a file
    int Type = 0;          // card type 1..4, or data kind 104 / 105 for files
    std::string Holder;
    std::string Identifier;
    std::uint8_t Nation = 0;
    TDateTime PeriodBegin = 0;
    TDateTime PeriodEnd = 0;
    TDateTime DownloadDate = 0;
    bool Archived = false;
    bool New = false;  // the USB-key source hands out only new items
    std::array<int, 4> RequestParams{};
    std::string Request;  // what the owner asked for (SetSessionRequest)
    TByteStream Data;     // the session's data once dsetDataAvailable has been reported
};

class TThreadLecture1B;

// One reading session: a card in a reader, a volume, a file.
class TSessionLecture1B {
public:
    explicit TSessionLecture1B(std::uint32_t sessionID);

    TZem_File1Bfs& AddItem();
    void ClearItems();
    int ItemCount() const { return static_cast<int>(items_.size()); }
    // The item, or nullptr when index is outside the items.
    TZem_File1Bfs* Item(std::int32_t index);
    const TZem_File1Bfs* Item(std::int32_t index) const;

    // One field of an item by index: a default value (empty, 0) beyond the items, where a
    // setter does nothing.
    template <class T>
    T GetItemField(std::int32_t index, T TZem_File1Bfs::*field) const {
        const TZem_File1Bfs* item = Item(index);
        return item ? item->*field : T{};
    }
    template <class T>
    void SetItemField(std::int32_t index, T TZem_File1Bfs::*field, std::type_identity_t<T> value) {
        if (TZem_File1Bfs* item = Item(index)) item->*field = std::move(value);
    }
    std::size_t GetDataLength(std::int32_t index) const;

    TDateTime CreationTime;     // local time of construction
    int CurrentEF = 0;          // the file last selected by the thread
    TThreadLecture1B* Thread = nullptr;  // the session's reading thread (owned by the source)
    const std::uint32_t SessionID;
    std::int32_t CurrentItem = -1;  // the item a timer-driven source hands out next; -1: none
    std::uint32_t Flags = 0;
    std::string ErrorText;
    int ErrorCode = 0;
    int State = 0;

private:
    std::vector<std::unique_ptr<TZem_File1Bfs>> items_;
};

// The owning list of a source's sessions.
class TListSessionLecture1B {
public:
    TSessionLecture1B& Add(std::unique_ptr<TSessionLecture1B> session);
    int Count() const { return static_cast<int>(sessions_.size()); }
    TSessionLecture1B* Get(int index);
    // Removes and frees the session (nothing when it is not in the list).
    void Remove(const TSessionLecture1B* session);
    void Clear();
    TSessionLecture1B* FindByID(std::uint32_t sessionID);
    TSessionLecture1B* FindByThread(const TThreadLecture1B* thread);

private:
    std::vector<std::unique_ptr<TSessionLecture1B>> sessions_;
};

// The thread of one reading session. It is created stopped; the source starts it. What it finds
// it reports through NotifySource, which hands the status to the source's DispatchEvent as the
// source's SyncMethod says. Its owner terminates it and waits for it before freeing it.
class TThreadLecture1B {
public:
    TThreadLecture1B(std::uint32_t sessionID, TZem_Source1b& source);
    virtual ~TThreadLecture1B();
    TThreadLecture1B(const TThreadLecture1B&) = delete;
    TThreadLecture1B& operator=(const TThreadLecture1B&) = delete;

    void Start();
    // Asks the thread to stop: it reports nothing more and a pending hand-over ends.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Waits until Execute has returned (at once when the thread never started).
    void WaitFor();
    bool Finished() const { return finished_; }
    bool Started() const { return started_; }

    TZem_Source1b& GetSource() { return source_; }
    std::uint32_t SessionID() const { return sessionID_; }
    // The status last handed over.
    TZem_SourceEventType Status() const { return status_; }

    // Writes the session's data (EF-block stream or transfer) to stream.
    virtual void SaveToStream(TByteStream& stream) = 0;
    // Takes the list of what to read.
    virtual void LectureFichiers(const std::string& list) = 0;
    virtual std::string DeviceName() = 0;
    void SetIdentifiant(const std::string& text) { Identifiant = text; }

    // What the thread found, read by the source while a status is handed over.
    std::string Holder;
    std::string Identifiant;
    std::uint8_t CardType = 0;
    std::uint8_t Nation = 0;
    std::string StatusText;  // with StatusValue, what dsetCustom publishes
    int StatusValue = 0;

protected:
    // The reading itself; runs on the thread. An exception leaving it ends the thread silently.
    virtual void Execute() = 0;
    // Hands status over to the source (nothing once terminated). An exception raised by the
    // source or its owner meanwhile is raised again here.
    void NotifySource(TZem_SourceEventType status);
    // Waits up to ms milliseconds; false when the thread was terminated meanwhile.
    bool Pause(int ms);

private:
    void Run();

    const std::uint32_t sessionID_;
    TZem_Source1b& source_;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    bool started_ = false;
    std::atomic<TZem_SourceEventType> status_{dsetConnecting};
    UiSyncCall handOver_;
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;
    std::thread thread_;
};

class TZem_Source1b : public TZem_Source {
public:
    TZem_Source1b();
    // Stops the threads (see StopThreads) and frees the sessions.
    ~TZem_Source1b() override;

    void SetSessionRequest(std::uint32_t sessionID, const std::string& text, std::int32_t index,
                           int param1 = 0, int param2 = 0, int param3 = 0,
                           int param4 = 0) override;
    TDateTime GetPeriodEnd(std::uint32_t sessionID, std::int32_t index) override;
    TDateTime GetPeriodBegin(std::uint32_t sessionID, std::int32_t index) override;
    int GetDataType(std::uint32_t sessionID, std::int32_t index) override;
    std::string GetIdentifiant(std::uint32_t sessionID, std::int32_t index) override;
    TDateTime GetDownloadDate(std::uint32_t sessionID, std::int32_t index) override;
    void GetSessionError(std::uint32_t sessionID, std::string& text, int& code) override;
    int GetSessionState(std::uint32_t sessionID) override;

    // Scans card data (EF blocks) from byte start into Scan().
    virtual void AnalyseStream(std::span<const std::uint8_t> stream, std::size_t start);
    // Scans vehicle-unit data into Scan(); a card download block goes to AnalyseStream.
    void AnalyseVuStream(std::span<const std::uint8_t> stream);
    const TStreamScan& Scan() const { return scan_; }

    // Bits 0..31 of a session's flags; a bit of 32 or more tests false, an unknown session is
    // ignored.
    bool IsSessionFlag(std::uint32_t sessionID, unsigned bit);
    void SetSessionFlag(std::uint32_t sessionID, unsigned bit);
    void ClearSessionFlag(std::uint32_t sessionID, unsigned bit);

    // Appends a new session with that ID and returns it.
    TSessionLecture1B& NewSession(std::uint32_t sessionID);
    // The next session ID: 1, 2, ...
    std::uint32_t NextSessionID();
    TSessionLecture1B* FindSession(std::uint32_t sessionID);
    TSessionLecture1B* FindSessionByThread(const TThreadLecture1B* thread);
    // Removes and frees the session. Its thread, if any, is left to end (told to terminate when
    // WaitForThreads is on) and is freed by ReapThreads once it has.
    void RemoveSession(TSessionLecture1B* session);
    int GetItemCount(std::uint32_t sessionID);
    TZem_File1Bfs* GetItem(std::uint32_t sessionID, std::int32_t n);
    std::string GetItemRequest(std::uint32_t sessionID, std::int32_t n);
    TListSessionLecture1B& Sessions() { return sessions_; }

    // Gives the session its reading thread (created, not started); the source owns it.
    TThreadLecture1B& AttachThread(TSessionLecture1B& session,
                                   std::unique_ptr<TThreadLecture1B> thread);
    // Frees the threads that have ended, and those never started whose session is gone (the
    // sessions lose their link to a freed thread).
    void ReapThreads();
    // Terminates every thread and waits for each; a hand-over in progress is cancelled. Run it
    // on the user-interface thread, never from inside an event of the source. A source whose
    // threads call into its own members stops them in its destructor.
    void StopThreads();

    // The dispatcher of the hand-overs: the installed one unless set.
    UiDispatcher& Dispatcher() const;
    void SetDispatcher(UiDispatcher* dispatcher) { dispatcher_ = dispatcher; }

    // On: a session's thread is told to terminate when the session is removed.
    bool WaitForThreads = false;

protected:
    TStreamScan scan_;

private:
    template <class T>
    T ItemField(std::uint32_t sessionID, std::int32_t index, T TZem_File1Bfs::*field) {
        const TSessionLecture1B* session = FindSession(sessionID);
        return session ? session->GetItemField(index, field) : T{};
    }

    std::uint32_t sessionCounter_ = 0;
    TListSessionLecture1B sessions_;
    std::vector<std::unique_ptr<TThreadLecture1B>> threads_;
    UiDispatcher* dispatcher_ = nullptr;
};

}  // namespace karvelon::acquisition
