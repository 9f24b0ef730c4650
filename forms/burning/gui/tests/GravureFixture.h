#pragma once
// The burning dialog shown offscreen over a burner of the test, its messages recorded, its date
// fixed, and helpers to reach its controls by name and to run events until a condition holds.
#include <QtCore/QCoreApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "display/testing/GuiTest.h"
#include "forms/burning/gui/uFrmModuleGravure.h"
#include "forms/burning/uTextesGravure.h"
#include "shell/core/uGestionGlobal.h"
#include "shell/texts/uFormLocalisationConst.h"
#include "tacho/model/zemDates.h"

namespace karvelon::testing {

class GravureTest : public GuiTest {
protected:
    ~GravureTest() override { SetModeMiseAuPoint(false); }

    // Makes the dialog over the burner, for the main program or the backup program, and shows it.
    TfrmModuleGravure& Ouvre(IBurner& graveur, const std::string& dossier, bool sauvegarde = false) {
        textes = sauvegarde ? std::unique_ptr<ITextesGravure>(std::make_unique<TTextesGravureSauvegarde>())
                            : std::make_unique<TTextesGravureCatalogue>(catalogue);
        dialogue = std::make_unique<TfrmModuleGravure>(graveur, *textes);
        dialogue->SetDossierAGraver(dossier);
        dialogue->Logique().Horloge = [] { return EncodeDateTime(2026, 12, 17, 9, 30); };
        if (sauvegarde) {
            dialogue->Logique().ModeMiseAuPoint = {};
            dialogue->FermeParEchap = false;
        }
        ShowActive(*dialogue);
        ProcessEvents();
        return *dialogue;
    }

    template <typename T>
    T& Controle(const char* nom) {
        T* controle = dialogue->findChild<T*>(nom);
        EXPECT_NE(controle, nullptr) << nom;
        return *controle;
    }
    QPushButton& Bouton(const char* nom) { return Controle<QPushButton>(nom); }
    QComboBox& Combo(const char* nom) { return Controle<QComboBox>(nom); }
    QProgressBar& Progression() { return Controle<QProgressBar>("ProgressBar1"); }
    QWidget& Panneau() { return Controle<QWidget>("PanelHaut"); }

    // Runs events until the condition holds, at most limite; whether it holds.
    static bool Attend(const std::function<bool()>& condition,
                       std::chrono::milliseconds limite = std::chrono::seconds(60)) {
        const auto fin = std::chrono::steady_clock::now() + limite;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > fin)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    TFormLocalisationConst catalogue;
    std::unique_ptr<ITextesGravure> textes;
    std::unique_ptr<TfrmModuleGravure> dialogue;
};

}  // namespace karvelon::testing
