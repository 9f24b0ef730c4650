// Speed of the Swiss rule module over 52 weeks of one driver's activities.
#include <benchmark/benchmark.h>

#include "engine/swiss/uZemModuleInfractionSuisse.h"
#include "engine/testing/SyntheticActivities.h"
#include "tacho/model/zemDates.h"

namespace {

using karvelon::testing::Hours;

// Five working days and a weekend rest each week; every third day a long one.
karvelon::testing::SyntheticActivities Annee() {
    // The durations of one round add up to 154 h 30, less than the 168 hours of a calendar week.
    // Successive rounds therefore start earlier and earlier in the week, and the 52 rounds span
    // about 335 days.
    karvelon::testing::SyntheticActivities a(karvelon::EncodeDateTime(2024, 1, 1, 6, 0));
    for (int semaine = 0; semaine < 52; ++semaine) {
        for (int jour = 0; jour < 5; ++jour) {
            a.Travail(Hours(0, 30));
            a.Conduite(Hours(4, 20)).Km = 350;
            a.Repos(Hours(0, 45));
            // Days 0 and 3 drive 4 h 20 + 3 h 50 = 8 h 10; the others drive 7 h 30.
            a.Conduite(Hours(3, jour % 3 == 0 ? 50 : 10)).Km = 260;
            a.Dispo(Hours(0, 20));
            a.Repos(Hours(0, 15));
            a.Travail(Hours(1, 10));
            // Days 0 and 2 end with 10 h 40 of rest, days 1 and 3 with 12 h 40. The other branch
            // is reached only with jour = 4, so its rest is 50 + 4 = 54 hours.
            if (jour < 4)
                a.Repos(Hours(jour % 2 == 0 ? 10 : 12, 40), "J1");
            else
                a.Repos(Hours(50) + Hours(jour, 0), "H1");
        }
    }
    return a;
}

void BM_ModuleSuisse52Semaines(benchmark::State& state) {
    karvelon::testing::SyntheticActivities activites = Annee();
    const karvelon::TDateTime debut = karvelon::EncodeDate(2024, 1, 1);
    const karvelon::TDateTime fin = karvelon::DateOf(activites.Next());
    int infractions = 0;
    for (auto _ : state) {
        karvelon::TZemModuleInfractionSuisse module;
        activites.Wire(module);
        // The empty handler leaves each requested setting at the value the module passed in.
        module.OnNeedParametrage = [](const std::string&, karvelon::TVariant&) {};
        module.OnInfraction = [&infractions](const karvelon::TDonneesInfraction&) {
            ++infractions;
        };
        module.StartModuleCalcul();
        benchmark::DoNotOptimize(module.CalculInfractionSuisse(0, 1, debut, fin, 0));
        module.TerminateModuleCalcul();
    }
    state.counters["activites"] = static_cast<double>(activites.Activities.size());
    // Infractions add up over all passes and are shown as the average of one pass.
    state.counters["constats"] =
        benchmark::Counter(static_cast<double>(infractions), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ModuleSuisse52Semaines)->Unit(benchmark::kMillisecond);

}  // namespace
