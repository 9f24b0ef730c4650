#pragma once
// The driver form over a control of the test's own in a started persistence module, with a few
// countries in the reference space, the country settings kept for the test.
#include <memory>
#include <string>
#include <vector>

#include <QtWidgets/QApplication>
#include <QtWidgets/QTabWidget>

#include "forms/driver/uFormConducteur.h"
#include "model/control/BusinessClassesControle.h"
#include "model/link/uLienZemBold.h"
#include "model/link/uLienZemBoldServices.h"
#include "model/reference/BusinessClassesPyx.h"
#include "shell/core/uConfigPays.h"
#include "shell/core/uEdition.h"
#include "shell/forms/tests/FormesFixture.h"

namespace karvelon::testing {

// The driver link's shell of the tests: the reference space given, the EU gravity applying, the
// debug mode when asked.
class TLienShellTest : public ILienZemBoldShell {
public:
    TModelSpace* Espace = nullptr;
    bool MiseAuPoint = false;
    TModelSpace* Reference() const override { return Espace; }
    bool IsModeMiseAuPoint() const override { return MiseAuPoint; }
    bool GraviteEUApplicable() const override { return true; }
};

class ConducteurTest : public FormesTest {
protected:
    ConducteurTest() {
        EnregistreFormesConducteur();
        InstallLinkZemBold();
        controle = &module->Controle().Create<TControle>();
        controle->SetLieuType(1);
        racine.SetValue(controle);
        for (auto [code, nationalite, numero] : {std::tuple{"NAV", "", 253}, std::tuple{"F", "Francaise", 1},
                                                 std::tuple{"B", "Belge", 2}})
            Pays(code, nationalite, numero);
    }
    ~ConducteurTest() override {
        forme.reset();
        SetNomProgramme("");
        SetControlableLinkFactory({});
    }

    // The country settings through a parameter file ("CP_X=1\n" lines).
    void Reglages(const std::string& lignes) {
        temp.WriteFile("params.ini", "[PARAMS]\n" + lignes);
        ChargeFichierParams(temp.File("params.ini"));
    }
    static void Edition(int edition) { SetNomProgramme(edition == 1 ? "TORVA-B" : edition == 2 ? "VUVUREDE" : "TORVA"); }
    TPays& Pays(const std::string& code, const std::string& nationalite, int numero) {
        TPays& pays = module->Reference().Create<TPays>();
        pays.SetCodeAlpha(code);
        pays.SetIntitule(code == "NAV" ? "Non disponible" : "Pays " + code);
        pays.SetNationalite(nationalite);
        pays.SetCodeNum(numero);
        return pays;
    }
    TConducteur& Conducteur(const std::string& nom, const std::string& prenom = "Jean") {
        TConducteur& conducteur = controle->GetrConducteur().AddNew();
        conducteur.SetNom(nom);
        conducteur.SetPrenom(prenom);
        return conducteur;
    }
    // The form made, rooted on the control and shown.
    TFormConducteur& Forme() {
        forme = std::make_unique<TFormConducteur>(nullptr);
        forme->BoldListHandle().SetRoot(&racine, forme->BoldListHandle().RolePath());
        forme->resize(1000, 700);
        ShowActive(*forme);
        ProcessEvents();
        return *forme;
    }
    std::vector<std::string> Noms() const {
        std::vector<std::string> noms;
        for (TModelObject* objet : forme->BoldListHandle().Objects())
            noms.push_back(dynamic_cast<TConducteur&>(*objet).GetNom());
        return noms;
    }
    template <class Widget = QWidget>
    Widget& Champ(const char* nom) const {
        auto* widget = forme->findChild<Widget*>(QString::fromUtf8(nom));
        if (widget == nullptr)
            throw std::logic_error(nom);
        return *widget;
    }
    // The count of the control's summary line of kept infringements with that NATINF (0 without).
    int Recap(const std::string& natinf) const {
        for (TModelObject* objet : controle->GetrRecapInfraction())
            if (auto* ligne = dynamic_cast<TRecapInfraction*>(objet); ligne != nullptr && ligne->GetNATINF() == natinf)
                return ligne->GetNombre();
        return 0;
    }
    std::vector<bool> OngletsVisibles() const {
        std::vector<bool> visibles;
        for (int i = 0; i < forme->PageControl().count(); ++i)
            visibles.push_back(forme->PageControl().isTabVisible(i));
        return visibles;
    }

    ConfigPaysGuard configPays;
    TControle* controle = nullptr;
    TModelReferenceHandle racine;
    std::unique_ptr<TFormConducteur> forme;
};

}  // namespace karvelon::testing
