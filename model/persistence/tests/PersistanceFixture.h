/*
 * Gives each persistence test its own temporary working folder and a way to start a module on it.
 * The fixture sets the folder and registers the notifier before a test's module exists. Start then
 * hands the module the addresses of the control model and of the application state, so both must
 * outlive it. Tests steer the module through the fields of etat and read what it reported from
 * notifier.Messages.
 */
#pragma once
// A persistence module started on a temporary working folder, with a recording notifier, a
// company-control space of the tests and the application state the tests set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/framework/testing/ToyModel.h"
#include "model/persistence/tests/FakeControleEntreprise.h"
#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/uPosteSession.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon::testing {

struct TEtatTest : IEtatApplication {
    int NiveauUtilisateur() const override { return Niveau; }
    bool CP_ActiveDirectory() const override { return ActiveDirectory; }
    bool CP_NePasRenommerFichierControle() const override { return NePasRenommer; }
    void SetNomFichierEnAttente(const std::string& name) override { EnAttente.push_back(name); }
    int Niveau = 0;
    bool ActiveDirectory = false;
    bool NePasRenommer = false;
    // Keeps each pending name in the order received, repeated ones included.
    std::vector<std::string> EnAttente;
};

struct TNotifierTest : IZemNotifier {
    TNotifierTest() { SetZemNotifier(this); }
    ~TNotifierTest() override { SetZemNotifier(nullptr); }
    // A destroyed copy would unregister the notifier while the original is still in use.
    TNotifierTest(const TNotifierTest&) = delete;
    TNotifierTest& operator=(const TNotifierTest&) = delete;
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    std::vector<std::string> Messages;
};

class PersistanceTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so temp already has its path.
    PersistanceTest() { SetRepertoireTravail(temp.Path() + "travail/"); }

    // A module over the given control model, started.
    std::unique_ptr<TDataModulePersistance> Start(const TModel& controlModel = toy::ToyModel()) {
        TPersistanceConfig config;
        config.NomBaseExecutable = "Karvelon";
        config.RepertoireExecutable = temp.Path() + "exe/";
        config.ModelControle = &controlModel;
        config.Etat = &etat;
        config.NouveauControleEntreprise = FakeFabrique();
        auto module = std::make_unique<TDataModulePersistance>(std::move(config));
        module->DataModuleCreate();
        return module;
    }

    // The full name of a file of the working folder.
    std::string Travail(const std::string& name) const { return temp.Path() + "travail/" + name; }
    std::string Controle(const std::string& name) const { return Travail("Controle/" + name); }

    // Call it only while the module has a company space; the factory given in Start makes that
    // space a TFakeControleEntreprise.
    TFakeControleEntreprise& Entreprise(TDataModulePersistance& module) const {
        return *dynamic_cast<TFakeControleEntreprise*>(module.ControleEntreprise());
    }

    TempFolder temp;
    TEtatTest etat;
    TNotifierTest notifier;
    DateSettingsGuard dates;
};

}  // namespace karvelon::testing
