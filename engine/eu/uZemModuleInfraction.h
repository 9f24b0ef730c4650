#pragma once
// The infringement engine for the EU, AETR and French rules: asks its parameters, fetches a
// driver's activities into an activity table, walks them (one pass, or two when ferry/train
// activities were met) and hands each finding to OnInfraction.
#include <functional>
#include <memory>
#include <string>

#include "engine/eu/uZemParametresEU.h"
#include "engine/frame/uZemDsFile.h"
#include "engine/frame/uZemModuleCalcul.h"
#include "engine/frame/uZemTablesCalcul.h"

namespace karvelon {

class TZemModuleInfraction : public TZemModuleInfractionBase {
public:
    TZemModuleInfraction();
    ~TZemModuleInfraction() override;

    void StartModuleCalcul() override;
    void TerminateModuleCalcul() override;

    // Night-work mark of the current day (set by the walk, cleared at each day end).
    bool ConducteurDeNuit() const { return conducteurDeNuit_; }

    // Receives the message of an EZEMException raised while a finding is delivered (the delivery
    // goes on with the next finding).
    std::function<void(const std::string&)> OnMessage;

    // The working set of the last pass (tests).
    const TParametresEU& ParametresModule() const { return p_; }

protected:
    int CalculInfractionModule(int Identifiant, int Mode, TDateTime DHDebut, TDateTime DHFin,
                               int Option) override;

private:
    struct TRun;
    int CalculInfractionPeriode(TRun& run, bool premierePasse);
    void ChargeActivites(TRun& run, bool premierePasse, TDateTime debut, TDateTime fin);
    void AjouteActivite(TRun& run, const TDonneesActivite& a, bool horsChamps);
    int AnalyseActivites(TRun& run);
    int PositionneDebut(const TRun& run, TDateTime debutAnalyse) const;
    void Livre(TRun& run, bool premierePasse);

    TParametresEU p_;
    std::unique_ptr<TFIArray> textes_;
    int compteurLignes_ = 0;
    bool conducteurDeNuit_ = false;
};

// Installs the factory of regulation mode 0 (EU/AETR/French rules).
void RegisterModuleInfractionEU();

}  // namespace karvelon
