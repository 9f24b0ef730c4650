#pragma once
// The driver form's infringement report and modification list without widgets: the project of
// the infringement report, the parameters of both, the order of the report's infringements and
// the language of the bulletin's second page.
#include <functional>
#include <optional>
#include <string>

#include "display/core/zemListHandle.h"
#include "forms/driver/core/uParametresRapportsConducteur.h"

namespace karvelon {

struct TEntreeProjetRIC {
    std::string Langue;  // GetLocalizerExt
    int Edition = 0;
    bool GraviteEU = false;  // GraviteEUApplicable
    bool AvecGraphique = false;
    bool MontantsBelges = false;  // CP_MontantInfractionsBelges
};
// "RIC_ALL_CYR[_GRAVITE]" for "BGR" whatever the edition, "RIC_SWI_EUR[_GRAVITE]" in edition 2,
// else "RIC_ALL_EUR" followed by "_GRAVITE", "_IMAGES", "_MONTANTS" as they apply.
std::string ProjetRapportInfractions(const TEntreeProjetRIC& entree);

// The common parameters, then the infringement report's ("(UTC)" after the start and end titles
// with the workstation's shift) with the service-time line.
TParametresRapport ParametresRapportInfractions(const TSourceRapportConducteur& source, bool decalage,
                                                const TLibelles& libelles);
// The common parameters, then the modification list's.
TParametresRapport ParametresListeModifications(const TSourceRapportConducteur& source, bool decalage,
                                                const TLibelles& libelles);

// ---- the order of the report's infringements ----
struct TColonneTri {
    TListOrder Ordre;  // the key of the column's cells
    bool Descendante = false;
};
struct TEntreeOrdreRapport {
    bool BoutonTriVisible = false;
    int ModeTri = 0;                    // of the sort button
    std::optional<TColonneTri> Colonne;  // the grid's sort column; none below 1
    int Edition = 0;
};
struct TOrdreRapport {
    std::function<bool(const TModelObject& a, const TModelObject& b)> Avant;
    std::function<bool(const TModelObject& objet)> Filtre;  // empty: every infringement
};
// The sort button's order when it shows; else the grid's sort column, or the start (UTC) newest
// first; kept infringements only in edition 2. Keys compare as the form's list compares them.
TOrdreRapport OrdreRapportInfractions(const TEntreeOrdreRapport& entree);

// ---- the bulletin's second page ----
// The driver's preferred language; when it is empty the first two characters of the program's
// language, trimmed.
std::string LangueDeuxiemePage(const std::string& languePreferee, const std::string& langueProgramme);

}  // namespace karvelon
