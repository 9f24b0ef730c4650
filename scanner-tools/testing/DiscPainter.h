#pragma once
// Paints the picture of a tachograph disc as the scanner's line sensor sees it, for the simulated
// scanner: 1440 columns (minutes) by the sensor line's pixels, 8-bit grey, dark disc and bright
// traces with a little seeded noise. Every pixel position comes from the test (the layout), never
// from the code under test.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace karvelon::testing {

// Positions along the sensor line (pixel 0 first) of the traces a disc reading looks at.
struct DiscLayout {
    std::array<int, 3> kilometrePixels{};
    std::array<int, 24> sensorPixels{};  // activity sensors 1 to 24
    std::array<int, 4> fourSPixels{};
    int linePixels = 300;

    // The positions of the USB interface's default plan: kilometre pixels 67, 72 and 77,
    // sensors 131, 134, ..., 200, 4S pixels 261, 266, 271 and 276.
    static DiscLayout UsbDefaults();
};

enum class DiscClass { Rest = 0, Availability = 1, Work = 2, Driving = 3 };

struct DiscLevels {
    int dark = 40;
    int bright = 200;
    int noise = 3;  // each pixel drawn within +/- noise of its level
    std::uint32_t seed = 1;
};

// Width of the activity band in sensors by class, from its first sensor.
struct DiscBandWidths {
    int firstSensor = 4;
    int availability = 3;
    int work = 7;
    int driving = 11;
};

class DiscPainter {
public:
    explicit DiscPainter(DiscLayout layout = DiscLayout::UsbDefaults(), DiscLevels levels = DiscLevels(),
                         DiscBandWidths widths = DiscBandWidths());

    // The activity band of the minutes [start, end) (end may pass 1440 and wraps), by class;
    // rest paints nothing.
    void Period(int start, int end, DiscClass activity);
    // A band over sensors first to first + width - 1 (numbered 1 to 24) for the minutes [start, end).
    void SensorBand(int start, int end, int firstSensor, int width);
    // One kilometre stroke a 5 km, one column wide on the three kilometre pixels, spread evenly
    // over [start, end); std::invalid_argument when the strokes would touch.
    void Kilometres(int start, int end, int kilometres);
    // Marks 4S pixel number (1 to 4) at each of the minutes.
    void FourS(int pixelNumber, const std::vector<int>& minutes);
    // A bright pixel, or one at the given level (exact, without noise).
    void Mark(int minute, int pixel);
    void Set(int minute, int pixel, std::uint8_t level);

    std::uint8_t Pixel(int minute, int pixel) const;
    const DiscLayout& Layout() const { return layout_; }
    // The picture as a binary PGM file's bytes.
    std::string Pgm() const;

private:
    std::uint8_t Noisy(int level);
    std::size_t Index(int minute, int pixel) const;

    DiscLayout layout_;
    DiscLevels levels_;
    DiscBandWidths widths_;
    std::uint32_t random_;
    std::vector<std::uint8_t> pixels_;  // pixel p of minute m at p * 1440 + m
};

}  // namespace karvelon::testing
