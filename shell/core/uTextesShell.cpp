/*
 * Supplies the shell's texts, with French wording as the default. Callers go through
 * GetTextesShell, which returns the object installed by SetTextesShell or, without one, a built-in
 * instance of the base class. A derived class that overrides some of the texts keeps the French
 * for the rest.
 */
#include "shell/core/uTextesShell.h"

namespace karvelon {

namespace {

// Not owned: the installed object must outlive its use here.
const ITextesShell* gTextes = nullptr;

}  // namespace

std::string ITextesShell::LabelSConducteurInconnu() const { return "Conducteur inconnu"; }
std::string ITextesShell::GetSLeFichierSuivantEstInvalide() const { return "Le fichier suivant est invalide"; }
std::string ITextesShell::GetSInvite() const { return "Invité"; }
std::string ITextesShell::GetSSaisie() const { return "Saisie"; }
std::string ITextesShell::GetSControleur() const { return "Contrôleur"; }
std::string ITextesShell::GetSAdministrateur() const { return "Administrateur"; }
std::string ITextesShell::GetSSuperAdministrateur() const { return "Super Administrateur"; }
std::string ITextesShell::GetSOTR1() const { return "OTR1"; }
std::string ITextesShell::GetSOTR2() const { return "OTR2"; }
// Ends with an opening quote, so the caller adds the name and the closing quote.
std::string ITextesShell::GetSSupprimer() const { return "Supprimer \""; }
std::string ITextesShell::GetSCharEntreprise() const { return "E"; }
std::string ITextesShell::GetSCharRoute() const { return "R"; }
std::string ITextesShell::GetSControlePeriode() const { return "Contrôle période"; }
std::string ITextesShell::GetSEntreprise() const { return "Entreprise"; }
std::string ITextesShell::GetSVoulezVousSupprime1() const { return "Voulez-vous supprimer le contrôle"; }
std::string ITextesShell::GetSFichierIntrouvable() const { return "Fichier introuvable"; }
std::string ITextesShell::LabelSSuppression() const { return "Suppression"; }
std::string ITextesShell::LabelSAnnulation() const { return "Annulation"; }

const ITextesShell& GetTextesShell() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const ITextesShell builtIn;
    return gTextes != nullptr ? *gTextes : builtIn;
}

// Null brings the built-in texts back.
void SetTextesShell(const ITextesShell* textes) { gTextes = textes; }

}  // namespace karvelon
