// The refresh of a list handle over 40,000 communes, ordered by name and filtered by department,
// as the reference forms' commune lists refresh at each change.
#include <benchmark/benchmark.h>

#include <string>

#include "display/core/zemListHandle.h"
#include "model/reference/BusinessClassesPyx.h"

namespace {

using namespace karvelon;

constexpr int kCommunes = 40000;
constexpr int kDepartements = 100;

// Names in no order, with mixed case and shared stems so that the folding and the ties count.
void FillCommunes(TModelSpace& space) {
    space.Activate();
    TLieuDepartement* departements[kDepartements];
    for (int d = 0; d < kDepartements; ++d) {
        departements[d] = &space.Create<TLieuDepartement>();
        departements[d]->SetCode(std::to_string(d + 1));
    }
    for (int i = 0; i < kCommunes; ++i) {
        TLieuCommune& commune = space.Create<TLieuCommune>();
        const int n = (i * 7919) % kCommunes;
        commune.SetCommune((n % 3 == 0 ? "Saint-" : n % 3 == 1 ? "saint-" : "Le ") + std::to_string(n / 3));
        commune.SetCodePostal(std::to_string(10000 + n));
        // One commune in 20 without a department: the filter leaves them out.
        if (i % 20 != 0) commune.SetrLieuDepartement(departements[i % kDepartements]);
    }
}

void BM_ListHandleRefreshOrderedFiltered(benchmark::State& state) {
    TModelSpace space(ModelPyx());
    FillCommunes(space);
    TModelListHandle list;
    list.SetClass(space, TLieuCommune::StaticClassInfo());
    const TListOrder order = OrderByText<TLieuCommune>([](const TLieuCommune& c) { return c.GetCommune(); });
    list.SetFilter(FilterBy<TLieuCommune>([](const TLieuCommune& c) { return c.GetrLieuDepartement() != nullptr; }));
    for (auto _ : state) {
        list.SetOrder(order);  // a refresh
        benchmark::DoNotOptimize(list.At(0));
    }
    state.counters["rows"] = list.Count();
}
BENCHMARK(BM_ListHandleRefreshOrderedFiltered)->Unit(benchmark::kMillisecond);

}  // namespace
