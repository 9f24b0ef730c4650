/*
 * Checks the base of the threaded sources: sessions and their items, flags, and the hand-over of
 * statuses from a reading thread to the owner. A ScriptThread plays a list of statuses through
 * NotifySource; the source's DispatchEvent copies the thread's findings to the session and then
 * reports the event. With a queued dispatcher that work waits until the test pumps the queue,
 * which lets the tests decide when, and on which thread, the owner is called.
 */
#include "acquisition/sources/uZemSource1B.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "acquisition/sources/uCommunicationThread.h"
#include "acquisition/sources/tests/SourceTestSupport.h"

namespace karvelon::acquisition::test::test_uZemSource1B {
namespace {

// Shared by the tests of this program, so a test compares two readings of it and not its absolute
// value.
std::atomic<int> freedThreads{0};

// A reading thread that reports a fixed list of statuses; at dsetIdentified it has found a
// holder and waits for the owner's request before going on.
class ScriptThread : public TThreadLecture1B {
public:
    ScriptThread(std::uint32_t id, TZem_Source1b& source,
                 std::vector<TZem_SourceEventType> script, bool holdAtEnd)
        : TThreadLecture1B(id, source), script_(std::move(script)), holdAtEnd_(holdAtEnd) {}
    // The wait belongs here, in the most derived destructor: Execute uses script_ and the other
    // members, which are destroyed right after this body.
    ~ScriptThread() override {
        WaitFor();
        ++freedThreads;
    }

    // A single recognisable byte, appended, stands for the card's data.
    void SaveToStream(TByteStream& stream) override { stream.push_back(0x42); }
    void LectureFichiers(const std::string& list) override { requested = list; }
    std::string DeviceName() override { return "reader 1"; }

    // Written by the owner's side through LectureFichiers and read by the thread once NotifySource
    // has returned; that hand-over is what orders the two accesses.
    std::string requested;
    std::string requestedWhenGoingOn;
    std::atomic<bool> raised{false};

protected:
    void Execute() override {
        for (const auto status : script_) {
            // Must be set before the notification, since DispatchEvent reads it while the event is
            // handled.
            if (status == dsetIdentified) Holder = "DUPONT_JEAN";
            // An exception thrown by the owner comes out of NotifySource. Catching it lets the
            // script go on to dsetDisconnected, without which the session would stay.
            try {
                NotifySource(status);
            } catch (const std::exception&) {
                raised = true;
            }
            // Shows that the request had arrived by the time NotifySource returned, so the thread
            // does wait for the owner's answer.
            if (status == dsetIdentified) requestedWhenGoingOn = requested;
        }
        // A held thread stays until it is terminated, like a card left in its reader.
        while (holdAtEnd_ && Pause(10)) {
        }
    }

private:
    std::vector<TZem_SourceEventType> script_;
    const bool holdAtEnd_;
};

// A threaded source in the way of the card source: one item per session, the thread's findings
// copied to it, the session removed at dsetDisconnected.
class ThreadSource : public TZem_Source1b {
public:
    int GetFormatCode() const override { return 191; }
    void ReadSessionData(std::uint32_t id, TByteStream& stream, std::int32_t index) override {
        if (const TZem_File1Bfs* item = GetItem(id, index)) {
            stream.insert(stream.end(), item->Data.begin(), item->Data.end());
        }
    }
    std::string GetSessionName(std::uint32_t id, std::int32_t) override {
        const TZem_File1Bfs* item = GetItem(id, 0);
        return item ? item->Identifier : std::string();
    }
    void SetSessionRequest(std::uint32_t id, const std::string& text, std::int32_t index,
                           int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0) override {
        // The base class keeps the request with the item; the text then goes to the reading
        // thread, if the session still has one.
        TZem_Source1b::SetSessionRequest(id, text, index, p1, p2, p3, p4);
        if (TSessionLecture1B* session = FindSession(id); session && session->Thread) {
            session->Thread->LectureFichiers(text);
        }
    }
    void DispatchEvent(TThreadLecture1B* sender, TZem_SourceEventType evType) override {
        // Recorded before anything else, so that a test can tell which thread ran the dispatch
        // even when the session is gone.
        dispatchThreads.push_back(std::this_thread::get_id());
        TSessionLecture1B* session = FindSessionByThread(sender);
        // The session may have been removed while its thread was still reading; its later statuses
        // end here.
        if (!session) return;
        // Copied because the owner may remove the session during DoEvent, after which the session
        // pointer must not be used. The removal below looks the session up again for the same
        // reason.
        const std::uint32_t id = session->SessionID;
        // Findings are stored before DoEvent, so the owner can already read them from inside the
        // event.
        if (evType == dsetIdentified) session->SetItemField(0, &TZem_File1Bfs::Holder, sender->Holder);
        if (evType == dsetDataAvailable) {
            TByteStream data;
            sender->SaveToStream(data);
            session->SetItemField(0, &TZem_File1Bfs::Data, data);
        }
        DoEvent(evType, id, 0);
        if (evType == dsetDisconnected) RemoveSession(FindSession(id));
    }

