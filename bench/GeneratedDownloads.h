#pragma once
// Generated downloads shared by the benchmarks: a 28-day driver card, a 30-day vehicle-unit
// transfer with a day of detailed speed and a 365-day one with both slots and two card sessions a
// day, all signed by the test certificate chain.
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::bench {

const testing::ByteVector& DriverCard28Days();
const testing::ByteVector& VuDownload30Days();
// From 1 November 2006; the odometer jumps by 20 km between the sessions of every seventh day.
const testing::ByteVector& VuDownload365Days();

}  // namespace karvelon::bench
