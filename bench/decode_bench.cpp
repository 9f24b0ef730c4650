// Speed of decoding a generated 28-day driver card and a 30-day vehicle-unit download.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/GeneratedDownloads.h"
#include "tacho/download/zemLecture1B.h"

namespace {

namespace t = karvelon::testing;

// Times full decodes of a byte buffer passed in by each benchmark, and reports bytes per second
// with the event count of the last pass. A new decoder per iteration keeps one decode's events out
// of the next.
void Decode(benchmark::State& state, const t::ByteVector& bytes) {
    int events = 0;
    for (auto _ : state) {
        karvelon::TZEMLecture1B decoder;
        decoder.Decode(bytes, false);
        events = decoder.GetEvents().GetCount();
        benchmark::DoNotOptimize(events);
    }
    state.counters["events"] = events;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
}

// The card is generated while the argument is evaluated, before the timed loop starts.
void BM_DecodeDriverCard28Days(benchmark::State& state) { Decode(state, karvelon::bench::DriverCard28Days()); }
BENCHMARK(BM_DecodeDriverCard28Days);

void BM_DecodeVuDownload30Days(benchmark::State& state) { Decode(state, karvelon::bench::VuDownload30Days()); }
BENCHMARK(BM_DecodeVuDownload30Days);

}  // namespace
