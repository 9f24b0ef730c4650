/*
 * Polls the device list and raises at most one event of each kind per check, arrivals before
 * removals, however many devices changed.
 */
#include "diagnostic/devices/DeviceChange.h"

#include "platform/TickCount.h"

namespace karvelon::diagnostic {

// This first poll is the baseline; its result is dropped so devices already plugged in raise no
// Arrival.
TDeviceChange::TDeviceChange(const platform::DeviceList& list) : watch_(list) { watch_.Poll(); }

void TDeviceChange::Step(std::uint32_t nowMs) {
    // The first step only starts the clock.
    if (!stepped_) {
        stepped_ = true;
        lastCheck_ = nowMs;
        return;
    }
    if (!platform::TickReached(nowMs, lastCheck_, kIntervalMs))
        return;
    lastCheck_ = nowMs;
    Check();
}

void TDeviceChange::Check() {
    const platform::DeviceChanges changes = watch_.Poll();
    if (!changes.usbArrived.empty() || !changes.serialArrived.empty())
        Raise(Arrival);
    if (!changes.usbRemoved.empty() || !changes.serialRemoved.empty())
        Raise(RemoveComplete);
    if (changes.otherChange)
        Raise(CustomEvent);
}

void TDeviceChange::Raise(const Event& event) {
    if (event)
        event(*this);
}

}  // namespace karvelon::diagnostic
