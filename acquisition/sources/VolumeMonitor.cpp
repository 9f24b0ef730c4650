/*
 * Turns successive lists of mounted volumes into removal and arrival events. Check replaces the
 * known list, then compares old and new in both directions. Only the listing depends on the
 * system, so a derived class can supply another one.
 */
#include "acquisition/sources/VolumeMonitor.h"

#include <algorithm>
#include <exception>

#include "platform/RemovableVolumes.h"

namespace karvelon::acquisition {

namespace {

bool Contains(const std::vector<TVolume>& volumes, const TVolume& volume) {
    // Root and device must both match, so another device at the same mount point is reported as a
    // removal followed by an arrival.
    return std::find(volumes.begin(), volumes.end(), volume) != volumes.end();
}

// Calls handler for each volume of from that is not in other, keeping the first exception.
void ReportMissing(const std::vector<TVolume>& from, const std::vector<TVolume>& other,
                   const std::function<void(const TVolume&)>& handler,
                   std::exception_ptr& firstError) {
    for (const TVolume& volume : from) {
        if (Contains(other, volume) || !handler) continue;
        try {
            handler(volume);
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
}

}  // namespace

VolumeMonitor::~VolumeMonitor() = default;

void VolumeMonitor::TakeBaseline() { known_ = ListVolumes(); }

void VolumeMonitor::Check() {
    const std::vector<TVolume> previous = known_;
    // The new list is stored before the handlers run, so an event whose handler raises is not
    // reported again at the next look.
    known_ = ListVolumes();
    std::exception_ptr firstError;
    ReportMissing(previous, known_, OnRemoval, firstError);
    ReportMissing(known_, previous, OnArrival, firstError);
    if (firstError) std::rethrow_exception(firstError);
}

std::vector<TVolume> SystemVolumeMonitor::ListVolumes() {
    std::vector<TVolume> volumes;
    for (const auto& mounted : platform::ListRemovableVolumes()) {
        volumes.push_back({mounted.mountPoint, mounted.source});
    }
    return volumes;
}

}  // namespace karvelon::acquisition
