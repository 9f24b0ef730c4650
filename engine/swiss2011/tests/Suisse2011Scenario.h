#pragma once
// Scenarios of the Swiss 2011 module: activities built in a few lines, run through the module's
// callbacks (Scenario) or straight through the period set-up with every row recorded (Passe).
#include <string>
#include <vector>

#include "engine/frame/uZemControlesHebdo.h"
#include "engine/swiss2011/uZemModuleInfractionSuisse2011.h"
#include "engine/swiss2011/uZemSuisse2011Etat.h"
#include "engine/swiss2011/uZemSuisse2011Resultats.h"
#include "engine/testing/ParameterAnswers.h"
#include "engine/testing/RecordingRowWriter.h"
#include "engine/testing/SyntheticActivities.h"

namespace karvelon::suisse2011::essai {

using karvelon::testing::Hours;

// Monday 4 March 2024, 00:00.
inline TDateTime Lundi() {
    return EncodeDate(2024, 3, 4);
}
inline TDateTime Jour(int n, int h = 0, int m = 0) {
    return Lundi() + n + Hours(h, m);
}

inline std::string DossierDonnees() {
    return std::string(KARVELON_ENGINE_DATA) + "/";
}

// A run through the module's callbacks; the week of Lundi() is the period unless said otherwise.
struct Scenario {
    explicit Scenario(TDateTime debut = Jour(0, 6)) : Activites(debut) {}

    karvelon::testing::SyntheticActivities Activites;
    karvelon::testing::ParameterAnswers Parametres;
    karvelon::testing::RecordingInfractions Trouvees;
    TZemModuleInfractionSuisse2011 Module;

    int Lance(TDateTime debut = Jour(0), TDateTime fin = Jour(6), int detection = 0) {
        Activites.Wire(Module);
        Module.OnNeedParametrage = Parametres.Handler();
        Module.OnInfraction = Trouvees.Receiver();
        return Module.CalculInfraction(1, 0, debut, fin, detection);
    }

    std::vector<TDonneesInfraction> DeCode(int code) const {
        std::vector<TDonneesInfraction> v;
        for (const auto& i : Trouvees.Infractions)
            if (i.CodeInfraction == code) v.push_back(i);
        return v;
    }
};

// The pass run directly, every row recorded before the period filter (crew flags included).
struct Passe {
    explicit Passe(TDateTime debut = Jour(0, 6)) : Activites(debut) {}

    karvelon::testing::SyntheticActivities Activites;
    karvelon::testing::ParameterAnswers Parametres;
    karvelon::testing::RecordingRowWriter Lignes;
    TTableResultats Table;
    int Compteur = 0;
    std::function<TDateTime(TDateTime)> VersLocal;

    int Lance(TDateTime debut = Jour(0), TDateTime fin = Jour(6), bool detection = false) {
        TZemDictionnaireDonnee dictionnaire;
        LoadParametres(0, dictionnaire, Parametres.Handler());
        TEtatSuisse2011 e;
        InitParametres(0, dictionnaire, true, e.P);
        e.Resultats = &Table;
        e.CompteurLignes = &Compteur;
        e.VersLocal = VersLocal;
        e.AjouteResultat = [&](const TLigneResultat& l) {
            Lignes.Rows.push_back(l);
            AjouteResultat(e, l);
        };
        TTableActivites t;
        for (const TDonneesActivite& a : Activites.Activities)
            if (CompareDateTime(a.DHDebut, a.DHFin) != 0) t.Insere(LigneDepuisActivite(a));
        t.AjouteSentinelle();
        return CalculPeriode(e, t, 0, debut, fin, detection);
    }
};

using Activites = karvelon::testing::SyntheticActivities;

// Eight hours of driving in two halves with a 45 min break (8 h 45 of service), then the rest.
inline void Journee(Activites& a, TDateTime repos, const char* coupure = "J1") {
    a.Conduite(Hours(4));
    a.Repos(Hours(0, 45));
    a.Conduite(Hours(4));
    a.Repos(repos, coupure);
}

}  // namespace karvelon::suisse2011::essai
