/*
 * Runs the Swiss rule module over made-up activities and collects what it reports.
 * SwissScenario::Run makes a fresh module, lets Wire connect its callbacks to the scenario and to
 * a SwissResult, then starts, computes and terminates; the findings arrive through the callbacks,
 * not through the return value of the calculation. TZemModuleInfractionSuisseTest goes another
 * way: Prepare sets up the private state of a run, and the other methods then read or drive single
 * pieces of it.
 */
#include "SwissTestSupport.h"

#include <algorithm>

#include "engine/testing/RecordingRowWriter.h"

namespace karvelon {

namespace testing {

TDateTime At(int y, int m, int d, int h, int mi) { return EncodeDateTime(y, m, d, h, mi); }

TActivite De(char lettre) {
    switch (lettre) {
        case 'C':
            return aConduite;
        case 'T':
            return aTravail;
        case 'D':
            return aDispo;
        case 'R':
            return aRepos;
        default:
            return aInconnue;
    }
}

std::string EngineDataFolder() { return std::string(KARVELON_ENGINE_DATA) + "/"; }

void UseEngineTexts(TZemModuleInfractionSuisse& module, ParameterAnswers& answers) {
    // try_emplace keeps a folder that the test has already answered with.
    answers.Answers.try_emplace("REPFICHIERTEXTE", EngineDataFolder());
    module.OnNeedParametrage = answers.Handler();
}

std::vector<TDonneesInfraction> SwissResult::OfCode(int code) const {
    std::vector<TDonneesInfraction> out;
    for (const auto& i : Infractions)
        if (i.CodeInfraction == code) out.push_back(i);
    return out;
}

std::vector<int> SwissResult::Codes() const {
    std::vector<int> out;
    for (const auto& i : Infractions) out.push_back(i.CodeInfraction);
    return out;
}

// The callbacks keep references to this scenario and to result, so both must outlive the module's
// last call.
void SwissScenario::Wire(TZemModuleInfractionSuisse& module, SwissResult& result) {
    Activities.Wire(module);
    if (AnswerParameters) {
        Parameters.Answers.try_emplace("REPFICHIERTEXTE", EngineDataFolder());
        module.OnNeedParametrage = Parameters.Handler();
    }
    module.OnInfraction = [this, &result](const TDonneesInfraction& i) {
        // Recorded first, so a test handler that throws still leaves the finding in result.
        result.Infractions.push_back(i);
        if (OnInfraction) OnInfraction(i);
    };
    module.OnEndModuleCalcul = [&result](int) { ++result.EndCalls; };
    if (UtcToLocal) module.OnCalcDateUtcToLocal = UtcToLocal;
}

SwissResult SwissScenario::Run(TDateTime periodStart, TDateTime periodEnd) {
    SwissResult result;
    TZemModuleInfractionSuisse module;
    Wire(module, result);
    module.StartModuleCalcul();
    result.Result = module.CalculInfractionSuisse(0, Mode, periodStart, periodEnd, Option);
    module.TerminateModuleCalcul();
    return result;
}

SwissResult SwissScenario::Run() {
    TDateTime first = Activities.Activities.empty() ? 0 : Activities.Activities.front().DHDebut;
    TDateTime last = first;
    for (const auto& a : Activities.Activities) {
        first = std::min(first, a.DHDebut);
        last = std::max(last, a.DHFin);
    }
    // An end at exactly midnight belongs to the day before: a last activity ending on 5 March
    // 00:00 gives 4 March as the last day.
    return Run(DateOf(first), DateOf(last - kOneMilliSecond));
}

}  // namespace testing

void TZemModuleInfractionSuisseTest::Prepare(TDateTime debut, TDateTime fin, int option, int mode) {
    m_.DemarreSiNecessaire();
    m_.ChargeFichierTexte();
    m_.option1_ = option == 1;
    m_.codeLigne_ = 0;
    m_.infractions_ = std::make_unique<TTableInfractions>();
    m_.reposAvecService_ = std::make_unique<TReposAndServiceList>();
    m_.mode_ = mode;
    m_.debutPeriode_ = DateOf(debut);
    m_.finPeriode_ = DateOf(fin) + EncodeTime(23, 59, 59);
    // Without both activity callbacks nothing is fetched, which lets a test prepare a bare module.
    if (m_.OnNeedInfoActivite && m_.OnNeedActivite) m_.RemplitActivites(0, debut, fin);
    m_.InitParametres(0);
    // Row 0 is the sentinel.
    m_.curseur_ = 1;
}

std::vector<TZemModuleInfractionSuisseTest::Segment> TZemModuleInfractionSuisseTest::Segments() {
    std::vector<Segment> out;
    // There is no increment here: ConstruitSegment moves i past the rows it has used, and the loop
    // ends only because of that.
    for (int i = 1; i < m_.activites_->Count();) {
        const auto s = m_.ConstruitSegment(i, m_.activites_->Count(), true);
        out.push_back(
            {s.Debut, s.Fin, s.Duree, s.Code, s.MarqueFin, s.Lieu, s.Distance, s.Equipier});
    }
    return out;
}

int TZemModuleInfractionSuisseTest::CrewState() {
    // -1 remains visible if the look-ahead sets no crew state; a value given earlier by SetCrew is
    // lost.
    m_.e_.Equipage = -1;
    m_.EtatEquipageJournee();
    return m_.e_.Equipage;
}

TDateTime TZemModuleInfractionSuisseTest::AnnouncedService() { return m_.e_.ServiceAnnonce; }

}  // namespace karvelon
