#pragma once
// The pixels of the scanner's line sensor that a disc reading takes: the gaps before each trace's
// pixels, and the plan sent to the library as a run-length list of zones (pixels to skip, pixels
// to take). The library returns, for each of the 1440 columns, the taken pixels in plan order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scanner-console/lecture/Reglages.h"

namespace karvelon::lecture {

inline constexpr int kColonnes = 1440;    // one turn, one column a minute
inline constexpr int kCapteurs = 24;      // activity sensors
inline constexpr int kPixelsKm = 3;
inline constexpr int kPixelsTrace = 20;   // a full-resolution kilometre trace
inline constexpr int kPixels4S = 4;
inline constexpr int kZonesMax = 80;
inline constexpr int kIndexZonesMax = 160;  // the zone list travels as 161 integers
inline constexpr int kCompteMax = 255;      // a zone's counts are bytes

// The pixels skipped before each pixel taken.
struct TEcarts {
    std::int64_t Km1 = 0;        // before kilometre pixel 1 (trace 1 at full resolution)
    std::int64_t Km23 = 0;       // before kilometre pixels 2 and 3 (trace 2 at full resolution)
    std::int64_t Capteur1 = 0;
    std::int64_t CapteursPairs = 0;    // h, before sensors 2, 4, ..., 24
    std::int64_t CapteursImpairs = 2;  // before sensors 3, 5, ..., 23
    std::int64_t QuatreS1 = 0;
    std::int64_t QuatreSSuivants = 4;

    bool operator==(const TEcarts&) const = default;
};

// h: 4, but 2 with the USB interface and, with the "I" link, 2 unless the system's name (the
// environment's "OS") holds "NT".
std::int64_t EcartCapteursPairs(console::TLiaison liaison, const std::string& variableOS);

// The gaps of a run: the first of full-resolution kilometre traces, four-kilometre-pixel mode,
// disc type "K" and normal that applies.
TEcarts EcartsDe(const TReglagesLecture& reglages, const std::string& variableOS);

// How the bytes of one column are laid out.
struct TDisposition {
    bool TracesCompletes = false;  // 2 x 20 kilometre pixels in place of 3
    bool Avec4S = false;

    int OctetsKm() const { return TracesCompletes ? 2 * kPixelsTrace : kPixelsKm; }
    int Octets4S() const { return Avec4S ? kPixels4S : 0; }
    int OctetsColonne() const { return OctetsKm() + kCapteurs + Octets4S(); }
};

struct TZone {
    std::int32_t Saut = 0;
    std::int32_t Prise = 0;

    bool operator==(const TZone&) const = default;
};

// A plan built step by step: a skip after a take opens a new zone, a take adds to the current
// zone. A count that would pass 255 goes on in a new zone; a plan that needs more than 80 zones
// overflows and can't be sent.
class TPlanPixels {
public:
    void Saute(std::int64_t pixels);
    void Prend(int pixels = 1);

    const std::vector<TZone>& Zones() const { return zones_; }
    bool Deborde() const { return deborde_; }
    // The pixels taken: the bytes of one column.
    int Octets() const { return octets_; }
    // The zone list as the library takes it: the pairs from the start, zeros after.
    std::array<std::int32_t, kIndexZonesMax + 1> Table() const;

private:
    bool Ouvre(TZone zone);

    std::vector<TZone> zones_;
    int octets_ = 0;
    bool deborde_ = false;
};

// The plan along the sensor line: the kilometre pixels (each followed by one skipped pixel), or the
// two full-resolution traces (every other pixel, every pixel with the USB interface), the 24
// activity sensors, then the four 4S pixels when the disc has them.
TPlanPixels ConstruitPlan(const TEcarts& ecarts, const TDisposition& disposition, bool usb);

}  // namespace karvelon::lecture