    // Builds a session with one item, attaches the thread and reports dsetConnecting before
    // starting it, so that event precedes whatever the thread reports. The source owns the thread;
    // the reference stays usable after the session is removed, until the thread is freed.
    ScriptThread& Open(std::vector<TZem_SourceEventType> script, bool holdAtEnd = false) {
        const std::uint32_t id = NextSessionID();
        TSessionLecture1B& session = NewSession(id);
        session.AddItem();
        auto& thread = static_cast<ScriptThread&>(
            AttachThread(session, std::make_unique<ScriptThread>(id, *this, std::move(script),
                                                                 holdAtEnd)));
        DoEvent(dsetConnecting, id, 0);
        thread.Start();
        return thread;
    }

    std::vector<std::thread::id> dispatchThreads;
};

const std::vector<TZem_SourceEventType> kCardScript = {
    dsetIdentified, dsetReadFile, dsetDataAvailable, dsetDisconnecting, dsetDisconnected};

// Runs the dispatcher's queue until done() or about 10 s have passed.
bool PumpUntil(QueuedUiDispatcher& dispatcher, const std::function<bool()>& done) {
    for (int i = 0; i < 1000 && !done(); ++i) dispatcher.WaitAndProcess(10);
    // Asked once more, so a condition met during the last round still counts.
    return done();
}

TEST(SessionFlags, BitsOfKnownSessionsOnly) {
    ThreadSource source;
    const std::uint32_t id = source.NextSessionID();
    source.NewSession(id);
    struct Case {
        unsigned bit;
        bool kept;
    };
    // Flags has 32 bits. Bits 32 and 40 must be ignored; shifting a 32-bit value that far is
    // undefined in C++.
    for (const Case c : {Case{0, true}, Case{5, true}, Case{31, true}, Case{32, false},
                         Case{40, false}}) {
        SCOPED_TRACE(c.bit);
        source.SetSessionFlag(id, c.bit);
        EXPECT_EQ(source.IsSessionFlag(id, c.bit), c.kept);
        source.ClearSessionFlag(id, c.bit);
        EXPECT_FALSE(source.IsSessionFlag(id, c.bit));
    }
    source.SetSessionFlag(id, 3);
    // The neighbouring id has no session: setting a flag there creates nothing, and clearing bit 3
    // there leaves the real session's bit alone.
    source.SetSessionFlag(id + 1, 4);
    source.ClearSessionFlag(id + 1, 3);
    EXPECT_TRUE(source.IsSessionFlag(id, 3));
    EXPECT_FALSE(source.IsSessionFlag(id + 1, 4));
    EXPECT_EQ(source.FindSession(id)->Flags, 1u << 3);
}

TEST(Sessions, IdsCountFromOneAndQuestionsOnMissingSessionsGiveNothing) {
    ThreadSource source;
    EXPECT_EQ(source.NextSessionID(), 1u);
    EXPECT_EQ(source.NextSessionID(), 2u);
    TSessionLecture1B& session = source.NewSession(2);
    TZem_File1Bfs& item = session.AddItem();
    item.PeriodBegin = 10;
    item.PeriodEnd = 20;
    item.Type = 104;
    item.Holder = "DUPONT_JEAN";
    item.DownloadDate = 30;
    session.ErrorText = "*";
    session.ErrorCode = -5;
    session.State = 7;
    source.SetSessionRequest(2, "XX", 0, 1, 2, 3, 4);
    // Index 1 is past the single item, so the request of item 0 must stay "XX".
    source.SetSessionRequest(2, "YY", 1);  // no such item
    EXPECT_EQ(source.GetItemRequest(2, 0), "XX");
    EXPECT_EQ(item.RequestParams, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(source.GetPeriodBegin(2, 0), 10);
    EXPECT_EQ(source.GetPeriodEnd(2, 0), 20);
    EXPECT_EQ(source.GetDataType(2, 0), 104);
    EXPECT_EQ(source.GetIdentifiant(2, 0), "DUPONT_JEAN");
    EXPECT_EQ(source.GetDownloadDate(2, 0), 30);
    std::string text;
    int code = 0;
    source.GetSessionError(2, text, code);
    EXPECT_EQ(text, "*");
    EXPECT_EQ(code, -5);
    EXPECT_EQ(source.GetSessionState(2), 7);
    // An index past the end, a negative index and an unknown session each give the neutral value
    // of the type.
    for (const auto& [id, index] : {std::pair{2u, 1}, std::pair{2u, -1}, std::pair{9u, 0}}) {
        EXPECT_EQ(source.GetPeriodBegin(id, index), 0);
        EXPECT_EQ(source.GetDataType(id, index), 0);
        EXPECT_EQ(source.GetIdentifiant(id, index), "");
        EXPECT_EQ(source.GetItemRequest(id, index), "");
        EXPECT_EQ(source.GetItem(id, index), nullptr);
    }
    // text and code still hold "*" and -5, so this also proves that the call resets them.
    source.GetSessionError(9, text, code);
    EXPECT_EQ(text, "");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(source.GetSessionState(9), 0);
}

TEST(Sessions, ItemFieldsByIndexIgnoreIndexesBeyondTheItems) {
    TSessionLecture1B session(1);
    session.AddItem();
    session.SetItemField(0, &TZem_File1Bfs::Identifier, "1000000123456700");
    // Index 3 with one item: the write is dropped and no items are added to reach it.
    session.SetItemField(3, &TZem_File1Bfs::Identifier, "ignored");
    session.SetItemField(0, &TZem_File1Bfs::Data, TByteStream{1, 2, 3});
    EXPECT_EQ(session.GetItemField(0, &TZem_File1Bfs::Identifier), "1000000123456700");
    EXPECT_EQ(session.GetItemField(3, &TZem_File1Bfs::Identifier), "");
    EXPECT_EQ(session.GetItemField(3, &TZem_File1Bfs::Nation), 0);
    EXPECT_EQ(session.GetDataLength(0), 3u);
    EXPECT_EQ(session.GetDataLength(1), 0u);
    // Adding an item does not make it the current one.
    EXPECT_EQ(session.CurrentItem, -1);
    session.ClearItems();
    EXPECT_EQ(session.ItemCount(), 0);
}

TEST(ThreadHandOver, StatusesReachTheOwnerOnTheUserInterfaceThreadInOrder) {
    QueuedUiDispatcher ui;
    ThreadSource source;
    source.SetDispatcher(&ui);
    EventRecorder owner(source);
    TByteStream fetched;
    owner.Answer = [&](TZem_SourceEventType type, std::uint32_t id, std::int32_t) {
        if (type == dsetIdentified) source.SetSessionRequest(id, "-2;-5;1281", 0);
        if (type == dsetDataAvailable) source.ReadSessionData(id, fetched, 0);
    };
    ScriptThread& thread = source.Open(kCardScript);
    // The session goes away at dsetDisconnected, the last status of the script, so a count of 0
    // means that each status has been handled.
    ASSERT_TRUE(PumpUntil(ui, [&] { return source.Sessions().Count() == 0; }));
    EXPECT_EQ(owner.Types(), (std::vector<TZem_SourceEventType>{
                                 dsetConnecting, dsetIdentified, dsetReadFile, dsetDataAvailable,
                                 dsetDisconnecting, dsetDisconnected}));
    EXPECT_EQ(thread.requestedWhenGoingOn, "-2;-5;1281");
    EXPECT_EQ(fetched, TByteStream{0x42});
    // The queue was pumped by the test's own thread, so each dispatch must carry its id.
    for (const auto id : source.dispatchThreads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(ThreadHandOver, WithoutSynchronisationTheThreadDispatchesItself) {
    ThreadSource source;
    // With this setting DispatchEvent runs directly on the reading thread and no queue is pumped.
    source.SyncMethod = ssmNone;
    EventRecorder owner(source);
    ScriptThread& thread = source.Open({dsetIdentified, dsetError});
    // The vectors below are filled by the other thread and may be read once it has ended.
    thread.WaitFor();
    // Two dispatches but three events: dsetConnecting is reported by Open, on the test's thread.
    ASSERT_EQ(source.dispatchThreads.size(), 2u);
    EXPECT_NE(source.dispatchThreads[0], std::this_thread::get_id());
    EXPECT_EQ(owner.Types(),
              (std::vector<TZem_SourceEventType>{dsetConnecting, dsetIdentified, dsetError}));
}

TEST(ThreadHandOver, AnOwnersExceptionGoesBackToTheThread) {
    QueuedUiDispatcher ui;
    ThreadSource source;
    source.SetDispatcher(&ui);
    EventRecorder owner(source);
    owner.Answer = [](TZem_SourceEventType type, std::uint32_t, std::int32_t) {
        // Thrown on the thread that pumps the queue, yet it must surface in the reading thread,
        // where Execute sets raised.
        if (type == dsetReadFile) throw std::runtime_error("owner failed");
    };
    ScriptThread& thread = source.Open(kCardScript);
    ASSERT_TRUE(PumpUntil(ui, [&] { return source.Sessions().Count() == 0; }));
    EXPECT_TRUE(thread.raised);
    // The failure in one event does not keep the following ones from the owner.
    EXPECT_EQ(owner.Types().back(), dsetDisconnected);
}

TEST(ThreadHandOver, StoppingCancelsAWaitingHandOverAndNothingIsReportedAfter) {
    QueuedUiDispatcher ui;
    auto source = std::make_unique<ThreadSource>();
    source->SetDispatcher(&ui);
    EventRecorder owner(*source);
    source->Open(kCardScript);
    // The thread now waits on its first hand-over, which nobody runs.
    source->StopThreads();
    // Stopping takes the thread away from the session but leaves the session in the list.
    EXPECT_EQ(source->Sessions().Count(), 1);
    EXPECT_EQ(source->Sessions().Get(0)->Thread, nullptr);
    // The queue outlives the source here, so an entry left in it must not reach the destroyed
    // object.
    source.reset();
    ui.ProcessPending();  // the cancelled hand-over does nothing
    EXPECT_EQ(owner.Types(), std::vector<TZem_SourceEventType>{dsetConnecting});
}

TEST(ThreadHandOver, EventsOfARemovedSessionChangeNothing) {
    ThreadSource source;
    EventRecorder owner(source);
    owner.Answer = [&](TZem_SourceEventType type, std::uint32_t id, std::int32_t) {
        // Removes the session from inside its own event. The remaining statuses of the script find
        // no session in DispatchEvent and never reach the owner.
        if (type == dsetIdentified) source.RemoveSession(source.FindSession(id));
    };
    ScriptThread& thread = source.Open(kCardScript);
    thread.WaitFor();
    EXPECT_EQ(owner.Types(),
              (std::vector<TZem_SourceEventType>{dsetConnecting, dsetIdentified}));
    EXPECT_EQ(source.Sessions().Count(), 0);
}

TEST(ThreadHandOver, EndedThreadsAreFreedAndWaitForThreadsTerminatesOnRemoval) {
    QueuedUiDispatcher ui;
    ThreadSource source;
    source.SetDispatcher(&ui);
    source.WaitForThreads = true;
    EventRecorder owner(source);
    // This thread stays alive after its script, until it is told to terminate.
    ScriptThread& held = source.Open({dsetIdentified}, true);
    const std::uint32_t heldID = held.SessionID();
    ScriptThread& ended = source.Open({dsetDisconnected});
    // Four events: dsetConnecting for both sessions, then dsetIdentified from one and
    // dsetDisconnected from the other.
    ASSERT_TRUE(PumpUntil(ui, [&] { return owner.events.size() == 4; }));
    EXPECT_EQ(source.Sessions().Count(), 1);
    source.RemoveSession(source.FindSession(heldID));  // tells the held thread to stop
    // Both threads must have ended before ReapThreads, which frees them and leaves these
    // references dangling.
    held.WaitFor();
    ended.WaitFor();
    const int freedBefore = freedThreads;
    source.ReapThreads();
    // Neither thread was freed along with its session; both go in this call.
    EXPECT_EQ(freedThreads - freedBefore, 2);
    const std::uint32_t next = source.NextSessionID();
    EXPECT_EQ(source.NewSession(next).Thread, nullptr);
}

TEST(CommunicationText, PostedToTheReceiverOnTheUserInterfaceThread) {
    QueuedUiDispatcher ui;
    std::vector<std::string> received;
    std::thread worker([&] {
        PostCommunicationText("Lecture en cours", [&](std::unique_ptr<TCommunicationThread> m) {
            received.push_back(m->Text);
        }, ui);
    });
    // The join returns although nobody has run the queue yet, so posting does not wait for the
    // receiver.
    worker.join();
    // Nothing was delivered on the worker thread; the message arrives when the test processes the
    // queue.
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(ui.ProcessPending(), 1);
    EXPECT_EQ(received, std::vector<std::string>{"Lecture en cours"});
}

}  // namespace
}  // namespace karvelon::acquisition::test::test_uZemSource1B
