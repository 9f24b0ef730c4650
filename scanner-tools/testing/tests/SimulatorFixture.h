#pragma once
// A simulated scanner loaded into the test process through the binding.
#include <gtest/gtest.h>

#include <string>

#include "scanner-tools/lumo7/Lumo7Dll.h"
#include "scanner-tools/testing/Lumo7Bench.h"

namespace karvelon::testing {

class SimulatorTest : public ::testing::Test {
protected:
    SimulatorTest() { bench_.BindHere(); }

    // Loads the library (interface 100) under the scenario's lines; the load's result.
    int32_t Open(const std::string& scenario = "") {
        UnloadLumo7Dll();
        bench_.Scenario(scenario);
        bench_.ClearCalls();
        return LoadLumo7Dll(100);
    }

    Lumo7Bench bench_;
};

}  // namespace karvelon::testing
