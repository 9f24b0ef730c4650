#pragma once
// The rules of the control form's reports, without Qt: which company infringement project runs,
// which report buttons show, the control force of the common parameters and the document of the
// bulletin's second page.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/core/uParametresRapports.h"

namespace karvelon {

struct TEntreeProjetResume {
    bool GraviteEU = false;  // the control's period starts on or after the EU gravity date
    bool LangueBGR = false;
    bool Edition2 = false;
    bool AvecImages = false;
    bool MontantsBelges = false;  // CP_MontantInfractionsBelges
};
// The code of the company infringement project ("RIE_ALL_EUR_GRAVITE_IMAGES", ...).
std::string ProjetResumeInfractions(const TEntreeProjetResume& entree);

struct TEntreeBoutonsRapports {
    bool PageBulletin = false;  // "Bulletin de contrôle" is the active page
    bool RapportsAvecGraphique = false;
    bool LangueBGR = false;
    bool Edition2 = false;
    bool HideADRCT = false;
    bool BulletinSurConducteurCourant = false;
    bool HideRSFOnEntrepriseControl = false;
    int LieuType = 0;
    bool RapportTableauResume = false;
    bool ModeDroits = false;      // CP_ActiveDirectory
    bool DroitImpression = true;  // right 4
};
struct TBoutonsRapports {
    bool Resume = false;
    bool Images = false;
    bool MDCT = false;
    bool Bulletin = false;
    bool TableauResume = false;
    int LargeurResume = 90;  // 64 beside the images button
};
TBoutonsRapports BoutonsRapports(const TEntreeBoutonsRapports& entree);

// "CorpsControle": the control force, a blank and its department's code when it has one.
std::string CorpsControleRapport(const std::string& fdcNom, const std::optional<std::string>& codeDepartement);

// ---- the parameters of the runs ----
struct TSourceRapportsControle {
    std::string CorpsControle;     // CorpsControleRapport
    std::string TitreApplication;  // empty with CP_PaysSet
    bool Decalage = false;         // the workstation's EnableDecalage is 1
    bool SeulementRetenues = false;  // CP_RecapInfractionEntrepriseSeulementRetenues
};
TParametresRapport ParametresResumeInfractions(const TSourceRapportsControle& source, const TLibelles& libelles);

// The three summary tables in their order.
struct TTableauResume {
    std::string Projet;
    std::string Suffixe;  // of the report type
    std::vector<std::pair<std::string, int>> Colonnes;  // parameter, index of the title (-1: empty)
};
const std::vector<TTableauResume>& TableauxResume();
TParametresRapport ParametresTableauResume(const TTableauResume& tableau, const TSourceRapportsControle& source,
                                           const std::string& resume, const std::vector<std::string>& titres,
                                           const TLibelles& libelles);

// The dangerous-goods sheet of edition 1 ("MD_BGR"), and of the others ("MDCT_FR").
TParametresRapport ParametresMDBGR(const std::optional<std::string>& corpsControle, const TLibelles& libelles);
struct TSourceMDCT {
    bool Decalage = false;
    std::vector<std::string> Lignes;  // ListBoxMDCT
    std::string FDCNom, FDCVille, ControleurPrenom, ControleurNom;
};
TParametresRapport ParametresMDCT(const TSourceMDCT& source);

// The second page of the bulletin in the folder: "RSF2_" + the language's first two characters
// (trimmed) + ".pdf" found without regard to case, else "RSF2_EN.pdf" there.
std::filesystem::path DocumentDeuxiemePage(const std::filesystem::path& repertoire, const std::string& langue);

}  // namespace karvelon
