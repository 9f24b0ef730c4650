#pragma once
// An independent check of a driver's activities against the driving-time rules of Regulation
// (EC) 561/2006, written from the rules themselves (not from the EU rule module's steps), to
// compare with the module's findings in tests.
//
// Days end at the rests whose cut code starts with "J" or "H"; weeks run from Monday 00:00;
// times are taken as they are (no local time).
#include <string>
#include <vector>

#include "engine/frame/uZemModuleCalcul.h"
#include "tacho/model/zemDates.h"

namespace karvelon::testing {

struct ReferenceFinding {
    int Code = 0;  // the module's numbering: 1, 2, 3, 4, 33 ...
    TDateTime Debut = 0;
    TDateTime Fin = 0;
    TDateTime Duree = 0;
    TDateTime Norme = 0;
    std::string CodeEU;
    std::string Gravite;
};

struct ReferenceLimits {
    TDateTime ConduiteContinue = 4.5 / 24;  // driving before a break is due
    TDateTime Pause = 0.75 / 24;            // a full break
    TDateTime PausePremiere = 0.25 / 24;    // first part of a split break
    TDateTime PauseSeconde = 0.5 / 24;      // second part of a split break
    TDateTime ConduiteJour = 9.0 / 24;
    TDateTime ConduiteJourEtendue = 10.0 / 24;
    int JoursEtendusParSemaine = 2;
    TDateTime ConduiteSemaine = 56.0 / 24;
    TDateTime ConduiteQuatorzaine = 90.0 / 24;
    TDateTime ReposJour = 11.0 / 24;           // regular daily rest
    TDateTime ReposReduit = 9.0 / 24;          // reduced daily rest
    int ReposReduitsEntreHebdo = 3;            // reduced rests allowed between weekly rests
    TDateTime ReposPremierePartie = 3.0 / 24;  // split rest: first part, then ...
    TDateTime ReposSecondePartie = 9.0 / 24;   // ... second part
    TDateTime ReposEquipage = 9.0 / 24;        // crew: within 30 h
    TDateTime ReposHebdo = 45.0 / 24;
    TDateTime ReposHebdoReduit = 24.0 / 24;
    int PeriodesAvantReposHebdo = 6;  // 24-hour periods between weekly rests
};

class ReferenceChecker561 {
public:
    ReferenceLimits Limits;

    // Driving findings (codes 1, 2, 3, 4, 33) of the findings starting within PeriodStart (day,
    // from 00:00) .. PeriodEnd (day, to 23:59:59).
    std::vector<ReferenceFinding> Conduite(const std::vector<TDonneesActivite>& Activities,
                                           TDateTime PeriodStart, TDateTime PeriodEnd) const;

    // Rest findings of the same findings: daily rest too short (6), reduced rests beyond the
    // allowed number (7, and 19 at the weekly rest that ends them), a weekly rest starting
    // more than six 24-hour periods after the end of the previous one (8), weekly rest too short
    // (41), weekly rest not started in time (10) and reduced weekly rest not compensated in time
    // (11, with no norm value). A day driven as a crew is one whose closing cut code ends with "2".
    std::vector<ReferenceFinding> Repos(const std::vector<TDonneesActivite>& Activities,
                                        TDateTime PeriodStart, TDateTime PeriodEnd) const;
};

// The EU classification of a finding as the infringement bands give it: "C2", "B5", "ATN1" ...
// and its gravity "IM", "IG", "ITG" (empty for ATN1).
// Crew and Split (a split rest attempted) select the variants of a short daily rest.
std::string ReferenceCodeEU(int Code, TDateTime Duree, TDateTime Norme, bool Crew = false,
                            bool Split = false);
std::string ReferenceGravite(const std::string& CodeEU);

}  // namespace karvelon::testing
