#pragma once
// The parameters the program gives its report projects, as plain maps from the values they are
// made of: the common header of the company and control reports, and the list reports of events,
// faults and information. The runner fills them into a project.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

// The caption of a label of the texts catalogue, by name.
using TLibelles = std::function<std::string(std::string_view nomLabel)>;

// Parameters by name and the visibility of elements of "Report1.Page1", in setting order.
struct TParametresRapport {
    std::vector<std::pair<std::string, std::string>> Valeurs;
    std::vector<std::pair<std::string, bool>> Visibilites;

    void Set(const std::string& nom, const std::string& valeur) { Valeurs.emplace_back(nom, valeur); }
    void Visible(const std::string& element, bool visible) { Visibilites.emplace_back(element, visible); }
    // The last value set (nullopt when never set).
    std::optional<std::string> Valeur(std::string_view nom) const;
    // The last visibility set (nullopt when never set).
    std::optional<bool> Visibilite(std::string_view element) const;
};

// ---- common header ----
struct TSourceEntete {
    bool PaysSet = false;
    std::string TitreApplication;          // with the regulation versions when the settings ask
    bool ActiveDirectory = false;
    std::string UtilisateurLigneCommande;  // the user name of the command line
    std::string ControleurNom;             // of the current control
    std::string ControleurPrenom;
    std::string FDCNom;                    // of the workstation
};
TParametresRapport ParametresEnteteRapport(const TSourceEntete& source, const TLibelles& libelles);

// ---- list reports of events, faults and information ----
enum TProprietaireListe { plConducteur = 1, plVehicule = 2, plEntreprise = 3, plControleur = 4 };

// "TitreRapportREF" and "Vehicule" of a list by owner kind; the title alone through Titre.
struct TTitreListe {
    std::string Titre;     // empty for another owner kind
    std::string Vehicule;  // empty for another owner kind
};
TTitreListe TitreListe(bool evenements, int proprietaire, const TLibelles& libelles);

// The period of the filter of a control: from its start to its control date for a roadside
// control (place type 2 or more), to the day after its last day otherwise; bounds included.
struct TPeriodeListe {
    TDateTime Debut = 0;
    TDateTime Fin = 0;
};
TPeriodeListe PeriodeListe(int typeLieu, TDateTime debut, TDateTime finCalc, TDateTime controleDate);
// A row that meets the period, bounds included.
bool DansPeriodeListe(TDateTime debut, TDateTime fin, const TPeriodeListe& periode);

struct TSourceListe {
    bool PaysSet = false;
    std::string TitreApplication;   // the standard variant
    std::string IdTexte;
    bool AvecEntete = false;
    std::string Titre;
    int Proprietaire = 0;
    bool AConducteur = false;       // a current driver
    std::string ConducteurNom, ConducteurPrenom, DCNumero, DateNaissance;
    bool AVehicule = false;         // a current vehicle
    std::string VehiculePays, Immatriculation;
    std::string NomCondense;        // of the control's company
    std::string FDCNom, CodeDepartement;  // of the workstation
    // The control (with the header).
    std::string NumeroBDC, ControleDate, DebutPeriode, FinPeriode;  // dates as texts, a blank for none
    std::string ControleurNom, ControleurPrenom, LieuCommune_CodePostal, Resume;
    bool Decalage = false;          // the workstation's EnableDecalage is 1
};
TParametresRapport ParametresRapportREF(const TSourceListe& source, const TLibelles& libelles);

// ---- the bulletin's second page ----
// "RSF2_" + code + ".pdf" of the folder found without regard to case, for a code of two ASCII
// letters only; else "RSF2_EN.pdf" there (which may be missing).
std::filesystem::path DocumentRSF2(const std::filesystem::path& repertoire, const std::string& code);

}  // namespace karvelon
