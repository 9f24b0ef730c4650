// Speed of the EU rule module over a year (52 weeks) of a driver's activities.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/eu/uZemModuleInfraction.h"
#include "engine/testing/DriverScript.h"
#include "engine/testing/SyntheticActivities.h"

namespace {

using karvelon::TDateTime;
using karvelon::testing::Hours;

// A working week with some faults: a long stretch, an extended day, a short weekend.
std::string Semaine(int n) {
    // The durations of each day string add up to 24 h (4:00 + 0:45 + 0:30 + 4:00 + 14:45), so
    // swapping one day for another moves no later activity.
    const std::string jour = "C4:00 R0:45 T0:30 C4:00 J14:45 ";
    const std::string etendu = "C4:00 R0:15 C1:00 R0:30 C4:30 R0:45 C0:45 J12:15 ";
    const std::string long_ = "C5:10 R0:45 C3:00 D1:00 J14:05 ";
    // The extended day comes in weeks 0, 3, 6 and the 30 h weekend in weeks 0, 4, 8, so both meet
    // every twelfth week.
    return jour + (n % 3 == 0 ? etendu : jour) + long_ + jour + etendu + "C3:00/250 " +
           (n % 4 == 0 ? "H30:00 R3:00 " : "H45:00 R3:00 ");
}

void BM_ModuleInfractionEU_52Weeks(benchmark::State& state) {
    const TDateTime lundi = karvelon::EncodeDate(2024, 1, 1);
    karvelon::testing::SyntheticActivities acts(lundi - 4);
    // 102 h is four days and 6 h: from four days before Monday, the first script starts on Monday
    // at 06:00.
    acts.Repos(Hours(102), "H1");
    for (int w = 0; w < 52; ++w) karvelon::testing::AddScript(acts, Semaine(w));
    std::size_t findings = 0;
    for (auto _ : state) {
        karvelon::TZemModuleInfraction module;
        acts.Wire(module);
        module.OnNeedParametrage = [](const std::string& key, karvelon::TVariant& value) {
            if (key == "TYPEREGLEMENTATION") value = karvelon::TVariant(2);
        };
        // Cleared in each pass so that the counter shows one run, not the sum.
        findings = 0;
        module.OnInfraction = [&findings](const karvelon::TDonneesInfraction&) { ++findings; };
        // 52 weeks are 364 days, so the last one is lundi + 363.
        benchmark::DoNotOptimize(module.CalculInfraction(0, 0, lundi, lundi + 363, 0));
    }
    state.counters["activities"] = static_cast<double>(acts.Activities.size());
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_ModuleInfractionEU_52Weeks)->Unit(benchmark::kMillisecond);

}  // namespace
