// A control saved and loaded with its archive; the index of stored controls rebuilt over a control
// folder of 10,000 control files; an old control file cleaned of its obsolete elements.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/GeneratedDownloads.h"
#include "model/persistence/uIndexControles.h"
#include "model/persistence/zemArchive.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/testing/TempFolder.h"

namespace {

using namespace karvelon;

// A control file as the model file writes one: a few hundred lines with the kind of place.
std::string ControlFile(int n) {
    // The place kind cycles through 0 to 3 with the file number.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<modelspace model=\"ModelControle\">\n"
                       "<object class=\"Controle\" id=\"1\">\n<lieuType><content>" +
                       std::to_string(n % 4) + "</content></lieuType>\n";
    // Filler members, each with its own element name, placed after the place kind so that the
    // value sits near the top of the file.
    for (int line = 0; line < 300; ++line)
        text += "<membre" + std::to_string(line) + "><content>valeur " + std::to_string(line) + "</content></membre" +
                std::to_string(line) + ">\n";
    return text + "</object>\n</modelspace>\n";
}

void BM_RebuildControleRefList(benchmark::State& state) {
    // Declared before the modules, so the folder outlives each of them.
    karvelon::testing::TempFolder temp;
    SetRepertoireTravail(temp.Path());
    for (int i = 0; i < 10000; ++i) {
        char name[64];
        // The ranges keep the date valid in any month, as days stop at 28. Date parts repeat every
        // 840 files (file 840 has those of file 0), so the five-digit number at the end is what
        // keeps names unique. File 1 becomes E75JD20090202010100SOCIETE_00001.XML.
        std::snprintf(name, sizeof name, "Controle/E75JD2009%02d%02d%02d%02d00SOCIETE_%05d.XML", 1 + i % 12,
                      1 + i % 28, i % 24, i % 60, i);
        temp.WriteFile(name, ControlFile(i));
    }
    TPersistanceConfig config;
    config.RepertoireExecutable = temp.Path();
    std::size_t entries = 0;
    for (auto _ : state) {
        // Each pass gets a new module, created and destroyed off the clock, so a rebuild never
        // starts from the entries of the previous one.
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
// With a fixed count the library does not rerun the function to find one, so the 10,000 files are
// written only once.
BENCHMARK(BM_RebuildControleRefList)->Unit(benchmark::kMillisecond)->Iterations(3);

// An old control file holding the given number of obsolete SubLecture elements on one line (40,000
// make a line of about 1.1 MB), cleaned and rewritten.
void BM_PrepareControleXMLFileSubLecture(benchmark::State& state) {
    karvelon::testing::TempFolder temp;
    std::string line;
    // Each element takes 25 characters plus its digits: 4,000 of them make 114,890 bytes.
    for (int i = 0; i < state.range(0); ++i)
        line += "<SubLecture>" + std::to_string(i) + "</SubLecture>";
    // No line break separates the obsolete elements from lieuType, so cleaning has to cut inside
    // the line; dropping the whole line would lose the place kind.
    const std::string text = "<object class=\"Controle\" id=\"1\">\r\n" + line +
                             "<lieuType><content>1</content></lieuType>\r\n</object>\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        // Written anew in each pass, off the clock, because the call rewrites the file and a
        // second pass would find nothing left to clean.
        const std::string file = temp.WriteFile("E75JD20060314093000A.XML", text);
        state.ResumeTiming();
        benchmark::DoNotOptimize(PrepareControleXMLFile(file));
    }
    state.counters["line bytes"] = static_cast<double>(line.size());
}
BENCHMARK(BM_PrepareControleXMLFileSubLecture)->Arg(4000)->Arg(40000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A control of 50 drivers, each with its 28-day card reading and 20 infringements, bound to its
// file; the card files are in the archive.
struct ControleBench {
    ControleBench() {
        // The working folder is set before the module is created and the control file named.
        SetRepertoireTravail(folder.Path());
        module = std::make_unique<TDataModulePersistance>(TPersistanceConfig{});
        module->DataModuleCreate();
        module->SetControleFile("E75JD20061130100000TRANSPORTS_BENCH.XML");
        module->Controle().Activate();
        TControle& controle = module->Controle().Create<TControle>();
        controle.SetModeZIP(true);
        // One generated card serves all 50 drivers, but each entry in Sources holds its own copy
        // of the bytes.
        const auto& card = bench::DriverCard28Days();
        for (int d = 0; d < 50; ++d) {
            TConducteur& conducteur = controle.GetrConducteur().AddNew();
            conducteur.SetNom("CONDUCTEUR" + std::to_string(d));
            conducteur.SetPrenom("JEAN");
            TLecture& lecture = conducteur.GetrLecture().AddNew();
            lecture.SetSourceType("CF");
            lecture.SetFileName("C_" + std::to_string(d) + ".DDD");
            lecture.SetactivityStartDate(EncodeDate(2006, 11, 1));
            lecture.SetactivityEndDate(EncodeDate(2006, 11, 29));
            for (int i = 0; i < 20; ++i) {
                TInfraction& infraction = conducteur.GetrInfraction().AddNew();
                infraction.SetIntitule("Conduite continue");
                infraction.SetNATINF("20" + std::to_string(i));
                infraction.SetDebut(EncodeDate(2006, 11, 1) + i);
                // 0.2 of a day is 4 h 48 min, and each infringement starts one day after the one
                // before, from 1 to 20 November.
                infraction.SetFin(EncodeDate(2006, 11, 1) + i + 0.2);
                infraction.SetObjet("Conduite de 5h10 sans pause suffisante le jour " + std::to_string(i));
                infraction.SetCodeInfractionInterne(1);
            }
            // Takes the name from the reading, so archive entries and readings match by file name.
            Sources.emplace_back(lecture.GetFileName(), std::string(card.begin(), card.end()));
        }
    }

    // Puts each source under its own name, so repeated calls write the same 50 names again; the
    // archive is closed explicitly before returning.
    void SaveArchive() const {
        TZemArchive archive(module->GetControleZIPFileName(), true);
        for (const auto& [name, bytes] : Sources) archive.Replace(name, bytes);
        archive.Close();
    }

    // Needs SaveArchive to have run first: each name in Sources must be in the archive, as the
    // result of Extract is dereferenced directly.
    std::size_t LoadArchive() const {
        TZemArchive archive(module->GetControleZIPFileName(), false);
        std::size_t bytes = 0;
        for (const auto& source : Sources) bytes += archive.Extract(source.first)->size();
        return bytes;
    }

    // Declared first so that the folder is destroyed after the module whose files it holds.
    karvelon::testing::TempFolder folder;
    std::unique_ptr<TDataModulePersistance> module;
    std::vector<std::pair<std::string, std::string>> Sources;
};

void BM_ControleSave(benchmark::State& state) {
    ControleBench bench;
    for (auto _ : state) {
        // A pass covers both the control file and the archive, so the time is their sum.
        bench.module->SaveControle();
        bench.SaveArchive();
    }
    state.counters["objects"] = bench.module->Controle().Count();
}
BENCHMARK(BM_ControleSave)->Unit(benchmark::kMillisecond);

void BM_ControleLoad(benchmark::State& state) {
    ControleBench bench;
    // Both files must exist before the loop, which only reads them.
    bench.module->SaveControle();
    bench.SaveArchive();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Deactivating first makes the following activation start over; together with the archive
        // extraction, this is the load being timed.
        bench.module->Controle().Deactivate();
        bench.module->Controle().Activate();
        bytes = bench.LoadArchive();
    }
    state.counters["objects"] = bench.module->Controle().Count();
    // Sums the extracted contents from the last pass, not the size of the archive on disk.
    state.counters["archive bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ControleLoad)->Unit(benchmark::kMillisecond);

}  // namespace
