#pragma once
// User levels and rights of the rights-controlled mode (CP_ActiveDirectory): the level given on the
// command line grants a fixed set of 21 rights, set once at start-up.
#include <array>
#include <cstdint>
#include <string>

namespace karvelon {

inline constexpr std::size_t kNombreDroits = 21;

// Right numbers and what they open.
enum TDroit : std::size_t {
    DroitCreerControle = 0,            // create a control
    DroitSupprimerControle = 1,        // delete a control
    DroitFiches = 2,                   // create, modify and delete records
    DroitInfractions = 3,              // search, add, edit and delete infringements
    DroitImpression = 4,               // print
    DroitLecture = 5,                  // read cards, keys, files; analyse and import
    DroitMenuUtilitaires = 6,          // the utilities menu and the keys F7 to F12
    DroitForcesControle = 10,          // control forces, units and services
    DroitLieux = 11,                   // communes, roads and areas
    DroitListesReference = 12,         // grades, force types, licence categories, brands
    DroitReglementations = 13,         // regulations, NATINF codes, statistics
    DroitRepertoiresTravail = 14,      // working-folder settings
    DroitParametresGeneraux = 15,      // general settings
    DroitLangue = 16,                  // choice of the language
    DroitPaysDepartements = 17,        // countries and departments lists
    DroitPaysParF10 = 18,              // F10: countries list
    DroitDepartementsParF11 = 19,      // F11: departments list
    DroitViderDepartementsParF12 = 20  // F12: emptying the departments list
};

using TDroitsUtilisateur = std::array<bool, kNombreDroits>;

// The rights in force; all false until AppliqueDroitsUtilisateur.
const TDroitsUtilisateur& DroitsUtilisateur();

// Clears the rights, then grants those of the level (0 to 4); any other level grants none.
void AppliqueDroitsUtilisateur(std::int32_t niveau);

// The name of the level 0 to 4 ("Invité" ... "Super Administrateur"); empty for any other value.
std::string GetLibelleNiveauUtilisateur(std::int32_t niveau);

// Keeps the rights for one scope and puts them back at the end (tests).
class DroitsUtilisateurGuard {
public:
    DroitsUtilisateurGuard();
    ~DroitsUtilisateurGuard();
    DroitsUtilisateurGuard(const DroitsUtilisateurGuard&) = delete;
    DroitsUtilisateurGuard& operator=(const DroitsUtilisateurGuard&) = delete;

private:
    TDroitsUtilisateur saved_;
};

}  // namespace karvelon
