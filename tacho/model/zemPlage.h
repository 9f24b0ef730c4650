#pragma once
// The shared time window of the charts and lists, as a subject: its observers (charts, lists)
// are kept by its registry, to which the subject interface is forwarded. The display adds the
// window itself (month, week, day, hour or automatic) on top of this.
#include <memory>

#include "tacho/model/Pattern_Observer.h"

namespace karvelon {

class TzemPlage : public ISubject {
public:
    TzemPlage() = default;
    TzemPlage(const TzemPlage&) = delete;
    TzemPlage& operator=(const TzemPlage&) = delete;

    void Attach(IObserver* Observer) override { observers_.Attach(Observer); }
    void Detach(IObserver* Observer) override { observers_.Detach(Observer); }
    void Notify(std::unique_ptr<TSubjectStatus> Status) override { observers_.Notify(std::move(Status)); }
    void Notify(TSubjectStatus* Status) override { observers_.Notify(Status); }
    void BeginUpdate() override { observers_.BeginUpdate(); }
    void EndUpdate(bool Notifier) override { observers_.EndUpdate(Notifier); }

    const TGestionObserver& Observers() const { return observers_; }

private:
    TGestionObserver observers_{this};
};

}  // namespace karvelon
