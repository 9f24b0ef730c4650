#pragma once
// A persistence module started on a temporary working folder, the system-identifier module over
// it, and the messages and trace lines it gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/persistence/uDataModulePersistance.h"
#include "model/reference/BusinessClassesPyx.h"
#include "model/reference/uDataModuleGestionSystemeID.h"
#include "model/reference/uPosteSession.h"
#include "platform/FileOps.h"
#include "platform/testing/TempFolder.h"
#include "tacho/model/zemDates.h"
#include "tacho/model/zemDebugOutput.h"
#include "tacho/model/zemNotifier.h"

namespace karvelon::testing {

struct TEtatSystemeIDTest : IEtatSystemeID {
    int Edition() const override { return EditionCourante; }
    std::string LangueExt() const override { return Langue; }
    int EditionCourante = 0;
    std::string Langue;
};

// Keeps what the module shows the user and what it only traces.
struct TMessagesRecus : IZemNotifier {
    TMessagesRecus() {
        SetZemNotifier(this);
        SetZemDebugSink([this](const std::string& line) { Traces.push_back(line); });
    }
    ~TMessagesRecus() override {
        SetZemNotifier(nullptr);
        SetZemDebugSink({});
    }
    TMessagesRecus(const TMessagesRecus&) = delete;
    TMessagesRecus& operator=(const TMessagesRecus&) = delete;
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    std::vector<std::string> Messages;
    std::vector<std::string> Traces;
};

class SystemeIDTest : public ::testing::Test {
protected:
    SystemeIDTest() {
        SetRepertoireTravail(temp.Path() + "travail/");
        platform::MakeFolders(temp.Path() + "exe");
    }

    // A new persistence module (it reads the reference file when there is one) and a new
    // system-identifier module over it, not started.
    TDataModuleGestionSystemeID& Ouvre() {
        module.reset();
        lien.reset();
        TPersistanceConfig config;
        config.RepertoireExecutable = Exe("");
        persistance = std::make_unique<TDataModulePersistance>(std::move(config));
        persistance->DataModuleCreate();
        lien = std::make_unique<TPersistanceReferenceDe<TDataModulePersistance>>(*persistance);
        module = std::make_unique<TDataModuleGestionSystemeID>(*lien,
                                                               TGestionSystemeIDConfig{Exe(""), &etat});
        return *module;
    }
    // Ouvre, then the module's start-up, which must succeed.
    TDataModuleGestionSystemeID& Demarre() {
        Ouvre();
        EXPECT_TRUE(module->DataModuleCreate());
        return *module;
    }
    // Saves the reference space and starts again on it.
    TDataModuleGestionSystemeID& Redemarre() {
        persistance->SaveReference();
        return Demarre();
    }

    TModelSpace& Reference() { return persistance->Reference(); }
    template <class T>
    int Nombre() {
        return static_cast<int>(Reference().AllInstances<T>().size());
    }
    // The object of the class with that Code, nullptr.
    template <class T>
    T* ParCode(std::int32_t code) {
        for (T* object : Reference().AllInstances<T>())
            if (object->GetCode() == code) return object;
        return nullptr;
    }
    // The infringement type with that technical reference, nullptr.
    TInfractionType* Type(const std::string& refTech) {
        for (TInfractionType* type : Reference().AllInstances<TInfractionType>())
            if (type->GetRefTech() == refTech) return type;
        return nullptr;
    }
    // Takes out what the shipped infringement reference brought at the start (types, gravities,
    // groups, sub-groups): the seeded families stay.
    void SansReferenceLivree() {
        for (const char* classe : {"InfractionType", "InfractionGravite", "InfractionGroupe", "InfractionSousGroupe"})
            persistance->DeleteAllInstances(classe);
    }
    // The object of the class with that SystemeID, nullptr.
    template <class T>
    T* ParId(const std::string& id) {
        return dynamic_cast<T*>(module->GestionSystemeIDMain().FindSystemeID(T::StaticClassInfo().Name(), id));
    }

    std::string Exe(const std::string& name) const { return temp.Path() + "exe/" + name; }
    std::string Travail(const std::string& name) const { return temp.Path() + "travail/" + name; }

    TempFolder temp;
    DateSettingsGuard dates;
    TEtatSystemeIDTest etat;
    TMessagesRecus recus;
    std::unique_ptr<TDataModulePersistance> persistance;
    std::unique_ptr<IPersistanceReference> lien;
    std::unique_ptr<TDataModuleGestionSystemeID> module;
};

}  // namespace karvelon::testing
