// The company-control analysis of a folder of 50 drivers (a card and two vehicle-unit files each),
// and the save and load of the space it leaves.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "model/company-control/testing/DossierEntreprise.h"
#include "model/company-control/uClassesEntreprise.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"

namespace {

using namespace karvelon;
using namespace karvelon::testing;

// Writes a folder of generated card and vehicle files, then times its analysis, and separately the
// save and reload of the resulting space. EcritDossier fills the folder before any timing;
// constructing an Analyse runs the whole analysis on it. The first benchmark therefore builds one
// in each pass, while the second builds a single one and streams it through memory.
const TDateTime kJour = EncodeDate(2024, 3, 4);
constexpr int kConducteurs = 50;

// Yields 16 characters: driver 7 with 'D' gives 100000000D100701. Adding 1000 keeps the middle
// part at four digits.
std::string Numero(int i, char lettre) {
    std::string numero = std::to_string(1000 + i);
    return "100000000" + std::string(1, lettre) + numero + "01";
}

// Driver i uses vehicles 2i and 2i + 1 one after the other; each folder holds its card and the
// two vehicles' downloads (file names differ: a name met twice is one file).
void EcritDossier(const TempFolder& folder) {
    for (int i = 0; i < kConducteurs; ++i) {
        TitulaireCarte titulaire;
        titulaire.Nom = "NOM" + std::to_string(i);
        titulaire.Carte = Numero(i, 'D');
        const std::string dossier = "D" + std::to_string(i) + "/";
        std::vector<VehiculeUtilise> vehicules;
        for (int v = 0; v < 2; ++v) {
            const std::string immatriculation = "V" + std::to_string(2 * i + v);
            // The second vehicle starts three days after the first: 4 March, then 7 March.
            const TDateTime debut = kJour + 3 * v;
            // Times are fractions of a day: 0.25 is 06:00 and 17.0 / 24 is 17:00, here on the
            // third day of use.
            vehicules.push_back({immatriculation, 0x11, debut + 0.25, debut + 2 + 17.0 / 24});
            folder.WriteFile(dossier + immatriculation + ".ddd",
                             TransfertVehicule(immatriculation, debut + 4.5, JoursTypiques(debut, 4),
                                               {{titulaire, 0, debut + 0.25, debut + 17.0 / 24},
                                                {titulaire, 0, debut + 1.25, debut + 1 + 17.0 / 24}}));
        }
        // Written after the inner loop, which fills the list of vehicles the card carries; its six
        // days span both three-day stretches.
        folder.WriteFile(dossier + "carte" + std::to_string(i) + ".ddd", CarteConducteur(titulaire, JoursTypiques(kJour, 6), vehicules));
    }
}

struct Analyse {
    explicit Analyse(const std::string& dossier) {
        // The analyser, source and period are set before the folder is added and analysed, as the
        // analysis runs inside this constructor.
        controle.Analyseur = &analyse;
        controle.SourceFichier = &source;
        controle.DebutPeriode = kJour;
        controle.FinPeriode = kJour + 6;
        controle.AssureDonneesControle().AddSupport(dossier, true);
        controle.DonneesControle()->AnalyseFichiers();
    }
    // Declared before the control, which points to both, so that they are destroyed after it.
    TzemAnalyse analyse;
    TzemSource1bFile source;
    TControleEntreprise controle;
};

void BM_AnalyseFichiers50Conducteurs(benchmark::State& state) {
    const TempFolder folder;
    EcritDossier(folder);
    int controlables = 0;
    for (auto _ : state) {
        Analyse analyse(folder.Path());
        controlables = analyse.controle.DonneesControle()->Controlables.GetCount();
    }
    state.counters["controlables"] = controlables;
}
BENCHMARK(BM_AnalyseFichiers50Conducteurs)->Unit(benchmark::kMillisecond);

void BM_SaveLoadControleEntreprise(benchmark::State& state) {
    const TempFolder folder;
    EcritDossier(folder);
    const Analyse analyse(folder.Path());
    for (auto _ : state) {
        std::ostringstream sortie;
        analyse.controle.SaveToStream(sortie);
        std::istringstream entree(sortie.str());
        TControleEntreprise relu;
        relu.LoadFromStream(entree);
        // Each pass loads into a new control, so nothing adds up between passes.
        relu.AdopteDonneesControle();
        benchmark::DoNotOptimize(relu.GetCount());
    }
    state.counters["objects"] = analyse.controle.GetCount();
}
BENCHMARK(BM_SaveLoadControleEntreprise)->Unit(benchmark::kMillisecond);

}  // namespace
