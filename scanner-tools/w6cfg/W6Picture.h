#pragma once
// The disc picture of the USB tool: the band limits and their markers, and the 8-bit grey picture
// (1440 minutes by 300 rows, row y showing height 299 - y) painted from a reading's heights.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace karvelon::w6cfg {

inline constexpr int kMinutes = 1440;
inline constexpr int kHeightBytes = 301;   // a minute's column; heights 0-299 are used
inline constexpr int kPictureRows = 300;
inline constexpr int kLastPaintedRow = 268;
inline constexpr int kLowestKmBasRow = 270;  // the KmBas marker stays above row 271

// A reading's heights: minute m's column at m * kHeightBytes.
using Heights = std::vector<std::uint8_t>;

// The two useful bands of the disc, as heights: activity between ActBas and ActHaut, distance
// between KmBas and KmHaut.
struct BandLimits {
    int actHaut = 170;
    int actBas = 130;
    int kmHaut = 100;
    int kmBas = 30;
    bool operator==(const BandLimits&) const = default;
};

// The markers, top to bottom on the picture.
enum class Marker { ActHaut, ActBas, KmHaut, KmBas };
inline constexpr std::array<Marker, 4> kMarkers = {Marker::ActHaut, Marker::ActBas, Marker::KmHaut, Marker::KmBas};

inline int MarkerRow(int limit) { return kPictureRows - 1 - limit; }
int LimitOf(const BandLimits& limits, Marker marker);
void SetLimit(BandLimits& limits, Marker marker, int limit);

// The rows a marker may be moved to, keeping one row between it and its neighbours.
struct RowRange {
    int first = 0;
    int last = 0;
    bool Contains(int row) const { return row >= first && row <= last; }
};
RowRange MarkerRoom(const BandLimits& limits, Marker marker);

// True when every marker lies in its room (limits read from the settings are checked so).
bool LimitsValid(const BandLimits& limits);

// Moves the marker to row when the row lies in its room; false (nothing changed) otherwise.
bool MoveMarker(BandLimits& limits, Marker marker, int row);

class W6Picture {
public:
    W6Picture();

    // Rows 0 to 268 from the heights: inverted, at full contrast inside the bands, at half outside.
    void Repaint(const Heights& heights, const BandLimits& limits);
    // Every row of the activity band gets the first 1440 bytes, inverted (missing bytes count as 0).
    void PaintDuty(std::string_view pattern, const BandLimits& limits);

    std::uint8_t Value(int row, int minute) const;
    // kPictureRows rows of kMinutes bytes, row 0 first.
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Minute m's activity class (0-3) from the 360 bytes of a hand reading: bits 2(m mod 4) and
// 2(m mod 4) + 1 of byte m div 4.
std::array<std::uint8_t, kMinutes> ActivityClasses(const std::uint8_t* day360);

// The activity strip: one vertical line a minute from row 59 up to row 45 - 15 x class.
inline constexpr int kStripRows = 60;
inline int StripTop(int activityClass) { return 45 - 15 * activityClass; }

}  // namespace karvelon::w6cfg
