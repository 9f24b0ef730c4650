/*
 * Plays the part of whoever answers a module's parameter questions, logging each one, and later
 * compares that log with the engine's parameter table.
 */
#include "engine/testing/ParameterAnswers.h"

namespace karvelon::testing {

TOnNeedParametrage ParameterAnswers::Handler() {
    return [this](const std::string& key, TVariant& norme) {
        // Logged before the answer is written: norme still holds the module's own default here,
        // which AgainstTable needs.
        Questions.push_back({key, norme});
        if (const auto found = Answers.find(key); found != Answers.end()) norme = found->second;
    };
}

std::vector<std::string> ParameterAnswers::AgainstTable(TModuleMoteur Module) const {
    std::vector<std::string> out;
    for (const Question& q : Questions) {
        const TCleParametre* cle = TrouveParametre(q.Key);
        if (cle == nullptr || (cle->DemandePar & Module) == 0) {
            out.push_back(q.Key + ": not in the table for this module");
            continue;
        }
        const TVariant defaut = DefautParametre(q.Key, Module);
        // The kinds are compared too, so a default of another type is reported even if its value
        // compares equal.
        if (q.Default.Kind() != defaut.Kind() || !(q.Default == defaut))
            out.push_back(q.Key + ": offered " + q.Default.AsString() +
                          ", the table's default is " + defaut.AsString());
    }
    return out;
}

}  // namespace karvelon::testing
