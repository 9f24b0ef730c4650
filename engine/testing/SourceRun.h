#pragma once
// A driver's schedule (a driver script) as the card activities of one holder's reading, run the
// whole way through the holder's infringement source: the source's cutting stores its cuts on the
// activities, then the rule module of a mode checks the period. Parameters are answered from a
// table; the findings come back as the source's infringement events.
#include <map>
#include <string>
#include <vector>

#include "engine/testing/DriverScript.h"
#include "engine/testing/ParameterAnswers.h"
#include "engine/testing/SourceHolder.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::testing {

// The settings a French officer runs the EU/AETR rule module with (country profile and
// workstation defaults): MODE_SUISSE on, TYPEREGLEMENTATION 2, INF_ReposHebdoPresence45Dans14j on,
// REGLEMENTATION "UE".
std::map<std::string, TVariant> OfficerSettingsEU();

class SourceRun {
public:
    // The schedule starts at Start.
    explicit SourceRun(TDateTime Start);
    SourceRun(const SourceRun&) = delete;
    SourceRun& operator=(const SourceRun&) = delete;

    // Appends the script's activities to the schedule (before the first Run).
    void Script(const std::string& script) { AddScript(Schedule, script); }

    // The first time, puts the schedule into the reading (crew from Equipier; out-of-scope and
    // accepted ferry/train interruptions marked as the reading marks them). Then lets the source
    // cut the whole schedule and runs the mode over Debut .. Fin. Returns the infringements found.
    const std::vector<const TEventInfraction*>& Run(int Mode, TDateTime Debut, TDateTime Fin);

    std::vector<const TEventInfraction*> OfCode(int Code) const;
    // "end-of-activity-in-minutes-from-Start code" of every cut the source's cutting reported
    // (other than "X"), and of every cut the script names, both sorted: they agree when the cutting
    // finds the days and weeks the script meant.
    std::vector<std::string> CutsFound() const;
    std::vector<std::string> CutsMeant() const;

    SyntheticActivities Schedule;
    ParameterAnswers Answers;
    SourceHolder Holder;

private:
    void Fill();

    TDateTime start_;
    bool filled_ = false;
    std::vector<const TEventInfraction*> found_;
};

}  // namespace karvelon::testing
