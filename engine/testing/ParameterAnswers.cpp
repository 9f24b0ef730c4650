#include "engine/testing/ParameterAnswers.h"

namespace karvelon::testing {

TOnNeedParametrage ParameterAnswers::Handler() {
    return [this](const std::string& key, TVariant& norme) {
        Questions.push_back({key, norme});
        if (const auto found = Answers.find(key); found != Answers.end()) norme = found->second;
    };
}

}  // namespace karvelon::testing
