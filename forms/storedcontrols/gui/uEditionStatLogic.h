#pragma once
// What the infringement statistics form does, without widgets: the period chosen, the report
// lines made from the counts over the stored controls, and the parameters of the report.
#include <string>

#include "forms/storedcontrols/uStatInfrac.h"
#include "model/framework/zemModelSpace.h"
#include "shell/core/uParametresRapports.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// Every stored control, or those of the days from Debut to Fin.
struct TPeriodeStat {
    bool Tous = true;
    TDateTime Debut = 0;
    TDateTime Fin = 0;
};

// The period's label and its two pickers are enabled only when "Tous les contrôles" is unticked.
inline bool PeriodeModifiable(const TPeriodeStat& periode) { return !periode.Tous; }

// "Tous les contrôles" when ticked, else the start, "-" and the end, each a short date or a blank.
std::string PeriodeTXTStat(const TPeriodeStat& periode, const TLibelles& libelles);

struct TSourceStat {
    TPeriodeStat Periode;
    bool PaysSet = false;
    std::string TitreApplication;  // with the regulation versions when the settings ask
    int EnableDecalage = 0;        // of the workstation
    std::string FDCNom;            // of the workstation
    std::string CodeDepartement;   // of the workstation's department, empty without one
    int NombreCE = 0;
    int NombreCR = 0;
};

// The parameters of the statistics report.
TParametresRapport ParametresRapportRIS(const TSourceStat& source, const TLibelles& libelles);

// The report lines of the reference space: every earlier one deleted, then one per counter in
// the list's order. False when there is no counter (and so no line).
bool RemplitLignesStat(TModelSpace& reference, const TDataStatInfracList& liste);

}  // namespace karvelon
