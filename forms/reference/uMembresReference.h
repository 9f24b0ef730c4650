#pragma once
// The table of the reference-table forms: for each form its class name, caption, the model class
// it lists with its typed order, its fields (label, member, length, editor), the
// required fields in the order they are checked with their messages, the field focused after
// Créer and Modifier, and whether it never leaves consultation. TFormReferenceListe builds a form
// from one line.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "display/core/zemListHandle.h"
#include "model/framework/zemModelClass.h"

namespace karvelon {

enum class TEditeurReference {
    Texte,  // a bound edit
    Case,   // a bound check box (its label is its caption)
    Role,   // a bound combo box over the instances of the role's class (or over a role path)
    Liste,  // a plain list of texts written into a text member
    Memo,   // a bound memo (long texts)
};

struct TChampReference {
    std::string Membre;  // member path from the listed object
    std::string Label;   // caption beside the editor
    TEditeurReference Editeur = TEditeurReference::Texte;
    int Longueur = 0;    // edit limit; 0: the member's own
    std::string Bulle;   // tool tip
    bool LectureSeule = false;
    bool Cache = false;
    bool Etoile = false;  // a star after the editor marks it required
    // Role: the choices are the list this path reaches from the listed object (empty: every
    // instance of the role's class), in this order (empty: the space's).
    std::string Choix;
    TListOrder OrdreChoix;
    // Liste: the texts offered.
    std::vector<std::string> Items;
    // A button beside the editor that opens this reference form (empty: none).
    std::string Forme;
    bool BoutonCache = false;
};

struct TObligatoire {
    std::string Membre;
    std::string Message;  // label name of the message; empty: "LabelSChampsVideImpossible"
    bool (*Condition)() = nullptr;  // checked only when it says so
};

struct TMembreReference {
    std::string Classe;   // the form's class name
    std::string Caption;
    TModelClassInfoFn ClasseModele = nullptr;
    // The order of the list; empty: the space's.
    TListOrder Ordre;
    std::string Affichage;  // the grid's text; empty: the object's default text
    std::string Page;       // caption of the detail page
    std::vector<TChampReference> Champs;
    std::vector<TObligatoire> Obligatoires;
    std::string PremierChamp;  // member focused after Créer and Modifier
    bool ConsultationSeule = false;  // the five edit buttons stay disabled
    bool ObligatoireSiCourant = false;  // the checks run only when an object is current
};

// Every line, in the order of the forms' table.
std::span<const TMembreReference> MembresReference();
// The line of a form class; EZEMException for a class the table lacks.
const TMembreReference& MembreReference(std::string_view classe);

}  // namespace karvelon
