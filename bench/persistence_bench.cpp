// The index of stored controls rebuilt over a control folder of 10,000 control files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "model/framework/testing/ToyModel.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/FileOps.h"

namespace {

using namespace karvelon;

// A control file as the model file writes one: a few hundred lines with the kind of place.
std::string ControlFile(int n) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<modelspace model=\"ModelControle\">\n"
                       "<object class=\"Controle\" id=\"1\">\n<lieuType><content>" +
                       std::to_string(n % 4) + "</content></lieuType>\n";
    for (int line = 0; line < 300; ++line)
        text += "<membre" + std::to_string(line) + "><content>valeur " + std::to_string(line) + "</content></membre" +
                std::to_string(line) + ">\n";
    return text + "</object>\n</modelspace>\n";
}

// A fresh folder under the system's temporary folder, removed at the end.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "karvelon-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) Path = pattern + "/";
    }
    ~BenchFolder() {
        std::error_code error;
        if (!Path.empty()) std::filesystem::remove_all(Path, error);
    }
    std::string Path;
};

void BM_RebuildControleRefList(benchmark::State& state) {
    BenchFolder temp;
    SetRepertoireTravail(temp.Path);
    platform::MakeFolders(temp.Path + "Controle");
    for (int i = 0; i < 10000; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Controle/E75JD2009%02d%02d%02d%02d00SOCIETE_%05d.XML", 1 + i % 12,
                      1 + i % 28, i % 24, i % 60, i);
        platform::WriteFileAtomic(temp.Path + name, ControlFile(i));
    }
    TPersistanceConfig config;
    config.RepertoireExecutable = temp.Path;
    config.ModelControle = &toy::ToyModel();
    std::size_t entries = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto module = std::make_unique<TDataModulePersistance>(config);
        module->DataModuleCreate();
        state.ResumeTiming();
        module->RebuildControleRefList();
        entries = module->Reference().AllInstances<TControleRef>().size();
        state.PauseTiming();
        module.reset();
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_RebuildControleRefList)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
