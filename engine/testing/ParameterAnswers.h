#pragma once
// Answers a module's parameter questions from a fixed table and records every question.
#include <map>
#include <string>
#include <vector>

#include "engine/frame/uZemModuleCalcul.h"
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
};

}  // namespace karvelon::testing
