#pragma once
// The main program's global state on temporary folders: both settings scopes, the working folder
// with its settings file, a started persistence module whose control space is bound to one control
// file, the open control given to the global state, an injected clock and recorded messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/control/BusinessClassesControle.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uDatesReglementation.h"
#include "shell/core/uEdition.h"
#include "shell/core/uGestionGlobal.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon::testing {

struct MessagesTest : IZemNotifier {
    MessagesTest() { SetZemNotifier(this); }
    ~MessagesTest() override { SetZemNotifier(nullptr); }
    MessagesTest(const MessagesTest&) = delete;
    MessagesTest& operator=(const MessagesTest&) = delete;
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    std::vector<std::string> Messages;
};

// The settings scopes and the working folder in a temporary folder; the program named Karvelon.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        platform::SetSettingsStorePath(platform::SettingsScope::User, temp.File("user/registry.ini"));
        platform::SetSettingsStorePath(platform::SettingsScope::Machine, temp.File("machine/registry.ini"));
        SetRepertoireTravail(temp.Path() + "travail/");
        SetNomProgramme("/opt/karvelon/Karvelon");
    }
    ~StoreTest() override {
        platform::SetSettingsStorePath(platform::SettingsScope::User, {});
        platform::SetSettingsStorePath(platform::SettingsScope::Machine, {});
        SetNomProgramme("");
        SetFileVersion("");
    }

    // A text value written in a scope (the key created).
    static void Ecrit(platform::SettingsScope scope, const std::string& key, const std::string& name,
                      const std::string& value) {
        platform::SettingsStore store(scope);
        store.OpenKey(key, true);
        store.WriteString(name, value);
    }
    static std::optional<std::string> Lit(platform::SettingsScope scope, const std::string& key, const std::string& name) {
        platform::SettingsStore store(scope);
        return store.OpenKey(key, false) ? store.ReadString(name) : std::nullopt;
    }
    // Makes the machine scope unwritable, even for root: a folder in its file's place.
    static void BloqueMachine() {
        std::filesystem::create_directories(platform::SettingsStorePath(platform::SettingsScope::Machine));
    }

    TempFolder temp;
    MessagesTest messages;
    ConfigPaysGuard config;
};

// The same with a started persistence module, one open control and a clock.
class GlobalTest : public StoreTest {
protected:
    GlobalTest() {
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.Path() + "exe/";
        module_ = std::make_unique<TDataModulePersistance>(std::move(config));
        module_->DataModuleCreate();
        SetDataModulePersistanceGlobal(module_.get());
        SetControleCourant([this] { return module_->GetControleOuvert(); });
        SetHorlogeGlobale([this] { return maintenant; });
    }
    ~GlobalTest() override {
        GestionGlobal().Reinitialise();
        SetHorlogeGlobale({});
        SetControleCourant({});
        SetDataModulePersistanceGlobal(nullptr);
    }

    // The module made again with the company-control data a new control gets, as the program's.
    void ModuleAvecControleEntreprise(TFabriqueControleEntreprise fabrique) {
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.Path() + "exe/";
        config.NouveauControleEntreprise = std::move(fabrique);
        module_ = std::make_unique<TDataModulePersistance>(std::move(config));
        module_->DataModuleCreate();
        SetDataModulePersistanceGlobal(module_.get());
    }
    // Binds the control space to a control file and creates its control.
    TControle& OuvreControle(const std::string& fichier = "20240105_00042_DUPONT.XML") {
        module_->SetControleFile(fichier);
        module_->Controle().Activate();
        return module_->Controle().Create<TControle>();
    }
    // Country settings from the lines of a parameter file.
    void Parametres(const std::string& lignes) {
        ChargeFichierParams(temp.WriteFile("params.ini", "[PARAMS]\r\n" + lignes + "\r\n"));
    }

    TDateTime maintenant = EncodeDateTime(2024, 3, 13, 10, 30);
    DateSettingsGuard dates;
    std::unique_ptr<TDataModulePersistance> module_;
};

}  // namespace karvelon::testing
