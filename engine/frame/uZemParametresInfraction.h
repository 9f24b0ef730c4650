#pragma once
// Engine parameter keys with their types and built-in defaults, and the routines that ask them.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/frame/uZemModuleCalcul.h"
#include "engine/frame/uzemDictionnaireDonnee.h"
#include "tacho/model/zemVariant.h"

namespace karvelon {

// The modules that ask parameters (bits of TCleParametre::DemandePar).
enum TModuleMoteur : unsigned {
    mmEU = 1,      // EU/AETR/French rule module
    mmCH = 2,      // Swiss rule module
    mmCH11 = 4,    // Swiss 2011 rule module
    mmCUT = 8,     // day and service cutting
    mmCUTCH = 16,  // Swiss day cutting
};

// Value types of the defaults. Spans are TDateTime durations in days, times of day fractions of
// a day; a date default is a date-typed variant holding a span. Whatever type an answer has, a
// module reads it through the variant's conversions (TVariant::AsFloat, AsInteger, AsBoolean,
// AsString): an integer read as a real is a span in days.
enum class TTypeParametre { Texte, Booleen, Entier, Nombre, Duree, HeureDuJour, Date };

struct TDefautParametre {
    TTypeParametre Type;
    TVariant Valeur;
};

struct TCleParametre {
    std::string Cle;  // exact, case-sensitive
    TDefautParametre Defaut;
    TVariant DefautCH11;  // empty when the Swiss 2011 module uses Defaut too
    unsigned DemandePar = 0;
    int Groupe = 0;  // group of LoadParametresInfraction (1 to 3), 0 when it does not ask the key
};

// Every key, in the order in which the EU rule module asks them, then the keys that only other
// modules ask.
const std::vector<TCleParametre>& TableParametres();
const TCleParametre* TrouveParametre(const std::string& Cle);  // nullptr for an unknown key

// A module asked a key that the table does not give it: a fault of the program.
class EParametreInconnu : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The default of a key for a module. EParametreInconnu when the table does not hold the key or
// does not mark it as asked by the module.
TVariant DefautParametre(const std::string& Cle, TModuleMoteur Module = mmEU);

// Copies Defaut, lets Handler replace it, stores the result under Key.
void DemandeParametre(const TVariant& Defaut, const std::string& Key,
                      TZemDictionnaireDonnee& Dictionary, const TOnNeedParametrage& Handler);

// Asks each key with its default for the module, in the order given, and stores the answers
// (EParametreInconnu for a key the table does not give the module).
void DemandeParametres(const std::vector<std::string>& Cles, TModuleMoteur Module,
                       TZemDictionnaireDonnee& Dictionary, const TOnNeedParametrage& Handler);

// Stores the defaults for the module of every key it asks, without asking.
void StockeDefautsParametres(TModuleMoteur Module, TZemDictionnaireDonnee& Dictionary);

// Asks the EU rule module's keys, in table order: group 1 when Genre = 0, group 2 when Genre < 3,
// group 3 when Genre is 0 or 2. Does nothing without a dictionary or without a handler.
void LoadParametresInfraction(int Genre, TZemDictionnaireDonnee* Dictionary,
                              const TOnNeedParametrage& Handler);

}  // namespace karvelon
