#pragma once
// What a test does while a register call waits: the call holds the GUI thread, so the test's
// steps reach it as queued calls, posted from a thread of the probe.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QWidget;

namespace karvelon::testing {

class TServeurHttpTest;

class TSondeAttente {
public:
    // From the server's first request on, runs etape() on the GUI thread every 20 ms until it
    // returns true (at most 20 s).
    TSondeAttente(const TServeurHttpTest& serveur, std::function<bool()> etape);
    ~TSondeAttente();
    TSondeAttente(const TSondeAttente&) = delete;
    TSondeAttente& operator=(const TSondeAttente&) = delete;

private:
    struct TEtat;
    std::shared_ptr<TEtat> etat_;
    std::thread thread_;
};

// The progress window of the call in progress once it is shown; nullptr otherwise.
QWidget* FenetreAttenteVisible();

}  // namespace karvelon::testing
