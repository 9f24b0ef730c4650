#include "shell/core/uDroitsUtilisateur.h"

#include "shell/core/uTextesShell.h"

namespace karvelon {

namespace {

constexpr std::int32_t kNombreNiveaux = 5;

// For each right, whether the levels 0 to 4 have it.
constexpr std::array<std::array<bool, kNombreNiveaux>, kNombreDroits> kDroitsParNiveau{{
    {false, false, false, false, true},  // 0 create a control
    {false, false, false, false, true},  // 1 delete a control
    {false, true, true, true, true},     // 2 records
    {false, false, true, true, true},    // 3 infringements
    {true, true, true, true, true},      // 4 printing
    {false, true, true, true, true},     // 5 reading data
    {false, false, true, true, true},    // 6 utilities menu, F7 to F12
    {false, false, false, false, true},  // 7
    {false, false, false, false, true},  // 8
    {false, false, false, false, true},  // 9
    {false, false, false, true, true},   // 10 control forces
    {false, false, false, true, true},   // 11 places
    {false, false, false, true, true},   // 12 reference lists
    {false, false, true, true, true},    // 13 regulations, NATINF, statistics
    {false, false, false, true, true},   // 14 working folders
    {false, false, true, true, true},    // 15 general settings
    {false, false, true, true, true},    // 16 language
    {false, false, true, true, true},    // 17 countries and departments
    {false, false, false, true, true},   // 18 F10
    {false, false, false, true, true},   // 19 F11
    {false, false, false, true, true},   // 20 F12
}};

TDroitsUtilisateur& Droits() {
    static TDroitsUtilisateur droits{};
    return droits;
}

bool NiveauConnu(std::int32_t niveau) { return niveau >= 0 && niveau < kNombreNiveaux; }

}  // namespace

const TDroitsUtilisateur& DroitsUtilisateur() { return Droits(); }

void AppliqueDroitsUtilisateur(std::int32_t niveau) {
    Droits().fill(false);
    if (!NiveauConnu(niveau)) return;
    for (std::size_t droit = 0; droit < kNombreDroits; ++droit)
        Droits()[droit] = kDroitsParNiveau[droit][static_cast<std::size_t>(niveau)];
}

std::string GetLibelleNiveauUtilisateur(std::int32_t niveau) {
    const ITextesShell& textes = GetTextesShell();
    switch (niveau) {
        case 0: return textes.GetSInvite();
        case 1: return textes.GetSSaisie();
        case 2: return textes.GetSControleur();
        case 3: return textes.GetSAdministrateur();
        case 4: return textes.GetSSuperAdministrateur();
        default: return {};
    }
}

DroitsUtilisateurGuard::DroitsUtilisateurGuard() : saved_(Droits()) {}
DroitsUtilisateurGuard::~DroitsUtilisateurGuard() { Droits() = saved_; }

}  // namespace karvelon
