// Painting the speed layer over a day of one-second speed records (86 400 records) into an
// image, by time, per second (the per-second zoom) and by distance.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include <QtGui/QImage>
#include <QtWidgets/QApplication>

#include "display/charts/zemCalquesEventVitesse.h"
#include "display/charts/zemConteneurs.h"
#include "tacho/model/zemEventBases.h"
#include "tacho/model/zemLecture.h"

namespace {

using namespace karvelon;

// Builds a day of speed records once, then times how long a chart takes to render them into an
// image. Each benchmark hands a zoom flag and a mode to Paint, which makes sure the Qt application
// exists, builds a SpeedChart, sets the layer and refreshes it, and only then enters the timed
// loop. SpeedChart chains reading, event base, query and layer by pointer, so its members must
// live and die together.
constexpr int kSecondsPerDay = 86400;

TDateTime Day() { return EncodeDate(2026, 3, 2); }

QApplication& Application() {
    static int argc = 1;
    static char name[] = "karvelon_bench";
    static char* argv[] = {name, nullptr};
    // Set before the application below is constructed, because Qt picks its platform plugin in
    // that constructor; offscreen needs no display.
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    (void)offscreen;
    static QApplication application(argc, argv);
    return application;
}

// A vehicle-unit reading with one record per second of the day, shown on a 1 200 px chart.
struct SpeedChart {
    SpeedChart() {
        for (int s = 0; s < kSecondsPerDay; ++s) {
            // Gives 0 to 119, below the speedmax of 120: second 17 gives 119, second 18 wraps to
            // 6.
            const std::uint8_t speed[] = {static_cast<std::uint8_t>((s * 7) % 120)};
            // The divisor is a double so that s becomes a fraction of a day: 43200 gives 0.5,
            // noon; integer division would give 0 throughout.
            lecture.Getevents().Add(std::make_unique<TEventVitesse>(speed, 1, Day() + s / 86400.0));
        }
        lecture.Getevents().MarkVitesseBlocks(-1);
        base.Setlecture(&lecture);
        query.SetzemEventBase(&base);
        conteneur.resize(1240, 300);
        plage.SetAmplitudeMove(amJour);
        conteneur.SetzemPlage(&plage);
        plage.SetPositionAffectee(Day());
        calque.speedmax = 120;
        calque.SetParent(&conteneur);
        calque.SetzemEventQuery(&query);
    }
    // Detaches the layer while the container is still alive.
    ~SpeedChart() { calque.SetParent(nullptr); }

    DateSettingsGuard dates;
    TzemLecture lecture;
    TzemEventBase base;
    TzemEventQuery query;
    TzemPlage plage;
    TzemConteneur conteneur;
    TzemCalqueEventVitesse calque;
};

void Paint(benchmark::State& state, bool perSecond, TzemCalqueEventVitesseMode mode) {
    Application();
    SpeedChart chart;
    chart.calque.ZoomSeconde = perSecond;
    chart.calque.mode = mode;
    chart.conteneur.RefreshCalques();
    QImage image(chart.conteneur.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        chart.conteneur.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    // Counts records, not paintings, so the report shows records per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kSecondsPerDay);
}

void BM_SpeedLayer_Day(benchmark::State& state) { Paint(state, false, calqueEventVitesseModeTemps); }
BENCHMARK(BM_SpeedLayer_Day)->Unit(benchmark::kMillisecond);

void BM_SpeedLayer_DayPerSecond(benchmark::State& state) { Paint(state, true, calqueEventVitesseModeTemps); }
BENCHMARK(BM_SpeedLayer_DayPerSecond)->Unit(benchmark::kMillisecond);

void BM_SpeedLayer_Distance(benchmark::State& state) { Paint(state, false, calqueEventVitesseModeDistance); }
BENCHMARK(BM_SpeedLayer_Distance)->Unit(benchmark::kMillisecond);

}  // namespace
