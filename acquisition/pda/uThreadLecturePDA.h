#pragma once
// The watch over the handheld device: every 500 ms it checks whether a device with the mobile
// application is there; at each new connection it reads the device's controls and hands them to
// the user-interface thread, waiting there until the handler returns.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "acquisition/pda/uControlePDA.h"
#include "acquisition/sources/UiDispatcher.h"

namespace karvelon::acquisition {

class TThreadLecturePDA {
public:
    // Runs on the user-interface thread with the controls read at a connection; the list stays
    // the watch's and is refilled only at the next connection.
    using TOnLecture = std::function<void(TControlePDAList& controls)>;

    static constexpr int kCycleMs = 500;

    // deviceRoot: the folder that stands for the device; applicationKey: the registry key the
    // settings name for the application (may be empty). dispatcher: the user-interface thread's
    // (not owned; the installed one when none is given).
    TThreadLecturePDA(std::filesystem::path deviceRoot, std::string applicationKey, TOnLecture onLecture,
                      UiDispatcher* dispatcher = nullptr);
    // Stops the watch and waits for it.
    ~TThreadLecturePDA();
    TThreadLecturePDA(const TThreadLecturePDA&) = delete;
    TThreadLecturePDA& operator=(const TThreadLecturePDA&) = delete;

    void Start();
    // Asks the watch to end: a pause or a hand-over waiting for the user-interface thread ends.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Waits until the watch has ended (at once when it never started).
    void WaitFor();
    bool Finished() const { return finished_; }
    // Whether the device answered at the last check.
    bool DeviceConnected() const { return connected_; }

private:
    void Execute();
    void Cycle();
    void Report(bool read);
    void Pause(int ms);

    const std::filesystem::path deviceRoot_;
    const std::string applicationKey_;
    const TOnLecture onLecture_;
    UiDispatcher* const dispatcher_;
    std::unique_ptr<TControlePDAList> controls_;  // made on the first cycle
    std::atomic<bool> connected_{false};
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
    UiSyncCall handOver_;
    std::mutex pauseMutex_;
    std::condition_variable pauseWake_;
    std::thread thread_;
};

}  // namespace karvelon::acquisition
