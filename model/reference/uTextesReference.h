#pragma once
// Translatable texts that the reference model and the persistence ask of the application shell.
#include <string>
#include <vector>

#include "model/reference/uListesReference.h"

namespace karvelon {

// The defaults are the built-in French texts; the shell installs its own implementation.
class ITextesReference {
public:
    virtual ~ITextesReference() = default;

    // Item of the translatable list of place kinds: 0 "Bureau", 1 "Entreprise", 2 "Aire : ",
    // 3 "Autre lieu : "; empty for any other kind.
    virtual std::string GetLibelleTypeLieu(int kind) const;
    // Shown when the company-control data of a control archive cannot be read.
    virtual std::string LabelSErreurOuvertureFichierCtrlEntrepriseDAT() const;
    // Heads the list of the control files that the index of stored controls could not read.
    virtual std::string LabelSFichiersControleIllisibles() const;
    // Heads the list of the control files that a search or the statistics could not read.
    virtual std::string LabelSFichiersControleNonPrisEnCompte() const;
    // Items of a translatable reference list (see uListesReference.h); the built-in French items
    // by default.
    virtual std::vector<std::string> ListeReference(TListeReference liste) const;
};

// The installed texts, or the built-in ones when none are installed.
const ITextesReference& GetTextesReference();

// Installs the shell's texts (not owned: the shell keeps them alive until it installs nullptr,
// which restores the built-in ones).
void SetTextesReference(const ITextesReference* textes);

}  // namespace karvelon
