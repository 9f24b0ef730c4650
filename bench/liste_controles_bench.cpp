// The main window's list of stored controls rebuilt over a control folder of 2,000 control files:
// the entries deleted one by one with a reference save each, the reference space reactivated and
// the folder read again.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/testing/TempFolder.h"
#include "shell/main/uListeControlesMain.h"

namespace {

using namespace karvelon;

void BM_RechargeListeControles(benchmark::State& state) {
    karvelon::testing::TempFolder temp;
    SetRepertoireTravail(temp.Path());
    const std::string controle = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<modelspace model=\"ModelControle\">\n"
                                 "<object class=\"Controle\" id=\"1\">\n<lieuType><content>1</content></lieuType>\n"
                                 "</object>\n</modelspace>\n";
    for (int i = 0; i < 2000; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Controle/E75JD2009%02d%02d%02d%02d00SOCIETE_%05d.XML", 1 + i % 12,
                      1 + i % 28, i % 24, i % 60, i);
        temp.WriteFile(name, controle);
    }
    TPersistanceConfig config;
    config.RepertoireExecutable = temp.Path();
    TDataModulePersistance module(config);
    module.DataModuleCreate();
    module.RebuildControleRefList();
    TModelReferenceHandle handleControle;
    TListeControlesMain liste(module, handleControle);
    for (auto _ : state) liste.RechargeListeControles();
    state.counters["entries"] = static_cast<double>(liste.Liste().Count());
}
BENCHMARK(BM_RechargeListeControles)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
