#pragma once
// The rules of the vehicle form that need no widget: the radio rows of the technical-control and
// dangerous-goods pages and their tags, the combos' lists, what the country settings and the
// edition show, the page rules and the company-lock and calibration texts.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tacho/model/zemDates.h"

namespace karvelon {

struct TConfigPays;
class TEventCompanyLock;
class TEventVuCalibration;

// The pages of the form's page control, in tab order.
enum TPageVehicule : int {
    pvIdentite = 0,
    pvControleTechnique = 1,
    pvMarchandise = 2,
    pvActivites = 3,
    pvGraphiques = 4,
    pvDiagramme = 5,
};

// ---- radio rows ----

// One family of radio rows: tag = Base + 4 × row + column; the column's code is stored in the
// row's attribute. With a summary, row 0 stands for the whole group.
struct TFamilleRadio {
    std::string Titre;
    int Base = 0;
    std::vector<std::string> Colonnes;  // captions
    std::vector<std::string> Codes;     // one per column
    struct TLigne {
        std::string Attribut;
        std::string Libelle;
    };
    std::vector<TLigne> Lignes;
    bool AvecResume = false;
};

// The technical-control rows (1000), then the three dangerous-goods groups (2000, 3000, 4000).
const std::vector<TFamilleRadio>& FamillesRadio();
int TagRadio(const TFamilleRadio& famille, int ligne, int colonne);

struct TCibleRadio {
    const TFamilleRadio* Famille = nullptr;
    int Ligne = 0;
    int Colonne = 0;
    std::string Attribut;
    std::string Code;
};
// The row and code a button's tag stands for; none for a tag of no family.
std::optional<TCibleRadio> CibleTag(int tag);
// The column whose code equals the stored value; -1 when none does.
int ColonneCochee(const TFamilleRadio& famille, std::string_view valeur);

// ---- combos ----

const std::vector<std::string>& ItemsCategorieVehicule();
const std::vector<std::string>& ItemsPoidsTotal();
const std::vector<std::string>& ItemsSilhouette();
// The PTAC combo lists persons when the category holds "*" or is "TCP".
bool PTACEnPersonnes(std::string_view categorie);
const std::vector<std::string>& ItemsPTAC(std::string_view categorie);

// ---- layout by settings and edition ----

struct TContexteDisposition {
    const TConfigPays& Config;
    int Edition = 0;  // 0 standard, 1 Bulgarian, 2 Swiss
};

enum class TEffetDisposition {
    Visible,       // the controls are shown exactly when the condition holds
    VisibleActif,  // shown and enabled exactly when it holds
    Drapeau,       // a layout switch of the form, named by its first entry ("@...")
};

struct TLigneDisposition {
    std::vector<std::string> Controles;
    TEffetDisposition Effet = TEffetDisposition::Visible;
    std::function<bool(const TContexteDisposition&)> Condition;
};

// The layout switches.
inline constexpr const char* kImmatriculationEtroite = "@ImmatriculationEtroite";  // 25 pixels narrower
inline constexpr const char* kMiseEnCirculationRemontee = "@MiseEnCirculationRemontee";  // on the PTAC row
inline constexpr const char* kDatesSansMasqueVehicule = "@DatesSansMasque";
inline constexpr const char* kCategorieListeGenerique = "@CategorieListeGenerique";  // group "TV"
inline constexpr const char* kControleTechniqueLong = "@ControleTechniqueLong";  // 345 pixels, else 318

const std::vector<TLigneDisposition>& LignesDisposition();

struct TEtatDisposition {
    bool Visible = true;
    bool Actif = true;
};
// What the rows give one control (or switch): shown and enabled unless a row says otherwise; the
// later row wins.
TEtatDisposition EtatDisposition(const TContexteDisposition& contexte, std::string_view controle);
// The technical-control group's height.
int HauteurControleTechnique(int edition);

// ---- pages ----

bool BoutonsOngletVisibles(int page);
// The right panel: 92 pixels on the identity and the two check pages, none elsewhere.
int LargeurPanneauVehicule(int page);

// ---- readings ----

struct TTexteVerrouillage {
    std::string Societe;  // name(nation card number), or "/"
    std::string Adresse;  // or "/"
};
TTexteVerrouillage TexteVerrouillage(const TEventCompanyLock* verrou);
// The next calibration's date and time, or "/".
std::string TexteProchainEtalonnage(const TEventVuCalibration* etalonnage);

}  // namespace karvelon
