// The vehicle reports' builders over a year: the activity report's days and weeks from both slots,
// and the mileage and anomaly reports' jumps from the card sessions, of a 365-day download.
#include <benchmark/benchmark.h>

#include <array>

#include "bench/GeneratedDownloads.h"
#include "forms/vehicle/core/uRapportActiviteVehicule.h"
#include "forms/vehicle/core/uRapportKilometrageVehicule.h"
#include "platform/testing/TempFolder.h"
#include "tacho/download/testing/TestCertificates.h"
#include "tacho/model/zemEventList.h"
#include "tacho/model/zemEvents.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"

namespace {

using namespace karvelon;

const TDateTime kPremierJour = EncodeDate(2006, 11, 1);
// Both ends count, so adding 364 gives 365 days, from 1 November 2006 to 31 October 2007. This
// constant depends on the one above and must stay after it, as they are initialised in order.
const TDateTime kDernierJour = kPremierJour + 364;

// The download decoded, its slot-0 list holding the card sessions and the slot-0 activities.
struct Annee {
    Annee() {
        // The generated download relies on the test root, which therefore goes in before the
        // decoding.
        testing::TTestCertificateChain::Get().InstallAsTestRoot();
        TzemSource1bFile source;
        source.binaryFileName = dossier.WriteFile("annee.V1B", bench::VuDownload365Days());
        TzemAnalyse analyse;
        TDateTime date = 0;
        analyse.FillLecture(source, lecture, date, 0, false);
        TEventList& evenements = lecture.Getevents();
        // Activities of slot 1 go to the second list; the remaining activities and the card
        // records go to the first, in the order of the download. Other events are left out.
        for (int i = 0; i < evenements.GetCount(); ++i) {
            TEventZEM* e = evenements.GetItem(i);
            if (auto* a = dynamic_cast<TEventActivite*>(e); a != nullptr && a->Slot == 1)
                slots[1].Add(e);
            else if (a != nullptr || dynamic_cast<TeventVuCardIWRecord*>(e) != nullptr)
                slots[0].Add(e);
        }
    }
    static Annee& Get() {
        static Annee annee;
        return annee;
    }

    testing::TempFolder dossier;
    TzemLecture lecture;
    // These lists share their event pointers with the lecture's own list. Declared after the
    // lecture, they are destroyed before it.
    std::array<TEventList, 2> slots{TEventList(false), TEventList(false)};
};

void BM_RapportActiviteVehicule365Jours(benchmark::State& state) {
    const Annee& annee = Annee::Get();
    for (auto _ : state) {
        // The activities are extracted anew in each pass, so the time covers that step as well as
        // the building of the report.
        auto rapport = ConstruitRapportActiviteVehicule(ActivitesVehicule(annee.slots[0]), ActivitesVehicule(annee.slots[1]),
                                                        kPremierJour, kDernierJour);
        benchmark::DoNotOptimize(rapport);
        state.counters["semaines"] = static_cast<double>(rapport->Semaines.size());
    }
}
BENCHMARK(BM_RapportActiviteVehicule365Jours)->Unit(benchmark::kMillisecond);

void BM_RapportKilometrageVehicule365Jours(benchmark::State& state) {
    const Annee& annee = Annee::Get();
    // The benchmark is registered with 0 and 1, giving one run without anomalies and one with
    // them.
    const bool anomalies = state.range(0) != 0;
    for (auto _ : state) {
        // The sessions' end is the midnight after the last day, so that the whole of 31 October is
        // covered, whereas the activity report takes the last day itself.
        auto rapport = KilometrageSessions(SessionsCarte(annee.slots[0], kPremierJour, kDernierJour + 1),
                                           ActivitesVehicule(annee.slots[0]), anomalies);
        benchmark::DoNotOptimize(rapport);
        state.counters["usages"] = static_cast<double>(rapport.Usages.size());
        state.counters["ecarts"] = static_cast<double>(rapport.Ecarts.size());
    }
}
BENCHMARK(BM_RapportKilometrageVehicule365Jours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
