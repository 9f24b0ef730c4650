#pragma once
// The field editor of the test program's forms: a field is a label, a type, a value and its
// check; it is edited with the line editor until its value passes the check or Escape comes
// twice. A form edits its fields in order.
#include <string>
#include <vector>

#include "scanner-console/common/EditeurLigne.h"
#include "scanner-console/common/Fenetres.h"

namespace karvelon::console {

// One field. Types: "N" a number within the bounds (an integer when it has no decimals), "T"
// exactly one of the allowed characters, "U" only allowed characters, any other type free text.
struct TChampSaisie {
    std::string Libelle;  // drawn before the value, one blank between them
    char Type = 'Y';
    std::string Valeur;
    int Colonne = 60;  // of the value, in the current window
    int Ligne = 1;
    int Largeur = 1;  // the most characters typed
    int Decimales = 0;
    std::string Aide;  // the help line shown while the field is edited
    double Minimum = 0;
    double Maximum = 0;
    std::string Autorises;  // "T" and "U": the allowed characters
};

// What a check found.
enum class TVerification {
    Bonne,
    HorsPlage,     // "N": not a number, or outside the bounds
    CodeInterdit,  // "T" and "U"
};

// Checks the value; a good number is rewritten with the field's width and decimals.
TVerification VerifieChamp(TChampSaisie& champ);

// The number of a "N" value written with the field's width and decimals; the value as it is when
// it is not a number.
std::string FormateValeur(const TChampSaisie& champ, const std::string& valeur);

// The texts and places of the editor's messages.
struct TTextesSaisie {
    std::string PlageDeSaisie;   // before the bounds: "Plage de saisie "
    std::string A;               // between them: " à "
    std::string CodesAutorises;  // a refused "T" or "U" value
    int LigneMessage = kLignes;  // the help line and the messages, in the current window
    int TypeSaisie = -1;         // the scheme of the value being edited; -1: the form's
};

// The message of a refused value.
std::string MessageRefus(const TChampSaisie& champ, TVerification verification, const TTextesSaisie& textes);

// The label and the value on their line.
void DessineChamp(IConsole& console, const TChampSaisie& champ);

// Edits the field until its value passes the check (a refused value sounds the error tone, shows
// why and is edited again) or Escape (or a page or function key) comes twice, which leaves the
// value as it was. Returns the line editor's last exit code.
int EditeChamp(TFenetres& fenetres, TChampSaisie& champ, const TTextesSaisie& textes);

// Edits the fields from the first: Enter and the down arrow go to the next one, the up arrow to
// the previous one (the first stays); the form ends after the last field or when one is left
// with Escape, a page key or a function key. Returns the last exit code.
int EditeChamps(TFenetres& fenetres, std::vector<TChampSaisie>& champs, const TTextesSaisie& textes);

}  // namespace karvelon::console
