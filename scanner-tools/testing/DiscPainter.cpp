/*
 * Builds a synthetic disc picture in memory: the constructor fills it with noisy dark grey, and
 * the painting methods then lay bright traces over it. Bands, strokes and 4S marks all end in
 * Mark, which finds its byte through Index and draws its grey from Noisy. The noise generator is
 * shared state that advances with each noisy pixel, so the same picture needs the same seed and
 * the same order of calls. Pgm hands out the finished bytes.
 */
#include "scanner-tools/testing/DiscPainter.h"

#include <algorithm>
#include <stdexcept>

namespace karvelon::testing {

namespace {

constexpr int kMinutes = 1440;

// The second modulo brings negative minutes into range: -1 gives -1 + 1440 = 1439, and 1445 gives
// 5.
int Wrap(int minute) { return (minute % kMinutes + kMinutes) % kMinutes; }

}  // namespace

DiscLayout DiscLayout::UsbDefaults() {
    DiscLayout layout;
    layout.kilometrePixels = {67, 72, 77};
    layout.sensorPixels = {131, 134, 137, 140, 143, 146, 149, 152, 155, 158, 161, 164,
                           167, 170, 173, 176, 179, 182, 185, 188, 191, 194, 197, 200};
    layout.fourSPixels = {261, 266, 271, 276};
    layout.linePixels = 300;
    return layout;
}

// A seed of 0 is replaced by 1, because xorshift can never leave the state 0 and would add the
// same offset to every pixel.
DiscPainter::DiscPainter(DiscLayout layout, DiscLevels levels, DiscBandWidths widths)
    : layout_(layout), levels_(levels), widths_(widths), random_(levels.seed == 0 ? 1 : levels.seed) {
    if (layout_.linePixels < 1)
        throw std::invalid_argument("a sensor line has pixels");
    pixels_.resize(static_cast<std::size_t>(layout_.linePixels) * kMinutes);
    for (std::uint8_t& pixel : pixels_)
        pixel = Noisy(levels_.dark);
}

std::uint8_t DiscPainter::Noisy(int level) {
    // xorshift32: the same picture for the same seed on every platform.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    // With noise 3 the spread is 7, so the remainder 0 to 6 less 3 gives an offset of -3 to +3.
    // The clamp keeps levels near 0 or 255 from wrapping round in the byte.
    const int spread = 2 * levels_.noise + 1;
    const int value = level + static_cast<int>(random_ % static_cast<std::uint32_t>(spread)) - levels_.noise;
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// Minutes wrap round the day, but a pixel off the line throws, since it would otherwise address
// another row or memory outside the picture.
std::size_t DiscPainter::Index(int minute, int pixel) const {
    if (pixel < 0 || pixel >= layout_.linePixels)
        throw std::out_of_range("pixel " + std::to_string(pixel) + " is off the sensor line");
    return static_cast<std::size_t>(pixel) * kMinutes + static_cast<std::size_t>(Wrap(minute));
}

// Bypasses Noisy, so it leaves the generator, and with it the noise of later marks, unchanged.
void DiscPainter::Set(int minute, int pixel, std::uint8_t level) { pixels_[Index(minute, pixel)] = level; }

void DiscPainter::Mark(int minute, int pixel) { pixels_[Index(minute, pixel)] = Noisy(levels_.bright); }

std::uint8_t DiscPainter::Pixel(int minute, int pixel) const { return pixels_[Index(minute, pixel)]; }

void DiscPainter::SensorBand(int start, int end, int firstSensor, int width) {
    // Width 0 is accepted and paints nothing. Sensor 4 with width 11 ends at 4 + 11 - 1 = 14,
    // within the 24.
    if (firstSensor < 1 || width < 0 || firstSensor + width - 1 > 24)
        throw std::invalid_argument("a band lies within sensors 1 to 24");
    for (int minute = start; minute < end; ++minute)
        for (int sensor = firstSensor; sensor < firstSensor + width; ++sensor)
            Mark(minute, layout_.sensorPixels[sensor - 1]);
}

void DiscPainter::Period(int start, int end, DiscClass activity) {
    // Indexed by the value of DiscClass, so the order here must follow the enum.
    const int widths[] = {0, widths_.availability, widths_.work, widths_.driving};
    const int width = widths[static_cast<int>(activity)];
    if (width > 0)
        SensorBand(start, end, widths_.firstSensor, width);
}

void DiscPainter::Kilometres(int start, int end, int kilometres) {
    // Whole strokes only: 12 km gives 2, and less than 5 km paints nothing.
    const int strokes = kilometres / 5;
    const int duration = end - start;
    if (strokes == 0)
        return;
    if (2 * strokes > duration)
        throw std::invalid_argument("too many kilometre strokes for the period");
    for (int stroke = 0; stroke < strokes; ++stroke) {
        // Each stroke sits in the middle of its equal share of the period. From 600 to 660 with 20
        // km, four strokes fall at 607, 622, 637 and 652.
        const int minute = start + (2 * stroke + 1) * duration / (2 * strokes);
        for (int pixel : layout_.kilometrePixels)
            Mark(minute, pixel);
    }
}

void DiscPainter::FourS(int pixelNumber, const std::vector<int>& minutes) {
    if (pixelNumber < 1 || pixelNumber > 4)
        throw std::invalid_argument("4S pixels are numbered 1 to 4");
    for (int minute : minutes)
        Mark(minute, layout_.fourSPixels[pixelNumber - 1]);
}

// A PGM stores row after row, and pixels_ already holds one row of 1440 minutes per sensor pixel,
// so the bytes go out unchanged.
std::string DiscPainter::Pgm() const {
    std::string bytes = "P5\n1440 " + std::to_string(layout_.linePixels) + "\n255\n";
    bytes.append(pixels_.begin(), pixels_.end());
    return bytes;
}

}  // namespace karvelon::testing
