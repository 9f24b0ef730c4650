#include "tacho/model/Pattern_Observer.h"

#include <algorithm>
#include <string>

#include "tacho/model/zemExceptions.h"

namespace karvelon {

TGestionObserver::TGestionObserver(ISubject* Subject) : subject_(Subject) {}

TGestionObserver::~TGestionObserver() {
    if (observers_.empty()) return;
    try {
        TSubjectIsBeingRemoved status;
        Send(&status);
    } catch (...) {
        // A destructor cannot report it; the registry goes away anyway.
    }
}

void TGestionObserver::Attach(IObserver* Observer) {
    if (Observer == nullptr) return;
    if (std::find(observers_.begin(), observers_.end(), Observer) == observers_.end())
        observers_.push_back(Observer);
}

void TGestionObserver::Detach(IObserver* Observer) {
    std::erase(observers_, Observer);
}

std::int32_t TGestionObserver::GetObserverCount() const {
    return static_cast<std::int32_t>(observers_.size());
}

IObserver* TGestionObserver::GetObserver(std::int32_t Index) const {
    CheckListIndex(Index, GetObserverCount());
    return observers_[static_cast<std::size_t>(Index)]->GetObject();
}

void TGestionObserver::Notify(std::unique_ptr<TSubjectStatus> Status) { Notify(Status.get()); }

void TGestionObserver::Notify(TSubjectStatus* Status) {
    if (updateDepth_ > 0) {
        ++heldCount_;
        return;
    }
    Send(Status);
}

TGestionObserver& TGestionObserver::BeginUpdate() {
    if (updateDepth_ == 0) heldCount_ = 0;
    ++updateDepth_;
    return *this;
}

void TGestionObserver::EndUpdate(bool Notifier) {
    // An unbalanced EndUpdate must not leave the depth negative, or the next BeginUpdate would
    // stop holding notifications back.
    updateDepth_ = std::max(updateDepth_ - 1, 0);
    if (updateDepth_ > 0 || heldCount_ == 0) return;
    heldCount_ = 0;
    if (Notifier) Notify(std::make_unique<TSubjectHasChanged>());
}

void TGestionObserver::Send(TSubjectStatus* Status) {
    // Observers may attach or detach others while being notified: walk a copy, skip the ones
    // detached meanwhile; the ones attached meanwhile wait for the next notification.
    const std::vector<IObserver*> snapshot = observers_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (std::find(observers_.begin(), observers_.end(), *it) != observers_.end())
            (*it)->Update(subject_, Status);
    }
}

}  // namespace karvelon
