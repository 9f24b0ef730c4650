#include "shell/texts/uTextesShell.h"

#include "shell/texts/uFormLocalisationConst.h"

namespace karvelon {

#define KV_DEFINE(getter) \
    std::string TControleTextesShell::getter() const { return textes_.getter(); }
KV_TEXTES_CONTROLE(KV_DEFINE)
#undef KV_DEFINE

std::string TControleTextesShell::GetLibelleTypeSourceLocalise(std::string_view code) const {
    return textes_.GetLibelleTypeSourceLocalise(code);
}

std::string TTextesReferenceShell::GetLibelleTypeLieu(int kind) const {
    if (kind < 0 || kind >= static_cast<int>(textes_.Liste("ListBoxTypeLieu").size())) return {};
    return textes_.GetLibelleTypeLieu(kind);
}

std::string TTextesReferenceShell::LabelSErreurOuvertureFichierCtrlEntrepriseDAT() const {
    return textes_.Texte("LabelSErreurOuvertureFichierCtrlEntrepriseDAT");
}

std::vector<std::string> TTextesReferenceShell::ListeReference(TListeReference liste) const {
    return textes_.Liste(NomListeReference(liste));
}

}  // namespace karvelon
