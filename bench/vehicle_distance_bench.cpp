// The vehicle form's showing: the driving distances from the speed records over a company-control
// set of 20 vehicle-unit downloads of 30 days and 50 driver cards of 28 days.
#include <benchmark/benchmark.h>

#include <span>
#include <vector>

#include "bench/GeneratedDownloads.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "tacho/model/zemInfosVehicule.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/sources/zemBase64.h"

namespace {

using namespace karvelon;

constexpr int kVehicules = 20;
constexpr int kConducteurs = 50;

// Every controllable of the set loaded through the analyser.
struct Ensemble {
    Ensemble() : space(ModelControle()) {
        // The link factory is installed before any driver or vehicle is created, because the loop
        // below relies on each holder's link to reach its lecture manager.
        InstallLinkZemBold();
        space.Activate();
        manager.AddLien().Setsource(&source);
        analyse.SetzemSourceManager(&manager);
        TControle& controle = space.Create<TControle>();
        for (int i = 0; i < kConducteurs + kVehicules; ++i) {
            const bool conducteur = i < kConducteurs;
            // The two created types differ, so both are cast to their common base to give the
            // conditional one type. Rounds 0 to 49 make drivers, 50 to 69 vehicles.
            TControlable& titulaire = conducteur ? static_cast<TControlable&>(space.Create<TConducteur>())
                                                 : static_cast<TControlable&>(space.Create<TVehicule>());
            if (auto* c = dynamic_cast<TConducteur*>(&titulaire))
                c->SetrControle(&controle);
            else
                dynamic_cast<TVehicule&>(titulaire).SetrControle(&controle);
            TLecture& lecture = titulaire.GetrLecture().AddNew();
            lecture.SetSourceType(conducteur ? "CC" : "TT");
            const auto& octets = conducteur ? bench::DriverCard28Days() : bench::VuDownload30Days();
            lecture.SetDataBinary(EncodeBase64(std::span<const std::uint8_t>(octets)));
            // The reading must have its source type and its Base64 data by now. The card number
            // and the lecture manager are taken only after this call, so that they reflect the
            // filled holder.
            titulaire.Remplissage(&analyse);
            TzemLectureManager& lectures = titulaire.GetrLinkZemBold().LectureManager();
            if (auto* c = dynamic_cast<TConducteur*>(&titulaire))
                conducteurs.push_back({c->GetDCNumero(), &lectures});
            else
                vehicules.push_back(&lectures);
        }
    }
    // Undoes the constructor's set-up: the analyser lets go of the manager, and the factory, which
    // is not a member and would outlast this object, is replaced by an empty one.
    ~Ensemble() {
        space.Deactivate();
        analyse.SetzemSourceManager(nullptr);
        SetControlableLinkFactory({});
    }

    // The manager points to the source and the analyser to the manager. Members are destroyed in
    // reverse order, so each user goes before what it points to.
    TzemSource1bFile source;
    TzemSourceManager manager;
    TzemAnalyse analyse;
    TModelSpace space;
    std::vector<TConducteurInfos> conducteurs;
    std::vector<TzemLectureManager*> vehicules;
};

void BM_CalcDistanceFromSpeedAffichageVehicule(benchmark::State& state) {
    // Local rather than static, so the set is rebuilt at each call of the function, outside the
    // timed loop.
    Ensemble ensemble;
    // The work is done through pointers to the same lecture managers in each pass.
    for (auto _ : state)
        CalcDistanceFromSpeed(ensemble.conducteurs, ensemble.vehicules);
    state.counters["conducteurs"] = static_cast<double>(ensemble.conducteurs.size());
    state.counters["vehicules"] = static_cast<double>(ensemble.vehicules.size());
}
BENCHMARK(BM_CalcDistanceFromSpeedAffichageVehicule)->Unit(benchmark::kMillisecond);

}  // namespace
