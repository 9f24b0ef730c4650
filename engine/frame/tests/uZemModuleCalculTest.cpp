/*
 * Tests the life cycle of the base class for rule modules: starting, stopping, running a
 * calculation and converting dates. `TModuleEssai` writes its steps to a journal shared with the
 * event callbacks, so their order can be compared as one list, while `TModuleSansCalcul` shows
 * what the base does by itself. A run enters through `CalculInfraction`, which reaches the
 * protected override, and that override starts the module if needed.
 */
#include "engine/frame/uZemModuleCalcul.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame/uZemService26Semaines.h"
#include "tacho/model/zemExceptions.h"

namespace karvelon::test_uZemModuleCalcul {
namespace {

// A rule module that records what its run saw.
class TModuleEssai : public TZemModuleInfractionBase {
public:
    // Must point to a live vector before the module is started or run, as the overrides write
    // through it without a check.
    std::vector<std::string>* Journal = nullptr;
    // -1 means that no run has happened, so a 0 proves that a run really found the list of days
    // empty.
    int JoursVusAuDebut = -1;

    // Logs before calling the base, which fires the start event; that is why the journal reads
    // prepare, then start.
    void StartModuleCalcul() override {
        Journal->push_back("prepare");
        TZemModuleInfractionBase::StartModuleCalcul();
    }
    void TerminateModuleCalcul() override {
        Journal->push_back("libere");
        TZemModuleInfractionBase::TerminateModuleCalcul();
    }

protected:
    int CalculInfractionModule(int Identifiant, int, TDateTime, TDateTime, int) override {
        DemarreSiNecessaire();
        JoursVusAuDebut = Service26SemainesHebdo().Jours().Count();
        Service26SemainesHebdo().AjouteServiceJour(45000, 0.5);  // left behind on purpose
        Journal->push_back("run " + std::to_string(Identifiant));
        return 1;
    }
};

// A rule module run through an entry of its own.
class TModuleSansCalcul : public TZemModuleInfractionBase {};

TEST(TZemModuleCalcul, StartAndTerminateFireTheirEventsAfterTheModulesOwnWork) {
    std::vector<std::string> journal;
    TModuleEssai module;
    module.Journal = &journal;
    module.OnStartModuleCalcul = [&] { journal.push_back("start"); };
    module.OnTerminateModuleCalcul = [&] { journal.push_back("terminate"); };

    EXPECT_FALSE(module.Demarre());
    module.StartModuleCalcul();
    EXPECT_TRUE(module.Demarre());
    module.TerminateModuleCalcul();
    EXPECT_FALSE(module.Demarre());
    EXPECT_EQ(journal, (std::vector<std::string>{"prepare", "start", "libere", "terminate"}));
}

TEST(TZemModuleCalcul, UnassignedCallbacksAreNotCalled) {
    std::vector<std::string> journal;
    TModuleEssai module;
    module.Journal = &journal;
    module.StartModuleCalcul();
    module.TerminateModuleCalcul();
    // With no callback assigned the date comes back unchanged.
    EXPECT_DOUBLE_EQ(module.CalculateDateUtcToLocal(45000.25), 45000.25);
    EXPECT_DOUBLE_EQ(module.CalculateDateLocalToUtc(45000.25), 45000.25);
}

TEST(TZemModuleCalcul, DateConversionsGoThroughTheCallbacksWhenAssigned) {
    TModuleSansCalcul module;
    module.OnCalcDateUtcToLocal = [](TDateTime d) { return d + 2.0 / 24; };
    module.OnCalcDateLocalToUtc = [](TDateTime d) { return d - 2.0 / 24; };
    EXPECT_DOUBLE_EQ(module.CalculateDateUtcToLocal(45000.0), 45000.0 + 2.0 / 24);
    EXPECT_DOUBLE_EQ(module.CalculateDateLocalToUtc(45000.0), 45000.0 - 2.0 / 24);
}

TEST(TZemModuleCalcul, ARunStartsTheModuleAndNeverSeesTheStateAnEarlierRunLeft) {
    std::vector<std::string> journal;
    TModuleEssai module;
    module.Journal = &journal;
    // No explicit start comes first: the run does it, and the second run finds the module already
    // started, hence a single prepare. The day that the first run leaves behind must be gone when
    // the second begins.
    EXPECT_EQ(module.CalculInfraction(7, 0, 45000, 45010, 0), 1);
    EXPECT_TRUE(module.Demarre());
    EXPECT_EQ(module.JoursVusAuDebut, 0);
    EXPECT_EQ(module.CalculInfraction(8, 0, 45000, 45010, 0), 1);
    EXPECT_EQ(module.JoursVusAuDebut, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"prepare", "run 7", "run 8"}));
}

TEST(TZemModuleCalcul, AModuleWithoutItsOwnCalculationRefusesTheCommonEntry) {
    TModuleSansCalcul module;
    // The inherited calculation throws instead of returning a result.
    EXPECT_THROW(module.CalculInfraction(0, 0, 45000, 45001, 0), EZEMException);
}

}  // namespace
}  // namespace karvelon::test_uZemModuleCalcul
