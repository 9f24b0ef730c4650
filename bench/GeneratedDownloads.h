#pragma once
// Generated downloads shared by the benchmarks, all signed by the test certificate chain: a 28-day
// driver card and a 30-day vehicle-unit transfer as real ones are (working days of some fifty
// activity changes, weekends of rest, a card session and its two places a working day, two
// drivers taking turns; the transfer about 100 KB with the detailed speed of its last 24 hours of
// driving, one speed a second), and a regular 365-day transfer with both slots and two card
// sessions a day.
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::bench {

// From 1 November 2006.
const testing::ByteVector& DriverCard28Days();
const testing::ByteVector& VuDownload30Days();
// From 1 November 2006; the odometer jumps by 20 km between the sessions of every seventh day.
const testing::ByteVector& VuDownload365Days();

}  // namespace karvelon::bench
