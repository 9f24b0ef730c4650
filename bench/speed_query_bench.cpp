// Speed and distance queries over a day of one-second speed records (86 400 records), in UTC
// and in local time with summer time (the dates of every record converted).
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
const TEventList& DayOfOneSecondRecords() {
    static const std::unique_ptr<TEventList> list = [] {
        auto records = std::make_unique<TEventList>();
        for (int s = 0; s < kSecondsPerDay; ++s) {
            const std::uint8_t speed[] = {static_cast<std::uint8_t>((s * 7) % 120)};
            records->Add(std::make_unique<TEventVitesse>(speed, 1, Day() + s / 86400.0));
        }
        return records;
    }();
    return *list;
}

// Local time of a French user (UTC + 1, summer time) for the run of one benchmark.
class HeureLocale {
public:
    explicit HeureLocale(bool enabled) {
        if (enabled) karvelon::GetDateSettings() = {true, true, 1};
    }

private:
    karvelon::DateSettingsGuard guard_;
};

// The queries over [Day + from, Day + to] (days).
void MinMaxMoy(benchmark::State& state, double from, double to, bool local) {
    const TEventList& list = DayOfOneSecondRecords();
    const HeureLocale heure(local);
    for (auto _ : state) {
        std::int32_t max = 0, min = 0, moy = 0;
        list.GetVitesseMinMaxMoy(max, min, moy, Day() + from, Day() + to);
        benchmark::DoNotOptimize(moy);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSecondsPerDay);
}

void Distance(benchmark::State& state, double from, double to, bool local) {
    const TEventList& list = DayOfOneSecondRecords();
    const HeureLocale heure(local);
    for (auto _ : state) benchmark::DoNotOptimize(list.GetDistancePeriod(Day() + from, Day() + to));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSecondsPerDay);
}

void BM_GetVitesseMinMaxMoy_24h(benchmark::State& state) { MinMaxMoy(state, 0, 1, false); }
BENCHMARK(BM_GetVitesseMinMaxMoy_24h)->Unit(benchmark::kMillisecond);

void BM_GetDistancePeriod_24h(benchmark::State& state) { Distance(state, 0, 1, false); }
BENCHMARK(BM_GetDistancePeriod_24h)->Unit(benchmark::kMillisecond);

// A week-long and a 30-day window over the same day: the seconds away from every record are
// not walked.
void BM_GetVitesseMinMaxMoy_WeekWindow(benchmark::State& state) { MinMaxMoy(state, -3, 4, false); }
BENCHMARK(BM_GetVitesseMinMaxMoy_WeekWindow)->Unit(benchmark::kMillisecond);

void BM_GetDistancePeriod_30DayWindow(benchmark::State& state) { Distance(state, -15, 15, false); }
BENCHMARK(BM_GetDistancePeriod_30DayWindow)->Unit(benchmark::kMillisecond);

void BM_GetVitesseMinMaxMoy_24h_LocalTime(benchmark::State& state) { MinMaxMoy(state, 0, 1, true); }
BENCHMARK(BM_GetVitesseMinMaxMoy_24h_LocalTime)->Unit(benchmark::kMillisecond);

void BM_GetDistancePeriod_24h_LocalTime(benchmark::State& state) { Distance(state, 0, 1, true); }
BENCHMARK(BM_GetDistancePeriod_24h_LocalTime)->Unit(benchmark::kMillisecond);

}  // namespace
