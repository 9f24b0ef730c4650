/*
 * Holds the installed shell and the regulation flag as plain process-wide state that the parameter
 * answers read. While no shell is installed, a built-in one answers with neutral defaults, so
 * callers get a usable reference either way. The flag starts false and keeps its last value until
 * it is set again.
 */
#include "model/link/uLienZemBoldServices.h"

#include <array>

namespace karvelon {

namespace {

const ILienZemBoldShell* gShell = nullptr;
bool gReglementationEnVigueur = false;

constexpr std::array<const char*, 27> kTextes{
    "Inconnu",
    "Type de repos",
    "Lieu de repos",
    "Type d'activité",
    "Type de hors champs",
    "Date/Heure de début",
    "Durée",
    "Repos en équipage",
    "Equipage",
    "Modification manuelle du repos",
    "Journalier",
    "Hebdomadaire",
    "Domicile",
    "Deplacement",
    "Oui",
    "Non",
    "Conduite",
    "Repos",
    "Travail",
    "Dispo",
    "Multiple",
    "Segment concerné",
    "Inconnu",
    "Hors champs",
    "Ferry/Train",
    "Trajet privé",
    "Activité F/T",
};
// Checks the number of texts only, not their order: a text added or moved in the enum has to be
// added or moved at the same place in the table.
static_assert(kTextes.size() == static_cast<std::size_t>(TTexteModif::ShcActiviteFerryTrain) + 1);

}  // namespace

ILienZemBoldShell::~ILienZemBoldShell() = default;

TModelSpace* ILienZemBoldShell::Reference() const { return nullptr; }
int ILienZemBoldShell::GetModeApplication() const { return 0; }
bool ILienZemBoldShell::IsModeMiseAuPoint() const { return false; }
bool ILienZemBoldShell::GraviteEUApplicable() const { return false; }
TParametresPaysLien ILienZemBoldShell::ParametresPays() const { return {}; }
std::string ILienZemBoldShell::RepertoireExecutable() const { return {}; }

std::string ILienZemBoldShell::Texte(TTexteModif texte) const {
    const auto index = static_cast<std::size_t>(texte);
    return index < kTextes.size() ? kTextes[index] : kTextes[0];
}

void ILienZemBoldShell::Sablier(bool) const {}

const ILienZemBoldShell& GetLienZemBoldShell() {
    static const ILienZemBoldShell builtIn;
    return gShell != nullptr ? *gShell : builtIn;
}

void SetLienZemBoldShell(const ILienZemBoldShell* shell) { gShell = shell; }

bool GetReglementationEnVigueur() { return gReglementationEnVigueur; }
void SetReglementationEnVigueur(bool enVigueur) { gReglementationEnVigueur = enVigueur; }

bool CodeInterneContient(std::int32_t value, std::int32_t code) {
    if (value < 0) return false;
    // The test comes after the body so that 0 still counts as one pair, 00. For 1203 the loop
    // compares 3, then 12, and stops when the quotient reaches 0.
    do {
        if (value % 100 == code) return true;
        value /= 100;
    } while (value > 0);
    return false;
}

}  // namespace karvelon
