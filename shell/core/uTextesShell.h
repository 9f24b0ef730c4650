#pragma once
// Translatable texts that the shell's core shows. The defaults are the built-in French texts; the
// texts table of the shell installs its own implementation at start-up.
#include <string>

namespace karvelon {

class ITextesShell {
public:
    virtual ~ITextesShell() = default;

    // First name given to a disc image whose driver has neither first nor last name.
    virtual std::string LabelSConducteurInconnu() const;   // "Conducteur inconnu"
    // Head of the message naming a parameter file that failed its check.
    virtual std::string GetSLeFichierSuivantEstInvalide() const;  // "Le fichier suivant est invalide"
    // Names of the user levels 0 to 4.
    virtual std::string GetSInvite() const;                // "Invité"
    virtual std::string GetSSaisie() const;                // "Saisie"
    virtual std::string GetSControleur() const;            // "Contrôleur"
    virtual std::string GetSAdministrateur() const;        // "Administrateur"
    virtual std::string GetSSuperAdministrateur() const;   // "Super Administrateur"
    // Names of the two regulation versions in the title.
    virtual std::string GetSOTR1() const;                  // "OTR1"
    virtual std::string GetSOTR2() const;                  // "OTR2"
    // Head of the question before a deletion from a list form.
    virtual std::string GetSSupprimer() const;             // "Supprimer \""
    // Texts of a new control and of its deletion.
    virtual std::string GetSCharEntreprise() const;        // "E"
    virtual std::string GetSCharRoute() const;             // "R"
    virtual std::string GetSControlePeriode() const;       // "Contrôle période"
    virtual std::string GetSEntreprise() const;            // "Entreprise"
    virtual std::string GetSVoulezVousSupprime1() const;   // "Voulez-vous supprimer le contrôle"
    virtual std::string GetSFichierIntrouvable() const;    // "Fichier introuvable"
    virtual std::string LabelSSuppression() const;         // "Suppression"
    virtual std::string LabelSAnnulation() const;          // "Annulation"
};

// The installed texts, or the built-in ones when none are installed.
const ITextesShell& GetTextesShell();

// Installs the shell's texts (not owned: the shell keeps them alive until it installs nullptr,
// which restores the built-in ones).
void SetTextesShell(const ITextesShell* textes);

}  // namespace karvelon
