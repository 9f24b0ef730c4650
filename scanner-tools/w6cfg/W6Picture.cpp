/*
 * Keeps the four marker limits in order and paints a reading's heights into a grey picture. Limits
 * are stored as heights while moves are judged in rows, and MarkerRow joins the two scales: row =
 * 299 - height. Repaint and PaintDuty write into the same bytes_, so PaintDuty replaces the
 * activity rows an earlier Repaint left there.
 */
#include "scanner-tools/w6cfg/W6Picture.h"

#include <algorithm>

namespace karvelon::w6cfg {

namespace {

// Heights inside [low, high) belong to the band.
bool InBand(int height, int low, int high) { return height >= low && height < high; }

}  // namespace

// The array order must match the Marker enum, whose value is the index.
int BandLimits::*LimitMember(Marker marker) {
    static constexpr int BandLimits::*kMembers[] = {&BandLimits::actHaut, &BandLimits::actBas, &BandLimits::kmHaut,
                                                    &BandLimits::kmBas};
    return kMembers[static_cast<std::size_t>(marker)];
}

int LimitOf(const BandLimits& limits, Marker marker) { return limits.*LimitMember(marker); }

void SetLimit(BandLimits& limits, Marker marker, int limit) { limits.*LimitMember(marker) = limit; }

RowRange MarkerRoom(const BandLimits& limits, Marker marker) {
    const auto index = static_cast<std::size_t>(marker);
    const int above = index == 0 ? -2 : MarkerRow(LimitOf(limits, kMarkers[index - 1]));
    const int below = index + 1 == kMarkers.size() ? kLowestKmBasRow + 2 : MarkerRow(LimitOf(limits, kMarkers[index + 1]));
    return {above + 2, below - 2};
}

bool LimitsValid(const BandLimits& limits) {
    return std::all_of(kMarkers.begin(), kMarkers.end(), [&](Marker marker) {
        return MarkerRoom(limits, marker).Contains(MarkerRow(LimitOf(limits, marker)));
    });
}

bool MoveMarker(BandLimits& limits, Marker marker, int row) {
    if (!MarkerRoom(limits, marker).Contains(row))
        return false;
    SetLimit(limits, marker, kPictureRows - 1 - row);
    return true;
}

W6Picture::W6Picture() : bytes_(static_cast<std::size_t>(kPictureRows) * kMinutes, 255) {}

void W6Picture::Repaint(const Heights& heights, const BandLimits& limits) {
    // A reading that is too short leaves the picture as it was.
    if (heights.size() < static_cast<std::size_t>(kMinutes) * kHeightBytes)
        return;
    for (int row = 0; row <= kLastPaintedRow; ++row) {
        const int height = kPictureRows - 1 - row;
        const bool full = InBand(height, limits.actBas, limits.actHaut) || InBand(height, limits.kmBas, limits.kmHaut);
        std::uint8_t* out = &bytes_[static_cast<std::size_t>(row) * kMinutes];
        for (int minute = 0; minute < kMinutes; ++minute) {
            const int value = heights[static_cast<std::size_t>(minute) * kHeightBytes + height];
            // A value of 100 becomes 155 inside a band and 205 outside.
            out[minute] = static_cast<std::uint8_t>(full ? 255 - value : 255 - value / 2);
        }
    }
}

void W6Picture::PaintDuty(std::string_view pattern, const BandLimits& limits) {
    // The limits must keep these heights within 0 to 299, because the row becomes an offset into
    // bytes_ unchecked.
    for (int height = limits.actBas; height < limits.actHaut; ++height) {
        std::uint8_t* out = &bytes_[static_cast<std::size_t>(MarkerRow(height)) * kMinutes];
        for (int minute = 0; minute < kMinutes; ++minute) {
            const auto value = static_cast<std::size_t>(minute) < pattern.size()
                                   ? static_cast<std::uint8_t>(pattern[static_cast<std::size_t>(minute)])
                                   : std::uint8_t{0};
            out[minute] = static_cast<std::uint8_t>(255 - value);
        }
    }
}

std::uint8_t W6Picture::Value(int row, int minute) const {
    if (row < 0 || row >= kPictureRows || minute < 0 || minute >= kMinutes)
        return 0;
    return bytes_[static_cast<std::size_t>(row) * kMinutes + static_cast<std::size_t>(minute)];
}

// day360 must point to 360 readable bytes. Minute 5, for example, comes from bits 2 and 3 of byte
// 1.
std::array<std::uint8_t, kMinutes> ActivityClasses(const std::uint8_t* day360) {
    std::array<std::uint8_t, kMinutes> classes{};
    for (int minute = 0; minute < kMinutes; ++minute)
        classes[static_cast<std::size_t>(minute)] =
            static_cast<std::uint8_t>((day360[minute / 4] >> (2 * (minute % 4))) & 3);
    return classes;
}

}  // namespace karvelon::w6cfg
