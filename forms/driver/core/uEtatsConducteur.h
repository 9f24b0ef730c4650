#pragma once
// The editing states and the rights of the driver form, without widgets: what is read-only,
// enabled and visible for a consultation or an edit of the current driver, and which commands the
// user's rights show.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvelon {

struct TConfigPays;

enum class TPropriete { LectureSeule, Actif, Visible };

struct TEtatControle {
    std::string Controle;  // object name
    TPropriete Propriete = TPropriete::LectureSeule;
    bool Valeur = false;
};

// ---- editing ----

struct TContexteEdition {
    bool Consultation = true;
    bool CreationAutomatique = false;  // the driver was made from a card (with the control model open)
    bool ADR = false;
    bool CarteFormation = false;
    bool Independant = false;
    bool ListeVide = true;
    bool AvecLectures = false;
};

// The first group (civility, licence category, nationality, licence country), whose setting ends
// at its first error.
const std::vector<std::string>& PremierGroupeEdition();

// The state of every control the editing touches, the first group first.
std::vector<TEtatControle> EtatsEdition(const TContexteEdition& contexte);
// One control's property among them; none when the editing leaves it.
std::optional<bool> EtatEdition(const TContexteEdition& contexte, std::string_view controle, TPropriete propriete);

// ---- rights ----

struct TContexteDroits {
    const TConfigPays& Config;
    bool Droits[21] = {};    // the user's rights, by number
    std::string Langue;      // the language extension ("FRA", "BGR" ...)
    int Edition = 0;
    int LieuType = 0;
    int Page = 0;
};

struct TEtatDroits {
    std::vector<TEtatControle> Visibles;
    bool BoutonsOngletPermis = true;
    std::optional<int> PositionInfraction;  // the "&Infraction" report button's left edge
};

TEtatDroits EtatDroits(const TContexteDroits& contexte);
// One command's visibility among them; none when the rights leave it.
std::optional<bool> VisibiliteDroits(const TContexteDroits& contexte, std::string_view controle);

// ---- validation ----

enum class TAvertissementAge { Aucun, PlusDe75, MoinsDe18 };
// Today later than the birth date plus limiteJours gives the first warning; earlier than the
// birth date plus 6570 days the second.
TAvertissementAge ControleAge(double naissance, double aujourdhui, int limiteJours);

enum class TRefusSaisie { Aucun, Nom, Prenom, Nationalite };
// What a driver lacks: a name or first name (the focus goes to the one missing, the first name
// when the name is set), then a nationality in edition 0.
TRefusSaisie RefusSaisie(std::string_view nom, std::string_view prenom, std::string_view nationalite, int edition);

}  // namespace karvelon
