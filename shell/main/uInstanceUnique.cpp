/*
 * Holds the per-process lock and answers the requests of later copies. PrendVerrou listens on the
 * socket once it has the lock; a request then wakes the notifier, and DemandesEnAttente passes it
 * to the activation handler.
 */
#include "shell/main/uInstanceUnique.h"

#include <QtCore/QSocketNotifier>

#include "tacho/model/zemDebugOutput.h"

namespace karvelon {

bool ActiveInstancePrecedente() {
    try {
        return platform::SendLocalRequest(kNomSocket, kDemandeActivation);
    } catch (const platform::EInstanceError& error) {
        // A failed send counts as no running copy, so the caller's start goes on.
        ZemDebugOutput(error.what());
        return false;
    }
}

TInstanceUnique::TInstanceUnique() : lock_(kNomVerrou), server_(kNomSocket, kDemandeActivation) {}

TInstanceUnique::~TInstanceUnique() {
    // The notifier watches the server's handle, so it goes before that handle is closed.
    notifier_.reset();
    server_.Close();
}

bool TInstanceUnique::PrendVerrou() {
    if (lock_.Held())
        return true;
    try {
        if (!lock_.TryAcquire())
            return false;
        Ecoute();
    } catch (const platform::EInstanceError& error) {
        ZemDebugOutput(error.what());
        // If Ecoute fails after the lock was taken, the answer is still true: the lock decides,
        // not the socket.
        return lock_.Held();
    }
    return true;
}

void TInstanceUnique::Ecoute() {
    server_.Listen();
    notifier_ = std::make_unique<QSocketNotifier>(server_.Handle(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { DemandesEnAttente(); });
}

void TInstanceUnique::DemandesEnAttente() {
    const int demandes = server_.AcceptPending();
    for (int i = 0; i < demandes; ++i)
        if (onActivation_)
            onActivation_();
}

}  // namespace karvelon
