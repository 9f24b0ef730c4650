#pragma once
// Generated downloads shared by the benchmarks: a 28-day driver card and a 30-day vehicle-unit
// transfer with a day of detailed speed, both signed by the test certificate chain.
#include "tacho/testing/Tacho1BWriter.h"

namespace karvelon::bench {

const testing::ByteVector& DriverCard28Days();
const testing::ByteVector& VuDownload30Days();

}  // namespace karvelon::bench
