#pragma once
// Widget tests of the record forms over the two spaces of a started persistence module, with the
// settings scope and the working folder in a temporary folder, and the validations recorded.
#include <memory>
#include <string>
#include <vector>

#include "display/testing/GuiTest.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/forms/uDeuxModeles.h"

namespace karvelon::testing {

// Records the order of the validations, then saves as the persistence module does.
struct ValidationsTest : IValidationModeles {
    ValidationsTest() { SetValidationModeles(this); }
    ~ValidationsTest() override { SetValidationModeles(nullptr); }
    ValidationsTest(const ValidationsTest&) = delete;
    ValidationsTest& operator=(const ValidationsTest&) = delete;
    void ValideControle() override {
        ordre.push_back("controle");
        IValidationModeles::ValideControle();
    }
    void ValideReferentiel() override {
        ordre.push_back("referentiel");
        IValidationModeles::ValideReferentiel();
    }
    std::vector<std::string> ordre;
};

class FormesTest : public GuiTest {
protected:
    FormesTest() {
        platform::SetSettingsStorePath(platform::SettingsScope::User, temp.File("user/registry.ini"));
        SetRepertoireTravail(temp.Path() + "travail/");
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.Path() + "exe/";
        module = std::make_unique<TDataModulePersistance>(std::move(config));
        module->DataModuleCreate();
        module->SetControleFile("C_1.XML");
        module->Controle().Activate();
        SetDataModulePersistanceGlobal(module.get());
        SetControleCourant([this] { return module->GetControleOuvert(); });
    }
    ~FormesTest() override {
        GestionGlobal().Reinitialise();
        SetControleCourant({});
        SetDataModulePersistanceGlobal(nullptr);
        platform::SetSettingsStorePath(platform::SettingsScope::User, {});
    }
    std::size_t Nombre(TModelSpace& espace, const TModelClassInfo& classe) const {
        return espace.AllInstances(classe).size();
    }

    TempFolder temp;
    std::unique_ptr<TDataModulePersistance> module;
    ValidationsTest validations;
};

}  // namespace karvelon::testing
