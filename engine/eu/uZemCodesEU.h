#pragma once
// EU classification of the findings: the EU code of a finding (gravity band of its value), the
// gravity of an EU code, and the priority between daily-service and night-service findings.
#include <string>

#include "engine/frame/uZemTablesCalcul.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// The fixed band thresholds of a code (all 0 for a code without bands).
void SeuilsGravite(int Code, TDateTime& T1, TDateTime& T2, TDateTime& T3, TDateTime Norme);

// Widens T2 (TolA percent) and T3 (TolB percent) from T1 in the direction Sens; a percentage of
// 0 or a T1 of 0 leaves the value. TolGrav1 has no effect.
void AppliqueToleranceGravite(TDateTime& T2, TDateTime& T3, int TolGrav1, TDateTime T1, int TolA,
                              int TolB, int Sens);

// A value with seconds or milliseconds loses them and, when Sens > 0, gains Sens minutes.
TDateTime ArrondiMinute(int Sens, TDateTime Valeur);

// Band 1, 2 or 3 of a value (genre 1/3 excess, 2/4 shortfall; 3 and 4 with tolerances); 0 when
// it lies in none.
int ClasseGravite(int Genre, TDateTime Valeur, TDateTime T1, TDateTime T2, TDateTime T3);

// The EU code ("C2", "D14", "ATN1" ...) of a finding; empty when the code has none or the value
// lies in no band.
std::string CodeInfractionEU(int Code, bool Equipage, const std::string& Col2, TDateTime Duree,
                             TDateTime Norme, int TolGrav1, int TolGrav2, int TolGrav3,
                             bool GestionTolgrav);

// "IM", "IG" or "ITG" (the case of the code does not matter); empty for any other text.
std::string GraviteCodeEU(const std::string& CodeEU);

// Where a daily-service finding (20) and a night-service finding (28) share their start (and
// InR_CodeC, InR_CodeG), one of them goes: 20 when Service12h30 >= SeuilNuit, else 28.
void PrioriteServiceJourNuit(TTableInfractions& Resultats, TDateTime Service12h30,
                             TDateTime SeuilNuit);

}  // namespace karvelon
