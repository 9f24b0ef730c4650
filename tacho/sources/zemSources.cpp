/*
 * Tells components when a partner is destroyed, and lets a manager pass on the new-data events of
 * its sources. Registration is mutual: both sets are changed together, so either side may go
 * first. Loaded connects the sources linked at that moment, after which an event runs from onEvent
 * through SourceEvent to onDataAvailable.
 */
#include "tacho/sources/zemSources.h"

#include "tacho/sources/uZemSource1B.h"

namespace karvelon {

// ---- components ----

TzemComponent::~TzemComponent() {
    // Each partner forgets this component before it is told, so it may unregister freely.
    while (!notified_.empty()) {
        // The first element is fetched anew on each pass because a notified partner may change the
        // set.
        TzemComponent* other = *notified_.begin();
        notified_.erase(notified_.begin());
        other->notified_.erase(this);
        // The derived parts of this component are already destroyed, so the receiver may compare
        // the pointer but not use it as its former type.
        other->Notification(this, opRemove);
    }
}

void TzemComponent::FreeNotification(TzemComponent* component) {
    if (component == nullptr || component == this) return;
    notified_.insert(component);
    component->notified_.insert(this);
}

void TzemComponent::RemoveFreeNotification(TzemComponent* component) {
    if (component == nullptr) return;
    notified_.erase(component);
    component->notified_.erase(this);
}

void TzemComponent::Notification(TzemComponent*, TOperation) {}

// ---- links and manager ----

void TzemLienSource::Setsource(TzemSource* value) {
    if (value != nullptr && !value->CanSignalEvents()) eventDriven_ = false;
    source_ = value;
}

TzemLienSource& TzemSourceManager::AddLien() {
    sources_.push_back(std::make_unique<TzemLienSource>());
    // The link lives on the heap, so this reference stays valid when the vector grows.
    return *sources_.back();
}

TzemSource1bFile* TzemSourceManager::FindSource1bFile() const {
    for (const auto& lien : sources_)
        if (auto* file = dynamic_cast<TzemSource1bFile*>(lien->Getsource())) return file;
    return nullptr;
}

void TzemSourceManager::Loaded() {
    for (const auto& lien : sources_) {
        if (!lien->GeteventDriven() || lien->Getsource() == nullptr) continue;
        lien->Getsource()->onEvent = [this](TzemSource& src, TzemSourceEventType evType) {
            SourceEvent(src, evType);
        };
    }
}

void TzemSourceManager::SourceEvent(TzemSource& src, TzemSourceEventType evType) {
    if (evType == dsNewdata && onDataAvailable) onDataAvailable(src);
}

}  // namespace karvelon
