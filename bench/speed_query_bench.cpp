// Speed and distance queries over a day of one-second speed records (86 400 records).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "tacho/model/zemEventList.h"

namespace {

using karvelon::TDateTime;
using karvelon::TEventList;
using karvelon::TEventVitesse;

constexpr int kSecondsPerDay = 86400;

TDateTime Day() { return karvelon::EncodeDate(2026, 3, 2); }

// One record per second of the day, as a vehicle unit's detailed speed gives them.
std::unique_ptr<TEventList> DayOfOneSecondRecords() {
    auto list = std::make_unique<TEventList>();
    for (int s = 0; s < kSecondsPerDay; ++s) {
        const std::uint8_t speed[] = {static_cast<std::uint8_t>((s * 7) % 120)};
        list->Add(std::make_unique<TEventVitesse>(speed, 1, Day() + s / 86400.0));
    }
    return list;
}

void BM_GetVitesseMinMaxMoy_24h(benchmark::State& state) {
    const auto list = DayOfOneSecondRecords();
    for (auto _ : state) {
        std::int32_t max = 0, min = 0, moy = 0;
        list->GetVitesseMinMaxMoy(max, min, moy, Day(), Day() + 1);
        benchmark::DoNotOptimize(moy);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSecondsPerDay);
}
BENCHMARK(BM_GetVitesseMinMaxMoy_24h)->Unit(benchmark::kMillisecond);

void BM_GetDistancePeriod_24h(benchmark::State& state) {
    const auto list = DayOfOneSecondRecords();
    for (auto _ : state) benchmark::DoNotOptimize(list->GetDistancePeriod(Day(), Day() + 1));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSecondsPerDay);
}
BENCHMARK(BM_GetDistancePeriod_24h)->Unit(benchmark::kMillisecond);

// A week-long window over the same day: the seconds away from every record are not walked.
void BM_GetVitesseMinMaxMoy_WeekWindow(benchmark::State& state) {
    const auto list = DayOfOneSecondRecords();
    for (auto _ : state) {
        std::int32_t max = 0, min = 0, moy = 0;
        list->GetVitesseMinMaxMoy(max, min, moy, Day() - 3, Day() + 4);
        benchmark::DoNotOptimize(moy);
    }
}
BENCHMARK(BM_GetVitesseMinMaxMoy_WeekWindow)->Unit(benchmark::kMillisecond);

}  // namespace
