#pragma once
// The rules of the company form's pages "Cartes lues" and "Infractions" and of its printed sheet,
// without widgets: the texts of the grids, the card's checks, the deletion question, the rights of
// the infringement buttons, the key table, the sheet's parameters and the values a refused change
// of an infringement gets back.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/company/core/uReglesEntreprise.h"
#include "forms/driver/core/uReglesConducteur.h"
#include "model/framework/zemModelTypes.h"
#include "shell/core/uParametresRapports.h"
#include "tacho/model/uZemFormatSettings.h"

namespace karvelon {

class TModelObject;

// ---- company cards ----

// The grid's "Date d'archivage - Nom de l'entreprise": the short date, " - ", the name.
std::string TexteCarteEntreprise(TDateTime dateArchivage, const std::string& nom, const TZemFormatSettings& format);

// The first check a card fails at "Valider": its name, then its number.
struct TErreurCarte {
    std::string Message;  // label name
    std::string Champ;    // object name of the field focused
    bool operator==(const TErreurCarte&) const = default;
};
std::optional<TErreurCarte> VerifieCarte(std::string_view nom, std::string_view numero);
inline constexpr int kLongueurNumeroCarte = 16;

// The deletion question: the text "Supprimer" as it stands, a blank, the card's text, a blank, a
// double quote, a blank and a question mark.
std::string QuestionSuppressionCarte(const std::string& supprimer, const std::string& carte);

// ---- company infringements ----

// "Description": start and end as short date and time, " -> ", " - ", the title.
std::string DescriptionInfraction(TDateTime debutLocal, TDateTime finLocal, const std::string& intitule,
                                  const TZemFormatSettings& format);

struct TColonneInfractionEntreprise {
    std::string Titre;
    std::string Expression;
    int Largeur = 0;
    bool operator==(const TColonneInfractionEntreprise&) const = default;
};
// The grid's columns; with codeNatinf the first column reading "codeinf_eu" reads "natinf",
// otherwise the first one reading "natinf" reads "codeinf_eu".
std::vector<TColonneInfractionEntreprise> ColonnesInfractionsEntreprise(bool codeNatinf);

// Adding and changing an infringement need the pseudo-driver and, in the rights-controlled mode,
// the infringement right.
bool InfractionsModifiables(bool pseudoConducteur, bool activeDirectory, bool droitInfractions);

// Alt+B on "Infractions" presses "Supprimer une infraction".
const std::vector<TRaccourci>& RaccourcisEntreprise();

// The stored and transient values of an object, written back on demand (a change refused).
class TValeursObjet {
public:
    explicit TValeursObjet(const TModelObject& objet);
    void Restaure(TModelObject& objet) const;

private:
    std::vector<std::pair<int, std::optional<TModelValue>>> valeurs_;  // by member, none when null
};

// ---- the company sheet ----

// The sheet's parameters that print the caption of one of the form's objects.
struct TLibelleFiche {
    const char* Parametre;
    const char* Objet;
};
const std::vector<TLibelleFiche>& LibellesFicheEntreprise();

struct TSourceFicheEntreprise {
    // The caption of one of the form's objects (page, label, group, radio item) by object name.
    std::function<std::string(std::string_view objet)> Libelle;
    TCreationEntreprise Creation;  // what the settings and the edition show
    int TypeActivite = -1;          // the radio groups' choices, -1 without one
    int ModeFonctionnement = -1;
    std::string Region;             // the region box's text
    std::string CorpsControle;      // the workstation's control force and its department's code
    std::string Resume;             // of the current control
    std::string TitreApplication;   // empty with CP_PaysSet
};
// Every parameter the form sets, in order (the common header is the runner's).
TParametresRapport ParametresFicheEntreprise(const TSourceFicheEntreprise& source, const TLibelles& libelles);
// The report texts hidden with CP_ActivityTypeForEachVehicle.
const std::vector<std::string>& TextesActiviteFiche();
inline constexpr const char* kProjetFicheEntreprise = "REntreprise";

}  // namespace karvelon
