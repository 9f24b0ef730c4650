#pragma once
// Device arrival and removal as events: the listing is compared with the one before once a
// second, on the owner's timer.
#include <cstdint>
#include <functional>

#include "platform/DeviceList.h"

namespace karvelon::diagnostic {

class TDeviceChange {
public:
    using Event = std::function<void(TDeviceChange& sender)>;

    // Takes the starting listing; list outlives the object.
    explicit TDeviceChange(const platform::DeviceList& list);

    // A device arrived; a device went; something else changed (a device's ports or disks). The
    // three requests around a removal have no counterpart here and never come.
    Event Arrival;
    Event QueryRemove;
    Event QueryRemoveFailed;
    Event RemovePending;
    Event RemoveComplete;
    Event CustomEvent;

    // The owner's timer step with the current millisecond tick: compares the listing when a
    // second has passed since the last comparison.
    void Step(std::uint32_t nowMs);
    // Compares the listing now and raises the events of what changed.
    void Check();

    static constexpr std::uint32_t kIntervalMs = 1000;

private:
    void Raise(const Event& event);

    platform::DeviceWatch watch_;
    std::uint32_t lastCheck_ = 0;
    bool stepped_ = false;
};

}  // namespace karvelon::diagnostic
