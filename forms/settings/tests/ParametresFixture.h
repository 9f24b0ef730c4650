#pragma once
// The settings dialogs beside the reference-table forms, registered as the program registers them,
// with the machine settings scope and the date settings kept for the test. Modal forms run through
// a runner that shows nothing: the folder chooser is a fake whose answer the test sets.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/reference/tests/ReferenceFixture.h"
#include "forms/settings/uFormsParametres.h"
#include "platform/SettingsStore.h"
#include "shell/forms/uExecuteurModal.h"
#include "shell/forms/uFormAncetre.h"
#include "shell/forms/uFormeChoixChemin.h"
#include "shell/forms/uRegistreFormes.h"
#include "tacho/model/zemDates.h"

namespace karvelon::testing {

// The folder chooser: remembers where it was opened and answers the test's folder (empty: not
// confirmed).
class TChoixCheminFactice final : public TFormAncetre, public IFormeChoixChemin {
public:
    using TFormAncetre::TFormAncetre;
    void SetDossier(const std::string& dossier) override { Departs().push_back(dossier); }
    std::string GetDossier() const override { return Reponse(); }
    bool Valide() const override { return !Reponse().empty(); }

    static std::string& Reponse() {
        static std::string reponse;
        return reponse;
    }
    static std::vector<std::string>& Departs() {
        static std::vector<std::string> departs;
        return departs;
    }
};

// Runs nothing: the form is left as made, and its result read.
class TExecuteurMuet final : public IExecuteurModal {
public:
    TResultatModal Execute(TFormAncetre& forme) override { return ResultatModal(forme); }
};

class ParametresTest : public ReferenceTest {
protected:
    ParametresTest() {
        platform::SetSettingsStorePath(platform::SettingsScope::Machine, temp.File("machine/registry.ini"));
        EnregistreFormesParametres();
        EnregistreForme(kFormChoixChemin, [](QWidget* owner) -> TFormAncetre* { return new TChoixCheminFactice(owner); });
        TChoixCheminFactice::Reponse().clear();
        TChoixCheminFactice::Departs().clear();
        SetExecuteurModal(&executeur);
    }
    ~ParametresTest() override {
        SetExecuteurModal(nullptr);
        EnregistreForme(kFormChoixChemin, {});
        platform::SetSettingsStorePath(platform::SettingsScope::Machine, {});
    }

    template <class Widget>
    static Widget& Champ(QWidget& forme, const char* nom) {
        auto* widget = forme.findChild<Widget*>(nom);
        if (widget == nullptr)
            throw std::logic_error(nom);
        return *widget;
    }

    DateSettingsGuard dates;
    TExecuteurMuet executeur;
};

}  // namespace karvelon::testing
