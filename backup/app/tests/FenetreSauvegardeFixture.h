#pragma once
// The backup window over a working folder of the test, its messages recorded, its settings in a
// file of the test, and a modal runner that plays a script on each dialog instead of waiting.
#include <QtCore/QCoreApplication>
#include <QtWidgets/QTreeWidget>

#include <clocale>
#include <functional>
#include <memory>

#include "backup/app/uFormSauvegarde.h"
#include "backup/core/tests/TravailSauvegarde.h"
#include "display/testing/GuiTest.h"
#include "platform/SettingsStore.h"
#include "shell/forms/uExecuteurModal.h"

namespace karvelon::test_sauvegarde {

class FenetreSauvegardeTest : public karvelon::testing::GuiTest {
protected:
    // Plays the script on each form it runs, shown and active; fails a test that shows a dialog it
    // did not expect.
    class TExecuteurScripte final : public IExecuteurModal {
    public:
        TResultatModal Execute(TFormAncetre& forme) override {
            ShowActive(forme);
            QCoreApplication::processEvents();
            ++Executions;
            if (Script)
                Script(forme);
            else
                ADD_FAILURE() << "dialog not expected: " << forme.NomClasseForme();
            forme.close();
            return ResultatModal(forme);
        }
        std::function<void(TFormAncetre&)> Script;
        int Executions = 0;
    };

    FenetreSauvegardeTest() : ancienLcTime_(std::setlocale(LC_TIME, nullptr)) {
        std::setlocale(LC_TIME, "C");  // the month names the tests read ("Jan"), whatever the user's
        platform::SetSettingsStorePath(platform::SettingsScope::User, travail.temp.File("registry.ini"));
        SetExecuteurModal(&executeur);
        travail.Ecrit("A.XML", EncodeDate(2026, 1, 5), true);
        travail.Ecrit("B.XML", EncodeDate(2026, 2, 6));
        travail.Ecrit("C.XML", EncodeDate(2025, 7, 1));
        std::filesystem::create_directories(cible);
    }
    ~FenetreSauvegardeTest() override {
        fenetre.reset();
        SetExecuteurModal(nullptr);
        platform::SetSettingsStorePath(platform::SettingsScope::User, {});
        std::setlocale(LC_TIME, ancienLcTime_.c_str());
    }

    TFormSauvegarde& Ouvre(std::vector<std::string> arguments = {}, bool dossierDuPoste = false) {
        TOptionsSauvegarde options;
        options.Arguments = std::move(arguments);
        if (!dossierDuPoste)
            options.DossierControle = travail.dossier.string() + "/";
        fenetre = std::make_unique<TFormSauvegarde>(std::move(options), optionsFenetre);
        ShowActive(*fenetre);
        ProcessEvents();
        return *fenetre;
    }

    template <typename T>
    T& Controle(const char* nom) {
        T* controle = fenetre->findChild<T*>(nom);
        EXPECT_NE(controle, nullptr) << nom;
        return *controle;
    }
    QTreeWidget& Arbre() { return Controle<QTreeWidget>("VirtualStringTree1"); }
    // The item whose text is the path of texts from the top ("2026 (2)", "Jan (1)", "A.XML").
    QTreeWidgetItem* Noeud(std::initializer_list<const char*> chemin) {
        QTreeWidgetItem* item = nullptr;
        for (const char* texte : chemin) {
            QTreeWidgetItem* suivant = nullptr;
            const int n = item ? item->childCount() : Arbre().topLevelItemCount();
            for (int i = 0; i < n && !suivant; ++i) {
                QTreeWidgetItem* candidat = item ? item->child(i) : Arbre().topLevelItem(i);
                if (candidat->text(0) == QString::fromUtf8(texte))
                    suivant = candidat;
            }
            EXPECT_NE(suivant, nullptr) << texte;
            if (!suivant)
                return nullptr;
            item = suivant;
        }
        return item;
    }
    bool Source(const char* nom) const { return std::filesystem::exists(travail.dossier / nom); }

    TTravailSauvegarde travail;
    std::filesystem::path cible = travail.temp.File("cible");
    TExecuteurScripte executeur;
    TOptionsFenetreSauvegarde optionsFenetre;
    std::unique_ptr<TFormSauvegarde> fenetre;

private:
    std::string ancienLcTime_;
};

}  // namespace karvelon::test_sauvegarde
