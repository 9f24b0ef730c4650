// Speed of the whole analysis of a generated 28-day driver card and a 30-day vehicle-unit
// download (FillLectureStd, signatures checked) as a user pays it, a fresh analysis, source and
// reading for each download and the reading freed within the measure; of each of its steps apart:
// the integrity walk, the decoding, the signature checks of both, the preparation of the
// activities; and of the decoder alone with its signature checks, the measure the whole analysis
// is held to, also taken in turns with the analysis in one run to give their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/GeneratedDownloads.h"
#include "tacho/download/zemIntegrite1B.h"
#include "tacho/download/zemLecture1B.h"
#include "tacho/model/zemLecture.h"
#include "tacho/sources/uZemSource1B.h"
#include "tacho/sources/zemAnalyses.h"
#include "tacho/download/testing/TestCertificates.h"

namespace {

using karvelon::TzemAnalyse;
using karvelon::TzemLecture;
using Bytes = karvelon::testing::ByteVector;
using Clock = std::chrono::steady_clock;

// The test root installed, and the first signature check's set-up of the RSA library done before
// any measure.
void InstallTestRoot() {
    static const bool installed = [] {
        karvelon::testing::TTestCertificateChain::Get().InstallAsTestRoot();
        karvelon::TZEMLecture1B decoder;
        decoder.Decode(karvelon::bench::DriverCard28Days(), true);
        return true;
    }();
    benchmark::DoNotOptimize(installed);
}

// One whole analysis of the bytes as a user pays it: everything made fresh and freed again.
[[gnu::noinline]] bool AnalyseOnce(const Bytes& bytes) {
    std::istringstream stream(std::string(bytes.begin(), bytes.end()));
    karvelon::TzemSource1bFile source;
    source.TypeSourceBinaire = karvelon::tsbStream;
    source.BinaryStream = &stream;
    source.VerificationSignature = true;
    TzemAnalyse analyse;
    TzemLecture lecture;
    karvelon::TDateTime date = 0;
    return analyse.FillLectureStd(source, lecture, date, 0, false);
}

void Analyse(benchmark::State& state, const Bytes& bytes) {
    InstallTestRoot();
    for (auto _ : state) benchmark::DoNotOptimize(AnalyseOnce(bytes));
}

double Seconds(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Integrity(const Bytes& bytes, bool signatures) {
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    karvelon::TIntegrite1B integrite("bench.ddd", copy, signatures);
    benchmark::DoNotOptimize(integrite.EtatStructureFichier());
}

void Decode(const Bytes& bytes, bool signatures) {
    TzemLecture lecture;
    TzemAnalyse::Decode1B(bytes, signatures, lecture);
    benchmark::DoNotOptimize(lecture.Getevents().GetCount());
}

void IntegrityStep(benchmark::State& state, const Bytes& bytes) {
    for (auto _ : state) Integrity(bytes, false);
}

// Decoding into a reading, signatures unchecked (the reading is freed within the measure).
void DecodingStep(benchmark::State& state, const Bytes& bytes) {
    for (auto _ : state) Decode(bytes, false);
}

// The signature checks of the integrity walk and of the decoding: what each costs with its
// checks above what it costs without them.
void SignatureStep(benchmark::State& state, const Bytes& bytes) {
    InstallTestRoot();
    for (auto _ : state) {
        const double with = Seconds([&] { Integrity(bytes, true); }) + Seconds([&] { Decode(bytes, true); });
        const double without = Seconds([&] { Integrity(bytes, false); }) + Seconds([&] { Decode(bytes, false); });
        state.SetIterationTime(with > without ? with - without : 0);
    }
}

// The reference of the whole analysis: the decoder alone, its signatures checked.
[[gnu::noinline]] void DecodeWithSignaturesOnce(const Bytes& bytes) {
    karvelon::TZEMLecture1B decoder;
    decoder.Decode(bytes, true);
    benchmark::DoNotOptimize(decoder.GetEvents().GetCount());
}

void DecoderWithSignatures(benchmark::State& state, const Bytes& bytes) {
    InstallTestRoot();
    for (auto _ : state) DecodeWithSignaturesOnce(bytes);
}

// The whole analysis and the decoder with its signatures in turns on the same bytes: the time
// shown is the analysis'; "ratio" is the analysis' total time over the decoder's, "ratio_min"
// their quickest runs' (the steadier one on a busy machine).
void AnalyseAgainstDecoder(benchmark::State& state, const Bytes& bytes) {
    InstallTestRoot();
    double analyse = 0, decoder = 0;
    double analyseMin = 1e9, decoderMin = 1e9;
    for (auto _ : state) {
        const double d = Seconds([&] { DecodeWithSignaturesOnce(bytes); });
        const double a = Seconds([&] { benchmark::DoNotOptimize(AnalyseOnce(bytes)); });
        decoder += d;
        analyse += a;
        decoderMin = std::min(decoderMin, d);
        analyseMin = std::min(analyseMin, a);
        state.SetIterationTime(a);
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["decoder_us"] = decoder / runs * 1e6;
    state.counters["ratio"] = decoder > 0 ? analyse / decoder : 0;
    state.counters["ratio_min"] = decoderMin > 0 ? analyseMin / decoderMin : 0;
}

// The preparation of the activities of a freshly decoded reading.
void PreparationStep(benchmark::State& state, const Bytes& bytes) {
    for (auto _ : state) {
        state.PauseTiming();
        auto lecture = std::make_unique<TzemLecture>();
        TzemAnalyse::Decode1B(bytes, false, *lecture);
        state.ResumeTiming();
        TzemAnalyse::Prepare1B(*lecture, 0);
        state.PauseTiming();
        lecture.reset();
        state.ResumeTiming();
    }
}

using karvelon::bench::DriverCard28Days;
using karvelon::bench::VuDownload30Days;

void BM_AnalyseDriverCard28Days(benchmark::State& state) { Analyse(state, DriverCard28Days()); }
void BM_AnalyseVu30Days(benchmark::State& state) { Analyse(state, VuDownload30Days()); }
void BM_StepIntegrityDriverCard28Days(benchmark::State& state) { IntegrityStep(state, DriverCard28Days()); }
void BM_StepIntegrityVu30Days(benchmark::State& state) { IntegrityStep(state, VuDownload30Days()); }
void BM_StepDecodingDriverCard28Days(benchmark::State& state) { DecodingStep(state, DriverCard28Days()); }
void BM_StepDecodingVu30Days(benchmark::State& state) { DecodingStep(state, VuDownload30Days()); }
void BM_StepSignaturesDriverCard28Days(benchmark::State& state) { SignatureStep(state, DriverCard28Days()); }
void BM_StepSignaturesVu30Days(benchmark::State& state) { SignatureStep(state, VuDownload30Days()); }
void BM_DecoderSignaturesDriverCard28Days(benchmark::State& state) { DecoderWithSignatures(state, DriverCard28Days()); }
void BM_DecoderSignaturesVu30Days(benchmark::State& state) { DecoderWithSignatures(state, VuDownload30Days()); }
void BM_StepPreparationDriverCard28Days(benchmark::State& state) { PreparationStep(state, DriverCard28Days()); }
void BM_StepPreparationVu30Days(benchmark::State& state) { PreparationStep(state, VuDownload30Days()); }
void BM_AnalyseDriverCard28DaysAgainstDecoder(benchmark::State& state) { AnalyseAgainstDecoder(state, DriverCard28Days()); }
void BM_AnalyseVu30DaysAgainstDecoder(benchmark::State& state) { AnalyseAgainstDecoder(state, VuDownload30Days()); }

BENCHMARK(BM_AnalyseDriverCard28Days)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecoderSignaturesDriverCard28Days)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepIntegrityDriverCard28Days)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepDecodingDriverCard28Days)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepSignaturesDriverCard28Days)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepPreparationDriverCard28Days)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyseDriverCard28DaysAgainstDecoder)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyseVu30Days)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecoderSignaturesVu30Days)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepIntegrityVu30Days)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepDecodingVu30Days)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepSignaturesVu30Days)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepPreparationVu30Days)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AnalyseVu30DaysAgainstDecoder)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
