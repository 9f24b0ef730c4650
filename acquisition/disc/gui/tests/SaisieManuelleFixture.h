#pragma once
// The manual disc-entry form on a working folder of the test's own, with the scanner programs
// replaced by the test child, and lines typed into its grid.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/disc/gui/uFormSaisieManuelle.h"
#include "display/entry/zemActiviteScrollBoxs.h"
#include "display/testing/GuiTest.h"
#include "model/reference/uPosteSession.h"
#include "platform/SettingsStore.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TestChild.h"

namespace karvelon::testing {

struct Ligne {
    const char* debut;
    const char* fin;
    TActiviteType type;
    const char* kms = "0";
};

class SaisieManuelleTest : public GuiTest {
protected:
    SaisieManuelleTest() : services_(ServicesSaisieManuelle()) {
        platform::SetSettingsStorePath(platform::SettingsScope::User, folder.File("user/registry.ini"));
        SetRepertoireTravail(folder.Path());
        GetDateSettings().EnableLocalTime = false;
        ServicesSaisieManuelle() = TServicesSaisieManuelle();
    }
    ~SaisieManuelleTest() override {
        ServicesSaisieManuelle() = services_;
        platform::SetSettingsStorePath(platform::SettingsScope::User, {});
    }

    std::unique_ptr<TFormSaisieManuelle> Cree() { return std::make_unique<TFormSaisieManuelle>(); }

    // The scanner programs of the working folder, following the script.
    void InstalleScanner(const std::string& script) {
        for (const char* name : {"QXLECTSD.EXE", "QXSEMISD.EXE", "QXDIAG7.EXE"})
            if (!std::filesystem::exists(folder.File(name)))
                std::filesystem::copy_file(TestChildProgram(), folder.File(name));
        folder.WriteFile("CHILD.TXT", script);
    }

    // The grid holds exactly these lines (each with a copy of the context when given).
    static void Saisit(TFormSaisieManuelle& form, const std::vector<Ligne>& lignes,
                       const TContexteVehicule* contexte = nullptr) {
        TzemActiviteScrollBox& grille = *form.zemActiviteScrollBox;
        grille.BeginLoad();
        TzemSaisieModel& model = grille.Model();
        model.Clear();
        for (const Ligne& l : lignes) {
            TzemLigneSaisie& ligne = model.Ajoute();
            const int index = model.GetCount() - 1;
            model.SetTexte(index, TChampLigne::Debut, l.debut);
            model.SetTexte(index, TChampLigne::Fin, l.fin);
            model.SetType(index, l.type);
            ligne.Kms = l.kms;
            if (contexte != nullptr) ligne.Contexte.Assign(*contexte);
        }
        grille.EndLoad();
    }

    TempFolder folder;
    DateSettingsGuard dates;

private:
    TServicesSaisieManuelle services_;
};

}  // namespace karvelon::testing
