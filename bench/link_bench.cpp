// A stored control's driver rebuilt by its readings link: a 28-day card kept in Base64 loaded
// into the engine with 200 modification lines replayed; the replay alone; and a vehicle loaded
// from a 30-day vehicle-unit download.
#include <benchmark/benchmark.h>

#include <span>
#include <string>

#include "bench/GeneratedDownloads.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemBase64.h"

namespace {

using namespace karvelon;

// Times how readings stored as Base64 are rebuilt into engine data, for a driver with modification
// lines, for the replay of those lines alone, and for a vehicle. Controle prepares the active
// space, the analyser and the link factory; the benchmarks attach a reading to a driver or vehicle
// and call Remplissage. LignesConducteur makes the lines through a Controle of its own, whose
// destructor clears the link factory, so it must run before a benchmark creates its own Controle.
constexpr int kLignes = 200;

// One line per activity spread over the list, its kind cycling through the nine kinds.
std::string Lignes(const TEventList& liste) {
    std::vector<const TEventActivite*> activites;
    for (int i = 0; i < liste.GetCount(); ++i)
        if (const auto* a = dynamic_cast<const TEventActivite*>(liste.GetItem(i)); a != nullptr && a->IsVersionCourante())
            activites.push_back(a);
    std::string text;
    for (int n = 0; n < kLignes && !activites.empty(); ++n) {
        const TEventActivite& a = *activites[(n * activites.size()) / kLignes];
        // Indexed by kind, so the order must follow the values of TTypeModif. The two null entries
        // are kinds 4 and 5, whose dates are computed from the activity below.
        static const char* const kValeurs[] = {"JM", "0000000001", "T", "0000000002", nullptr, nullptr, "O", "O", "N"};
        const int kind = n % 9;
        std::string valeur = kValeurs[kind] != nullptr ? kValeurs[kind] : std::string();
        // 1.0 / 1440 is one minute: kind 4 moves the start a minute later and kind 5 the end a
        // minute earlier, so the activity shrinks instead of running into its neighbours.
        if (kind == 4) valeur = TLinkZemBold::TexteDateModif(a.GetstartDateLocal() + 1.0 / 1440);
        if (kind == 5) valeur = TLinkZemBold::TexteDateModif(a.GetendDateLocal() - 1.0 / 1440);
        text += TLinkZemBold::LigneModif(a.ID, static_cast<TTypeModif>(kind), valeur) + "\r\n";
    }
    return text;
}

struct Controle {
    Controle() : space(ModelControle()) {
        InstallLinkZemBold();
        space.Activate();
        manager.AddLien().Setsource(&source);
        analyse.SetzemSourceManager(&manager);
        controle = &space.Create<TControle>();
        controle->SetrEntreprise(&space.Create<TEntreprise>());
    }
    // Deactivates the space while the analyser and manager still exist, then unhooks the manager
    // and clears the factory set by the constructor.
    ~Controle() {
        space.Deactivate();
        analyse.SetzemSourceManager(nullptr);
        SetControlableLinkFactory({});
    }
    // The driver is created in the space, so the returned reference must not be used once this
    // Controle is gone.
    TConducteur& Conducteur() {
        TConducteur& conducteur = space.Create<TConducteur>();
        conducteur.SetrControle(controle);
        TLecture& lecture = conducteur.GetrLecture().AddNew();
        lecture.SetSourceType("CC");
        lecture.SetDataBinary(EncodeBase64(std::span<const std::uint8_t>(bench::DriverCard28Days())));
        return conducteur;
    }

    // Members are destroyed in reverse order: the space goes first, then the analyser, the manager
    // and the source they rely on.
    TzemSource1bFile source;
    TzemSourceManager manager;
    TzemAnalyse analyse;
    TModelSpace space;
    TControle* controle = nullptr;
};

// The lines, made once from a first load.
const std::string& LignesConducteur() {
    static const std::string lignes = [] {
        Controle c;
        TConducteur& conducteur = c.Conducteur();
        conducteur.Remplissage(&c.analyse);
        // Taken from a load without modification lines, so the IDs and times are those of the
        // unmodified card.
        return Lignes(conducteur.GetrLinkZemBold().LectureManager().GetEventList(0));
    }();
    return lignes;
}

void BM_RemplissageConducteur(benchmark::State& state) {
    const std::string& lignes = LignesConducteur();
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<Controle>();
        TConducteur& conducteur = c->Conducteur();
        // Set before Remplissage, which replays the lines as part of the load.
        conducteur.SetModifActiviteTXT(lignes);
        state.ResumeTiming();
        conducteur.Remplissage(&c->analyse);
        benchmark::DoNotOptimize(conducteur.GetrLinkZemBold().NbModifsAppliquees);
        state.PauseTiming();
        // Destroyed while the clock is stopped, so teardown is not counted.
        c.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemplissageConducteur)->Unit(benchmark::kMillisecond);

void BM_ReapplyModifs(benchmark::State& state) {
    const std::string& lignes = LignesConducteur();  // before the control: each one installs the links
    Controle c;
    TConducteur& conducteur = c.Conducteur();
    conducteur.SetModifActiviteTXT(lignes);
    conducteur.Remplissage(&c.analyse);
    TLinkZemBold& link = conducteur.GetrLinkZemBold();
    for (auto _ : state) {
        // Works on the same loaded driver in each pass; the load itself stays outside the loop.
        link.ReapplyModifs();
        benchmark::DoNotOptimize(link.NbModifsAppliquees);
    }
    int gardees = 0;
    // Lines reading XXX are left out of the count.
    for (const std::string& ligne : link.LignesModif()) gardees += ligne != "XXX";
    state.counters["lignes"] = static_cast<double>(gardees);
}
BENCHMARK(BM_ReapplyModifs)->Unit(benchmark::kMillisecond);

void BM_RemplissageVehicule(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<Controle>();
        TVehicule& vehicule = c->space.Create<TVehicule>();
        vehicule.SetrControle(c->controle);
        TLecture& lecture = vehicule.GetrLecture().AddNew();
        lecture.SetSourceType("TT");
        lecture.SetDataBinary(EncodeBase64(std::span<const std::uint8_t>(bench::VuDownload30Days())));
        state.ResumeTiming();
        vehicule.Remplissage(&c->analyse);
        benchmark::DoNotOptimize(vehicule.GetrLinkZemBold().LectureManager().GetSubLectureCount());
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RemplissageVehicule)->Unit(benchmark::kMillisecond);

}  // namespace
