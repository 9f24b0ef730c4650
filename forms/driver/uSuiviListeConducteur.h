#pragma once
// The form's observer of a list handle, shared by its source files.
#include <functional>

#include "display/core/zemListHandle.h"
#include "forms/driver/uFormConducteur.h"

namespace karvelon {

// Tells the form when the driver list or its current driver changes.
class TFormConducteur::TSuiviListe final : public karvelon::IObserver {
public:
    TSuiviListe(TModelListHandle& liste, std::function<void(bool courant)> change) : liste_(liste), change_(std::move(change)) {
        liste_.Attach(this);
    }
    ~TSuiviListe() override { Detache(); }
    void Attache() {
        if (!attache_)
            liste_.Attach(this);
        attache_ = true;
    }
    void Detache() {
        if (attache_)
            liste_.Detach(this);
        attache_ = false;
    }
    void Update(ISubject*, TSubjectStatus* status) override {
        const auto* change = dynamic_cast<TModelListHandleChanged*>(status);
        if (change != nullptr)
            change_(change->CurrentChanged);
    }

private:
    TModelListHandle& liste_;
    std::function<void(bool)> change_;
    bool attache_ = true;
};

}  // namespace karvelon
