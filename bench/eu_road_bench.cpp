// Speed of the whole road of a driver-year under the EU rules, with the officer's settings: a
// generated driver card of 52 weeks (a ferry crossing every fourth week) read through the
// analysis into a reading manager, cut into days and weeks by the infringement source, its ferry
// rests checked, then the EU rule module run by the source over the year; each step apart; and
// the EU rule module alone over the same year.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/eu/uZemModuleInfraction.h"
#include "engine/testing/DriverScript.h"
#include "engine/testing/SourceHolder.h"
#include "engine/testing/SourceRun.h"
#include "engine/testing/SyntheticActivities.h"

namespace {

namespace t = karvelon::testing;
using karvelon::TDateTime;
using karvelon::testing::Hours;

const TDateTime kLundi = karvelon::EncodeDate(2024, 1, 1);

// A working week with some faults; every fourth week Monday's daily rest is taken on a ferry,
// interrupted twice by 30 min of work (F: the interruptions the ferry/train check accepts).
std::string Semaine(int n) {
    const std::string jour = "C4:00 R0:45 T0:30 C4:00 J14:45 ";
    const std::string etendu = "C4:00 R0:15 C1:00 R0:30 C4:30 R0:45 C0:45 J12:15 ";
    const std::string long_ = "C5:10 R0:45 C3:00 D1:00 J14:05 ";
    const std::string ferry = "C4:30 R0:45 C4:30 T2:15 R3:00 F0:30 R3:30 F0:30 J4:30 ";
    return (n % 4 == 1 ? ferry : jour) + (n % 3 == 0 ? etendu : jour) + long_ + jour + etendu +
           "C3:00/250 " + (n % 4 == 0 ? "H30:00 R3:00 " : "H45:00 R3:00 ");
}

t::SyntheticActivities Semaines(int n) {
    t::SyntheticActivities acts(kLundi - 4);
    acts.Add(karvelon::aTravail, Hours(1));
    acts.Repos(Hours(101), "H1");
    for (int w = 0; w < n; ++w) t::AddScript(acts, Semaine(w));
    return acts;
}

// The driver card of the year: the interruptions are plain work, the card's ferry/train
// condition starts each crossing.
struct CarteAnnee {
    CarteAnnee() : activites(Semaines(52).Activities) {
        carte = t::EmptyDriverCard();
        for (std::size_t i = 0; i < activites.size(); ++i) {
            if (!activites[i].ActiviteFerryTrain) continue;
            if (i < 2 || !activites[i - 2].ActiviteFerryTrain)
                carte.specificConditions.push_back({activites[i - 1].DHDebut, 3});
        }
        for (auto& a : activites) a.ActiviteFerryTrain = false;
    }
    std::vector<karvelon::TDonneesActivite> activites;
    t::CardFileContent carte;
};

const CarteAnnee& Carte() {
    static const CarteAnnee carte;
    return carte;
}

// The officer's settings, answered without recording the questions.
karvelon::TOnNeedParametrage Reglages() {
    return [reglages = t::OfficerSettingsEU()](const std::string& cle, karvelon::TVariant& valeur) {
        if (const auto it = reglages.find(cle); it != reglages.end()) valeur = it->second;
    };
}

// One holder along the road; each step is a member so that the steps can be timed apart.
struct Route {
    Route() {
        karvelon::RegisterModuleInfractionEU();
        h.source.OnInfractionParametrage = Reglages();
        h.StoreCuts();
        h.source.OnInfraction = [this](karvelon::TzemInfractionSource&,
                                       karvelon::TEventInfraction&) { ++infractions; };
    }
    bool Lit() { return h.FromCard(Carte().carte, Carte().activites); }
    void Decoupe() {
        h.cuts.clear();
        h.source.CalculDecoupage(kLundi, Carte().activites.back().DHFin + 1);
    }
    void FerryTrain() {
        for (int i = 0; i < h.manager.GetEventListCount(); ++i)
            h.manager.GetEventList(i).CheckReposFerryTrain(true);
    }
    void Module() {
        infractions = 0;
        h.source.CalculInfraction(0, 0, kLundi, kLundi + 363);
    }
    void Tout() {
        Lit();
        Decoupe();
        FerryTrain();
        Decoupe();
        Module();
    }

    t::SourceHolder h;
    int infractions = 0;
};

void Compteurs(benchmark::State& state, const Route& r) {
    state.counters["activities"] = static_cast<double>(Carte().activites.size());
    state.counters["findings"] = static_cast<double>(r.infractions);
}

void BM_RouteUE_Annee(benchmark::State& state) {
    int infractions = 0;
    for (auto _ : state) {
        Route r;
        r.Tout();
        infractions = r.infractions;
    }
    Route r;
    r.infractions = infractions;
    Compteurs(state, r);
}
BENCHMARK(BM_RouteUE_Annee)->Unit(benchmark::kMillisecond);

void BM_RouteUE_LecturePreparation(benchmark::State& state) {
    for (auto _ : state) {
        Route r;
        benchmark::DoNotOptimize(r.Lit());
    }
}
BENCHMARK(BM_RouteUE_LecturePreparation)->Unit(benchmark::kMillisecond);

void BM_RouteUE_Decoupage(benchmark::State& state) {
    Route r;
    r.Lit();
    for (auto _ : state) r.Decoupe();
}
BENCHMARK(BM_RouteUE_Decoupage)->Unit(benchmark::kMillisecond);

void BM_RouteUE_ControleFerryTrain(benchmark::State& state) {
    Route r;
    r.Lit();
    r.Decoupe();
    for (auto _ : state) r.FerryTrain();
}
BENCHMARK(BM_RouteUE_ControleFerryTrain)->Unit(benchmark::kMillisecond);

void BM_RouteUE_Module(benchmark::State& state) {
    Route r;
    r.Lit();
    r.Decoupe();
    r.FerryTrain();
    r.Decoupe();
    for (auto _ : state) r.Module();
    Compteurs(state, r);
}
BENCHMARK(BM_RouteUE_Module)->Unit(benchmark::kMillisecond);

// The module alone over the same weeks (a half year, a year, two years), fed directly (ferry
// interruptions already marked): its time grows with the period.
void BM_ModuleInfractionEU_SemainesFerry(benchmark::State& state) {
    const int semaines = static_cast<int>(state.range(0));
    t::SyntheticActivities acts = Semaines(semaines);
    std::size_t findings = 0;
    for (auto _ : state) {
        karvelon::TZemModuleInfraction module;
        acts.Wire(module);
        module.OnNeedParametrage = Reglages();
        findings = 0;
        module.OnInfraction = [&findings](const karvelon::TDonneesInfraction&) { ++findings; };
        benchmark::DoNotOptimize(
            module.CalculInfraction(0, 0, kLundi, kLundi + 7 * semaines - 1, 0));
    }
    state.counters["activities"] = static_cast<double>(acts.Activities.size());
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_ModuleInfractionEU_SemainesFerry)
    ->Arg(26)
    ->Arg(52)
    ->Arg(104)
    ->Unit(benchmark::kMillisecond);

}  // namespace
