#pragma once
// The search window's logic, without widgets: the criteria of the four tabs turned into searches
// over the control folder and merged by the tab's mode, the columns of a result row, and the
// opening of a result in the main window.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/storedcontrols/uRechercheControles.h"
#include "tacho/model/zemDates.h"

namespace karvelon {

class IFenetrePrincipale;

// The tabs, in the window's order.
enum class TOngletRecherche { Conducteur = 0, Vehicule = 1, Entreprise = 2, Controle = 3 };
constexpr int kNbOngletsRecherche = 4;

struct TCriteresRecherche {
    std::string NumeroBulletin;
    TOngletRecherche Onglet = TOngletRecherche::Controle;  // the active tab
    std::array<bool, kNbOngletsRecherche> TousLesCriteres{};  // per tab: intersection
    // Conducteur
    std::string Nom;
    std::string Prenom;
    std::string NumeroCarte;
    // Véhicule
    std::string Immatriculation;
    std::string VIN;
    // Entreprise
    std::string RaisonSociale;
    std::string SIREN;
    std::string CodePostal;
    // Contrôle; the period's bounds are days (their time is dropped)
    bool Periode = false;
    TDateTime Debut = 0;
    TDateTime Fin = 0;
    std::string NomControleur;
    std::string PrenomControleur;
};

struct TResultatRecherche {
    TOngletRecherche Onglet = TOngletRecherche::Controle;  // the tab whose list shows it
    TDataFindList Liste;
    std::vector<std::string> Ecartes;  // the files some search left out, each once
};

// A bulletin number searches the controls alone (Contrôle tab); otherwise one search per filled
// criterion of the active tab, merged by that tab's mode. No criterion: an empty list. The
// files a search could not read are left out and gathered in Ecartes.
TResultatRecherche Recherche(const TCriteresRecherche& criteres, const std::filesystem::path& dossier);

// The row of a result: the file name, then the values of the tab's columns.
std::vector<std::string> LigneResultat(TOngletRecherche onglet, const TDataFind& resultat);

// The workstation's control folder, absolute, with its trailing separator.
std::filesystem::path DossierControlesPoste();

// Opens the result in the main window: the open control is closed (and the control menu action
// run unless the control form is embedded), the entry of the result's file is made current, then
// the found driver, vehicle or company is made current and its form queued. False, after the
// closing, when no entry bears the file name: nothing else is touched.
bool OuvreResultat(TOngletRecherche onglet, const TDataFind& resultat, IFenetrePrincipale& fenetre,
                   bool formeControleEmbarquee);

}  // namespace karvelon
