// Speed of the Swiss 2011 rule module over 52 weeks of one driver's activities, with the 26-week
// service check on.
#include <benchmark/benchmark.h>

#include "engine/swiss2011/tests/Suisse2011Generateur.h"
#include "engine/swiss2011/uZemModuleInfractionSuisse2011.h"
#include "tacho/model/zemDates.h"

namespace {

void BM_ModuleSuisse2011_52Semaines(benchmark::State& state) {
    const karvelon::TDateTime debut = karvelon::EncodeDate(2024, 1, 1);
    karvelon::testing::SyntheticActivities activites(debut + 0.25);
    karvelon::suisse2011::essai::GenereSemaines(activites, 52, 11);
    // Read after the generation, so that the period follows the activities produced.
    const karvelon::TDateTime fin = karvelon::DateOf(activites.Next());
    int constats = 0;
    for (auto _ : state) {
        // A new module for each pass keeps results of one calculation out of the next; its
        // creation and wiring are therefore part of the measured time.
        karvelon::TZemModuleInfractionSuisse2011 module;
        activites.Wire(module);
        // Only the 26-week key gets an answer; for other keys the value stays as the module passed
        // it.
        module.OnNeedParametrage = [](const std::string& cle, karvelon::TVariant& valeur) {
            if (cle == "SERVICE26SEM_ACTIF") valeur = true;
        };
        module.OnInfraction = [&constats](const karvelon::TDonneesInfraction&) { ++constats; };
        module.StartModuleCalcul();
        benchmark::DoNotOptimize(module.CalculInfraction(1, 0, debut, fin, 0));
        module.TerminateModuleCalcul();
    }
    state.counters["activites"] = static_cast<double>(activites.Activities.size());
    // The count runs over all passes, so it is divided by their number: 600 findings in 3 passes
    // show as 200.
    state.counters["constats"] = benchmark::Counter(constats, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ModuleSuisse2011_52Semaines)->Unit(benchmark::kMillisecond);

}  // namespace
