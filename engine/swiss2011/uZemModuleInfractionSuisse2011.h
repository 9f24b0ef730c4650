#pragma once
// Rule module of the Swiss 2011 rules (regulation mode 2): reads a driver's activities through
// the frame's callbacks, walks them once and hands every finding to OnInfraction.
#include <memory>

#include "engine/frame/uZemDsFile.h"
#include "engine/frame/uZemModuleCalcul.h"
#include "engine/swiss2011/uZemSuisse2011Parametres.h"
#include "engine/swiss2011/uZemSuisse2011Tables.h"

namespace karvelon {

namespace suisse2011 {
struct TEtatSuisse2011;
}

class TZemModuleInfractionSuisse2011 : public TZemModuleInfractionBase {
public:
    TZemModuleInfractionSuisse2011();
    ~TZemModuleInfractionSuisse2011() override;

    // Asks every key (scope 0), creates the rule texts, then fires the frame's start.
    void StartModuleCalcul() override;
    // Frees the rule texts, then fires the frame's stop.
    void TerminateModuleCalcul() override;

    void LoadParametres(int Scope);
    void InitParametres(int Scope);

    // True for a rest of at least 87 h (the filter handed with OnNeedInfoActivite).
    static bool FiltreReposLong(TActivite Activite, TDateTime Duree);

    const suisse2011::TParametresSuisse2011& Reglages() const { return parametres_; }
    bool TextesCharges() const { return textes_ != nullptr; }
    int CompteurLignes() const { return compteurLignes_; }

protected:
    // 1 when the pass ran, -1 when the period holds nothing to analyse, 0 without the activity
    // callbacks. ActivityOption 1 reads the Activite column, else ActiviteOrigine;
    // DetectionOption 1 recognises crews from the co-driver codes.
    int CalculInfractionModule(int Identifiant, int ActivityOption, TDateTime DHDebut,
                               TDateTime DHFin, int DetectionOption) override;

private:
    void ChargeTextes();
    void LitActivites(int Identifiant, TDateTime DHDebut, TDateTime DHFin, TTableActivites& T);
    void Livre(int Identifiant, const suisse2011::TTableResultats& R) const;

    suisse2011::TParametresSuisse2011 parametres_;
    std::unique_ptr<TFIArray> textes_;
    int compteurLignes_ = 0;  // numbers the result rows for the module's whole life
    bool detection_ = false;
};

namespace suisse2011 {

// Cursor operations of the period set-up. ExisteActivitePeriode: a non-rest row starts between
// the first week's Monday and the period end. PositionneDebutAnalyse: the row after the last
// rest of at least 87 h that ends on a daily-rest cut before the period; -1 when none.
bool ExisteActivitePeriode(const TTableActivites& T, TDateTime FinPeriode, TDateTime Lundi);
int PositionneDebutAnalyse(const TTableActivites& T, TDateTime DebutPeriode);

// Period set-up and main pass over the table: 1 when the pass ran, -1 when the period holds no
// activity to analyse.
int CalculPeriode(TEtatSuisse2011& E, TTableActivites& T, int ActivityOption, TDateTime DHDebut,
                  TDateTime DHFin, bool OptionDetection);

}  // namespace suisse2011

// Registers the module as the factory of regulation mode 2.
void RegisterModuleInfractionSuisse2011();

}  // namespace karvelon
