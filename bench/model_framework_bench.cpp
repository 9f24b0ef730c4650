// Saving and loading a model space of 20,000 objects.
#include <benchmark/benchmark.h>

#include <string>

#include "model/framework/testing/ToyModel.h"

namespace {

using namespace karvelon;

// 1,000 case files, each with its office and 9 people with a fine each: 20,000 objects.
void FillSpace(TModelSpace& space) {
    space.Activate();
    for (int i = 0; i < 1000; ++i) toy::AddToyDossier(space, 9, 1);
    space.UpdateDatabase();  // the saved state: no journal
}

void BM_ModelSpaceSave(benchmark::State& state) {
    TModelSpace space(toy::ToyModel());
    FillSpace(space);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = SaveModelSpaceToXml(space);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["objects"] = space.Count();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ModelSpaceSave)->Unit(benchmark::kMillisecond);

void BM_ModelSpaceLoad(benchmark::State& state) {
    TModelSpace space(toy::ToyModel());
    FillSpace(space);
    const std::string text = SaveModelSpaceToXml(space);
    int count = 0;
    for (auto _ : state) {
        TModelSpace loaded(toy::ToyModel());
        loaded.Activate();
        LoadModelSpaceFromXml(loaded, text);
        count = loaded.Count();
    }
    state.counters["objects"] = count;
}
BENCHMARK(BM_ModelSpaceLoad)->Unit(benchmark::kMillisecond);

}  // namespace
