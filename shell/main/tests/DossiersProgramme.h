#pragma once
// The folders of one run of the main program in a temporary folder: the working and program
// folders, both settings scopes and the runtime folder, with the program named Karvelon.
#include <filesystem>

#include "model/reference/uPosteSession.h"
#include "platform/InstanceLock.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "shell/core/uEdition.h"

namespace karvelon::testing {

class DossiersProgramme {
public:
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
