#pragma once
// The rules of the driver form that need no widget: what the country settings and the edition
// show at creation, where the tab-strip controls go, the "Repos sur 24 heures" box, the key table,
// the repair of a country reference and the chart view the print command takes.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvelon {

struct TConfigPays;
class TPays;

// The pages of the form's page control, in tab order.
enum TPageConducteur : int { pgIdentite = 0, pgActivites = 1, pgGraphiques = 2, pgInfractions = 3 };
// The sub-pages of "Graphiques".
enum TSousPageGraphique : int { spMois = 0, spSemaine = 1, spJour = 2 };

// ---- creation by settings and edition ----

struct TContexteCreation {
    const TConfigPays& Config;
    int Edition = 0;   // 0 standard, 1 Bulgarian, 2 Swiss
    int LieuType = 0;  // of the open control; 0 without one
};

enum class TEffetCreation {
    Visible,       // the controls are shown exactly when the condition holds
    VisibleActif,  // shown and enabled exactly when it holds
    Drapeau,       // a layout switch of the form, named by its first control ("@...")
};

struct TLigneCreation {
    std::vector<std::string> Controles;  // object names (or the switch's name)
    TEffetCreation Effet = TEffetCreation::Visible;
    std::function<bool(const TContexteCreation&)> Condition;
};

// The layout switches.
inline constexpr const char* kColonneImagesDisque = "@ColonneImagesDisque";  // grid's state column kept
inline constexpr const char* kDatesSansMasque = "@DatesSansMasque";          // date edits without mask
inline constexpr const char* kChronoservicesDecale = "@ChronoservicesDecale";  // 10 less high, 22 lower
// The check boxes move up (the main driver first, the independent box after the ADR dates).
inline constexpr const char* kCasesRemontees = "@CasesRemontees";

// The rows, in the order the constructor applies them.
const std::vector<TLigneCreation>& LignesCreation();

struct TEtatCreation {
    bool Visible = true;
    bool Actif = true;
};
// What the rows give one control (or switch): shown and enabled unless a row says otherwise; the
// later row wins.
TEtatCreation EtatCreation(const TContexteCreation& contexte, std::string_view controle);


// ---- tab strip ----

// The left edge of the tab strip's controls, with W the form's width and P the right panel's.
struct TPlacementOnglet {
    int Label = 0;
    int Modifier = 0;  // the "Modifier" tab button and the first glyph button
    int Glyphe2 = 0;
};
TPlacementOnglet PlaceBoutonsOnglet(int largeurForme, int largeurPanneau, int largeurLabel, int largeurModifier);
// The right panel: 92 pixels on "Identité", none elsewhere.
int LargeurPanneauDroit(int page);

// ---- "Repos sur 24 heures" ----

struct TEtatRepos24H {
    std::optional<bool> Coche;   // none: the box is left as it is
    std::optional<int> Stocke;   // the value written back to the driver
};
// From the driver's CaseCocherRepos24H: 1 unchecked, 2 checked, 0 the default (stored as 2 or 1).
TEtatRepos24H EtatRepos24H(int valeur, bool cocheeParDefaut);

// ---- keys ----

struct TRaccourci {
    int Page = pgIdentite;
    char Lettre = 0;     // upper case
    std::string Bouton;  // object name of the button pressed
    // A further condition of the form (a panel's page); empty: none.
    std::function<bool()> Condition;
};

// The rows of the form (Alt+B, Alt+X on "Infractions"; Alt+H, Alt+O on "Activités").
const std::vector<TRaccourci>& RaccourcisConducteur();

// The button the key presses: the row of the page and letter, with the Alt key alone and the
// shortcuts on; empty otherwise.
std::string BoutonRaccourci(const std::vector<TRaccourci>& table, int page, char lettre, bool alt, bool ctrl, bool shift,
                            bool avecRaccourcis);

// ---- countries ----

// A country reference whose text is set and identifier empty takes the CodeAlpha of the first
// country whose code (or nationality text) equals the text without regard to case; otherwise
// the identifier stays.
std::string IdentifiantPaysRepare(std::string_view texte, std::string_view identifiant,
                                  const std::vector<const TPays*>& pays, bool parNationalite);

// ---- charts ----

// -1 when "Graphiques" is not the active page, else 1, 2 or 3 for the month, week or day sub-page.
int VueGraphiqueActive(int page, int sousPage);

// Whether a page change is refused: during an edit unless the setting allows it.
bool ChangementPageRefuse(bool enEdition, bool changementAutorise);

}  // namespace karvelon
