#pragma once
// Report services for the form tests: the projects kept, each run recorded with the parameters
// asked for as its project holds them then, the texts shown or hidden before it and the bulletins
// asked for; a run may raise. The main window's real connections over the control given.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/report/uCatalogueRapport.h"
#include "forms/report/testing/ServicesRapportsVides.h"
#include "shell/forms/uServicesRapports.h"
#include "shell/report/uReportProject.h"

namespace karvelon::testing {

class TServicesRapportsEnregistres final : public TServicesRapportsVides {
public:
    TServicesRapportsEnregistres(TModelReferenceHandle& controle, std::vector<std::string> parametres)
        : parametres_(std::move(parametres)) {
        TSourcesConnexionsRapport sources;
        sources.Controle = &controle;
        connexions = std::make_unique<TConnexionsRapportMain>(sources);
    }
    struct TRun {
        std::string Projet, Type, Conducteur;
        std::map<std::string, std::string> Parametres;
        std::map<std::string, bool> Masques;  // texts hidden (true) or shown before the run
    };
    void ImprimeRapport(TReportProject& projet, const TDemandeRapport& demande) override {
        TRun run{projet.Code(), demande.TypeRapport, demande.Conducteur, {}, masques_};
        for (const std::string& nom : parametres_)
            run.Parametres[nom] = projet.Param(nom);
        runs.push_back(run);
        masques_.clear();
        if (pendant)
            pendant();
        if (leve)
            throw std::runtime_error("impression");
    }
    void AfficheTexteRapport(TReportProject&, const std::string& texte, bool visible) override { masques_[texte] = !visible; }
    IConnexionsRapport* ConnexionsRapport() override { return connexions.get(); }
    void RemplitRapportBulletinControle() override { ++bulletins; }

    std::unique_ptr<TConnexionsRapportMain> connexions;
    std::vector<TRun> runs;
    std::function<void()> pendant;  // during each run
    bool leve = false;
    int bulletins = 0;

private:
    std::vector<std::string> parametres_;
    std::map<std::string, bool> masques_;  // of the next run
};

}  // namespace karvelon::testing
