/*
 * Registers itself as the global report services on construction, so the printing code under test
 * reaches it without being handed a pointer. Both list editions end in Note, which appends one
 * record per call, and a test then reads listes in call order. Project and report calls are
 * refused or ignored, while the pending title is simply kept.
 */
#pragma once
// Report services that record the list reports asked of them, installed for the test's life.
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/forms/uServicesRapports.h"

namespace karvelon::testing {

struct TListeDemandee {
    bool evenements = false;
    std::string titre;
    std::size_t lignes = 0;
    std::string premiereLigne;  // TXT1 of the first row
    bool avecEntete = false;
    int proprietaire = 0;
};

class TServicesRapportsFake final : public IServicesRapports {
public:
    TServicesRapportsFake() { SetServicesRapports(this); }
    // Destruction installs null and not whatever was there before, so only one fake should be
    // alive at a time.
    ~TServicesRapportsFake() override { SetServicesRapports(nullptr); }
    // A copy would clear the registration in its destructor while the original was still in use.
    TServicesRapportsFake(const TServicesRapportsFake&) = delete;
    TServicesRapportsFake& operator=(const TServicesRapportsFake&) = delete;

    // A reference has no empty value to return, so a test that reaches this call fails with an
    // exception.
    TReportProject& Projet(const std::string&) override { throw std::logic_error("no project in this test"); }
    void ImprimeRapport(TReportProject&, const TDemandeRapport&) override {}
    std::string ExecuteRapport(TReportProject&, const TDemandeRapport&) override { return {}; }
    void ChargeLogoRapport(TReportProject&) override {}
    void AfficheTexteRapport(TReportProject&, const std::string&, bool) override {}
    void RemplitEnteteRapport(TReportProject&) override {}
    void EditionListeEvenementsAnomalies(const std::string& idTexte, const TReadingRows& lignes, bool avecEntete,
                                         int proprietaire) override {
        Note(true, idTexte, lignes, avecEntete, proprietaire);
    }
    void EditionListeInformations(const std::string& idTexte, const TReadingRows& lignes, bool avecEntete,
                                  int proprietaire) override {
        Note(false, idTexte, lignes, avecEntete, proprietaire);
    }
    void EditionRapportREF(const std::string&, bool, const std::string&, int) override {}
    IConnexionsRapport* ConnexionsRapport() override { return nullptr; }
    std::string TitreRapportEnAttente() const override { return titreEnAttente; }
    void SetTitreRapportEnAttente(const std::string& titre) override { titreEnAttente = titre; }
    void SetPrevisualisation(IPrevisualisation*) override {}

    std::vector<TListeDemandee> listes;
    std::string titreEnAttente;

private:
    // Keeps the row count and a copy of the first TXT1, so a record stays valid once the caller's
    // rows are gone.
    void Note(bool evenements, const std::string& titre, const TReadingRows& lignes, bool avecEntete, int proprietaire) {
        // The braces fill TListeDemandee by position and must follow its field order; front() is
        // reached only when there is a row.
        listes.push_back({evenements, titre, lignes.size(), lignes.empty() ? std::string() : lignes.front().TXT1,
                          avecEntete, proprietaire});
    }
};

}  // namespace karvelon::testing
