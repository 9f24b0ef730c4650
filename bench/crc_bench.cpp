// Speed of the CRC-32 over one mebibyte.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "tacho/download/zemCRC.h"

namespace {

// Fills a buffer with a repeating byte pattern, then times one CRC pass over it per iteration.
void BM_UpdateCRC32_1MiB(benchmark::State& state) {
    const karvelon::TCRCCalculator calculator;
    std::vector<std::uint8_t> data(1 << 20);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31 + 7);
    for (auto _ : state) {
        // Reset for each pass, since the call updates it by reference; otherwise one pass would
        // continue from the last.
        std::uint32_t crc = 0xFFFFFFFF;
        calculator.UpdateCRC32(data.data(), data.size(), crc);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_UpdateCRC32_1MiB);

}  // namespace
