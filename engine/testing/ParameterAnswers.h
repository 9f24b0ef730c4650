#pragma once
// Answers a module's parameter questions from a fixed table and records every question.
#include <map>
#include <string>
#include <vector>

#include "engine/frame/uZemModuleCalcul.h"
#include "engine/frame/uZemParametresInfraction.h"
#include "tacho/model/zemVariant.h"

namespace karvelon::testing {

class ParameterAnswers {
public:
    struct Question {
        std::string Key;
        TVariant Default;  // the value the module offered
    };

    // Keys without an answer keep the module's default.
    std::map<std::string, TVariant> Answers;
    std::vector<Question> Questions;

    // A handler for OnNeedParametrage (the object must outlive it).
    TOnNeedParametrage Handler();

    // What the questions asked so far say against the engine's parameter table for the module:
    // one line per key that the table does not give the module, and per default offered that is
    // not the table's (in value or in type). Empty when every question agrees.
    std::vector<std::string> AgainstTable(TModuleMoteur Module) const;
};

}  // namespace karvelon::testing
