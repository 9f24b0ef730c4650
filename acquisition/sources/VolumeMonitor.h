#pragma once
// Arrival and removal of removable volumes (USB keys), noticed by comparing the volumes present
// at each look with those of the previous one.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace karvelon::acquisition {

struct TVolume {
    std::string root;    // where the volume's files are seen
    std::string device;  // what is mounted there

    bool operator==(const TVolume&) const = default;
};

class VolumeMonitor {
public:
    virtual ~VolumeMonitor();

    // Takes the volumes present now as known, without reporting them.
    void TakeBaseline();
    // Looks at the volumes: OnRemoval for each known one that is gone, then OnArrival for each
    // new one. Every event is reported even when a handler raises; the first exception is
    // raised again afterwards.
    void Check();
    const std::vector<TVolume>& Known() const { return known_; }

    std::function<void(const TVolume&)> OnArrival;
    std::function<void(const TVolume&)> OnRemoval;

protected:
    // The removable volumes present now.
    virtual std::vector<TVolume> ListVolumes() = 0;

private:
    std::vector<TVolume> known_;
};

// The removable volumes of the kernel's mount table.
class SystemVolumeMonitor : public VolumeMonitor {
protected:
    std::vector<TVolume> ListVolumes() override;
};

}  // namespace karvelon::acquisition
