#pragma once
// Checks over a rule module's week list: weekly service, weekly driving, extended driving days,
// the service average over N weeks, and driving and service over two consecutive weeks.
#include <functional>
#include <string>

#include "engine/frame/uZemEnregistrements.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

// One result row handed to a rule module's row writer (its AjouteInfraction / AjouteResultat).
struct TLigneResultat {
    int Code = 0;
    int Points = 0;
    TDateTime DHDebut = 0;
    TDateTime DHFin = 0;
    TDateTime Duree = 0;  // measured value; -1 means none
    TDateTime Norme = 0;  // -1 means none
    bool Equipage = false;
    int Valeur1 = 1;  // without effect; every caller passes 1 and 1
    int Valeur2 = 1;
    bool NonInfraction = false;  // information rather than infringement
    std::string Col2;
    bool Cumul = false;  // aggregation mark
    TDateTime DateDebutRepos = 0;
    TDateTime DateFinRepos = 0;
    bool HorsPeriode = false;  // last flag (the EU module's out-of-period mark)
};

// A result row with the usual arguments (no rest dates, Col2 empty).
TLigneResultat Ligne(int Code, int Points, TDateTime DHDebut, TDateTime DHFin, TDateTime Duree,
                     TDateTime Norme, bool Equipage, bool NonInfraction = false);

using TOnAjouteResultat = std::function<void(const TLigneResultat& Ligne)>;
using TOnCalculPoints = std::function<int(int Genre, TDateTime Valeur, TDateTime Norme)>;
using TOnControleConduiteHebdo =
    std::function<void(int NbConduite, TDateTime Debut, TDateTime Fin, TDateTime Conduite)>;

// Weekly service norm under "OTR1" (46 h before 3 counted days, else 53 h; plus 10 h when
// TypeControle is 0) and "OTR2" (48 h for a TypeConducteurOTR2 other than 0, else 53 h; plus 6 h
// when TypeControle is 0); Norme under any other regulation.
TDateTime NormeServiceHebdoOTR(const std::string& Reglementation, int Compteur, int TypeControle,
                               int TypeConducteurOTR2, TDateTime Norme);

struct TParamControlesHebdo {
    int Genre = 0;
    bool Equipage = false;
    bool DispoDansS = true;
    bool ViderApres = false;  // empty the N-week instance after the check
    TDateTime Seuil = 0;      // N-week average threshold
    int NbSemaines = 0;       // N; the N-week check is off when 0
    bool CompteJours = false;
    int TypeConducteurIndep = 0;
    int TypeConducteurOTR2 = 0;
    int TypeControle = 0;
    std::string Reglementation;
    TDateTime NormeHebdo = 0;
    int Mode = 0;  // 0 EU, 1 Swiss, 2 Swiss 2011
    TOnControleConduiteHebdo ControleConduite;
    TOnCalculPoints Points;
    TOnAjouteResultat AjouteResultat;
    TDateTime NormeCond = 0;
    TDateTime ValeurCond = 0;
    TDateTime FinPeriode = 0;
    TDateTime DebutPeriode = 0;
    TDateTime NormeMode2 = 0;
    // A weekly service already over its norm is reported although the week ends after the period.
    bool DepassementFinal = false;
};

// Weekly service (code 21), weekly driving (the module's check), more than two extended driving
// days in a week (code 3) and the N-week service average (code 23, read from
// Service26SemainesHebdo). Nothing when Semaines is nullptr.
void ControlesHebdo(TListeSemaine* Semaines, const TParamControlesHebdo& P);

struct TParamControlesQuatorzaine {
    bool Equipage = false;
    int Mode = 0;
    TDateTime DebutPeriode = 0;
    TDateTime FinPeriode = 0;
    TDateTime NormeConduite = 0;
    TDateTime NormeService = 0;
    TOnAjouteResultat AjouteResultat;
    TOnCalculPoints Points;
    int TypeReglementation = 0;
    std::string Reglementation;
    // Driving or service already over its norm is reported although the fortnight ends after the
    // period.
    bool DepassementFinal = false;
};

// Driving (code 4) and average service (code 22) of each week with the week that follows it when
// that one starts exactly 7 days later; a week without such a follower is checked alone.
// Nothing when Semaines is nullptr.
void ControlesQuatorzaine(TListeSemaine* Semaines, const TParamControlesQuatorzaine& P);

}  // namespace karvelon
