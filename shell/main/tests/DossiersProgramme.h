#pragma once
// The places of one run of the program in a temporary folder, for the tests that start it: the
// working folder "travail/", the executable's folder "exe/", both settings scopes, the runtime
// folder of the single-copy lock, and the program's name; all put back at the end.
#include <filesystem>

#include "model/reference/uPosteSession.h"
#include "platform/InstanceLock.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "shell/core/uEdition.h"

namespace karvelon::testing {

struct DossiersProgramme {
    DossiersProgramme() {
        std::filesystem::create_directories(temp.File("travail"));
        std::filesystem::create_directories(temp.File("exe"));
        SetRepertoireTravail(temp.File("travail/"));
        platform::SetSettingsStorePath(platform::SettingsScope::User, temp.File("user/registry.ini"));
        platform::SetSettingsStorePath(platform::SettingsScope::Machine, temp.File("machine/registry.ini"));
        platform::SetRuntimeFolder(temp.File("run"));
        SetNomProgramme("Karvelon");
    }
    ~DossiersProgramme() {
        SetNomProgramme("");
        platform::SetRuntimeFolder({});
        platform::SetSettingsStorePath(platform::SettingsScope::Machine, {});
        platform::SetSettingsStorePath(platform::SettingsScope::User, {});
    }
    DossiersProgramme(const DossiersProgramme&) = delete;
    DossiersProgramme& operator=(const DossiersProgramme&) = delete;

    TempFolder temp;
};

}  // namespace karvelon::testing
