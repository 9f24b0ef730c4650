#pragma once
// The places of one run of the program in a temporary folder, for the tests that start it: the
// working folder "travail/", the executable's folder "exe/", both settings scopes, the runtime
// folder of the single-copy lock, and the program's name; all put back at the end.
#include <filesystem>
#include <functional>
#include <string>

#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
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

// A control written into the working folder's control folder before the program starts: made,
// filled by remplit (given the model module, for the objects it makes), saved.
inline void StockeControle(const std::string& repertoireExecutable, const std::string& fichier,
                           const std::function<void(TDataModulePersistance&, TControle&)>& remplit = {}) {
    TPersistanceConfig config;
    config.RepertoireExecutable = repertoireExecutable;
    TDataModulePersistance module(config);
    module.DataModuleCreate();
    module.SetControleFile(fichier);
    module.Controle().Activate();
    TControle& controle = module.Controle().Create<TControle>();
    if (remplit)
        remplit(module, controle);
    module.SaveControle();
    module.Controle().Deactivate();
}

}  // namespace karvelon::testing
