#pragma once
// The reference-table forms over a started persistence module in a temporary folder, registered as
// the program registers them, with the country settings kept for the test.
#include <memory>
#include <string>

#include <QtWidgets/QApplication>

#include "forms/reference/uFormsReference.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/forms/tests/FormesFixture.h"
#include "shell/forms/uRegistreFormes.h"

namespace karvelon::testing {

class ReferenceTest : public FormesTest {
protected:
    ReferenceTest() { EnregistreFormesReference(); }

    TModelSpace& Reference() { return module->Reference(); }
    // The form of that class, as the registry makes it, shown and active.
    template <class Forme = TFormAncetre>
    std::unique_ptr<Forme> Ouvre(const std::string& classe) {
        std::unique_ptr<Forme> forme(dynamic_cast<Forme*>(CreeForme(classe, nullptr)));
        if (forme != nullptr)
            ShowActive(*forme);
        return forme;
    }
    // The country settings through a parameter file ("CP_X=1\n" lines).
    void Pays(const std::string& lignes) {
        temp.WriteFile("params.ini", "[PARAMS]\n" + lignes);
        ChargeFichierParams(temp.File("params.ini"));
    }
    // The reference file read again by another persistence module.
    std::unique_ptr<TDataModulePersistance> Relit() {
        TPersistanceConfig config;
        config.RepertoireExecutable = temp.Path() + "exe/";
        auto relu = std::make_unique<TDataModulePersistance>(std::move(config));
        relu->DataModuleCreate();
        return relu;
    }
    static std::string NomFocus() {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName().toStdString() : std::string();
    }

    ConfigPaysGuard configPays;
};

}  // namespace karvelon::testing
