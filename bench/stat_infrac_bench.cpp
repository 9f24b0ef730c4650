// The infringement statistics of one control file holding many NATINF codes (40,000 kept recaps,
// each of its own code), as a hostile or broken file may hold them.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "forms/storedcontrols/uStatInfrac.h"
#include "platform/testing/TempFolder.h"

namespace {

using namespace karvelon;

constexpr int kCodes = 40000;

std::string Objet(const std::string& classe, int id, const std::string& membres) {
    return "<object class=\"" + classe + "\" id=\"" + std::to_string(id) + "\">\r\n" + membres + "</object>\r\n";
}

std::string Membre(const std::string& nom, const std::string& valeur) {
    return "<" + nom + "><content>" + valeur + "</content></" + nom + ">\r\n";
}

// The constructor writes one control as object 1 and then 40,000 recaps that point back to it as
// Controle.1. Recap ids start at 2 so that none collides with the control: code 0 becomes id 2
// with NATINF 100000, and the last code, 39999, becomes id 40001 with NATINF 139999.
struct FichierCodes {
    FichierCodes() {
        std::string texte = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<modelspace model=\"ModelControle\">\r\n" +
                            Objet("Controle", 1, Membre("controleDate", "39876.5") + Membre("lieuType", "2"));
        for (int code = 0; code < kCodes; ++code)
            texte += Objet("RecapInfraction", code + 2,
                           Membre("nATINF", std::to_string(100000 + code)) + Membre("nombre", "1") +
                               Membre("nature", "Conduite") + "<rControle><content index=\"0\">Controle.1</content></rControle>\r\n");
        texte += "</modelspace>\r\n";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the benchmark reads the folder.
        std::ofstream(temp.File("CODES.XML"), std::ios::binary) << texte;
    }
    karvelon::testing::TempFolder temp;
};

void BM_StatInfracFichierCodes(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count; the file is then written once, outside the timed loop.
    static const FichierCodes fichier;
    int natinf = 0;
    for (auto _ : state) natinf = StatInfracRepertoire(fichier.temp.Path(), false, 0, 0).Count();
    state.counters["NATINF"] = natinf;
}
BENCHMARK(BM_StatInfracFichierCodes)->Unit(benchmark::kMillisecond);

}  // namespace
