#pragma once
// One running copy per user: the lock "_TORVA_" taken once per process and, while it is held, the
// socket "TORVA_SW" on which later copies ask this one to show its window.
#include <functional>
#include <memory>

#include <QtCore/QObject>

#include "platform/InstanceLock.h"
#include "shell/core/uVerrouTorva.h"

class QSocketNotifier;

namespace karvelon {

inline constexpr const char* kNomSocket = "TORVA_SW";
// The one request a later copy sends.
inline constexpr const char* kDemandeActivation = "ACTIVE";

// Asks a running copy to restore, raise and activate its window; true when one heard it.
bool ActiveInstancePrecedente();

class TInstanceUnique final : public QObject {
public:
    TInstanceUnique();
    ~TInstanceUnique() override;

    // Takes the lock once; true while this process holds it (then the socket listens). False when
    // another process holds it, or the runtime folder can't be used.
    bool PrendVerrou();
    bool VerrouTenu() const { return lock_.Held(); }
    // Called on the user-interface thread for each valid request.
    void SetOnActivation(std::function<void()> onActivation) { onActivation_ = std::move(onActivation); }
    platform::LocalSocketServer& Serveur() { return server_; }

private:
    void Ecoute();
    void DemandesEnAttente();

    platform::InstanceLock lock_;
    platform::LocalSocketServer server_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> onActivation_;
};

}  // namespace karvelon
