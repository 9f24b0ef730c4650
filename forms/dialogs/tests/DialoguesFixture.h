#pragma once
// The dialogs over a started persistence module in a temporary folder, registered as the program
// registers them, with the country settings and the edition kept for the test.
#include <string>

#include <QtWidgets/QApplication>

#include "forms/dialogs/uFormsDialogues.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/forms/tests/FormesFixture.h"

namespace karvelon::testing {

class DialoguesTest : public FormesTest {
protected:
    DialoguesTest() { EnregistreFormesDialogues(); }
    ~DialoguesTest() override { SetNomProgramme(""); }

    // The country settings through a parameter file ("CP_X=1\n" lines).
    void Pays(const std::string& lignes) {
        temp.WriteFile("params.ini", "[PARAMS]\n" + lignes);
        ChargeFichierParams(temp.File("params.ini"));
    }
    // The edition chosen by the program's name.
    static void Edition(int edition) {
        SetNomProgramme(edition == 1 ? "TORVA-B" : edition == 2 ? "VUVUREDE" : "TORVA");
    }
    static std::string NomFocus() {
        const QWidget* focus = QApplication::focusWidget();
        return focus != nullptr ? focus->objectName().toStdString() : std::string();
    }

    ConfigPaysGuard configPays;
};

}  // namespace karvelon::testing
