/*
 * Polls the device on a thread of its own and reports each new connection to the handler. Execute
 * alternates Cycle and Pause until Terminate; Cycle acts only when the connection state changes,
 * and Report blocks, so the list is not refilled while a handler works on it. An exception in a
 * cycle is traced and the watch goes on.
 */
#include "acquisition/pda/uThreadLecturePDA.h"

#include <chrono>
#include <exception>
#include <utility>

#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon::acquisition {

TThreadLecturePDA::TThreadLecturePDA(std::filesystem::path deviceRoot, std::string applicationKey,
                                     TOnLecture onLecture, UiDispatcher* dispatcher)
    : deviceRoot_(std::move(deviceRoot)),
      applicationKey_(std::move(applicationKey)),
      onLecture_(std::move(onLecture)),
      dispatcher_(dispatcher) {}

TThreadLecturePDA::~TThreadLecturePDA() {
    Terminate();
    WaitFor();
}

void TThreadLecturePDA::Start() {
    // A watch runs once: a second Start, or one after its end, does nothing.
    if (thread_.joinable() || finished_) return;
    thread_ = std::thread([this] { Execute(); });
}

void TThreadLecturePDA::Terminate() {
    {
        // Set under the mutex although atomic: otherwise the wake could fall between Pause's test
        // and its wait and be lost.
        const std::lock_guard lock(pauseMutex_);
        terminated_ = true;
    }
    handOver_.Cancel();
    pauseWake_.notify_all();
}

void TThreadLecturePDA::WaitFor() {
    // A thread can't join itself, so a call from the watch's own thread returns at once.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void TThreadLecturePDA::Pause(int ms) {
    std::unique_lock lock(pauseMutex_);
    pauseWake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return terminated_.load(); });
}

void TThreadLecturePDA::Execute() {
    try {
        while (!Terminated()) {
            try {
                Cycle();
            } catch (const std::exception& error) {
                ZemDebugOutput(std::string("PDA : ") + error.what());
            } catch (...) {
                ZemDebugOutput("PDA : exception");
            }
            Pause(kCycleMs);
        }
        ZemDebugOutput("Sortie Normale");
    } catch (const std::exception& error) {
        ZemDebugOutput(std::string("Sortie : ") + error.what());
    }
    finished_ = true;
}

void TThreadLecturePDA::Cycle() {
    if (!controls_) controls_ = std::make_unique<TControlePDAList>(deviceRoot_);
    controls_->ApplicationKey = applicationKey_;
    const bool connected = controls_->EstConnecte();
    if (connected == connected_) return;
    // Stored before the reading, so a reading that fails is not repeated until the device has gone
    // and come back.
    connected_ = connected;
    if (!connected) {
        controls_->FermeRapi();
        return;
    }
    controls_->Clear();
    Report(controls_->Connect());
}

// Hands the controls to the user-interface thread and waits there until the handler returns; a
// device that vanished between the check and the reading is reported as such first.
void TThreadLecturePDA::Report(bool read) {
    handOver_.Run(dispatcher_ ? *dispatcher_ : GetUiDispatcher(), [this, read] {
        // Tested again here, since Terminate may have come while the task was queued.
        if (Terminated()) return;
        // The handler still runs after the message, with the emptied list.
        if (!read) GetZemNotifier().ShowMessage(kPdaConnectError);
        if (onLecture_) onLecture_(*controls_);
    });
}

}  // namespace karvelon::acquisition
