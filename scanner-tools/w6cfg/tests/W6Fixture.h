#pragma once
// The simulated scanner library loaded into the test process, and the settings store on a
// temporary file, for the USB tool's tests.
#include <gtest/gtest.h>

#include <string>

#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "scanner-tools/lumo7/Lumo7Dll.h"
#include "scanner-tools/testing/Lumo7Bench.h"

namespace karvelon::w6cfg {

class W6Fixture : public ::testing::Test {
protected:
    W6Fixture() {
        bench_.BindHere();
        platform::SetSettingsStorePath(platform::SettingsScope::User, settings_.File("registry.ini"));
    }
    ~W6Fixture() override {
        UnloadLumo7Dll();
        platform::SetSettingsStorePath(platform::SettingsScope::User, {});
    }

    // The scenario of the next open, with an empty call log.
    void Scenario(const std::string& lines) const {
        bench_.Scenario(lines);
        bench_.ClearCalls();
    }

    testing::TempFolder settings_;
    testing::Lumo7Bench bench_;
};

}  // namespace karvelon::w6cfg
