#pragma once
// Fakes of the diagnostic core's links: a program starter over a list of programs and
// processes, a clock that moves only when waited on, and reading tests that play a script.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "diagnostic/DiagnosticCore.h"

namespace karvelon::diagnostic {

class FakeStarter : public ProgramStarter {
public:
    std::set<std::string> programs;
    std::map<std::string, int> failures;  // program -> error number of its start
    std::vector<std::string> processes;
    std::vector<std::string> started;

    bool Exists(const std::string& program) const override { return programs.contains(program); }
    std::optional<int> Start(const std::string& program) override {
        started.push_back(program);
        const auto failure = failures.find(program);
        if (failure != failures.end())
            return failure->second;
        return std::nullopt;
    }
    std::vector<std::string> ProcessNames() const override { return processes; }
};

class FakeClock : public DiagnosticClock {
public:
    std::uint32_t now = 1000;
    std::function<void()> onWait;  // what the user does while the loop waits
    int waits = 0;

    std::uint32_t NowMs() const override { return now; }
    void Wait(std::uint32_t ms) override {
        now += ms;
        ++waits;
        if (onWait)
            onWait();
    }
};

// A test whose results come at given steps: step n (from 1) shows the indicators listed for it.
class ScriptedTest : public ReadingTest {
public:
    using Script = std::map<int, std::vector<Indicator>>;
    ScriptedTest(Script script, bool withKey, IndicatorEvent onIndicator)
        : script_(std::move(script)), withKey_(withKey), onIndicator_(std::move(onIndicator)) {}

    void Step(std::uint32_t nowMs) override {
        stepTimes.push_back(nowMs);
        const auto found = script_.find(static_cast<int>(stepTimes.size()));
        if (found == script_.end())
            return;
        for (Indicator indicator : found->second) {
            if (indicator == Indicator::CardReading)
                cardRead_ = true;
            if (indicator == Indicator::KeyReading && withKey_)
                keyRead_ = true;
            onIndicator_(indicator, kPassed);
        }
    }
    bool Done() const override { return cardRead_ && keyRead_; }
    void Stop() override { stopped = true; }

    std::vector<std::uint32_t> stepTimes;
    bool stopped = false;

private:
    Script script_;
    bool withKey_;
    IndicatorEvent onIndicator_;
    bool cardRead_ = false;
    bool keyRead_ = false;
};

class ScriptedTests : public ReadingTestFactory {
public:
    ScriptedTest::Script script;
    std::vector<std::string> wellPorts;  // one per test made
    ScriptedTest* last = nullptr;        // the test under way
    std::vector<std::uint32_t> lastStepTimes;
    bool lastStopped = false;

    std::unique_ptr<ReadingTest> Create(const std::string& wellPort, IndicatorEvent onIndicator) override {
        wellPorts.push_back(wellPort);
        auto test = std::make_unique<Recorded>(*this, script, !wellPort.empty(), std::move(onIndicator));
        last = test.get();
        return test;
    }

private:
    // Keeps what the test did once the core has freed it.
    class Recorded : public ScriptedTest {
    public:
        Recorded(ScriptedTests& owner, Script script, bool withKey, IndicatorEvent onIndicator)
            : ScriptedTest(std::move(script), withKey, std::move(onIndicator)), owner_(owner) {}
        ~Recorded() override {
            owner_.lastStepTimes = stepTimes;
            owner_.lastStopped = stopped;
            owner_.last = nullptr;
        }

    private:
        ScriptedTests& owner_;
    };
};

}  // namespace karvelon::diagnostic
