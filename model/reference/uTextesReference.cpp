/*
 * Supplies the built-in French texts as default method bodies that an installed implementation may
 * override one by one. A single program-wide pointer selects the implementation, and the getter
 * reads it at each call, so an installation takes effect from the next call.
 */
#include "model/reference/uTextesReference.h"

#include <array>

namespace karvelon {

namespace {

const ITextesReference* gInstalled = nullptr;

}  // namespace

std::string ITextesReference::GetLibelleTypeLieu(int kind) const {
    static const std::array<const char*, 4> kLabels = {"Bureau", "Entreprise", "Aire : ", "Autre lieu : "};
    // Tested before the cast, which would turn a negative kind into a huge index: 3 gives the last
    // label, 4 an empty string.
    if (kind < 0 || kind >= static_cast<int>(kLabels.size())) return std::string();
    return kLabels[static_cast<std::size_t>(kind)];
}

std::string ITextesReference::LabelSErreurOuvertureFichierCtrlEntrepriseDAT() const {
    return "Erreur d'ouverture du fichier \"CtrlEntreprise.DAT\"";
}

std::string ITextesReference::LabelSFichiersControleIllisibles() const {
    return "Fichiers de contrôle illisibles, absents de la liste des contrôles :";
}

std::string ITextesReference::LabelSFichiersControleNonPrisEnCompte() const {
    return "Fichiers de contrôle illisibles, non pris en compte :";
}

std::vector<std::string> ITextesReference::ListeReference(TListeReference liste) const {
    return ListeReferenceFrancaise(liste);
}

const ITextesReference& GetTextesReference() {
    // Constructed at the first call and kept until the program ends.
    static const ITextesReference builtIn;
    return gInstalled != nullptr ? *gInstalled : builtIn;
}

void SetTextesReference(const ITextesReference* textes) { gInstalled = textes; }

}  // namespace karvelon
