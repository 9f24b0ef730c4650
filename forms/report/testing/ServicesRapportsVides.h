/*
 * Stubs the report services interface so that code under test can call any part of it: void calls
 * do nothing, titles and results come back empty, and ConnexionsRapport gives nullptr, which a
 * caller has to accept unless a derived class overrides it.
 */
#pragma once
// Report services that do nothing: the projects asked for are kept by code. Form tests derive
// from it and override what they record.
#include <map>
#include <memory>
#include <string>

#include "shell/forms/uServicesRapports.h"
#include "shell/report/uReportProject.h"

namespace karvelon::testing {

class TServicesRapportsVides : public IServicesRapports {
public:
    TReportProject& Projet(const std::string& code) override {
        // The subscript inserts a null pointer for a new code, so the test below tells a first
        // request from a repeated one.
        auto& projet = projets[code];
        if (!projet)
            projet = std::make_unique<TReportProject>(code);
        // The map holds a pointer, so this reference survives the adding of other codes.
        return *projet;
    }
    void ImprimeRapport(TReportProject&, const TDemandeRapport&) override {}
    std::string ExecuteRapport(TReportProject&, const TDemandeRapport&) override { return {}; }
    void ChargeLogoRapport(TReportProject&) override {}
    void AfficheTexteRapport(TReportProject&, const std::string&, bool) override {}
    void RemplitEnteteRapport(TReportProject&) override {}
    void EditionListeEvenementsAnomalies(const std::string&, const TReadingRows&, bool, int) override {}
    void EditionListeInformations(const std::string&, const TReadingRows&, bool, int) override {}
    void EditionRapportREF(const std::string&, bool, const std::string&, int) override {}
    std::string TitreRapportEnAttente() const override { return {}; }
    void SetTitreRapportEnAttente(const std::string&) override {}
    void SetPrevisualisation(IPrevisualisation*) override {}
    IConnexionsRapport* ConnexionsRapport() override { return nullptr; }

    std::map<std::string, std::unique_ptr<TReportProject>> projets;
};

}  // namespace karvelon::testing
