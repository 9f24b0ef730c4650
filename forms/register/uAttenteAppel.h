#pragma once
// The caller's wait for a worker thread. On the GUI thread a small modal progress window
// ("Interrogation du registre des entreprises…", Cancel) shows after a short moment and repaints
// while the wait lasts; meanwhile no click, key or timer tick reaches another window or object,
// so no handler of the calling form runs again and no queued menu action starts. Queued calls
// still run (worker threads hand their results over by them). Elsewhere the wait just blocks.
#include <chrono>
#include <functional>

class QThread;

namespace karvelon {

// Starts the thread and returns once it has finished; annule is called on Cancel (Escape and the
// close box too). delai sizes the progress bar.
void AttendTravail(QThread& travail, std::chrono::milliseconds delai, const std::function<void()>& annule);

}  // namespace karvelon
