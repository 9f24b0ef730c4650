// The stored controls read as text over a control folder of 10,000 small control files written by
// the persistence: the infringement statistics of a period, and one driver search by name.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "forms/storedcontrols/uRechercheControles.h"
#include "forms/storedcontrols/uStatInfrac.h"
#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/testing/TempFolder.h"

namespace {

using namespace karvelon;

constexpr int kControles = 10000;

// A control of one company, two drivers and three infringement recaps, a day of March 2009 each.
void EcritControle(TDataModulePersistance& module, int n) {
    char name[64];
    // The counter n makes each name unique, so no control replaces another, and the day matches
    // the control date set below. For n = 29 the day is 1 + 29 % 28 = 02 and the name ends in
    // 00029TRANSPORTS.XML. The result is 36 characters long, well within the buffer.
    std::snprintf(name, sizeof name, "E75JD200903%02d1000%05dTRANSPORTS.XML", 1 + n % 28, n);
    module.SetControleFile(name);
    TModelSpace& space = module.Controle();
    space.Activate();
    TControle& controle = space.Create<TControle>();
    controle.SetControleDate(EncodeDateTime(2009, 3, 1 + n % 28, 10, 0));
    controle.SetLieuType(n % 4);
    controle.SetControleur_Nom("DUPONT");
    controle.SetNumeroBDC(std::to_string(n));
    TEntreprise& entreprise = space.Create<TEntreprise>();
    entreprise.SetRaisonSociale("TRANSPORTS " + std::to_string(n % 500));
    controle.SetrEntreprise(&entreprise);
    for (int d = 0; d < 2; ++d) {
        TConducteur& conducteur = controle.GetrConducteur().AddNew();
        // 20,000 drivers share 3,000 names, so a name comes back in several files. CONDUCTEUR123
        // first appears for n = 61, d = 1 (61 * 2 + 1) and returns every 1,500 controls, seven
        // times in all.
        conducteur.SetNom("CONDUCTEUR" + std::to_string((n * 2 + d) % 3000));
        conducteur.SetPrenom("JEAN");
        conducteur.SetDCNumero("F" + std::to_string(1000000000000 + n * 2 + d));
    }
    for (int r = 0; r < 3; ++r) {
        TRecapInfraction& recap = controle.GetrRecapInfraction().AddNew();
        // Three consecutive codes out of 40, wrapping at the end: n = 39 gives 20039, 20000 and
        // 20001.
        recap.SetNATINF(std::to_string(20000 + (n + r) % 40));
        recap.SetNombre(1 + r);
        recap.SetNature("Conduite journalière");
    }
    // Saved while the space is still active; the same module and its space then serve the next
    // control.
    module.SaveControle();
    space.Deactivate();
}

// The working folder is set before the module is created. The temporary folder is declared first,
// so it is destroyed last, after the module that works in it.
struct DossierControles {
    DossierControles() {
        SetRepertoireTravail(temp.Path());
        module = std::make_unique<TDataModulePersistance>(TPersistanceConfig{});
        module->DataModuleCreate();
        for (int n = 0; n < kControles; ++n) EcritControle(*module, n);
        folder = module->RepertoireControle();
    }

    karvelon::testing::TempFolder temp;
    std::unique_ptr<TDataModulePersistance> module;
    std::filesystem::path folder;
};

const DossierControles& Dossier() {
    // Both benchmarks share this folder; the first to ask pays for writing it, outside its timed
    // loop.
    static const DossierControles dossier;
    return dossier;
}

void BM_StatInfracRepertoire(benchmark::State& state) {
    const DossierControles& dossier = Dossier();
    int natinf = 0;
    for (auto _ : state) {
        // Control days run from 1 to 28 March, so those from the 15th onwards lie outside this
        // period and the run measures both kept and rejected files.
        const TDataStatInfracList list =
            StatInfracRepertoire(dossier.folder, true, EncodeDate(2009, 3, 1), EncodeDate(2009, 3, 14));
        natinf = list.Count();
        benchmark::DoNotOptimize(list.NombreCE);
    }
    state.counters["files"] = kControles;
    state.counters["NATINF"] = natinf;
}
BENCHMARK(BM_StatInfracRepertoire)->Unit(benchmark::kMillisecond);

void BM_FindDataParValeurConducteur(benchmark::State& state) {
    const DossierControles& dossier = Dossier();
    int found = 0;
    for (auto _ : state) found = FindDataParValeur("Conducteur", "nom", "conducteur123", dossier.folder).Count();
    state.counters["files"] = kControles;
    state.counters["found"] = found;
}
BENCHMARK(BM_FindDataParValeurConducteur)->Unit(benchmark::kMillisecond);

}  // namespace
