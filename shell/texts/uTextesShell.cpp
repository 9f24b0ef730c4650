/*
 * Passes the text requests of the control model, the reference model and the shell core on to one
 * catalogue, by getter, label name or list name. The classes hold a reference, so the catalogue
 * must outlive them; a string already returned keeps the language it was read in.
 */
#include "shell/texts/uTextesShell.h"

#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

// The header declares its overrides from the same name list, so a name added there needs a getter
// of that name in both the interface and the catalogue.
#define KV_DEFINE(getter) \
    std::string TControleTextesShell::getter() const { return textes_.getter(); }
KV_TEXTES_CONTROLE(KV_DEFINE)
#undef KV_DEFINE

std::string TControleTextesShell::GetLibelleTypeSourceLocalise(std::string_view code) const {
    return textes_.GetLibelleTypeSourceLocalise(code);
}

std::string TTextesReferenceShell::GetLibelleTypeLieu(int kind) const {
    // The limit is the list's present size: with 5 items, kinds 0 to 4 pass, while -1 and 5 give
    // an empty text.
    if (kind < 0 || kind >= static_cast<int>(textes_.Liste("ListBoxTypeLieu").size())) return {};
    return textes_.GetLibelleTypeLieu(kind);
}

std::string TTextesReferenceShell::LabelSErreurOuvertureFichierCtrlEntrepriseDAT() const {
    return textes_.Texte("LabelSErreurOuvertureFichierCtrlEntrepriseDAT");
}

std::vector<std::string> TTextesReferenceShell::ListeReference(TListeReference liste) const {
    return textes_.Liste(NomListeReference(liste));
}

std::string TTextesShellCatalogue::GetSCharEntreprise() const { return textes_.GetSCharEntreprise(); }
std::string TTextesShellCatalogue::GetSCharRoute() const { return textes_.GetSCharRoute(); }
std::string TTextesShellCatalogue::GetSControlePeriode() const { return textes_.GetSControlePeriode(); }
std::string TTextesShellCatalogue::GetSEntreprise() const { return textes_.GetSEntreprise(); }
std::string TTextesShellCatalogue::GetSVoulezVousSupprime1() const { return textes_.GetSVoulezVousSupprime1(); }
std::string TTextesShellCatalogue::GetSFichierIntrouvable() const { return textes_.GetSFichierIntrouvable(); }
std::string TTextesShellCatalogue::LabelSSuppression() const { return textes_.Texte("LabelSSuppression"); }
std::string TTextesShellCatalogue::LabelSAnnulation() const { return textes_.Texte("LabelSAnnulation"); }

}  // namespace karvelon
