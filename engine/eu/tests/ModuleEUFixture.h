#pragma once
// A run of the EU rule module over a driver's scripted activities, with parameters answered
// through a handler (TYPEREGLEMENTATION 2 by default), the project's rule text file and identity
// time conversions.
#include <string>
#include <vector>

#include "engine/eu/uZemModuleInfraction.h"
#include "engine/testing/DriverScript.h"
#include "engine/testing/ParameterAnswers.h"
#include "engine/testing/RecordingRowWriter.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::testing {

// Monday 8 January 2024; the activities start 4 days before, with a weekly rest.
inline const TDateTime kLundi = EncodeDate(2024, 1, 8);

struct EURun {
    SyntheticActivities Activities{kLundi - 4};
    ParameterAnswers Answers;
    RecordingInfractions Found;
    TZemModuleInfraction Module;
    int Ends = 0;

    EURun() {
        Answers.Answers["TYPEREGLEMENTATION"] = TVariant(2);
        Answers.Answers["REPFICHIERTEXTE"] = TVariant(std::string(KARVELON_ENGINE_DATA) + "/");
        Activities.Repos(Hours(96), "H1");
    }

    void Script(const std::string& script) { AddScript(Activities, script); }

    int Run(TDateTime debut, TDateTime fin, int mode = 0, int option = 0) {
        Activities.Wire(Module);
        Module.OnNeedParametrage = Answers.Handler();
        Module.OnInfraction = Found.Receiver();
        Module.OnCalcDateUtcToLocal = [](TDateTime d) { return d; };
        Module.OnEndModuleCalcul = [this](int) { ++Ends; };
        return Module.CalculInfraction(0, mode, debut, fin, option);
    }

    std::vector<TDonneesInfraction> OfCode(int code) const {
        std::vector<TDonneesInfraction> out;
        for (const TDonneesInfraction& f : Found.Infractions)
            if (f.CodeInfraction == code) out.push_back(f);
        return out;
    }
};

}  // namespace karvelon::testing
